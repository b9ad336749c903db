// Building an animator's frame: blending the channels, the figure pose,
// joint modifiers and the walk that carries joints into model space.
#include <cstring>
#include <type_traits>

#include "framework/CVarSystem.h"
#include "game/GameWorld.h"
#include "game/anim/Animator.h"
#include "game/anim/MD5Anim.h"
#include "game/entities/entity/Entity.h"
#include "game/framework/GameCVars.h"
#include "lib/core/WorkMemory.h"
#include "lib/simd/Simd.h"
#include "renderer/models/Model.h"

namespace {

// The joints below the root are concatenated with their parents in runs
// between the modified ones. Modifier mod, on joint jointOf(mod), places its
// joint by apply(mod, j, over): after the joint's own concatenation when
// over = concatenated(mod), instead of it otherwise. The root, already in
// model space, is the caller's.
template <class JointOf, class Concatenated, class Apply>
void WalkModifiedJoints(axJointMat *jointList, int numJoints, const int *parents, int numMods, JointOf jointOf,
	Concatenated concatenated, Apply apply) {
	int mod = numMods && jointOf(0) == 0 ? 1 : 0;
	int first = 1;
	for (; mod < numMods; mod++) {
		const int j = jointOf(mod);
		if (j >= numJoints) {
			break;
		}
		const bool over = concatenated(mod);
		SIMDProcessor->TransformJoints(jointList, parents, first, over ? j : j - 1);
		apply(mod, j, over);
		first = j + 1;
	}
	SIMDProcessor->TransformJoints(jointList, parents, first, numJoints - 1);
}

// A joint and its parent in the row-vector convention: a point p of the
// joint's space lies at p * axis + origin.
struct jointFrame_t {
	axMat3 axis;
	axVec3 origin;
};

jointFrame_t FrameOf(const axJointMat &joint) {
	return {joint.ToMat3(), joint.ToVec3()};
}

void SetFrame(axJointMat &joint, const axMat3 &axis, const axVec3 &origin) {
	joint.SetRotation(axis);
	joint.SetTranslation(origin);
}

bool ModelSpaceKind(int kind) {
	return kind == JMK_NONE || kind == JMK_ADD_MODEL || kind == JMK_SET_MODEL;
}

// Whether the modifier only lays model-space values over the joint
// concatenated with its parent, as the look and eye joints' do.
bool OverConcatenation(const axJointMod &mod) {
	return ModelSpaceKind(mod.axisKind) && ModelSpaceKind(mod.posKind);
}

// The joint's orientation A (the transpose of its R) times m, written back
// as R: each element summed as axMat3's product sums it, without the copies
// in and out of an axMat3.
void RotateInModelSpace(axJointMat &joint, const axMat3 &m) {
	float *r = joint.mat;
	float product[9];
	for (int i = 0; i < 3; i++) {
		for (int j = 0; j < 3; j++) {
			product[j * 3 + i] = r[0 * 4 + i] * m[0][j] + r[1 * 4 + i] * m[1][j] + r[2 * 4 + i] * m[2][j];
		}
	}
	for (int j = 0; j < 3; j++) {
		for (int i = 0; i < 3; i++) {
			r[j * 4 + i] = product[j * 3 + i];
		}
	}
}

// A model-space modifier on a joint already concatenated with its parent.
void ApplyModelSpaceMod(const axJointMod &mod, axJointMat &joint) {
	if (mod.axisKind == JMK_ADD_MODEL) {
		RotateInModelSpace(joint, mod.axis);
	} else if (mod.axisKind == JMK_SET_MODEL) {
		joint.SetRotation(mod.axis);
	}
	if (mod.posKind == JMK_ADD_MODEL) {
		joint.SetTranslation(joint.ToVec3() + mod.pos);
	} else if (mod.posKind == JMK_SET_MODEL) {
		joint.SetTranslation(mod.pos);
	}
}

// Any other modifier on a joint below the root, from the joint's
// parent-relative values and its parent's model-space ones. A kind outside
// the table leaves that half parent-relative.
void ApplyJointMod(const axJointMod &mod, axJointMat &joint, const axJointMat &parentJoint) {
	const jointFrame_t local = FrameOf(joint);
	const jointFrame_t parent = FrameOf(parentJoint);
	axMat3 axis = local.axis;
	switch (mod.axisKind) {
	case JMK_NONE:
		axis = local.axis * parent.axis;
		break;
	case JMK_ADD_LOCAL:
		axis = mod.axis * local.axis * parent.axis;
		break;
	case JMK_SET_LOCAL:
		axis = mod.axis * parent.axis;
		break;
	case JMK_ADD_MODEL:
		axis = local.axis * parent.axis * mod.axis;
		break;
	case JMK_SET_MODEL:
		axis = mod.axis;
		break;
	}
	axVec3 origin = local.origin;
	switch (mod.posKind) {
	case JMK_NONE:
		origin = parent.origin + local.origin * parent.axis;
		break;
	case JMK_ADD_LOCAL:
		origin = parent.origin + (local.origin + mod.pos) * parent.axis;
		break;
	case JMK_SET_LOCAL:
		origin = parent.origin + mod.pos * parent.axis;
		break;
	case JMK_ADD_MODEL:
		origin = parent.origin + local.origin * parent.axis + mod.pos;
		break;
	case JMK_SET_MODEL:
		origin = mod.pos;
		break;
	}
	SetFrame(joint, axis, origin);
}

void ApplyRootMod(const axJointMod &mod, axJointMat &joint) {
	jointFrame_t root = FrameOf(joint);
	switch (mod.axisKind) {
	case JMK_ADD_LOCAL:
		root.axis = mod.axis * root.axis;
		break;
	case JMK_ADD_MODEL:
		root.axis = root.axis * mod.axis;
		break;
	case JMK_SET_LOCAL:
	case JMK_SET_MODEL:
		root.axis = mod.axis;
		break;
	}
	switch (mod.posKind) {
	case JMK_ADD_LOCAL:
		root.origin += mod.pos;
		break;
	case JMK_SET_LOCAL:
	case JMK_ADD_MODEL:
	case JMK_SET_MODEL:
		root.origin = mod.pos;
		break;
	}
	SetFrame(joint, root.axis, root.origin);
}

// A figure's pose on a joint concatenated with its parent, or on the root.
void ApplyAFPoseMod(const axAFPoseJointMod &mod, axJointMat &joint) {
	if (mod.kind == AFPM_AXIS || mod.kind == AFPM_BOTH) {
		joint.SetRotation(mod.axis);
	}
	if (mod.kind == AFPM_ORIGIN || mod.kind == AFPM_BOTH) {
		joint.SetTranslation(mod.origin);
	}
}

}  // namespace

