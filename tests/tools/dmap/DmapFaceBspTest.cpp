// The map compiler's face tree: block splits, area portals first, leaves and outside portals.
#include <vector>

#include "lib/core/Heap.h"
#include "tests/tools/dmap/DmapTest.h"

namespace {

class DmapFaceBspTest : public axDmapTest {
protected:
	void TearDown() override {
		DeleteBspTree(tree);
		for (dmapPrimitive_t *p = primitives, *next; p != nullptr; p = next) {
			next = p->next;
			DeleteBspBrush(p->brush);
			Mem_Free(p);
		}
		axDmapTest::TearDown();
	}

	// An opaque box brush primitive of the entity.
	bspBrush_t *AddBox(const axVec3 &mins, const axVec3 &maxs) {
		dmapPrimitive_t *p = static_cast<dmapPrimitive_t *>(Mem_AllocZeroed(sizeof(dmapPrimitive_t)));
		p->brush = BoxBspBrush(axBounds(mins, maxs));
		p->brush->opaque = true;
		p->next = primitives;
		primitives = p;
		return p->brush;
	}

	dmapPrimitive_t *primitives = nullptr;
	bspTree_t *tree = nullptr;
};

struct blockCase_t {
	float mins;
	float maxs;
	float split; // 0: no split on x
};

TEST_F(DmapFaceBspTest, BlockSplitsComeBeforeFaces) {
	const blockCase_t cases[] = {
		{0, 2000, 1024}, {0, 1025, 0}, {-3000, 3000, 1024}, {0, 2049, 0}, {0, 4000, 2048},
	};
	for (const blockCase_t &c : cases) {
		bspNode_t node{};
		node.bounds = axBounds(axVec3(c.mins, 0, 0), axVec3(c.maxs, 16, 16));
		const int planeNum = ChooseSplitPlane(&node, nullptr);
		if (c.split == 0) {
			EXPECT_EQ(planeNum, -1) << c.mins << " " << c.maxs;
		} else {
			ASSERT_GE(planeNum, 0);
			EXPECT_EQ(dmapState.planes[planeNum].Normal(), axVec3(1, 0, 0));
			EXPECT_EQ(dmapState.planes[planeNum].Dist(), c.split) << c.mins << " " << c.maxs;
		}
	}
}

TEST_F(DmapFaceBspTest, AreaPortalFacesAreChosenFirst) {
	const bspBrush_t *box = AddBox(axVec3(0, 0, 0), axVec3(64, 64, 64));
	bspFace_t *faces = CollectStructuralFaces(primitives);
	// A slanted face that splits another; marked as a portal it still wins.
	for (bspFace_t *f = faces; f != nullptr; f = f->next) {
		f->portal = f->planeNum == (box->sides[4].planeNum & ~1);
	}
	bspNode_t node{};
	node.bounds = axBounds(axVec3(0, 0, 0), axVec3(64, 64, 64));
	EXPECT_EQ(ChooseSplitPlane(&node, faces), box->sides[4].planeNum & ~1);
	for (bspFace_t *f = faces; f != nullptr; f = f->next) {
		f->portal = false;
	}
	// Ordinary axial faces all score alike: the first candidate stays.
	EXPECT_EQ(ChooseSplitPlane(&node, faces), faces->planeNum);
	tree = NewBspTree();
	tree->headNode = NewBspNode();
	tree->headNode->bounds = node.bounds;
	SplitFaceNode_r(tree->headNode, faces);
}

TEST_F(DmapFaceBspTest, EmptyEntityIsOneLeaf) {
	tree = FaceBSP(CollectStructuralFaces(primitives));
	EXPECT_EQ(tree->headNode->planeNum, -1);
	EXPECT_NE(common->printed.find("--- FaceBSP ---\n    0 faces\n    1 leafs\n"), std::string::npos) << common->printed;
	EXPECT_NE(common->printed.find(" seconds faceBsp\n"), std::string::npos);

	MakeTreePortals(tree);
	EXPECT_EQ(tree->headNode->portals, nullptr);
	EXPECT_TRUE(tree->headNode->bounds.IsCleared());
}

TEST_F(DmapFaceBspTest, FacesOfOneBrushSplitIntoLeavesWithPortals) {
	AddBox(axVec3(0, 0, 0), axVec3(64, 64, 64));
	bspFace_t *faces = CollectStructuralFaces(primitives);
	int count = 0;
	for (const bspFace_t *f = faces; f != nullptr; f = f->next) {
		EXPECT_EQ(f->planeNum & 1, 0);
		count++;
	}
	EXPECT_EQ(count, 6);
	tree = FaceBSP(faces);
	EXPECT_NE(common->printed.find("    6 faces\n    7 leafs\n"), std::string::npos) << common->printed;

	MakeTreePortals(tree);
	EXPECT_EQ(common->printed.find("----- MakeTreePortals -----\n") != std::string::npos, true);
	// Six outside portals, each an 80 x 80 square 8 units off the box, join
	// the outermost leaves to the outside node in pieces.
	float area = 0.0f;
	const bspNode_t *node = &tree->outsideNode;
	for (const bspPortal_t *p = node->portals; p != nullptr; p = p->next[p->nodes[1] == node ? 1 : 0]) {
		EXPECT_EQ(p->onNode, nullptr);
		area += p->winding->GetArea();
		EXPECT_TRUE(p->plane.Dist() == -8.0f || p->plane.Dist() == -72.0f) << p->plane.Dist();
		EXPECT_TRUE(p->nodes[0]->planeNum == -1 && p->nodes[1] == node);
	}
	EXPECT_FLOAT_EQ(area, 6 * 80.0f * 80.0f);
	// Inside the box the leaf is bounded by the six brush planes.
	const bspNode_t *inside = tree->headNode;
	while (inside->planeNum != -1) {
		const float d = dmapState.planes[inside->planeNum].Distance(axVec3(32, 32, 32));
		inside = inside->children[d >= 0.0f ? 0 : 1];
	}
	EXPECT_EQ(inside->bounds, axBounds(axVec3(0, 0, 0), axVec3(64, 64, 64)));
}

// A tree of one node on x = 0 over the box -64..64: the four outside
// portals across the plane are split in two, the portal itself keeping the
// front piece and a copy taking the back one; the copy is linked first, so
// the front piece comes first in the outside node's list.
TEST_F(DmapFaceBspTest, SplitPortalsListTheirFrontPieceFirst) {
	tree = NewBspTree();
	tree->bounds = axBounds(axVec3(-64, -64, -64), axVec3(64, 64, 64));
	bspNode_t *head = NewBspNode();
	head->planeNum = FindFloatPlane(axPlane(axVec3(1, 0, 0), 0));
	for (bspNode_t *&child : head->children) {
		child = NewBspNode();
		child->planeNum = -1;
		child->parent = head;
	}
	tree->headNode = head;
	MakeTreePortals(tree);

	const bspNode_t *outside = &tree->outsideNode;
	std::vector<const bspPortal_t *> across;
	for (const bspPortal_t *p = outside->portals; p != nullptr; p = p->next[p->nodes[1] == outside ? 1 : 0]) {
		if (p->plane.Normal().x == 0.0f) {
			across.push_back(p);
		}
	}
	ASSERT_EQ(across.size(), 8u);
	for (size_t i = 0; i < across.size(); i += 2) {
		EXPECT_EQ(across[i]->plane, across[i + 1]->plane) << i;
		EXPECT_EQ(across[i]->nodes[0], head->children[0]) << i;
		EXPECT_EQ(across[i + 1]->nodes[0], head->children[1]) << i;
	}
}

} // namespace
