// Binary movers: two positions, a timed linear travel between them, and the
// team of movers that go together.
#include "game/entities/mover/MoverBinary.h"

#include "framework/Common.h"
#include "game/GameWorld.h"
#include "game/framework/SaveGame.h"
#include "game/script/Script_Thread.h"
#include "framework/services/UserInterface.h"
#include "lib/core/BitMsgDelta.h"

// Moves an entity back and forth between two points and keeps a team of such movers in step. Spawn
// links movers that share a "team" name into a singly linked list headed by a master, and
// InitBySpeed or InitByTime then sets the end points and the travel time. Activation climbs to the
// master, whose state decides whether the team starts, waits to return or reverses. MatchTeamState
// passes the new state and start time down the list, and EnterState turns them into motion on each
// member's own physics. Arrival is handled member by member, and leads on to sounds, targets,
// portals and the timed return.
const axEventDef EV_ReturnToPos1("<returntopos1>", nullptr);
// The two integers are the new state and the start time, in the order Event_MatchActivateTeam
// takes them.
const axEventDef EV_MatchTeam("<matchteam>", "dd");
const axEventDef EV_Mover_Enable("enable", nullptr);
const axEventDef EV_Mover_Disable("disable", nullptr);
extern const axEventDef EV_Thread_SetCallback;

CLASS_DECLARATION(axEntity, axMover_Binary)
	EVENT(EV_FindGuiTargets, axMover_Binary::Event_FindGuiTargets)
	EVENT(EV_Thread_SetCallback, axMover_Binary::Event_SetCallback)
	EVENT(EV_ReachedPos, axMover_Binary::Event_Reached_BinaryMover)
	EVENT(EV_ReturnToPos1, axMover_Binary::Event_ReturnToPos1)
	EVENT(EV_Activate, axMover_Binary::Event_Use_BinaryMover)
	EVENT(EV_MatchTeam, axMover_Binary::Event_MatchActivateTeam)
	EVENT(EV_Mover_Enable, axMover_Binary::Event_Enable)
	EVENT(EV_Mover_Disable, axMover_Binary::Event_Disable)
	EVENT(EV_Mover_OpenPortal, axMover_Binary::Event_OpenPortal)
	EVENT(EV_Mover_ClosePortal, axMover_Binary::Event_ClosePortal)
	EVENT(EV_InitGuiTargets, axMover_Binary::Event_InitGuiTargets)
END_CLASS

namespace {

// Indexed by mover state, so the entries must stay in step with the BINARY_ constants.
const char *const MOVE_STATE_TEXT[] = {"1", "2", "3", "4"};
// Save writes this many zeros and Restore reads as many and drops them; the two loops must agree
// or every later field shifts.
const int NUM_SOUND_INDICES = 5;

}

// Takes this mover out of the team list so that no member keeps a pointer to it. With A, B and C
// in a list, deleting A makes B the master of both B and C, while deleting B links A straight to
// C.
axMover_Binary::~axMover_Binary() {
	if (moverMaster == this) {
		// The next member masters the rest.
		for (axMover_Binary *member = nextInTeam; member; member = member->nextInTeam) {
			// The first member reached is nextInTeam itself, which so becomes its own master, the
			// mark of a master throughout this code.
			member->moverMaster = nextInTeam;
		}
	} else if (moverMaster) {
		for (axMover_Binary *member = moverMaster; member; member = member->nextInTeam) {
			if (member->nextInTeam == this) {
				member->nextInTeam = nextInTeam;
				break;
			}
		}
	}
	nextInTeam = nullptr;
	moverMaster = nullptr;
	// The physics object is a member and dies with this mover, so the entity must not go on using
	// it.
	SetPhysics(nullptr);
}

