// The 3x3 matrix: products, inverse, angles, quaternions and inertia.
#include "lib/math/Mat3.h"

#include <gtest/gtest.h>

#include "lib/math/Angles.h"
#include "lib/math/Mat4.h"
#include "lib/math/Quat.h"
#include "lib/math/Rotation.h"

namespace {

TEST(Mat3, ProductsFollowTheRowConventions) {
	const axMat3 a(1, 2, 3, 4, 5, 6, 7, 8, 10);
	const axMat3 b(0, 1, 0, -1, 0, 0, 0, 0, 1);
	EXPECT_EQ(a * b, axMat3(-2, 1, 3, -5, 4, 6, -8, 7, 10));
	// A row vector times the matrix: x times row 0 plus y times row 1 ...
	EXPECT_EQ(axVec3(1, 1, 1) * a, axVec3(12, 15, 19));
	axVec3 v(1, 0, 0);
	v *= b;
	EXPECT_EQ(v, axVec3(0, 1, 0));
	EXPECT_EQ(a.Transpose()[0], axVec3(1, 4, 7));
	EXPECT_FLOAT_EQ(a.Determinant(), -3.0f);
	const axMat4 m4 = a.ToMat4();
	EXPECT_EQ(m4[0], axVec4(1, 4, 7, 0));
	EXPECT_EQ(m4[3], axVec4(0, 0, 0, 1));
}

TEST(Mat3, InverseAndItsSingularityTest) {
	axMat3 a(1, 2, 3, 4, 5, 6, 7, 8, 10);
	axMat3 inverse = a;
	ASSERT_TRUE(inverse.InverseSelf());
	EXPECT_TRUE((a * inverse).IsIdentity(1e-5f));
	axMat3 fast = a;
	ASSERT_TRUE(fast.InverseFastSelf());
	EXPECT_EQ(fast, inverse);

	const axMat3 rotation = axAngles(30, 45, 10).ToMat3();
	axMat3 r = rotation;
	ASSERT_TRUE(r.InverseSelf());
	EXPECT_TRUE(r.Compare(rotation.Transpose(), 1e-6f));

	// Determinant 1e-15.
	axMat3 singular(1e-5f, 0, 0, 0, 1e-5f, 0, 0, 0, 1e-5f);
	const axMat3 before = singular;
	EXPECT_FALSE(singular.InverseSelf());
	EXPECT_EQ(singular, before);
	axMat3 equalRows(1, 2, 3, 1, 2, 3, 0, 0, 1);
	EXPECT_FALSE(equalRows.InverseFastSelf());
}

TEST(Mat3, ToAnglesInvertsAnglesToMat3) {
	const axAngles cases[] = { { 30, 45, 10 }, { -60, 170, -120 }, { 0, -90, 45 }, { 89, 10, 20 } };
	for (const axAngles &a : cases) {
		const axAngles back = a.ToMat3().ToAngles();
		EXPECT_TRUE(back.Compare(a, 1e-3f)) << back.pitch << " " << back.yaw << " " << back.roll;
	}
	// Straight down: the gimbal branch puts the whole turn into yaw.
	const axAngles down = axAngles(90, 40, 15).ToMat3().ToAngles();
	EXPECT_NEAR(down.pitch, 90.0f, 1e-3f);
	EXPECT_NEAR(down.yaw, 25.0f, 1e-2f);
	EXPECT_EQ(down.roll, 0.0f);
}

TEST(Mat3, ToQuatBranches) {
	struct Case {
		axMat3 m;
		axQuat q;
	} cases[] = {
		{ axMat3::identity, { 0, 0, 0, 1 } },
		// Half turns take the largest-diagonal branches i = 2, 0 and 1.
		{ { -1, 0, 0, 0, -1, 0, 0, 0, 1 }, { 0, 0, 1, 0 } },
		{ { 1, 0, 0, 0, -1, 0, 0, 0, -1 }, { 1, 0, 0, 0 } },
		{ { -1, 0, 0, 0, 1, 0, 0, 0, -1 }, { 0, 1, 0, 0 } },
	};
	for (const Case &c : cases) {
		const axQuat q = c.m.ToQuat();
		EXPECT_TRUE(q.Compare(c.q, 1e-6f)) << q.x << " " << q.y << " " << q.z << " " << q.w;
	}
	// A matrix built from a quaternion converts back to it or its negation.
	const axQuat quats[] = { { 0.1f, 0.2f, 0.3f, 0.927362f },
							 { 0.7f, -0.1f, 0.7f, 0.1f },
							 { -0.5f, 0.5f, 0.5f, -0.5f } };
	for (const axQuat &q : quats) {
		const axQuat back = q.ToMat3().ToQuat();
		EXPECT_TRUE(back.Compare(q, 1e-5f) || back.Compare(-q, 1e-5f)) << back.x << " " << back.y << " " << back.z;
	}
	// The compressed form drops w after making it non-negative: this matrix
	// takes the x branch, which keeps x positive and leaves w negative.
	const axMat3 m = axQuat(0.7f, -0.1f, 0.7f, -0.1f).ToMat3();
	const axQuat q = m.ToQuat();
	ASSERT_LT(q.w, 0.0f);
	EXPECT_EQ(m.ToCQuat(), axCQuat(-q.x, -q.y, -q.z));
	EXPECT_TRUE(m.ToCQuat().Compare(axCQuat(-0.7f, 0.1f, -0.7f), 1e-5f));
}

TEST(Mat3, ToRotationCachesTheMatrix) {
	const axRotation identity = axMat3::identity.ToRotation();
	EXPECT_EQ(identity.vec, axVec3(0, 0, 1));
	EXPECT_EQ(identity.angle, 0.0f);
	EXPECT_TRUE(identity.axisValid);
	EXPECT_EQ(identity.axis, axMat3::identity);

	const axMat3 yaw = axAngles(0, 90, 0).ToMat3();
	const axRotation r = yaw.ToRotation();
	// Yaw turns about -z in the quaternion and rotation conventions.
	EXPECT_TRUE(r.vec.Compare(axVec3(0, 0, -1), 1e-6f));
	EXPECT_NEAR(r.angle, 90.0f, 1e-4f);
	EXPECT_EQ(r.axis, yaw);
	const axVec3 w = yaw.ToAngularVelocity();
	EXPECT_TRUE(w.Compare(axVec3(0, 0, -axMath::HALF_PI), 1e-5f));
}

TEST(Mat3, InertiaTensors) {
	const axMat3 tensor(2, 0.1f, 0, 0.1f, 3, 0, 0, 0, 4);
	EXPECT_EQ(tensor.InertiaTranslate(5, axVec3(1, 2, 3), axVec3(0, 0, 0)), tensor);
	// A point mass moved from the origin to (0, 0, 2) adds m * 4 about x and y.
	const axMat3 moved = axMat3::zero.InertiaTranslate(1.5f, axVec3(0, 0, 0), axVec3(0, 0, 2));
	EXPECT_EQ(moved, axMat3(-6, 0, 0, 0, -6, 0, 0, 0, 0));
	axMat3 self = tensor;
	self.InertiaTranslateSelf(2, axVec3(1, 0, 0), axVec3(0, 1, 0));
	EXPECT_TRUE(self.Compare(tensor.InertiaTranslate(2, axVec3(1, 0, 0), axVec3(0, 1, 0))));

	const axMat3 rotation = axAngles(0, 90, 0).ToMat3();
	const axMat3 rotated = tensor.InertiaRotate(rotation);
	EXPECT_TRUE(rotated.Compare(axMat3(3, -0.1f, 0, -0.1f, 2, 0, 0, 0, 4), 1e-6f));
	self = tensor;
	EXPECT_EQ(self.InertiaRotateSelf(rotation), rotated);
}

}
