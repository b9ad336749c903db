// Scripted movers: moves and rotations in acceleration, constant and
// deceleration stages, and the helpers every mover kind shares.
#include "game/entities/mover/Mover.h"

#include <cmath>

#include "framework/Common.h"
#include "game/GameWorld.h"
#include "game/framework/GameCVars.h"
#include "game/framework/SaveGame.h"
#include "game/script/Script_Thread.h"
#include "framework/services/UserInterface.h"
#include "lib/core/BitMsgDelta.h"
#include "lib/geometry/TraceModel.h"
#include "renderer/material/Material.h"

// Turns script commands into timed moves and rotations that the parametric physics plays back. A
// command sets targetPosition or targetAngles; BeginMove or BeginRotation splits the time into
// acceleration, constant and deceleration and computes the full speed. Event_UpdateMove and
// Event_UpdateRotation then start one stage per EV_ReachedPos or EV_ReachedAng, until the finished
// stage leads to DoneMoving or DoneRotating, which notify the waiting script thread. Moves and
// rotations have separate stages and threads but share accelTime, decelTime, moveTime and
// lastCommand. Targets are in the space of LocalOrigin and LocalAngles, so world positions must be
// converted first.
const axEventDef EV_FindGuiTargets("<FindGuiTargets>", nullptr);
const axEventDef EV_InitGuiTargets("<initguitargets>", nullptr);
const axEventDef EV_Mover_OpenPortal("openPortal", nullptr);
const axEventDef EV_Mover_ClosePortal("closePortal", nullptr);
static const axEventDef EV_SetMoveSpeed("speed", "f");
static const axEventDef EV_SetMoveTime("time", "f");
static const axEventDef EV_SetAccelerationTime("accelTime", "f");
static const axEventDef EV_SetDecelerationTime("decelTime", "f");
static const axEventDef EV_MoveTo("moveTo", "e");
static const axEventDef EV_MoveToPos("moveToPos", "v");
static const axEventDef EV_Move("move", "ff");
static const axEventDef EV_MoveAccelerateTo("accelTo", "ff");
static const axEventDef EV_MoveDecelerateTo("decelTo", "ff");
static const axEventDef EV_RotateDownTo("rotateDownTo", "df");
static const axEventDef EV_RotateUpTo("rotateUpTo", "df");
static const axEventDef EV_RotateTo("rotateTo", "v");
static const axEventDef EV_Rotate("rotate", "v");
static const axEventDef EV_RotateOnce("rotateOnce", "v");
static const axEventDef EV_Bob("bob", "ffv");
static const axEventDef EV_Sway("sway", "ffv");
static const axEventDef EV_StopMoving("stopMoving", nullptr);
static const axEventDef EV_StopRotating("stopRotating", nullptr);
static const axEventDef EV_IsMoving("isMoving", nullptr, 'd');
static const axEventDef EV_IsRotating("isRotating", nullptr, 'd');
static const axEventDef EV_AccelSound("accelSound", "s");
static const axEventDef EV_DecelSound("decelSound", "s");
static const axEventDef EV_MoveSound("moveSound", "s");
extern const axEventDef EV_Thread_SetCallback;

CLASS_DECLARATION(axEntity, axMover)
	EVENT(EV_FindGuiTargets, axMover::Event_FindGuiTargets)
	EVENT(EV_Thread_SetCallback, axMover::Event_SetCallback)
	EVENT(EV_SetMoveSpeed, axMover::Event_SetSpeed)
	EVENT(EV_SetMoveTime, axMover::Event_SetTime)
	EVENT(EV_SetAccelerationTime, axMover::Event_SetAccelTime)
	EVENT(EV_SetDecelerationTime, axMover::Event_SetDecelTime)
	EVENT(EV_MoveTo, axMover::Event_MoveTo)
	EVENT(EV_MoveToPos, axMover::Event_MoveToPos)
	EVENT(EV_Move, axMover::Event_MoveDir)
	EVENT(EV_MoveAccelerateTo, axMover::Event_MoveAccelerateTo)
	EVENT(EV_MoveDecelerateTo, axMover::Event_MoveDecelerateTo)
	EVENT(EV_RotateDownTo, axMover::Event_RotateDownTo)
	EVENT(EV_RotateUpTo, axMover::Event_RotateUpTo)
	EVENT(EV_RotateTo, axMover::Event_RotateTo)
	EVENT(EV_Rotate, axMover::Event_Rotate)
	EVENT(EV_RotateOnce, axMover::Event_RotateOnce)
	EVENT(EV_Bob, axMover::Event_Bob)
	EVENT(EV_Sway, axMover::Event_Sway)
	EVENT(EV_StopMoving, axMover::Event_StopMoving)
	EVENT(EV_StopRotating, axMover::Event_StopRotating)
	EVENT(EV_IsMoving, axMover::Event_IsMoving)
	EVENT(EV_IsRotating, axMover::Event_IsRotating)
	EVENT(EV_ReachedPos, axMover::Event_UpdateMove)
	EVENT(EV_ReachedAng, axMover::Event_UpdateRotation)
	EVENT(EV_TeamBlocked, axMover::Event_TeamBlocked)
	EVENT(EV_PartBlocked, axMover::Event_PartBlocked)
	EVENT(EV_Mover_OpenPortal, axMover::Event_OpenPortal)
	EVENT(EV_Mover_ClosePortal, axMover::Event_ClosePortal)
	EVENT(EV_InitGuiTargets, axMover::Event_InitGuiTargets)
	EVENT(EV_AccelSound, axMover::Event_SetSound)
	EVENT(EV_DecelSound, axMover::Event_SetSound)
	EVENT(EV_MoveSound, axMover::Event_SetSound)
	EVENT(EV_StartSpline, axMover::Event_StartSpline)
	EVENT(EV_StopSpline, axMover::Event_StopSpline)
	EVENT(EV_EnableSplineAngles, axMover::Event_EnableSplineAngles)
	EVENT(EV_DisableSplineAngles, axMover::Event_DisableSplineAngles)
	EVENT(EV_RemoveInitialSplineAngles, axMover::Event_RemoveInitialSplineAngles)
	EVENT(EV_Activate, axMover::Event_Activate)
	EVENT(EV_PostRestore, axMover::Event_PostRestore)
