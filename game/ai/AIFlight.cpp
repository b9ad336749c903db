// Flying movement: turning, bobbing, holding height and speed toward a
// goal, banking angles and the slide of a dead flyer.
#include <algorithm>
#include <cstdint>

#include "game/GameWorld.h"
#include "game/ai/AI.h"
#include "game/anim/Animator.h"
#include "game/framework/GameCVars.h"
#include "lib/core/Color.h"
#include "lib/math/Math.h"
#include "renderer/material/Material.h"

namespace {

// The AI's frame in seconds.
const float AI_FRAME_SECONDS = 16.0f * 0.001f;

// The limit comes first and must not be negative: the result lies in -limit..limit, so Clamp(30,
// -45) gives -30.
float Clamp(float limit, float value) {
	return std::max(-limit, std::min(limit, value));
}

}  // namespace

// Picks what to turn to, and Turn() then carries the turn out. An enemy is faced where it was last
// seen. When the entity to face is gone, the choice falls through to the direction of flight.
void axAI::FlyTurn() {
	if (move.moveCommand == MOVE_FACE_ENEMY) {
		TurnToward(enemySeenPos);
	} else if (move.moveCommand == MOVE_FACE_ENTITY && move.goalEntity.GetEntity()) {
		TurnToward(move.goalEntity.GetEntity()->GetPhysics()->GetOrigin());
	} else if (move.speed > 0.0f) {
		const axVec3 &vel = physicsObj.GetLinearVelocity();
		// Below about 0.32 units per second over the ground the velocity's yaw is mostly noise, so
		// the flyer keeps the yaw it was turning to.
		if (vel.ToVec2().LengthSqr() > 0.1f) {
			TurnToward(vel.ToYaw());
		}
	}
	Turn();
}

void axAI::AddFlyBob(axVec3 &vel) {
	if (flyBobStrength == 0.0f) {
		return;
	}
	// The product is taken in 64 bits so that it can't overflow. The entity number shifts the
	// phase by 497 ms, so neighbours don't bob in step.
	const float t = static_cast<float>(static_cast<int64_t>(entityNumber) * 497 + gameLocal.time) * 0.001f;
	// Sin16 reduces its angle into -pi..pi itself.
	const axVec3 bob = (viewAxis[1] * axMath::Sin16(t * flyBobVert) + viewAxis[2] * axMath::Sin16(t * flyBobHorz)) *
					   flyBobStrength * AI_FRAME_SECONDS;
	vel += bob;
	if (ai_debugMove.GetBool() && gameLocal.gameRenderWorld) {
		const axVec3 &org = physicsObj.GetOrigin();
		gameLocal.gameRenderWorld->DebugArrow(kColorBlue, org, org + bob, 0, 0);
	}
}

void axAI::AdjustFlyHeight(axVec3 &vel, const axVec3 &goalPos) {
	const axVec3 &origin = physicsObj.GetOrigin();
	if (origin.z > goalPos.z) {
		const axVec3 dest(goalPos.x, goalPos.y, origin.z + 128.0f);
		axPredictedPath path;
		// The probe starts at the goal and carries the flyer's horizontal way to it plus 128 units
		// of climb, since dest takes its height from the origin.
		PredictPath(this, aas, goalPos, dest - origin, 1000, 1000, STOP_BLOCKED, path);
		const bool below = path.endPos.z < origin.z;
		if (ai_debugMove.GetBool() && gameLocal.gameRenderWorld) {
			gameLocal.gameRenderWorld->DebugBounds(below ? kColorRed : kColorGreen, physicsObj.GetBounds(),
				path.endPos, 0);
		}
		if (below) {
			// A damped pull toward the probe's end: 10 units too high and at rest, vel.z changes
			// by -0.16 in one frame. Returning here keeps the height pull below from working
			// against it.
			vel.z += (path.endPos.z - vel.z * 0.3f - origin.z) * AI_FRAME_SECONDS;
			return;
		}
	}

	const float height = enemy.GetEntity()
							 ? enemySeenPos.z + enemyEyeOffset.z + static_cast<float>(flyOffset)
							 : goalPos.z + 68.0f + static_cast<float>(flyOffset);
	const axVec3 end(origin.x, origin.y, height);
	axTraceResult trace;
	gameLocal.clip.Translation(trace, origin, end, physicsObj.GetClipModel(), axMat3::identity,
		CONTENTS_SOLID | CONTENTS_MONSTERCLIP | CONTENTS_BODY, this);
	// The sweep runs straight up or down, so x and y get damping alone. A blocked sweep ends early
	// and the flyer is not pulled into the obstacle.
	vel += (trace.endpos - vel * 0.3f - origin) * AI_FRAME_SECONDS;
}