void axMover_Binary::Spawn() {
	moveThread = 0;
	enabled = true;
	portalHandle = 0;
	nextInTeam = nullptr;
	// In seconds. An opened mover returns by itself after a wait of zero or more, unless "toggle"
	// is set; a negative wait keeps it open.
	wait = spawnArgs.GetFloat("wait", "0");
	updateStatus = spawnArgs.GetInt("updateStatus", "0");
	for (const axKeyValue *kv = spawnArgs.MatchPrefix("buddy"); kv; kv = spawnArgs.MatchPrefix("buddy", kv)) {
		buddies.Append(kv->GetValue());
	}

	team = spawnArgs.GetString("team", "");
	// A mover without a team is its own master, so the team code works on it as a list of one.
	moverMaster = this;
	if (team.Length()) {
		// The first spawned member of the team masters it.
		for (axEntity *ent = gameLocal.spawnedEntities.Next(); ent; ent = ent->spawnedListNode.Next()) {
			if (ent->IsType(axMover_Binary::Type) &&
				static_cast<axMover_Binary *>(ent)->team.CompareNoCase(team.Text()) == 0) {
				// The search can come upon this mover itself, which then stays its own master.
				moverMaster = static_cast<axMover_Binary *>(ent);
				break;
			}
		}
		if (moverMaster != this) {
			JoinTeam(moverMaster);
		}
	}

	InitMoverPhysics(this, physics, GetPhysics()->GetAxis().ToAngles(), false);

	if (moverMaster != this) {
		// Goes in directly behind the master, so the list is not in spawn order: A, then B, then C
		// spawned gives A, C, B.
		nextInTeam = moverMaster->nextInTeam;
		moverMaster->nextInTeam = this;
	}
	FindGuiTargetsSoon();
}

void axMover_Binary::FindGuiTargetsSoon() {
	if (!spawnArgs.MatchPrefix("guiTarget")) {
		return;
	}
	// During startup the entities named as targets may not have spawned yet, so the search is left
	// to an event; later it can run at once.
	if (gameLocal.GameState() == GAMESTATE_STARTUP) {
		PostEventMS(&EV_FindGuiTargets, 0);
	} else {
		Event_FindGuiTargets();
	}
}

// Restore reads the same fields in the same order, so a change here needs its match there.
void axMover_Binary::Save(axSaveGame *savefile) const {
	savefile->WriteVec3(pos1);
	savefile->WriteVec3(pos2);
	savefile->WriteInt(moverState);
	savefile->WriteObject(moverMaster);
	savefile->WriteObject(nextInTeam);
	for (int i = 0; i < NUM_SOUND_INDICES; i++) {
		savefile->WriteInt(0);
	}
	savefile->WriteFloat(wait);
	savefile->WriteFloat(damage);
	savefile->WriteInt(travelDuration);
	savefile->WriteInt(accelTime);
	savefile->WriteInt(decelTime);
	activatedBy.Save(savefile);
	savefile->WriteInt(stateStartTime);
	savefile->WriteString(team.Text());
	savefile->WriteBool(enabled);
	savefile->WriteInt(moveThread);
	savefile->WriteInt(updateStatus);
	savefile->WriteInt(buddies.Num());
	for (int i = 0; i < buddies.Num(); i++) {
		savefile->WriteString(buddies[i].Text());
	}
	savefile->WriteStaticObject(physics);
	SaveMoverPortal(savefile, portalHandle);
	savefile->WriteBool(blocked);
	axEntityHandle::SaveList(savefile, guiTargetList);
}

void axMover_Binary::Restore(axRestoreGame *savefile) {
	savefile->ReadVec3(pos1);
	savefile->ReadVec3(pos2);
	savefile->ReadInt(moverState);
	// The state later indexes MOVE_STATE_TEXT, so one out of range must not get through.
	if (moverState < BINARY_POS1 || moverState > BINARY_2TO1) {
		savefile->Error("axMover_Binary::Restore: mover state %d", moverState);
	}
	axClass *obj;
	savefile->ReadObject(obj);
	// Null is accepted, but another class would make the cast below invalid.
	if (obj && !obj->IsType(axMover_Binary::Type)) {
		savefile->Error("axMover_Binary::Restore: the team master is a '%s'", obj->GetClassname());
	}
	moverMaster = static_cast<axMover_Binary *>(obj);
	savefile->ReadObject(obj);
	if (obj && !obj->IsType(axMover_Binary::Type)) {
		savefile->Error("axMover_Binary::Restore: the next team member is a '%s'", obj->GetClassname());
	}
	nextInTeam = static_cast<axMover_Binary *>(obj);
	for (int i = 0; i < NUM_SOUND_INDICES; i++) {
		int unused;
		savefile->ReadInt(unused);
	}
	savefile->ReadFloat(wait);
	savefile->ReadFloat(damage);
	savefile->ReadInt(travelDuration);
	savefile->ReadInt(accelTime);
	savefile->ReadInt(decelTime);
	activatedBy.Restore(savefile);
	savefile->ReadInt(stateStartTime);
	savefile->ReadString(team);
	savefile->ReadBool(enabled);
	savefile->ReadInt(moveThread);
	savefile->ReadInt(updateStatus);
	int num;
	savefile->ReadInt(num);
	savefile->CheckCount(num, 4, "axMover_Binary::Restore: buddies");
	buddies.Clear();
	for (int i = 0; i < num; i++) {
		axStr buddy;
		savefile->ReadString(buddy);
		buddies.Append(buddy);
	}
	savefile->ReadStaticObject(physics);
	// The physics is part of this object, so the entity's pointer is aimed at it again instead of
	// being read from the save.
	SetPhysicsPointer(&physics);
	RestoreMoverPortal(savefile, portalHandle, "axMover_Binary::Restore");
	savefile->ReadBool(blocked);
	axEntityHandle::RestoreList(savefile, guiTargetList, "axMover_Binary::Restore: GUI targets");
}

