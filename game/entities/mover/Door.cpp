// Doors: binary movers with touch volumes, locks and area portals.
#include "game/entities/mover/Door.h"

#include "game/GameWorld.h"
#include "framework/aas/AASFile.h"
#include "game/entities/player/Player.h"
#include "game/framework/SaveGame.h"
#include "game/script/Script_Thread.h"

// Moves doors between two end positions and keeps their touch volumes, area portals and AAS areas
// in step with that. Doors of a team form a chain headed by moverMaster, and Hide, Show, Lock and
// the portal events walk it, skipping members that are not doors. A touch or an activation passes
// its checks, fires the targets and ends in UseMover; arrival comes back through
// Event_Reached_BinaryMover. Volumes are spawned by posted events, so code that uses them must
// allow for null.
const axEventDef EV_Door_Open("open", nullptr);
const axEventDef EV_Door_Close("close", nullptr);
const axEventDef EV_Door_Lock("lock", "d");
static const axEventDef EV_Door_IsOpen("isOpen", nullptr, 'f');
static const axEventDef EV_Door_IsLocked("isLocked", nullptr, 'f');
static const axEventDef EV_Door_StartOpen("<startOpen>", nullptr);
static const axEventDef EV_Door_SpawnDoorTrigger("<spawnDoorTrigger>", nullptr);
static const axEventDef EV_Door_SpawnSoundTrigger("<spawnSoundTrigger>", nullptr);

CLASS_DECLARATION(axMover_Binary, axDoor)
	EVENT(EV_TeamBlocked, axDoor::Event_TeamBlocked)
	EVENT(EV_PartBlocked, axDoor::Event_PartBlocked)
	EVENT(EV_Touch, axDoor::Event_Touch)
	EVENT(EV_SpectatorTouch, axDoor::Event_SpectatorTouch)
	EVENT(EV_Activate, axDoor::Event_Activate)
	EVENT(EV_Door_StartOpen, axDoor::Event_StartOpen)
	EVENT(EV_Door_SpawnDoorTrigger, axDoor::Event_SpawnDoorTrigger)
	EVENT(EV_Door_SpawnSoundTrigger, axDoor::Event_SpawnSoundTrigger)
	EVENT(EV_Door_Open, axDoor::Event_Open)
	EVENT(EV_Door_Close, axDoor::Event_Close)
	EVENT(EV_Door_Lock, axDoor::Event_Lock)
	EVENT(EV_Door_IsOpen, axDoor::Event_IsOpen)
	EVENT(EV_Door_IsLocked, axDoor::Event_IsLocked)
	EVENT(EV_ReachedPos, axDoor::Event_Reached_BinaryMover)
	EVENT(EV_Mover_OpenPortal, axDoor::Event_OpenPortal)
	EVENT(EV_Mover_ClosePortal, axDoor::Event_ClosePortal)
END_CLASS

namespace {

// Both volumes belong to the same entity, so Event_Touch needs the ids to tell which one was hit.
const int DOOR_TRIGGER_ID = 255;
const int DOOR_SOUND_TRIGGER_ID = 254;
// In milliseconds: the locked sound plays at most once in ten seconds, however long the player
// stands there.
const int LOCKED_SOUND_DELAY = 10000;
// A spectator is put through a door at most once in this time.
const int SPECTATOR_PASS_DELAY = 1000;

// Null comes back for a null mover as well as for one of another class, so callers need a single
// test.
axDoor *AsDoor(axMover_Binary *mover) {
	return mover && mover->IsType(axDoor::Type) ? static_cast<axDoor *>(mover) : nullptr;
}

}

axDoor::~axDoor() {
	delete trigger;
	delete soundTrigger;
}

