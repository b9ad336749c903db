// axPhysics_Player's state: player input, speeds, knock-back, moving with
// its master, and its save and snapshot.
#include "game/physics/Physics_Player.h"

#include <cstring>

#include "game/GameWorld.h"
#include "game/entities/entity/Entity.h"
#include "game/framework/SaveGame.h"
#include "game/physics/Clip.h"
#include "game/physics/PhysicsSnapshot.h"

// Holds what a player's movement needs between frames and keeps the clip model in step with it.
// The input and speed setters only store values, while impulses, pushes and knock-back alter the
// current state. Calls that change the origin end by relinking the clip model there, so collision
// queries see the new place. A second, saved copy of the state serves both as the point to roll
// back to and as the reference from which the speed of a push is measured.
CLASS_DECLARATION(axPhysics_Actor, axPhysics_Player)
END_CLASS

using namespace axPhysicsSnapshot;

namespace {

// The field order here is the save format: RestorePlayerState must read the same fields in the
// same order, or every value after the mismatch is wrong.
void SavePlayerState(axSaveGame *savefile, const axPlayerMoveState &state) {
	savefile->WriteVec3(state.origin);
	savefile->WriteVec3(state.velocity);
	savefile->WriteVec3(state.localOrigin);
	savefile->WriteVec3(state.pushVelocity);
	savefile->WriteFloat(state.stepUp);
	savefile->WriteInt(state.movementType);
	savefile->WriteInt(state.movementFlags);
	savefile->WriteInt(state.movementTime);
}

void RestorePlayerState(axRestoreGame *savefile, axPlayerMoveState &state) {
	savefile->ReadVec3(state.origin);
	savefile->ReadVec3(state.velocity);
	savefile->ReadVec3(state.localOrigin);
	savefile->ReadVec3(state.pushVelocity);
	savefile->ReadFloat(state.stepUp);
	savefile->ReadInt(state.movementType);
	savefile->ReadInt(state.movementFlags);
	savefile->ReadInt(state.movementTime);
}

}

axPhysics_Player::axPhysics_Player()
	: walkSpeed(0.0f), crouchSpeed(0.0f), maxStepHeight(0.0f), maxJumpHeight(0.0f), debugLevel(0),
	  viewAngles(0.0f, 0.0f, 0.0f), framemsec(0), frametime(0.0f), playerSpeed(0.0f), walking(false),
	  groundPlane(false), groundMaterial(nullptr), ladder(false), waterLevel(WATERLEVEL_NONE), waterType(0) {
	// Set in the body because an inherited member can't stand in the initializer list.
	clipMask = 0;
	// Clears the state as raw bytes, so a field added to it later starts at zero as well; this
	// holds only while zero bytes are a valid value for every member.
	std::memset(static_cast<void *>(&current), 0, sizeof(current));
	saved = current;
	std::memset(static_cast<void *>(&command), 0, sizeof(command));
	viewForward.Zero();
	viewRight.Zero();
	std::memset(static_cast<void *>(&groundTrace), 0, sizeof(groundTrace));
	ladderNormal.Zero();
}

void axPhysics_Player::Save(axSaveGame *savefile) const {
	SavePlayerState(savefile, current);
	SavePlayerState(savefile, saved);
	savefile->WriteFloat(walkSpeed);
	savefile->WriteFloat(crouchSpeed);
	savefile->WriteFloat(maxStepHeight);
	savefile->WriteFloat(maxJumpHeight);
	savefile->WriteInt(debugLevel);
	savefile->WriteUsercmd(command);
	savefile->WriteAngles(viewAngles);
	savefile->WriteInt(framemsec);
	savefile->WriteFloat(frametime);
	savefile->WriteFloat(playerSpeed);
	savefile->WriteVec3(viewForward);
	savefile->WriteVec3(viewRight);
	savefile->WriteBool(walking);
	savefile->WriteBool(groundPlane);
	savefile->WriteTrace(groundTrace);
	savefile->WriteMaterial(groundMaterial);
	savefile->WriteBool(ladder);
	savefile->WriteVec3(ladderNormal);
	savefile->WriteInt(waterLevel);
	savefile->WriteInt(waterType);
}

// Mirrors Save call for call. The current state comes before the saved one, and a new field must
// be added at the same place in both methods.
void axPhysics_Player::Restore(axRestoreGame *savefile) {
	RestorePlayerState(savefile, current);
	RestorePlayerState(savefile, saved);
	savefile->ReadFloat(walkSpeed);
	savefile->ReadFloat(crouchSpeed);
	savefile->ReadFloat(maxStepHeight);
	savefile->ReadFloat(maxJumpHeight);
	savefile->ReadInt(debugLevel);
	savefile->ReadUsercmd(command);
	savefile->ReadAngles(viewAngles);
	savefile->ReadInt(framemsec);
	savefile->ReadFloat(frametime);
	savefile->ReadFloat(playerSpeed);
	savefile->ReadVec3(viewForward);
	savefile->ReadVec3(viewRight);
	savefile->ReadBool(walking);
	savefile->ReadBool(groundPlane);
	savefile->ReadTrace(groundTrace);
	savefile->ReadMaterial(groundMaterial);
	savefile->ReadBool(ladder);
	savefile->ReadVec3(ladderNormal);
	savefile->ReadInt(waterLevel);
	savefile->ReadInt(waterType);
	if (clipModel) {
		// The box stands upright; a box linked when saved stays linked.
		const bool linked = clipModel->IsLinked();
		// Moving the model can drop its link, so the flag is taken beforehand and the link is made
		// again afterwards.
		clipModel->SetPosition(clipModel->GetOrigin(), axMat3::identity);
		if (linked) {
			clipModel->Link(gameLocal.clip);
		}
	}
}

