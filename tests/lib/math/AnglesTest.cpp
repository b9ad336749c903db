// Euler angles: matrices, normalising, quaternions and rotations.
#include "lib/math/Angles.h"

#include <gtest/gtest.h>

#include "lib/math/Mat3.h"
#include "lib/math/Mat4.h"
#include "lib/math/Quat.h"
#include "lib/math/Rotation.h"

namespace {

// Checks the angle conversions against hand-computed results for simple turns, then against each
// other for mixed angles. The matrix from ToMat3 is the main reference: the vectors, the 4x4
// matrix, the quaternion and the rotation are compared with it, so a sign convention changed in
// just one of them shows up.
TEST(Angles, ToMat3Axes) {
	const axMat3 yaw = axAngles(0, 90, 0).ToMat3();
	EXPECT_TRUE(yaw.Compare(axMat3(0, 1, 0, -1, 0, 0, 0, 0, 1), 1e-6f));
	const axMat3 down = axAngles(90, 0, 0).ToMat3();
	EXPECT_TRUE(down[0].Compare(axVec3(0, 0, -1), 1e-6f));
	const axMat3 roll = axAngles(0, 0, 90).ToMat3();
	EXPECT_TRUE(roll.Compare(axMat3(1, 0, 0, 0, 0, 1, 0, -1, 0), 1e-6f));

	const axAngles a(30, 45, 10);
	const axMat3 m = a.ToMat3();
	axVec3 forward, right, up;
	a.ToVectors(&forward, &right, &up);
	EXPECT_EQ(forward, m[0]);
	// Row 1 of the matrix points left, so the right vector is its negation.
	EXPECT_EQ(right, -m[1]);
	EXPECT_EQ(up, m[2]);
	EXPECT_EQ(a.ToForward(), m[0]);
	axVec3 onlyRight;
	a.ToVectors(nullptr, &onlyRight, nullptr);
	EXPECT_EQ(onlyRight, right);
	EXPECT_TRUE(m[0].Cross(m[1]).Compare(m[2], 1e-6f));

	const axMat4 m4 = a.ToMat4();
	for (int r = 0; r < 3; r++) {
		for (int c = 0; c < 3; c++) {
			// The 4x4 form holds the transpose, hence the swapped indices.
			EXPECT_EQ(m4[r][c], m[c][r]);
		}
		EXPECT_EQ(m4[r][3], 0.0f);
		EXPECT_EQ(m4[3][r], 0.0f);
	}
	EXPECT_EQ(m4[3][3], 1.0f);
}

TEST(Angles, Normalize) {
	axAngles a(190, -190, 540);
	a.Normalize180();
	// 190 - 360 = -170 and -190 + 360 = 170, while 540 - 360 = 180 stays: the upper end belongs to
	// the range.
	EXPECT_EQ(a, axAngles(-170, 170, 180));
	axAngles b(-30, 720, 360.5f);
	b.Normalize360();
	EXPECT_EQ(b, axAngles(330, 0, 0.5f));
}

TEST(Angles, ToQuatMatchesToMat3) {
	EXPECT_EQ(axAngles(0, 0, 0).ToQuat(), axQuat(0, 0, 0, 1));
	const axQuat yaw = axAngles(0, 60, 0).ToQuat();
	// A yaw of 60 turns about -z: z is -sin(30) = -0.5 and w is cos(30) = 0.866.
	EXPECT_TRUE(yaw.Compare(axQuat(0, 0, -0.5f, 0.8660254f), 1e-6f));
	const axAngles cases[] = { { 30, 45, 10 }, { -80, 200, 33 }, { 5, -5, 170 } };
	for (const axAngles &a : cases) {
		EXPECT_TRUE(a.ToQuat().ToMat3().Compare(a.ToMat3(), 1e-5f)) << a.pitch << " " << a.yaw << " " << a.roll;
	}
}

TEST(Angles, ToRotationAndAngularVelocity) {
	struct Case {
		axAngles angles;
		axVec3 vec;
		float angle;
	} cases[] = {
		{ { 0, 0, 0 }, { -1, 0, 0 }, 0 },
		{ { 0, 0, 25 }, { -1, 0, 0 }, 25 },
		{ { 0, 30, 0 }, { 0, 0, -1 }, 30 },
		{ { 45, 0, 0 }, { 0, -1, 0 }, 45 },
	};
	// Angles with at most one non-zero component must convert exactly, without a valid matrix in
	// the result.
	for (const Case &c : cases) {
		const axRotation r = c.angles.ToRotation();
		EXPECT_EQ(r.vec, c.vec);
		EXPECT_EQ(r.angle, c.angle);
		EXPECT_EQ(r.origin, axVec3::origin);
		EXPECT_FALSE(r.axisValid);
	}
	// The general case goes through the quaternion: same rotation.
	const axAngles a(30, 45, 10);
	const axRotation r = a.ToRotation();
	EXPECT_NEAR(r.vec.Length(), 1.0f, 1e-6f);
	EXPECT_TRUE(r.ToMat3().Compare(a.ToMat3(), 1e-5f));
	const axVec3 w = a.ToAngularVelocity();
	// Angular velocity is the rotation's axis scaled by its angle in radians.
	EXPECT_TRUE(w.Compare(r.vec * (r.angle * axMath::DEG2RAD), 1e-6f));
	EXPECT_TRUE(axAngles(0, 90, 0).ToAngularVelocity().Compare(axVec3(0, 0, -axMath::HALF_PI), 1e-6f));
}

}