bool axAnimator::SkeletonsAgree() const {
	const int modelJoints = modelDef->ModelHandle()->NumJoints();
	return modelJoints == modelDef->NumJoints() && modelJoints == numJoints && joints;
}

bool axAnimator::BlendChannels(int currentTime, int numPoseJoints, axJointQuat *pose, bool debugInfo) const {
	bool hasAnim = false;
	float baseWeight = 0.0f;
	for (const axAnimBlend &blend : channels[ANIMCHANNEL_ALL]) {
		if (blend.BlendAnim(currentTime, ANIMCHANNEL_ALL, numPoseJoints, pose, baseWeight, removeOriginOffset, false,
				debugInfo)) {
			hasAnim = true;
		}
		if (baseWeight >= 1.0f) {
			break;
		}
	}
	// A full-weight "all" hides the other body channels; the eyelids lay
	// their own weight over whatever is there.
	if (baseWeight < 1.0f) {
		for (int channel = ANIMCHANNEL_TORSO; channel <= ANIMCHANNEL_HEAD; channel++) {
			if (!modelDef->NumJointsOnChannel(channel)) {
				continue;
			}
			float weight = baseWeight;
			for (const axAnimBlend &blend : channels[channel]) {
				if (blend.BlendAnim(currentTime, channel, numPoseJoints, pose, weight, removeOriginOffset, false,
						debugInfo)) {
					hasAnim = true;
					if (weight >= 1.0f) {
						break;
					}
				}
			}
			if (debugInfo && !AFPoseJoints.Num() && weight == 0.0f) {
				gameLocal.Printf("%d: %s using default pose in model '%s'\n", gameLocal.time,
					animChannelNames[channel], modelDef->ModelName());
			}
		}
	}
	if (modelDef->NumJointsOnChannel(ANIMCHANNEL_EYELIDS)) {
		float weight = baseWeight;
		for (const axAnimBlend &blend : channels[ANIMCHANNEL_EYELIDS]) {
			if (blend.BlendAnim(currentTime, ANIMCHANNEL_EYELIDS, numPoseJoints, pose, weight, removeOriginOffset,
					true, debugInfo)) {
				hasAnim = true;
				if (weight >= 1.0f) {
					break;
				}
			}
		}
	}
	return hasAnim;
}

