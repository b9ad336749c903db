// axPhysics_Monster: ground checks, slide and step moves, flying and the
// move state kept in save games and snapshots.
#include "game/physics/Physics_Monster.h"

#include "game/GameWorld.h"
#include "game/entities/actor/Actor.h"
#include "game/framework/SaveGame.h"
#include "game/physics/Clip.h"
#include "game/physics/PhysicsPlanes.h"
#include "game/physics/PhysicsSnapshot.h"

// Moves a monster by at most one step per Evaluate call. CheckGround first decides whether it
// stands. StepMove then walks the wanted displacement over the floor, trying SlideMove flat and,
// if that is obstructed, again from a raised start, while an airborne or flying monster goes
// straight to SlideMove with its velocity. The displacement is used up by a step, so it must be
// set again for the next one. All of this works on the current state, and the saved copy serves
// RestoreState and SetPushed.
CLASS_DECLARATION(axPhysics_Actor, axPhysics_Monster)
END_CLASS

using namespace axPhysicsSnapshot;

namespace {

// How far along gravity the ground check looks. A floor further away than this leaves the monster
// airborne.
const float MONSTER_GROUND_PROBE = 0.25f;
// Traces SlideMove may use for one move. If the last one still hits something, the move counts as
// blocked.
const int MONSTER_CLIP_TRACES = 3;

void SaveMoveState(axSaveGame *savefile, const axMonsterMoveState &state) {
	savefile->WriteVec3(state.origin);
	savefile->WriteVec3(state.velocity);
	savefile->WriteVec3(state.localOrigin);
	savefile->WriteVec3(state.pushVelocity);
	savefile->WriteBool(state.onGround);
	savefile->WriteInt(state.atRest);
}

// Reads the fields in exactly the order SaveMoveState writes them, so a change to one needs the
// same change in the other.
void RestoreMoveState(axRestoreGame *savefile, axMonsterMoveState &state) {
	savefile->ReadVec3(state.origin);
	savefile->ReadVec3(state.velocity);
	savefile->ReadVec3(state.localOrigin);
	savefile->ReadVec3(state.pushVelocity);
	savefile->ReadBool(state.onGround);
	savefile->ReadInt(state.atRest);
}

}

// A floor cosine of 0.7 admits slopes of up to about 45 degrees.
axPhysics_Monster::axPhysics_Monster()
	: maxStepHeight(18.0f), minFloorCosine(0.7f), forceDeltaMove(false), fly(false), useVelocityMove(false),
	  noImpact(false), moveResult(MM_OK), blockingEntity(nullptr) {
	current.atRest = -1;
	current.onGround = false;
	current.origin.Zero();
	current.velocity.Zero();
	current.localOrigin.Zero();
	current.pushVelocity.Zero();
	// Copied once every field is set, so a RestoreState before the first SaveState finds a valid
	// state.
	saved = current;
	delta.Zero();
}

void axPhysics_Monster::Save(axSaveGame *savefile) const {
	SaveMoveState(savefile, current);
	SaveMoveState(savefile, saved);
	savefile->WriteFloat(maxStepHeight);
	savefile->WriteFloat(minFloorCosine);
	savefile->WriteVec3(delta);
	savefile->WriteBool(forceDeltaMove);
	savefile->WriteBool(fly);
	savefile->WriteBool(useVelocityMove);
	savefile->WriteBool(noImpact);
	savefile->WriteInt(moveResult);
	savefile->WriteObject(blockingEntity);
}

void axPhysics_Monster::Restore(axRestoreGame *savefile) {
	RestoreMoveState(savefile, current);
	RestoreMoveState(savefile, saved);
	savefile->ReadFloat(maxStepHeight);
	savefile->ReadFloat(minFloorCosine);
	savefile->ReadVec3(delta);
	savefile->ReadBool(forceDeltaMove);
	savefile->ReadBool(fly);
	savefile->ReadBool(useVelocityMove);
	savefile->ReadBool(noImpact);
	int result;
	savefile->ReadInt(result);
	// The check comes before the cast and relies on MM_OK and MM_FALLING being the first and last
	// enumerators.
	if (result < MM_OK || result > MM_FALLING) {
		savefile->Error("axPhysics_Monster::Restore: move result %d", result);
	}
	moveResult = static_cast<axMonsterMoveResult>(result);
	axClass *obj;
	savefile->ReadObject(obj);
	// Null passes, as it means that nothing blocked the last move.
	if (obj && !obj->IsType(axEntity::Type)) {
		savefile->Error("axPhysics_Monster::Restore: '%s' is not an entity", obj->GetClassname());
	}
	blockingEntity = static_cast<axEntity *>(obj);
}

