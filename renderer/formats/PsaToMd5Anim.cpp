// A PSA's first animation converted into an md5anim.
#include "framework/Common.h"
#include "lib/core/HashTable.h"
#include "renderer/formats/Md5ConvertCommon.h"
#include "renderer/formats/PskModel.h"
#include "renderer/formats/PskToMd5.h"

namespace {

// The first animation's bones and keys inside the PSA's lists. A frame
// counts as one key at least, so that a count of frames without any data
// behind it makes no frames.
bool KeysInside(const axPsaAnim &psa, const psaAnimInfo_t &info) {
	const long long needs = static_cast<long long>(info.numRawFrames) * (info.totalBones > 1 ? info.totalBones : 1);
	if (info.totalBones < 0 || info.totalBones > psa.bones.Num() || needs > psa.keys.Num()) {
		axLib::common->Printf("PSA animation '%s' has %d keys, needs %lld\n", info.action, psa.keys.Num(), needs);
		return false;
	}
	return true;
}

}

bool PSA_ConvertMd5Anim(const axPsaAnim &psa, const axPskModel &psk, axMd5AnimFile &anim, const axMd5MeshFile &mesh,
	int flags, const axVec3 *offset, const axMat3 *rotation, float scale) {
	const axMd5ConvertRules options(flags, offset, rotation, scale);
	if (psa.animInfos.Num() < 1) {
		return R_Md5AnimHasFrames("", 0);
	}
	const psaAnimInfo_t &info = psa.animInfos[0];
	if (!R_Md5AnimHasFrames(info.action, info.numRawFrames) || !KeysInside(psa, info)) {
		return false;
	}
	if (mesh.joints.Num() != psk.bones.Num() + options.FirstJoint()) {
		axLib::common->Printf("PSA animation '%s' does not match the mesh's %d joints\n", info.action,
			mesh.joints.Num());
		return false;
	}
	R_Md5AnimStart(anim, mesh, options.CommandLine("Convert from unreal psa file: "), R_Md5FrameRate(info.animRate),
		info.numRawFrames);
	// A later bone of a name replaces the earlier one.
	axHashTable<int> bones;
	for (int b = 0; b < info.totalBones; b++) {
		bones.Set(psa.bones[b].name, b);
	}
	// Joints are looked up by their PSK bone's name, so that the root renamed
	// "origin" still finds its keys.
	R_Md5AnimConvertFrames(anim, mesh, options, [&](int f, int j, axVec3 &t, axQuat &q) {
		const int boneIndex = j - options.FirstJoint();
		const pskBone_t &bone = psk.bones[boneIndex];
		const int *b = bones.Get(bone.name);
		if (b) {
			const psaAnimKey_t &key = psa.keys[f * info.totalBones + *b];
			t.Set(key.position[0], key.position[1], key.position[2]);
			q.Set(key.orientation[0], key.orientation[1], key.orientation[2], key.orientation[3]);
		} else {
			if (f == 0) {
				axLib::common->Warning("Bone not found in psa: %s", bone.name);
			}
			t.Set(bone.position[0], bone.position[1], bone.position[2]);
			q.Set(bone.orientation[1], bone.orientation[2], bone.orientation[3], bone.orientation[0]);
		}
		// The first bone is mirrored as the mesh mirrors it.
		q = boneIndex == 0 ? axQuat(q.x, -q.y, q.z, q.w) : axQuat(-q.x, -q.y, -q.z, q.w);
	});
	return true;
}