// The team's other members may be gone before this one.
void axMover_Binary::ForgetRestoredLinks() {
	axEntity::ForgetRestoredLinks();
	moverMaster = nullptr;
	nextInTeam = nullptr;
}

// The end points are kept in the space of whatever the mover is bound to. They go to world space
// before the bind changes and back to local space in PostBind, so the mover keeps its place in the
// world.
void axMover_Binary::PreBind() {
	pos1 = GetWorldCoordinates(pos1);
	pos2 = GetWorldCoordinates(pos2);
}

void axMover_Binary::PostBind() {
	pos1 = GetLocalCoordinates(pos1);
	pos2 = GetLocalCoordinates(pos2);
}

// The team's sound comes from the middle of all its members.
bool axMover_Binary::GetPhysicsToSoundTransform(axVec3 &origin, axMat3 &axis) {
	axBounds bounds = GetPhysics()->GetAbsBounds();
	for (const axMover_Binary *member = nextInTeam; member; member = member->nextInTeam) {
		bounds.AddBounds(member->GetPhysics()->GetAbsBounds());
	}
	axis = axMat3::identity;
	// The transposed axis is the inverse of the rotation, and turns the world offset to the centre
	// into the mover's own space.
	origin = (bounds.GetCenter() - GetPhysics()->GetOrigin()) * GetPhysics()->GetAxis().Transpose();
	return true;
}

void axMover_Binary::SetGuiMoveState(const char *state) {
	for (const axMover_Binary *member = this; member; member = member->nextInTeam) {
		SetGuiTargetsState(member->guiTargetList, "movestate", state);
	}
}

void axMover_Binary::InitBySpeed(const axVec3 &mpos1, const axVec3 &mpos2, float mspeed, float maccelTime,
	float mdecelTime) {
	// A speed of zero falls back to 100, which also avoids a division by zero: 200 units then take
	// 2000 ms.
	const float speed = mspeed ? mspeed : 100.0f;
	InitTravel(mpos1, mpos2, static_cast<int>((mpos2 - mpos1).Length() * 1000.0f / speed), maccelTime, mdecelTime);
}

void axMover_Binary::InitByTime(const axVec3 &mpos1, const axVec3 &mpos2, float mtime, float maccelTime,
	float mdecelTime) {
	InitTravel(mpos1, mpos2, static_cast<int>(mtime * 1000.0f), maccelTime, mdecelTime);
}

void axMover_Binary::InitTravel(const axVec3 &mpos1, const axVec3 &mpos2, int duration, float maccelTime,
	float mdecelTime) {
	pos1 = mpos1;
	pos2 = mpos2;
	accelTime = MoverFrameTime(static_cast<int>(maccelTime * 1000.0f));
	decelTime = MoverFrameTime(static_cast<int>(mdecelTime * 1000.0f));
	duration = MoverFrameTime(duration);
	// EnterState divides by the duration, so it is at least 1. Otherwise it is rounded up to whole
	// frames: 100 ms becomes 112.
	travelDuration = duration > 0 ? duration : 1;
	moverState = BINARY_POS1;
	const axVec3 zero(0.0f, 0.0f, 0.0f);
	physics.SetLinearExtrapolation(EXTRAP_NONE, 0, 0, pos1, zero, zero);
	physics.SetLinearInterpolation(0, 0, 0, 0, zero, zero);
	SetOrigin(pos1);
	PostEventMS(&EV_InitGuiTargets, 0);
}

