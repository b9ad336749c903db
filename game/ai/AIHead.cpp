#include <cmath>

#include "game/GameLocal.h"
#include "game/ai/AI.h"
#include "game/framework/GameCVars.h"
#include "lib/core/Color.h"

namespace {

float Wrap180(float angle) {
	// Above 0 and up to 180 the wrap leaves the angle as it is.
	if (angle > 0.0f && angle <= 180.0f) {
		return angle;
	}
	angle -= 360.0f * std::floor(angle / 360.0f);
	return angle > 180.0f ? angle - 360.0f : angle;
}

float Clamp(float value, float low, float high) {
	return value < low ? low : (value > high ? high : value);
}

// Over the whole circle a component turns the short way round.
float ShortWay(float diff, float low, float high) {
	if (low != -180.0f || high != 180.0f) {
		return diff;
	}
	if (diff > 180.0f) {
		return diff - 360.0f;
	}
	return diff <= -180.0f ? diff + 360.0f : diff;
}

}  // namespace

int axAI::NextHeadAlignTime() {
	return gameLocal.time +
		   static_cast<int>((1.0f + gameLocal.random.RandomFloat()) * 0.5f * static_cast<float>(focusAlignTime));
}

axVec3 axAI::FocusPoint(const axVec3 &eyepos, const axMat3 &orientationAxis) const {
	if (!allowJointMod || !allowEyeFocus || gameLocal.time >= focusTime) {
		return eyepos + orientationAxis[0] * 512.0f;
	}
	axEntity *focusEnt = focusEntity.GetEntity();
	if (!focusEnt) {
		return currentFocusPos;
	}
	if (focusEnt == enemy.GetEntity()) {
		return enemySeenPos + enemyEyeOffset - eyeVerticalOffset * focusEnt->GetPhysics()->GetGravityNormal();
	}
	if (focusEnt->IsType(axActor::Type)) {
		return static_cast<axActor *>(focusEnt)->GetEyePosition() -
			   eyeVerticalOffset * focusEnt->GetPhysics()->GetGravityNormal();
	}
	return focusEnt->GetPhysics()->GetOrigin();
}

