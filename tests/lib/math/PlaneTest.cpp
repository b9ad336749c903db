// axPlane's type, its fit through points, its construction from three points and intersections.
#include "lib/math/Plane.h"

#include <gtest/gtest.h>

namespace {

TEST(Plane, Type) {
	// Two zero components give an axial type by the sign of the third, whatever its length: (0, 2,
	// 0) is still TYPE_Y. A single zero gives the matching ZERO type, and an all-zero normal ends
	// up as TYPE_NEGZ.
	struct Case {
		axPlane plane;
		int type;
	} cases[] = {
		{ { 1, 0, 0, 3 }, axPlane::TYPE_X },
		{ { 0, 2, 0, 0 }, axPlane::TYPE_Y },
		{ { 0, 0, 1, 0 }, axPlane::TYPE_Z },
		{ { -1, 0, 0, 0 }, axPlane::TYPE_NEGX },
		{ { 0, -1, 0, 0 }, axPlane::TYPE_NEGY },
		{ { 0, 0, -1, 5 }, axPlane::TYPE_NEGZ },
		{ { 0, 0, 0, 0 }, axPlane::TYPE_NEGZ },
		{ { 0, 0.6f, 0.8f, 0 }, axPlane::TYPE_ZEROX },
		{ { 0.6f, 0, 0.8f, 0 }, axPlane::TYPE_ZEROY },
		{ { 0.6f, 0.8f, 0, 0 }, axPlane::TYPE_ZEROZ },
		{ { 0.48f, 0.6f, 0.64f, 1 }, axPlane::TYPE_NONAXIAL },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(c.plane.Type(), c.type) << c.plane.a << " " << c.plane.b << " " << c.plane.c;
	}
	EXPECT_EQ(axPlane::zero, axPlane(0, 0, 0, 0));
}

TEST(Plane, FitThroughPoints) {
	axPlane p;
	const axVec3 flat[] = { { 0, 0, 1 }, { 1, 0, 1 }, { 0, 1, 1 } };
	ASSERT_TRUE(p.FromPoints(flat, 3));
	EXPECT_EQ(p.Normal(), axVec3(0, 0, 1));
	// Points on the plane satisfy normal * point + d = 0, so the height z = 1 is stored as d = -1.
	EXPECT_EQ(p.d, -1.0f);

	// A tilted plane z = 0.5 x + 2 through a small cloud of points.
	const axVec3 tilted[] = { { 0, 0, 2 }, { 2, 0, 3 }, { 0, 3, 2 }, { 4, 1, 4 }, { -2, 5, 1 } };
	ASSERT_TRUE(p.FromPoints(tilted, 5));
	// Rewritten as -0.5 x + z - 2 = 0, the plane has the normal (-0.5, 0, 1), whose squared length
	// is 1.25.
	const axVec3 expected = axVec3(-0.5f, 0, 1) * (1.0f / std::sqrt(1.25f));
	EXPECT_TRUE(p.Normal().Compare(expected, 1e-6f));
	for (const axVec3 &v : tilted) {
		EXPECT_NEAR(p.Distance(v), 0.0f, 1e-5f);
	}

	// Points in a vertical plane cannot be fitted: unchanged.
	const axVec3 vertical[] = { { 0, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 }, { 0, 2, 5 } };
	// Four distinct values make even a partial write by the failing fit visible.
	const axPlane before(1, 2, 3, 4);
	p = before;
	EXPECT_FALSE(p.FromPoints(vertical, 4));
	EXPECT_EQ(p, before);

	const axVec3 one = { 3, 4, 5 };
	ASSERT_TRUE(p.FromPoints(&one, 1));
	// One point gives the horizontal plane through it, so only its z of 5 matters.
	EXPECT_EQ(p, axPlane(0, 0, 1, -5));

	// Two points: the plane holds the segment and the horizontal across it.
	const axVec3 two[] = { { 0, 0, 0 }, { 1, 0, 1 } };
	ASSERT_TRUE(p.FromPoints(two, 2));
	// The segment (1, 0, 1) and the horizontal (0, 1, 0) span the plane. Of its two unit normals
	// the one with positive z is expected.
	EXPECT_TRUE(p.Normal().Compare(axVec3(-axMath::SQRT_HALF, 0, axMath::SQRT_HALF), 1e-6f));
	EXPECT_EQ(p.d, 0.0f);
	const axVec3 level[] = { { 0, 0, 2 }, { 5, 0, 2 } };
	ASSERT_TRUE(p.FromPoints(level, 2));
	EXPECT_EQ(p, axPlane(0, 0, 1, -2));
}

TEST(Plane, ThreePointsAndNormalize) {
	axPlane p;
	// The point order decides the facing: the edges from the second point to the first and third
	// are x and y, and x cross y is +z. Swapping the outer points would turn the normal down.
	ASSERT_TRUE(p.FromPoints(axVec3(1, 0, 3), axVec3(0, 0, 3), axVec3(0, 1, 3)));
	EXPECT_EQ(p, axPlane(0, 0, 1, -3));
	EXPECT_EQ(p.Side(axVec3(0, 0, 4)), axPlane::SIDE_FRONT);
	EXPECT_EQ(p.Side(axVec3(0, 0, 2)), axPlane::SIDE_BACK);
	// The point is 0.05 in front, but within the epsilon of 0.1 it counts as on the plane.
	EXPECT_EQ(p.Side(axVec3(0, 0, 3.05f), 0.1f), axPlane::SIDE_ON);
	EXPECT_FALSE(p.FromPoints(axVec3(0, 0, 0), axVec3(1, 1, 1), axVec3(2, 2, 2)));

	axPlane q(0, 0, 2, 4);
	EXPECT_FLOAT_EQ(q.Normalize(), 2.0f);
	EXPECT_EQ(q.Normal(), axVec3(0, 0, 1));
	q.FitThroughPoint(axVec3(7, 7, -3));
	// Dist has the opposite sign to d: it is the normal times the point, here 1 * -3.
	EXPECT_EQ(q.Dist(), -3.0f);
}

TEST(Plane, Intersection) {
	axVec3 start, dir;
	ASSERT_TRUE(axPlane(0, 0, 1, 0).PlaneIntersection(axPlane(1, 0, 0, -2), start, dir));
	// The direction is the first normal cross the second, z cross x = y, so exchanging the planes
	// would reverse it.
	EXPECT_EQ(dir, axVec3(0, 1, 0));
	EXPECT_EQ(start, axVec3(2, 0, 0));

	// The start is the line's point nearest the origin, on both planes.
	const axPlane a(0, 0.6f, 0.8f, -4), b(1, 0, 0, 3);
	ASSERT_TRUE(a.PlaneIntersection(b, start, dir));
	EXPECT_NEAR(a.Distance(start), 0.0f, 1e-5f);
	EXPECT_NEAR(b.Distance(start), 0.0f, 1e-5f);
	EXPECT_NEAR(start * dir, 0.0f, 1e-5f);

	const axVec3 untouchedStart(9, 9, 9), untouchedDir(8, 8, 8);
	start = untouchedStart;
	dir = untouchedDir;
	EXPECT_FALSE(axPlane(0, 0, 1, 0).PlaneIntersection(axPlane(0, 0, 1, -5), start, dir));
	// Parallel planes must be recognised even when their normals are opposite and of different
	// lengths.
	EXPECT_FALSE(axPlane(0, 0, 1, 0).PlaneIntersection(axPlane(0, 0, -2, 1), start, dir));
	EXPECT_EQ(start, untouchedStart);
	EXPECT_EQ(dir, untouchedDir);
}

}