// Puts this one member into a state from the given time, which may lie in the past for a reversed
// travel or a frame ahead for a fresh one. Only the master plays the opening and closing sounds,
// so a team is heard once.
void axMover_Binary::EnterState(int state, int time) {
	moverState = state;
	// Forgets the waiting script thread, which is why Event_Reached_BinaryMover wakes it before
	// coming here.
	moveThread = 0;
	if (moverMaster == this) {
		if (state == BINARY_1TO2) {
			StartSound("snd_open", SCHANNEL_ANY, 0, false, nullptr);
		} else if (state == BINARY_2TO1) {
			StartSound("snd_close", SCHANNEL_ANY, 0, false, nullptr);
		}
	}
	stateStartTime = time;
	const axVec3 zero(0.0f, 0.0f, 0.0f);
	switch (state) {
	case BINARY_POS1:
		Signal(6);
		physics.SetLinearExtrapolation(EXTRAP_NONE, time, 0, pos1, zero, zero);
		break;
	case BINARY_POS2:
		Signal(7);
		physics.SetLinearExtrapolation(EXTRAP_NONE, time, 0, pos2, zero, zero);
		break;
	case BINARY_1TO2:
	case BINARY_2TO1: {
		const bool opening = state == BINARY_1TO2;
		Signal(opening ? 8 : 9);
		const axVec3 &from = opening ? pos1 : pos2;
		const axVec3 &to = opening ? pos2 : pos1;
		// Velocity is in units per second while the duration is in milliseconds: 128 units in 2000
		// ms give 64.
		physics.SetLinearExtrapolation(EXTRAP_LINEAR, time, travelDuration, from,
			(to - from) * 1000.0f / static_cast<float>(travelDuration), zero);
		if (accelTime != 0 || decelTime != 0) {
			physics.SetLinearInterpolation(time, accelTime, decelTime, travelDuration, from, to);
		} else {
			// Without acceleration or deceleration a zero-length interpolation replaces the one an
			// earlier travel may have left, and the linear extrapolation does the moving.
			physics.SetLinearInterpolation(0, 0, 0, 0, pos1, pos2);
		}
		break;
	}
	default:
		break;
	}
}

// Starts at this member, so the whole team follows only when it is called on the master. The
// shared time keeps the members in step.
void axMover_Binary::MatchTeamState(int state, int time) {
	for (axMover_Binary *member = this; member; member = member->nextInTeam) {
		member->EnterState(state, time);
	}
}

void axMover_Binary::Event_MatchActivateTeam(int newstate, int time) {
	MatchTeamState(newstate, time);
}

void axMover_Binary::Event_Enable() {
	// Starts from the master, so the event reaches the whole team whichever member gets it.
	for (axMover_Binary *member = moverMaster; member; member = member->nextInTeam) {
		member->enabled = true;
	}
}

void axMover_Binary::Event_Disable() {
	for (axMover_Binary *member = moverMaster; member; member = member->nextInTeam) {
		member->enabled = false;
	}
}

void axMover_Binary::Event_OpenPortal() {
	for (axMover_Binary *member = this; member; member = member->nextInTeam) {
		if (member->portalHandle) {
			gameLocal.SetPortalState(member->portalHandle, PS_BLOCK_NONE);
		}
	}
}

void axMover_Binary::Event_ClosePortal() {
	for (axMover_Binary *member = this; member; member = member->nextInTeam) {
		// A hidden member no longer fills its opening, so its portal is left as it is.
		if (!member->IsHidden() && member->portalHandle) {
			gameLocal.SetPortalState(member->portalHandle, PS_BLOCK_ALL);
		}
	}
}

void axMover_Binary::Event_ReturnToPos1() {
	MatchTeamState(BINARY_2TO1, gameLocal.time);
}

void axMover_Binary::Event_Use_BinaryMover(axEntity *activator) {
	UseMover(activator);
}