void axAI::AdjustFlySpeed(axVec3 &vel) {
	vel -= vel * 0.15f * AI_FRAME_SECONDS;
	const float speed = vel.Length();
	// A velocity of no length keeps none: it has no direction to scale.
	const axVec3 dir = speed > 0.0f ? vel / speed : axVec3(0.0f, 0.0f, 0.0f);
	// Closes 1.6% of the gap in a frame: from 100 toward 200 gives 101.6.
	const float newSpeed = speed + AI_FRAME_SECONDS * (move.speed - speed);
	if (newSpeed < 0.0f) {
		vel.Zero();
	} else if (move.speed == 0.0f) {
		// A wanted speed of zero lets the flyer coast down, 100 to 98.4; the cap below would stop
		// it dead.
		vel = dir * newSpeed;
	} else {
		vel = dir * (newSpeed < move.speed ? newSpeed : move.speed);
	}
}

void axAI::FlySeekGoal(axVec3 &vel, const axVec3 &goalPos) {
	vel += (goalPos - physicsObj.GetOrigin() - vel * 0.3f) * AI_FRAME_SECONDS * flySeekScale;
}

void axAI::AdjustFlyingAngles() {
	const axVec3 &vel = physicsObj.GetLinearVelocity();
	float roll = 0.0f;
	float pitch = 0.0f;
	// Without a speed to compare with the tilt has no measure.
	if (vel.Length() >= 5.0f && flySpeed != 0.0f) {
		// Dividing by flySpeed makes the scale the angle reached at full sideways speed, before
		// the cap.
		roll = Clamp(flyRollMax, -(vel * viewAxis[1]) * flyRollScale / flySpeed);
		pitch = Clamp(flyPitchMax, -(vel * viewAxis[2]) * flyPitchScale / flySpeed);
	}
	// Moves 5% of the way in one call, so half the tilt takes about 14 calls. It also runs when
	// the wanted tilt is zero, which eases a slow flyer back to level.
	flyRoll = flyRoll * 0.95f + roll * 0.05f;
	flyPitch = flyPitch * 0.95f + pitch * 0.05f;
	if (flyTiltJoint != -1) {
		// The tilt turns the animated joint further; it does not replace its pose.
		animator.SetJointAxis(flyTiltJoint, JMK_ADD_MODEL, axAngles(flyPitch, 0.0f, flyRoll).ToMat3());
	} else {
		viewAxis = axAngles(flyPitch, currentYaw, flyRoll).ToMat3();
	}
}

void axAI::GetMoveDelta(const axMat3 &oldaxis, const axMat3 &axis, axVec3 &delta) {
	animator.GetMovementDelta(gameLocal.time - 16, gameLocal.time, delta);
	delta *= axis;
	if (modelOffset != axVec3(0.0f, 0.0f, 0.0f)) {
		// The model's offset swings as the body turns.
		delta += modelOffset * oldaxis - modelOffset * axis;
	}
	delta *= physicsObj.GetAxis();
}

void axAI::DeadMove() {
	axVec3 delta;
	GetMoveDelta(viewAxis, viewAxis, delta);
	// The same axis was passed as old and new, so the model offset's swing cancels and the
	// animation's own movement is left.
	physicsObj.SetDelta(delta);
	RunPhysics();
	SetScriptBool(AI_ONGROUND, physicsObj.OnGround());
}