void axPhysics_Monster::Trace(axTraceResult &tr, const axVec3 &start, const axVec3 &end) const {
	gameLocal.clip.Translation(tr, start, end, clipModel, clipModel->GetAxis(), clipMask, self);
}

// With no gravity, or no floor within the probe, both the ground flag and the ground entity are
// cleared. Too steep a floor clears only the flag, so the entity underneath stays known.
void axPhysics_Monster::CheckGround(axMonsterMoveState &state) {
	if (gravityNormal == axVec3::origin) {
		state.onGround = false;
		groundEntityPtr = 0;
		return;
	}
	axTraceResult groundTrace;
	Trace(groundTrace, state.origin, state.origin + gravityNormal * MONSTER_GROUND_PROBE);
	if (groundTrace.fraction == 1.0f) {
		state.onGround = false;
		groundEntityPtr = 0;
		return;
	}
	axEntity *ground = gameLocal.entities[groundTrace.c.entityNum];
	groundEntityPtr = gameLocal.EntityHandle(ground);
	// The dot product is the cosine of the slope: a 30 degree floor gives 0.87 and passes the
	// default 0.7, a 60 degree one gives 0.5 and fails.
	if (groundTrace.c.normal * -gravityNormal < minFloorCosine) {
		state.onGround = false;
		return;
	}
	state.onGround = true;
	self->Collide(groundTrace, state.velocity);
	if (groundTrace.c.entityNum != ENTITYNUM_WORLD && ground) {
		const axImpactInfo info = ground->GetImpactInfo(self, groundTrace.c.clipIdentifier, groundTrace.c.point);
		// A zero inverse mass is skipped, as the division below needs a nonzero one. With 0.05 the
		// factor is 2, so a velocity of -100 gives an impulse of -200.
		if (info.invMass != 0.0f) {
			ground->ApplyImpulse(self, 0, groundTrace.c.point, state.velocity * (0.1f / info.invMass));
		}
	}
}

// Updates start and velocity in place, also when the move ends blocked. Callers that may want to
// discard the attempt pass copies.
axMonsterMoveResult axPhysics_Monster::SlideMove(axVec3 &start, axVec3 &velocity, const axVec3 &d) {
	blockingEntity = nullptr;
	axVec3 move = d;
	for (int i = 0; i < MONSTER_CLIP_TRACES; i++) {
		axTraceResult tr;
		Trace(tr, start, start + move);
		start = tr.endpos;
		if (tr.fraction == 1.0f) {
			return i > 0 ? MM_SLIDING : MM_OK;
		}
		if (tr.c.entityNum != ENTITYNUM_NONE) {
			blockingEntity = gameLocal.entities[tr.c.entityNum];
		}
		// The whole move is bent along the surface, not just the part left over. A move of (10, 0,
		// 0) against a wall with normal (-0.707, 0.707, 0) becomes about (5, 5, 0).
		move = ProjectOntoPlaneOverclip(move, tr.c.normal);
		velocity = ProjectOntoPlaneOverclip(velocity, tr.c.normal);
	}
	return MM_BLOCKED;
}

