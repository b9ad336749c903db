// 2-D windings: measures, planes, segments, expansion, clipping and splits.
#include "lib/geometry/Winding2D.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/RecordingCommon.h"

namespace {

// Builds small windings by hand and checks their queries and edits against results worked out in
// advance. Polygon fills a winding through AddPoint, Square supplies the common input, and
// ExpectPoints compares the count, order and position of the outcome. A line (a, b, c) gives a
// point the distance a * x + b * y + c, and its positive side is the front that clipping keeps.
// Split hands out separately owned pieces, which the tests move into unique_ptrs so that a later
// call can reuse the raw pointers.
axWinding2D Polygon(std::initializer_list<axVec2> points) {
	axWinding2D w;
	for (const axVec2 &p : points) {
		w.AddPoint(p);
	}
	return w;
}

// The unit square, clockwise with y up.
axWinding2D Square() {
	return Polygon({ { 0, 0 }, { 0, 1 }, { 1, 1 }, { 1, 0 } });
}

// The points must match from index 0 on, so the same polygon with another starting corner fails.
// The count is asserted first because the loop would otherwise read past the last point. With the
// default epsilon of 0 the coordinates must be equal.
void ExpectPoints(const axWinding2D &w, std::initializer_list<axVec2> expected, float epsilon = 0) {
	ASSERT_EQ(w.GetNumPoints(), static_cast<int>(expected.size()));
	int i = 0;
	for (const axVec2 &e : expected) {
		EXPECT_TRUE(w[i].Compare(e, epsilon)) << i << ": " << w[i].x << " " << w[i].y;
		i++;
	}
}

TEST(Winding2D, Measures) {
	axCommonRecording common;
	const axWinding2D square = Square();
	// The sign of the area follows the point order: clockwise gives -1, and the reversed copy
	// gives 1.
	EXPECT_EQ(square.GetArea(), -1.0f);
	std::unique_ptr<axWinding2D> reversed(square.Reverse());
	EXPECT_EQ(reversed->GetArea(), 1.0f);
	EXPECT_EQ((*reversed)[0], axVec2(1, 0));
	EXPECT_EQ(square.GetCenter(), axVec2(0.5f, 0.5f));
	EXPECT_EQ(axWinding2D().GetCenter(), axVec2(0, 0));
	EXPECT_NEAR(square.GetRadius(axVec2(0, 0)), std::sqrt(2.0f), 1e-6f);
	EXPECT_EQ(axWinding2D().GetRadius(axVec2(3, 3)), 0.0f);
	axVec2 bounds[2];
	square.GetBounds(bounds);
	EXPECT_EQ(bounds[0], axVec2(0, 0));
	EXPECT_EQ(bounds[1], axVec2(1, 1));
	// The array still holds the square's box here, so this shows that an empty winding overwrites
	// it, with the minimum above the maximum.
	axWinding2D().GetBounds(bounds);
	EXPECT_EQ(bounds[0], axVec2(1e30f, 1e30f));
	EXPECT_EQ(bounds[1], axVec2(-1e30f, -1e30f));
	EXPECT_FALSE(square.IsTiny());
	// Two edges of length 1 do not save this strip: its other two are only 0.1 long.
	EXPECT_TRUE(Polygon({ { 0, 0 }, { 0, 0.1f }, { 1, 0.1f }, { 1, 0 } }).IsTiny());
	EXPECT_FALSE(square.IsHuge());
	EXPECT_TRUE(Polygon({ { 0, 0 }, { 0, -131072 }, { 1, 0 } }).IsHuge());
	square.Print();
	EXPECT_EQ(common->printed, "(  0.0,   0.0)\n(  0.0,   1.0)\n(  1.0,   1.0)\n(  1.0,   0.0)\n");

	axWinding2D full;
	for (int i = 0; i < MAX_WINDING2D_POINTS; i++) {
		EXPECT_TRUE(full.AddPoint(axVec2(static_cast<float>(i), 0)));
	}
	// A full winding refuses the point through its return value, and its count stays at the limit.
	EXPECT_FALSE(full.AddPoint(axVec2(0, 0)));
	EXPECT_EQ(full.GetNumPoints(), MAX_WINDING2D_POINTS);
}

TEST(Winding2D, PlaneTests) {
	const axWinding2D square = Square();
	struct Case {
		axVec3 line;
		int side;
		// The distance of the point nearest the line, or 0 when the line crosses. For { 1, 0, -3 }
		// the square's x of 0 to 1 gives -3 to -2, so the answer is -2.
		float distance;
	} cases[] = {
		{ { 1, 0, -0.5f }, axPlane::SIDE_CROSS, 0 },
		{ { 1, 0, 2 }, axPlane::SIDE_FRONT, 2 },
		{ { 1, 0, -3 }, axPlane::SIDE_BACK, -2 },
		{ { 1, 0, 0.05f }, axPlane::SIDE_FRONT, 0.05f },
		{ { 0, 1, 0 }, axPlane::SIDE_FRONT, 0 },
	};
	for (const Case &c : cases) {
		// With a tolerance of 0.1 the line { 1, 0, 0.05 } has two corners on it at 0.05 and two in
		// front at 1.05. Corners on the line do not make a crossing, so the side is front.
		EXPECT_EQ(square.PlaneSide(c.line, 0.1f), c.side) << c.line.ToString();
		EXPECT_NEAR(square.PlaneDistance(c.line), c.distance, 1e-6f) << c.line.ToString();
	}
	// Without points nothing lies on either side and there is no nearest point.
	EXPECT_EQ(axWinding2D().PlaneSide(axVec3(1, 0, 0), 0.1f), axPlane::SIDE_ON);
	EXPECT_EQ(axWinding2D().PlaneDistance(axVec3(1, 0, 0)), axMath::INFINITY_VALUE);
}

TEST(Winding2D, PointInside) {
	const axWinding2D square = Square();
	EXPECT_TRUE(square.PointInside(axVec2(0.5f, 0.5f), 0.1f));
	EXPECT_FALSE(square.PointInside(axVec2(1.5f, 0.5f), 0.1f));
	// The point is 0.05 beyond an edge of length 1, so it passes with a tolerance of 0.1 and fails
	// with 0.
	EXPECT_TRUE(square.PointInside(axVec2(1.05f, 0.5f), 0.1f));
	EXPECT_FALSE(square.PointInside(axVec2(1.05f, 0.5f), 0.0f));
	// The tolerance scales with the edge: 0.05 outside a 10-long edge is 0.5.
	const axWinding2D big = Polygon({ { 0, 0 }, { 0, 10 }, { 10, 10 }, { 10, 0 } });
	EXPECT_FALSE(big.PointInside(axVec2(10.05f, 5), 0.1f));
}

TEST(Winding2D, SegmentsAndRays) {
	const axWinding2D square = Square();
	EXPECT_TRUE(square.SegmentIntersects(axVec2(-1, 0.5f), axVec2(2, 0.5f)));
	// Ending inside is enough; the segment need not leave the square again.
	EXPECT_TRUE(square.SegmentIntersects(axVec2(-1, 0.5f), axVec2(0.5f, 0.5f)));
	EXPECT_FALSE(square.SegmentIntersects(axVec2(-1, 0.5f), axVec2(-0.5f, 0.5f))) << "stops short";
	EXPECT_FALSE(square.SegmentIntersects(axVec2(-1, 2), axVec2(2, 2)));
	EXPECT_FALSE(axWinding2D().SegmentIntersects(axVec2(-1, 0.5f), axVec2(2, 0.5f)));

	float scale1, scale2;
	int edges[2];
	// Edges are numbered by their first point: edge 0 is the side at x = 0 and edge 2 the side at
	// x = 1. From x = -1 they are met at 1 and 2, in that order.
	ASSERT_TRUE(square.IntersectRay(axVec2(-1, 0.5f), axVec2(1, 0), scale1, scale2, edges));
	EXPECT_FLOAT_EQ(scale1, 1.0f);
	EXPECT_FLOAT_EQ(scale2, 2.0f);
	EXPECT_EQ(edges[0], 0);
	EXPECT_EQ(edges[1], 2);
	ASSERT_TRUE(square.IntersectRay(axVec2(3, 0.5f), axVec2(-1, 0), scale1, scale2, edges));
	EXPECT_FLOAT_EQ(scale1, 2.0f);
	EXPECT_FLOAT_EQ(scale2, 3.0f);
	EXPECT_EQ(edges[0], 2);
	EXPECT_EQ(edges[1], 0);
	// The line through the square behind the start: magnitudes decide.
	ASSERT_TRUE(square.IntersectRay(axVec2(3, 0.5f), axVec2(1, 0), scale1, scale2, nullptr));
	// From x = 3 the sides at x = 1 and x = 0 lie at -2 and -3, and the one with the smaller
	// magnitude comes first. The edge output is optional, hence the null.
	EXPECT_FLOAT_EQ(scale1, -2.0f);
	EXPECT_FLOAT_EQ(scale2, -3.0f);
	EXPECT_FALSE(square.IntersectRay(axVec2(-1, 2), axVec2(1, 0), scale1, scale2, edges));
	// A miss resets both scales, so the values of the previous hit do not survive.
	EXPECT_EQ(scale1, 0.0f);
	EXPECT_EQ(scale2, 0.0f);
}

TEST(Winding2D, Expand) {
	axWinding2D square = Square();
	// Each side moves out by 1 and the corners are where the moved sides meet, so (0, 0) becomes
	// (-1, -1).
	square.Expand(1);
	ExpectPoints(square, { { -1, -1 }, { -1, 2 }, { 2, 2 }, { 2, -1 } });

	const axVec2 box[2] = { { -1, -1 }, { 1, 1 } };
	square = Square();
	square.ExpandForBox(box);
	ExpectPoints(square, { { -1, -1 }, { -1, 2 }, { 2, 2 }, { 2, -1 } });

	// An uneven box: the configuration space of its origin.
	const axVec2 offset[2] = { { 0, 0 }, { 2, 1 } };
	square = Square();
	// The left and bottom sides move by the box maximum, 2 and 1, and the right and top sides by
	// its minimum, which is 0. The square's x range of 0 to 1 thus becomes -2 to 1.
	square.ExpandForBox(offset);
	ExpectPoints(square, { { -2, -1 }, { -2, 1 }, { 1, 1 }, { 1, -1 } });

	// A diamond gets a bevel at each corner: an octagon.
	axWinding2D diamond = Polygon({ { 0, 1 }, { 1, 0 }, { 0, -1 }, { -1, 0 } });
	diamond.ExpandForBox(box);
	ASSERT_EQ(diamond.GetNumPoints(), 8);
	// The octagon's corners are the points (±2, ±1) and (±1, ±2), so the larger coordinate is 2 at
	// each.
	for (int i = 0; i < 8; i++) {
		EXPECT_NEAR(std::max(std::fabs(diamond[i].x), std::fabs(diamond[i].y)), 2.0f, 1e-5f) << i;
	}
	// The 4 by 4 square around the octagon loses four corner triangles of 0.5 each: 16 - 2 = 14,
	// negative because the points run clockwise.
	EXPECT_NEAR(diamond.GetArea(), -14.0f, 1e-4f);

	axWinding2D empty;
	empty.ExpandForBox(box);
	EXPECT_EQ(empty.GetNumPoints(), 0);
	axWinding2D dot = Polygon({ { 1, 1 }, { 1.01f, 1 }, { 1, 1.01f } });
	dot.ExpandForBox(box);
	EXPECT_EQ(dot.GetNumPoints(), 3) << "edges below 0.1 leave it as it is";
}

TEST(Winding2D, ExpandBeyondCapacity) {
	// A 16-gon whose edge normals turn across an axis at four corners: 20
	// lines. It becomes the grown rectangle of its bounds, which holds the
	// exact result.
	axWinding2D round;
	for (int i = 0; i < 16; i++) {
		// The negative angle makes the points run clockwise, like the square.
		const float a = -axMath::TWO_PI * i / 16.0f;
		round.AddPoint(axVec2(std::cos(a) * 10, std::sin(a) * 10));
	}
	axVec2 bounds[2];
	// The bounds must be read before the expansion, which replaces the points.
	round.GetBounds(bounds);
	const axVec2 box[2] = { { -1, -2 }, { 1, 2 } };
	round.ExpandForBox(box);
	ExpectPoints(round, { { bounds[0].x - 1, bounds[0].y - 2 },
						  { bounds[0].x - 1, bounds[1].y + 2 },
						  { bounds[1].x + 1, bounds[1].y + 2 },
						  { bounds[1].x + 1, bounds[0].y - 2 } });
}

TEST(Winding2D, ClipInPlace) {
	axWinding2D w = Square();
	EXPECT_TRUE(w.ClipInPlace(axVec3(1, 0, -0.5f), 0.01f, false));
	ExpectPoints(w, { { 0.5f, 1 }, { 1, 1 }, { 1, 0 }, { 0.5f, 0 } });
	EXPECT_EQ(w[0].x, 0.5f);

	w = Square();
	EXPECT_TRUE(w.ClipInPlace(axVec3(1, 0, 2), 0.01f, false));
	EXPECT_EQ(w.GetNumPoints(), 4);
	// The whole square is behind the line. Keeping points on the line does not help here, so the
	// winding is emptied.
	EXPECT_FALSE(w.ClipInPlace(axVec3(1, 0, -2), 0.01f, true));
	EXPECT_EQ(w.GetNumPoints(), 0);
	EXPECT_FALSE(w.ClipInPlace(axVec3(1, 0, -2), 0.01f, true));

	// All on the line: kept with keepOn, emptied without.
	w = Polygon({ { 0, 0 }, { 0, 1 }, { 0, 2 } });
	EXPECT_TRUE(w.ClipInPlace(axVec3(1, 0, 0), 0.01f, true));
	EXPECT_EQ(w.GetNumPoints(), 3);
	EXPECT_FALSE(w.ClipInPlace(axVec3(1, 0, 0), 0.01f, false));

	// A 15-gon whose clipped part needs 16 points stays as it is.
	axWinding2D round;
	for (int i = 0; i < 15; i++) {
		const float a = -axMath::TWO_PI * i / 15.0f;
		round.AddPoint(axVec2(std::cos(a), std::sin(a)));
	}
	const axWinding2D before = round;
	// Only the first point, at x = 1, is behind the line, by 0.001. The 14 others and two split
	// points would make 16, and the result is true although nothing was cut.
	EXPECT_TRUE(round.ClipInPlace(axVec3(-1, 0, 0.999f), 0, false));
	ASSERT_EQ(round.GetNumPoints(), 15);
	EXPECT_EQ(round[0], before[0]);
}

TEST(Winding2D, Split) {
	axWinding2D *front, *back;
	EXPECT_EQ(Square().Split(axVec3(0, 1, -0.25f), 0.01f, &front, &back), axPlane::SIDE_CROSS);
	std::unique_ptr<axWinding2D> f(front), b(back);
	// Both split points, (0, 0.25) and (1, 0.25), appear in each piece, so the two pieces meet
	// without a gap.
	ExpectPoints(*f, { { 0, 0.25f }, { 0, 1 }, { 1, 1 }, { 1, 0.25f } });
	ExpectPoints(*b, { { 0, 0 }, { 0, 0.25f }, { 1, 0.25f }, { 1, 0 } });
	EXPECT_FLOAT_EQ(f->GetArea() + b->GetArea(), -1.0f);

	const axWinding2D line = Polygon({ { 0, 0 }, { 0, 1 }, { 0, 2 } });
	// Points that are all on the line go to the back piece as a whole, while PlaneSide has a
	// separate answer for that case.
	EXPECT_EQ(line.Split(axVec3(1, 0, 0), 0.01f, &front, &back), axPlane::SIDE_BACK);
	EXPECT_EQ(front, nullptr);
	b.reset(back);
	EXPECT_EQ(b->GetNumPoints(), 3);
	EXPECT_EQ(Square().Split(axVec3(1, 0, 5), 0.01f, &front, &back), axPlane::SIDE_FRONT);
	EXPECT_EQ(back, nullptr);
	f.reset(front);
	EXPECT_EQ(axWinding2D().Split(axVec3(1, 0, 0), 0.01f, &front, &back), axPlane::SIDE_BACK);
	EXPECT_EQ(front, nullptr);
	// Even for an empty winding the back piece is an object, with no points, and has to be freed.
	b.reset(back);
	EXPECT_EQ(b->GetNumPoints(), 0);

	// A 16-gon cut near one corner: the front piece would need 17 points,
	// so both sides get it whole.
	axWinding2D round;
	for (int i = 0; i < 16; i++) {
		const float a = -axMath::TWO_PI * i / 16.0f;
		round.AddPoint(axVec2(std::cos(a), std::sin(a)));
	}
	// Only the point at x = 1 is behind, leaving 15 in front plus two split points. The side still
	// says the line crosses, so it does not reveal that the pieces are uncut copies.
	EXPECT_EQ(round.Split(axVec3(-1, 0, 0.999f), 0, &front, &back), axPlane::SIDE_CROSS);
	f.reset(front);
	b.reset(back);
	EXPECT_EQ(f->GetNumPoints(), 16);
	EXPECT_EQ(b->GetNumPoints(), 16);
}

}
