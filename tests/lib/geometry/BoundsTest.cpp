// Bounds: growth, corners, planes, intersections and rotated points.
#include "lib/geometry/Bounds.h"

#include <gtest/gtest.h>

#include "lib/math/Angles.h"
#include "lib/math/Random.h"
#include "lib/math/Rotation.h"

namespace {

const axBounds unitCube(axVec3(-1, -1, -1), axVec3(1, 1, 1));

TEST(Bounds, ClearedAndGrowing) {
	axBounds b;
	b.Clear();
	EXPECT_TRUE(b.IsCleared());
	EXPECT_EQ(b.GetVolume(), 0.0f);
	EXPECT_EQ(b.GetRadius(), 0.0f);
	EXPECT_TRUE(b.AddPoint(axVec3(1e20f, -1e20f, 0)));
	EXPECT_FALSE(b.IsCleared());
	EXPECT_EQ(b.GetVolume(), 0.0f);

	b = unitCube;
	EXPECT_FALSE(b.AddPoint(axVec3(1, -1, 0.5f))) << "a point on the boundary changes nothing";
	EXPECT_TRUE(b.AddPoint(axVec3(1, 3, 0)));
	EXPECT_EQ(b, axBounds(axVec3(-1, -1, -1), axVec3(1, 3, 1)));
	EXPECT_EQ(b.GetVolume(), 16.0f);
	EXPECT_FALSE(b.AddBounds(unitCube));
	EXPECT_NEAR(b.GetRadius(), std::sqrt(11.0f), 1e-5f);
	EXPECT_NEAR(b.GetRadius(axVec3(0, 1, 0)), std::sqrt(6.0f), 1e-5f);
	EXPECT_EQ(axBounds::zero, axBounds(axVec3::origin));

	axBounds none;
	none.FromPoints(nullptr, 0);
	EXPECT_TRUE(none.IsCleared());
	const axVec3 points[] = { { 1, 5, -2 }, { -3, 2, 4 }, { 0, 0, 0 } };
	none.FromPoints(points, 3);
	EXPECT_EQ(none, axBounds(axVec3(-3, 0, -2), axVec3(1, 5, 4)));
}

TEST(Bounds, CornerNumbering) {
	const axBounds b(axVec3(0, 10, 20), axVec3(1, 11, 21));
	axVec3 p[8];
	b.ToPoints(p);
	const axVec3 expected[8] = { { 0, 10, 20 }, { 1, 10, 20 }, { 1, 11, 20 }, { 0, 11, 20 },
								 { 0, 10, 21 }, { 1, 10, 21 }, { 1, 11, 21 }, { 0, 11, 21 } };
	for (int i = 0; i < 8; i++) {
		EXPECT_EQ(p[i], expected[i]) << i;
	}
}

TEST(Bounds, PlaneTests) {
	struct Case {
		axPlane plane;
		float epsilon;
		float distance;
		int side;
	} cases[] = {
		{ { 1, 0, 0, -1 }, 0, 0, axPlane::SIDE_CROSS },	 // touching the +x face
		{ { 1, 0, 0, 1 }, 0, 0, axPlane::SIDE_CROSS },	 // touching the -x face
		{ { 1, 0, 0, -3 }, 0, -2, axPlane::SIDE_BACK },
		{ { 0, 0, 1, 4 }, 0, 3, axPlane::SIDE_FRONT },
		{ { 0, 0, 1, 4 }, 3, 3, axPlane::SIDE_CROSS },	 // within epsilon
		{ { 0, 1, 0, 0 }, 0, 0, axPlane::SIDE_CROSS },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(unitCube.PlaneDistance(c.plane), c.distance) << c.plane.ToString();
		EXPECT_EQ(unitCube.PlaneSide(c.plane, c.epsilon), c.side) << c.plane.ToString();
	}
}

TEST(Bounds, IntersectsBoundsCountsTouchingOnEveryAxis) {
	const axBounds unit(axVec3(0, 0, 0), axVec3(1, 1, 1));
	struct overlapCase_t {
		axBounds other;
		bool overlaps;
	};
	const overlapCase_t cases[] = {
		{ axBounds(axVec3(0.5f, 0.5f, 0.5f), axVec3(2, 2, 2)), true },
		{ axBounds(axVec3(1, 0, 0), axVec3(2, 1, 1)), true },
		{ axBounds(axVec3(1, 1, 1)), true },
		{ axBounds(axVec3(1.01f, 0, 0), axVec3(2, 1, 1)), false },
		{ axBounds(axVec3(0, 0, -2), axVec3(1, 1, -0.01f)), false },
		{ axBounds(axVec3(-1, -1, -1), axVec3(2, 2, 2)), true },
	};
	for (const overlapCase_t &c : cases) {
		EXPECT_EQ(unit.IntersectsBounds(c.other), c.overlaps) << c.other[0].ToString();
		EXPECT_EQ(c.other.IntersectsBounds(unit), c.overlaps) << c.other[0].ToString();
	}
}

TEST(Bounds, LineIntersection) {
	struct Case {
		axVec3 start, end;
		bool hit;
	} cases[] = {
		{ { -5, 0, 0 }, { 5, 0, 0 }, true },
		{ { -5, 1, 0 }, { 5, 1, 0 }, true },	// slides along a face
		{ { -5, 1.01f, 0 }, { 5, 1.01f, 0 }, false },
		{ { 2, 0, 0 }, { 1, 0, 0 }, true },		// ends on a face
		{ { 3, 0, 0 }, { 1.5f, 0, 0 }, false }, // stops short
		{ { 0, 0, 0 }, { 0.5f, 0, 0 }, true },	// wholly inside
		{ { -3, 1, 0 }, { 1, -3, 0 }, true },		// touches the corner edge
		{ { -3, 0.5f, 0 }, { 0.5f, -3, 0 }, false }, // passes it
		{ { 2, 2, -5 }, { 2, 2, 5 }, false },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(unitCube.LineIntersection(c.start, c.end), c.hit) << c.start.ToString() << " " << c.end.ToString();
	}
}

TEST(Bounds, RayIntersection) {
	struct Case {
		axVec3 start, dir;
		bool hit;
		float scale;
	} cases[] = {
		{ { 0, 0, 0 }, { 1, 0, 0 }, true, 0 },		// from inside
		{ { -3, 0, 0 }, { 1, 0, 0 }, true, 2 },
		{ { -3, 0, 0 }, { 2, 0, 0 }, true, 1 },
		{ { -3, 2, 0 }, { 1, 0, 0 }, false, 2 },	// parallel to the y slab, outside it
		{ { 3, 0, 0 }, { 1, 0, 0 }, true, -2 },		// behind the start
		{ { -5, -2, 0 }, { 2, 1, 0 }, true, 2 },	// x needs 2, y 1: x decides
		{ { -2, -5, 0 }, { 1, 2, 0 }, true, 2 },	// y decides
		{ { -5, -1.5f, 0 }, { 1, 1, 0 }, false, 4 }, // enters x where y is past the box
	};
	for (const Case &c : cases) {
		float scale = 1234.0f;
		EXPECT_EQ(unitCube.RayIntersection(c.start, c.dir, scale), c.hit) << c.start.ToString();
		EXPECT_EQ(scale, c.scale) << c.start.ToString();
	}
	float scale = 1234.0f;
	EXPECT_FALSE(unitCube.RayIntersection(axVec3(0, 0, 5), axVec3::origin, scale));
	EXPECT_EQ(scale, 0.0f);
}

TEST(Bounds, Translations) {
	axBounds b;
	b.FromBoundsTranslation(unitCube, axVec3(1, 2, 3), axMat3::identity, axVec3(-5, 0, 5));
	EXPECT_EQ(b, axBounds(axVec3(-5, 1, 2), axVec3(2, 3, 9)));

	b.FromPointTranslation(axVec3(1, 1, 1), axVec3(-2, 0, 3));
	EXPECT_EQ(b, axBounds(axVec3(-1, 1, 1), axVec3(1, 1, 4)));

	// A quarter turn about z through a non-identity axis.
	const axMat3 quarter(0, 1, 0, -1, 0, 0, 0, 0, 1);
	b.FromBoundsTranslation(axBounds(axVec3(0, 0, 0), axVec3(2, 1, 1)), axVec3(10, 0, 0), quarter, axVec3(0, 1, 0));
	EXPECT_TRUE(b.Compare(axBounds(axVec3(9, 0, 0), axVec3(10, 3, 1)), 1e-6f)) << b[0].ToString() << b[1].ToString();

	axBounds empty;
	empty.Clear();
	b.FromBoundsTranslation(empty, axVec3(1, 2, 3), quarter, axVec3(4, 5, 6));
	EXPECT_TRUE(b.IsCleared());
	b.FromTransformedBounds(empty, axVec3(1, 2, 3), quarter);
	EXPECT_TRUE(b.IsCleared());
}

// Random orientations: every placed corner of a box lies in the bounds made
// for it, and so does every point the rotation carries the corners through.
TEST(Bounds, TransformedAndSweptBoundsHoldTheirPoints) {
	axRandom random(1234);
	const axBounds box(axVec3(-3, -1, -2), axVec3(5, 2, 1));
	axVec3 corners[8];
	box.ToPoints(corners);
	for (int trial = 0; trial < 200; trial++) {
		const axAngles angles(random.CRandomFloat() * 180, random.CRandomFloat() * 180, random.CRandomFloat() * 180);
		const axMat3 axis = angles.ToMat3();
		const axVec3 origin(random.CRandomFloat() * 50, random.CRandomFloat() * 50, random.CRandomFloat() * 50);
		axBounds placed;
		placed.FromTransformedBounds(box, origin, axis);
		const axVec3 rounding(1e-4f, 1e-4f, 1e-4f);
		const axBounds placedLoose(placed[0] - rounding, placed[1] + rounding);
		for (const axVec3 &c : corners) {
			EXPECT_TRUE(placedLoose.ContainsPoint(c * axis + origin)) << trial;
		}

		axVec3 vec(random.CRandomFloat(), random.CRandomFloat(), random.CRandomFloat() + 0.1f);
		vec.Normalize();
		// Angles below and above half a turn; the large ones about an origin far from zero.
		const float angle = trial % 2 ? random.CRandomFloat() * 179.0f : 180.0f + random.RandomFloat() * 400.0f;
		const axVec3 rotationOrigin = trial % 2 ? origin * 0.5f : axVec3(1000, -2000, 500);
		axBounds swept;
		swept.FromBoundsRotation(box, origin, axis, axRotation(rotationOrigin, vec, angle));
		const axVec3 slack(1e-2f, 1e-2f, 1e-2f);
		const axBounds loose(swept[0] - slack, swept[1] + slack);
		for (int step = 0; step <= 16; step++) {
			const axMat3 turn = axRotation(rotationOrigin, vec, angle * step / 16.0f).ToMat3();
			for (const axVec3 &c : corners) {
				const axVec3 p = (c * axis + origin - rotationOrigin) * turn + rotationOrigin;
				EXPECT_TRUE(loose.ContainsPoint(p)) << trial << " " << step << " " << p.ToString();
			}
		}
		if (angle >= 180.0f) {
			EXPECT_TRUE(swept.GetCenter().Compare(rotationOrigin, 1e-2f));
		}
	}
}

TEST(Bounds, PointRotation) {
	// A quarter turn back about z carries (1, 0, 0) to (0, 1, 0) along the
	// arc in the first quadrant.
	axBounds b;
	b.FromPointRotation(axVec3(1, 0, 0), axRotation(axVec3::origin, axVec3(0, 0, 1), -90));
	EXPECT_TRUE(b.Compare(axBounds(axVec3(0, 0, 0), axVec3(1, 1, 0)), 1e-6f)) << b[0].ToString() << b[1].ToString();

	// From (1, -1) to (1, 1) the arc passes its largest x, sqrt(2).
	b.FromPointRotation(axVec3(1, -1, 3), axRotation(axVec3::origin, axVec3(0, 0, 1), -90));
	EXPECT_TRUE(b.Compare(axBounds(axVec3(1, -1, 3), axVec3(std::sqrt(2.0f), 1, 3)), 1e-5f))
		<< b[0].ToString() << b[1].ToString();

	// A whole turn about an origin far from zero: the cube around that origin.
	b.FromPointRotation(axVec3(1003, 0, 0), axRotation(axVec3(1000, 0, 0), axVec3(0, 0, 1), 360));
	EXPECT_TRUE(b.Compare(axBounds(axVec3(997, -3, -3), axVec3(1003, 3, 3)), 1e-3f)) << b[0].ToString();
}

}
