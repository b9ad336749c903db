// Merging and melting the portals of leaves made here from one box leaf.

#include <memory>
#include <vector>

#include "tests/tools/aas/AasTest.h"
#include "tests/tools/aas/BrushBSPFixtures.h"

namespace {

// Builds one box leaf with a separate solid leaf behind each wall, gives its portals chosen pieces
// and neighbours, and checks what merging and melting leave. A test splits the leaf through the
// tree, recuts a portal with Cut, or both, then runs one pass and reads the printed text, the
// portals and their windings. Cut deletes the portal it is given, so the pieces have to be looked
// up again afterwards. The nodes outside the tree belong to the fixture and have to outlive the
// portals that lead to them.
class AasPortalMergeTest : public axAasTest {
protected:
	void SetUp() override {
		axAasTest::SetUp();
		Fresh();
	}
	// One box leaf.
	void Fresh() {
		// The old tree goes first, while the wall nodes its portals lead to still exist; clearing
		// walls before it would leave those portals with dangling nodes.
		tree.reset(new axBrushBSP());
		walls.clear();
		axBrushBSP &bsp = *tree;
		solid = new axBrushBSPNode();
		other->contents = AREACONTENTS_SOLID;
		BoxLeafTree(bsp, axBounds(axVec3(0, 0, 0), axVec3(100, 100, 100)), solid);
		// A solid leaf of its own beyond every wall, as a tree's solid
		// leaves are convex.
		while (axBrushBSPPortal *p = bsp.root->portals ? FirstTo(bsp.root, solid) : nullptr) {
			// Relinking changes the leaf's portal list, so the search starts again from its head
			// each time and ends once no portal leads to solid.
			walls.emplace_back(new axBrushBSPNode());
			walls.back()->contents = AREACONTENTS_SOLID;
			p->RemoveFromNodes();
			p->AddToNode(bsp.root, walls.back().get());
		}
	}
	static axBrushBSPPortal *FirstTo(axBrushBSPNode *leaf, const axBrushBSPNode *node) {
		// A portal hangs in the lists of both its nodes, so NextOf needs the leaf to know which
		// list to follow.
		for (axBrushBSPPortal *p = leaf->portals; p; p = p->NextOf(leaf)) {
			if (p->Across(leaf) == node) {
				return p;
			}
		}
		return nullptr;
	}
	// The leaf's portal on the plane, either way round.
	static axBrushBSPPortal *On(axBrushBSPNode *leaf, const axPlane &plane) {
		for (axBrushBSPPortal *p = leaf->portals; p; p = p->NextOf(leaf)) {
			if (p->plane == plane || p->plane == -plane) {
				return p;
			}
		}
		return nullptr;
	}
	// Compares directions alone, either way round and at any distance: 0, 0, 1 on the box finds
	// the floor and the ceiling pieces alike.
	static std::vector<axBrushBSPPortal *> OnPlane(axBrushBSPNode *leaf, float a, float b, float c) {
		std::vector<axBrushBSPPortal *> found;
		for (axBrushBSPPortal *p = leaf->portals; p; p = p->NextOf(leaf)) {
			const axVec3 n = p->plane.Normal();
			if (std::fabs(std::fabs(n * axVec3(a, b, c)) - 1.0f) < 0.001f) {
				found.push_back(p);
			}
		}
		return found;
	}
	// Cuts the portal in two across the plane, each piece between the nodes
	// the lambda names (front node, back node, reversed winding).
	struct piece_t {
		axBrushBSPNode *front;
		axBrushBSPNode *back;
		bool flip;
	};
	static void Cut(axBrushBSPPortal *portal, const axPlane &plane, const piece_t &front, const piece_t &back) {
		axBrushBSPPortal *pieces[2];
		ASSERT_EQ(portal->Split(plane, &pieces[0], &pieces[1]), axPlane::SIDE_CROSS);
		// Unlinked before the delete, so that neither node keeps a pointer to it. The caller's
		// pointer dangles from here on.
		portal->RemoveFromNodes();
		delete portal;
		const piece_t *links[2] = {&front, &back};
		for (int i = 0; i < 2; i++) {
			// Plane and winding turn together, as the winding's order has to agree with the
			// normal. The caller names the nodes for the turned portal, with the former back node
			// in front.
			if (links[i]->flip) {
				pieces[i]->plane = -pieces[i]->plane;
				pieces[i]->winding->ReverseSelf();
			}
			pieces[i]->AddToNode(links[i]->front, links[i]->back);
		}
	}

