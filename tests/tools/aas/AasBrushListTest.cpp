// The navigation compiler's brush lists: links, planes, splits, merges and chops.
#include <algorithm>
#include <vector>

#include "framework/aas/AASFile.h"
#include "tests/support/RoomMaps.h"
#include "tests/tools/aas/AasTest.h"
#include "tests/tools/aas/MergeFromTheHead.h"
#include "tools/aas/AASBuild.h"
#include "tools/aas/Brush.h"
#include "tools/aas/BrushList.h"

namespace {

// Checks the navigation compiler's brush lists by filling them with small boxes of known bounds,
// running one list operation and comparing counts, bounds, plane numbers or printed text. The
// fixture owns one list that the tests fill, and the teardown frees what is left in it; brushes
// that end up in other lists are freed by the test that made them. BoundsOf turns a list into a
// vector in link order, so a single comparison covers both the order and the extent of the
// brushes. One test uses a real parsed map and holds the list's own merge against
// MergeFromTheHead.
std::vector<axBounds> BoundsOf(const axBrushList &list) {
	std::vector<axBounds> bounds;
	for (const axBrush *b = list.Head(); b; b = b->next) {
		bounds.push_back(b->bounds);
	}
	return bounds;
}

class AasBrushListTest : public axAasTest {
protected:
	void TearDown() override {
		// Many tests have already freed the list by now, so Free must also work on an empty list.
		list.Free();
		axAasTest::TearDown();
	}

