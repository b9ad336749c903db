// The map compiler's brushes: box planes, bounds, copies, plane sides, splits and trees.
#include "lib/core/Heap.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/tools/dmap/DmapTest.h"

namespace {

// Brushes made through Box, Keep or Split are chained by their next pointers onto one list, owned,
// which TearDown frees in one go, so a test may simply drop its pointers.
class DmapBrushTest : public axDmapTest {
protected:
	void TearDown() override {
		DeleteBspBrushList(owned);
		axDmapTest::TearDown();
	}

	bspBrush_t *Box(const axVec3 &mins, const axVec3 &maxs) { return Keep(BoxBspBrush(axBounds(mins, maxs))); }
	// Pushes the brush on the front of the list by overwriting its next pointer, so it must be
	// kept only once and sit on no other list; keeping the head twice would link it to itself.
	// Null passes through, because a split can leave one side without a piece.
	bspBrush_t *Keep(bspBrush_t *brush) {
		if (brush != nullptr) {
			brush->next = owned;
			owned = brush;
		}
		return brush;
	}
	// Splits a copy of the brush and keeps the pieces.
	void Split(const bspBrush_t *brush, const axPlane &plane, bspBrush_t **front, bspBrush_t **back) {
		SplitBspBrushByPlane(brush, FindFloatPlane(plane), front, back);
		Keep(*front);
		Keep(*back);
	}

