// The leaf merge on trees made here by splitting one box leaf.

#include <memory>

#include "framework/aas/AASFile.h"
#include "tests/tools/aas/AasTest.h"
#include "tests/tools/aas/BrushBSPFixtures.h"

namespace {

class AasLeafMergeTest : public axAasTest {
protected:
	void SetUp() override {
		axAasTest::SetUp();
		Fresh();
	}
	// A tree of one box leaf inside solid.
	void Fresh() {
		tree.reset(new axBrushBSP());
		solid = new axBrushBSPNode();
		BoxLeafTree(*tree, axBounds(axVec3(0, 0, 0), axVec3(100, 100, 100)), solid);
	}
	// The leaves below the root, a shared one once per parent.
	int Leaves() {
		int leaves = 0;
		ForEachLeaf(tree->root, [&](axBrushBSPNode *leaf) {
			leaves++;
			EXPECT_FALSE(leaf->flags & NODE_DONE);
		});
		return leaves;
	}

	axAASSettings settings;
	axTestBuild build{settings};
	std::unique_ptr<axBrushBSP> tree;
	axBrushBSPNode *solid = nullptr;
};

TEST_F(AasLeafMergeTest, NeighboursOfOneKindBecomeOneAndTheirNodesGo) {
	axBrushBSP &bsp = *tree;
	ASSERT_TRUE(bsp.root->Split(axPlane(1, 0, 0, -50), -1));
	ASSERT_TRUE(bsp.root->children[0]->Split(axPlane(0, 1, 0, -50), -1));
	build.MergeLeaves(bsp);
	EXPECT_TRUE(Printed("[Merge Leaf Nodes]\n")) << common->printed;
	EXPECT_TRUE(Printed("\r     2 leaf nodes merged\n")) << common->printed;
	// The inner node below the root lost its split; the root names the one
	// leaf twice.
	EXPECT_EQ(bsp.root->children[0], bsp.root->children[1]);
	ASSERT_TRUE(bsp.root->children[0]->IsLeaf());
	EXPECT_EQ(bsp.root->children[0]->PortalBounds()[0], axVec3(0, 0, 0));
	EXPECT_EQ(bsp.root->children[0]->PortalBounds()[1], axVec3(100, 100, 100));
	for (const axBrushBSPPortal *p = bsp.root->children[0]->portals; p; p = p->NextOf(bsp.root->children[0])) {
		EXPECT_EQ(p->Across(bsp.root->children[0]), solid);
	}
}

TEST_F(AasLeafMergeTest, ContentsAndLedgeMarksKeepLeavesApart) {
	struct markCase_t {
		int flags[2];
		int contents[2];
		int leaves;
		int merged;
	};
	const markCase_t cases[] = {
		{{AREA_FLOOR, AREA_FLOOR}, {0, 0}, 1, AREA_FLOOR},
		{{0, 0}, {0, 0}, 1, 0},
		{{AREA_FLOOR | AREA_LEDGE, AREA_FLOOR}, {0, 0}, 2, 0},
		{{AREA_LEDGE, AREA_LEDGE | AREA_FLOOR}, {0, 0}, 1, AREA_LEDGE | AREA_FLOOR},
		{{AREA_FLOOR, AREA_FLOOR}, {AREACONTENTS_WATER, 0}, 2, 0},
		// Gaps beside gaps need no test.
		{{AREA_GAP, AREA_GAP}, {0, 0}, 1, AREA_GAP},
	};
	for (const markCase_t &c : cases) {
		Fresh();
		axBrushBSP &bsp = *tree;
		ASSERT_TRUE(bsp.root->Split(axPlane(1, 0, 0, -50), -1));
		for (int i = 0; i < 2; i++) {
			bsp.root->children[i]->flags = c.flags[i];
			bsp.root->children[i]->contents = c.contents[i];
		}
		build.MergeLeaves(bsp);
		EXPECT_EQ(bsp.root->children[0] == bsp.root->children[1] ? 1 : 2, c.leaves) << c.flags[0] << " " << c.flags[1];
		if (c.leaves == 1) {
			EXPECT_EQ(bsp.root->children[0]->flags, c.merged);
		}
		// The pass leaves no marks.
		Leaves();
	}
}

TEST_F(AasLeafMergeTest, AFloorTakesAGapLeafOnlyWhenEveryGapOpensIntoIt) {
	axBrushBSP &bsp = *tree;
	// A gap leaf above floors: split across z, then the lower half across x.
	ASSERT_TRUE(bsp.root->Split(axPlane(0, 0, 1, -50), -1));
	axBrushBSPNode *above = bsp.root->children[0];
	axBrushBSPNode *below = bsp.root->children[1];
	ASSERT_TRUE(below->Split(axPlane(1, 0, 0, -50), -1));
	above->flags = AREA_GAP;
	below->children[0]->flags = AREA_FLOOR;
	// Beside a ledge leaf the floors stay two, and the gap opens into both.
	below->children[1]->flags = AREA_FLOOR | AREA_LEDGE;
	build.MergeLeaves(bsp);
	EXPECT_TRUE(Printed("\r     0 leaf nodes merged\n")) << common->printed;
	EXPECT_EQ(Leaves(), 3);

	Fresh();
	axBrushBSP &again = *tree;
	ASSERT_TRUE(again.root->Split(axPlane(0, 0, 1, -50), -1));
	ASSERT_TRUE(again.root->children[1]->Split(axPlane(1, 0, 0, -50), -1));
	again.root->children[0]->flags = AREA_GAP;
	again.root->children[1]->children[0]->flags = AREA_FLOOR;
	again.root->children[1]->children[1]->flags = AREA_FLOOR;
	build.MergeLeaves(again);
	// The floors first, then the gap leaf whose gaps open into them alone:
	// a floor leaf without the gap mark.
	EXPECT_TRUE(Printed("\r     2 leaf nodes merged\n")) << common->printed;
	EXPECT_EQ(again.root->children[0], again.root->children[1]);
	EXPECT_EQ(again.root->children[0]->flags, AREA_FLOOR);
}

} // namespace