	axBrushBSPNode *solid = nullptr;
	std::vector<std::unique_ptr<axBrushBSPNode>> walls;
	std::unique_ptr<axBrushBSPNode> other{new axBrushBSPNode()};
	std::unique_ptr<axBrushBSPNode> open{new axBrushBSPNode()};
	// Declared last and so destroyed first, while walls, other and open, which its portals may
	// lead to, are still there.
	std::unique_ptr<axBrushBSP> tree;
};

TEST_F(AasPortalMergeTest, PiecesTowardsOneNeighbourBecomeTheirHull) {
	axBrushBSP &bsp = *tree;
	ASSERT_TRUE(bsp.root->Split(axPlane(1, 0, 0, -50), -1));
	axBrushBSPNode *front = bsp.root->children[0];
	axBrushBSPNode *back = bsp.root->children[1];
	// Both pieces join the same two leaves, so the front leaf has its six sides and one extra
	// portal.
	Cut(On(front, axPlane(1, 0, 0, -50)), axPlane(0, 1, 0, -50), {front, back, false}, {front, back, false});
	EXPECT_EQ(NumPortals(front), 7);
	bsp.MergePortals(AREACONTENTS_SOLID);
	EXPECT_TRUE(Printed("[Merge Portals]\n     1 portals merged\n")) << common->printed;
	EXPECT_EQ(NumPortals(front), 6);
	ASSERT_TRUE(On(front, axPlane(1, 0, 0, -50)));
	// The full side of the box again, not one of the halves of 50 x 100.
	EXPECT_FLOAT_EQ(On(front, axPlane(1, 0, 0, -50))->winding->GetArea(), 100.0f * 100.0f);
	// The planes are numbered in pairs, a negative axial one odd.
	for (const axBrushBSPPortal *p = front->portals; p; p = p->NextOf(front)) {
		ASSERT_GE(p->planeNum, 0);
		const axVec3 n = p->plane.Normal();
		// The normals here are axial, with one component that is not zero, so the sum gives the
		// sign.
		EXPECT_EQ(p->planeNum & 1, n.x + n.y + n.z < 0 ? 1 : 0) << p->planeNum;
	}
}

TEST_F(AasPortalMergeTest, PiecesAgainstSolidOnOnePlaneFoldUnlessOneLeadsIntoOpenSpace) {
	struct foldCase_t {
		const char *name;
		bool secondOpen;
		const char *merged;
		int portals;
	};
	const foldCase_t cases[] = {
		{"two solids", false, "     1 portals merged\n", 6},
		{"solid and open", true, "     0 portals merged\n", 7},
	};
	for (const foldCase_t &c : cases) {
		Fresh();
		axBrushBSP &bsp = *tree;
		axBrushBSPNode *leaf = bsp.root;
		axBrushBSPPortal *floor = On(leaf, axPlane(0, 0, 1, 0));
		// Read before the cut, which deletes floor.
		axBrushBSPNode *beyond = floor->Across(leaf);
		// The piece above x 50 keeps its wall's leaf, the other gets a different solid leaf or the
		// open one. Two different solid leaves still fold, from 7 portals back to 6; with the open
		// one all 7 stay.
		Cut(floor, axPlane(1, 0, 0, -50), {leaf, beyond, false}, {leaf, c.secondOpen ? open.get() : other.get(), false});
		common->Clear();
		bsp.MergePortals(AREACONTENTS_SOLID);
		EXPECT_TRUE(Printed(c.merged)) << c.name << common->printed;
		EXPECT_EQ(NumPortals(leaf), c.portals) << c.name;
	}
}

TEST_F(AasPortalMergeTest, PiecesOnOppositePlanesMergeAcrossTheirEdge) {
	axBrushBSP &bsp = *tree;
	axBrushBSPNode *leaf = bsp.root;
	axBrushBSPPortal *floor = On(leaf, axPlane(0, 0, 1, 0));
	axBrushBSPNode *beyond = floor->Across(leaf);
	// x below 33 against solid, 33 to 66 against solid on the opposite
	// plane, beyond 66 open: the open piece keeps the plane from folding.
	Cut(floor, axPlane(1, 0, 0, -66), {leaf, open.get(), false}, {leaf, beyond, false});
	// Looks up the piece below 66 that the first cut made. Its part from 33 to 66 is turned round,
	// so the leaf becomes its back node and the solid one its front.
	Cut(FirstTo(leaf, beyond), axPlane(1, 0, 0, -33), {other.get(), leaf, true}, {leaf, beyond, false});
	bsp.MergePortals(AREACONTENTS_SOLID);
	EXPECT_TRUE(Printed("     1 portals merged\n")) << common->printed;
	const std::vector<axBrushBSPPortal *> pieces = OnPlane(leaf, 0, 0, 1);
	// The merged piece, the open piece and the ceiling; before the merge there were four.
	ASSERT_EQ(pieces.size(), 3u);
	int merged = 0;
	for (const axBrushBSPPortal *p : pieces) {
		// A distance of 0 leaves out the ceiling, and the neighbour leaves out the open piece.
		// What remains has to reach from x 0 to 66.
		if (p->plane.d == 0.0f && p->Across(leaf) != open.get()) {
			EXPECT_FLOAT_EQ(p->winding->GetArea(), 66.0f * 100.0f);
			merged++;
		}
	}
	EXPECT_EQ(merged, 1);
}

TEST_F(AasPortalMergeTest, MeltingPutsTheNeighboursCornersIntoTheEdgesTheyLieOn) {
	axBrushBSP &bsp = *tree;
	ASSERT_TRUE(bsp.root->Split(axPlane(1, 0, 0, -50), -1));
	axBrushBSPNode *front = bsp.root->children[0];
	ASSERT_TRUE(bsp.root->children[1]->Split(axPlane(0, 1, 0, -50), -1));
	bsp.MeltPortals(AREACONTENTS_SOLID);
	EXPECT_TRUE(Printed("[Melt Portals]\n")) << common->printed;
	// The split behind put corners at y 50 on the front leaf's floor and
	// ceiling edges along x 50.
	for (const float z : {0.0f, 100.0f}) {
		const axBrushBSPPortal *face = nullptr;
		for (const axBrushBSPPortal *p : OnPlane(front, 0, 0, 1)) {
			// Floor and ceiling both come back from OnPlane; the plane's distance, 0 or 100, tells
			// them apart.
			if (std::fabs(std::fabs(p->plane.d) - z) < 0.01f) {
				face = p;
			}
		}
		ASSERT_TRUE(face);
		bool melted = false;
		for (int i = 0; i < face->winding->GetNumPoints(); i++) {
			melted |= (*face->winding)[i].ToVec3().Compare(axVec3(50, 50, z), 0.01f);
		}
		EXPECT_TRUE(melted) << z;
		// Four corners and the new one: corners that the neighbours share with this face already
		// are not put in twice.
		EXPECT_EQ(face->winding->GetNumPoints(), 5) << z;
	}
	ForEachLeaf(bsp.root, [](axBrushBSPNode *leaf) { EXPECT_FALSE(leaf->flags & (NODE_DONE | NODE_VISITED)); });
	// After the split the root is an inner node, which the walk over the leaves does not check.
	EXPECT_FALSE(bsp.root->flags & (NODE_DONE | NODE_VISITED));
}

} // namespace
