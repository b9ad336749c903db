// What a playing blend yields: frame commands crossed, its weighted pose,
// and the origin, movement, rotation and bounds it adds to the mix.
#include <climits>
#include <cstring>

#include "game/GameWorld.h"
#include "game/anim/AnimBlend.h"
#include "game/anim/DeclModelDef.h"
#include "game/anim/MD5Anim.h"
#include "lib/core/WorkMemory.h"
#include "lib/simd/Simd.h"

namespace {

// The running normalised mean of weighted contributions; the first is whole.
void AddWeighted(axVec3 &result, float &weightSum, const axVec3 &value, float weight) {
	if (weightSum == 0.0f) {
		result = value;
		weightSum = weight;
		return;
	}
	// Weights 1, 1 and 2 on the values 10, 20 and 30 move the result by 1/2 and then 2/4, giving
	// 15 and then 22.5, the weighted mean.
	weightSum += weight;
	result.Lerp(result, value, weight / weightSum);
}

void AddWeighted(axQuat &result, float &weightSum, const axQuat &value, float weight) {
	if (weightSum == 0.0f) {
		result = value;
		weightSum = weight;
		return;
	}
	weightSum += weight;
	result.Slerp(result, value, weight / weightSum);
}

// The fixed turn that hides an anim_turn animation's own turning.
const axQuat animTurnRoot(-0.70710677f, 0.0f, 0.0f, 0.70710677f);

}  // namespace

// In a loop of 1000 ms, a step from 900 to 100 becomes 900 to 1100 and so runs forward over the
// seam. Callers must have checked Anim() first.
int axAnimBlend::UnwrappedTime(int fromAnimTime, int toAnimTime) const {
	const axAnim *anim = Anim();
	if (toAnimTime < fromAnimTime && anim->MD5Anim(0)) {
		const long long unwrapped = static_cast<long long>(toAnimTime) + anim->Length();
		return unwrapped > INT_MAX ? INT_MAX : static_cast<int>(unwrapped);
	}
	return toAnimTime;
}

void axAnimBlend::RunFrameCommands(axEntity *ent, int fromTime, int toTime) const {
	// The end is compared with the step's start, so the step that crosses the end still runs its
	// commands.
	if (!allowFrameCommands || !ent || fixedFrame || (endTime >= 1 && endTime < fromTime)) {
		return;
	}
	const axAnim *anim = Anim();
	if (!anim || !anim->HasFrameCommands() || startTime >= toTime) {
		return;
	}
	const int fromAnimTime = AnimTimeAt(fromTime);
	const int toAnimTime = UnwrappedTime(fromAnimTime, AnimTimeAt(toTime));
	axFrameBlend from, to;
	// Whole frames bound the run: from.frame1 3 and to.frame1 5 run the commands of frames 4 and
	// 5, and a following step that starts in frame 5 does not repeat them.
	anim->MD5Anim(0)->TimeToFrame(fromAnimTime, cycles, from);
	anim->MD5Anim(0)->TimeToFrame(toAnimTime, cycles, to);
	// From -1, so that commands on the first frame run too.
	anim->RunFrameCommands(ent, fromAnimTime < 1 ? -1 : from.frame1, to.frame1);
}

