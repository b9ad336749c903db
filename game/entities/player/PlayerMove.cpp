// The player's movement: running speed and stamina, the legs' yaw and the
// body's pitch poses, the physics step with its contents, eye height and
// conditions, and where the navigation finds the player.
#include "game/entities/player/Player.h"

#include <initializer_list>

#include "game/GameWorld.h"
#include "game/aas/AAS.h"
#include "game/ai/AI.h"
#include "game/anim/Animator.h"
#include "game/framework/GameCVars.h"
#include "game/physics/Clip.h"
#include "framework/services/SoundSystem.h"

namespace {


float NormalizedYaw(float yaw) {
	return axMath::AngleNormalize180(yaw);
}

// The yaw of the direction (x, y), in -180..180.
float DirectionYaw(float x, float y) {
	return NormalizedYaw(axVec3(x, y, 0.0f).ToYaw());
}

} // namespace

// Sets this frame's speed from the movement mode, the stamina and any influence. Stamina changes
// by a fixed 0.016 second step, so the method is meant to run once a frame.
void axPlayer::AdjustSpeed() {
	// Auto-run: the run key walks for this frame, no key runs.
	if (gameLocal.userInfo[entityNumber].GetInt("ui_autoRun")) {
		userCommand.buttons ^= BUTTON_RUN;
	}
	const int forward = userCommand.forwardMove;
	const int right = userCommand.rightMove;
	const int up = userCommand.upMove;
	float speed;
	if (spectating) {
		speed = pm_spectatespeed.GetFloat();
		runFraction = 0.0f;
	} else if (noclip) {
		speed = pm_noclipspeed.GetFloat();
		runFraction = 0.0f;
	} else if (!physicsObject.OnLadder() && (userCommand.buttons & BUTTON_RUN) && (forward || right) && up >= 0) {
		// Running is free in a network game, while crouching and under adrenaline; stamina is
		// spent otherwise.
		if (!gameLocal.isMultiplayer && !physicsObject.IsCrouching() &&
			!(inventory.powerUpBits & (1 << POWERUP_ADRENALINE))) {
			stamina -= 0.016f;
		}
		if (stamina < 0.0f) {
			stamina = 0.0f;
		}
		const float threshold = pm_staminathreshold.GetFloat();
		float f;
		if (pm_stamina.GetFloat() == 0.0f || stamina > threshold) {
			f = 1.0f;
		} else if (threshold <= 0.0001f) {
			f = 0.0f;
		} else {
			// Below the threshold the run fades into a walk. With threshold 4, stamina 1, walk
			// speed 140 and run speed 220, the fraction is 0.25 and the speed 160. The branch
			// above keeps a threshold near zero out of the division.
			f = stamina / threshold;
		}
		runFraction = f;
		speed = pm_walkspeed.GetFloat() * (1.0f - f) + pm_runspeed.GetFloat() * f;
	} else {
		float rate = pm_staminarate.GetFloat();
		// Rest restores stamina a quarter faster; on a ladder it counts as rest only without
		// climbing input.
		if (!forward && !right && (!physicsObject.OnLadder() || up == 0)) {
			rate *= 1.25f;
		}
		stamina += rate * 0.016f;
		if (stamina > pm_stamina.GetFloat()) {
			stamina = pm_stamina.GetFloat();
		}
		speed = pm_walkspeed.GetFloat();
		runFraction = 0.0f;
	}
	speed *= PowerUpModifier(0);
	if (influenceLevel == 3) {
		speed *= 0.33f;
	}
	physicsObject.SetSpeed(speed, pm_crouchspeed.GetFloat());
}