void axDoor::Spawn() {
	float dir;
	if (!spawnArgs.FindKey("movedir")) {
		// Here "angle" gives the direction of travel, so the door's own angles are zeroed and the
		// key does not turn the door as well.
		SetAngles(axAngles(0.0f, 0.0f, 0.0f));
		dir = spawnArgs.GetFloat("angle", "0");
	} else {
		dir = spawnArgs.GetFloat("movedir", "0");
	}
	axVec3 moveDir;
	// -1 is up and -2 is down; any other value is a yaw in degrees, so 90 moves the door along +y.
	if (dir == -1.0f) {
		moveDir.Set(0.0f, 0.0f, 1.0f);
	} else if (dir == -2.0f) {
		moveDir.Set(0.0f, 0.0f, -1.0f);
	} else {
		moveDir = axAngles(0.0f, dir, 0.0f).ToForward();
	}

	wait = spawnArgs.GetFloat("wait", "3");
	const float lip = spawnArgs.GetFloat("lip", "8");
	damage = spawnArgs.GetFloat("damage", "0");
	triggersize = spawnArgs.GetFloat("triggersize", "120");
	crusher = spawnArgs.GetBool("crusher", "0");
	const bool startOpen = spawnArgs.GetBool("start_open", "0");
	noTouch = spawnArgs.GetBool("no_touch", "0");
	removeItem = spawnArgs.GetInt("removeItem", "0");
	syncLock = spawnArgs.GetString("syncLock", "");
	buddyStr = spawnArgs.GetString("buddy", "");
	requires = spawnArgs.GetString("requires", "");
	flags.solidForTeam = true;

	pos1 = GetPhysics()->GetOrigin();
	// The door's own extent, without the margin of its clip model's bounds.
	axBounds extent;
	extent.FromTransformedBounds(GetPhysics()->GetBounds(), GetPhysics()->GetOrigin(), GetPhysics()->GetAxis());
	const axVec3 size = extent[1] - extent[0];
	// The door's size along its travel, less the lip. A door 64 units long in x that moves along x
	// with a lip of 8 travels 64 - 8 = 56 units.
	const float distance =
		std::fabs(moveDir.x) * size.x + std::fabs(moveDir.y) * size.y + std::fabs(moveDir.z) * size.z - lip;
	pos2 = pos1 + moveDir * distance;
	if (startOpen) {
		// The delay of 1 ms puts this behind the events posted below with no delay, so the volumes
		// are measured while the door still stands where it was spawned.
		PostEventMS(&EV_Door_StartOpen, 1);
	}
	ConfigureTravel();

	// Only the master arranges the volumes, since one box covers the team's doors. With no_touch
	// or health there is no touch volume, but a locked door can still get the one for its sound.
	if (moverMaster == this) {
		if (health) {
			flags.takedamage = true;
		}
		if (noTouch || health) {
			PostEventMS(&EV_MatchTeam, 0, moverState, gameLocal.time);
			if (IsLocked() && spawnArgs.GetString("snd_locked", "")[0]) {
				PostEventMS(&EV_Door_SpawnSoundTrigger, 0);
			}
		} else {
			PostEventMS(&EV_Door_SpawnDoorTrigger, 0);
		}
	}
	portalHandle = FindMoverPortal(this);
	if (!startOpen) {
		ProcessEvent(&EV_Mover_ClosePortal);
	}
	const int locked = IsLocked();
	if (locked) {
		// Sending the level through Lock spreads it from this door to all doors of the team and to
		// their areas.
		PostEventMS(&EV_Door_Lock, 0, locked);
	}
	if (spawnArgs.GetBool("continuous", "0")) {
		PostEventSec(&EV_Activate, spawnArgs.GetFloat("delay", "0"), static_cast<axEntity *>(this));
	}
	refSound.parms.soundShaderFlags |= SSF_NO_OCCLUSION;
	companionDoor = nullptr;
	enabled = true;
	blocked = false;
}

// A "time" key takes precedence over "speed". Event_StartOpen calls this again after swapping the
// ends, so it must work from pos1 and pos2 as they stand.
void axDoor::ConfigureTravel() {
	if (spawnArgs.FindKey("time")) {
		InitByTime(pos1, pos2, spawnArgs.GetFloat("time", "1"), 0.0f, 0.0f);
	} else {
		InitBySpeed(pos1, pos2, spawnArgs.GetFloat("speed", "400"), 0.0f, 0.0f);
	}
}

void axDoor::Save(axSaveGame *savefile) const {
	savefile->WriteFloat(triggersize);
	savefile->WriteBool(crusher);
	savefile->WriteBool(noTouch);
	savefile->WriteBool(aas_area_closed);
	savefile->WriteString(buddyStr.Text());
	savefile->WriteInt(nextSndTriggerTime);
	savefile->WriteVec3(localTriggerOrigin);
	savefile->WriteMat3(localTriggerAxis);
	savefile->WriteString(requires.Text());
	savefile->WriteInt(removeItem);
	savefile->WriteString(syncLock.Text());
	savefile->WriteInt(normalAxisIndex);
	savefile->WriteClipModel(trigger);
	savefile->WriteClipModel(soundTrigger);
	savefile->WriteObject(companionDoor);
}