END_CLASS

namespace {

// Two channels are needed because the acceleration stage starts its own sound and the travel loop
// together.
const int MOVER_LOOP_CHANNEL = 3;
const int MOVER_STAGE_CHANNEL = 4;

// How a stage moves, how long it lasts and which stage follows it.
int StageExtrapolation(int stage) {
	// Whatever is neither acceleration nor constant counts as deceleration here and in
	// StageDuration, so callers must handle STAGE_FINISHED first.
	return stage == STAGE_ACCEL ? EXTRAP_ACCEL_LINEAR : stage == STAGE_LINEAR ? EXTRAP_LINEAR : EXTRAP_DECEL_LINEAR;
}

int StageDuration(const axMoverStages &stages) {
	return stages.stage == STAGE_ACCEL	  ? stages.acceleration
		   : stages.stage == STAGE_LINEAR ? stages.constantTime
										  : stages.deceleration;
}

// Stages without a duration are skipped. Times of 300, 0 and 200 go from acceleration straight to
// deceleration; 300, 0 and 0 finish after the first stage.
int NextStage(const axMoverStages &stages) {
	if (stages.stage == STAGE_ACCEL && stages.constantTime > 0) {
		return STAGE_LINEAR;
	}
	if (stages.stage != STAGE_DECEL && stages.deceleration > 0) {
		return STAGE_DECEL;
	}
	return STAGE_FINISHED;
}

}

// Targets whose entity is gone are skipped, and empty GUI slots too.
void SetGuiTargetsState(const axList<axEntityPtr<axEntity>> &targets, const char *key, const char *text) {
	for (int i = 0; i < targets.Num(); i++) {
		axEntity *ent = targets[i].GetEntity();
		if (!ent) {
			continue;
		}
		for (axUserInterface *gui : ent->GetRenderEntity()->gui) {
			if (gui) {
				gui->SetStateString(key, text);
				gui->StateChanged(gameLocal.time, false);
			}
		}
		ent->UpdateVisuals();
	}
}

// A mover with no damage set, or a block without a known entity, hurts nothing.
void MoverCrushDamage(axEntity *mover, axEntity *blocker, float damage) {
	if (damage > 0.0f && blocker) {
		blocker->Damage(mover, mover, axVec3(0.0f, 0.0f, 0.0f), "damage_moverCrush", damage, -1);
	}
}

// Returns 0 for "no portal", which is also the answer when there is no render world; the other
// portal helpers test for that value.
int FindMoverPortal(const axEntity *ent) {
	if (!gameLocal.gameRenderWorld) {
		return 0;
	}
	return gameLocal.gameRenderWorld->FindPortal(ent->GetPhysics()->GetAbsBounds());
}

// Moves the entity from its present physics to the given parametric one, standing still where it
// is. The origin, axis and clip model are read from the old physics, so SetPhysics has to come
// last.
void InitMoverPhysics(axEntity *ent, axPhysics_Parametric &physics, const axAngles &angles, bool forcePush) {
	const axPhysics *current = ent->GetPhysics();
	physics.SetSelf(ent);
	// An entity without a shape moves as a point.
	const axClipModel *model = current->GetClipModel();
	physics.SetClipModel(model ? new axClipModel(model) : nullptr, 0, true, 1.0f);
	physics.SetOrigin(current->GetOrigin());
	physics.SetAxis(current->GetAxis());
	physics.SetClipMask(CONTENTS_SOLID);
	// A mover that is not solid keeps its clip mask but has no contents.
	if (!ent->spawnArgs.GetBool("solid", "1")) {
		physics.SetContents(0);
	}
	// forcePush overrides the "nopush" key; axMover::Spawn sets it for movers without a render
	// model.
	if (forcePush || !ent->spawnArgs.GetBool("nopush", "0")) {
		physics.SetPusher(0);
	}
	const axVec3 zero(0.0f, 0.0f, 0.0f);
	const axAngles still(0.0f, 0.0f, 0.0f);
	physics.SetLinearExtrapolation(EXTRAP_NONE, 0, 0, current->GetOrigin(), zero, zero);
	physics.SetAngularExtrapolation(EXTRAP_NONE, 0, 0, angles, still, still);
	ent->SetPhysics(&physics);
}