// Turns the hips towards the direction of movement while the view stays free, then weights the
// pitch poses. Angles are relative to the view, and legsYaw trails idealLegsYaw.
void axPlayer::AdjustBodyAngles() {
	if (health < 0) {
		return;
	}
	const int forward = userCommand.forwardMove;
	const int right = userCommand.rightMove;
	bool blend = true;
	if (!physicsObject.HasGroundContacts()) {
		legsForward = true;
		idealLegsYaw = 0.0f;
	} else if (forward < 0) {
		// Walking backwards mirrors the angle and clears legsForward. Forward 100 with right 50
		// gives about -27 degrees, backward 100 with right 50 about +27.
		idealLegsYaw = DirectionYaw(static_cast<float>(-forward), static_cast<float>(right));
		legsForward = false;
	} else if (forward > 0) {
		idealLegsYaw = DirectionYaw(static_cast<float>(forward), static_cast<float>(-right));
		legsForward = true;
	} else if (right != 0 && physicsObject.IsCrouching()) {
		const float side = static_cast<float>(right);
		idealLegsYaw = legsForward ? DirectionYaw(axMath::Fabs(side), -side) : DirectionYaw(axMath::Fabs(side), side);
	} else if (right != 0) {
		legsForward = true;
		idealLegsYaw = 0.0f;
	} else {
		legsForward = true;
		const float before = idealLegsYaw;
		// Standing still, the feet stay planted: as the view turns 10 degrees one way, the legs
		// turn 10 the other way relative to it. The difference is normalized because a turn from
		// 179 to -179 is 2 degrees, not -358.
		idealLegsYaw -= NormalizedYaw(viewAngles.yaw - oldViewYaw);
		// Legs that had already caught up follow exactly; blending would make planted feet slide.
		if (axMath::Fabs(before - legsYaw) < 0.1f) {
			legsYaw = idealLegsYaw;
			blend = false;
		}
	}
	if (!physicsObject.IsCrouching()) {
		legsForward = true;
	}
	oldViewYaw = viewAngles.yaw;
	SetCondition(AI_TURN_LEFT, false);
	SetCondition(AI_TURN_RIGHT, false);
	// Once the legs lag by more than 45 degrees they come round to the front, with the turn
	// condition set for the scripts. Blending is forced back on so that they ease there.
	if (idealLegsYaw < -45.0f) {
		idealLegsYaw = 0.0f;
		SetCondition(AI_TURN_RIGHT, true);
		blend = true;
	} else if (idealLegsYaw > 45.0f) {
		idealLegsYaw = 0.0f;
		SetCondition(AI_TURN_LEFT, true);
		blend = true;
	}
	if (blend) {
		// A tenth of the gap closes at each call: from -46 towards 0 it goes to -41.4, then
		// -37.26.
		legsYaw = legsYaw * 0.9f + idealLegsYaw * 0.1f;
	}
	if (hipsJoint != -1) {
		animator.SetJointAxis(hipsJoint, JMK_ADD_MODEL, axAngles(0.0f, legsYaw, 0.0f).ToMat3());
	}
	// Animations of three synced poses (looking down, ahead, up) follow the view.
	const float pitch = viewAngles.pitch / 90.0f;
	// Positive pitch looks down. The three weights add up to 1: at 45 degrees down they are 0.5,
	// 0.5 and 0.
	const float down = pitch > 0.0f ? pitch : 0.0f;
	const float up = pitch > 0.0f ? 0.0f : -pitch;
	for (int channel : {ANIMCHANNEL_TORSO, ANIMCHANNEL_LEGS}) {
		axAnimBlend *blend = animator.CurrentAnim(channel);
		blend->SetSyncedAnimWeight(0, down);
		blend->SetSyncedAnimWeight(1, 1.0f - down - up);
		blend->SetSyncedAnimWeight(2, up);
	}
}

