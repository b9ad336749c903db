// Poses from an MD5 animation: time to frames, single and blended frame
// poses, root offset, origin, rotation and bounds at a time.
#include <climits>
#include <cstring>

#include "game/GameWorld.h"
#include "game/anim/AnimManager.h"
#include "game/anim/MD5Anim.h"
#include "lib/core/WorkMemory.h"
#include "lib/simd/Simd.h"
#include "renderer/models/Model.h"

namespace {

// Sets the joint's animated values of one frame over its rest values.
void ApplyJointValues(const axMD5AnimJoint &joint, const float *values, axJointQuat &pose) {
	// The frame stores only the animated values, packed without gaps, so the pointer moves on only
	// when a bit is set. With ANIM_TX, ANIM_TZ and ANIM_QX set, values[0] goes to t.x, values[1]
	// to t.z and values[2] to q.x; the other axes keep what the pose held.
	for (int axis = 0; axis < 3; axis++) {
		if (joint.animBits & (ANIM_TX << axis)) {
			pose.t[axis] = *values++;
		}
	}
	if (joint.animBits & (ANIM_QX | ANIM_QY | ANIM_QZ)) {
		// Frames carry no w. The rest x, y and z are loaded first so that an axis without a bit
		// keeps its rest value, and ToQuat then supplies w from the three.
		axCQuat q(pose.q.x, pose.q.y, pose.q.z);
		for (int axis = 0; axis < 3; axis++) {
			if (joint.animBits & (ANIM_QX << axis)) {
				q[axis] = *values++;
			}
		}
		pose.q = q.ToQuat();
	}
}

int CountTranslationBits(int bits) {
	return ((bits & ANIM_TX) != 0) + ((bits & ANIM_TY) != 0) + ((bits & ANIM_TZ) != 0);
}

}  // namespace

void axMD5Anim::TimeToFrame(int time, int cycleLimit, axFrameBlend &frame) const {
	// With a single frame there is no interval to blend over, and numFrames - 1 below would divide
	// by zero.
	if (numFrames <= 1) {
		frame = {0, 0, 0, 1.0f, 0.0f};
		return;
	}
	if (time <= 0) {
		frame = {0, 0, 1, 1.0f, 0.0f};
		return;
	}
	// In 64 bits, so that times past a day stay on the animation's frames.
	const long long frameTime = static_cast<long long>(time) * frameRate;
	const long long frameNum = frameTime / 1000;
	// A pass spans numFrames - 1 intervals, so frame1 is at most numFrames - 2 and frame2 stays in
	// range. With 25 frames at 24 a second, time 2520 gives frameTime 60480, frameNum 60, 2
	// cycles, frames 12 and 13, backLerp 0.48 and frontLerp 0.52.
	const long long cycles = frameNum / (numFrames - 1);
	frame.cycleCount = cycles > INT_MAX ? INT_MAX : static_cast<int>(cycles);
	// The held pose counts one pass less than the limit, because it stands on the last frame of
	// the final pass and not at the start of a new one. With a limit of 1, cycleCount is 0.
	if (cycleLimit > 0 && frame.cycleCount >= cycleLimit) {
		frame.cycleCount = cycleLimit - 1;
		frame.frame1 = frame.frame2 = numFrames - 1;
		frame.frontLerp = 1.0f;
		frame.backLerp = 0.0f;
		return;
	}
	frame.frame1 = static_cast<int>(frameNum % (numFrames - 1));
	frame.frame2 = frame.frame1 + 1;
	frame.backLerp = static_cast<float>(frameTime % 1000) * 0.001f;
	frame.frontLerp = 1.0f - frame.backLerp;
}

void axMD5Anim::FrameToBlend(int frameNum, axFrameBlend &frame) const {
	const int index = frameNum < 1 ? 0 : frameNum > numFrames ? numFrames - 1 : frameNum - 1;
	frame = {0, index, index, 1.0f, 0.0f};
}

void axMD5Anim::FramePose(int frameIndex, axJointQuat *joints, const int *index, int numIndexes) const {
	SIMDProcessor->Memcpy(joints, baseFrame.Ptr(), numJoints * static_cast<int>(sizeof(axJointQuat)));
	if (frameIndex == 0 || numAnimatedComponents == 0) {
		return;
	}
	for (int i = 0; i < numIndexes; i++) {
		const int j = index[i];
		const axMD5AnimJoint &joint = jointInfo[j];
		if (joint.animBits) {
			ApplyJointValues(joint, JointValues(frameIndex, joint), joints[j]);
		}
	}
}

