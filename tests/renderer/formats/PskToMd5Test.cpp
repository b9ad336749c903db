// Converting PSK and PSA to MD5 records: wedges, weights, parents and animations.
#include <cstring>
#include <string>

#include "renderer/formats/Md5ConvertCommon.h"
#include "renderer/formats/PskModel.h"
#include "renderer/formats/PskToMd5.h"
#include "tests/renderer/formats/FormatsTest.h"

namespace {

// Clearing PSK_NAME_LENGTH + 1 bytes and then copying at most PSK_NAME_LENGTH leaves the last byte
// zero, so a longer name is cut but still terminated. The buffer must have room for that extra
// byte.
void SetName(char *out, const char *name) {
	std::memset(out, 0, PSK_NAME_LENGTH + 1);
	std::strncpy(out, name, PSK_NAME_LENGTH);
}

// Bones "b0" to "b2" in a chain one unit apart, two faces of the materials
// "skin" and "eyes" that share wedge 2, each point weighted to bone 0; a PSA
// of the same bones whose first animation moves "b0".
class PskToMd5Test : public FormatsTest {
protected:
	// Appends to the lists without clearing them, so a test that runs it again has to clear
	// whatever it wants rebuilt from nothing.
	void SetUp() override {
		for (int b = 0; b < 3; b++) {
			pskBone_t bone = {};
			SetName(bone.name, ("b" + std::to_string(b)).c_str());
			bone.parentIndex = b == 0 ? 0 : b - 1;
			// A bone's quaternion has w first, while the keys below have it last: {0, 0, 0, 1}
			// there is the same unturned pose.
			bone.orientation[0] = 1.0f;
			bone.position[2] = 1.0f;
			psk.bones.Append(bone);
		}
		for (int p = 0; p < 4; p++) {
			psk.points.Append(axVec3(static_cast<float>(p), 0, 0));
			pskWedge_t wedge = {};
			// Wedge p uses point p, which lies at x = p, so a skinned position tells which wedge a
			// vertex came from.
			wedge.pointIndex = static_cast<uint32_t>(p);
			psk.wedges.Append(wedge);
			psk.weights.Append({1.0f, p, 0});
		}
		for (const char *name : {"skin", "eyes"}) {
			pskMaterial_t material = {};
			SetName(material.name, name);
			psk.materials.Append(material);
		}
		psk.faces.Append({{0, 1, 2}, 0, 0, 0});
		psk.faces.Append({{2, 3, 1}, 1, 0, 0});
		psa.bones = psk.bones;
		psaAnimInfo_t info = {};
		SetName(info.action, "walk");
		info.totalBones = 3;
		// Three bones over two frames need 3 * 2 = 6 keys. The loop below writes them frame by
		// frame, so the key of bone b in frame f is at 3 * f + b.
		info.numRawFrames = 2;
		info.animRate = 30.0f;
		psa.animInfos.Append(info);
		// The record is reused, so "run" keeps the 3 bones and the rate of "walk"; no keys are
		// added for it.
		SetName(info.action, "run");
		info.numRawFrames = 1;
		psa.animInfos.Append(info);
		for (int f = 0; f < 2; f++) {
			for (int b = 0; b < 3; b++) {
				// Bone 0 goes from x = 0 to x = 4, while the other keys repeat the reference
				// position (0, 0, 1).
				psaAnimKey_t key = {{b == 0 ? 4.0f * f : 0.0f, 0, 1}, {0, 0, 0, 1}, 0};
				psa.keys.Append(key);
			}
		}
	}
	bool Mesh(int flags = 0) { return R_LoadPSK(psk, mesh, flags, nullptr, nullptr, -1.0f); }
	// Takes the mesh as Mesh() left it, so a test converts the mesh first, with the same flags.
	bool Anim(int flags = 0) { return PSA_ConvertMd5Anim(psa, psk, anim, mesh, flags, nullptr, nullptr, -1.0f); }

	axPskModel psk;
	axPsaAnim psa;
	axMd5MeshFile mesh;
	axMd5AnimFile anim;
};

}