// The master's state and enabled flag decide for the whole team, and the activator is stored on
// the master alone, where arrivals look it up.
void axMover_Binary::UseMover(axEntity *activator) {
	axMover_Binary *master = this;
	while (master->moverMaster && master->moverMaster != master) {
		master = master->moverMaster;
	}
	if (master != this) {
		master->UseMover(activator);
		return;
	}
	if (!enabled) {
		return;
	}
	activatedBy = activator;
	switch (moverState) {
	case BINARY_POS1:
		MatchTeamState(BINARY_1TO2, gameLocal.time + USERCMD_MSEC);
		SetGuiMoveState(MOVE_STATE_TEXT[BINARY_1TO2]);
		ProcessEvent(&EV_Mover_OpenPortal);
		break;
	case BINARY_POS2: {
		// A wait of exactly -1 makes an open mover ignore activation.
		if (wait == -1.0f) {
			return;
		}
		// The GUIs show the closing state at once, even while the return is still waiting out its
		// delay.
		SetGuiMoveState(MOVE_STATE_TEXT[BINARY_2TO1]);
		const float delay = spawnArgs.GetBool("toggle", "0") ? 0.0f : wait;
		for (axMover_Binary *member = this; member; member = member->nextInTeam) {
			// Dropping the pending return first means a new activation restarts the delay instead
			// of queueing a second return.
			member->CancelEvents(&EV_ReturnToPos1);
			member->PostEventSec(&EV_ReturnToPos1, delay);
		}
		break;
	}
	case BINARY_1TO2:
		MoveToPos1();
		break;
	case BINARY_2TO1:
		MoveToPos2();
		break;
	default:
		break;
	}
}

void axMover_Binary::MoveToPos2() {
	if (moverMaster != this) {
		moverMaster->MoveToPos2();
		return;
	}
	SetGuiMoveState(MOVE_STATE_TEXT[BINARY_1TO2]);
	if (moverState == BINARY_POS1) {
		MatchTeamState(BINARY_1TO2, gameLocal.time);
		ProcessEvent(&EV_Mover_OpenPortal);
	} else if (moverState == BINARY_2TO1) {
		// No portal event is needed here, as portals close on arrival at pos1 and this travel had
		// not got there.
		Reverse(BINARY_1TO2);
	}
}

// For a 2000 ms travel begun at 10000 and reversed at 10500, the rest is 1500 ms, so the travel
// back is dated 9000. It is then three quarters done and needs 500 ms more, as long as the way out
// took.
void axMover_Binary::Reverse(int state) {
	// The travel back starts as far in the past as the rest of this one
	// would have taken, so it goes on from where the mover stands.
	int partial = physics.GetLinearEndTime() - physics.GetTime();
	if (partial < 0) {
		partial = 0;
	}
	MatchTeamState(state, physics.GetTime() - partial);
	// UseMover starts a travel one frame ahead, so a reversal can come before it has begun. The
	// travel back is then already over, and its arrival is handled here.
	if (partial >= travelDuration) {
		Event_Reached_BinaryMover();
	}
}

void axMover_Binary::MoveToPos1() {
	if (moverMaster != this) {
		moverMaster->MoveToPos1();
		return;
	}
	SetGuiMoveState(MOVE_STATE_TEXT[BINARY_2TO1]);
	if (moverState == BINARY_POS2) {
		// A return still waiting would otherwise start a second closing travel later on.
		for (axMover_Binary *member = this; member; member = member->nextInTeam) {
			member->CancelEvents(&EV_ReturnToPos1);
		}
		if (!spawnArgs.GetBool("toggle", "0")) {
			ProcessEvent(&EV_ReturnToPos1);
		}
	} else if (moverState == BINARY_1TO2) {
		Reverse(BINARY_2TO1);
	}
}

// Buddies are looked up by name on each call, so one that is gone is skipped.
void axMover_Binary::SetBuddiesParm(float value) {
	for (int i = 0; i < buddies.Num(); i++) {
		if (axEntity *buddy = gameLocal.FindEntity(buddies[i].Text())) {
			buddy->SetShaderParm(SHADERPARM_MODE, value);
			buddy->UpdateVisuals();
		}
	}
}

