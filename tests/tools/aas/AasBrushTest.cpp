// The navigation compiler's brushes: sides, windings, splits, expansion, bevels and merges.
#include <gtest/gtest.h>

#include <memory>

#include "lib/core/Exception.h"
#include "lib/math/Angles.h"
#include "lib/math/PlaneSet.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"
#include "tools/aas/Brush.h"
#include "tools/aas/BrushList.h"

namespace {

// Builds small brushes from known bounds or planes and checks the results of axBrush's operations
// against coordinates worked out by hand. Box returns an owned brush and itself expects FromBounds
// to succeed, so it suits bounds whose windings close; the oversized brush of the world limit test
// calls FromBounds directly. Number fills in plane numbers from a shared set, which the merge and
// subtract tests do before they combine brushes. The fixture's recorded console and in-memory
// files catch the warning and the error map that bad brushes leave behind.
std::unique_ptr<axBrush> Box(const axVec3 &mins, const axVec3 &maxs) {
	std::unique_ptr<axBrush> b(new axBrush());
	EXPECT_TRUE(b->FromBounds(axBounds(mins, maxs)));
	return b;
}

// Plane numbers as the merge and chop give them.
void Number(std::initializer_list<axBrush *> brushes, axPlaneSet &set) {
	// Brushes that are to be combined must be numbered from one set, so that equal planes of
	// different brushes get equal numbers. FromBounds leaves planeNum at -1.
	for (axBrush *b : brushes) {
		for (int i = 0; i < b->GetNumSides(); i++) {
			b->GetSide(i)->planeNum = set.FindOrAddPlane(b->GetSide(i)->plane, 0.00001f, 0.01f);
		}
	}
}

class AasBrushTest : public testing::Test {
protected:
	axCommonRecording common;
	axMemoryFileSystem files;
};

TEST_F(AasBrushTest, FromBoundsMakesSixSidesInAxisOrder) {
	const auto b = Box(axVec3(-16, -16, 0), axVec3(16, 16, 72));
	ASSERT_EQ(b->GetNumSides(), 6);
	const axVec3 normals[6] = {axVec3(-1, 0, 0), axVec3(1, 0, 0), axVec3(0, -1, 0), axVec3(0, 1, 0), axVec3(0, 0, -1),
		axVec3(0, 0, 1)};
	// A plane holds the points where normal * point + d = 0, so d is the negated distance along
	// the normal. The face at x = -16 with normal -x gives -(-1 * -16) = -16, and the top at z =
	// 72 gives -72.
	const float d[6] = {-16, -16, -16, -16, 0, -72};
	for (int i = 0; i < 6; i++) {
		EXPECT_TRUE(b->GetSide(i)->plane.Normal().Compare(normals[i])) << i;
		EXPECT_EQ(b->GetSide(i)->plane.d, d[i]) << i;
		EXPECT_EQ(b->GetSide(i)->planeNum, -1);
		ASSERT_NE(b->GetSide(i)->winding, nullptr);
		EXPECT_EQ(b->GetSide(i)->winding->GetNumPoints(), 4);
	}
	EXPECT_TRUE(b->windingsValid);
	EXPECT_TRUE(b->bounds.Compare(axBounds(axVec3(-16, -16, 0), axVec3(16, 16, 72))));
	EXPECT_NEAR(b->Volume(), 32.0f * 32.0f * 72.0f, 1.0f);
}

TEST_F(AasBrushTest, WindingsThatDoNotCloseFail) {
	auto b = Box(axVec3(0, 0, 0), axVec3(64, 64, 64));
	axList<axBrushSide *> five;
	for (int i = 0; i < 5; i++) {
		// Copies, because FromSides takes over the sides it is given while b still owns its own.
		// Index 5, the +z face, is left out, so the box is open at the top.
		five.Append(b->GetSide(i)->Copy());
	}
	axBrush open;
	EXPECT_FALSE(open.FromSides(five));
	// The list is emptied even though the call failed: the five sides now belong to the brush,
	// which keeps them without valid windings.
	EXPECT_EQ(five.Num(), 0);
	EXPECT_EQ(open.GetNumSides(), 5);
	EXPECT_FALSE(open.windingsValid);
	// A side cut away entirely has no winding and can be dropped.
	b->sides.Append(new axBrushSide(axPlane(1, 0, 0, -200), -1));
	// The added plane lies at x = 200, outside the cube from 0 to 64, so the other sides cut its
	// winding away. The six real faces still close, and the build succeeds.
	EXPECT_TRUE(b->BuildWindings());
	EXPECT_EQ(b->GetSide(6)->winding, nullptr);
	EXPECT_TRUE(b->DropSidesWithoutWinding());
	EXPECT_EQ(b->GetNumSides(), 6);
}

TEST_F(AasBrushTest, FromWindingMakesAThinBrush) {
	const axVec3 triangle[3] = {axVec3(0, 0, 0), axVec3(64, 0, 0), axVec3(0, 64, 0)};
	axBrush b;
	ASSERT_TRUE(b.FromWinding(axWinding(triangle, 3), axPlane(0, 0, 1, 0)));
	// One side on the winding's plane, one facing the other way and one for each of the three
	// edges: 1 + 1 + 3 = 5.
	EXPECT_EQ(b.GetNumSides(), 5);
	EXPECT_NE(b.GetSide(0)->winding, nullptr);
	for (int i = 1; i < 5; i++) {
		EXPECT_EQ(b.GetSide(i)->winding, nullptr) << i;
	}
	EXPECT_TRUE(b.GetSide(1)->plane.Compare(axPlane(0, 0, -1, 0)));
	EXPECT_TRUE(b.bounds.Compare(axBounds(axVec3(0, 0, 0), axVec3(64, 64, 0))));
	// Edges shorter than half a unit give no side: too few remain.
	const axVec3 sliver[3] = {axVec3(0, 0, 0), axVec3(0.2f, 0, 0), axVec3(0, 0.2f, 0)};
	axBrush none;
	// The edges measure 0.2, about 0.28 and 0.2, so none of them gives a side. Unlike the failed
	// FromSides above, this failure leaves the brush with no sides.
	EXPECT_FALSE(none.FromWinding(axWinding(sliver, 3), axPlane(0, 0, 1, 0)));
	EXPECT_EQ(none.GetNumSides(), 0);
}

TEST_F(AasBrushTest, TransformTurnsAboutTheOriginThenMoves) {
	auto b = Box(axVec3(0, 0, 0), axVec3(64, 32, 16));
	// Yaw 90 takes x to y and y to -x: x 0..64 becomes y 0..64, and y 0..32 becomes x -32..0,
	// which the move by 100 brings to 68..100. Moving first would have put the box at y 100..164.
	ASSERT_TRUE(b->Transform(axVec3(100, 0, 0), axAngles(0, 90, 0).ToMat3()));
	EXPECT_TRUE(b->bounds.Compare(axBounds(axVec3(68, 0, 0), axVec3(100, 64, 16)), 0.01f)) << b->bounds[0].ToString()
																							<< b->bounds[1].ToString();
	auto same = Box(axVec3(0, 0, 0), axVec3(8, 8, 8));
	EXPECT_TRUE(same->Transform(axVec3(0, 0, 0), axMat3::identity));
	EXPECT_TRUE(same->bounds.Compare(axBounds(axVec3(0, 0, 0), axVec3(8, 8, 8))));
}

TEST_F(AasBrushTest, SplitCasesOfACube) {
	const auto cube = Box(axVec3(-32, -32, -32), axVec3(32, 32, 32));
	// An even number, whose opposite plane is found by flipping the lowest bit: 6 ^ 1 = 7.
	const int planeNum = 6;
	axBrush *front;
	axBrush *back;
	// Through the middle: two boxes of six sides.
	ASSERT_EQ(cube->Split(axPlane(1, 0, 0, 0), planeNum, &front, &back), axPlane::SIDE_CROSS);
	std::unique_ptr<axBrush> f(front), b(back);
	ASSERT_EQ(front->GetNumSides(), 6);
	ASSERT_EQ(back->GetNumSides(), 6);
	// The cut is appended after the five faces that survive in each half, hence index 5.
	const axBrushSide *frontCut = front->GetSide(5);
	const axBrushSide *backCut = back->GetSide(5);
	EXPECT_EQ(frontCut->flags, SIDE_FROM_SPLIT);
	EXPECT_EQ(backCut->flags, SIDE_FROM_SPLIT);
	// Sides face outward. The front half lies at positive x, so its cut faces -x and takes the
	// flipped plane with number 7, while the back half's cut keeps the splitting plane and 6.
	EXPECT_EQ(frontCut->planeNum, planeNum ^ 1);
	EXPECT_EQ(backCut->planeNum, planeNum);
	EXPECT_TRUE(frontCut->plane.Compare(axPlane(-1, 0, 0, 0)));
	EXPECT_TRUE(front->bounds.Compare(axBounds(axVec3(0, -32, -32), axVec3(32, 32, 32))));
	EXPECT_TRUE(back->bounds.Compare(axBounds(axVec3(-32, -32, -32), axVec3(0, 32, 32))));
	EXPECT_EQ(cube->GetNumSides(), 6);

	struct wholeCase_t {
		const char *name;
		axPlane plane;
		int side;
	};
	// The distance of a corner is x + d. With d = 100 the cube lies 68 to 132 in front; with d =
	// -32.05 it lies from -64.05 to -0.05, wholly behind.
	const wholeCase_t whole[] = {
		{"all in front", axPlane(1, 0, 0, 100), axPlane::SIDE_FRONT},
		{"all behind", axPlane(1, 0, 0, -100), axPlane::SIDE_BACK},
		// Grazing a face: every distance within 0.1 of the plane.
		{"grazing the front face", axPlane(1, 0, 0, -32.05f), axPlane::SIDE_BACK},
		{"grazing the back face", axPlane(1, 0, 0, 32.05f), axPlane::SIDE_FRONT},
	};
	for (const wholeCase_t &c : whole) {
		axBrush *f2;
		axBrush *b2;
		EXPECT_EQ(cube->Split(c.plane, 0, &f2, &b2), c.side) << c.name;
		// Split must write both pointers, null for the side without a brush: they start
		// uninitialised, and these owners delete whatever they hold.
		std::unique_ptr<axBrush> keepFront(f2), keepBack(b2);
		EXPECT_EQ(f2 != nullptr, c.side == axPlane::SIDE_FRONT) << c.name;
		EXPECT_EQ(b2 != nullptr, c.side == axPlane::SIDE_BACK) << c.name;
	}
	// Only the side asked for: nothing is made.
	EXPECT_EQ(cube->Split(axPlane(0, 1, 0, 5), 0, nullptr, nullptr), axPlane::SIDE_CROSS);
}

TEST_F(AasBrushTest, ACutBeyondTheWorldLimitLeavesTheBrushWholeWithAWarning) {
	axBrush huge;
	huge.primitiveNum = 2;
	huge.entityNum = 1;
	// Its windings reach past the limit, so it does not count as bounded.
	EXPECT_FALSE(huge.FromBounds(axBounds(axVec3(-200000, -8, -8), axVec3(200000, 8, 8))));
	axBrush *front;
	axBrush *back;
	// The plane y = 0 runs through the middle of the brush, yet the answer is SIDE_BACK with the
	// whole brush in back, so a caller loses no geometry.
	EXPECT_EQ(huge.Split(axPlane(0, 1, 0, 0), 0, &front, &back), axPlane::SIDE_BACK);
	std::unique_ptr<axBrush> keepFront(front), keepBack(back);
	EXPECT_EQ(front, nullptr);
	ASSERT_NE(back, nullptr);
	// The three vectors are mins, maxs and size: 200000 - -200000 = 400000 and 8 - -8 = 16.
	EXPECT_EQ(common->printed, "WARNING: brush 2 on entity 1 is unbounded( -200000.00 -8.00 -8.00 )-( 200000.00 8.00 "
							   "8.00 )-( 400000.00 16.00 16.00 )\n");
}

TEST_F(AasBrushTest, ExpandForAxialBoxMovesThePlanesOut) {
	auto cube = Box(axVec3(-8, -8, -8), axVec3(8, 8, 8));
	// The planes move by the mirrored box, so the result holds the origins at which the box would
	// touch the cube. In z the minimum is -8 - 72 = -80 and the maximum 8 - 0 = 8; in x they are
	// -8 - 16 = -24 and 8 + 16 = 24.
	ASSERT_TRUE(cube->ExpandForAxialBox(axBounds(axVec3(-16, -16, 0), axVec3(16, 16, 72))));
	EXPECT_TRUE(cube->bounds.Compare(axBounds(axVec3(-24, -24, -80), axVec3(24, 24, 8))));
	EXPECT_EQ(cube->GetNumSides(), 6);
}

TEST_F(AasBrushTest, BevelsForMissingAxesAndSlopedEdges) {
	// A box keeps its six sides.
	auto box = Box(axVec3(0, 0, 0), axVec3(32, 32, 32));
	box->AddAxialBoxBevels();
	EXPECT_EQ(box->GetNumSides(), 6);
	// A wedge rising 45 degrees along x: its slope leaves +z and +x without
	// an axial side, and it has no sloped edges off the axes.
	axList<axBrushSide *> sides;
	const axPlane planes[] = {axPlane(0, 0, -1, 0), axPlane(-1, 0, 0, 0), axPlane(0, -1, 0, 0), axPlane(0, 1, 0, -32),
		axPlane(0.70710677f, 0, 0.70710677f, -0.70710677f * 32)};
	// The slope is the plane x + z = 32. It meets the floor at x = 32 and the wall x = 0 at z =
	// 32, which is where the two missing axial planes must go.
	for (const axPlane &p : planes) {
		sides.Append(new axBrushSide(p, -1));
	}
	axBrush wedge;
	ASSERT_TRUE(wedge.FromSides(sides));
	wedge.AddAxialBoxBevels();
	ASSERT_EQ(wedge.GetNumSides(), 7);
	EXPECT_EQ(wedge.GetSide(5)->flags, SIDE_BEVEL);
	EXPECT_TRUE(wedge.GetSide(5)->plane.Compare(axPlane(1, 0, 0, -32)));
	EXPECT_TRUE(wedge.GetSide(6)->plane.Compare(axPlane(0, 0, 1, -32)));
	// Turned about z, its sloped edges run off the axes and gain edge bevels.
	axBrush *turned = wedge.Copy();
	std::unique_ptr<axBrush> keep(turned);
	// The axial bevels are taken off before the turn, or they would turn along and stay as tilted
	// sides. The list holds raw pointers, so the sides are deleted first and their entries then
	// dropped from the end.
	for (int i = 5; i < turned->GetNumSides(); i++) {
		delete turned->sides[i];
	}
	while (turned->GetNumSides() > 5) {
		turned->sides.RemoveIndex(turned->GetNumSides() - 1);
	}
	ASSERT_TRUE(turned->Transform(axVec3(0, 0, 0), axAngles(0, 30, 0).ToMat3()));
	turned->AddAxialBoxBevels();
	int edgeBevels = 0;
	for (int i = 5; i < turned->GetNumSides(); i++) {
		const axVec3 n = turned->GetSide(i)->plane.Normal();
		EXPECT_EQ(turned->GetSide(i)->flags, SIDE_BEVEL);
		// Counts the bevels whose normal lies along no axis; the others are axial ones.
		edgeBevels += std::fabs(n.x) != 1.0f && std::fabs(n.y) != 1.0f && std::fabs(n.z) != 1.0f;
	}
	EXPECT_GT(edgeBevels, 0);
	// A bevel touches the brush along an edge or a corner at most, so no winding is left on it.
	EXPECT_EQ(turned->GetSide(turned->GetNumSides() - 1)->winding, nullptr);
}

TEST_F(AasBrushTest, MergeNeedsOneSharedFaceAndAConvexUnion) {
	axPlaneSet set;
	auto a = Box(axVec3(0, 0, 0), axVec3(64, 64, 64));
	auto b = Box(axVec3(64, 0, 0), axVec3(128, 64, 64));
	// This box meets a only along the line x = 64, y = 64. The notch covers just y 0 to 32 of a's
	// face at x = 64, and b covers that face exactly.
	auto edge = Box(axVec3(64, 64, 0), axVec3(128, 128, 64));
	auto notch = Box(axVec3(64, 0, 0), axVec3(128, 32, 64));
	Number({a.get(), b.get(), edge.get(), notch.get()}, set);
	// Only along an edge: no opposite pair of planes.
	EXPECT_FALSE(a->MergeWith(edge.get()));
	// The union would be L-shaped.
	auto a2 = std::unique_ptr<axBrush>(a->Copy());
	// The middle of the line from (64, 64) to (128, 32) is (96, 48), which lies in neither brush,
	// so the union is not convex. The refused merge leaves the copy's six sides as they were.
	EXPECT_FALSE(a2->MergeWith(notch.get()));
	EXPECT_EQ(a2->GetNumSides(), 6);
	ASSERT_TRUE(a->MergeWith(b.get()));
	// The two faces at x = 64 vanish, and the four pairs of coplanar faces become one side each:
	// 12 - 2 - 4 = 6. The merge changes a in place and leaves b alone.
	EXPECT_EQ(a->GetNumSides(), 6);
	EXPECT_TRUE(a->bounds.Compare(axBounds(axVec3(0, 0, 0), axVec3(128, 64, 64))));
	EXPECT_TRUE(b->bounds.Compare(axBounds(axVec3(64, 0, 0), axVec3(128, 64, 64))));
	EXPECT_FALSE(a->MergeWithIfTouching(Box(axVec3(300, 0, 0), axVec3(320, 64, 64)).get()));
}

TEST_F(AasBrushTest, SubtractLeavesTheFragmentsOutside) {
	axPlaneSet set;
	auto a = Box(axVec3(0, 0, 0), axVec3(64, 64, 64));
	auto far = Box(axVec3(100, 0, 0), axVec3(164, 64, 64));
	auto big = Box(axVec3(-10, -10, -10), axVec3(100, 100, 100));
	auto half = Box(axVec3(32, 0, 0), axVec3(96, 64, 64));
	Number({a.get(), far.get(), big.get(), half.get()}, set);
	axBrushList list;
	// The return value tells whether anything was cut, not whether anything is left: false for a
	// brush apart, true with an empty list for one that swallows a. The brush itself stays
	// unchanged, so it serves all three calls.
	EXPECT_FALSE(a->Subtract(far.get(), list));
	EXPECT_EQ(list.Num(), 0);
	EXPECT_TRUE(a->Subtract(big.get(), list));
	EXPECT_EQ(list.Num(), 0);
	EXPECT_TRUE(a->Subtract(half.get(), list));
	ASSERT_EQ(list.Num(), 1);
	EXPECT_TRUE(list.Head()->bounds.Compare(axBounds(axVec3(0, 0, 0), axVec3(32, 64, 64))));
	// The fragment belongs to the list, which has to be freed by hand.
	list.Free();
}

TEST_F(AasBrushTest, ABrushThatIsUnboundedOrEmptyIsAnErrorAfterTheErrorMap) {
	auto source = Box(axVec3(0, 0, 0), axVec3(8, 8, 8));
	source->primitiveNum = 3;
	source->entityNum = 1;
	axBrush empty;
	empty.primitiveNum = 3;
	empty.entityNum = 1;
	try {
		// The brush has no sides to describe itself with, so the source brush is passed along for
		// the error map. The map is written before the throw, which is why the handler can read
		// it.
		empty.BoundBrush(source.get());
		ADD_FAILURE();
	} catch (const axException &e) {
		EXPECT_STREQ(e.GetError(), "axBrush::BoundBrush: brush 3 on entity 1 without windings");
	}
	const std::string &map = files.files["error_brush_original.map"].bytes;
	EXPECT_NE(map.find("// primitive 0\n"), std::string::npos) << map;
	EXPECT_EQ(map.substr(map.size() - 2), "}\n");
	auto huge = Box(axVec3(0, 0, 0), axVec3(8, 8, 8));
	// One stray point is enough to push the bounds past the limit. This box was given no numbers,
	// so the message names brush 0 on entity 0.
	huge->sides[1]->winding->AddPoint(axVec3(200000, 0, 0));
	try {
		huge->BoundBrush();
		ADD_FAILURE();
	} catch (const axException &e) {
		EXPECT_STREQ(e.GetError(), "axBrush::BoundBrush: brush 0 on entity 0 is unbounded");
	}
}

} // namespace
