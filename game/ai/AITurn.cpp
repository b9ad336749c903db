// Yaw turning toward an ideal heading at the monster's turn rate.
#include <cmath>

#include "game/GameWorld.h"
#include "game/ai/AI.h"
#include "game/anim/Anim.h"
#include "game/anim/AnimBlend.h"
#include "game/framework/GameCVars.h"
#include "lib/core/Color.h"
#include "lib/math/Math.h"

namespace {

// The AI's frame in seconds.
const float AI_FRAME_SECONDS = 16.0f * 0.001f;

}  // namespace

// Turns currentYaw toward idealYaw, either as the animation turns or by a speed that builds up
// from frame to frame in turnVel. A turnRate of 0 means the monster never turns here.
void axAI::Turn() {
	if (turnRate == 0.0f) {
		return;
	}
	// The legs lead unless they stand idle at an ended animation.
	const axAnimFlags &animflags =
		!legsAnim.Disabled() && !legsAnim.AnimDone(0) ? legsAnim.GetAnimFlags() : torsoAnim.GetAnimFlags();
	if (animflags.ai_no_turn) {
		return;
	}

	if (animTurnAngles != 0.0f && animflags.anim_turn) {
		// The share of the full turn blends the two synced animations: 45 of 90 degrees gives each
		// a weight of 0.5.
		const float w = animTurnAmount / animTurnAngles;
		for (const int channel : {ANIMCHANNEL_TORSO, ANIMCHANNEL_LEGS}) {
			axAnimBlend *blend = animator.CurrentAnim(channel);
			blend->SetSyncedAnimWeight(0, 1.0f - w);
			blend->SetSyncedAnimWeight(1, w);
		}
		axVec3 jointPos;
		axMat3 jointAxis;
		animator.GetJointTransform(0, gameLocal.time, jointPos, jointAxis);
		// The yaw is read from the first joint, so the body turns just as far as the animation
		// does.
		currentYaw = axMath::AngleNormalize180(animTurnYaw + jointAxis[0].ToYaw());
	} else {
		// Normalizing takes the short way round: from 170 to -170 is 20 degrees, not -340.
		const float diff = axMath::AngleNormalize180(idealYaw - currentYaw);
		turnVel += 0.96f * diff;
		// The rate's size bounds the speed: a script may store a negative rate.
		const float limit = std::fabs(turnRate);
		if (turnVel > limit) {
			turnVel = limit;
		} else if (turnVel < -limit) {
			turnVel = -limit;
		}
		float turnAmount = turnVel * AI_FRAME_SECONDS;
		// A step that would pass the ideal yaw is cut to end on it. With 2 degrees left and a
		// speed of 360, the step of 5.76 becomes 2 and the speed 125.
		if ((diff >= 0.0f && turnAmount >= diff) || (diff < 0.0f && turnAmount <= diff) || diff == 0.0f) {
			turnAmount = diff;
			turnVel = diff / AI_FRAME_SECONDS;
		}
		currentYaw = axMath::AngleNormalize180(currentYaw + turnAmount);
		// Taking over the ideal yaw exactly removes the small remainder, so FacingIdeal can
		// succeed.
		if (std::fabs(axMath::AngleNormalize180(idealYaw - currentYaw)) < 0.1f) {
			currentYaw = idealYaw;
		}
	}

	viewAxis = axAngles(0.0f, currentYaw, 0.0f).ToMat3();

	if (ai_debugMove.GetBool() && gameLocal.gameRenderWorld) {
		const axVec3 &org = physicsObj.GetOrigin();
		gameLocal.gameRenderWorld->DebugArrow(kColorRed, org, org + axAngles(0.0f, idealYaw, 0.0f).ToForward() * 64.0f,
			1, 0);
		gameLocal.gameRenderWorld->DebugArrow(kColorGreen, org,
			org + axAngles(0.0f, currentYaw, 0.0f).ToForward() * 48.0f, 1, 0);
		gameLocal.gameRenderWorld->DebugArrow(kColorYellow, org,
			org + axAngles(0.0f, currentYaw + turnVel, 0.0f).ToForward() * 32.0f, 1, 0);
	}
}

// A monster that cannot turn counts as facing its ideal, or whoever waits for the turn would wait
// forever.
bool axAI::FacingIdeal() {
	if (turnRate == 0.0f) {
		return true;
	}
	if (std::fabs(axMath::AngleNormalize180(currentYaw - idealYaw)) < 0.01f) {
		currentYaw = idealYaw;
		return true;
	}
	return false;
}

bool axAI::TurnToward(float yaw) {
	idealYaw = axMath::AngleNormalize180(yaw);
	return FacingIdeal();
}

bool axAI::TurnToward(const axVec3 &pos) {
	const axVec3 dir = pos - physicsObj.GetOrigin();
	// Brings the direction into the physics frame; dropping z leaves only the heading.
	axVec3 local = dir * physicsObj.GetAxis();
	local.z = 0.0f;
	const float lengthSqr = local.LengthSqr();
	// A point almost straight above or below has no steady heading, so the old ideal is kept:
	// within 2 units with an enemy, within 0.1 without one.
	if (lengthSqr > 4.0f || (lengthSqr > 0.01f && !enemy.GetEntity())) {
		idealYaw = axMath::AngleNormalize180(local.ToYaw());
	}
	return FacingIdeal();
}