void axDoor::Restore(axRestoreGame *savefile) {
	savefile->ReadFloat(triggersize);
	savefile->ReadBool(crusher);
	savefile->ReadBool(noTouch);
	savefile->ReadBool(aas_area_closed);
	// The area state is held by the game, not the door, so the restored flag has to be applied
	// again.
	SetAASAreaState(aas_area_closed);
	savefile->ReadString(buddyStr);
	savefile->ReadInt(nextSndTriggerTime);
	savefile->ReadVec3(localTriggerOrigin);
	savefile->ReadMat3(localTriggerAxis);
	savefile->ReadString(requires);
	savefile->ReadInt(removeItem);
	savefile->ReadString(syncLock);
	savefile->ReadInt(normalAxisIndex);
	// Event_SpectatorTouch uses this as a vector index, so a value outside 0 to 2 must stop the
	// load here.
	if (normalAxisIndex < 0 || normalAxisIndex > 2) {
		savefile->Error("axDoor::Restore: trigger axis %d", normalAxisIndex);
	}
	savefile->ReadClipModel(trigger);
	savefile->ReadClipModel(soundTrigger);
	axClass *obj;
	savefile->ReadObject(obj);
	// A null object is allowed and means no companion; anything else must be a door before the
	// cast below.
	if (obj && !obj->IsType(axDoor::Type)) {
		savefile->Error("axDoor::Restore: the companion door is a '%s'", obj->GetClassname());
	}
	companionDoor = static_cast<axDoor *>(obj);
}

void axDoor::Think() {
	axMover_Binary::Think();
	if (!(thinkFlags & THINK_PHYSICS)) {
		return;
	}
	axVec3 masterOrigin;
	axMat3 masterAxis;
	// Without a bind master the volumes stay where they were linked and do not travel with the
	// door.
	if (!GetMasterPosition(masterOrigin, masterAxis)) {
		return;
	}
	// Turns the stored offset by the master's axis, then adds its origin: a master at 100 0 0 with
	// yaw 90 and an offset of 10 0 0 gives 100 10 0.
	const axVec3 origin = masterOrigin + localTriggerOrigin * masterAxis;
	const axMat3 axis = localTriggerAxis * masterAxis;
	for (axClipModel *model : {trigger, soundTrigger}) {
		if (model) {
			model->Link(gameLocal.clip, this, model->GetId(), origin, axis);
		}
	}
}

void axDoor::PostBind() {
	axMover_Binary::PostBind();
	// Binding changes what the stored place is measured against, so it is worked out again. Think
	// links both volumes at this one place.
	StoreTriggerPosition(trigger ? trigger : soundTrigger);
}

void axDoor::StoreTriggerPosition(const axClipModel *model) {
	if (!model) {
		return;
	}
	axVec3 masterOrigin;
	axMat3 masterAxis;
	if (GetMasterPosition(masterOrigin, masterAxis)) {
		// The reverse of the sum in Think; the transpose of a rotation matrix is its inverse.
		// Unbound, the world position is stored as it is.
		localTriggerOrigin = (model->GetOrigin() - masterOrigin) * masterAxis.Transpose();
		localTriggerAxis = model->GetAxis() * masterAxis.Transpose();
	} else {
		localTriggerOrigin = model->GetOrigin();
		localTriggerAxis = model->GetAxis();
	}
}

// Sets the saved flag and the game's areas together; writing aas_area_closed alone would let them
// drift apart.
void axDoor::SetAASAreaState(bool closed) {
	aas_area_closed = closed;
	gameLocal.SetAASAreaState(GetPhysics()->GetAbsBounds(), AREACONTENTS_CLUSTERPORTAL | AREACONTENTS_OBSTACLE, closed);
}