// Runs one movement step. Origin and velocity are read before it, because the ladder sound and the
// landing check compare them with the result.
void axPlayer::Move() {
	const axVec3 oldOrigin = physicsObject.GetOrigin();
	const axVec3 oldVelocity = physicsObject.GetLinearVelocity();
	const axVec3 pushVelocity = physicsObject.GetPushedLinearVelocity();
	physicsObject.SetMaxStepHeight(pm_stepsize.GetFloat());
	physicsObject.SetMaxJumpHeight(pm_jumpheight.GetFloat());
	const bool frozen = gameLocal.inCinematic || gameLocal.GetCamera() || privateCamera || influenceLevel == 2;
	// The order matters: noclip goes before spectating, and both before death, so a spectator
	// without health still moves as a spectator.
	if (noclip) {
		physicsObject.SetContents(0);
		physicsObject.SetMovementType(PM_NOCLIP);
	} else if (spectating) {
		physicsObject.SetContents(0);
		physicsObject.SetMovementType(PM_SPECTATOR);
	} else if (health <= 0) {
		physicsObject.SetContents(CONTENTS_CORPSE | CONTENTS_MONSTERCLIP);
		physicsObject.SetMovementType(PM_DEAD);
	} else {
		physicsObject.SetContents(CONTENTS_BODY);
		physicsObject.SetMovementType(frozen ? PM_FREEZE : PM_NORMAL);
	}
	// Spectators and the dead leave out CONTENTS_BODY, so other bodies do not block them.
	physicsObject.SetClipMask(spectating || health <= 0 ? CONTENTS_SOLID | CONTENTS_PLAYERCLIP
														 : CONTENTS_SOLID | CONTENTS_PLAYERCLIP | CONTENTS_BODY);
	physicsObject.SetDebugLevel(g_debugMove.GetInteger());
	physicsObject.SetPlayerInput(userCommand, viewAngles);
	BecomeActive(THINK_PHYSICS);
	// A level without world geometry has nothing to walk on.
	if (gameLocal.clip.HasWorld()) {
		RunPhysics();
	}
	// Comes after the physics step, so the navigation is searched at the new position.
	UpdateAASLocations();

	float target;
	if (spectating) {
		target = 0.0f;
	} else if (health <= 0) {
		target = pm_deadviewheight.GetFloat();
	} else if (physicsObject.IsCrouching()) {
		target = pm_crouchviewheight.GetFloat();
	} else if (InVehicle()) {
		target = 0.0f;
	} else {
		target = pm_normalviewheight.GetFloat();
	}
	const float eyeHeight = EyeHeight();
	if (eyeHeight != target) {
		// Spectators jump to the target height, others ease to it. With a rate of 0.9, going from
		// 68 to 38 gives 65 after one call.
		SetEyeHeight(spectating ? target : eyeHeight * pm_crouchrate.GetFloat() + target * (1.0f - pm_crouchrate.GetFloat()));
	}

	// In these states the physics' answers are not used; an influence level of 2 counts as
	// standing on the ground, the other two do not.
	if (noclip || gameLocal.inCinematic || influenceLevel == 2) {
		SetCondition(AI_CROUCH, false);
		SetCondition(AI_ONGROUND, influenceLevel == 2);
		SetCondition(AI_ONLADDER, false);
		SetCondition(AI_JUMP, false);
	} else {
		SetCondition(AI_CROUCH, physicsObject.IsCrouching());
		SetCondition(AI_ONGROUND, physicsObject.HasGroundContacts());
		SetCondition(AI_ONLADDER, physicsObject.OnLadder());
		SetCondition(AI_JUMP, physicsObject.HasJumped());
		const axEntity *ground = physicsObject.GetGroundEntity();
		if (ground && ground->IsType(axAI::Type)) {
			// Nobody stands on a monster: the player is pushed off it.
			axVec3 v = physicsObject.GetLinearVelocity();
			// A player almost at rest is sent at walking speed away from the monster's centre,
			// sideways only; one already moving gains a tenth. The vertical speed of the first
			// case is kept.
			if (v.x * v.x + v.y * v.y < 0.1f) {
				axVec3 dir = physicsObject.GetOrigin() - ground->GetPhysics()->GetAbsBounds().GetCenter();
				dir.z = 0.0f;
				dir.Normalize();
				v.x = dir.x * pm_walkspeed.GetFloat();
				v.y = dir.y * pm_walkspeed.GetFloat();
			} else {
				v *= 1.1f;
			}
			physicsObject.SetLinearVelocity(v);
		}
	}
	if (Condition(AI_JUMP)) {
		RecordAcceleration(axVec3(0.0f, 0.0f, 200.0f));
	}
	if (Condition(AI_ONLADDER)) {
		// A step sounds when the height crosses a multiple of 32 units: from 60 to 65 the rung
		// goes from 1 to 2.
		const int oldRung = static_cast<int>(oldOrigin.z / 32.0f);
		const int newRung = static_cast<int>(physicsObject.GetOrigin().z / 32.0f);
		if (oldRung != newRung) {
			StartSound("snd_stepladder", SCHANNEL_ANY, 0, false, nullptr);
		}
	}
	UpdateViewBob(pushVelocity);
	CheckLanding(oldOrigin, oldVelocity);
}