axMonsterMoveResult axPhysics_Monster::StepMove(axVec3 &start, axVec3 &velocity, const axVec3 &d) {
	if (d == axVec3::origin) {
		return MM_OK;
	}
	// The flat attempt runs on copies, so that start and velocity still hold the original values
	// for the raised attempt.
	axVec3 noStepPos = start;
	axVec3 noStepVel = velocity;
	const axMonsterMoveResult r1 = SlideMove(noStepPos, noStepVel, d);
	const bool noGravity = gravityNormal == axVec3::origin;
	axTraceResult tr;
	if (r1 == MM_OK) {
		velocity = noStepVel;
		if (noGravity) {
			start = noStepPos;
			return MM_OK;
		}
		// Looks for a floor up to a step height below, which keeps the monster on stairs and
		// slopes going down. Level floor is found here too and also yields MM_STEPPED.
		Trace(tr, noStepPos, noStepPos + maxStepHeight * gravityNormal);
		if (tr.fraction < 1.0f) {
			start = tr.endpos;
			return MM_STEPPED;
		}
		start = noStepPos;
		return MM_OK;
	}
	// Another actor is never stepped onto: the monster settles where the slide ended and reports
	// the block.
	if (blockingEntity && blockingEntity->IsType(axActor::Type)) {
		Trace(tr, noStepPos, noStepPos + maxStepHeight * gravityNormal);
		start = tr.endpos;
		velocity = noStepVel;
		return MM_BLOCKED;
	}
	if (noGravity) {
		return r1;
	}
	// The raised attempt goes up, forward, then down. Subtracting the gravity normal moves the
	// model up.
	Trace(tr, start, start - maxStepHeight * gravityNormal);
	// No headroom at all, so the flat result stands.
	if (tr.fraction == 0.0f) {
		start = noStepPos;
		velocity = noStepVel;
		return r1;
	}
	axVec3 stepPos = tr.endpos;
	axVec3 stepVel = velocity;
	if (SlideMove(stepPos, stepVel, d) == MM_BLOCKED) {
		start = noStepPos;
		velocity = noStepVel;
		return r1;
	}
	Trace(tr, stepPos, stepPos + maxStepHeight * gravityNormal);
	stepPos = tr.endpos;
	// The step counts only if it got further than the slide and ended on walkable floor. Going 6
	// forward and 8 up gives 100, which beats a slide of 2, giving 4.
	if ((stepPos - start).LengthSqr() > (noStepPos - start).LengthSqr() &&
		tr.c.normal * -gravityNormal >= minFloorCosine) {
		start = stepPos;
		velocity = stepVel;
		return MM_STEPPED;
	}
	start = noStepPos;
	velocity = noStepVel;
	return MM_SLIDING;
}

bool axPhysics_Monster::Evaluate(int timeStepMSec, int) {
	const float timeStep = timeStepMSec * 0.001f;
	moveResult = MM_OK;
	blockingEntity = nullptr;
	const axVec3 oldOrigin = current.origin;

	// A bound monster skips clipping and gravity, and its velocity is derived from how far the
	// master carried it.
	if (masterEntity) {
		FollowMaster(current.origin, current.localOrigin);
		// A step of no time places the monster and keeps its velocity.
		if (timeStep > 0.0f) {
			current.velocity = (current.origin - oldOrigin) / timeStep;
		}
		return true;
	}
	if (current.atRest >= 0) {
		return false;
	}

	WakeContactEntities();
	// From here until it is added back after the move, the velocity excludes the push, so the
	// ground check and the clipping see only the monster's own motion.
	current.velocity -= current.pushVelocity;
	// Both kinds of move below lead to LinkAtOrigin, which puts the model back into the clip
	// world.
	clipModel->Unlink();
	CheckGround(current);

	// Speed against gravity: with a gravity normal of (0, 0, -1), a velocity of (0, 0, 50) gives
	// 50.
	const float upspeed = gravityNormal == axVec3::origin ? current.velocity.z : -(current.velocity * gravityNormal);
	// Rising faster than 1 counts as airborne even on the floor, so a jump is not flattened by the
	// walk. Forcing the delta move overrides this and a missing floor, but not flying.
	if (fly || (!forceDeltaMove && (!current.onGround || upspeed > 1.0f))) {
		if (upspeed < 0.0f) {
			moveResult = MM_FALLING;
		} else {
			current.onGround = false;
			moveResult = MM_OK;
		}
		delta = current.velocity * timeStep;
		if (delta != axVec3::origin) {
			moveResult = SlideMove(current.origin, current.velocity, delta);
			delta.Zero();
		}
		if (!fly) {
			// Added after the move, so this step's gravity first shows in the next step.
			current.velocity += gravityVector * timeStep;
		}
	} else if (timeStep > 0.0f) {
		if (useVelocityMove) {
			delta = current.velocity * timeStep;
		} else {
			// A delta of 4 over 16 ms gives a speed of 250.
			current.velocity = delta / timeStep;
		}
		current.velocity -= (current.velocity * gravityNormal) * gravityNormal;
		// Nothing to walk: the monster rests, and Evaluate returns early until something calls
		// Activate.
		if (delta == axVec3::origin) {
			PutToRest();
		} else {
			moveResult = StepMove(current.origin, current.velocity, delta);
			delta.Zero();
		}
	}

	LinkAtOrigin();
	EvaluateContacts();
	current.velocity += current.pushVelocity;
	current.pushVelocity.Zero();

	if (IsOutsideWorldBounds()) {
		gameLocal.Warning("clip model outside world bounds for entity '%s' at (%s)", self->GetName(),
			current.origin.ToString(0));
		// Resting ends the fall and keeps the warning from repeating each step.
		PutToRest();
	}
	return current.origin != oldOrigin;
}