// The bounds are relative to the entity's origin, and the identity axis keeps the box aligned with
// the world even if the entity is turned. The model is newly allocated and the caller has to keep
// and delete it.
axClipModel *NewTriggerBox(axEntity *ent, const axBounds &bounds, int id) {
	axTraceModel trm;
	trm.SetupBox(bounds);
	axClipModel *model = new axClipModel(trm);
	model->Link(gameLocal.clip, ent, id, ent->GetPhysics()->GetOrigin(), axMat3::identity);
	model->SetContents(CONTENTS_TRIGGER);
	return model;
}

// Handles count from 1 and 0 means none, so the number of portals is itself a valid handle: with
// 12 portals 12 passes and 13 is an error. Without a render world only 0 passes.
void CheckRestoredPortal(axRestoreGame *savefile, int portalHandle, const char *who) {
	const int numPortals = gameLocal.gameRenderWorld ? gameLocal.gameRenderWorld->NumPortals() : 0;
	if (portalHandle < 0 || portalHandle > numPortals) {
		savefile->Error("%s: portal %d of %d", who, portalHandle, numPortals);
	}
}

// The portal's state follows only a real handle. RestoreMoverPortal relies on this to know whether
// there is a second number to read.
void SaveMoverPortal(axSaveGame *savefile, int portalHandle) {
	savefile->WriteInt(portalHandle);
	if (portalHandle > 0) {
		savefile->WriteInt(gameLocal.gameRenderWorld->GetPortalState(portalHandle));
	}
}

void RestoreMoverPortal(axRestoreGame *savefile, int &portalHandle, const char *who) {
	savefile->ReadInt(portalHandle);
	if (portalHandle != 0) {
		// The range is checked before the handle is used to set the portal's state.
		CheckRestoredPortal(savefile, portalHandle, who);
		int portalState;
		savefile->ReadInt(portalState);
		gameLocal.SetPortalState(portalHandle, portalState);
	}
}

axMover::axMover() {
	flags.networkSync = true;
}

// Times are given in seconds and kept as whole milliseconds, so a "move_time" of 1.5 becomes 1500.
// A "move_speed" other than zero takes precedence, because BeginMove then computes the time from
// the distance.
void axMover::Spawn() {
	moveThread = 0;
	rotateThread = 0;
	stopRotation = false;
	lastCommand = COMMAND_NONE;
	accelTime = static_cast<int>(spawnArgs.GetFloat("accel_time", "0") * 1000.0f);
	decelTime = static_cast<int>(spawnArgs.GetFloat("decel_time", "0") * 1000.0f);
	moveTime = static_cast<int>(spawnArgs.GetFloat("move_time", "1") * 1000.0f);
	moveSpeed = spawnArgs.GetFloat("move_speed", "0");
	damage = spawnArgs.GetFloat("damage", "0");
	// Both targets start at the present place, read from the physics the entity had before
	// InitMoverPhysics replaces it.
	targetPosition = GetPhysics()->GetOrigin();
	targetAngles = GetPhysics()->GetAxis().ToAngles();
	InitMoverPhysics(this, physics, targetAngles, !renderEntity.hModel);
	portalHandle = FindMoverPortal(this);
	if (spawnArgs.MatchPrefix("guiTarget")) {
		// During startup the search for targets is posted instead of run, so it happens after this
		// Spawn has returned.
		if (gameLocal.GameState() == GAMESTATE_STARTUP) {
			PostEventMS(&EV_FindGuiTargets, 0);
		} else {
			Event_FindGuiTargets();
		}
	}
	health = spawnArgs.GetInt("health", "0");
	// Only a mover with health can be damaged, and so reach Killed.
	if (health) {
		flags.takedamage = true;
	}
}

void axMover::Save(axSaveGame *savefile) const {
	savefile->WriteStaticObject(physics);
	// Both stage sets share one layout but for the velocity, a vector for the move and three
	// angles for the rotation. Restore repeats this loop and the fields after it in the same
	// order.
	for (const axMoverStages *stages : {&move, &rot}) {
		savefile->WriteInt(stages->stage);
		savefile->WriteInt(stages->acceleration);
		savefile->WriteInt(stages->constantTime);
		savefile->WriteInt(stages->deceleration);
		if (stages == &move) {
			savefile->WriteVec3(moveVelocity);
		} else {
			savefile->WriteFloat(rotVelocity.pitch);
			savefile->WriteFloat(rotVelocity.yaw);
			savefile->WriteFloat(rotVelocity.roll);
		}
	}
	savefile->WriteInt(moveThread);
	savefile->WriteInt(rotateThread);
	savefile->WriteAngles(targetAngles);
	savefile->WriteAngles(angleDelta);
	savefile->WriteVec3(targetPosition);
	savefile->WriteVec3(moveDelta);
	savefile->WriteFloat(moveSpeed);
	savefile->WriteInt(moveTime);
	savefile->WriteInt(decelTime);
	savefile->WriteInt(accelTime);
	savefile->WriteBool(stopRotation);
	savefile->WriteBool(useSplineAngles);
	savefile->WriteInt(lastCommand);
	savefile->WriteFloat(damage);
	SaveMoverPortal(savefile, portalHandle);
	axEntityHandle::SaveList(savefile, guiTargetList);
	SaveSpline(savefile);
}