bool axAnimBlend::PoseAnims(const axAnim *anim, int animTime, const int *index, int numIndexes, int numJoints,
	axJointQuat *target, axFrameBlend &shown) const {
	axWorkScope scope;
	axJointQuat *mixPose = nullptr;
	float totalWeight = 0.0f;
	bool first = true;
	// Synced files play in step: the first file's frame is every file's
	// frame. A file with fewer frames holds its last one past its end.
	axFrameBlend syncedFrame;
	if (!fixedFrame) {
		anim->MD5Anim(0)->TimeToFrame(animTime, cycles, syncedFrame);
	}
	shown = syncedFrame;
	for (int i = 0; i < anim->NumAnims(); i++) {
		const axMD5Anim *md5Anim = anim->MD5Anim(i);
		// A lone animation poses in full whatever its sync weight.
		const float weight = anim->NumAnims() == 1 ? 1.0f : syncWeights[i];
		if (weight <= 0.0f) {
			continue;
		}
		// A file or a mesh reloaded under a live animator may no longer fit the pose.
		if (md5Anim->NumJoints() != numJoints) {
			return false;
		}
		totalWeight += weight;
		// The first weighted file poses straight into target; the scratch pose is taken once, when
		// a second one needs mixing in.
		if (!first && !mixPose) {
			mixPose = AX_WORK_ARRAY(scope, axJointQuat, numJoints);
		}
		axJointQuat *dest = first ? target : mixPose;
		const int lastFrame = md5Anim->NumFrames() - 1;
		if (fixedFrame) {
			md5Anim->FramePose(fixedFrame - 1 < lastFrame ? fixedFrame - 1 : lastFrame, dest, index, numIndexes);
		} else {
			axFrameBlend frame = syncedFrame;
			// If the first file is at frame 30 and this one ends at 20, both blend frames become
			// 20 and the pose holds still.
			frame.frame1 = frame.frame1 < lastFrame ? frame.frame1 : lastFrame;
			frame.frame2 = frame.frame2 < lastFrame ? frame.frame2 : lastFrame;
			md5Anim->BlendedPose(frame, dest, index, numIndexes);
		}
		if (!first) {
			// Dividing by the sum so far keeps the shares right: weights 0.5, 0.25 and 0.25 blend
			// in the second by 1/3 and the third by 1/4, which leaves 1/2, 1/4 and 1/4.
			SIMDProcessor->BlendJoints(target, mixPose, weight / totalWeight, index, numIndexes);
		}
		first = false;
	}
	return totalWeight > 0.0f;
}

bool axAnimBlend::BlendAnim(int currentTime, int channel, int numJoints, axJointQuat *blendFrame,
	float &blendWeight, bool removeOriginOffset, bool overrideBlend, bool printInfo) const {
	const axAnim *anim = Anim();
	if (!anim) {
		return false;
	}
	const float weight = WeightAt(currentTime);
	// A blendWeight of 0 means no pose is in blendFrame yet. The first blend is therefore posed
	// even when ended or weightless, so the joints get some pose; later ones may be skipped.
	if (blendWeight > 0.0f) {
		if (endTime >= 0 && currentTime >= endTime) {
			return false;
		}
		if (weight == 0.0f) {
			return false;
		}
		if (overrideBlend) {
			// With the sum set to 1 - weight, the mix below takes exactly this blend's weight, 0.3
			// for a weight of 0.3. At weight 1 the sum becomes 0 and this blend replaces the
			// channel's pose as if it were first.
			blendWeight = 1.0f - weight;
		}
	}
	const int numIndexes = modelDef->NumJointsOnChannel(channel);
	const int *index = modelDef->GetChannelJoints(channel);

	axWorkScope scope;
	// Posing in place needs both conditions: an earlier pose would be overwritten, and a partial
	// channel must leave the other joints alone.
	const bool direct = channel == ANIMCHANNEL_ALL && blendWeight == 0.0f;
	axJointQuat *target = direct ? blendFrame : AX_WORK_ARRAY(scope, axJointQuat, numJoints);
	axFrameBlend frame;
	if (!PoseAnims(anim, AnimTimeAt(currentTime), index, numIndexes, numJoints, target, frame)) {
		return false;
	}

	if (removeOriginOffset) {
		// Root travel that AccumulateDelta hands out must not show in the pose too. On a partial
		// channel this edits the scratch pose, and joint 0 reaches blendFrame just when the
		// channel includes it.
		if (allowMove) {
			target[0].t.Zero();
		}
		if (anim->Flags().anim_turn) {
			target[0].q = animTurnRoot;
		}
	}

	if (blendWeight == 0.0f) {
		blendWeight = weight;
		if (!direct) {
			for (int i = 0; i < numIndexes; i++) {
				blendFrame[index[i]] = target[index[i]];
			}
		}
	} else {
		blendWeight += weight;
		SIMDProcessor->BlendJoints(blendFrame, target, weight / blendWeight, index, numIndexes);
	}

	if (printInfo) {
		if (fixedFrame) {
			gameLocal.Printf("  %s: '%s', %d, %.2f%%\n", animChannelNames[channel], anim->FullName(), fixedFrame,
				weight * 100.0f);
		} else {
			gameLocal.Printf("  %s: '%s', %.3f, %.2f%%\n", animChannelNames[channel], anim->FullName(),
				frame.frame1 + frame.backLerp, weight * 100.0f);
		}
	}
	return true;
}

