// axRotation's cached matrix, its conversions and its normalisation.
#include "lib/math/Rotation.h"

#include <gtest/gtest.h>

#include "lib/math/Angles.h"
#include "lib/math/Mat4.h"
#include "lib/math/Quat.h"

namespace {

TEST(Rotation, MatrixIsCachedUntilVecOrAngleChange) {
	axRotation r(axVec3(1, 2, 3), axVec3(0, 0, 1), 90.0f);
	EXPECT_FALSE(r.axisValid);
	const axMat3 &m = r.ToMat3();
	EXPECT_TRUE(r.axisValid);
	EXPECT_TRUE(m.Compare(axMat3(0, -1, 0, 1, 0, 0, 0, 0, 1), 1e-6f));
	// A stale cache shows that the second call computes nothing.
	r.axis = axMat3::zero;
	// The planted zero matrix comes back because axisValid is still set; writing to axis directly
	// does not clear it.
	EXPECT_EQ(r.ToMat3(), axMat3::zero);
	r.SetAngle(720.0f);
	EXPECT_FALSE(r.axisValid);
	EXPECT_TRUE(r.ToMat3().IsIdentity(1e-6f));
	// Taking whole turns off leaves the orientation as it was, so the matrix stays valid here,
	// while SetAngle has to drop it.
	r.Normalize360();
	EXPECT_EQ(r.angle, 0.0f);
	EXPECT_TRUE(r.axisValid);

	// Members that only read fill the cache too.
	axRotation q(axVec3::origin, axVec3(1, 0, 0), 30.0f);
	// The result is discarded: the call is made for its side effect on the cache.
	q.ToAngles();
	EXPECT_TRUE(q.axisValid);
	q.Scale(2.0f);
	EXPECT_FALSE(q.axisValid);
	q.ToMat4();
	EXPECT_TRUE(q.axisValid);
	EXPECT_TRUE(q.ToMat4().Compare(q.ToMat3().ToMat4()));
}

TEST(Rotation, Conversions) {
	const axRotation r(axVec3::origin, axVec3(0, 0, -1), 30.0f);
	// A positive yaw turns about -z, so 30 degrees about (0, 0, -1) equals a yaw of 30.
	EXPECT_TRUE(r.ToMat3().Compare(axAngles(0, 30, 0).ToMat3(), 1e-6f));
	EXPECT_TRUE(r.ToAngles().Compare(axAngles(0, 30, 0), 1e-4f));
	EXPECT_TRUE(r.ToQuat().Compare(axAngles(0, 30, 0).ToQuat(), 1e-6f));
	EXPECT_TRUE(r.ToAngularVelocity().Compare(axVec3(0, 0, -30.0f * axMath::DEG2RAD), 1e-6f));
}

TEST(Rotation, Normalize) {
	struct Case {
		float angle, to180, to360;
	} cases[] = {
		{ 720, 0, 0 }, { 190, -170, 190 }, { -190, 170, 170 }, { 540, 180, 180 }, { -30, -30, 330 }, { 359, -1, 359 },
	};
	// The ranges are (-180, 180] and [0, 360): 540 - 360 = 180 stays positive, and 359 becomes -1
	// only in the first.
	for (const Case &c : cases) {
		axRotation r(axVec3::origin, axVec3(0, 0, 1), c.angle);
		EXPECT_EQ(r.Normalize180().angle, c.to180) << c.angle;
		// Normalize180 has changed r in place, so the angle is set again.
		r.SetAngle(c.angle);
		EXPECT_EQ(r.Normalize360().angle, c.to360) << c.angle;
	}
}

}