void axMover::Restore(axRestoreGame *savefile) {
	savefile->ReadStaticObject(physics);
	// The physics object is a member restored in place, so the entity has to be pointed at it
	// again.
	SetPhysicsPointer(&physics);
	for (axMoverStages *stages : {&move, &rot}) {
		savefile->ReadInt(stages->stage);
		// The stage selects extrapolation, duration and sounds, so a value outside the enum is
		// reported at load.
		if (stages->stage < STAGE_ACCEL || stages->stage > STAGE_FINISHED) {
			savefile->Error("axMover::Restore: move stage %d", stages->stage);
		}
		savefile->ReadInt(stages->acceleration);
		savefile->ReadInt(stages->constantTime);
		savefile->ReadInt(stages->deceleration);
		if (stages == &move) {
			savefile->ReadVec3(moveVelocity);
		} else {
			savefile->ReadFloat(rotVelocity.pitch);
			savefile->ReadFloat(rotVelocity.yaw);
			savefile->ReadFloat(rotVelocity.roll);
		}
	}
	savefile->ReadInt(moveThread);
	savefile->ReadInt(rotateThread);
	savefile->ReadAngles(targetAngles);
	savefile->ReadAngles(angleDelta);
	savefile->ReadVec3(targetPosition);
	savefile->ReadVec3(moveDelta);
	savefile->ReadFloat(moveSpeed);
	savefile->ReadInt(moveTime);
	savefile->ReadInt(decelTime);
	savefile->ReadInt(accelTime);
	savefile->ReadBool(stopRotation);
	savefile->ReadBool(useSplineAngles);
	savefile->ReadInt(lastCommand);
	savefile->ReadFloat(damage);
	RestoreMoverPortal(savefile, portalHandle, "axMover::Restore");
	axEntityHandle::RestoreList(savefile, guiTargetList, "axMover::Restore: GUI targets");
	RestoreSpline(savefile);
}

// A hidden mover must not block anything, so its contents go too; Show brings them back unless the
// "solid" key is off.
void axMover::Hide() {
	axEntity::Hide();
	physics.SetContents(0);
}

void axMover::Show() {
	axEntity::Show();
	if (spawnArgs.GetBool("solid", "1")) {
		physics.SetContents(CONTENTS_SOLID);
	}
	SetPhysics(&physics);
}

// The mover stays in the world and fires its targets. Clearing takedamage first keeps further
// damage, including any caused by those targets, from killing it again.
void axMover::Killed(axEntity *, axEntity *, int, const axVec3 &, int) {
	flags.takedamage = false;
	ActivateTargets(this);
}

// For a bound mover this is the position relative to what it is bound to, the space in which
// BeginMove measures its distance.
axVec3 axMover::LocalOrigin() const {
	axVec3 org;
	physics.GetLocalOrigin(org);
	return org;
}

axAngles axMover::LocalAngles() const {
	axAngles ang;
	physics.GetLocalAngles(ang);
	return ang;
}

// Writes the state to the GUIs of the target entities and to those on the mover itself.
void axMover::SetGuiStates(const char *state) {
	if (guiTargetList.Num()) {
		gameLocal.Printf("Setting %s to %s\n", "movestate", state);
		SetGuiTargetsState(guiTargetList, "movestate", state);
	}
	for (axUserInterface *gui : renderEntity.gui) {
		if (gui) {
			gui->SetStateString("movestate", state);
			gui->StateChanged(gameLocal.time, true);
		}
	}
}

void axMover::Event_FindGuiTargets() {
	gameLocal.GetTargets(spawnArgs, guiTargetList, "guiTarget");
}

void axMover::Event_InitGuiTargets() {
	SetGuiStates("1");
}

void axMover::Event_SetSound(const char *) {}

// Speed and time exclude each other: setting one clears the other, and BeginMove goes by speed
// whenever it is not zero.
void axMover::Event_SetSpeed(float speed) {
	if (speed <= 0.0f) {
		gameLocal.Error("Cannot set speed less than or equal to 0.");
	}
	moveSpeed = speed;
	moveTime = 0;
}

void axMover::Event_SetTime(float time) {
	if (time <= 0.0f) {
		gameLocal.Error("Cannot set time less than or equal to 0.");
	}
	moveSpeed = 0.0f;
	moveTime = static_cast<int>(time * 1000.0f);
}

void axMover::Event_SetAccelTime(float time) {
	if (time < 0.0f) {
		gameLocal.Error("Cannot set acceleration time less than 0.");
	}
	accelTime = static_cast<int>(time * 1000.0f);
}

void axMover::Event_SetDecelTime(float time) {
	if (time < 0.0f) {
		gameLocal.Error("Cannot set deceleration time less than 0.");
	}
	decelTime = static_cast<int>(time * 1000.0f);
}

// Called with the stage that is about to start. The travel loop runs through acceleration and
// constant speed and stops when braking begins or the motion ends.
void axMover::StageSounds(int stage) {
	switch (stage) {
	case STAGE_ACCEL:
		StartSound("snd_accel", MOVER_STAGE_CHANNEL, 0, false, nullptr);
		StartSound("snd_move", MOVER_LOOP_CHANNEL, 0, false, nullptr);
		break;
	case STAGE_LINEAR:
		StartSound("snd_move", MOVER_LOOP_CHANNEL, 0, false, nullptr);
		break;
	case STAGE_DECEL:
		StopSound(MOVER_LOOP_CHANNEL, false);
		StartSound("snd_decel", MOVER_STAGE_CHANNEL, 0, false, nullptr);
		break;
	default:
		StopSound(MOVER_LOOP_CHANNEL, false);
		break;
	}
}

