// axQuat's matrices, compressed form, rotations, angular velocity and slerp.
#include "lib/math/Quat.h"

#include <gtest/gtest.h>

#include "lib/math/Angles.h"
#include "lib/math/Mat3.h"
#include "lib/math/Mat4.h"
#include "lib/math/Rotation.h"

namespace {

// A z and w of sqrt(1/2) are the sine and cosine of 45 degrees, the half angle of a 90 degree turn
// about z. The products 2zw and 2zz both come to 1, which gives the rows (0, -1, 0) and (1, 0, 0).
TEST(Quat, ToMat3) {
	EXPECT_EQ(axQuat(0, 0, 0, 1).ToMat3(), axMat3::identity);
	const float h = axMath::SQRT_HALF;
	const axMat3 quarter = axQuat(0, 0, h, h).ToMat3();
	EXPECT_TRUE(quarter.Compare(axMat3(0, -1, 0, 1, 0, 0, 0, 0, 1), 1e-6f));
	const axMat4 m4 = axQuat(0, 0, h, h).ToMat4();
	EXPECT_TRUE(m4.Compare(quarter.ToMat4()));
	// The Hamilton product composes the matrices in the same order.
	const axQuat a = axAngles(10, 20, 30).ToQuat();
	const axQuat b = axAngles(-40, 5, 60).ToQuat();
	EXPECT_TRUE((a * b).ToMat3().Compare(a.ToMat3() * b.ToMat3(), 1e-5f));
}

TEST(Quat, CompressedForm) {
	// The compressed form keeps x, y and z and rebuilds w as a root that is not negative. A
	// negative w therefore has to flip the three stored signs first; q and -q are the same
	// rotation.
	const axCQuat c = axQuat(0.1f, 0.2f, 0.3f, -0.93f).ToCQuat();
	EXPECT_EQ(c, axCQuat(-0.1f, -0.2f, -0.3f));
	// 1 - (0.01 + 0.04 + 0.09) = 0.86, so w returns as about 0.927 and not as the 0.93 that went
	// in.
	EXPECT_NEAR(c.ToQuat().w, std::sqrt(0.86f), 1e-6f);
	EXPECT_EQ(axQuat(0.1f, 0.2f, 0.3f, 0.93f).ToCQuat(), axCQuat(0.1f, 0.2f, 0.3f));
	// Slightly denormalised data gives no NaN.
	const float w = axCQuat(0.6f, 0.8f, 0.01f).ToQuat().w;
	// The squares sum to 1.0001, so the root is taken of a magnitude: |1 - 1.0001| = 0.0001 gives
	// 0.01.
	EXPECT_FALSE(std::isnan(w));
	EXPECT_NEAR(w, 0.01f, 1e-4f);
	const axQuat q = axAngles(30, 45, 10).ToQuat();
	const axCQuat cq = q.ToCQuat();
	EXPECT_TRUE(cq.ToMat3().Compare(q.ToMat3(), 1e-5f));
	EXPECT_TRUE(cq.ToAngles().Compare(q.ToAngles(), 1e-3f));
	EXPECT_TRUE(cq.ToMat4().Compare(q.ToMat4(), 1e-5f));
	EXPECT_NEAR(cq.ToRotation().angle, q.ToRotation().angle, 1e-3f);
}

TEST(Quat, ToRotationAndAngularVelocity) {
	const axRotation none = axQuat(0, 0, 0, 1).ToRotation();
	EXPECT_EQ(none.vec, axVec3(0, 0, 1));
	EXPECT_EQ(none.angle, 0.0f);
	// With w = 0 the angle is 2 * acos(0) = 180 degrees.
	const axRotation half = axQuat(1, 0, 0, 0).ToRotation();
	EXPECT_EQ(half.vec, axVec3(1, 0, 0));
	EXPECT_FLOAT_EQ(half.angle, 180.0f);
	EXPECT_FALSE(half.axisValid);

	// Half the angle, unlike the other angular velocities.
	const axQuat yaw = axAngles(0, 90, 0).ToQuat();
	EXPECT_TRUE(yaw.ToAngularVelocity().Compare(axVec3(0, 0, -axMath::QUARTER_PI), 1e-6f));
	EXPECT_EQ(axQuat(0, 0, 0, 1).ToAngularVelocity(), axVec3::origin);
	// acos(-1) is pi, and the vector part already has length 1, so the result is that vector times
	// pi.
	EXPECT_TRUE(axQuat(0, 0.6f, 0.8f, -1).ToAngularVelocity().Compare(axVec3(0, 0.6f, 0.8f) * axMath::PI, 1e-6f));
}

TEST(Quat, Slerp) {
	axQuat q;
	// The second is negated first, so the path is the shorter one.
	q.Slerp(axQuat(0, 0, 0, 1), axQuat(0, 0, 0, -1), 0.5f);
	EXPECT_EQ(q, axQuat(0, 0, 0, 1));

	const axQuat from = axAngles(0, 0, 0).ToQuat();
	const axQuat to = axAngles(0, 90, 0).ToQuat();
	q.Slerp(from, to, 0.5f);
	EXPECT_TRUE(q.Compare(axAngles(0, 45, 0).ToQuat(), 1e-5f));
	q.Slerp(from, to, 0.25f);
	EXPECT_TRUE(q.Compare(axAngles(0, 22.5f, 0).ToQuat(), 1e-5f));
	// Fractions outside the range return an end itself, hence the exact comparisons.
	EXPECT_EQ(q.Slerp(from, to, 0.0f), from);
	EXPECT_EQ(q.Slerp(from, to, 1.5f), to);
	EXPECT_EQ(q.Slerp(to, to, 0.3f), to);

	// Nearly equal: the linear mix, not normalised.
	const axQuat a(0, 0, 0, 1);
	const axQuat b(0.001f, 0, 0, 0.9999995f);
	q.Slerp(a, b, 0.5f);
	EXPECT_EQ(q, a * 0.5f + b * 0.5f);
}

}