// Weights that are not positive do not count: a zero beside four quarters stays within the limit
// of four, five positive ones exceed it, and a lone zero leaves the wedge with none.
TEST_F(PskToMd5Test, RawWeightsOfAWedgePointBecomeItsWeights) {
	const struct {
		const char *name;
		std::initializer_list<float> weights;
		bool converts;
		int numWeights;
		const char *warning;
	} cases[] = {
		{"five positive", {0.2f, 0.2f, 0.2f, 0.2f, 0.2f}, false, 0, "wedge weight num is overflow in wedge '0': 5"},
		{"a zero and four positive", {0.0f, 0.25f, 0.25f, 0.25f, 0.25f}, true, 4, nullptr},
		{"one half", {0.5f}, true, 1, "wedge '0' only 1 bone 'b1' but weight is not 1 '0.500000'"},
		{"two quarters", {0.25f, 0.25f}, true, 2, "wedge '0' weight sum is less than 1.0: 0.500000"},
		{"none positive", {0.0f}, false, 0, "wedge weight num is zero in wedge '0'"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		TestCommon().Clear();
		// Points 1 to 3 get a full weight on bone 0 and point 0 gets none, so the weights of the
		// case are all that wedge 0 has. SetNum(3) also drops those of the previous case.
		psk.weights.SetNum(3);
		for (int i = 0; i < 3; i++) {
			psk.weights[i] = {1.0f, i + 1, 0};
		}
		for (float w : c.weights) {
			psk.weights.Append({w, 0, 1});
		}
		mesh.Clear();
		EXPECT_EQ(c.converts, Mesh());
		if (c.warning) {
			EXPECT_TRUE(Warned(c.warning));
		}
		if (c.converts) {
			EXPECT_EQ(c.numWeights, mesh.meshes[0].verts[0].numWeights);
			EXPECT_EQ(1, mesh.meshes[0].weights[0].joint);
			// A lone weight is raised to 1, here from 0.5. Several are stored as read, so two
			// quarters stay 0.25 each although they sum to 0.5.
			EXPECT_FLOAT_EQ(c.numWeights == 1 ? 1.0f : 0.25f, mesh.meshes[0].weights[0].bias);
		}
	}
}

TEST_F(PskToMd5Test, AWedgeOfTwoMaterialsIsAVertexInEachMeshInTheFacesWinding) {
	ASSERT_TRUE(Mesh());
	ASSERT_EQ(2, mesh.meshes.Num());
	EXPECT_STREQ("skin", mesh.meshes[0].shader.Text());
	EXPECT_EQ(3, mesh.meshes[0].verts.Num());
	EXPECT_EQ(3, mesh.meshes[1].verts.Num());
	// Indexes count within a mesh, in the order in which its faces first use a wedge: {2, 3, 1}
	// becomes vertexes 0, 1 and 2 of the second mesh.
	const int first[3] = {0, 1, 2}, second[3] = {0, 1, 2};
	for (int k = 0; k < 3; k++) {
		EXPECT_EQ(first[k], mesh.meshes[0].tris[0].indexes[k]);
		EXPECT_EQ(second[k], mesh.meshes[1].tris[0].indexes[k]);
	}
	// Wedge 2 is the first vertex of the eyes, with its own copy of weights.
	axList<axMd5JointTransform> transforms;
	mesh.BuildJointTransforms(transforms);
	EXPECT_TRUE(R_Md5SkinnedPosition(mesh.meshes[1], mesh.meshes[1].verts[0], transforms).Compare(axVec3(2, 0, 0), 1e-5f));
	EXPECT_EQ(3, mesh.meshes[1].weights.Num());
}

TEST_F(PskToMd5Test, ParentsMustBeEarlierBonesAndLaterRootsHangFromJointZero) {
	// Parent 2 is the bone itself and 3 is one past the last bone; both are refused. A parent of
	// -1 is accepted with a warning and ends at joint 0, the same parent that the last case names
	// outright.
	const struct {
		int parent;
		bool converts;
		const char *warning;
	} cases[] = {
		{2, false, "R_LoadPSK: '2' has bone 'b2' with bad parent index 2 while numBones is 3"},
		{3, false, "R_LoadPSK: '2' has bone 'b2' with bad parent index 3 while numBones is 3"},
		{-1, true, "Has more root bone: 2"},
		{0, true, nullptr},
	};
	for (const auto &c : cases) {
		TestCommon().Clear();
		psk.bones[2].parentIndex = c.parent;
		mesh.Clear();
		EXPECT_EQ(c.converts, Mesh()) << c.parent;
		if (c.warning) {
			EXPECT_TRUE(Warned(c.warning)) << c.parent;
		}
		if (c.converts) {
			EXPECT_EQ(0, mesh.joints[2].parent);
		}
	}
	// Bone 0's own parent is ignored.
	psk.bones[2].parentIndex = 1;
	psk.bones[0].parentIndex = -7;
	EXPECT_TRUE(Mesh());
}

TEST_F(PskToMd5Test, AWeightBoneOrPointOutsideItsListIsRefused) {
	psk.weights[1].boneIndex = 3;
	EXPECT_FALSE(Mesh());
	EXPECT_TRUE(Printed("psk: weight bone index 3 out of range"));
	// Writing the whole weight puts the bone index back to 0, so the second refusal comes from the
	// point alone. With four points, 4 is the first index past the end.
	psk.weights[1] = {1.0f, 4, 0};
	EXPECT_FALSE(Mesh());
	EXPECT_TRUE(Printed("psk: weight point index 4 out of range"));
}

TEST_F(PskToMd5Test, ThePsaFirstAnimationMatchesBonesByExactName) {
	ASSERT_TRUE(Mesh());
	SetName(psa.bones[1].name, "B1");
	ASSERT_TRUE(Anim());
	EXPECT_EQ(30, anim.frameRate);
	ASSERT_EQ(2, anim.frames.Num());
	EXPECT_TRUE(anim.frames[1].joints[0].origin.Compare(axVec3(4, 0, 1)));
	EXPECT_EQ(1u, TestCommon().warnings.size());
	EXPECT_TRUE(Warned("Bone not found in psa: b1"));
	// The reference pose of the PSK bone.
	EXPECT_TRUE(anim.frames[1].joints[1].origin.Compare(axVec3(0, 0, 1)));
	// With no bones in the animation no key applies, so joint 0 also falls back to its reference
	// pose at x = 0 instead of the key's x = 4.
	psa.animInfos[0].totalBones = 0;
	ASSERT_TRUE(Anim());
	EXPECT_TRUE(anim.frames[1].joints[0].origin.Compare(axVec3(0, 0, 1)));
}

TEST_F(PskToMd5Test, ShortKeysOrBonesAndEmptyAnimationsAreRefused) {
	ASSERT_TRUE(Mesh());
	// The keys needed are bones times frames, and 3 * 0x7fffffff = 6442450941 shows that the
	// product must not wrap at 32 bits. Zero bones still need one key a frame. A bone list shorter
	// than totalBones gives the same message even though the 6 keys suffice.
	const struct {
		const char *name;
		void (*damage)(axPsaAnim &);
		const char *message;
	} cases[] = {
		{"keys", [](axPsaAnim &p) { p.keys.SetNum(5); }, "PSA animation 'walk' has 5 keys, needs 6"},
		{"bones", [](axPsaAnim &p) { p.bones.SetNum(2); }, "PSA animation 'walk' has 6 keys, needs 6"},
		{"frames", [](axPsaAnim &p) { p.animInfos[0].numRawFrames = 0; }, "Animation 'walk' has no frames"},
		{"huge", [](axPsaAnim &p) { p.animInfos[0].numRawFrames = 0x7fffffff; }, "needs 6442450941"},
		{"frames without bones",
			[](axPsaAnim &p) {
				p.animInfos[0].totalBones = 0;
				p.animInfos[0].numRawFrames = 0x7fffffff;
			},
			"PSA animation 'walk' has 6 keys, needs 2147483647"},
		{"animations", [](axPsaAnim &p) { p.animInfos.SetNum(0); }, "Animation '' has no frames"},
	};
	for (const auto &c : cases) {
		psa.Clear();
		TestCommon().Clear();
		// Runs after psa.Clear() and before the damage, so a case starts from an undamaged PSA.
		SetUp();
		c.damage(psa);
		EXPECT_FALSE(Anim()) << c.name;
		EXPECT_TRUE(Printed(c.message)) << c.name << TestCommon().printed;
	}
}

TEST_F(PskToMd5Test, TheFirstBoneIsMirroredInTheAnimationAsInTheMeshUnderAnAddedOrigin) {
	// A first bone turned about x, its keys holding the same turn.
	psk.bones[0].orientation[0] = 0.8f;
	psk.bones[0].orientation[1] = 0.6f;
	psa.bones = psk.bones;
	// The keys of bone 0 are at 0 and 3. The turn is the same 0.8 and 0.6 as the bone's, with w
	// moved to the end.
	for (int f = 0; f < 2; f++) {
		psa.keys[3 * f].orientation[0] = 0.6f;
		psa.keys[3 * f].orientation[3] = 0.8f;
	}
	for (int flags : {0, MD5CONVERT_ADD_ORIGIN}) {
		mesh.Clear();
		ASSERT_TRUE(Mesh(flags));
		ASSERT_TRUE(Anim(flags));
		const int root = flags ? 1 : 0;
		axQuat bind = mesh.joints[root].orientation;
		// A quaternion and its negative are the same turn. Only x, y and z are compared, so the
		// sign with w not negative has to be chosen first.
		bind = bind.w < 0.0f ? -bind : bind;
		EXPECT_TRUE(anim.frames[0].joints[root].orientation.Compare(axCQuat(bind.x, bind.y, bind.z), 1e-5f)) << flags;
		EXPECT_TRUE(anim.frames[1].joints[root + 1].orientation.Compare(anim.baseFrame[root + 1].orientation, 1e-5f));
	}
}