void axDoor::Hide() {
	// A call on any door of the team goes to the master, so the team hides as a whole.
	if (moverMaster != this) {
		moverMaster->Hide();
		return;
	}
	for (axMover_Binary *member = this; member; member = member->GetNextInTeam()) {
		if (axDoor *door = AsDoor(member)) {
			axDoor *companion = door->companionDoor;
			// A companion in this same team is reached by the walk itself. Calling its Hide would
			// hand the call back to this master again and again without end.
			if (companion && companion != moverMaster && companion->GetMoverMaster() != moverMaster) {
				companion->Hide();
			}
			for (axClipModel *model : {door->trigger, door->soundTrigger}) {
				if (model) {
					model->Disable();
				}
			}
			// A hidden door blocks neither sight nor way, so its portal and its areas are opened.
			if (door->portalHandle) {
				gameLocal.SetPortalState(door->portalHandle, PS_BLOCK_NONE);
			}
			door->SetAASAreaState(false);
		}
		if (axClipModel *model = member->GetPhysics()->GetClipModel()) {
			model->Disable();
		}
		// Names the base version outright, because a door's own Hide would lead back to the
		// master.
		member->axEntity::Hide();
	}
}

void axDoor::Show() {
	if (moverMaster != this) {
		moverMaster->Show();
		return;
	}
	// Decided once from the master and applied to all doors of the team.
	const bool closeAreas = IsLocked() || noTouch;
	for (axMover_Binary *member = this; member; member = member->GetNextInTeam()) {
		if (axDoor *door = AsDoor(member)) {
			axDoor *companion = door->companionDoor;
			if (companion && companion != moverMaster && companion->GetMoverMaster() != moverMaster) {
				companion->Show();
			}
			for (axClipModel *model : {door->trigger, door->soundTrigger}) {
				if (model) {
					model->Enable();
				}
			}
			// Only a door at its first position seals the portal; one shown in mid travel or at
			// the other end leaves it as it is.
			if (door->portalHandle && door->moverState == BINARY_POS1) {
				gameLocal.SetPortalState(door->portalHandle, PS_BLOCK_ALL);
			}
			door->SetAASAreaState(closeAreas);
		}
		if (axClipModel *model = member->GetPhysics()->GetClipModel()) {
			model->Enable();
		}
		member->axEntity::Show();
	}
}

// Level 0 unlocks, any other level locks. Unlocking opens the areas whatever the door is doing,
// while locking closes them at once only for doors at their first position; the others are still
// to be moved there by the call at the end.
void axDoor::Lock(int level) {
	for (axMover_Binary *member = moverMaster; member; member = member->GetNextInTeam()) {
		axDoor *door = AsDoor(member);
		if (!door) {
			continue;
		}
		if (door == moverMaster) {
			if (!door->soundTrigger && door->spawnArgs.GetString("snd_locked", "")[0]) {
				door->PostEventMS(&EV_Door_SpawnSoundTrigger, 0);
			}
			// Asked before the new level is stored below, while the old lock can still be seen;
			// otherwise the unlock sound would be lost.
			if (!level && door->IsLocked()) {
				door->StartSound("snd_unlocked", SCHANNEL_ANY, 0, false, nullptr);
			}
		}
		door->spawnArgs.SetInt("locked", level);
		if (!level || (!IsHidden() && door->moverState == BINARY_POS1)) {
			door->SetAASAreaState(level != 0);
		}
	}
	if (level) {
		MoveToPos1();
	}
}

// True only when the named entity exists, is a door and is open; both Use and Event_Activate then
// refuse to move this one.
bool axDoor::SyncLockOpen() const {
	if (!syncLock.Length()) {
		return false;
	}
	axEntity *ent = gameLocal.FindEntity(syncLock.Text());
	return ent && ent->IsType(axDoor::Type) && static_cast<axDoor *>(ent)->IsOpen();
}

// The way in for touches. Unlike Event_Activate it asks for the required item, and it leaves the
// lock to its caller.
void axDoor::Use(axEntity *activator) {
	if (!gameLocal.RequirementMet(activator, requires, removeItem) || SyncLockOpen()) {
		return;
	}
	ActivateTargets(activator);
	UseMover(activator);
}