// Ends a travel for this member: wakes the waiting script, enters the resting state, then sets off
// what follows from it. Arriving at pos2 fires the targets and may schedule the return; arriving
// at pos1 closes the team's portals and may schedule the next opening.
void axMover_Binary::Event_Reached_BinaryMover() {
	if (moverState != BINARY_1TO2 && moverState != BINARY_2TO1) {
		gameLocal.Error("Event_Reached_BinaryMover: bad moverState");
	}
	// Taken before EnterState overwrites the state it is read from.
	const bool opened = moverState == BINARY_1TO2;
	if (moveThread) {
		axThread::ObjectMoveDone(moveThread, this);
		moveThread = 0;
	}
	if (opened) {
		moverMaster->StartSound("snd_opened", SCHANNEL_ANY, 0, false, nullptr);
	}
	const int arrived = opened ? BINARY_POS2 : BINARY_POS1;
	EnterState(arrived, gameLocal.time);
	for (const axMover_Binary *member = this; member; member = member->nextInTeam) {
		SetGuiTargetsState(member->guiTargetList, "movestate", MOVE_STATE_TEXT[arrived]);
	}
	if (updateStatus == 2) {
		SetBuddiesParm(opened ? 1.0f : 0.0f);
	}
	if (opened) {
		if (enabled && wait >= 0.0f && !spawnArgs.GetBool("toggle", "0")) {
			PostEventSec(&EV_ReturnToPos1, wait);
		}
		ActivateTargets(moverMaster->GetActivator());
	} else {
		moverMaster->ProcessEvent(&EV_Mover_ClosePortal);
		if (enabled && wait >= 0.0f && spawnArgs.GetBool("continuous", "0")) {
			// With "continuous" the mover activates itself after the wait, so it opens again
			// without outside help and is recorded as its own activator.
			PostEventSec(&EV_Activate, wait, static_cast<axEntity *>(this));
		}
	}
	moverMaster->MarkTeamBlocked(false);
}

// Sets the flag on the whole team. When blocked, it also activates the entities named by each
// member's "triggerBlocked" keys, on behalf of whoever last used the master; names that match no
// entity are skipped.
void axMover_Binary::MarkTeamBlocked(bool isBlocked) {
	for (axMover_Binary *member = moverMaster; member; member = member->nextInTeam) {
		member->blocked = isBlocked;
		if (!isBlocked) {
			continue;
		}
		axEntity *activator = moverMaster->GetActivator();
		for (const axKeyValue *kv = member->spawnArgs.MatchPrefix("triggerBlocked"); kv;
			 kv = member->spawnArgs.MatchPrefix("triggerBlocked", kv)) {
			if (axEntity *ent = gameLocal.FindEntity(kv->GetValue().Text())) {
				ent->PostEventMS(&EV_Activate, 0, activator);
			}
		}
	}
}

void axMover_Binary::Event_InitGuiTargets() {
	// Only this mover's own list is tested, though the state then goes to every member from here
	// on.
	if (guiTargetList.Num()) {
		SetGuiMoveState(MOVE_STATE_TEXT[BINARY_POS1]);
	}
}

void axMover_Binary::Event_FindGuiTargets() {
	gameLocal.GetTargets(spawnArgs, guiTargetList, "guiTarget");
}

void axMover_Binary::Event_SetCallback() {
	// There is room for one waiting thread, and only during a travel. A script gets 1 if it was
	// registered and will be woken on arrival, or 0 if there is nothing to wait for or another
	// thread already waits.
	if ((moverState == BINARY_1TO2 || moverState == BINARY_2TO1) && !moveThread) {
		moveThread = axThread::CurrentThreadNum();
		axThread::ReturnInt(1);
	} else {
		axThread::ReturnInt(0);
	}
}

void axMover_Binary::WriteToSnapshot(axBitMsgDelta &msg) const {
	physics.WriteToSnapshot(msg);
	// Three bits hold the four states; ReadFromSnapshot must read the same width in the same
	// order.
	msg.WriteBits(moverState, 3);
	WriteBindToSnapshot(msg);
}

void axMover_Binary::ReadFromSnapshot(const axBitMsgDelta &msg) {
	const int oldState = moverState;
	physics.ReadFromSnapshot(msg);
	moverState = msg.ReadBits(3);
	ReadBindFromSnapshot(msg);
	if (msg.HasChanged()) {
		// The state is set here without EnterState, so the travel sounds are started by hand, on
		// the master alone and only when the state differs from the one before the snapshot.
		if (moverState != oldState && moverMaster == this) {
			if (moverState == BINARY_1TO2) {
				StartSound("snd_open", SCHANNEL_ANY, 0, false, nullptr);
			} else if (moverState == BINARY_2TO1) {
				StartSound("snd_close", SCHANNEL_ANY, 0, false, nullptr);
			}
		}
		UpdateVisuals();
	}
}