// Fits the ramp times to MoverFrameTime and shifts moveTime by the same amount, so the constant
// part keeps its length. If an accelTime of 100 became 112, a moveTime of 1000 would become 1012.
// The fields themselves change, so later moves start from the fitted values.
void axMover::RoundStageTimes() {
	const int at = MoverFrameTime(accelTime);
	moveTime += at - accelTime;
	accelTime = at;
	const int dt = MoverFrameTime(decelTime);
	moveTime += dt - decelTime;
	decelTime = dt;
}

// Plans a move from the present place to targetPosition and starts its first stage. The thread
// argument is not used: a script that wants to wait registers afterwards through
// Event_SetCallback, which is why moveThread is cleared here.
void axMover::BeginMove(axThread *) {
	lastCommand = COMMAND_MOVING;
	moveThread = 0;
	moveDelta = targetPosition - LocalOrigin();
	// With no distance the move ends at once. DoneMoving resets lastCommand, so Event_SetCallback
	// then answers 0 and the script does not wait for an end that has already passed.
	if (moveDelta.x == 0.0f && moveDelta.y == 0.0f && moveDelta.z == 0.0f) {
		DoneMoving();
		return;
	}
	RoundStageTimes();
	if (moveSpeed != 0.0f) {
		const float dist = moveDelta.Length();
		const int total = accelTime + decelTime;
		// Speed averages half its full value over the ramps, hence 0.0005 per millisecond. At
		// speed 100 with ramps of 500 each they cover 50 units; a distance of 200 leaves 150 at
		// full speed, so moveTime is 1000 + 1500 = 2500. A distance of 50 or less takes just the
		// 1000 of the ramps.
		const float accelDist = moveSpeed * 0.0005f * static_cast<float>(total);
		moveTime = accelDist < dist ? total + static_cast<int>((dist - accelDist) * 1000.0f / moveSpeed) : total;
	}
	moveTime = MoverFrameTime(moveTime);
	const int first = accelTime ? STAGE_ACCEL : decelTime < moveTime ? STAGE_LINEAR : STAGE_DECEL;
	int at = accelTime;
	int dt = decelTime;
	// Ramps longer than the whole move shrink in proportion. With 600 and 400 in a move of 500
	// they become 300 and 200 before frame fitting. Taking dt as the remainder makes the constant
	// time exactly zero.
	if (at + dt > moveTime) {
		at = MoverFrameTime(at * moveTime / (at + dt));
		dt = moveTime - at;
	}
	// From here moveDelta is the full speed in units per second, no longer a distance. Each ramp
	// counts for half its time: 200 units in 2500 ms with 1000 ms of ramps give 200 * 1000 / 2000
	// = 100.
	moveDelta = moveDelta * (1000.0f / (static_cast<float>(moveTime) - static_cast<float>(at + dt) * 0.5f));
	move.stage = first;
	move.acceleration = at;
	move.constantTime = moveTime - at - dt;
	move.deceleration = dt;
	moveVelocity = moveDelta;
	// Event_UpdateMove runs at once and starts the first stage, so stages and velocity must be
	// complete by now.
	ProcessEvent(&EV_ReachedPos);
}

// The counterpart of BeginMove for angles, except that it goes by moveTime alone and knows no
// speed. stopWhenDone false lets the rotation carry on after its last stage.
void axMover::BeginRotation(axThread *, bool stopWhenDone) {
	lastCommand = COMMAND_ROTATING;
	rotateThread = 0;
	// Event_SetSpeed leaves moveTime at 0, which would end in a division by zero further down.
	if (moveTime == 0) {
		moveTime = 1;
	}
	angleDelta = targetAngles - LocalAngles();
	// Already at the angles: the rotation is pinned there and ends at once, again before any
	// thread can wait for it.
	if (angleDelta.pitch == 0.0f && angleDelta.yaw == 0.0f && angleDelta.roll == 0.0f) {
		targetAngles.Normalize360();
		const axAngles still(0.0f, 0.0f, 0.0f);
		physics.SetAngularExtrapolation(EXTRAP_NONE, gameLocal.time, 0, targetAngles, still, still);
		stopRotation = false;
		DoneRotating();
		return;
	}
	RoundStageTimes();
	moveTime = MoverFrameTime(moveTime);
	const int first = accelTime ? STAGE_ACCEL : decelTime < moveTime ? STAGE_LINEAR : STAGE_DECEL;
	int at = accelTime;
	int dt = decelTime;
	if (at + dt > moveTime) {
		at = MoverFrameTime(at * moveTime / (at + dt));
		dt = moveTime - at;
	}
	angleDelta = angleDelta * (1000.0f / (static_cast<float>(moveTime) - static_cast<float>(at + dt) * 0.5f));
	// A rotation with a deceleration stage comes to rest in any case, so it counts as stopping
	// whatever the caller asked for.
	stopRotation = stopWhenDone || dt != 0;
	rot.stage = first;
	rot.acceleration = at;
	rot.constantTime = moveTime - at - dt;
	rot.deceleration = dt;
	rotVelocity = angleDelta;
	ProcessEvent(&EV_ReachedAng);
}

