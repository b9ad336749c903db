// Windings: storage, planes, measures, intersections and checks.
#include "lib/geometry/Winding.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/lib/geometry/WindingFixtures.h"
#include "tests/support/RecordingCommon.h"

namespace {

// Checks how windings store their points, what they report about their shape, and how they answer
// plane, ray and point queries. The cases start from small shapes with known answers, often the
// unit square that faces +z, and include empty and degenerate input. Where a call reports through
// print or a fatal error, an axCommonRecording collects the text and the test compares all of it,
// so earlier output has to be ruled out or cleared first. Fatal errors arrive as exceptions, which
// lets a test look at the winding afterwards.
TEST(Winding, Storage) {
	axWinding w;
	EXPECT_EQ(w.GetAllocedSize(), 0);
	EXPECT_TRUE(w.ReAllocate(5, false));
	// Sizes are rounded up to a multiple of four: 5 becomes 8, 8 stays, and 9 becomes 12 below.
	EXPECT_EQ(w.GetAllocedSize(), 8);
	EXPECT_TRUE(w.ReAllocate(8, false));
	EXPECT_EQ(w.GetAllocedSize(), 8);

	w = UnitSquare();
	ASSERT_TRUE(w.ReAllocate(9, true));
	EXPECT_EQ(w.GetAllocedSize(), 12);
	ASSERT_EQ(w.GetNumPoints(), 4);
	EXPECT_EQ(w[2].ToVec3(), axVec3(1, 1, 0));
	ASSERT_TRUE(w.ReAllocate(16, false));
	// With the points not kept, the unchanged count does not vouch for their contents, so a caller
	// has to write them again.
	EXPECT_EQ(w.GetNumPoints(), 4) << "the count stays when the points are not kept";

	// Shrinking keeps only what fits, and the count follows.
	w = UnitSquare();
	w.AddPoint(axVec3(0.5f, -1, 0));
	// The request for 2 is rounded up to 4, so four of the five points fit and only the last is
	// lost.
	ASSERT_TRUE(w.ReAllocate(2, true));
	EXPECT_EQ(w.GetAllocedSize(), 4);
	ASSERT_EQ(w.GetNumPoints(), 4);
	EXPECT_EQ(w[3].ToVec3(), axVec3(1, 0, 0));

	w.Clear();
	EXPECT_EQ(w.GetNumPoints(), 0);
	// Clearing also gives up the storage, which a fixed winding cannot do.
	EXPECT_EQ(w.GetAllocedSize(), 0);

	std::unique_ptr<axWinding> copy(UnitSquare().Copy());
	EXPECT_EQ(copy->GetAllocedSize(), 4);
	std::unique_ptr<axWinding> reversed(UnitSquare().Reverse());
	EXPECT_EQ((*reversed)[0].ToVec3(), axVec3(1, 0, 0));
	EXPECT_EQ((*reversed)[3].ToVec3(), axVec3(0, 0, 0));
	axWinding self = UnitSquare();
	// Reversing in place must give the same order as the reversed copy.
	self.ReverseSelf();
	for (int i = 0; i < 4; i++) {
		EXPECT_EQ(self[i].ToVec3(), (*reversed)[i].ToVec3());
	}
}

TEST(Winding, FixedCapacity) {
	axCommonRecording common;
	axFixedWinding w;
	for (int i = 0; i < MAX_POINTS_ON_WINDING; i++) {
		ASSERT_TRUE(w.AddPoint(axVec3(static_cast<float>(i), 0, 0)));
	}
	EXPECT_TRUE(common->printed.empty());
	// The point beyond the limit is refused with a warning, and the count stays.
	EXPECT_FALSE(w.AddPoint(axVec3(0, 0, 0)));
	EXPECT_EQ(common->printed, "WARNING: axFixedWinding -> MAX_POINTS_ON_WINDING overflowed\n");
	// Asking for more room than the fixed array has fails as well, with its own warning and
	// without losing points.
	EXPECT_FALSE(w.EnsureAlloced(65, true));
	EXPECT_EQ(w.GetNumPoints(), 64);
	// insertPoint returns nothing, so a full winding shows the refusal only through the warning
	// and its unchanged first point.
	w.insertPoint(axVec3(1, 2, 3), 0);
	EXPECT_EQ(w.GetNumPoints(), 64);
	EXPECT_EQ(w[0].x, 0.0f);
	// One warning each from AddPoint, EnsureAlloced and insertPoint.
	EXPECT_EQ(common->printed.size(), 3 * std::strlen("WARNING: axFixedWinding -> MAX_POINTS_ON_WINDING overflowed\n"));

	axFixedWinding copy(w);
	EXPECT_EQ(copy.GetNumPoints(), 64);
	EXPECT_EQ(copy[63].x, 63.0f);
	copy.Clear();
	// The points live in a fixed array, so the capacity is unchanged by clearing.
	EXPECT_EQ(copy.GetAllocedSize(), MAX_POINTS_ON_WINDING);
}

TEST(Winding, BaseForPlane) {
	axWinding w;
	w.BaseForPlane(axVec3(0, 0, 1), 10);
	ASSERT_EQ(w.GetNumPoints(), 4);
	// The quad's corners are at 262144, twice the coordinate at which IsHuge starts to report a
	// winding, so it reaches past anything of normal size.
	const axVec5 expected[] = { { 262144, 262144, 10, 0, 0 },
								{ 262144, -262144, 10, 0, 0 },
								{ -262144, -262144, 10, 0, 0 },
								{ -262144, 262144, 10, 0, 0 } };
	for (int i = 0; i < 4; i++) {
		for (int j = 0; j < 5; j++) {
			EXPECT_EQ(w[i][j], expected[i][j]) << i << " " << j;
		}
	}
	axPlane plane;
	w.GetPlane(plane);
	// The fourth plane value is the negated distance: the plane z = 10 is stored as (0, 0, 1,
	// -10).
	EXPECT_EQ(plane, axPlane(0, 0, 1, -10));

	// A tilted plane: the quad lies in it and faces along its normal.
	axVec3 normal(1, 2, 3);
	normal.Normalize();
	w.BaseForPlane(axPlane(normal, 5));
	w.GetPlane(plane);
	EXPECT_TRUE(plane.Normal().Compare(normal, 1e-5f));
	// The tolerance is wide because of the corner size: near 262144 neighbouring floats are about
	// 0.03 apart.
	EXPECT_NEAR(plane.Dist(), 5.0f, 0.1f);
}

TEST(Winding, Measures) {
	axCommonRecording common;
	axWinding two;
	two.AddPoint(axVec3(0, 0, 0));
	two.AddPoint(axVec3(1, 0, 0));
	// The plane and the distance start with other values to show that a winding without a plane
	// overwrites them with zeros.
	axPlane plane(1, 2, 3, 4);
	two.GetPlane(plane);
	EXPECT_EQ(plane, axPlane(0, 0, 0, 0));
	axVec3 normal;
	float dist = 7;
	two.GetPlane(normal, dist);
	EXPECT_EQ(normal, axVec3::origin);
	EXPECT_EQ(dist, 0.0f);
	EXPECT_EQ(two.GetArea(), 0.0f);
	EXPECT_FALSE(two.Check(true));
	// The failed check prints its reason without a line break.
	EXPECT_EQ(common->printed, "axWinding::Check: only 2 points.");

	// Coincident points keep a zero normal instead of an invented axis.
	axWinding dot;
	for (int i = 0; i < 3; i++) {
		dot.AddPoint(axVec3(5, 5, 5));
	}
	dot.GetPlane(plane);
	EXPECT_EQ(plane.Normal(), axVec3::origin);

	const axWinding square = UnitSquare();
	// The area in space has no sign: the clockwise square gives 1 here, while the 2-D winding
	// gives -1.
	EXPECT_EQ(square.GetArea(), 1.0f);
	EXPECT_EQ(square.GetCenter(), axVec3(0.5f, 0.5f, 0));
	EXPECT_NEAR(square.GetRadius(square.GetCenter()), std::sqrt(0.5f), 1e-6f);
	square.GetPlane(plane);
	EXPECT_EQ(plane, axPlane(0, 0, 1, 0));
	axBounds bounds;
	square.GetBounds(bounds);
	EXPECT_EQ(bounds, axBounds(axVec3(0, 0, 0), axVec3(1, 1, 0)));
	axWinding().GetBounds(bounds);
	// The bounds held the square's box before, so an empty winding must clear them and not just
	// leave them alone.
	EXPECT_TRUE(bounds.IsCleared());
	EXPECT_EQ(axWinding().GetCenter(), axVec3::origin);
	EXPECT_EQ(axWinding().GetRadius(axVec3(1, 1, 1)), 0.0f);
	// Half the product of the legs, 2 * 3 / 2 = 3.
	EXPECT_EQ(axWinding::TriangleArea(axVec3(0, 0, 0), axVec3(2, 0, 0), axVec3(0, 3, 0)), 3.0f);
}

TEST(Winding, PlaneSideAndDistance) {
	const axWinding square = UnitSquare();
	struct Case {
		axPlane plane;
		float epsilon;
		int side;
		// The distance of the nearest point with its sign, or 0 when the plane crosses or touches.
		// For { 1, 0, 0, -1.05 } the corners lie at -1.05 and -0.05, so it is -0.05.
		float distance;
	} cases[] = {
		{ { 1, 0, 0, -0.5f }, 0.1f, axPlane::SIDE_CROSS, 0 },
		{ { 1, 0, 0, 0.05f }, 0.1f, axPlane::SIDE_FRONT, 0.05f }, // touches within epsilon
		{ { 1, 0, 0, -1.05f }, 0.1f, axPlane::SIDE_BACK, -0.05f },
		{ { 1, 0, 0, 2 }, 0.1f, axPlane::SIDE_FRONT, 2 },
		{ { -1, 0, 0, -2 }, 0.1f, axPlane::SIDE_BACK, -2 },
		{ { 0, 0, 1, 0 }, 0.1f, axPlane::SIDE_ON, 0 },
		{ { 0, 0, 1, 0 }, 0, axPlane::SIDE_ON, 0 },
		{ { 1, 0, 0, 0 }, 0, axPlane::SIDE_FRONT, 0 }, // an edge on the plane
	};
	for (const Case &c : cases) {
		// Corners within epsilon do not count for either side, so touching is not crossing. With
		// epsilon 0 a corner exactly on the plane still counts as on it.
		EXPECT_EQ(square.PlaneSide(c.plane, c.epsilon), c.side) << c.plane.ToString();
		EXPECT_NEAR(square.PlaneDistance(c.plane), c.distance, 1e-6f) << c.plane.ToString();
	}
	// An empty winding counts as on the plane and is infinitely far away.
	EXPECT_EQ(axWinding().PlaneSide(axPlane(1, 0, 0, 0), 0.1f), axPlane::SIDE_ON);
	EXPECT_EQ(axWinding().PlaneDistance(axPlane(1, 0, 0, 0)), axMath::INFINITY_VALUE);
}

TEST(Winding, InsideAndIntersections) {
	const axWinding square = UnitSquare();
	const axPlane plane(0, 0, 1, 0);
	EXPECT_TRUE(square.PointInside(plane.Normal(), axVec3(0.5f, 0.5f, 0), 0));
	// A point exactly on an edge is inside even without a tolerance.
	EXPECT_TRUE(square.PointInside(plane.Normal(), axVec3(1, 0.5f, 0), 0));
	EXPECT_FALSE(square.PointInside(plane.Normal(), axVec3(1.01f, 0.5f, 0), 0));
	EXPECT_TRUE(square.PointInside(plane.Normal(), axVec3(1.01f, 0.5f, 0), 0.1f));

	// The last argument turns on back-face culling: a segment then has to start on the side the
	// normal points to.
	EXPECT_TRUE(square.SegmentIntersects(plane, axVec3(0.5f, 0.5f, 1), axVec3(0.5f, 0.5f, -1), true));
	EXPECT_FALSE(square.SegmentIntersects(plane, axVec3(0.5f, 0.5f, -1), axVec3(0.5f, 0.5f, 1), true));
	EXPECT_TRUE(square.SegmentIntersects(plane, axVec3(0.5f, 0.5f, -1), axVec3(0.5f, 0.5f, 1), false));
	// Both ends are above the plane, so the segment never reaches it.
	EXPECT_FALSE(square.SegmentIntersects(plane, axVec3(0.5f, 0.5f, 1), axVec3(0.5f, 0.5f, 0.5f), false));
	EXPECT_FALSE(square.SegmentIntersects(plane, axVec3(1.5f, 0.5f, 1), axVec3(1.5f, 0.5f, -1), false));

	// Back-face culling refuses the ray that meets the face from behind, as
	// it does the segment.
	float scale = 5;
	EXPECT_TRUE(square.IntersectRay(plane, axVec3(0.5f, 0.5f, 4), axVec3(0, 0, -2), scale, true));
	// The scale counts lengths of the direction vector, which is not normalized: 4 units away at 2
	// per step gives 2.
	EXPECT_EQ(scale, 2.0f);
	EXPECT_FALSE(square.IntersectRay(plane, axVec3(0.5f, 0.5f, -4), axVec3(0, 0, 2), scale, true));
	EXPECT_TRUE(square.IntersectRay(plane, axVec3(0.5f, 0.5f, -4), axVec3(0, 0, 2), scale, false));
	EXPECT_EQ(scale, 2.0f);
	EXPECT_FALSE(square.IntersectRay(plane, axVec3(1.5f, 0.5f, 4), axVec3(0, 0, -1), scale, false));
	EXPECT_FALSE(axWinding().IntersectRay(plane, axVec3(0, 0, 4), axVec3(0, 0, -1), scale, true));
	// With culling off, an empty winding has no edge that could reject the hit, so the result is
	// true with the scale to the plane. With culling on, the same ray is refused.
	EXPECT_TRUE(axWinding().IntersectRay(plane, axVec3(0, 0, 4), axVec3(0, 0, -1), scale, false));
	EXPECT_EQ(scale, 4.0f);
}

TEST(Winding, TinyHugeAndConcave) {
	axWinding sliver;
	sliver.AddPoint(axVec3(0, 0, 0));
	sliver.AddPoint(axVec3(0, 0.1f, 0));
	sliver.AddPoint(axVec3(1, 0.1f, 0));
	sliver.AddPoint(axVec3(1, 0, 0));
	EXPECT_TRUE(sliver.IsTiny());
	EXPECT_FALSE(UnitSquare().IsTiny());
	// Without edges there is none long enough, so an empty winding is tiny.
	EXPECT_TRUE(axWinding().IsTiny());

	axWinding huge = UnitSquare();
	EXPECT_FALSE(huge.IsHuge());
	// The limit itself already counts as huge, while 131071.99 does not.
	huge[1].x = 131072;
	EXPECT_TRUE(huge.IsHuge());
	huge[1].x = 131071.99f;
	EXPECT_FALSE(huge.IsHuge());

	// Two outer faces of a box corner are not concave; a fold beyond 0.2 is.
	const axWinding floor = UnitSquare();
	axWinding wall;
	wall.AddPoint(axVec3(0, 0, 0));
	wall.AddPoint(axVec3(0, 0, 1));
	wall.AddPoint(axVec3(0, 1, 1));
	wall.AddPoint(axVec3(0, 1, 0));
	// The floor lies in z = 0 facing down and the wall in x = 0 facing towards -x. No point of
	// either is in front of the other's plane.
	EXPECT_FALSE(floor.IsConcaveWith(wall, axVec3(0, 0, -1), axVec3(-1, 0, 0), 0, 0));
	// Moving one plane back by 0.3 puts the other winding's points on the common edge 0.3 in front
	// of it, beyond the 0.2 that is tolerated. The next line does the same with the other plane.
	EXPECT_TRUE(floor.IsConcaveWith(wall, axVec3(0, 0, -1), axVec3(-1, 0, 0), 0, -0.3f));
	EXPECT_TRUE(floor.IsConcaveWith(wall, axVec3(0, 0, -1), axVec3(-1, 0, 0), -0.3f, 0));
}

TEST(Winding, Check) {
	axCommonRecording common;
	struct Case {
		std::vector<axVec3> points;
		bool valid;
		// The whole text the check prints, empty for a valid winding. The first reason found is
		// the only one: the small triangle has 0.5 * 1 / 2 = 0.25 of area and reports just that.
		const char *message;
	} cases[] = {
		{ { { 0, 0, 0 }, { 0, 2, 0 }, { 2, 2, 0 }, { 2, 0, 0 } }, true, "" },
		{ { { 0, 0, 0 }, { 0, 1, 0 }, { 0.5f, 0, 0 } }, false, "axWinding::Check: tiny area: 0.250000" },
		{ { { 0, 0, 0 }, { 0, 2, 0 }, { 131072, 2, 0 }, { 2, 0, 0 } },
		  false,
		  "axWinding::Check: point 2 outside world X-axis: 131072.000000" },
		{ { { 0, 0, 0 }, { 0, 2, 0 }, { 2, 2, 0.5f }, { 2, 0, -0.5f } }, false, "axWinding::Check: point 2 off plane." },
		{ { { 0, 0, 0 }, { 0, 2, 0 }, { 2, 2, 0 }, { 2, 2.05f, 0 }, { 2, 0, 0 } },
		  false,
		  "axWinding::Check: edge 2 is degenerate." },
		{ { { 0, 0, 0 }, { 0, 2, 0 }, { 1, 1, 0 }, { 2, 2, 0 }, { 2, 0, 0 } }, false, "axWinding::Check: non-convex." },
	};
	for (const Case &c : cases) {
		// Each case starts from an empty recording so that the messages do not pile up.
		common->Clear();
		const axWinding w(c.points.data(), static_cast<int>(c.points.size()));
		EXPECT_EQ(w.Check(true), c.valid) << c.message;
		EXPECT_EQ(common->printed, c.message);
		common->Clear();
		// Without printing, the verdict must be the same and the recording stay empty.
		EXPECT_EQ(w.Check(false), c.valid);
		EXPECT_TRUE(common->printed.empty());
	}

	UnitSquare().Print();
	EXPECT_EQ(common->printed, "(  0.0,   0.0,   0.0)\n(  0.0,   1.0,   0.0)\n(  1.0,   1.0,   0.0)\n(  1.0,   0.0,   0.0)\n");
}

TEST(Winding, PointEdits) {
	axCommonRecording common;
	axWinding w = UnitSquare();
	// An index equal to the count is allowed and appends the point.
	w.insertPoint(axVec3(2, 2, 2), 4);
	ASSERT_EQ(w.GetNumPoints(), 5);
	EXPECT_EQ(w[4].ToVec3(), axVec3(2, 2, 2));
	w.insertPoint(axVec3(3, 3, 3), 0);
	EXPECT_EQ(w[0].ToVec3(), axVec3(3, 3, 3));
	EXPECT_EQ(w[1].ToVec3(), axVec3(0, 0, 0));
	// Taking out the first and the last point undoes both insertions and leaves the plain square.
	w.removePoint(0);
	w.removePoint(w.GetNumPoints() - 1);
	ASSERT_EQ(w.GetNumPoints(), 4);
	EXPECT_EQ(w[3].ToVec3(), axVec3(1, 0, 0));

	// With four points, 5 is the first index too high for an insertion, while a removal already
	// fails at 4 because no point is there.
	EXPECT_THROW(w.insertPoint(axVec3::origin, 5), axRecordedFatalError);
	EXPECT_THROW(w.insertPoint(axVec3::origin, -1), axRecordedFatalError);
	EXPECT_THROW(w.removePoint(4), axRecordedFatalError);
	EXPECT_THROW(w.removePoint(-1), axRecordedFatalError);
	const std::vector<std::string> expected = { "axWinding::insertPoint: spot > numPoints",
												 "axWinding::insertPoint: spot < 0",
												 "axWinding::removePoint: point out of range",
												 "axWinding::removePoint: point out of range" };
	EXPECT_EQ(common->fatalErrors, expected);
	// The errors are raised before anything is moved, so the failed edits leave the winding as it
	// was.
	EXPECT_EQ(w.GetNumPoints(), 4);
}

}