void axAnimBlend::AccumulateOrigin(int currentTime, axVec3 &origin, float &blendWeight,
	bool removeOriginOffset) const {
	if (fixedFrame || (endTime > 0 && endTime < currentTime)) {
		return;
	}
	const axAnim *anim = Anim();
	// BlendAnim zeroes the root translation under this same condition, so there is no offset left
	// to report.
	if (!anim || (allowMove && removeOriginOffset)) {
		return;
	}
	const float weight = WeightAt(currentTime);
	if (weight == 0.0f) {
		return;
	}
	const int animTime = AnimTimeAt(currentTime);
	axVec3 value(0.0f, 0.0f, 0.0f);
	for (int i = 0; i < anim->NumAnims(); i++) {
		axVec3 pos;
		anim->OriginAt(pos, i, animTime, cycles);
		// The sync weights scale directly here, without division by their sum.
		value += pos * syncWeights[i];
	}
	AddWeighted(origin, blendWeight, value, weight);
}

bool axAnimBlend::MovesBetween(int fromTime, int toTime) const {
	if (fixedFrame || !allowMove || (endTime >= 1 && endTime < fromTime) || !Anim()) {
		return false;
	}
	// The weight at the step's end decides, and the callers mix with that same weight, so it is
	// nonzero there. A true result also promises them a non-null Anim().
	return WeightAt(toTime) != 0.0f;
}

void axAnimBlend::AccumulateDelta(int fromTime, int toTime, axVec3 &delta, float &blendWeight) const {
	if (!MovesBetween(fromTime, toTime)) {
		return;
	}
	const axAnim *anim = Anim();
	const int fromAnimTime = AnimTimeAt(fromTime);
	const int toAnimTime = UnwrappedTime(fromAnimTime, AnimTimeAt(toTime));
	axVec3 value(0.0f, 0.0f, 0.0f);
	for (int i = 0; i < anim->NumAnims(); i++) {
		axVec3 from, to;
		anim->OriginAt(from, i, fromAnimTime, cycles);
		anim->OriginAt(to, i, toAnimTime, cycles);
		value += (to - from) * syncWeights[i];
	}
	AddWeighted(delta, blendWeight, value, WeightAt(toTime));
}

void axAnimBlend::AccumulateDeltaRotation(int fromTime, int toTime, axQuat &rotation, float &blendWeight) const {
	if (!MovesBetween(fromTime, toTime) || !Anim()->Flags().anim_turn) {
		return;
	}
	const axAnim *anim = Anim();
	const int fromAnimTime = AnimTimeAt(fromTime);
	const int toAnimTime = UnwrappedTime(fromAnimTime, AnimTimeAt(toTime));
	axQuat from(0.0f, 0.0f, 0.0f, 1.0f);
	axQuat to(0.0f, 0.0f, 0.0f, 1.0f);
	float totalWeight = 0.0f;
	bool first = true;
	for (int i = 0; i < anim->NumAnims(); i++) {
		if (syncWeights[i] <= 0.0f) {
			continue;
		}
		totalWeight += syncWeights[i];
		axQuat q1, q2;
		anim->OriginRotationAt(q1, i, fromAnimTime, cycles);
		anim->OriginRotationAt(q2, i, toAnimTime, cycles);
		if (first) {
			from = q1;
			to = q2;
			first = false;
		} else {
			// The start and end rotations are mixed separately with the same shares, so that their
			// difference is the turn of the mixed root.
			from.Slerp(from, q1, syncWeights[i] / totalWeight);
			to.Slerp(to, q2, syncWeights[i] / totalWeight);
		}
	}
	AddWeighted(rotation, blendWeight, from.Inverse() * to, WeightAt(toTime));
}

bool axAnimBlend::AccumulateBounds(int currentTime, axBounds &bounds, bool removeOriginOffset) const {
	if (endTime >= 1 && endTime < currentTime) {
		return false;
	}
	const axAnim *anim = Anim();
	if (!anim || WeightAt(currentTime) == 0.0f) {
		return false;
	}
	const int animTime = AnimTimeAt(currentTime);
	for (int i = 0; i < anim->NumAnims(); i++) {
		const axMD5Anim *md5Anim = anim->MD5Anim(i);
		axBounds animBounds;
		md5Anim->BoundsAt(animBounds, animTime, cycles);
		// When the root translation is taken out of the pose, the bounds stay around the origin;
		// otherwise they move with the root.
		if (!(allowMove && removeOriginOffset)) {
			axVec3 pos;
			md5Anim->OriginAt(pos, animTime, cycles);
			animBounds += pos;
		}
		// Bounds are joined, not weighted, so each synced animation counts in full even at sync
		// weight 0.
		bounds.AddBounds(animBounds);
	}
	return true;
}