// Starts the stage in move.stage from the present position and then advances the field. While a
// stage runs, move.stage therefore names the one that comes next, and ReadFromSnapshot builds on
// this.
void axMover::Event_UpdateMove() {
	StageSounds(move.stage);
	if (move.stage != STAGE_FINISHED) {
		physics.SetLinearExtrapolation(StageExtrapolation(move.stage), gameLocal.time, StageDuration(move), LocalOrigin(),
			moveVelocity, axVec3(0.0f, 0.0f, 0.0f));
		move.stage = NextStage(move);
		return;
	}
	if (g_debugMover.GetBool()) {
		gameLocal.Printf("%d: '%s' move done\n", gameLocal.time, name.Text());
	}
	DoneMoving();
}

void axMover::Event_UpdateRotation() {
	// Read before the extrapolation is replaced, so the new stage continues from the angle the
	// last one reached.
	const axAngles ang = LocalAngles();
	const axAngles still(0.0f, 0.0f, 0.0f);
	StageSounds(rot.stage);
	if (rot.stage != STAGE_FINISHED) {
		int type = StageExtrapolation(rot.stage);
		// Without a stop at its end the constant stage spins on.
		if (rot.stage == STAGE_LINEAR && !stopRotation && !rot.deceleration) {
			type |= EXTRAP_NO_STOP;
		}
		physics.SetAngularExtrapolation(type, gameLocal.time, StageDuration(rot), ang, rotVelocity, still);
		rot.stage = NextStage(rot);
		return;
	}
	lastCommand = COMMAND_NONE;
	// A stopping rotation is set to its exact target, brought into the range of 0 to 360.
	// Event_RotateDownTo and Event_RotateUpTo depend on it, as their targets may lie outside that
	// range.
	if (stopRotation) {
		targetAngles.Normalize360();
		physics.SetAngularExtrapolation(EXTRAP_NONE, 0, 0, targetAngles, still, still);
		// An endless rotation that had only an acceleration stage goes on at the speed it reached;
		// one with a constant stage already got EXTRAP_NO_STOP above.
		stopRotation = false;
	} else if (physics.GetAngularExtrapolationType() == EXTRAP_ACCEL_LINEAR) {
		physics.SetAngularExtrapolation(EXTRAP_LINEAR | EXTRAP_NO_STOP, gameLocal.time, 0, ang, rotVelocity, still);
	}
	if (g_debugMover.GetBool()) {
		gameLocal.Printf("%d: '%s' rotation done\n", gameLocal.time, name.Text());
	}
	DoneRotating();
}

// Puts the mover exactly on targetPosition, so small errors from the stages do not remain. After a
// spline command the physics is left as it is. lastCommand must be tested before it is reset.
void axMover::DoneMoving() {
	if (lastCommand != COMMAND_SPLINE) {
		const axVec3 zero(0.0f, 0.0f, 0.0f);
		physics.SetLinearExtrapolation(EXTRAP_NONE, 0, 0, targetPosition, zero, zero);
	}
	lastCommand = COMMAND_NONE;
	axThread::ObjectMoveDone(moveThread, this);
	moveThread = 0;
	StopSound(MOVER_LOOP_CHANNEL, false);
}

// Unlike DoneMoving this does not touch the physics; callers set the final angles themselves, or
// let the rotation go on.
void axMover::DoneRotating() {
	lastCommand = COMMAND_NONE;
	axThread::ObjectMoveDone(rotateThread, this);
	rotateThread = 0;
	StopSound(MOVER_LOOP_CHANNEL, false);
}

void axMover::Event_MoveTo(axEntity *ent) {
	if (!ent) {
		gameLocal.Warning("Entity not found");
		return;
	}
	targetPosition = GetLocalCoordinates(ent->GetPhysics()->GetOrigin());
	BeginMove(axThread::CurrentThread());
}

void axMover::Event_MoveToPos(const axVec3 &pos) {
	targetPosition = GetLocalCoordinates(pos);
	BeginMove();
}

// Whole numbers from -1 to -12 are direction codes, and any other value is a yaw in degrees: 90
// and -90 are yaws, and so is -3.5. A yaw of -5 cannot be given that way, since it reads as a
// code; 355 says the same.
axVec3 axMover::MoveDirection(float dir) const {
	const axAngles local = LocalAngles();
	const int code = static_cast<int>(dir);
	// Uses the yaw alone, so the codes -3 to -6 stay level even when the mover is tilted, while -9
	// to -12 follow its full orientation.
	const auto flatForward = [&](float yawOffset) { return axAngles(0.0f, local.yaw + yawOffset, 0.0f).ToForward(); };
	axVec3 forward, right;
	local.ToVectors(&forward, &right);
	if (dir != static_cast<float>(code) || code >= 0 || code < -12) {
		return GetWorldVector(axAngles(0.0f, dir, 0.0f).ToForward());
	}
	switch (code) {
	case -1:
	case -7:
		return axVec3(0.0f, 0.0f, 1.0f);
	case -2:
	case -8:
		return axVec3(0.0f, 0.0f, -1.0f);
	case -3:
		return flatForward(90.0f);
	case -4:
		return flatForward(-90.0f);
	case -5:
		return flatForward(0.0f);
	case -6:
		return flatForward(180.0f);
	case -9:
		return -right;
	case -10:
		return right;
	case -11:
		return forward;
	default:
		return -forward;
	}
}

// The distance counts from where the mover is now, not from the target of an earlier move.
void axMover::Event_MoveDir(float dir, float dist) {
	targetPosition = LocalOrigin() + MoveDirection(dir) * dist;
	BeginMove(axThread::CurrentThread());
}

