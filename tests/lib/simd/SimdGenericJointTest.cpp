// The generic SIMD processor's joints: blending, conversions, hierarchies and vertex transforms.
#include "lib/simd/SimdGeneric.h"

#include <gtest/gtest.h>

#include <vector>

#include "lib/geometry/DrawVert.h"
#include "lib/math/Angles.h"
#include "lib/math/JointTransform.h"

namespace {

// Checks the generic processor's joint routines against expected values worked out in the tests or
// copied beforehand: blending quaternion joints, converting between quaternion and matrix joints,
// carrying parent-relative matrices into model space and back, and skinning vertices. Joint and
// JointMat build the two joint forms from angles and a translation, while Apply and SameMat supply
// the reference arithmetic and the comparison. The tests share this one processor object and
// otherwise build their own data.
axSIMD_Generic generic;

axJointQuat Joint(const axAngles &angles, const axVec3 &t) {
	axJointQuat joint;
	joint.q = angles.ToQuat();
	joint.t = t;
	return joint;
}

axJointMat JointMat(const axAngles &angles, const axVec3 &t) {
	axJointMat m;
	m.SetRotation(angles.ToMat3());
	m.SetTranslation(t);
	return m;
}

// R p + T of a joint matrix.
axVec3 Apply(const axJointMat &m, const axVec3 &p) {
	axVec3 out;
	for (int r = 0; r < 3; r++) {
		// The 12 floats are three rows of four, the rotation in columns 0 to 2 and the translation
		// in column 3, so T is mat[3], mat[7] and mat[11].
		out[r] = m.mat[r * 4 + 0] * p.x + m.mat[r * 4 + 1] * p.y + m.mat[r * 4 + 2] * p.z + m.mat[r * 4 + 3];
	}
	return out;
}

// The tolerance is absolute and applies to each float separately; an epsilon of 0 accepts only
// equal values.
bool SameMat(const axJointMat &a, const axJointMat &b, float epsilon) {
	for (int i = 0; i < 12; i++) {
		if (std::fabs(a.mat[i] - b.mat[i]) > epsilon) {
			return false;
		}
	}
	return true;
}

TEST(SimdGenericJoint, BlendJointsAtTheEndsOfTheFraction) {
	const axJointQuat start[3] = {Joint(axAngles(10, 20, 30), axVec3(1, 2, 3)),
		Joint(axAngles(-40, 5, 60), axVec3(-1, 0, 4)), Joint(axAngles(0, 90, 0), axVec3(5, 5, 5))};
	const axJointQuat targets[3] = {Joint(axAngles(50, -20, 0), axVec3(3, 2, 1)),
		Joint(axAngles(0, 0, 0), axVec3(0, 0, 0)), Joint(axAngles(0, 0, 90), axVec3(-5, -5, -5))};
	const int index[2] = {0, 2};

	axJointQuat joints[3];
	std::copy(start, start + 3, joints);
	generic.BlendJoints(joints, targets, 0.0f, index, 2);
	// Fraction 0 must keep the very bits, which a blend that renormalised the quaternion could
	// change.
	EXPECT_EQ(std::memcmp(joints, start, sizeof(joints)), 0);

	generic.BlendJoints(joints, targets, 1.0f, index, 2);
	EXPECT_EQ(joints[0].q, targets[0].q);
	EXPECT_EQ(joints[0].t, targets[0].t);
	EXPECT_EQ(joints[2].q, targets[2].q);
	// A joint that the index does not list is untouched.
	EXPECT_EQ(std::memcmp(&joints[1], &start[1], sizeof(axJointQuat)), 0);

	// Halfway: the translation is the midpoint, the rotation the slerp.
	std::copy(start, start + 3, joints);
	// A count of 1 uses only index[0], so joint 2, listed second, must keep its start value.
	generic.BlendJoints(joints, targets, 0.5f, index, 1);
	axQuat q;
	q.Slerp(start[0].q, targets[0].q, 0.5f);
	EXPECT_EQ(joints[0].q, q);
	EXPECT_EQ(joints[0].t, axVec3(2, 2, 2));
	EXPECT_EQ(std::memcmp(&joints[2], &start[2], sizeof(axJointQuat)), 0);

	// A count of zero or less must do nothing: another half step would carry the translation from
	// (2, 2, 2) to (2.5, 2, 1.5).
	generic.BlendJoints(joints, targets, 0.5f, index, 0);
	generic.BlendJoints(joints, targets, 0.5f, index, -1);
	EXPECT_EQ(joints[0].t, axVec3(2, 2, 2));
}

TEST(SimdGenericJoint, ConversionsRoundTrip) {
	const axJointQuat joints[4] = {Joint(axAngles(0, 0, 0), axVec3(1, 2, 3)),
		Joint(axAngles(30, 45, 10), axVec3(-1, 0, 4)), Joint(axAngles(170, -100, 80), axVec3(0, 0, 0)),
		Joint(axAngles(0, 180, 0), axVec3(7, 8, 9))};
	axJointMat mats[4];
	generic.ConvertJointQuatsToJointMats(mats, joints, 4);
	// The identity quaternion gives R = I.
	const axJointMat identity = JointMat(axAngles(0, 0, 0), axVec3(1, 2, 3));
	EXPECT_TRUE(SameMat(mats[0], identity, 0.0f));
	// R is the transpose of the quaternion's orientation matrix.
	for (int i = 0; i < 4; i++) {
		EXPECT_TRUE(mats[i].ToMat3().Compare(joints[i].q.ToMat3(), 1e-6f)) << i;
	}

	axJointQuat back[4];
	generic.ConvertJointMatsToJointQuats(back, mats, 4);
	for (int i = 0; i < 4; i++) {
		const axQuat &q = joints[i].q;
		const axQuat &b = back[i].q;
		// q and -q are the same rotation and the conversion may return either, so a negative dot
		// product flips the sign before the comparison.
		const float sign = b.x * q.x + b.y * q.y + b.z * q.z + b.w * q.w < 0 ? -1.0f : 1.0f;
		EXPECT_TRUE((b * sign).Compare(q, 1e-5f)) << i;
		EXPECT_EQ(back[i].t, joints[i].t) << i;
	}
}

TEST(SimdGenericJoint, TransformAndUntransformAHierarchy) {
	// Joint 0 is the root; 1 and 3 hang from it, 2 from 1.
	const int parents[4] = {-1, 0, 1, 0};
	const axJointMat local[4] = {JointMat(axAngles(10, 20, 30), axVec3(1, 2, 3)),
		JointMat(axAngles(-40, 5, 60), axVec3(0, 1, 0)), JointMat(axAngles(0, 90, 0), axVec3(2, 0, 0)),
		JointMat(axAngles(45, 0, 45), axVec3(0, 0, -3))};
	axJointMat mats[4];
	std::copy(local, local + 4, mats);
	// The range 1 to 3 includes both ends and leaves out the root, which has no parent. Parents
	// stand before their children in the array, so joint 1 can already be in model space when
	// joint 2 needs it.
	generic.TransformJoints(mats, parents, 1, 3);
	EXPECT_TRUE(SameMat(mats[0], local[0], 0.0f));

	// A point in joint 2's frame reaches the model through joints 1 and 0.
	const axVec3 p(0.5f, -1.0f, 2.0f);
	const axVec3 expected = Apply(local[0], Apply(local[1], Apply(local[2], p)));
	EXPECT_TRUE(Apply(mats[2], p).Compare(expected, 1e-5f));
	// ToMat3 gives the transpose of R, which reverses the product: R0 R1 R2 becomes local 2 times
	// local 1 times local 0.
	EXPECT_TRUE(mats[2].ToMat3().Compare(local[2].ToMat3() * local[1].ToMat3() * local[0].ToMat3(), 1e-5f));

	// A child is undone with its parent's model matrix, so joint 2 has to be handled while joint 1
	// is still in model space.
	generic.UntransformJoints(mats, parents, 1, 3);
	for (int i = 0; i < 4; i++) {
		EXPECT_TRUE(SameMat(mats[i], local[i], 1e-5f)) << i;
	}

	// An empty range reads and writes nothing.
	generic.TransformJoints(mats, nullptr, 2, 1);
	generic.UntransformJoints(mats, nullptr, 3, 2);
}

TEST(SimdGenericJoint, TransformVertsFollowsTheLastWeightFlags) {
	const axJointMat joints[3] = {JointMat(axAngles(0, 90, 0), axVec3(1, 2, 3)),
		JointMat(axAngles(30, 0, 0), axVec3(-1, 0, 0)), JointMat(axAngles(0, 0, 0), axVec3(0, 0, 10))};
	const int stride = static_cast<int>(sizeof(axJointMat));
	// Vertex 0: one full weight on joint 0. Vertex 1: three weights on joints
	// 1, 2 and 0, the flag on the third.
	const axVec4 weights[4] = {axVec4(1, 0, 0, 1), axVec4(0.5f, 0.5f, 0, 0.5f), axVec4(0, 0, 0.25f, 0.25f),
		axVec4(1, 1, 1, 0.25f)};
	// One pair for each weight: the joint as a byte offset into the joint array, then a flag that
	// is nonzero on the vertex's last weight.
	const int index[8] = {0, 1, 1 * stride, 0, 2 * stride, 0, 0, 1};
	axDrawVert verts[3] = {};
	verts[0].st = axVec2(5, 6);
	// This vertex lies past the count of 2 and shows whether the transform runs on too far.
	verts[2].xyz = axVec3(-9, -9, -9);
	generic.TransformVerts(verts, 2, joints, weights, index, 4);

	EXPECT_TRUE(verts[0].xyz.Compare(Apply(joints[0], axVec3(1, 0, 0)), 1e-6f));
	EXPECT_EQ(verts[0].st, axVec2(5, 6));
	// w scales each joint's translation.
	auto weighted = [&](int w, int j) {
		const axVec4 &v = weights[w];
		// Apply adds the whole translation, so it is taken off and put back scaled by w. For
		// weight 2 on joint 2, which has no rotation, that is (0, 0, 0.25) + 0.25 * (0, 0, 10) =
		// (0, 0, 2.75).
		return Apply(joints[j], axVec3(v.x, v.y, v.z)) - joints[j].ToVec3() + joints[j].ToVec3() * v.w;
	};
	const axVec3 expected = weighted(1, 1) + weighted(2, 2) + weighted(3, 0);
	EXPECT_TRUE(verts[1].xyz.Compare(expected, 1e-5f));
	EXPECT_EQ(verts[2].xyz, axVec3(-9, -9, -9));

	generic.TransformVerts(verts, 0, joints, weights, index, 4);
	generic.TransformVerts(verts, -1, joints, weights, index, 4);
}

}
