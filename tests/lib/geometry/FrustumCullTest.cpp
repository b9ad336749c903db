// Frustum culling of points, spheres, lines, boxes and windings.
#include <gtest/gtest.h>

#include "lib/geometry/Frustum.h"
#include "lib/geometry/Winding.h"
#include "tests/lib/geometry/FrustumFixtures.h"

namespace {

// Puts points, spheres, lines, boxes, windings and other frusta to the frustum's cull and
// intersection queries, and checks that the answers fit together. Fixed cases use ExampleFrustum,
// whose sides at depth x stand at y = ±x and z = ±x/2, so limits can be worked out by hand. Random
// cases start from a fixed seed and are judged by sampled points. Culling may be cautious: a
// culled volume must not intersect, but one that is not culled can still miss.
TEST(FrustumCull, Points) {
	const axFrustum f = ExampleFrustum();
	struct Case {
		axVec3 point;
		bool culled;
	} cases[] = {
		{ { 50, 50, 25 }, false },	  // on two side planes
		{ { 50, 50.001f, 0 }, true },
		{ { 0.5f, 0, 0 }, true },	  // before the near plane
		{ { 1, 0, 0 }, false },		  // on it
		{ { 100, -100, -50 }, false }, // a far corner
		{ { 100.01f, 0, 0 }, true },
		{ { 50, 0, -25.01f }, true },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(f.CullPoint(c.point), c.culled) << c.point.ToString();
		EXPECT_EQ(f.ContainsPoint(c.point), !c.culled) << c.point.ToString();
	}
}

// Cull and contain are exact complements, on the surface too.
TEST(FrustumCull, CullPointComplementsContainsPoint) {
	axRandom random(21);
	for (int trial = 0; trial < 50; trial++) {
		const axFrustum f = RandomFrustum(random);
		for (int i = 0; i < 200; i++) {
			// Fractions beyond [0, 1] land outside; exact 0 and 1 on the surface.
			const float fr[3] = { random.RandomInt(4) == 0 ? static_cast<float>(random.RandomInt(2))
														   : random.CRandomFloat() * 1.5f,
								  random.RandomInt(4) == 0 ? 1.0f : random.CRandomFloat() * 1.5f,
								  random.RandomInt(4) == 0 ? 0.0f : random.CRandomFloat() * 1.5f };
			const axVec3 p = FrustumPoint(f, fr[0], fr[1], fr[2]);
			// Rounding can push a surface point to either side, so no answer is fixed in advance;
			// the two queries must just disagree.
			EXPECT_NE(f.CullPoint(p), f.ContainsPoint(p)) << trial << " " << p.ToString();
		}
	}
}

TEST(FrustumCull, Spheres) {
	const axFrustum f = ExampleFrustum();
	EXPECT_FALSE(f.CullSphere(axSphere(axVec3(50, 0, 0), 1)));
	// The distance to the slanted plane y = x counts, not the gap along y: 3 / sqrt(2) is about
	// 2.12, more than the radius 1, while the next sphere's 1 / sqrt(2) is about 0.71.
	EXPECT_TRUE(f.CullSphere(axSphere(axVec3(50, 53, 0), 1)));
	EXPECT_FALSE(f.CullSphere(axSphere(axVec3(50, 51, 0), 1)));
	EXPECT_TRUE(f.CullSphere(axSphere(axVec3(-1.5f, 0, 0), 2)));
	EXPECT_FALSE(f.CullSphere(axSphere(axVec3(-0.5f, 0, 0), 2)));
	EXPECT_TRUE(f.CullSphere(axSphere(axVec3(103, 0, 0), 2)));
}

TEST(FrustumCull, LocalWinding) {
	const axFrustum f = ExampleFrustum();
	int bits[4];
	EXPECT_TRUE(f.CullLocalWinding(nullptr, 0, bits));
	const axVec3 apart[] = { { 0.5f, 0, 0 }, { 200, 0, 0 } };
	// Both points are outside, but of different planes: 1 for near and 2 for far share no bit, so
	// nothing is culled. The segment between them does run through the frustum.
	EXPECT_FALSE(f.CullLocalWinding(apart, 2, bits));
	EXPECT_EQ(bits[0], 1);
	EXPECT_EQ(bits[1], 2);
	const axVec3 left[] = { { 10, 20, 0 }, { 50, 60, 100 }, { 0.5f, 1, -100 } };
	// Bit 4 stands for y beyond the +y side, 16 for z above the top and 32 for z below the bottom.
	// The three masks differ, but 4 is in each, and one shared plane is enough to cull.
	EXPECT_TRUE(f.CullLocalWinding(left, 3, bits));
	EXPECT_EQ(bits[0], 4);
	EXPECT_EQ(bits[1], 4 | 16);
	EXPECT_EQ(bits[2], 1 | 4 | 32);
}

TEST(FrustumCull, Lines) {
	const axFrustum f = ExampleFrustum();
	EXPECT_TRUE(f.LocalLineIntersection(axVec3(10, 0, 0), axVec3(20, 1, 1))) << "wholly inside";
	EXPECT_TRUE(f.LocalLineIntersection(axVec3(50, 0, 0), axVec3(50, 200, 0)));
	EXPECT_TRUE(f.LocalLineIntersection(axVec3(0, 0, 0), axVec3(200, 0, 0)));
	EXPECT_FALSE(f.LocalLineIntersection(axVec3(50, 60, 0), axVec3(50, 200, 0)));
	// Ending exactly on a side plane from outside: a value of 0 at the start
	// is no crossing, and the start is not inside.
	EXPECT_FALSE(f.LocalLineIntersection(axVec3(50, 50, 0), axVec3(50, 80, 0)));
	EXPECT_FALSE(f.LineIntersection(axVec3(-5, 0, 0), axVec3(0.5f, 0, 0)));

	float scale1, scale2;
	EXPECT_TRUE(f.RayIntersection(axVec3(-10, 0, 0), axVec3(1, 0, 0), scale1, scale2));
	EXPECT_FLOAT_EQ(scale1, 11.0f);
	EXPECT_FLOAT_EQ(scale2, 110.0f);
	// The start lies inside, so the entry is behind it at -50: the scales describe the whole line,
	// not just the part ahead.
	EXPECT_TRUE(f.RayIntersection(axVec3(50, 0, 0), axVec3(0, 1, 0), scale1, scale2));
	EXPECT_FLOAT_EQ(scale1, -50.0f);
	EXPECT_FLOAT_EQ(scale2, 50.0f);
	EXPECT_FALSE(f.RayIntersection(axVec3(50, 0, 100), axVec3(0, 1, 0), scale1, scale2));
	// A miss leaves the range reversed, its start above its end, so it reads as empty.
	EXPECT_EQ(scale1, axMath::INFINITY_VALUE);
	EXPECT_EQ(scale2, -axMath::INFINITY_VALUE);
}

TEST(FrustumCull, Frusta) {
	const axFrustum f = ExampleFrustum();
	axFrustum opposite = f;
	// Half a turn about z: with a shared apex the near planes stand at x = 1 and x = -1 and the
	// volumes face apart. Moved to x = 10, the second one spans x = 9 down to -90 and overlaps the
	// first.
	opposite.axis = axMat3(-1, 0, 0, 0, -1, 0, 0, 0, 1);
	EXPECT_FALSE(f.IntersectsFrustum(opposite));
	EXPECT_TRUE(f.CullFrustum(opposite));
	opposite.origin.Set(10, 0, 0);
	EXPECT_TRUE(f.IntersectsFrustum(opposite));
	EXPECT_FALSE(f.CullFrustum(opposite));

	axFrustum moved = f;
	moved.origin.Set(10, 0, 0);
	EXPECT_TRUE(f.IntersectsFrustum(moved));
	axFrustum aside = f;
	aside.origin.Set(0, 500, 0);
	aside.axis = axMat3(0, 1, 0, -1, 0, 0, 0, 0, 1);
	EXPECT_FALSE(f.IntersectsFrustum(aside));
	EXPECT_TRUE(f.CullFrustum(aside));
}

TEST(FrustumCull, BoundsAndBoxes) {
	const axFrustum f = ExampleFrustum();
	// The frustum lies wholly in these bounds and none of their corners lies in the frustum, so
	// testing corners alone would miss this.
	EXPECT_TRUE(f.IntersectsBounds(axBounds(axVec3(-500, -500, -500), axVec3(500, 500, 500))));
	EXPECT_FALSE(f.CullBounds(axBounds(axVec3(-500, -500, -500), axVec3(500, 500, 500))));
	EXPECT_TRUE(f.IntersectsBounds(axBounds(axVec3(40, -5, -5), axVec3(60, 5, 5))));
	EXPECT_TRUE(f.CullBounds(axBounds(axVec3(-20, -5, -5), axVec3(-10, 5, 5))));
	EXPECT_FALSE(f.IntersectsBounds(axBounds(axVec3(-20, -5, -5), axVec3(-10, 5, 5))));
	// Crossing a side plane only.
	EXPECT_TRUE(f.IntersectsBox(axBox(axVec3(50, 50, 0), axVec3(2, 2, 2), axAngles(0, 45, 0).ToMat3())));
	// Turned 45 degrees, the box has a face parallel to the plane y = x and reaches 2 toward it,
	// while its center is 4 / sqrt(2), about 2.83, away.
	EXPECT_FALSE(f.IntersectsBox(axBox(axVec3(50, 54, 0), axVec3(2, 2, 2), axAngles(0, 45, 0).ToMat3())));
}

// Against sampled points: a box holding a point inside the frustum
// intersects it and is not culled, and a culled box intersects nothing.
TEST(FrustumCull, BoxTestsAgreeWithSampledPoints) {
	axRandom random(22);
	for (int trial = 0; trial < 300; trial++) {
		const axFrustum f = RandomFrustum(random);
		const axVec3 near = FrustumPoint(f, random.RandomFloat() * 1.4f - 0.2f, random.RandomFloat() * 1.4f - 0.2f,
										 random.RandomFloat() * 1.4f - 0.2f);
		const axBox box(near, axVec3(1 + random.RandomFloat() * 20, 1 + random.RandomFloat() * 20, random.RandomFloat() * 20),
						axAngles(random.CRandomFloat() * 90, random.CRandomFloat() * 180, random.CRandomFloat() * 90).ToMat3());
		bool sampled = false;
		for (int i = 0; i <= 4 && !sampled; i++) {
			for (int j = 0; j <= 4 && !sampled; j++) {
				for (int k = 0; k <= 4 && !sampled; k++) {
					const axVec3 p = box.center + box.axis[0] * (box.extents[0] * (i / 2.0f - 1)) +
									 box.axis[1] * (box.extents[1] * (j / 2.0f - 1)) +
									 box.axis[2] * (box.extents[2] * (k / 2.0f - 1));
					// One hit is enough. No hit proves nothing, as a thin overlap can slip between
					// the 125 samples, so only a true value is used below.
					sampled = f.ContainsPoint(p);
				}
			}
		}
		const bool intersects = f.IntersectsBox(box);
		const bool culled = f.CullBox(box);
		if (sampled) {
			EXPECT_TRUE(intersects) << trial;
			EXPECT_FALSE(culled) << trial;
		}
		if (culled) {
			EXPECT_FALSE(intersects) << trial;
		}

		axVec3 corners[8];
		box.ToPoints(corners);
		axBounds bounds;
		// These bounds enclose the turned box, so a sampled point of the box is in them too and
		// the same expectations carry over.
		bounds.FromPoints(corners, 8);
		if (sampled) {
			EXPECT_TRUE(f.IntersectsBounds(bounds)) << trial;
			EXPECT_FALSE(f.CullBounds(bounds)) << trial;
		}
		if (f.CullBounds(bounds)) {
			EXPECT_FALSE(f.IntersectsBounds(bounds)) << trial;
		}
	}
}

// Spheres against the nearest sampled point of the frustum.
TEST(FrustumCull, SphereTestAgreesWithTheNearestPoint) {
	axRandom random(23);
	const int steps = 16;
	for (int trial = 0; trial < 60; trial++) {
		const axFrustum f = RandomFrustum(random);
		const axVec3 center = FrustumPoint(f, random.RandomFloat() * 2 - 0.5f, random.RandomFloat() * 2 - 0.5f,
										   random.RandomFloat() * 2 - 0.5f);
		const float radius = 1 + random.RandomFloat() * 30;
		float nearest = axMath::INFINITY_VALUE;
		float spacing = 0;
		for (int i = 0; i <= steps; i++) {
			for (int j = 0; j <= steps; j++) {
				for (int k = 0; k <= steps; k++) {
					const axVec3 p = FrustumPoint(f, i / float(steps), j / float(steps), k / float(steps));
					nearest = std::min(nearest, (p - center).Length());
				}
			}
		}
		// An upper limit on the distance from a frustum point to its closest sample: one step in
		// depth plus one across and one up at the far plane. ExampleFrustum would give (99 + 2 *
		// 150) / 16, about 24.9.
		spacing = (f.dFar - f.dNear + 2 * (f.dLeft + f.dUp)) / steps;
		const bool hit = f.IntersectsSphere(axSphere(center, radius));
		if (nearest <= radius) {
			EXPECT_TRUE(hit) << trial;
		}
		// Between radius and radius + spacing the samples cannot tell, so neither answer is
		// demanded there.
		if (nearest > radius + spacing) {
			EXPECT_FALSE(hit) << trial;
		}
		if (hit) {
			EXPECT_FALSE(f.CullSphere(axSphere(center, radius))) << trial;
		}
	}
}

TEST(FrustumCull, Windings) {
	const axFrustum f = ExampleFrustum();
	// A huge quad across the view at x = 50 holds no point inside the
	// frustum, yet the frustum's edges pass through it.
	axWinding across;
	across.BaseForPlane(axVec3(-1, 0, 0), -50);
	EXPECT_FALSE(f.CullWinding(across));
	EXPECT_TRUE(f.IntersectsWinding(across));

	axWinding small;
	small.AddPoint(axVec3(50, 1, 1));
	small.AddPoint(axVec3(50, 2, 1));
	small.AddPoint(axVec3(50, 2, 2));
	EXPECT_TRUE(f.IntersectsWinding(small));

	axWinding behind;
	behind.BaseForPlane(axVec3(1, 0, 0), -5);
	EXPECT_TRUE(f.CullWinding(behind));
	EXPECT_FALSE(f.IntersectsWinding(behind));

	// Beside the corner edge at (50, 50, 25): no side plane culls it alone,
	// yet it misses.
	axWinding corner;
	// The points' masks are 4, 16 and 4 | 16, with no shared bit. Along the first edge y + z stays
	// 76, while the frustum's corner reaches only 75, so the triangle passes outside.
	corner.AddPoint(axVec3(50, 56, 20));
	corner.AddPoint(axVec3(50, 46, 30));
	corner.AddPoint(axVec3(50, 60, 35));
	EXPECT_FALSE(f.CullWinding(corner));
	EXPECT_FALSE(f.IntersectsWinding(corner));
	EXPECT_TRUE(f.CullWinding(axWinding()));
	EXPECT_FALSE(f.IntersectsWinding(axWinding()));
}

}