// Needs a clip model. The axis is taken from the model itself, as the movement state stores no
// orientation.
void axPhysics_Player::LinkAtOrigin() {
	LinkAt(current.origin, clipModel->GetAxis());
}

void axPhysics_Player::SetPlayerInput(const axUsercmd &cmd, const axAngles &newViewAngles) {
	command = cmd;
	viewAngles = newViewAngles;
}

void axPhysics_Player::SetSpeed(float newWalkSpeed, float newCrouchSpeed) {
	walkSpeed = newWalkSpeed;
	crouchSpeed = newCrouchSpeed;
}

// The movement timer is shared, so a knock-back is dropped while any timer runs: with 100 left, a
// call with 200 changes nothing.
void axPhysics_Player::SetKnockBack(int knockBackTime) {
	if (current.movementTime) {
		return;
	}
	current.movementFlags |= PMF_TIME_KNOCKBACK;
	current.movementTime = knockBackTime;
}

// The id and the point of impact are ignored, so a hit off centre gives no spin. An impulse of 500
// with an inverse mass of 0.01 adds 5 to the velocity.
void axPhysics_Player::ApplyImpulse(int, const axVec3 &, const axVec3 &impulse) {
	if (current.movementType != PM_NOCLIP) {
		current.velocity += impulse * invMass;
	}
}

void axPhysics_Player::RestoreState() {
	current = saved;
	// The model must be back at the restored origin before the contacts are evaluated, since they
	// depend on where it stands.
	LinkAtOrigin();
	EvaluateContacts();
}

void axPhysics_Player::SetOrigin(const axVec3 &newOrigin, int) {
	// The given origin is relative to the master while bound; the world origin is derived from it.
	current.localOrigin = newOrigin;
	current.origin = MasterToWorld(newOrigin);
	LinkAtOrigin();
}

void axPhysics_Player::SetAxis(const axMat3 &newAxis, int) {
	LinkAt(clipModel->GetOrigin(), newAxis);
}

void axPhysics_Player::Translate(const axVec3 &translation, int) {
	current.localOrigin += translation;
	current.origin += translation;
	LinkAtOrigin();
}

void axPhysics_Player::Rotate(const axRotation &rotation, int) {
	RotateOrigin(rotation, current.origin, current.localOrigin);
}

void axPhysics_Player::SetMaster(axEntity *master, bool) {
	if (master) {
		BindToMaster(master, current.origin, current.localOrigin);
	} else {
		// The world origin is left alone, so the player stays where it was on release.
		masterEntity = nullptr;
	}
}

// Turns the distance moved since the state was saved into a speed, so the saved origin must be the
// one from before the push. Several pushes add up.
void axPhysics_Player::SetPushed(int deltaTime) {
	// A push of no time gives no speed.
	if (deltaTime <= 0) {
		return;
	}
	// Milliseconds become seconds: a move of (2, 0, -1) in 16 ms gives (125, 0, -62.5).
	axVec3 velocity = (current.origin - saved.origin) / (deltaTime * 0.001f);
	const float d = velocity * gravityNormal;
	// Removes only the part along gravity. With gravity pointing down, the example has d = 62.5
	// and leaves (125, 0, 0); an upward push has a negative d and is kept whole.
	if (d > 0.0f) {
		velocity -= d * gravityNormal;
	}
	current.pushVelocity += velocity;
}

void axPhysics_Player::WriteToSnapshot(axBitMsgDelta &msg) const {
	for (int i = 0; i < 3; i++) {
		WriteFloat(msg, current.origin[i]);
	}
	for (int i = 0; i < 3; i++) {
		WritePacked(msg, current.velocity[i], 5, 10);
	}
	for (int i = 0; i < 3; i++) {
		// Sent relative to the world origin, so the reader must have decoded that origin first.
		WriteFloatDelta(msg, current.origin[i], current.localOrigin[i]);
	}
	for (int i = 0; i < 3; i++) {
		WritePackedDelta(msg, current.pushVelocity[i], 5, 10);
	}
	WriteFloatDelta(msg, 0.0f, current.stepUp);
	// Three bits carry types 0 to 7 and the next eight bits flags up to 255; a larger value would
	// not survive the trip.
	msg.WriteBits(current.movementType, 3);
	msg.WriteBits(current.movementFlags, 8);
	msg.WriteDelta(0, current.movementTime, 32);
}

// Reads with the same order, widths and delta bases as WriteToSnapshot. Only the current state is
// replaced; the saved one stays as it was.
void axPhysics_Player::ReadFromSnapshot(const axBitMsgDelta &msg) {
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
	current.stepUp = ReadFloatDelta(msg, 0.0f);
	current.movementType = msg.ReadBits(3);
	current.movementFlags = msg.ReadBits(8);
	current.movementTime = msg.ReadDelta(0, 32);
	if (clipModel) {
		LinkAtOrigin();
	}
}
