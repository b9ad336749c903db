// What an animator tells of its current frame: joint transforms in model
// and parent space, bounds, movement and rotation deltas and root origin.
#include "game/GameWorld.h"
#include "game/anim/Animator.h"
#include "game/entities/entity/Entity.h"
#include "game/framework/GameCVars.h"
#include "renderer/models/Model.h"

// Answers questions about an animator at a given time by mixing its animation blends. The joint
// queries first have CreateFrame bring the joint matrices up to that time and then read them. The
// movement, rotation and origin queries leave the matrices alone and run the blends of the "all"
// channel, then those of the root joint's channel, through one shared result and weight. GetBounds
// takes in the blends of every channel and keeps its last box in frameBounds for calls when
// nothing contributes.
template <class Func> void axAnimator::ForRootBlends(Func func) const {
	for (const axAnimBlend &blend : channels[ANIMCHANNEL_ALL]) {
		func(blend);
	}
	const int rootChannel = modelDef->NumJoints() ? modelDef->Joints()[0].channel : ANIMCHANNEL_ALL;
	// A root joint on the "all" channel had its blends visited above; a second pass would count
	// them twice.
	if (rootChannel != ANIMCHANNEL_ALL) {
		for (const axAnimBlend &blend : channels[rootChannel]) {
			func(blend);
		}
	}
}

bool axAnimator::GetJointTransform(int joint, int currentTime, axVec3 &offset, axMat3 &axis) {
	if (!modelDef || joint < 0 || joint >= modelDef->NumJoints()) {
		return false;
	}
	CreateFrame(currentTime, false);
	// The definition's joint count was checked above, but the array is read by numJoints, which is
	// known to be current only after CreateFrame.
	if (joint >= numJoints) {
		return false;
	}
	offset = joints[joint].ToVec3();
	axis = joints[joint].ToMat3();
	return true;
}

bool axAnimator::GetJointLocalTransform(int joint, int currentTime, axVec3 &offset, axMat3 &axis) {
	if (!GetJointTransform(joint, currentTime, offset, axis)) {
		return false;
	}
	// The root has parentNum -1, so its model-space transform is already the answer and
	// joints[parent] must not be read.
	if (joint == 0) {
		return true;
	}
	const int parent = modelDef->GetJoint(joint)->parentNum;
	// The transpose undoes the parent's rotation. With an unrotated parent at (10,0,0), a joint at
	// (10,0,5) comes out at (0,0,5).
	const axMat3 parentAxisT = joints[parent].ToMat3().Transpose();
	offset = (offset - joints[parent].ToVec3()) * parentAxisT;
	axis = axis * parentAxisT;
	return true;
}

bool axAnimator::GetBounds(int currentTime, axBounds &bounds) {
	if (!modelDef || !modelDef->ModelHandle()) {
		return false;
	}
	int count = 0;
	// A figure pose counts as one contributor, so its box is the start that the blends add to.
	if (AFPoseJoints.Num()) {
		bounds = AFPoseBounds;
		count = 1;
	} else {
		bounds.Clear();
	}
	for (const axAnimBlend(&channel)[ANIM_MaxAnimsPerChannel] : channels) {
		for (const axAnimBlend &blend : channel) {
			if (blend.AccumulateBounds(currentTime, bounds, removeOriginOffset)) {
				count++;
			}
		}
	}
	if (!count) {
		// A maximum below the minimum marks a box that was never filled.
		if (frameBounds[1].x < frameBounds[0].x) {
			bounds.Zero();
			return false;
		}
		bounds = frameBounds;
		return true;
	}
	bounds += modelDef->GetOffset();
	if (g_debugBounds.GetBool()) {
		const float x = bounds[1].x - bounds[0].x;
		const float y = bounds[1].y - bounds[0].y;
		if (x > 2048.0f || y > 2048.0f) {
			if (entity) {
				gameLocal.Warning("big frameBounds on entity '%s' with model '%s': %f,%f", entity->GetName(),
					modelDef->ModelName(), x, y);
			} else {
				gameLocal.Warning("big frameBounds on model '%s': %f,%f", modelDef->ModelName(), x, y);
			}
		}
	}
	// Stored with the model offset already added, which is why the fallback above returns it
	// without adding the offset again.
	frameBounds = bounds;
	return true;
}

void axAnimator::GetMovementDelta(int fromTime, int toTime, axVec3 &delta) const {
	delta.Zero();
	if (!modelDef || !modelDef->ModelHandle() || fromTime == toTime) {
		return;
	}
	float weight = 0.0f;
	ForRootBlends([&](const axAnimBlend &blend) { blend.AccumulateDelta(fromTime, toTime, delta, weight); });
}

bool axAnimator::GetRotationDelta(int fromTime, int toTime, axMat3 &delta) const {
	delta.Identity();
	if (!modelDef || !modelDef->ModelHandle() || fromTime == toTime) {
		return false;
	}
	axQuat rotation(0.0f, 0.0f, 0.0f, 1.0f);
	float weight = 0.0f;
	ForRootBlends(
		[&](const axAnimBlend &blend) { blend.AccumulateDeltaRotation(fromTime, toTime, rotation, weight); });
	// Without any weight the caller keeps the identity set at the top and is told so by false.
	if (weight > 0.0f) {
		delta = rotation.ToMat3();
		return true;
	}
	return false;
}

void axAnimator::GetRootOrigin(int currentTime, axVec3 &origin) const {
	origin.Zero();
	if (!modelDef || !modelDef->ModelHandle()) {
		return;
	}
	float weight = 0.0f;
	ForRootBlends(
		[&](const axAnimBlend &blend) { blend.AccumulateOrigin(currentTime, origin, weight, removeOriginOffset); });
	// Added once after the blends, so it applies even when none of them contributed.
	origin += modelDef->GetOffset();
}