namespace {

// The walkable area under the floor position in the navigation, 0 without one.
int ReachableAreaAt(const axAAS *aas, const axVec3 &pos) {
	if (!aas || !aas->GetSettings()) {
		return 0;
	}
	// The search box mirrors the first bounding box's upper corner downwards and sideways, but its
	// top is fixed at 32 units.
	const axVec3 &size = aas->GetSettings()->boundingBoxes[0][1];
	return aas->PointReachableAreaNum(pos, axBounds(-size, axVec3(size.x, size.y, 32.0f)), AREA_REACHABLE_WALK);
}

} // namespace

// On false the position must not be used: SetupAASLocations then takes the origin, and
// UpdateAASLocations gives up.
bool axPlayer::AASFloorPos(axVec3 &pos) const {
	// A level without world geometry has no floor to find.
	return gameLocal.clip.HasWorld() && GetFloorPos(64.0f, pos);
}

// Sizes both arrays to the number of navigation sets and fills every entry, with area 0 where none
// is found. Until it has run, UpdateAASLocations has nothing to update.
void axPlayer::SetupAASLocations() {
	axVec3 pos;
	if (!AASFloorPos(pos)) {
		pos = physicsObject.GetOrigin();
	}
	aasAreas.SetNum(gameLocal.NumAAS());
	aasPositions.SetNum(gameLocal.NumAAS());
	for (int i = 0; i < aasAreas.Num(); i++) {
		aasAreas[i] = ReachableAreaAt(gameLocal.GetAAS(i), pos);
		aasPositions[i] = pos;
	}
}

void axPlayer::UpdateAASLocations() {
	// In the air or over no area the last known one stays.
	axVec3 pos;
	if (!aasAreas.Num() || !AASFloorPos(pos)) {
		return;
	}
	for (int i = 0; i < aasAreas.Num(); i++) {
		// Each navigation set is judged by itself, and area and position change together, so a
		// stored position belongs to its area.
		if (const int area = ReachableAreaAt(gameLocal.GetAAS(i), pos)) {
			aasAreas[i] = area;
			aasPositions[i] = pos;
		}
	}
}

// Aims at the chest and head as they would be at the place where the player was last seen. If that
// lies 40 units behind the present origin, both points shift back by 40. A model without either
// joint uses the actor's own targets.
void axPlayer::GetAIAimTargets(const axVec3 &lastSightPos, axVec3 &firstOut, axVec3 &secondOut) {
	axVec3 chest, head;
	axMat3 axis;
	if (!GetJointWorldTransform(chestJoint, gameLocal.time, chest, axis) ||
		!GetJointWorldTransform(headJoint, gameLocal.time, head, axis)) {
		axActor::GetAIAimTargets(lastSightPos, firstOut, secondOut);
		return;
	}
	const axVec3 offset = lastSightPos - GetPhysics()->GetOrigin();
	firstOut = chest + offset;
	secondOut = head + offset;
}

// Answers from the stored locations. A null or unknown navigation set gives area 0 and the present
// origin.
void axPlayer::GetAASLocation(const axAAS *aas, axVec3 &pos, int &areaNum) const {
	for (int i = 0; aas && i < aasAreas.Num(); i++) {
		if (gameLocal.GetAAS(i) == aas) {
			areaNum = aasAreas[i];
			pos = aasPositions[i];
			return;
		}
	}
	areaNum = 0;
	pos = physicsObject.GetOrigin();
}
