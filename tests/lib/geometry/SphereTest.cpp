// Spheres: planes, lines, rays and spheres from points.
#include "lib/geometry/Sphere.h"

#include <gtest/gtest.h>

namespace {

// Checks plane, line and ray queries against one shared sphere, which spans x from -1 to 3, y from
// 0 to 4 and z from 1 to 5, and fits another sphere to points. Many cases sit on a limit:
// touching, stopping short, starting inside or having no direction.
const axSphere sphere(axVec3(1, 2, 3), 2);

TEST(Sphere, PlaneTests) {
	struct Case {
		axPlane plane;
		float epsilon;
		float distance;
		int side;
	} cases[] = {
		{ { 1, 0, 0, -3 }, 0, 0, axPlane::SIDE_CROSS }, // touches at x = 3
		{ { 1, 0, 0, 1 }, 0, 0, axPlane::SIDE_CROSS },	// touches at x = -1
		{ { 1, 0, 0, -4 }, 0, -1, axPlane::SIDE_BACK },
		{ { 1, 0, 0, -4 }, 1, -1, axPlane::SIDE_CROSS },
		{ { 0, 0, 1, 2 }, 0, 3, axPlane::SIDE_FRONT },
		{ { 0, 1, 0, -2 }, 0, 0, axPlane::SIDE_CROSS },
	};
	for (const Case &c : cases) {
		// The center's distance less the radius, kept on its side: for the plane x = 4 it is 1 - 4
		// = -3, and the radius 2 leaves -1. Touching gives 0 and counts as crossing.
		EXPECT_EQ(sphere.PlaneDistance(c.plane), c.distance) << c.plane.ToString();
		EXPECT_EQ(sphere.PlaneSide(c.plane, c.epsilon), c.side) << c.plane.ToString();
	}
}

TEST(Sphere, LineIntersection) {
	struct Case {
		axVec3 start, end;
		bool hit;
	} cases[] = {
		{ { -5, 2, 5 }, { 5, 2, 5 }, false },	  // tangent at (1, 2, 5)
		{ { -5, 2, 4.9f }, { 5, 2, 4.9f }, true },
		{ { 1, 2, 3 }, { 1.5f, 2, 3 }, true },	  // wholly inside
		{ { 5, 2, 3 }, { 4, 2, 3 }, false },	  // stops short, closest at the end
		{ { -4, 2, 3 }, { -2, 2, 3 }, false },	  // closest at the end, before it
		{ { 0, 2, 3 }, { -5, 2, 3 }, true },	  // closest at the start, inside
	};
	for (const Case &c : cases) {
		EXPECT_EQ(sphere.LineIntersection(c.start, c.end), c.hit) << c.start.ToString() << " " << c.end.ToString();
	}
}

TEST(Sphere, RayIntersection) {
	float scale1 = 7, scale2 = 7;
	ASSERT_TRUE(sphere.RayIntersection(sphere.origin, axVec3(0, 1, 0), scale1, scale2));
	EXPECT_FLOAT_EQ(scale1, 2.0f);
	EXPECT_FLOAT_EQ(scale2, -2.0f);

	ASSERT_TRUE(sphere.RayIntersection(axVec3(1, 2, -7), axVec3(0, 0, 2), scale1, scale2));
	// scale1 is the far crossing and scale2 the near one, in multiples of the direction as given:
	// from z = -7 in steps of 2, z = 5 is reached at 6 and z = 1 at 4.
	EXPECT_FLOAT_EQ(scale1, 6.0f);
	EXPECT_FLOAT_EQ(scale2, 4.0f);

	// The value 7 shows that a miss leaves both scales untouched.
	scale1 = scale2 = 7;
	EXPECT_FALSE(sphere.RayIntersection(axVec3(10, 2, 3), axVec3(0, 1, 0), scale1, scale2));
	EXPECT_EQ(scale1, 7.0f);
	EXPECT_EQ(scale2, 7.0f);

	// No direction: only a start inside meets the sphere.
	EXPECT_FALSE(sphere.RayIntersection(axVec3(10, 2, 3), axVec3::origin, scale1, scale2));
	EXPECT_EQ(scale1, 7.0f);
	ASSERT_TRUE(sphere.RayIntersection(axVec3(1, 2, 4), axVec3::origin, scale1, scale2));
	EXPECT_EQ(scale1, 0.0f);
	EXPECT_EQ(scale2, 0.0f);
}

TEST(Sphere, FromPoints) {
	axSphere s(axVec3(5, 5, 5), 5);
	s.FromPoints(nullptr, 0);
	EXPECT_EQ(s, axSphere::zero);

	const axVec3 points[] = { { 0, 0, 0 }, { 4, 0, 0 }, { 2, 1, 0 }, { 2, -1, 0 } };
	s.FromPoints(points, 4);
	EXPECT_EQ(s.origin, axVec3(2, 0, 0));
	EXPECT_FLOAT_EQ(s.radius, 2.0f);
}

}