bool axAI::UpdateAnimationControllers() {
	if (IsDead()) {
		return axActor::UpdateAnimationControllers();
	}
	axAFAttachment *headEnt = head.GetEntity();
	axAnimator *headAnimator = headEnt ? headEnt->GetAnimator() : &animator;

	axVec3 orientationOrigin;
	axMat3 orientationAxis;
	float orientationYaw;
	// A death model or "reloadModels" can change the skeleton under the
	// joint handles taken at spawn: the animators skip joints they lack.
	if (orientationJoint >= 0 &&
		GetJointWorldTransform(orientationJoint, gameLocal.time, orientationOrigin, orientationAxis)) {
		orientationYaw = orientationAxis[2].ToYaw();
		orientationAxis = axAngles(0.0f, orientationYaw, 0.0f).ToMat3();
	} else {
		orientationOrigin = physicsObj.GetOrigin();
		orientationAxis = viewAxis;
		orientationYaw = currentYaw;
	}

	axVec3 eyepos;
	axMat3 jointAxis;
	if (focusJoint >= 0 && (headEnt ? headEnt->GetJointWorldTransform(focusJoint, gameLocal.time, eyepos, jointAxis)
									: GetJointWorldTransform(focusJoint, gameLocal.time, eyepos, jointAxis))) {
		SetEyeHeight(eyepos.z - physicsObj.GetOrigin().z);
		if (ai_debugMove.GetBool()) {
			gameLocal.gameRenderWorld->DebugLine(kColorRed, eyepos, eyepos + orientationAxis[0] * 32.0f, 0, false);
		}
	} else {
		eyepos = GetEyePosition();
	}

	if (headEnt) {
		CopyJointsFromBodyToHead();
	}
	axActor::UpdateAnimationControllers();

	const axVec3 focusPos = FocusPoint(eyepos, orientationAxis);
	currentFocusPos += (focusPos - currentFocusPos) * eyeFocusRate;

	// Where the gaze should point, relative to the orientation; a focus at
	// the eye gives no direction, and the gaze stays where it is.
	axAngles wanted = lookAngles + eyeAngles;
	wanted.roll = 0.0f;
	axVec3 dir = focusPos - eyepos;
	if (dir.Normalize() > 0.0f) {
		wanted.yaw = Wrap180((focusPos - orientationOrigin).ToYaw() - orientationYaw);
		const axVec3 localDir(dir * orientationAxis[0], dir * orientationAxis[1], dir * orientationAxis[2]);
		wanted.pitch = -Wrap180(localDir.ToPitch());
	}

	// The eyes take what they can at once; out of reach, the head turns now.
	const axAngles eyeWanted(wanted.pitch - lookAngles.pitch, wanted.yaw - lookAngles.yaw, -lookAngles.roll);
	if (eyeWanted != eyeAngles) {
		bool cut = false;
		for (int i = 0; i < 3; i++) {
			eyeAngles[i] = Clamp(eyeWanted[i], eyeMin[i], eyeMax[i]);
			cut = cut || std::fabs(eyeWanted[i] - eyeAngles[i]) > 0.1f;
		}
		alignHeadTime = cut ? gameLocal.time : NextHeadAlignTime();
	}
	if (std::fabs(wanted.yaw) < 0.1f) {
		alignHeadTime = gameLocal.time;
	}
	if (gameLocal.time >= alignHeadTime || gameLocal.time < forceAlignHeadTime) {
		alignHeadTime = NextHeadAlignTime();
		targetLookAngles.pitch = Clamp(wanted.pitch, lookMin.pitch, lookMax.pitch);
		targetLookAngles.yaw = Clamp(wanted.yaw, lookMin.yaw, lookMax.yaw);
		targetLookAngles.roll = lookMin.roll > 0.0f ? lookMin.roll : (lookMax.roll < 0.0f ? lookMax.roll : 0.0f);
	}

	axAngles diff = targetLookAngles - lookAngles;
	diff.pitch = ShortWay(diff.pitch, lookMin.pitch, lookMax.pitch);
	diff.yaw = ShortWay(diff.yaw, lookMin.yaw, lookMax.yaw);
	lookAngles += diff * headFocusRate;
	lookAngles.Normalize180();

	const int numLook = lookJoints.Num() < lookJointAngles.Num() ? lookJoints.Num() : lookJointAngles.Num();
	if (lookJointRotations.Num() != numLook) {
		lookJointRotations.SetNum(numLook);
	}
	for (int i = 0; i < numLook; i++) {
		const axAngles &scale = lookJointAngles[i];
		animator.SetJointAxis(lookJoints[i], JMK_ADD_MODEL,
			lookJointRotations[i].Of(lookAngles.pitch * scale.pitch, lookAngles.yaw * scale.yaw, 0.0f));
	}

	if (move.moveType == MOVETYPE_FLY) {
		AdjustFlyingAngles();
	}

	UpdateEyes(headEnt, headAnimator, eyepos, orientationAxis);
	return true;
}

void axAI::UpdateEyes(axAFAttachment *headEnt, axAnimator *eyeAnimator, const axVec3 &eyepos,
	const axMat3 &orientationAxis) {
	const int eyeJoints[2] = {leftEyeJoint, rightEyeJoint};
	if (!allowEyeFocus) {
		for (const int joint : eyeJoints) {
			eyeAnimator->ClearJoint(joint);
		}
		return;
	}
	const axAngles gaze = lookAngles + eyeAngles;
	const axMat3 eyeAxis = gazeRotation.Of(gaze.pitch, gaze.yaw, gaze.roll) * orientationAxis;
	for (int i = 0; i < 2; i++) {
		// The left eye looks to the left of the gaze line, the right to the right.
		const float side = i == 0 ? eyeHorizontalOffset : -eyeHorizontalOffset;
		const axVec3 ahead = eyeAxis[0] * 64.0f + eyeAxis[1] * side;
		axVec3 target;
		if (headEnt) {
			const axMat3 &headAxis = headEnt->GetPhysics()->GetAxis();
			target = eyepos - headEnt->GetPhysics()->GetOrigin() +
					 axVec3(ahead * headAxis[0], ahead * headAxis[1], ahead * headAxis[2]);
		} else {
			target = eyepos + ahead - physicsObj.GetOrigin();
		}
		eyeAnimator->SetJointPos(eyeJoints[i], JMK_SET_MODEL, target);
	}
}
