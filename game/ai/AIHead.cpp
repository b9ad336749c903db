// Head and eye control: when the head realigns, the focus point, and the
// look joints and eyes turned toward it each frame.
#include <cmath>

#include "game/GameWorld.h"
#include "game/ai/AI.h"
#include "game/framework/GameCVars.h"
#include "lib/core/Color.h"

namespace {

float Clamp(float value, float low, float high) {
	return value < low ? low : (value > high ? high : value);
}

}  // namespace

// Half to the whole of focusAlignTime from now: 1000 gives 500 to 1000 ms, so heads don't turn in
// a fixed rhythm.
int axAI::NextHeadAlignTime() {
	return gameLocal.time +
		   static_cast<int>((1.0f + gameLocal.random.RandomFloat()) * 0.5f * static_cast<float>(focusAlignTime));
}

axVec3 axAI::FocusPoint(const axVec3 &eyepos, const axMat3 &orientationAxis) const {
	// With no focus the point lies straight ahead of the orientation, which brings head and eyes
	// back to the front.
	if (!allowJointMod || !allowEyeFocus || gameLocal.time >= focusTime) {
		return eyepos + orientationAxis[0] * 512.0f;
	}
	axEntity *focusEnt = focusEntity.GetEntity();
	// The entity went away before the focus time ran out: the last smoothed point holds the gaze
	// instead of letting it jump.
	if (!focusEnt) {
		return currentFocusPos;
	}
	// The enemy is looked at where it was last seen, not where it is now. Subtracting along
	// gravity raises the point by eyeVerticalOffset when gravity points down.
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
		// The joint gives its yaw alone; its pitch and roll are dropped so that a leaning body
		// doesn't tilt the frame the gaze is measured in.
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
	// This smoothed point serves FocusPoint when the focus entity is lost. The gaze below is
	// worked out from focusPos itself.
	currentFocusPos += (focusPos - currentFocusPos) * eyeFocusRate;

	// Where the gaze should point, relative to the orientation; a focus at
	// the eye gives no direction, and the gaze stays where it is.
	axAngles wanted = lookAngles + eyeAngles;
	wanted.roll = 0.0f;
	gazeAngles.Toward(focusPos, eyepos, orientationOrigin, orientationAxis, orientationYaw, wanted.pitch, wanted.yaw);

	// The eyes take what they can at once; out of reach, the head turns now.
	const axAngles eyeWanted(wanted.pitch - lookAngles.pitch, wanted.yaw - lookAngles.yaw, -lookAngles.roll);
	if (eyeWanted != eyeAngles) {
		bool cut = false;
		for (int i = 0; i < 3; i++) {
			eyeAngles[i] = Clamp(eyeWanted[i], eyeMin[i], eyeMax[i]);
			// With a yaw limit of 30 and 45 wanted, the eye stops at 30 and the 15 left over make
			// the head realign in this same call.
			cut = cut || std::fabs(eyeWanted[i] - eyeAngles[i]) > 0.1f;
		}
		// While the eyes can follow on their own, each change puts the head's turn off again, so
		// small movements are tracked by the eyes alone.
		alignHeadTime = cut ? gameLocal.time : NextHeadAlignTime();
	}
	// A gaze that is back at the front realigns the head at once; otherwise the eyes would stay
	// turned against a head still looking aside.
	if (std::fabs(wanted.yaw) < 0.1f) {
		alignHeadTime = gameLocal.time;
	}
	// Until forceAlignHeadTime the head gets a new target in every call, whatever the eyes can
	// reach.
	if (gameLocal.time >= alignHeadTime || gameLocal.time < forceAlignHeadTime) {
		alignHeadTime = NextHeadAlignTime();
		targetLookAngles.pitch = Clamp(wanted.pitch, lookMin.pitch, lookMax.pitch);
		targetLookAngles.yaw = Clamp(wanted.yaw, lookMin.yaw, lookMax.yaw);
		// The roll nearest to zero that the limits allow: limits of 5..20 give 5, limits of
		// -10..10 give 0.
		targetLookAngles.roll = lookMin.roll > 0.0f ? lookMin.roll : (lookMax.roll < 0.0f ? lookMax.roll : 0.0f);
	}

	// The eye angles above were worked out from the head's angles before this turn; the next call
	// measures them against the new ones.
	headMotion.Turn(lookAngles, targetLookAngles, lookMin, lookMax, headFocusRate);

	// The shorter list decides, so joints and scales of unequal number are not read past their
	// end.
	const int numLook = lookJoints.Num() < lookJointAngles.Num() ? lookJoints.Num() : lookJointAngles.Num();
	if (lookJointRotations.Num() != numLook) {
		lookJointRotations.SetNum(numLook);
	}
	// Each joint takes its share: a yaw of 40 with a scale of 0.5 turns that joint by 20.
	for (int i = 0; i < numLook; i++) {
		const axAngles &scale = lookJointAngles[i];
		animator.SetJointAxis(lookJoints[i], JMK_ADD_MODEL,
			lookJointRotations[i].Of(lookAngles.pitch * scale.pitch, lookAngles.yaw * scale.yaw, 0.0f));
	}

	// Comes after the gaze is worked out, because without a tilt joint this call replaces
	// viewAxis.
	if (move.moveType == MOVETYPE_FLY) {
		AdjustFlyingAngles();
	}

	UpdateEyes(headEnt, headAnimator, eyepos, orientationAxis);
	return true;
}

void axAI::UpdateEyes(axAFAttachment *headEnt, axAnimator *eyeAnimator, const axVec3 &eyepos,
	const axMat3 &orientationAxis) {
	// Left then right, the same order as ahead[] below; the shared index pairs them.
	const int eyeJoints[2] = {leftEyeJoint, rightEyeJoint};
	// Dropping the joint overrides gives the eyes back to the animation, so they don't freeze at
	// their last position.
	if (!allowEyeFocus) {
		for (const int joint : eyeJoints) {
			eyeAnimator->ClearJoint(joint);
		}
		return;
	}
	axVec3 ahead[2];
	gazeAhead.Of(lookAngles + eyeAngles, orientationAxis, eyeHorizontalOffset, ahead[0], ahead[1]);
	for (int i = 0; i < 2; i++) {
		axVec3 target;
		if (headEnt) {
			const axMat3 &headAxis = headEnt->GetPhysics()->GetAxis();
			// The three dot products express the look-ahead vector in the head's own axes: 8 units
			// along headAxis[0] become (8, 0, 0).
			target = eyepos - headEnt->GetPhysics()->GetOrigin() +
					 axVec3(ahead[i] * headAxis[0], ahead[i] * headAxis[1], ahead[i] * headAxis[2]);
		} else {
			target = eyepos + ahead[i] - physicsObj.GetOrigin();
		}
		eyeAnimator->SetJointPos(eyeJoints[i], JMK_SET_MODEL, target);
	}
}