// Speeds up a mover already in motion along its present direction. At rest there is no direction
// to keep, which is an error; a mover already at the speed or faster is left alone.
void axMover::Event_MoveAccelerateTo(float speed, float time) {
	if (time < 0.0f) {
		gameLocal.Error("axMover::Event_MoveAccelerateTo: cannot set acceleration time less than 0.");
	}
	axVec3 dir = physics.GetLinearVelocity();
	const float v = dir.Normalize();
	if (v == 0.0f) {
		gameLocal.Error("axMover::Event_MoveAccelerateTo: not moving.");
	}
	if (v >= speed) {
		return;
	}
	const int at = MoverFrameTime(static_cast<int>(time * 1000.0f));
	lastCommand = COMMAND_MOVING;
	move = {STAGE_ACCEL, at, 0, 0};
	StartSound("snd_accel", MOVER_STAGE_CHANNEL, 0, false, nullptr);
	StartSound("snd_move", MOVER_LOOP_CHANNEL, 0, false, nullptr);
	// The present speed is the base and only the difference is ramped: from 40 to 100 the base is
	// 40 and the ramp adds 60.
	physics.SetLinearExtrapolation(EXTRAP_ACCEL_LINEAR, gameLocal.time, move.acceleration, LocalOrigin(),
		dir * (speed - v), dir * v);
}

// The mirror image of Event_MoveAccelerateTo: slowing from 100 to 40, a base of 40 stays and the
// other 60 are ramped away.
void axMover::Event_MoveDecelerateTo(float speed, float time) {
	if (time < 0.0f) {
		gameLocal.Error("axMover::Event_MoveDecelerateTo: cannot set deceleration time less than 0.");
	}
	axVec3 dir = physics.GetLinearVelocity();
	const float v = dir.Normalize();
	if (v == 0.0f) {
		gameLocal.Error("axMover::Event_MoveDecelerateTo: not moving.");
	}
	if (v <= speed) {
		return;
	}
	const int dt = MoverFrameTime(static_cast<int>(time * 1000.0f));
	lastCommand = COMMAND_MOVING;
	move = {STAGE_DECEL, 0, 0, dt};
	StartSound("snd_decel", MOVER_STAGE_CHANNEL, 0, false, nullptr);
	StartSound("snd_move", MOVER_LOOP_CHANNEL, 0, false, nullptr);
	physics.SetLinearExtrapolation(EXTRAP_DECEL_LINEAR, gameLocal.time, move.deceleration, LocalOrigin(),
		dir * (v - speed), dir * speed);
}

void axMover::Event_RotateTo(const axVec3 &angles) {
	targetAngles = axAngles(angles.x, angles.y, angles.z);
	BeginRotation(axThread::CurrentThread(), true);
}

// Forces the turn towards smaller angles by going below zero if needed. From yaw 30 down to 90 the
// target becomes 90 - 360 = -270, a turn of -300 degrees, and the end is stored as 90. The other
// two axes keep their earlier targets.
void axMover::Event_RotateDownTo(int axis, float angle) {
	if (axis < 0 || axis > 2) {
		gameLocal.Error("Invalid axis");
	}
	const axAngles ang = LocalAngles();
	targetAngles[axis] = angle;
	if (angle > ang[axis]) {
		targetAngles[axis] -= 360.0f;
	}
	BeginRotation(axThread::CurrentThread(), true);
}

// The same idea upwards: from yaw 90 up to 30 the target becomes 390, a turn of 300 degrees.
void axMover::Event_RotateUpTo(int axis, float angle) {
	if (axis < 0 || axis > 2) {
		gameLocal.Error("Invalid axis");
	}
	const axAngles ang = LocalAngles();
	targetAngles[axis] = angle;
	if (angle < ang[axis]) {
		targetAngles[axis] += 360.0f;
	}
	BeginRotation(axThread::CurrentThread(), true);
}

void axMover::Event_Rotate(const axVec3 &speed) {
	// BeginRotation clears rotateThread, so a thread still waiting for the previous rotation has
	// to be notified first.
	if (rotateThread) {
		DoneRotating();
	}
	// The ramps count half, matching the divisor in BeginRotation, so the speed asked for comes
	// out again. With moveTime 1000, accelTime 200 and no deceleration this is 0.9 seconds: a
	// speed of 90 gives 81 degrees, and 81 * 1000 / 900 is 90.
	const float spin = static_cast<float>(moveTime - (accelTime + decelTime) / 2) * 0.001f;
	targetAngles = LocalAngles() + axAngles(speed.x, speed.y, speed.z) * spin;
	BeginRotation(axThread::CurrentThread(), false);
}

// Turns by the given angles relative to the present ones, where Event_RotateTo takes them as the
// final angles.
void axMover::Event_RotateOnce(const axVec3 &angles) {
	if (rotateThread) {
		DoneRotating();
	}
	targetAngles = LocalAngles() + axAngles(angles.x, angles.y, angles.z);
	BeginRotation(axThread::CurrentThread(), true);
}