void axMD5Anim::BlendedPose(const axFrameBlend &frame, axJointQuat *joints, const int *index, int numIndexes) const {
	SIMDProcessor->Memcpy(joints, baseFrame.Ptr(), numJoints * static_cast<int>(sizeof(axJointQuat)));
	if (numAnimatedComponents == 0) {
		return;
	}
	axWorkScope scope;
	// blendPose is filled only at the joints put into lerpIndex, so BlendJoints must be given that
	// list and not the whole skeleton.
	axJointQuat *blendPose = AX_WORK_ARRAY(scope, axJointQuat, numJoints);
	int *lerpIndex = AX_WORK_INTS(scope, numJoints);
	int numLerp = 0;
	for (int i = 0; i < numIndexes; i++) {
		const int j = index[i];
		const axMD5AnimJoint &joint = jointInfo[j];
		if (!joint.animBits) {
			continue;
		}
		lerpIndex[numLerp++] = j;
		blendPose[j] = baseFrame[j];
		ApplyJointValues(joint, JointValues(frame.frame1, joint), joints[j]);
		ApplyJointValues(joint, JointValues(frame.frame2, joint), blendPose[j]);
	}
	SIMDProcessor->BlendJoints(joints, blendPose, frame.backLerp, lerpIndex, numLerp);
	// The blend covers one pass only, so the passes already completed are added to the root
	// afterwards.
	if (frame.cycleCount) {
		joints[0].t += totalDelta * static_cast<float>(frame.cycleCount);
	}
}

axVec3 axMD5Anim::RootOffset(const axFrameBlend &frame) const {
	axVec3 offset = baseFrame[0].t;
	const axMD5AnimJoint &root = jointInfo[0];
	if (!(root.animBits & (ANIM_TX | ANIM_TY | ANIM_TZ))) {
		return offset;
	}
	// Both pointers step on the same bits, so they stay on the same axis of the two frames.
	const float *values1 = JointValues(frame.frame1, root);
	const float *values2 = JointValues(frame.frame2, root);
	for (int axis = 0; axis < 3; axis++) {
		if (root.animBits & (ANIM_TX << axis)) {
			offset[axis] = *values1++ * frame.frontLerp + *values2++ * frame.backLerp;
		}
	}
	return offset;
}

void axMD5Anim::OriginAt(axVec3 &origin, int time, int cycleLimit) const {
	origin = baseFrame[0].t;
	if (!(jointInfo[0].animBits & (ANIM_TX | ANIM_TY | ANIM_TZ))) {
		return;
	}
	axFrameBlend frame;
	TimeToFrame(time, cycleLimit, frame);
	origin = RootOffset(frame);
	if (frame.cycleCount) {
		origin += totalDelta * static_cast<float>(frame.cycleCount);
	}
}

void axMD5Anim::OriginRotationAt(axQuat &rotation, int time, int cycleLimit) const {
	const axMD5AnimJoint &root = jointInfo[0];
	if (!(root.animBits & (ANIM_QX | ANIM_QY | ANIM_QZ))) {
		rotation = baseFrame[0].q;
		return;
	}
	axFrameBlend frame;
	TimeToFrame(time, cycleLimit, frame);
	// The translation values come first; only the orientation is taken.
	const axMD5AnimJoint orientation{root.nameIndex, root.parentNum, root.animBits & (ANIM_QX | ANIM_QY | ANIM_QZ),
		root.firstComponent + CountTranslationBits(root.animBits)};
	// The orientation's firstComponent lies past the translation values, by 2 when two of the
	// three axes are animated. Both poses start from the rest pose for the sake of rotation axes
	// without a bit.
	axJointQuat pose1 = baseFrame[0];
	axJointQuat pose2 = baseFrame[0];
	ApplyJointValues(orientation, JointValues(frame.frame1, orientation), pose1);
	ApplyJointValues(orientation, JointValues(frame.frame2, orientation), pose2);
	rotation.Slerp(pose1.q, pose2.q, frame.backLerp);
}

void axMD5Anim::BoundsAt(axBounds &out, int time, int cycleLimit) const {
	axFrameBlend frame;
	TimeToFrame(time, cycleLimit, frame);
	// The box encloses both frames instead of interpolating between them. cycleCount plays no
	// part, since the stored boxes are per frame and RootOffset leaves the passes out too.
	out = bounds[frame.frame1];
	out.AddBounds(bounds[frame.frame2]);
	const axVec3 offset = RootOffset(frame);
	out[0] -= offset;
	out[1] -= offset;
}

void axMD5Anim::CheckModelHierarchy(const axRenderModel *model) const {
	if (model->NumJoints() != numJoints) {
		gameLocal.Error("Model '%s' has different # of joints than anim '%s'", model->Name(), name.Text());
	}
	const axMD5Joint *modelJoints = model->GetJoints();
	for (int i = 0; i < numJoints; i++) {
		// The model links a parent by pointer; its distance from the start of the array is the
		// index to compare with parentNum, and a null parent becomes -1 as for the root.
		const int parent = modelJoints[i].parent ? static_cast<int>(modelJoints[i].parent - modelJoints) : -1;
		if (modelJoints[i].name != animManager.JointNameAt(jointInfo[i].nameIndex)) {
			gameLocal.Error("Model '%s''s joint names don't match anim '%s''s", model->Name(), name.Text());
		}
		if (parent != jointInfo[i].parentNum) {
			gameLocal.Error("Model '%s' has different joint hierarchy than anim '%s'", model->Name(), name.Text());
		}
	}
}