	bspBrush_t *owned = nullptr;
};

TEST_F(DmapBrushTest, BoxPlanesFaceOutInAxisOrder) {
	const bspBrush_t *box = Box(axVec3(-1, -2, -3), axVec3(4, 5, 6));
	ASSERT_EQ(box->numSides, 6);
	// Positive faces first, then the negative ones in the same axis order, so sides i and i + 3
	// are opposite and side 1 is the +y face.
	const axVec3 normals[6] = {axVec3(1, 0, 0), axVec3(0, 1, 0), axVec3(0, 0, 1),
							   axVec3(-1, 0, 0), axVec3(0, -1, 0), axVec3(0, 0, -1)};
	for (int i = 0; i < 6; i++) {
		const axPlane &p = dmapState.planes[box->sides[i].planeNum];
		EXPECT_EQ(p.Normal(), normals[i]) << i;
		ASSERT_NE(box->sides[i].winding, nullptr);
		EXPECT_EQ(box->sides[i].winding->GetNumPoints(), 4);
	}
	EXPECT_EQ(box->bounds[0], axVec3(-1, -2, -3));
	EXPECT_EQ(box->bounds[1], axVec3(4, 5, 6));
	EXPECT_FLOAT_EQ(ComputeBspBrushVolume(box), 5.0f * 7.0f * 9.0f);
	EXPECT_EQ(ComputeBspBrushVolume(nullptr), 0.0f);
}

TEST_F(DmapBrushTest, BoundsAcceptTheWorldLimitAndRejectFlatBrushes) {
	bspBrush_t *edge = Box(axVec3(-DMAP_WORLD_LIMIT, 0, 0), axVec3(DMAP_WORLD_LIMIT, 8, 8));
	EXPECT_TRUE(ComputeBspBrushBounds(edge));
	bspBrush_t *flat = Keep(DuplicateBspBrush(edge));
	// Side 1, the +y face, loses its winding and the others are pressed onto y = 0, so the brush
	// still spans x and z but has no thickness. The pointer is cleared because the loop below
	// still tests it.
	delete flat->sides[1].winding;
	flat->sides[1].winding = nullptr;
	for (int i = 0; i < flat->numSides; i++) {
		if (flat->sides[i].winding != nullptr) {
			for (int j = 0; j < flat->sides[i].winding->GetNumPoints(); j++) {
				(*flat->sides[i].winding)[j].y = 0.0f;
			}
		}
	}
	EXPECT_FALSE(ComputeBspBrushBounds(flat));
}

TEST_F(DmapBrushTest, DuplicateCopiesWindingsAndDropsVisibleHulls) {
	bspBrush_t *box = Box(axVec3(0, 0, 0), axVec3(8, 8, 8));
	box->sides[0].visibleHull = box->sides[0].winding->Copy();
	const bspBrush_t *copy = Keep(DuplicateBspBrush(box));
	EXPECT_EQ(copy->numSides, 6);
	EXPECT_NE(copy->sides[0].winding, box->sides[0].winding);
	EXPECT_EQ(copy->sides[0].winding->GetNumPoints(), 4);
	EXPECT_EQ(copy->sides[0].visibleHull, nullptr);
	EXPECT_EQ(CountBspBrushes(owned), 2);
}

TEST_F(DmapBrushTest, PlaneSideIsWhereTheFarthestPointLies) {
	const bspBrush_t *box = Box(axVec3(0, 0, 0), axVec3(8, 8, 8));
	// The plane x = 3 has corners 5 in front and 3 behind, so the front (1) wins; x = 5 turns that
	// round to the back (2). At x = 4 both reach 4, and the tie goes to the front.
	EXPECT_EQ(BspBrushPlaneSide(box, axPlane(1, 0, 0, -3)), 1);
	EXPECT_EQ(BspBrushPlaneSide(box, axPlane(1, 0, 0, -5)), 2);
	EXPECT_EQ(BspBrushPlaneSide(box, axPlane(1, 0, 0, -4)), 1);
}

// The flags say which pieces must come back. frontVolume is read only when there is a front piece,
// so the rows without one leave it 0.
struct splitCase_t {
	const char *what;
	axPlane plane;
	bool front;
	bool back;
	float frontVolume;
};

TEST_F(DmapBrushTest, SplitCases) {
	const bspBrush_t *box = Box(axVec3(0, 0, 0), axVec3(8, 8, 8));
	// The box is 8 on a side. The plane x = 2 leaves 6 x 8 x 8 = 384 in front, while x = 0.05 cuts
	// nothing off and hands the whole 512 to the front.
	const splitCase_t cases[] = {
		{"through the middle", axPlane(1, 0, 0, -2), true, true, 6 * 64},
		{"reaching less than 0.1 in front", axPlane(1, 0, 0, -7.95f), false, true, 0},
		{"reaching less than 0.1 behind", axPlane(1, 0, 0, -0.05f), true, false, 512},
		{"a sliver below the smallest volume", axPlane(0, 0, 1, -7.99f), false, true, 0},
	};
	for (const splitCase_t &c : cases) {
		bspBrush_t *front = nullptr;
		bspBrush_t *back = nullptr;
		Split(box, c.plane, &front, &back);
		EXPECT_EQ(front != nullptr, c.front) << c.what;
		EXPECT_EQ(back != nullptr, c.back) << c.what;
		if (front != nullptr) {
			EXPECT_NEAR(ComputeBspBrushVolume(front), c.frontVolume, 0.01f) << c.what;
		}
	}
	EXPECT_EQ(common->printed, "");
}

TEST_F(DmapBrushTest, SplitPiecesShareTheMidSideFacingApart) {
	const bspBrush_t *box = Box(axVec3(0, 0, 0), axVec3(8, 8, 8));
	bspBrush_t *front = nullptr;
	bspBrush_t *back = nullptr;
	const int planeNum = FindFloatPlane(axPlane(0, 1, 0, -2));
	Split(box, dmapState.planes[planeNum], &front, &back);
	ASSERT_NE(front, nullptr);
	ASSERT_NE(back, nullptr);
	EXPECT_EQ(front->numSides, 6);
	// The two planes of a pair differ in the lowest bit of their number. The cut is the last side
	// of each piece and faces out of it: the front piece lies at y > 2, so its cut looks towards
	// -y, the flipped plane.
	EXPECT_EQ(front->sides[5].planeNum, planeNum ^ 1);
	EXPECT_EQ(back->sides[5].planeNum, planeNum);
	EXPECT_EQ(back->sides[5].material, nullptr);
	EXPECT_FLOAT_EQ(ComputeBspBrushVolume(back), 128.0f);
	EXPECT_EQ(front->sourceBrush, box->sourceBrush);
	EXPECT_EQ(front->bounds[0].y, 2.0f);
}

TEST_F(DmapBrushTest, TreesStartEmptyWithClearedBounds) {
	bspTree_t *tree = NewBspTree();
	EXPECT_EQ(tree->headNode, nullptr);
	EXPECT_TRUE(tree->bounds.IsCleared());
	Mem_Free(tree);
	bspNode_t *node = NewBspNode();
	EXPECT_EQ(node->planeNum, 0);
	EXPECT_EQ(node->brushList, nullptr);
	Mem_Free(node);
}

TEST_F(DmapBrushTest, BrushListWritesAsAMapOfPlanes) {
	axMemoryFileSystem files;
	Box(axVec3(0, 0, 0), axVec3(8, 8, 8));
	WriteBrushListAsMap("maps/debug.map", owned);
	EXPECT_EQ(common->printed, "writing maps/debug.map\n");
	const std::string text = files.files["maps/debug.map"].bytes;
	// rfind from position 0 finds the text only at the very start, so this is a starts-with check.
	EXPECT_EQ(text.rfind("{\r\n\"classname\" \"worldspawn\"\r\n{\r\n( ", 0), 0u) << text;
	EXPECT_NE(text.find("notexture 0 0 0 1 1\r\n"), std::string::npos);
	EXPECT_EQ(text.substr(text.size() - 6), "}\r\n}\r\n");
}

} // namespace