// Swings without end until another command replaces it. The start time comes from the phase alone,
// not from the current time, so movers with equal values swing in step whenever they were started.
// A speed of 4 and a phase of 0.25 give a start of 1000 and a duration of 2000.
void axMover::Event_Bob(float speed, float phase, const axVec3 &depth) {
	physics.SetLinearExtrapolation(EXTRAP_DECEL_SINE | EXTRAP_NO_STOP, static_cast<int>(speed * 1000.0f * phase),
		static_cast<int>(speed * 500.0f), LocalOrigin(), depth * 2.0f, axVec3(0.0f, 0.0f, 0.0f));
}

void axMover::Event_Sway(float speed, float phase, const axVec3 &depth) {
	// The speed is in degrees per second here: a depth of 30 at speed 15 lasts 2 seconds, and a
	// phase of 0.5 then gives a start time of 1000.
	const float duration = depth.Length() / speed;
	const axAngles swing = axAngles(depth.x, depth.y, depth.z) * (1.0f / (duration * 0.70710677f));
	physics.SetAngularExtrapolation(EXTRAP_DECEL_SINE | EXTRAP_NO_STOP, static_cast<int>(duration * 1000.0f * phase),
		static_cast<int>(duration * 1000.0f), LocalAngles(), swing, axAngles(0.0f, 0.0f, 0.0f));
}

void axMover::Event_StopMoving() {
	// DoneMoving puts the mover on targetPosition, so without this line it would jump to the end
	// of the move instead of halting.
	targetPosition = LocalOrigin();
	DoneMoving();
}

void axMover::Event_StopRotating() {
	targetAngles = LocalAngles();
	const axAngles still(0.0f, 0.0f, 0.0f);
	physics.SetAngularExtrapolation(EXTRAP_NONE, 0, 0, targetAngles, still, still);
	DoneRotating();
}

// Endless motion such as bobbing counts as moving too, as only EXTRAP_NONE means rest.
void axMover::Event_IsMoving() {
	axThread::ReturnInt(physics.GetLinearExtrapolationType() != EXTRAP_NONE);
}

void axMover::Event_IsRotating() {
	axThread::ReturnInt(physics.GetAngularExtrapolationType() != EXTRAP_NONE);
}

// Registers the calling thread for the end of the last command and returns 1 if it will be
// notified, otherwise 0. Resetting lastCommand lets one command take only one waiter, and a thread
// already waiting is not replaced.
void axMover::Event_SetCallback() {
	if (lastCommand == COMMAND_ROTATING && !rotateThread) {
		lastCommand = COMMAND_NONE;
		rotateThread = axThread::CurrentThreadNum();
		axThread::ReturnInt(1);
	} else if ((lastCommand == COMMAND_MOVING || lastCommand == COMMAND_SPLINE) && !moveThread) {
		lastCommand = COMMAND_NONE;
		moveThread = axThread::CurrentThreadNum();
		axThread::ReturnInt(1);
	} else {
		axThread::ReturnInt(0);
	}
}

// The base mover only reports this; axElevator handles the event itself to turn back or reopen its
// doors.
void axMover::Event_TeamBlocked(axEntity *blockedEntity, axEntity *blockingEntity) {
	if (g_debugMover.GetBool()) {
		gameLocal.Printf("%d: '%s' stopped due to team member '%s' blocked by '%s'\n", gameLocal.time, name.Text(),
			blockedEntity ? blockedEntity->GetName() : "", blockingEntity ? blockingEntity->GetName() : "");
	}
}

void axMover::Event_PartBlocked(axEntity *blockingEntity) {
	MoverCrushDamage(this, blockingEntity, damage);
	if (g_debugMover.GetBool()) {
		gameLocal.Printf("%d: '%s' blocked by '%s'\n", gameLocal.time, name.Text(),
			blockingEntity ? blockingEntity->GetName() : "");
	}
}

// Movers that touch no portal have handle 0 and ignore both portal events.
void axMover::Event_OpenPortal() {
	if (portalHandle) {
		gameLocal.SetPortalState(portalHandle, PS_BLOCK_NONE);
	}
}

void axMover::Event_ClosePortal() {
	if (portalHandle) {
		gameLocal.SetPortalState(portalHandle, PS_BLOCK_ALL);
	}
}

// ReadFromSnapshot must read the same fields in the same widths. Three bits hold 0 to 7, so the
// stage values have to stay within that range.
void axMover::WriteToSnapshot(axBitMsgDelta &msg) const {
	physics.WriteToSnapshot(msg);
	msg.WriteBits(move.stage, 3);
	msg.WriteBits(rot.stage, 3);
	WriteBindToSnapshot(msg);
	WriteGUIToSnapshot(msg);
}

void axMover::ReadFromSnapshot(const axBitMsgDelta &msg) {
	// Kept because the incoming values overwrite the fields before they are compared.
	const int oldMoveStage = move.stage;
	const int oldRotStage = rot.stage;
	physics.ReadFromSnapshot(msg);
	move.stage = msg.ReadBits(3);
	rot.stage = msg.ReadBits(3);
	ReadBindFromSnapshot(msg);
	ReadGUIFromSnapshot(msg);
	if (msg.HasChanged()) {
		if (move.stage != oldMoveStage) {
			// The old value is passed on purpose. move.stage names the upcoming stage, so when it
			// changes from STAGE_LINEAR to STAGE_DECEL the constant stage has just begun, and its
			// sounds are due.
			StageSounds(oldMoveStage);
		}
		if (rot.stage != oldRotStage) {
			StageSounds(oldRotStage);
		}
		UpdateVisuals();
	}
}
