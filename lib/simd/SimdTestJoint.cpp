// The self-test of joint blending, conversions, chains and skinning.
#include "lib/simd/SimdTest.h"

#include <vector>

#include "framework/Common.h"
#include "lib/geometry/DrawVert.h"
#include "lib/math/Angles.h"
#include "lib/math/JointTransform.h"

namespace axSIMDTest {

namespace {

// Checks the joint operations of axSIMDProcessor by running each on fixed random input and
// comparing two sets of results. Each test seeds its own generator with TEST_SEED, builds the
// input once and hands TestOperation two lambdas: one runs the operation on a given processor into
// slot r, the other compares slot 0 with slot 1 within a tolerance. Operations that work in place
// get a fresh copy of the input in every run. Since each test reseeds, the order of the calls in
// TestJoints does not change their input.
constexpr int N = TEST_ELEMENTS;

// Pitch, yaw and roll of up to half a turn each.
axAngles RandomRotation(axLinearRandom &random) {
	axAngles angles;
	// Separate statements fix the order of the three draws. As arguments of one call they could be
	// evaluated in any order, and the data would differ between compilers.
	angles.pitch = SignedRandom(random, 180.0f);
	angles.yaw = SignedRandom(random, 180.0f);
	angles.roll = SignedRandom(random, 180.0f);
	return angles;
}

axJointQuat RandomJointQuat(axLinearRandom &random) {
	axJointQuat joint;
	joint.q = RandomRotation(random).ToQuat();
	joint.t = RandomVector(random, 10.0f);
	return joint;
}

axJointMat RandomJointMat(axLinearRandom &random, float translationScale) {
	axJointMat joint;
	joint.SetRotation(RandomRotation(random).ToMat3());
	joint.SetTranslation(RandomVector(random, translationScale));
	return joint;
}

bool SameJointMats(const axJointMat *a, const axJointMat *b, int count) {
	// Reads the array as one run of floats, 12 to a joint, so axJointMat must stay 12 floats
	// without padding.
	return AllNear(a->ToFloatPtr(), b->ToFloatPtr(), count * 12, 0.0001f);
}

void TestBlendJoints() {
	axLinearRandom random(TEST_SEED);
	std::vector<axJointQuat> joints(N), targets(N);
	std::vector<int> index(N);
	for (int i = 0; i < N; i++) {
		joints[i] = RandomJointQuat(random);
		targets[i] = RandomJointQuat(random);
		// The identity index makes the blend cover all N joints in order.
		index[i] = i;
	}
	std::vector<axJointQuat> work[2] = {std::vector<axJointQuat>(N), std::vector<axJointQuat>(N)};
	TestOperation(
		"BlendJoints()", N,
		[&](axSIMDProcessor *p, int r) {
			// The blend overwrites its joints, so a second run without this copy would start from
			// blended ones.
			work[r] = joints;
			p->BlendJoints(work[r].data(), targets.data(), 0.3f, index.data(), N);
		},
		[&]() {
			return EveryElement(N, [&](int i) {
				// The quaternions get ten times the tolerance of the translations.
				return AllNear(&work[0][i].t, &work[1][i].t, 1, 0.001f) &&
					   AllNear(&work[0][i].q, &work[1][i].q, 1, 0.01f);
			});
		});
}

void TestConvertJointQuatsToJointMats() {
	axLinearRandom random(TEST_SEED);
	std::vector<axJointQuat> joints(N);
	for (axJointQuat &joint : joints) {
		joint = RandomJointQuat(random);
	}
	std::vector<axJointMat> mats[2] = {std::vector<axJointMat>(N), std::vector<axJointMat>(N)};
	TestOperation(
		"ConvertJointQuatsToJointMats()", N,
		[&](axSIMDProcessor *p, int r) { p->ConvertJointQuatsToJointMats(mats[r].data(), joints.data(), N); },
		[&]() { return SameJointMats(mats[0].data(), mats[1].data(), N); });
}

void TestConvertJointMatsToJointQuats() {
	axLinearRandom random(TEST_SEED);
	std::vector<axJointMat> mats(N);
	for (axJointMat &mat : mats) {
		// The matrix is built from angles, so it is a pure rotation and has a matching quaternion.
		mat = RandomJointMat(random, 10.0f);
	}
	std::vector<axJointQuat> quats[2] = {std::vector<axJointQuat>(N), std::vector<axJointQuat>(N)};
	TestOperation(
		"ConvertJointMatsToJointQuats()", N,
		[&](axSIMDProcessor *p, int r) { p->ConvertJointMatsToJointQuats(quats[r].data(), mats.data(), N); },
		[&]() {
			return EveryElement(N, [&](int i) {
				if (!AllNear(&quats[0][i].q, &quats[1][i].q, 1, 0.0001f)) {
					axLib::common->Printf("ConvertJointMatsToJointQuats: broken q %i\n", i);
					return false;
				}
				if (!AllNear(&quats[0][i].t, &quats[1][i].t, 1, 0.0001f)) {
					axLib::common->Printf("ConvertJointMatsToJointQuats: broken t %i\n", i);
					return false;
				}
				return true;
			});
		});
}

// A chain of N + 1 joints, each the child of the one before it.
void TestJointChain(const char *text, void (axSIMDProcessor::*op)(axJointMat *, const int *, int, int)) {
	axLinearRandom random(TEST_SEED);
	std::vector<axJointMat> mats(N + 1);
	std::vector<int> parents(N + 1);
	for (int i = 0; i <= N; i++) {
		mats[i] = RandomJointMat(random, 2.0f);
		// Joint 0 gets parent -1, which is no valid index. The operation is therefore given joints
		// 1 to N, and the check skips joint 0 as well.
		parents[i] = i - 1;
	}
	std::vector<axJointMat> work[2];
	TestOperation(
		text, N,
		[&](axSIMDProcessor *p, int r) {
			// The operation changes the matrices in place, so each run must start again from the
			// unchanged chain.
			work[r] = mats;
			(p->*op)(work[r].data(), parents.data(), 1, N);
		},
		[&]() { return SameJointMats(work[0].data() + 1, work[1].data() + 1, N); });
}

void TestTransformVerts() {
	constexpr int JOINTS = 64;
	constexpr int VERTS = N / 2;
	axLinearRandom random(TEST_SEED);
	std::vector<axJointMat> joints(JOINTS);
	for (axJointMat &joint : joints) {
		joint = RandomJointMat(random, 2.0f);
	}
	// Two weights per vertex, both on joint v / 8.
	std::vector<axVec4> weights(N);
	std::vector<int> index(N * 2);
	for (int k = 0; k < N; k++) {
		weights[k].x = SignedRandom(random, 2.0f);
		weights[k].y = SignedRandom(random, 2.0f);
		weights[k].z = SignedRandom(random, 2.0f);
		weights[k].w = SignedRandom(random, 1.0f);
		// The joint is stored as a byte offset, not an index: weights 16 to 31 get 1 *
		// sizeof(axJointMat). The highest joint is (N - 1) / 16, so JOINTS = 64 is enough only
		// while N is at most 1024.
		index[k * 2 + 0] = (k / 16) * static_cast<int>(sizeof(axJointMat));
		// The second entry is 1 on the last weight of a vertex: weights 0 and 1 get 0 and 1, which
		// closes vertex 0.
		index[k * 2 + 1] = k % 2;
	}
	std::vector<axDrawVert> verts[2] = {std::vector<axDrawVert>(VERTS), std::vector<axDrawVert>(VERTS)};
	TestOperation(
		"TransformVerts()", N,
		[&](axSIMDProcessor *p, int r) {
			p->TransformVerts(verts[r].data(), VERTS, joints.data(), weights.data(), index.data(), N);
		},
		[&]() {
			// Only the positions are compared, not the other members of axDrawVert.
			return EveryElement(VERTS, [&](int v) { return AllNear(&verts[0][v].xyz, &verts[1][v].xyz, 1, 0.5f); });
		});
}

}

void TestJoints() {
	TestBlendJoints();
	TestConvertJointQuatsToJointMats();
	TestConvertJointMatsToJointQuats();
	TestJointChain("TransformJoints()", &axSIMDProcessor::TransformJoints);
	TestJointChain("UntransformJoints()", &axSIMDProcessor::UntransformJoints);
	TestTransformVerts();
}

}