void axAnimator::TransformJoints(axJointMat *jointList, int num, const axList<axJointMod *> &mods) const {
	if (mods.Num() && mods[0]->jointNum == 0) {
		ApplyRootMod(*mods[0], jointList[0]);
	}
	jointList[0].SetTranslation(jointList[0].ToVec3() + modelDef->GetOffset());
	const int *parents = modelDef->JointParents();
	WalkModifiedJoints(
		jointList, num, parents, mods.Num(), [&](int mod) { return mods[mod]->jointNum; },
		[&](int mod) { return OverConcatenation(*mods[mod]); },
		[&](int mod, int j, bool over) {
			if (over) {
				ApplyModelSpaceMod(*mods[mod], jointList[j]);
			} else {
				ApplyJointMod(*mods[mod], jointList[j], jointList[parents[j]]);
			}
		});
}

bool axAnimator::CreateFrame(int currentTime, bool force) {
	// A skipped cinematic fast-forwards its frames: nobody sees their poses.
	if (gameLocal.inCinematic && gameLocal.skipCinematic) {
		return false;
	}
	if (!modelDef || !modelDef->ModelHandle()) {
		return false;
	}
	if (!force && !cvarSystem->GetCVarInteger("r_showSkel")) {
		if (lastTransformTime == currentTime) {
			return false;
		}
		if (lastTransformTime != -1 && !finalFramePending && !AFPoseActive(currentTime) &&
			!IsAnimating(currentTime)) {
			return false;
		}
	}
	// "reloadDecls" and "reloadModels" can change a skeleton under a live
	// animator: the joints follow the new rest pose before anything is
	// posed, and a figure's pose of the old skeleton goes.
	if (!SkeletonsAgree()) {
		ClearAFPose();
		BuildRestPose();
		if (!SkeletonsAgree()) {
			return false;
		}
	}
	lastTransformTime = currentTime;
	finalFramePending = false;

	const bool debugInfo = entity && (g_debugAnim.GetInteger() == entity->entityNumber || g_debugAnim.GetInteger() == -2);
	if (debugInfo) {
		gameLocal.Printf("---------------\n%d: entity '%s':\n", gameLocal.time, entity->GetName());
		gameLocal.Printf("model '%s':\n", modelDef->ModelName());
	}

	const bool figurePose = AFPoseJoints.Num() && AFPoseJointFrame.Num() == numJoints;
	const axJointQuat *basePose = figurePose ? AFPoseJointFrame.Ptr() : modelDef->ModelHandle()->GetDefaultPose();
	if (!basePose) {
		return false;
	}
	if (!BlendedJoints(currentTime, basePose, figurePose, debugInfo)) {
		// Nothing poses the joints: when the last animation or modifier has
		// just gone they fall back to the rest pose.
		if (!jointsPosed) {
			return false;
		}
		ForgetBlend();
		modelDef->WriteDefaultPose(joints, removeOriginOffset);
		jointsPosed = false;
		return true;
	}
	TransformJoints(joints, numJoints, jointMods);
	jointsPosed = true;
	return true;
}

// The kept channels are compared and copied as bytes.
static_assert(std::is_trivially_copyable<axAnimBlend>::value, "axAnimBlend is copied as bytes");

bool axAnimator::BlendHolds(int currentTime, const axJointQuat *basePose) const {
	return blendedTime == currentTime && blendedBasePose == basePose &&
		   blendedRemoveOriginOffset == removeOriginOffset && blendedJoints.Num() == numJoints &&
		   std::memcmp(static_cast<const void *>(blendedChannels), static_cast<const void *>(channels),
			   sizeof(channels)) == 0;
}