// Merges the bounds of the team's doors from this one on, widens the box along its thinnest axis
// and returns it relative to this door's origin. It also changes state: takedamage goes on for the
// doors it merges, and normalAxisIndex is set.
axBounds axDoor::CalcTriggerBounds(float size) {
	axBounds bounds = GetPhysics()->GetAbsBounds();
	flags.takedamage = true;
	for (axMover_Binary *member = GetNextInTeam(); member; member = member->GetNextInTeam()) {
		if (member->IsType(axDoor::Type)) {
			bounds.AddBounds(member->GetPhysics()->GetAbsBounds());
			member->flags.takedamage = true;
		}
	}
	// The thinnest axis is taken as the way through. A box of 128 by 8 by 96 picks y, and a size
	// of 120 makes it 120 + 8 + 120 = 248 deep there. On a tie the lower axis stays.
	int best = 0;
	for (int i = 1; i < 3; i++) {
		if (bounds[1][i] - bounds[0][i] < bounds[1][best] - bounds[0][best]) {
			best = i;
		}
	}
	normalAxisIndex = best;
	bounds[0][best] -= size;
	bounds[1][best] += size;
	bounds[0] -= GetPhysics()->GetOrigin();
	bounds[1] -= GetPhysics()->GetOrigin();
	return bounds;
}

axClipModel *axDoor::SpawnTriggerBox(float size, int id) {
	axClipModel *model = NewTriggerBox(this, CalcTriggerBounds(size), id);
	StoreTriggerPosition(model);
	return model;
}

void axDoor::Event_SpawnDoorTrigger() {
	// Both Spawn and Event_Activate can post this event, so a second run must not replace the
	// volume.
	if (trigger) {
		return;
	}
	bool toggle = false;
	for (axMover_Binary *member = moverMaster; member; member = member->GetNextInTeam()) {
		if (member->IsType(axDoor::Type) && member->spawnArgs.GetBool("toggle", "0")) {
			toggle = true;
			break;
		}
	}
	// One toggle door makes all doors of the team toggle, and such a team gets no touch volume.
	if (toggle) {
		for (axMover_Binary *member = moverMaster; member; member = member->GetNextInTeam()) {
			if (member->IsType(axDoor::Type)) {
				member->spawnArgs.Set("toggle", "1");
			}
		}
		return;
	}
	if (IsLocked() && spawnArgs.GetString("snd_locked", "")[0]) {
		PostEventMS(&EV_Door_SpawnSoundTrigger, 0);
	}
	trigger = SpawnTriggerBox(triggersize, DOOR_TRIGGER_ID);
	MatchTeamState(moverState, gameLocal.time);
}

void axDoor::Event_SpawnSoundTrigger() {
	if (soundTrigger) {
		return;
	}
	// Half the reach of the touch volume: 60 units to each side with the default 120.
	soundTrigger = SpawnTriggerBox(triggersize * 0.5f, DOOR_SOUND_TRIGGER_ID);
}

void axDoor::Event_StartOpen() {
	// Swaps the two ends. pos1 has to take the old pos2 first; the old pos1 is then recovered from
	// the origin, which the door has not left yet.
	pos1 = pos2;
	pos2 = GetPhysics()->GetOrigin();
	ConfigureTravel();
}

void axDoor::Event_Touch(axEntity *other, axTraceResult *trace) {
	if (!enabled || !trace) {
		return;
	}
	if (trigger && trace->c.clipIdentifier == trigger->GetId()) {
		// A touch on the way from the first to the second position is ignored, so someone standing
		// in the volume does not fire the targets again meanwhile.
		if (!noTouch && !IsLocked() && moverState != BINARY_1TO2) {
			Use(other);
		}
	} else if (soundTrigger && trace->c.clipIdentifier == soundTrigger->GetId()) {
		if (other && other->IsType(axPlayer::Type) && IsLocked() && nextSndTriggerTime < gameLocal.time) {
			StartSound("snd_locked", SCHANNEL_ANY, 0, false, nullptr);
			nextSndTriggerTime = gameLocal.time + LOCKED_SOUND_DELAY;
		}
	}
}

// Puts a spectator through a door that stands at its first position, without moving the door. It
// needs the touch volume and the axis CalcTriggerBounds chose.
void axDoor::Event_SpectatorTouch(axEntity *other, axTraceResult *trace) {
	if (!other || !other->IsType(axPlayer::Type) || !trace) {
		return;
	}
	axPlayer *player = static_cast<axPlayer *>(other);
	if (player->spectateTeleportTime > gameLocal.time - SPECTATOR_PASS_DELAY || !trigger ||
		moverState != BINARY_POS1) {
		return;
	}
	// Halfway from the volume's middle to its side away from where he came.
	const axBounds &bounds = trigger->GetAbsBounds();
	axVec3 centre = bounds.GetCenter();
	const int axis = normalAxisIndex;
	// With bounds from -124 to 124 and a touch at 100, the far side is -124 and the player lands
	// at -62.
	const float farSide = trace->endpos[axis] > centre[axis] ? bounds[0][axis] : bounds[1][axis];
	centre[axis] += (farSide - centre[axis]) * 0.5f;
	player->SetOrigin(centre);
	player->spectateTeleportTime = gameLocal.time;
}

