// The frustum: corners, planes, axis projections and frustums around volumes.
#include "lib/geometry/Frustum.h"

#include <gtest/gtest.h>

#include "tests/lib/geometry/FrustumFixtures.h"

namespace {

// Checks the frustum's corner orders, planes, extents along axes, changes of the far distance and
// frusta fitted around spheres and boxes. Hand-worked cases start from ExampleFrustum, with its
// apex at the origin, so expected values follow from its sizes. Random frusta are checked against
// their own eight corners. Several calls change the frustum in place, so a test builds it anew
// where a case needs the starting shape.
TEST(Frustum, Corners) {
	const axFrustum f = ExampleFrustum();
	axVec3 p[8];
	f.ToPoints(p);
	EXPECT_EQ(p[0], axVec3(1, 1, 0.5f));
	EXPECT_EQ(p[1], axVec3(1, -1, 0.5f));
	EXPECT_EQ(p[2], axVec3(1, -1, -0.5f));
	EXPECT_EQ(p[4], axVec3(100, 100, 50));
	EXPECT_EQ(p[7], axVec3(100, 100, -50));

	axVec3 s[8], rays[4];
	f.ToSignCornersAndRays(s, rays);
	// Here the index bits choose the corner: 1 for up, 2 for left and 4 for the far plane, so 5 is
	// far, right and up. ToPoints orders its corners differently, and the two orders must not be
	// mixed.
	EXPECT_EQ(s[0], axVec3(1, -1, -0.5f));
	EXPECT_EQ(s[3], axVec3(1, 1, 0.5f));
	EXPECT_EQ(s[5], axVec3(100, -100, 50));
	EXPECT_EQ(rays[2], axVec3(100, 100, -50));
	axVec3 signOnly[8];
	f.ToSignCorners(signOnly);
	for (int i = 0; i < 8; i++) {
		EXPECT_EQ(signOnly[i], s[i]);
	}

	// Each fraction scales the ray to the far corner of the same ToPoints order, and the near
	// corners stay. Corner 5 becomes 0.5 * (100, -100, 50); a fraction of 2 is not clamped and
	// passes the far plane.
	const float fractions[4] = { 1, 0.5f, 0.25f, 2 };
	f.ToClippedPoints(fractions, p);
	EXPECT_EQ(p[0], axVec3(1, 1, 0.5f));
	EXPECT_EQ(p[4], axVec3(100, 100, 50));
	EXPECT_EQ(p[5], axVec3(50, -50, 25));
	EXPECT_EQ(p[6], axVec3(25, -25, -12.5f));
	EXPECT_EQ(p[7], axVec3(200, 200, -100));
}

TEST(Frustum, PlanesHoldTheCorners) {
	axRandom random(11);
	for (int trial = 0; trial < 20; trial++) {
		const axFrustum f = RandomFrustum(random);
		axPlane planes[6];
		f.ToPlanes(planes);
		axVec3 p[8];
		f.ToPoints(p);
		const float tolerance = 1e-3f * f.dFar;
		// Each corner lies on three planes and behind the others.
		for (int i = 0; i < 8; i++) {
			// ToPlanes gives planes relative to the frustum's origin, so the points must be
			// shifted before measuring.
			const axVec3 relative = p[i] - f.origin;
			int on = 0;
			for (const axPlane &plane : planes) {
				const float d = plane.Distance(relative);
				EXPECT_LT(d, tolerance) << trial << " " << i;
				on += std::fabs(d) < tolerance;
			}
			// Not exactly three: with a near distance of 0 the four near corners fall together at
			// the apex, which lies on the side planes too.
			EXPECT_GE(on, 3) << trial << " " << i;
		}
		EXPECT_LT(planes[2].Distance(FrustumPoint(f, 0.5f, 0.5f, 0.5f) - f.origin), 0.0f);
	}
}

TEST(Frustum, PlaneTests) {
	const axFrustum f = ExampleFrustum();
	EXPECT_EQ(f.PlaneDistance(axPlane(1, 0, 0, -200)), -100.0f);
	EXPECT_EQ(f.PlaneDistance(axPlane(1, 0, 0, -50)), 0.0f);
	// In front of a plane the smallest distance counts, here 1 + 5 at the near plane. Behind one
	// it is the largest, as in 100 - 200 above, and a crossing gives 0.
	EXPECT_EQ(f.PlaneDistance(axPlane(1, 0, 0, 5)), 6.0f);
	EXPECT_EQ(f.PlaneDistance(axPlane(0, 1, 0, -150)), -50.0f);

	// The back test compares with +epsilon, like the front one.
	struct Case {
		axPlane plane;
		float epsilon;
		int side;
	} cases[] = {
		{ { 1, 0, 0, -99.9375f }, 0.125f, axPlane::SIDE_BACK },  // largest distance 0.0625
		{ { 1, 0, 0, -99.875f }, 0.125f, axPlane::SIDE_CROSS },  // largest distance exactly epsilon
		{ { 1, 0, 0, -0.75f }, 0.125f, axPlane::SIDE_FRONT },	  // smallest distance 0.25
		{ { 1, 0, 0, -0.875f }, 0.125f, axPlane::SIDE_CROSS },
		{ { 0, 0, 1, 0 }, 0, axPlane::SIDE_CROSS },
	};
	// The offsets and epsilons are exact binary fractions, so the cases where a distance equals
	// epsilon show the strict comparison without rounding.
	for (const Case &c : cases) {
		EXPECT_EQ(f.PlaneSide(c.plane, c.epsilon), c.side) << c.plane.ToString();
	}

	float min, max;
	f.AxisProjection(axVec3(0, 1, 0), min, max);
	EXPECT_EQ(min, -100.0f);
	EXPECT_EQ(max, 100.0f);
	axBounds b;
	f.AxisProjection(axMat3::identity, b);
	EXPECT_EQ(b, axBounds(axVec3(1, -100, -50), axVec3(100, 100, 50)));
}

// The sign-bit support corners give the true extremes of the eight corners.
TEST(Frustum, AxisProjectionFindsTheExtremes) {
	axRandom random(12);
	for (int trial = 0; trial < 200; trial++) {
		const axFrustum f = RandomFrustum(random);
		axVec3 dir(random.CRandomFloat(), random.CRandomFloat(), random.CRandomFloat());
		float min, max;
		f.AxisProjection(dir, min, max);
		axVec3 p[8];
		f.ToPoints(p);
		float bruteMin = axMath::INFINITY_VALUE, bruteMax = -axMath::INFINITY_VALUE;
		for (const axVec3 &c : p) {
			bruteMin = std::min(bruteMin, dir * c);
			bruteMax = std::max(bruteMax, dir * c);
		}
		const float tolerance = 1e-4f * (std::fabs(bruteMin) + std::fabs(bruteMax) + 1);
		EXPECT_NEAR(min, bruteMin, tolerance) << trial;
		EXPECT_NEAR(max, bruteMax, tolerance) << trial;
	}
}

TEST(Frustum, FarDistance) {
	axFrustum f = ExampleFrustum();
	// The sides grow with the far distance, 100 * 200 / 100, which keeps the opening angle.
	f.MoveFarDistance(200);
	EXPECT_EQ(f.dFar, 200.0f);
	EXPECT_EQ(f.invFar, 0.005f);
	EXPECT_EQ(f.dLeft, 200.0f);
	EXPECT_EQ(f.dUp, 100.0f);
	f.MoveFarDistance(0);
	EXPECT_EQ(f.dFar, 200.0f);

	f = ExampleFrustum();
	EXPECT_TRUE(f.ConstrainToBounds(axBounds(axVec3(40, -5, -5), axVec3(60, 5, 5))));
	EXPECT_EQ(f.dFar, 60.0f);
	EXPECT_FLOAT_EQ(f.dLeft, 60.0f);
	EXPECT_FLOAT_EQ(f.dUp, 30.0f);

	f = ExampleFrustum();
	// The sphere ends at x = -5, before the near plane. The call fails but still changes the
	// frustum: the far plane goes to 2, just past the near plane, and the sides shrink with it.
	EXPECT_FALSE(f.ConstrainToSphere(axSphere(axVec3(-10, 0, 0), 5)));
	EXPECT_EQ(f.dFar, 2.0f);
	EXPECT_EQ(f.invFar, 0.5f);
	EXPECT_EQ(f.dLeft, 2.0f);
	EXPECT_EQ(f.dUp, 1.0f);

	f = ExampleFrustum();
	EXPECT_TRUE(f.ConstrainToBox(axBox(axVec3(20, 0, 0), axVec3(5, 1, 1), axAngles(0, 90, 0).ToMat3())));
	EXPECT_NEAR(f.dFar, 21.0f, 1e-5f);

	f = ExampleFrustum();
	axFrustum other = ExampleFrustum();
	other.origin.Set(10, 0, 0);
	other.SetSize(1, 30, 10, 10);
	EXPECT_TRUE(f.ConstrainToFrustum(other));
	EXPECT_EQ(f.dFar, 40.0f);

	// A failed projection left dFar 0: the sides are kept as they are.
	f.dFar = f.invFar = 0;
	f.dLeft = 3;
	f.MoveFarDistance(10);
	EXPECT_EQ(f.dFar, 10.0f);
	EXPECT_EQ(f.dLeft, 3.0f);
}

TEST(Frustum, FromProjectionOfSphere) {
	axFrustum f = ExampleFrustum();
	// The origin is outside this sphere but only 0.5 from its surface, and that is already too
	// close. A failure clears dNear, dFar and invFar instead of keeping the old values.
	EXPECT_FALSE(f.FromProjection(axSphere(axVec3(10.5f, 0, 0), 10), axVec3::origin, 100));
	EXPECT_EQ(f.dNear, 0.0f);
	EXPECT_EQ(f.dFar, 0.0f);
	EXPECT_EQ(f.invFar, 0.0f);

	const axSphere sphere(axVec3(0, 100, 0), 10);
	ASSERT_TRUE(f.FromProjection(sphere, axVec3::origin, 500));
	EXPECT_TRUE(f.axis[0].Compare(axVec3(0, 1, 0), 1e-6f));
	EXPECT_NEAR(f.dNear, 90.0f, 1e-4f);
	EXPECT_EQ(f.dFar, 500.0f);
	// The sides touch the sphere, so the half angle has the sine 10 / 100; the near plane stands
	// at 100 - 10.
	EXPECT_NEAR(f.dLeft / f.dFar, std::tan(std::asin(0.1f)), 1e-5f);
	EXPECT_EQ(f.dLeft, f.dUp);
	EXPECT_FALSE(f.CullSphere(sphere));
	EXPECT_FALSE(f.FromProjection(sphere, axVec3::origin, 0));
}

// A frustum projected around a box holds all of its corners.
TEST(Frustum, FromProjectionOfBoxHoldsIt) {
	axFrustum f = ExampleFrustum();
	EXPECT_FALSE(f.FromProjection(axBox(axVec3(3, 0, 0), axVec3(2, 1, 1), axMat3::identity), axVec3::origin, 100));
	EXPECT_EQ(f.dNear, 0.0f);
	EXPECT_EQ(f.dFar, 0.0f);
	EXPECT_FALSE(f.FromProjection(axBox(axVec3(0, 0, 0), axVec3(2, 1, 1), axMat3::identity), axVec3::origin, 100));
	// A box standing along the view has no axis across it.
	ASSERT_TRUE(f.FromProjection(axBox(axVec3(50, 0, 0), axVec3(10, 0, 0), axMat3::identity), axVec3::origin, 100));
	EXPECT_EQ(f.dNear, 40.0f);

	axRandom random(13);
	for (int trial = 0; trial < 100; trial++) {
		const axBox box(axVec3(random.CRandomFloat() * 100, random.CRandomFloat() * 100, random.CRandomFloat() * 100),
						axVec3(1 + random.RandomFloat() * 10, 1 + random.RandomFloat() * 10, random.RandomFloat() * 10),
						axAngles(random.CRandomFloat() * 90, random.CRandomFloat() * 180, 0).ToMat3());
		const axVec3 from(random.CRandomFloat() * 5, random.CRandomFloat() * 5, 150);
		if (!f.FromProjection(box, from, 400)) {
			continue;
		}
		// A tight fit puts corners on the planes themselves, where rounding could count them as
		// outside, so the check uses a copy opened by 0.1 percent.
		axFrustum loose = f;
		loose.dNear *= 0.999f;
		loose.dLeft *= 1.001f;
		loose.dUp *= 1.001f;
		axVec3 corners[8];
		box.ToPoints(corners);
		for (const axVec3 &c : corners) {
			EXPECT_TRUE(loose.ContainsPoint(c)) << trial << " " << c.ToString();
		}
		axBounds bounds;
		bounds.FromPoints(corners, 8);
		ASSERT_TRUE(f.FromProjection(bounds, from, 400));
		bounds.ToPoints(corners);
		loose = f;
		loose.dNear *= 0.999f;
		loose.dLeft *= 1.001f;
		loose.dUp *= 1.001f;
		for (const axVec3 &c : corners) {
			EXPECT_TRUE(loose.ContainsPoint(c)) << trial << " " << c.ToString();
		}
	}
}

}