bool axAnimator::BlendedJoints(int currentTime, const axJointQuat *basePose, bool figurePose, bool debugInfo) {
	const size_t jointBytes = static_cast<size_t>(numJoints) * sizeof(axJointMat);
	// A figure's pose, which its owner changes unseen, and the debug report
	// are blended afresh.
	const bool keep = !figurePose && !debugInfo;
	if (keep && BlendHolds(currentTime, basePose)) {
		if (!blendedAnything && !jointMods.Num()) {
			return false;
		}
		std::memcpy(static_cast<void *>(joints), blendedJoints.Ptr(), jointBytes);
		return true;
	}
	keepBlends = keepBlends || lastBlendTime == currentTime;
	lastBlendTime = currentTime;
	ForgetBlend();

	axWorkScope scope;
	axJointQuat *pose = AX_WORK_ARRAY(scope, axJointQuat, numJoints);
	std::memcpy(static_cast<void *>(pose), basePose, static_cast<size_t>(numJoints) * sizeof(axJointQuat));
	const bool hasAnim = BlendChannels(currentTime, numJoints, pose, debugInfo);
	if (figurePose) {
		BlendAFPose(pose);
	} else if (!hasAnim && !jointMods.Num()) {
		return false;
	}
	SIMDProcessor->ConvertJointQuatsToJointMats(joints, pose, numJoints);
	if (keep && keepBlends) {
		blendedJoints.SetNum(numJoints, false);
		std::memcpy(static_cast<void *>(blendedJoints.Ptr()), joints, jointBytes);
		std::memcpy(static_cast<void *>(blendedChannels), static_cast<const void *>(channels), sizeof(channels));
		blendedTime = currentTime;
		blendedAnything = hasAnim;
		blendedBasePose = basePose;
		blendedRemoveOriginOffset = removeOriginOffset;
	}
	return true;
}

int axAnimator::FindJointMod(int joint) const {
	int low = 0;
	int high = jointMods.Num();
	while (low < high) {
		const int mid = (low + high) / 2;
		if (jointMods[mid]->jointNum < joint) {
			low = mid + 1;
		} else {
			high = mid;
		}
	}
	return low;
}

axJointMod &axAnimator::JointModFor(int joint) {
	// Joints set every frame are set in the same order, as the head's are:
	// the modifier after the last one found is tried first.
	int index = nextJointMod < jointMods.Num() ? nextJointMod : 0;
	if (index >= jointMods.Num() || jointMods[index]->jointNum != joint) {
		index = FindJointMod(joint);
		if (index == jointMods.Num() || jointMods[index]->jointNum != joint) {
			axJointMod *mod = new axJointMod;
			mod->jointNum = joint;
			jointMods.Insert(mod, index);
		}
	}
	nextJointMod = index + 1;
	return *jointMods[index];
}

void axAnimator::SetJointPos(int joint, int kind, const axVec3 &pos) {
	if (!modelDef || !modelDef->ModelHandle() || joint < 0 || joint >= numJoints) {
		return;
	}
	axJointMod &mod = JointModFor(joint);
	mod.pos = pos;
	mod.posKind = kind;
	WakeEntity();
	ForceUpdate();
}

void axAnimator::SetJointAxis(int joint, int kind, const axMat3 &mat) {
	if (!modelDef || !modelDef->ModelHandle() || joint < 0 || joint >= numJoints) {
		return;
	}
	axJointMod &mod = JointModFor(joint);
	mod.axis = mat;
	mod.axisKind = kind;
	WakeEntity();
	ForceUpdate();
}

void axAnimator::ClearJoint(int joint) {
	if (!modelDef || !modelDef->ModelHandle() || joint < 0 || joint >= numJoints) {
		return;
	}
	const int index = FindJointMod(joint);
	if (index < jointMods.Num() && jointMods[index]->jointNum == joint) {
		delete jointMods[index];
		jointMods.RemoveIndex(index);
		ForceUpdate();
	}
}

void axAnimator::ClearAllJoints() {
	if (jointMods.Num()) {
		ForceUpdate();
	}
	for (int i = 0; i < jointMods.Num(); i++) {
		delete jointMods[i];
	}
	jointMods.Clear();
}

void axAnimator::InitAFPose() {
	if (!modelDef) {
		return;
	}
	const int num = modelDef->NumJoints();
	AFPoseJoints.SetNum(num, false);
	AFPoseJoints.SetNum(0, false);
	const int oldFrames = AFPoseJointFrame.Num();
	AFPoseJointMods.SetNum(num, false);
	AFPoseJointFrame.SetNum(num, false);
	for (int i = oldFrames; i < num; i++) {
		AFPoseJointFrame[i].q.Set(0.0f, 0.0f, 0.0f, 1.0f);
		AFPoseJointFrame[i].t.Zero();
	}
}