void axDoor::Event_Activate(axEntity *activator) {
	// Kept in a local because Lock(0) clears the level, which is still needed below.
	const int oldLock = IsLocked();
	if (oldLock) {
		if (!trigger) {
			PostEventMS(&EV_Door_SpawnDoorTrigger, 0);
		}
		if (buddyStr.Length()) {
			if (axEntity *buddy = gameLocal.FindEntity(buddyStr.Text())) {
				buddy->SetShaderParm(SHADERPARM_MODE, 1.0f);
				buddy->UpdateVisuals();
			}
		}
		Lock(0);
		// At level 2 this activation only unlocks and the door moves on a later one; any other
		// level unlocks and goes on to move.
		if (oldLock == 2) {
			return;
		}
	}
	if (SyncLockOpen()) {
		return;
	}
	ActivateTargets(activator);
	SetShaderParm(SHADERPARM_MODE, 1.0f);
	UpdateVisuals();
	UseMover(activator);
}

void axDoor::Event_Open() {
	MoveToPos2();
}

void axDoor::Event_Close() {
	MoveToPos1();
}

void axDoor::Event_Lock(int level) {
	Lock(level);
}

void axDoor::Event_IsOpen() {
	axThread::ReturnFloat(IsOpen() ? 1.0f : 0.0f);
}

void axDoor::Event_IsLocked() {
	axThread::ReturnFloat(static_cast<float>(IsLocked()));
}

void axDoor::ActivateKeyTargets(const char *prefix) {
	axEntity *activator = moverMaster->GetActivator();
	// Matching by prefix allows several targets, such as "triggerOpened1" and "triggerOpened2";
	// names that find no entity are passed over.
	for (const axKeyValue *kv = spawnArgs.MatchPrefix(prefix); kv; kv = spawnArgs.MatchPrefix(prefix, kv)) {
		if (axEntity *ent = gameLocal.FindEntity(kv->GetValue().Text())) {
			ent->PostEventMS(&EV_Activate, 0, activator);
		}
	}
}

void axDoor::Event_Reached_BinaryMover() {
	// moverState still tells which way the door travelled, so the targets are chosen before the
	// base class handles the arrival.
	if (moverState == BINARY_2TO1) {
		moverMaster->MarkTeamBlocked(false);
		ActivateKeyTargets("triggerClosed");
	} else if (moverState == BINARY_1TO2) {
		ActivateKeyTargets("triggerOpened");
	}
	axMover_Binary::Event_Reached_BinaryMover();
}

void axDoor::Event_TeamBlocked(axEntity *blockedEntity, axEntity *blockingEntity) {
	MarkTeamBlocked(true);
	// A crusher records the block and does nothing more; any other door uses the mover again and
	// passes the event to its companion.
	if (crusher) {
		return;
	}
	UseMover(moverMaster->GetActivator());
	if (companionDoor) {
		companionDoor->ProcessEvent(&EV_TeamBlocked, blockedEntity, blockingEntity);
	}
}

void axDoor::Event_PartBlocked(axEntity *blockingEntity) {
	MoverCrushDamage(this, blockingEntity, damage);
}

void axDoor::Event_OpenPortal() {
	for (axMover_Binary *member = this; member; member = member->GetNextInTeam()) {
		if (axDoor *door = AsDoor(member)) {
			if (door->portalHandle) {
				gameLocal.SetPortalState(door->portalHandle, PS_BLOCK_NONE);
			}
			// Areas open even for a door without a portal.
			door->SetAASAreaState(false);
		}
	}
}

void axDoor::Event_ClosePortal() {
	const bool closeAreas = IsLocked() || noTouch;
	for (axMover_Binary *member = this; member; member = member->GetNextInTeam()) {
		axDoor *door = AsDoor(member);
		// Hide has opened a hidden door's portal and areas, and they must stay open until Show.
		if (!door || door->IsHidden()) {
			continue;
		}
		if (door->portalHandle) {
			gameLocal.SetPortalState(door->portalHandle, PS_BLOCK_ALL);
		}
		door->SetAASAreaState(closeAreas);
	}
}