	axBrushList list;
};

TEST_F(AasBrushListTest, LinkingAndCounts) {
	axBrush *a = Box(axVec3(0, 0, 0), axVec3(8, 8, 8));
	axBrush *b = Box(axVec3(8, 0, 0), axVec3(16, 8, 8));
	list.AddToTail(a);
	list.AddToFront(b);
	EXPECT_EQ(list.Head(), b);
	EXPECT_EQ(list.Tail(), a);
	EXPECT_EQ(list.Num(), 2);
	EXPECT_EQ(list.NumSides(), 12);
	axBrushList empty;
	list.AddListToTail(empty);
	EXPECT_EQ(list.Num(), 2);
	// A brush the list does not hold is left alone.
	axBrush *stranger = Box(axVec3(0, 0, 0), axVec3(1, 1, 1));
	// Neither call may touch the stranger: it still belongs to the test, which deletes it below.
	list.Remove(stranger);
	list.Delete(stranger);
	EXPECT_EQ(list.Num(), 2);
	delete stranger;
	// Remove only unlinks the brush. It stays alive and goes into another list a few lines down.
	list.Remove(a);
	EXPECT_EQ(list.Tail(), b);
	EXPECT_EQ(list.NumSides(), 6);
	axBrushList other;
	other.AddToTail(a);
	other.AddToTail(Box(axVec3(20, 0, 0), axVec3(30, 8, 8)));
	// The brushes move rather than being copied, so other ends up empty and needs no Free. They
	// arrive in reverse order: a and the box from 20 to 30 become that box, a, then b.
	list.AddListToFront(other);
	EXPECT_EQ(other.Num(), 0);
	EXPECT_EQ(list.Num(), 3);
	EXPECT_EQ(list.Head()->next, a);
	EXPECT_TRUE(list.Bounds().Compare(axBounds(axVec3(0, 0, 0), axVec3(30, 8, 8))));
	// The copy has brushes of its own with the same bounds in the same order, so it is freed
	// separately from the list.
	axBrushList copy = list.Copy();
	EXPECT_EQ(BoundsOf(copy), BoundsOf(list));
	EXPECT_NE(copy.Head(), list.Head());
	copy.Free();
	EXPECT_TRUE(axBrushList().Bounds().IsCleared());
}

TEST_F(AasBrushListTest, PlaneNumbersAndFlagsOnAPlane) {
	list.AddToTail(Box(axVec3(0, 0, 0), axVec3(64, 64, 64)));
	list.AddToTail(Box(axVec3(64, 0, 0), axVec3(128, 64, 64)));
	axPlaneSet planeSet;
	// The two orientations of a plane get neighbouring numbers that differ in the lowest bit, such
	// as 4 and 5, so XOR with 1 turns one into the other.
	list.NumberSidePlanes(planeSet);
	// The shared face: the first brush's +x and the second's -x.
	EXPECT_EQ(list.Head()->GetSide(1)->planeNum ^ 1, list.Tail()->GetSide(0)->planeNum);
	EXPECT_EQ(planeSet.GetGranularity(), 128);
	// The plane is x = 64. With windings present both sides lying on it are flagged, the one
	// facing +x and the one facing -x.
	list.FlagSidesOnPlane(axPlane(1, 0, 0, -64), SIDE_SPLITTER_USED);
	for (const axBrush *b = list.Head(); b; b = b->next) {
		for (int i = 0; i < b->GetNumSides(); i++) {
			// In these boxes side 0 faces -x and side 1 faces +x.
			const bool onPlane = (b == list.Head() && i == 1) || (b == list.Tail() && i == 0);
			EXPECT_EQ((b->GetSide(i)->flags & SIDE_SPLITTER_USED) != 0, onPlane) << i;
		}
	}
	// Without a winding only the same orientation counts.
	axBrush *bare = Box(axVec3(0, 0, 0), axVec3(64, 64, 8));
	// The pointer is cleared after the delete because the brush stays in use and is freed with its
	// list later.
	delete bare->sides[1]->winding;
	bare->sides[1]->winding = nullptr;
	delete bare->sides[0]->winding;
	bare->sides[0]->winding = nullptr;
	axBrushList one;
	one.AddToTail(bare);
	one.FlagSidesOnPlane(axPlane(1, 0, 0, -64), SIDE_BEVEL);
	EXPECT_EQ(bare->sides[1]->flags, SIDE_BEVEL);
	one.FlagSidesOnPlane(axPlane(-1, 0, 0, 0), SIDE_BEVEL);
	EXPECT_EQ(bare->sides[0]->flags, SIDE_BEVEL);
	// This is the plane of side 0 turned round, so the side keeps only the flag it already had.
	one.FlagSidesOnPlane(axPlane(1, 0, 0, 0), SIDE_FROM_SPLIT);
	EXPECT_EQ(bare->sides[0]->flags, SIDE_BEVEL);
	one.Free();
}

TEST_F(AasBrushListTest, SplitOfTheListAndTheSavedSide) {
	axBrush *across = Box(axVec3(-8, 0, 0), axVec3(8, 8, 8));
	axBrush *saved = Box(axVec3(20, 0, 0), axVec3(28, 8, 8));
	// With saved codes in use, 3 sends a piece to both lists and 0 sends the brush to the back
	// only. That makes one brush in front and two behind.
	across->savedSplitSide = 3;
	saved->savedSplitSide = 0;
	list.AddToTail(across);
	list.AddToTail(saved);
	axBrushList front, back;
	list.Split(axPlane(1, 0, 0, 0), 0, front, back, true);
	EXPECT_EQ(front.Num(), 1);
	ASSERT_EQ(back.Num(), 2);
	// The saved code 0 copies the brush whole behind, although it lies in front.
	EXPECT_TRUE(back.Tail()->bounds.Compare(saved->bounds));
	// The split works on copies, so the list keeps both brushes and can be split again below.
	EXPECT_EQ(list.Num(), 2);
	front.Free();
	back.Free();
	// Now the geometry decides: the box from 20 to 28 joins the front half of the other one,
	// giving two in front and one behind.
	list.Split(axPlane(1, 0, 0, 0), 0, front, back, false);
	EXPECT_EQ(front.Num(), 2);
	EXPECT_EQ(back.Num(), 1);
	front.Free();
	back.Free();
}

TEST_F(AasBrushListTest, MergeCases) {
	list.Merge(BrushMergeAllowed);
	EXPECT_EQ(common->printed, "[Brush Merge]\n     0 original brushes\n\r     0 brushes merged\n");
	// Three cubes in a row become one box in any list order.
	const float starts[3] = {0, 64, 128};
	// In {0, 2, 1} the first two cubes do not touch, so they can only be joined through the cube
	// that comes last.
	const int orders[][3] = {{0, 1, 2}, {2, 1, 0}, {0, 2, 1}, {1, 0, 2}};
	for (const auto &order : orders) {
		common->Clear();
		for (int i : order) {
			list.AddToTail(Box(axVec3(starts[i], 0, 0), axVec3(starts[i] + 64, 64, 64)));
		}
		list.Merge(BrushMergeAllowed);
		EXPECT_EQ(list.Num(), 1);
		EXPECT_TRUE(list.Head()->bounds.Compare(axBounds(axVec3(0, 0, 0), axVec3(192, 64, 64))));
		EXPECT_TRUE(Printed("\r     2 brushes merged\n"));
		list.Free();
	}
	// Other contents, or a brush from a patch, do not merge.
	list.AddToTail(Box(axVec3(0, 0, 0), axVec3(64, 64, 64)));
	list.AddToTail(Box(axVec3(64, 0, 0), axVec3(128, 64, 64), AREACONTENTS_WATER));
	// The water cube and this one each share a whole 64 by 64 face with the first cube, so their
	// shape alone would allow a merge.
	axBrush *patch = Box(axVec3(0, 64, 0), axVec3(64, 128, 64));
	patch->flags |= BRUSH_FROM_PATCH;
	list.AddToTail(patch);
	list.Merge(BrushMergeAllowed);
	EXPECT_EQ(list.Num(), 3);
}

TEST_F(AasBrushListTest, TheIndexedMergeMergesAsTheWalkFromTheHead) {
	axMapFile map;
	AddRooms(map, 64);
	WriteMap(map, "maps/rooms64");
	axMapFile parsed;
	ASSERT_TRUE(parsed.Parse("maps/rooms64.map"));
	axAASSettings settings;
	axTestBuild build(settings);
	list = build.LoadBrushes(&parsed, list);
	// Merging changes the brushes, so the second method gets its own set, loaded from the same
	// parsed map in the same order.
	axBrushList walked = build.LoadBrushes(&parsed, axBrushList());
	ASSERT_GT(list.Num(), 300);
	list.Merge(BrushMergeAllowed);
	const int merges = MergeFromTheHead(walked);
	// Without a merge the comparison below would only show that two untouched lists are equal.
	EXPECT_GT(merges, 0);
	EXPECT_EQ(list.Num(), walked.Num());
	const axBrush *b = walked.Head();
	// Both lists are walked in step, so the results must agree in order as well as in content.
	for (const axBrush *a = list.Head(); a && b; a = a->next, b = b->next) {
		ASSERT_TRUE(a->bounds.Compare(b->bounds));
		ASSERT_EQ(a->GetNumSides(), b->GetNumSides());
		for (int i = 0; i < a->GetNumSides(); i++) {
			ASSERT_TRUE(a->GetSide(i)->plane.Compare(b->GetSide(i)->plane));
		}
	}
	walked.Free();
}

TEST_F(AasBrushListTest, ChopKeepsTheBrushThatMakesFewerFragments) {
	// Two equal cubes overlapping by half: the later one gives way.
	list.AddToTail(Box(axVec3(0, 0, 0), axVec3(64, 64, 64)));
	list.AddToTail(Box(axVec3(32, 0, 0), axVec3(96, 64, 64)));
	list.Chop(ChopAllowed);
	ASSERT_EQ(list.Num(), 2);
	std::vector<axBounds> bounds = BoundsOf(list);
	EXPECT_TRUE(bounds[0].Compare(axBounds(axVec3(0, 0, 0), axVec3(64, 64, 64))));
	// The overlap from x = 32 to 64 stays with the first cube, which leaves the second 64 to 96.
	EXPECT_TRUE(bounds[1].Compare(axBounds(axVec3(64, 0, 0), axVec3(96, 64, 64))));
	list.Free();
	// A small cube inside a large one goes, in either order.
	for (int first = 0; first < 2; first++) {
		axBrush *large = Box(axVec3(0, 0, 0), axVec3(128, 128, 128));
		// Cutting the small cube out of the large one would leave six pieces, while cutting the
		// large one out of the small leaves none.
		axBrush *small = Box(axVec3(32, 32, 32), axVec3(64, 64, 64));
		list.AddToTail(first ? small : large);
		list.AddToTail(first ? large : small);
		list.Chop(ChopAllowed);
		ASSERT_EQ(list.Num(), 1);
		EXPECT_TRUE(list.Head()->bounds.Compare(axBounds(axVec3(0, 0, 0), axVec3(128, 128, 128))));
		list.Free();
	}
	// Face to face the pair is not looked at, though noise makes the bounds
	// overlap.
	list.AddToTail(Box(axVec3(0, 0, 0), axVec3(64, 64, 64)));
	list.AddToTail(Box(axVec3(63.995f, 0, 0), axVec3(128, 64, 64)));
	list.Chop(ChopAllowed);
	bounds = BoundsOf(list);
	ASSERT_EQ(bounds.size(), 2u);
	// The comparison is exact: a cut at x = 64 would have moved this edge.
	EXPECT_EQ(bounds[1][0].x, 63.995f);
	list.Free();
	// Brushes of other contents may not cut each other.
	list.AddToTail(Box(axVec3(0, 0, 0), axVec3(64, 64, 64)));
	list.AddToTail(Box(axVec3(32, 0, 0), axVec3(96, 64, 64), AREACONTENTS_WATER));
	list.Chop(ChopAllowed);
	EXPECT_EQ(list.Num(), 2);
	EXPECT_TRUE(list.Tail()->bounds.Compare(axBounds(axVec3(32, 0, 0), axVec3(96, 64, 64))));
	// An empty list stays empty.
	axBrushList empty;
	empty.Chop(ChopAllowed);
	EXPECT_EQ(empty.Num(), 0);
}

} // namespace