void axAnimator::SetAFPoseJointMod(int joint, int kind, const axMat3 &axis, const axVec3 &origin) {
	// Callers pass the joints of the pose InitAFPose sized; others would lie past the lists.
	if (joint < 0 || joint >= AFPoseJointMods.Num() || joint >= AFPoseJointFrame.Num()) {
		return;
	}
	AFPoseJointMods[joint].kind = kind;
	AFPoseJointMods[joint].axis = axis;
	AFPoseJointMods[joint].origin = origin;
	int low = 0;
	int high = AFPoseJoints.Num();
	while (low < high) {
		const int mid = (low + high) / 2;
		if (AFPoseJoints[mid] < joint) {
			low = mid + 1;
		} else {
			high = mid;
		}
	}
	if (low == AFPoseJoints.Num() || AFPoseJoints[low] != joint) {
		AFPoseJoints.Insert(joint, low);
	}
}

void axAnimator::FinishAFPose(int animNum, const axBounds &bounds, int time) {
	const axAnim *anim = GetAnim(animNum);
	if (!anim || !modelDef->NumJoints()) {
		return;
	}
	const int num = modelDef->NumJoints();
	const axMD5Anim *md5Anim = anim->MD5Anim(0);
	if (md5Anim->NumJoints() != num) {
		gameLocal.Warning("Model '%s' has different # of joints than anim '%s'", modelDef->ModelName(),
			md5Anim->Name());
		return;
	}
	if (AFPoseJointMods.Num() != num) {
		InitAFPose();
	}
	axWorkScope scope;
	axJointQuat *pose = AX_WORK_ARRAY(scope, axJointQuat, num);
	md5Anim->FramePose(0, pose, modelDef->GetChannelJoints(ANIMCHANNEL_ALL), num);
	if (removeOriginOffset) {
		pose[0].t.Zero();
	}
	axJointMat *jointList = AX_WORK_ARRAY(scope, axJointMat, num);
	SIMDProcessor->ConvertJointQuatsToJointMats(jointList, pose, num);
	const int *parents = modelDef->JointParents();
	if (AFPoseJoints.Num() && AFPoseJoints[0] == 0) {
		ApplyAFPoseMod(AFPoseJointMods[0], jointList[0]);
	}
	WalkModifiedJoints(
		jointList, num, parents, AFPoseJoints.Num(), [&](int mod) { return AFPoseJoints[mod]; },
		[](int) { return true; }, [&](int, int j, bool) { ApplyAFPoseMod(AFPoseJointMods[j], jointList[j]); });
	SIMDProcessor->UntransformJoints(jointList, parents, 1, num - 1);
	SIMDProcessor->ConvertJointMatsToJointQuats(AFPoseJointFrame.Ptr(), jointList, num);

	// Whole chains are mixed: every joint of the pose brings its ancestors.
	bool *inPose = AX_WORK_ARRAY(scope, bool, num);
	std::memset(inPose, 0, static_cast<size_t>(num));
	for (int i = 0; i < AFPoseJoints.Num(); i++) {
		for (int j = AFPoseJoints[i]; j >= 0 && !inPose[j]; j = parents[j]) {
			inPose[j] = true;
		}
	}
	AFPoseJoints.SetNum(0, false);
	for (int j = 0; j < num; j++) {
		if (inPose[j]) {
			AFPoseJoints.Append(j);
		}
	}
	AFPoseBounds = bounds;
	AFPoseTime = time;
	ForceUpdate();
}

bool axAnimator::BlendAFPose(axJointQuat *blendFrame) const {
	if (!AFPoseJoints.Num()) {
		return false;
	}
	SIMDProcessor->BlendJoints(blendFrame, AFPoseJointFrame.Ptr(), AFPoseBlendWeight, AFPoseJoints.Ptr(),
		AFPoseJoints.Num());
	return true;
}

void axAnimator::ClearAFPose() {
	if (AFPoseJoints.Num()) {
		ForceUpdate();
	}
	AFPoseBlendWeight = 1.0f;
	AFPoseJoints.SetNum(0, false);
	AFPoseTime = 0;
	AFPoseBounds.Clear();
}
