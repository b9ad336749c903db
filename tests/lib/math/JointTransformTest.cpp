// Joint transforms: quaternions on every branch and the stored rotation.
#include "lib/math/JointTransform.h"

#include <gtest/gtest.h>

#include "lib/math/Angles.h"

namespace {

// The sign of a quaternion does not change its rotation.
bool SameRotation(const axQuat &a, const axQuat &b, float epsilon) {
	return a.Compare(b, epsilon) || a.Compare(-b, epsilon);
}

TEST(JointTransform, ToJointQuatInvertsTheRotationOnEveryBranch) {
	// Small rotations take the positive-trace branch; half turns about x, y
	// and z start from each diagonal element in turn.
	const axAngles angles[] = {axAngles(10, 20, 30), axAngles(0, 0, 180), axAngles(180, 0, 0), axAngles(0, 180, 0),
		axAngles(170, -100, 80), axAngles(-90, 45, 175)};
	for (const axAngles &a : angles) {
		const axQuat q = a.ToQuat();
		axJointMat m;
		m.SetRotation(q.ToMat3());
		m.SetTranslation(axVec3(4, 5, 6));
		const axJointQuat jq = m.ToJointQuat();
		EXPECT_TRUE(SameRotation(jq.q, q, 1e-5f)) << a.ToString();
		EXPECT_EQ(jq.t, axVec3(4, 5, 6));
	}
}

TEST(JointTransform, RotationIsStoredTransposed) {
	axJointMat m;
	const axMat3 axis = axAngles(30, 60, 0).ToMat3();
	m.SetRotation(axis);
	EXPECT_EQ(m.mat[0 * 4 + 1], axis[1][0]);
	EXPECT_EQ(m.mat[2 * 4 + 0], axis[0][2]);
	EXPECT_EQ(m.ToMat3(), axis);
}

TEST(JointTransform, NoRotationGivesNoUnitQuaternion) {
	axJointMat m = {};
	m.mat[0] = m.mat[5] = m.mat[10] = 2.0f;
	const axQuat q = m.ToJointQuat().q;
	EXPECT_GT(std::fabs(q.Length() - 1.0f), 0.1f);
}

}
