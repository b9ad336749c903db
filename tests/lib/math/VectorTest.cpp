// The fixed vectors: angles of a direction, axes, lerp and slerp, normalising and text.
#include "lib/math/Vector.h"

#include <gtest/gtest.h>

#include "lib/math/Angles.h"
#include "lib/math/Mat3.h"

namespace {

// A failed check here is not fatal, so loops go on to their next case. The printed components
// identify the case, because the reported line is the one in this helper.
void ExpectVec(const axVec3 &v, const axVec3 &expected, float epsilon = 1e-6f) {
	EXPECT_TRUE(v.Compare(expected, epsilon)) << v.x << " " << v.y << " " << v.z;
}

// Yaw and pitch are degrees in [0, 360), and ToAngles negates the pitch, so looking up is
// negative. A vertical direction has no heading and takes a yaw of 0. The zero vector counts as
// pointing down, since its z is not above 0. For (0, -1, 0) the arc tangent gives -90, which wraps
// to 270.
TEST(Vector, DirectionToYawPitchAndAngles) {
	struct Case {
		axVec3 dir;
		float yaw, pitch;
		axAngles angles;
	} cases[] = {
		{ { 0, 0, 5 }, 0, 90, { -90, 0, 0 } },
		{ { 0, 0, -1 }, 0, 270, { -270, 0, 0 } },
		{ { 0, 0, 0 }, 0, 270, { -270, 0, 0 } },
		{ { 0, -1, 0 }, 270, 0, { 0, 270, 0 } },
		{ { -1, 0, 0 }, 180, 0, { 0, 180, 0 } },
		{ { 1, 0, 1 }, 0, 45, { -45, 0, 0 } },
		// The pitch wraps into [0, 360) before it is negated.
		{ { 1, 0, -1 }, 0, 315, { -315, 0, 0 } },
		{ { 1, 1, 0 }, 45, 0, { 0, 45, 0 } },
	};
	for (const Case &c : cases) {
		EXPECT_FLOAT_EQ(c.dir.ToYaw(), c.yaw) << c.dir.x << " " << c.dir.y << " " << c.dir.z;
		EXPECT_FLOAT_EQ(c.dir.ToPitch(), c.pitch) << c.dir.x << " " << c.dir.y << " " << c.dir.z;
		const axAngles a = c.dir.ToAngles();
		EXPECT_TRUE(a.Compare(c.angles, 1e-4f)) << a.pitch << " " << a.yaw << " " << a.roll;
	}
	// Theta is the yaw of (0, 3), 90 degrees. Phi is minus the elevation, -asin(4 / 5) = -53.13,
	// so straight up gives -90.
	const axPolar3 polar = axVec3(0, 3, 4).ToPolar();
	EXPECT_FLOAT_EQ(polar.radius, 5.0f);
	EXPECT_FLOAT_EQ(polar.theta, 90.0f);
	EXPECT_NEAR(polar.phi, -53.130102f, 1e-4f);
	EXPECT_EQ(axVec3(0, 0, 2).ToPolar().phi, -90.0f);
}

TEST(Vector, ToMat3IsARightHandedAxis) {
	// A vertical forward has no horizontal part to take left from, so left is fixed to +x; up is
	// then z cross x = y.
	const axMat3 up = axVec3(0, 0, 1).ToMat3();
	EXPECT_TRUE(up.Compare(axMat3(0, 0, 1, 1, 0, 0, 0, 1, 0)));
	const axVec3 dirs[] = {
		{ 1, 0, 0 }, { 0.6f, -0.8f, 0 }, { 0.48f, 0.6f, 0.64f }, { 0, 0, -1 }, { -0.36f, 0.48f, -0.8f }
	};
	for (const axVec3 &d : dirs) {
		const axMat3 m = d.ToMat3();
		ExpectVec(m[0], d);
		// Forward cross left must give up; a flipped left or up would still pass the length and
		// dot checks below.
		ExpectVec(m[0].Cross(m[1]), m[2]);
		EXPECT_NEAR(m[1].Length(), 1.0f, 1e-6f);
		EXPECT_NEAR(m[2].Length(), 1.0f, 1e-6f);
		EXPECT_NEAR(m[0] * m[1], 0.0f, 1e-6f);
		EXPECT_NEAR(m[1] * m[2], 0.0f, 1e-6f);
	}
	// A horizontal forward keeps left horizontal and up straight up.
	const axMat3 east = axVec3(0, 1, 0).ToMat3();
	// Left is (-y, x, 0) scaled to unit length: (0, 1, 0) gives (-1, 0, 0).
	ExpectVec(east[1], axVec3(-1, 0, 0));
	ExpectVec(east[2], axVec3(0, 0, 1));
}

TEST(Vector, OrthogonalBasisSwitchesItsConstructionAtSevenTenthsOfZ) {
	struct basisCase_t {
		axVec3 dir;
		axVec3 left;
		axVec3 up;
	};
	const basisCase_t cases[] = {
		// About z: left horizontal.
		{ { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } },
		{ { 0.6f, 0.0f, 0.7f }, { 0, 1, 0 }, { -0.7f, 0, 0.6f } },
		// About x: up in the y-z plane.
		{ { 0, 0, 1 }, { 1, 0, 0 }, { 0, 1, 0 } },
		{ { 0, 0, -1 }, { 1, 0, 0 }, { 0, -1, 0 } },
	};
	for (const basisCase_t &c : cases) {
		axVec3 left, up;
		c.dir.OrthogonalBasis(left, up);
		ExpectVec(left, c.left);
		ExpectVec(up, c.up);
	}
	// |z| = 0.8 selects the second construction, here with all components in play.
	const axVec3 slanted(-0.36f, 0.48f, -0.8f);
	axVec3 left, up;
	slanted.OrthogonalBasis(left, up);
	EXPECT_NEAR(left.Length(), 1.0f, 1e-5f);
	EXPECT_NEAR(up.Length(), 1.0f, 1e-5f);
	EXPECT_NEAR(left * slanted, 0.0f, 1e-6f);
	EXPECT_NEAR(up * slanted, 0.0f, 1e-6f);
	EXPECT_NEAR(left * up, 0.0f, 1e-6f);
}

TEST(Vector, LerpClampsItsFraction) {
	axVec3 v;
	const axVec3 a(0, 0, 0), b(4, 8, 12);
	v.Lerp(a, b, 0.25f);
	EXPECT_EQ(v, axVec3(1, 2, 3));
	// Without the clamp, a fraction of -1 would run past b to (8, 16, 24).
	v.Lerp(b, a, -1.0f);
	EXPECT_EQ(v, b);
	v.Lerp(b, a, 2.0f);
	EXPECT_EQ(v, a);

	axVec2 v2;
	v2.Lerp(axVec2(0, 2), axVec2(2, 0), 0.5f);
	EXPECT_EQ(v2, axVec2(1, 1));
	axVec4 v4;
	v4.Lerp(axVec4(0, 0, 0, 0), axVec4(4, 4, 4, 4), 0.75f);
	EXPECT_EQ(v4, axVec4(3, 3, 3, 3));
	axVec5 v5;
	v5.Lerp(axVec5(0, 0, 0, 0, 0), axVec5(2, 2, 2, 2, 2), 0.5f);
	for (int i = 0; i < 5; i++) {
		EXPECT_EQ(v5[i], 1.0f);
	}
}

// A third of the 90 degrees between x and z is 30, hence (cos 30, 0, sin 30) = (0.866, 0, 0.5).
// Fractions below 0 or above 1 give the nearer end.
TEST(Vector, SLerpOnTheSphere) {
	const float h = axMath::SQRT_HALF;
	struct Case {
		axVec3 a, b;
		float t;
		axVec3 expected;
	} cases[] = {
		{ { 1, 0, 0 }, { 0, 1, 0 }, 0.5f, { h, h, 0 } },
		{ { 1, 0, 0 }, { 0, 0, 1 }, 1.0f / 3.0f, { 0.8660254f, 0, 0.5f } },
		{ { 1, 0, 0 }, { 0, 1, 0 }, -1.0f, { 1, 0, 0 } },
		{ { 1, 0, 0 }, { 0, 1, 0 }, 3.0f, { 0, 1, 0 } },
		// Opposite vectors turn about the up axis of a.ToMat3(), through its
		// left axis: horizontal for a horizontal a, +x for a vertical one.
		{ { 1, 0, 0 }, { -1, 0, 0 }, 0.5f, { 0, 1, 0 } },
		{ { 1, 0, 0 }, { -1, 0, 0 }, 0.25f, { h, h, 0 } },
		{ { 0, 1, 0 }, { 0, -1, 0 }, 0.5f, { -1, 0, 0 } },
		{ { 0, 0, 1 }, { 0, 0, -1 }, 0.5f, { 1, 0, 0 } },
		{ { 0, 0, -1 }, { 0, 0, 1 }, 0.5f, { 1, 0, 0 } },
	};
	for (const Case &c : cases) {
		axVec3 v;
		v.SLerp(c.a, c.b, c.t);
		ExpectVec(v, c.expected);
	}

	// Unit vectors whose dot product rounds past -1 still give a unit result.
	axVec3 a(1, 1, 1);
	a.Normalize();
	axVec3 v;
	for (float t = 0.05f; t < 1.0f; t += 0.1f) {
		v.SLerp(a, -a, t);
		EXPECT_NEAR(v.Length(), 1.0f, 1e-5f) << t;
		// The angle from a must grow evenly with t, which a unit length alone would not show: t =
		// 0.05 is 9 degrees, a cosine of 0.988.
		EXPECT_NEAR(v * a, std::cos(t * axMath::PI), 1e-5f) << t;
	}
	// Nearly equal vectors are mixed linearly.
	const axVec3 b(1, 1e-4f, 0);
	v.SLerp(axVec3(1, 0, 0), b, 0.5f);
	// Half of the 1e-4 step in y is added and x stays exactly 1, so an exact comparison works.
	EXPECT_EQ(v, axVec3(1, 0.5e-4f, 0));
}

TEST(Vector, NormalizeAndFixDegenerateNormal) {
	axVec3 v(3, 0, 4);
	// The return value is the length before scaling: sqrt(9 + 16) = 5.
	EXPECT_NEAR(v.Normalize(), 5.0f, 1e-6f);
	ExpectVec(v, axVec3(0.6f, 0, 0.8f));
	axVec3 zero(0, 0, 0);
	// A zero length is returned before it can be used as a divisor, so the vector stays zero.
	EXPECT_EQ(zero.Normalize(), 0.0f);
	EXPECT_EQ(zero, axVec3::origin);

	// With two components at zero, the third snaps to 1 or -1 by its sign, and a zero vector ends
	// as (0, 0, -1) because its z is not above 0. A component of magnitude 1 clears the small
	// remainders beside it. The last two normals fit neither rule and must come back unchanged.
	struct Case {
		axVec3 in, out;
	} cases[] = {
		{ { 0, 0, 0.3f }, { 0, 0, 1 } },          { { 0, 0, 0 }, { 0, 0, -1 } },
		{ { 0, -0.2f, 0 }, { 0, -1, 0 } },        { { 0.9f, 0, 0 }, { 1, 0, 0 } },
		{ { -1, 0.001f, 0.002f }, { -1, 0, 0 } }, { { 0.001f, 1, -0.002f }, { 0, 1, 0 } },
		{ { 0.6f, 0.8f, 0 }, { 0.6f, 0.8f, 0 } }, { { 0.48f, 0.6f, 0.64f }, { 0.48f, 0.6f, 0.64f } },
	};
	for (const Case &c : cases) {
		axVec3 n = c.in;
		n.FixDegenerateNormal();
		EXPECT_EQ(n, c.out) << c.in.x << " " << c.in.y << " " << c.in.z;
	}
}

TEST(Vector, ProjectSelfOntoSphere) {
	axVec3 inside(0.3f, 0.4f, 0);
	inside.ProjectSelfOntoSphere(2.0f);
	EXPECT_FLOAT_EQ(inside.z, std::sqrt(4.0f - 0.5f));
	axVec3 outside(3, 4, 0);
	outside.ProjectSelfOntoSphere(2.0f);
	EXPECT_FLOAT_EQ(outside.z, 2.0f / std::sqrt(5.0f));
	EXPECT_EQ(outside.x, 3.0f);
}

TEST(Vector, ConstantsAndLayout) {
	EXPECT_EQ(axVec3::origin, axVec3(0, 0, 0));
	for (int i = 0; i < 6; i++) {
		EXPECT_EQ(axVec6::origin[i], 0.0f);
		EXPECT_EQ(axVec6::infinity[i], axMath::INFINITY_VALUE);
	}
	// The nines make sure that the zeros in s and t below come from the assignment and not from
	// fresh memory.
	axVec5 p(9, 9, 9, 9, 9);
	p = axVec3(1, 2, 3);
	EXPECT_EQ(p.ToVec3(), axVec3(1, 2, 3));
	EXPECT_EQ(p.s, 0.0f);
	EXPECT_EQ(p.t, 0.0f);
	const axVec4 v(1, 2, 3, 4);
	EXPECT_EQ(v.ToFloatPtr()[3], 4.0f);
	EXPECT_EQ(axVec3(1, 0, 0).Cross(axVec3(0, 1, 0)), axVec3(0, 0, 1));
}

TEST(Vector, TextForm) {
	EXPECT_STREQ(axVec3(1, 0.5f, -2).ToString(), "1 0.5 -2");
	// -0.001 rounds to -0.00 at the default two decimals. Dropping the zeros and the point leaves
	// the sign, so the text is "-0".
	EXPECT_STREQ(axVec3(-0.001f, 100, 0).ToString(), "-0 100 0");
	EXPECT_STREQ(axVec3(2.5f, 10, 0).ToString(3), "2.5 10 0");
	// With no decimals there is no point to stop at, and 100 must still not lose its zeros.
	EXPECT_STREQ(axVec3(100, 2.25f, 0).ToString(0), "100 2 0");
	EXPECT_STREQ(axVec2(0.126f, 3).ToString(), "0.13 3");
	EXPECT_STREQ(axVec4(1, 2, 3, 4).ToString(), "1 2 3 4");
	EXPECT_STREQ(axVec5(1, 2, 3, 0.5f, 0.25f).ToString(), "1 2 3 0.5 0.25");
	EXPECT_STREQ(axVec6(1, 2, 3, 4, 5, 6.5f).ToString(1), "1 2 3 4 5 6.5");

	// Four texts stay valid; the fifth takes the first buffer again.
	const axVec3 v(1, 2, 3);
	const char *first = v.ToString();
	const char *second = v.ToString();
	const char *third = v.ToString();
	const char *fourth = v.ToString();
	EXPECT_NE(first, second);
	EXPECT_NE(second, third);
	EXPECT_NE(third, fourth);
	EXPECT_NE(first, fourth);
	// The pointers come from a ring of four buffers, so this call has overwritten the text behind
	// first. A caller that needs a text for longer must copy it.
	EXPECT_EQ(v.ToString(), first);
}

}
