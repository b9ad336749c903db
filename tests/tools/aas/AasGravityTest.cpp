// Gravitational subdivision on leaves made here: floors and walls against
// solid, gaps into open space below, and the split that puts a floor and a
// gap in different leaves.

#include <cmath>
#include <memory>

#include "framework/aas/AASFile.h"
#include "tests/tools/aas/AasTest.h"
#include "tests/tools/aas/BrushBSPFixtures.h"

namespace {

class AasGravityTest : public axAasTest {
protected:
	void SetUp() override {
		axAasTest::SetUp();
		solid = new axBrushBSPNode();
		solid->contents = AREACONTENTS_SOLID;
		bsp.outside = solid;
	}
	// The portal between the nodes on a plane through the origin.
	static axBrushBSPPortal *Link(const axVec3 &normal, axBrushBSPNode *front, axBrushBSPNode *back) {
		axBrushBSPPortal *p = new axBrushBSPPortal();
		p->plane = axPlane(normal.x, normal.y, normal.z, 0);
		p->winding = new axWinding();
		p->winding->BaseForPlane(normal, 0);
		p->AddToNode(front, back);
		return p;
	}
	// The portal of the leaf on the plane.
	static axBrushBSPPortal *OnPlane(axBrushBSPNode *leaf, const axPlane &plane) {
		for (axBrushBSPPortal *p = leaf->portals; p; p = p->NextOf(leaf)) {
			if (p->plane == plane) {
				return p;
			}
		}
		return nullptr;
	}

	axAASSettings settings;
	axTestBuild build{settings};
	// Outlives the tree: portals into it go with the tree's leaves.
	std::unique_ptr<axBrushBSPNode> open{new axBrushBSPNode()};
	axBrushBSP bsp;
	axBrushBSPNode *solid = nullptr;
};

TEST_F(AasGravityTest, PortalsFlatEnoughToStandOnAreFloorsOrGaps) {
	// minFloorCos 0.7 exactly is too steep for either.
	const float steep = std::sqrt(1.0f - 0.7f * 0.7f);
	struct portalCase_t {
		axVec3 normal;
		bool leafInFront;
		int solidFlags;
		bool gap;
	};
	const portalCase_t cases[] = {
		{axVec3(0, 0, 1), true, FACE_FLAG_FLOOR, true},
		{axVec3(0, 0, -1), false, FACE_FLAG_FLOOR, true},
		{axVec3(0, 0, -1), true, FACE_FLAG_SOLID, false},
		{axVec3(1, 0, 0), true, FACE_FLAG_SOLID, false},
		{axVec3(steep, 0, 0.7f), true, FACE_FLAG_SOLID, false},
		{axVec3(0, 0.6f, 0.8f), true, FACE_FLAG_FLOOR, true},
	};
	for (const portalCase_t &c : cases) {
		axBrushBSPNode leaf;
		axBrushBSPPortal *wall = c.leafInFront ? Link(c.normal, &leaf, solid) : Link(c.normal, solid, &leaf);
		build.FlagFloorPortals(&leaf);
		EXPECT_EQ(wall->flags, c.solidFlags) << c.normal.x << " " << c.normal.z;
		EXPECT_FALSE(build.IsGapPortal(wall, wall->SideOf(&leaf)));
		axBrushBSPPortal *gap = c.leafInFront ? Link(c.normal, &leaf, open.get()) : Link(c.normal, open.get(), &leaf);
		build.FlagFloorPortals(&leaf);
		EXPECT_EQ(gap->flags, 0);
		EXPECT_EQ(build.IsGapPortal(gap, gap->SideOf(&leaf)), c.gap) << c.normal.x << " " << c.normal.z;
	}
}

TEST_F(AasGravityTest, LeavesAreMarkedFloorGapOrNeither) {
	const axBounds box(axVec3(0, 0, 0), axVec3(100, 100, 100));
	const axPlane bottom(0, 0, 1, 0);
	struct markCase_t {
		const char *name;
		bool bottomOpen;
		bool bottomRemoved;
		int flags;
	};
	const markCase_t cases[] = {
		{"floor", false, false, AREA_FLOOR},
		{"gap", true, false, AREA_GAP},
		{"walls only", false, true, 0},
	};
	for (const markCase_t &c : cases) {
		axBrushBSPNode *leaf = BoxLeaf(box, solid);
		axBrushBSPPortal *under = OnPlane(leaf, bottom);
		ASSERT_TRUE(under);
		if (c.bottomOpen || c.bottomRemoved) {
			under->RemoveFromNodes();
			if (c.bottomOpen) {
				under->AddToNode(leaf, open.get());
			} else {
				delete under;
			}
		}
		build.FlagFloorPortals(leaf);
		build.SubdivideLeafByGravity(leaf);
		EXPECT_EQ(leaf->flags, c.flags) << c.name;
		EXPECT_TRUE(leaf->IsLeaf()) << c.name;
		delete leaf;
	}
}

TEST_F(AasGravityTest, AFloorBesideAGapIsSplitAlongTheGapsEdge) {
	// The bottom of the box is floor for x below 60 and open beyond.
	bsp.root = BoxLeaf(axBounds(axVec3(0, 0, 0), axVec3(100, 100, 100)), solid);
	bsp.treeBounds = axBounds(axVec3(0, 0, 0), axVec3(100, 100, 100));
	axBrushBSPPortal *under = OnPlane(bsp.root, axPlane(0, 0, 1, 0));
	ASSERT_TRUE(under);
	axBrushBSPPortal *pieces[2];
	ASSERT_EQ(under->Split(axPlane(1, 0, 0, -60), &pieces[0], &pieces[1]), axPlane::SIDE_CROSS);
	under->RemoveFromNodes();
	delete under;
	pieces[0]->AddToNode(bsp.root, open.get());
	pieces[1]->AddToNode(bsp.root, solid);

	build.SubdivideByGravity(bsp);
	EXPECT_TRUE(Printed("[Gravitational Subdivision]\n")) << common->printed;
	EXPECT_TRUE(Printed("     1 subdivisions\n")) << common->printed;
	ASSERT_FALSE(bsp.root->IsLeaf());
	EXPECT_EQ(std::fabs(bsp.root->plane.a), 1.0f);
	EXPECT_EQ(std::fabs(bsp.root->plane.d), 60.0f);
	for (axBrushBSPNode *child : bsp.root->children) {
		const axBounds bounds = child->PortalBounds();
		EXPECT_EQ(child->flags, bounds[1].x <= 60.0f ? AREA_FLOOR : AREA_GAP) << bounds[1].x;
	}
	// The marks the pass set on floor portals while it looked are gone.
	for (axBrushBSPNode *child : bsp.root->children) {
		for (const axBrushBSPPortal *p = child->portals; p; p = p->NextOf(child)) {
			EXPECT_FALSE(p->flags & FACE_CHECKED);
		}
	}
}

} // namespace