void axPhysics_Monster::ApplyImpulse(int, const axVec3 &, const axVec3 &impulse) {
	if (noImpact) {
		return;
	}
	current.velocity += impulse * invMass;
	Activate();
}

void axPhysics_Monster::Activate() {
	current.atRest = -1;
	self->BecomeActive(THINK_PHYSICS);
}

void axPhysics_Monster::PutToRest() {
	current.atRest = gameLocal.time;
	current.velocity.Zero();
	self->BecomeInactive(THINK_PHYSICS);
}

// Whether the monster rests comes from the saved state. The contacts are gathered after linking
// because they depend on the restored place.
void axPhysics_Monster::RestoreState() {
	current = saved;
	LinkAtOrigin();
	EvaluateContacts();
}

void axPhysics_Monster::SetOrigin(const axVec3 &newOrigin, int) {
	current.localOrigin = newOrigin;
	// The given origin is relative to the master while bound, and the world origin is derived from
	// it.
	current.origin = MasterToWorld(newOrigin);
	LinkAtOrigin();
	Activate();
}

void axPhysics_Monster::SetAxis(const axMat3 &newAxis, int) {
	LinkAt(clipModel->GetOrigin(), newAxis);
	Activate();
}

void axPhysics_Monster::Translate(const axVec3 &translation, int) {
	current.localOrigin += translation;
	current.origin += translation;
	LinkAtOrigin();
	Activate();
}

void axPhysics_Monster::Rotate(const axRotation &rotation, int) {
	RotateOrigin(rotation, current.origin, current.localOrigin);
	Activate();
}

void axPhysics_Monster::SetLinearVelocity(const axVec3 &newLinearVelocity, int) {
	current.velocity = newLinearVelocity;
	Activate();
}

void axPhysics_Monster::SetMaster(axEntity *master, bool) {
	if (master) {
		BindToMaster(master, current.origin, current.localOrigin);
	} else if (masterEntity) {
		masterEntity = nullptr;
		Activate();
	}
}

void axPhysics_Monster::SetPushed(int deltaTime) {
	// A push of no time gives no speed.
	if (deltaTime <= 0) {
		return;
	}
	// Needs a SaveState from before the push, as the saved origin is the starting point. Moving 2
	// in 16 ms adds 125, and several pushes add up.
	current.pushVelocity += (current.origin - saved.origin) / (deltaTime * 0.001f);
}

void axPhysics_Monster::SetDelta(const axVec3 &d) {
	delta = d;
	// A zero delta does not wake a resting monster.
	if (delta != axVec3::origin) {
		Activate();
	}
}

void axPhysics_Monster::WriteToSnapshot(axBitMsgDelta &msg) const {
	for (int i = 0; i < 3; i++) {
		WriteFloat(msg, current.origin[i]);
	}
	for (int i = 0; i < 3; i++) {
		WritePacked(msg, current.velocity[i], 5, 10);
	}
	for (int i = 0; i < 3; i++) {
		// Sent relative to the origin, so the reader must have the origin first.
		WriteFloatDelta(msg, current.origin[i], current.localOrigin[i]);
	}
	for (int i = 0; i < 3; i++) {
		WritePackedDelta(msg, current.pushVelocity[i], 5, 10);
	}
	msg.WriteBits(current.atRest, 32);
	msg.WriteBits(current.onGround, 1);
}

// Fills in the state only. The clip model stays where it was until LinkAtOrigin is called.
void axPhysics_Monster::ReadFromSnapshot(const axBitMsgDelta &msg) {
	for (int i = 0; i < 3; i++) {
		current.origin[i] = ReadFloat(msg);
	}
	for (int i = 0; i < 3; i++) {
		current.velocity[i] = ReadPacked(msg, 5, 10);
	}
	for (int i = 0; i < 3; i++) {
		current.localOrigin[i] = ReadFloatDelta(msg, current.origin[i]);
	}
	for (int i = 0; i < 3; i++) {
		current.pushVelocity[i] = ReadPackedDelta(msg, 5, 10);
	}
	current.atRest = msg.ReadBits(32);
	current.onGround = msg.ReadBits(1) != 0;
}

void axPhysics_Monster::LinkAtOrigin() {
	LinkAt(current.origin, clipModel->GetAxis());
}
