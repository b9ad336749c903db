// Elevators: a car between floors that drives the doors of its floors.
#include "game/entities/mover/Elevator.h"

#include <cstdlib>

#include "game/GameWorld.h"
#include "game/entities/mover/Door.h"
#include "game/entities/player/Player.h"
#include "game/framework/SaveGame.h"
#include "lib/text/Lexer.h"

// Runs an elevator car as a small state machine on top of axMover's point-to-point moves. Requests
// from panels, touches, activation or the event queue end in Event_GotoFloor, which shuts the
// doors and records pendingFloor; Think then waits for the inner door and starts the move. axMover
// reports the end of the trip through the virtual DoneMoving, which enables and opens the doors of
// the floor reached. currentFloor changes at departure, so during a trip it already names the
// destination while lastFloor names the origin. Doors are looked up by name at each use, so no
// door pointer is stored in the class.
const axEventDef EV_GotoFloor("gotoFloor", "d");
static const axEventDef EV_PostArrival("postArrival", nullptr);

CLASS_DECLARATION(axMover, axElevator)
	EVENT(EV_Activate, axElevator::Event_Activate)
	EVENT(EV_TeamBlocked, axElevator::Event_TeamBlocked)
	EVENT(EV_PostArrival, axElevator::Event_PostFloorArrival)
	EVENT(EV_GotoFloor, axElevator::Event_GotoFloor)
	EVENT(EV_Touch, axElevator::Event_Touch)
END_CLASS

namespace {

const float DOOR_RETRY_SECONDS = 0.5f;
const int TOUCH_REPEAT_MSEC = 2000;
const char FLOOR_POS_PREFIX[] = "floorPos_";

}

// Reads the keys but leaves the doors to the first Think, which handles ELEVATOR_STARTING and
// sends the car to pendingFloor.
void axElevator::Spawn() {
	lastFloor = 0;
	currentFloor = 0;
	pendingFloor = spawnArgs.GetInt("floor", "1");
	SetFloorMoveState(pendingFloor);
	returnTime = spawnArgs.GetFloat("returnTime", "0");
	returnFloor = spawnArgs.GetInt("returnFloor", "0");
	// sizeof counts the terminating zero, hence the minus one. The prefix has 9 characters, so for
	// "floorPos_3" atoi starts at the "3" and gives floor 3, whose door key is then "floorDoor_3".
	const int prefixLength = static_cast<int>(sizeof(FLOOR_POS_PREFIX)) - 1;
	for (const axKeyValue *kv = spawnArgs.MatchPrefix(FLOOR_POS_PREFIX); kv;
		 kv = spawnArgs.MatchPrefix(FLOOR_POS_PREFIX, kv)) {
		axFloorInfo fi;
		fi.floor = atoi(kv->GetKey().Text() + prefixLength);
		fi.door = spawnArgs.GetString(axStr::FormatRotating("floorDoor_%i", fi.floor), "");
		fi.pos = spawnArgs.GetVector(kv->GetKey().Text());
		floorInfo.Append(fi);
	}
	lastTouchTime = 0;
	state = ELEVATOR_STARTING;
	BecomeActive(THINK_RUN | THINK_PHYSICS);
	PostEventMS(&EV_InitGuiTargets, 0);
	controlsDisabled = false;
}

// Restore reads the same fields in the same order, so a change here needs its twin there.
void axElevator::Save(axSaveGame *savefile) const {
	savefile->WriteInt(state);
	savefile->WriteInt(floorInfo.Num());
	for (int i = 0; i < floorInfo.Num(); i++) {
		savefile->WriteVec3(floorInfo[i].pos);
		savefile->WriteString(floorInfo[i].door.Text());
		savefile->WriteInt(floorInfo[i].floor);
	}
	savefile->WriteInt(currentFloor);
	savefile->WriteInt(pendingFloor);
	savefile->WriteInt(lastFloor);
	savefile->WriteBool(controlsDisabled);
	savefile->WriteFloat(returnTime);
	savefile->WriteInt(returnFloor);
	savefile->WriteInt(lastTouchTime);
}

void axElevator::Restore(axRestoreGame *savefile) {
	savefile->ReadInt(state);
	// Think compares state with the enum values, so a number outside them is reported at load.
	if (state < ELEVATOR_STARTING || state > ELEVATOR_DOORS_CLOSING) {
		savefile->Error("axElevator::Restore: state %d", state);
	}
	int num;
	savefile->ReadInt(num);
	// A floor takes at least its position, an empty name and its number.
	savefile->CheckCount(num, 12 + 4 + 4, "axElevator::Restore: floors");
	floorInfo.Clear();
	for (int i = 0; i < num; i++) {
		axFloorInfo fi;
		savefile->ReadVec3(fi.pos);
		savefile->ReadString(fi.door);
		savefile->ReadInt(fi.floor);
		floorInfo.Append(fi);
	}
	savefile->ReadInt(currentFloor);
	savefile->ReadInt(pendingFloor);
	savefile->ReadInt(lastFloor);
	savefile->ReadBool(controlsDisabled);
	savefile->ReadFloat(returnTime);
	savefile->ReadInt(returnFloor);
	savefile->ReadInt(lastTouchTime);
}

const axFloorInfo *axElevator::GetFloorInfo(int floor) const {
	for (int i = 0; i < floorInfo.Num(); i++) {
		if (floorInfo[i].floor == floor) {
			return &floorInfo[i];
		}
	}
	return nullptr;
}

// Resolves a name to the master of the door's team, since orders to open or close go to the
// master. Gives null for an empty name, an unknown entity or one that is not a door, and callers
// treat that as "no door here".
axDoor *axElevator::GetDoor(const char *doorName) const {
	if (!doorName || !doorName[0]) {
		return nullptr;
	}
	axEntity *ent = gameLocal.FindEntity(doorName);
	if (!ent || !ent->IsType(axDoor::Type)) {
		return nullptr;
	}
	axMover_Binary *master = static_cast<axDoor *>(ent)->GetMoverMaster();
	if (!master || !master->IsType(axDoor::Type)) {
		return nullptr;
	}
	return static_cast<axDoor *>(master);
}

axDoor *axElevator::FloorDoor(int floor) const {
	const axFloorInfo *fi = GetFloorInfo(floor);
	return fi ? GetDoor(fi->door.Text()) : nullptr;
}

// These are the values for a car at a floor; BeginMove uses "4" and "3" for the same split while
// it travels.
void axElevator::SetFloorMoveState(int floor) {
	SetGuiStates(floor == 1 ? "1" : "2");
}

void axElevator::Think() {
	axDoor *inner = InnerDoor();
	if (state == ELEVATOR_STARTING) {
		state = ELEVATOR_READY;
		if (inner) {
			// An inner door may consist of several team members, and each must be bound to ride
			// with the car.
			for (axMover_Binary *member = inner; member; member = member->GetNextInTeam()) {
				member->Bind(this, true);
			}
			for (const char *key : {"snd_open", "snd_close", "snd_opened"}) {
				inner->spawnArgs.Set(key, "");
			}
		}
		for (int i = 0; i < floorInfo.Num(); i++) {
			if (axDoor *door = GetDoor(floorInfo[i].door.Text())) {
				door->SetCompanion(inner);
			}
		}
		// The trip goes through the usual door closing even if the car already stands at that
		// floor; BeginMove then finds no distance and arrives at once.
		Event_GotoFloor(pendingFloor);
		DisableAllDoors();
		// EV_InitGuiTargets, posted by Spawn, writes "1" whatever the floor is; this writes the
		// floor's own value, "2" for any floor but 1.
		SetFloorMoveState(pendingFloor);
	} else if (state == ELEVATOR_DOORS_CLOSING) {
		// BINARY_POS1 is the shut position. A car without an inner door has nothing to wait for
		// and leaves on the next Think.
		if (!inner || inner->GetMoverState() == BINARY_POS1) {
			state = ELEVATOR_READY;
			// Both floors must be updated before BeginMove, because a move of zero length calls
			// DoneMoving from inside it, and that opens the doors of currentFloor.
			lastFloor = currentFloor;
			currentFloor = pendingFloor;
			if (const axFloorInfo *fi = GetFloorInfo(currentFloor)) {
				targetPosition = GetLocalCoordinates(fi->pos);
				BeginMove();
			}
		}
	}
	RunPhysics();
	Present();
}

// Returns true only when "changefloor" and its number were both read. An unknown command is put
// back, so that another handler can read it.
bool axElevator::HandleSingleGuiCommand(axEntity *, axLexer *src) {
	if (controlsDisabled) {
		return false;
	}
	axToken token;
	if (!src->ReadToken(&token) || token == ";") {
		return false;
	}
	if (token.CompareNoCase("changefloor") == 0) {
		axToken number;
		if (src->ReadToken(&number)) {
			const int newFloor = atoi(number.Text());
			// Asking for the floor the car is at opens its doors again instead of starting a trip.
			if (newFloor == currentFloor) {
				OpenInnerDoor();
				OpenFloorDoor(currentFloor);
			} else {
				axDoor *inner = InnerDoor();
				if (inner && inner->IsOpen()) {
					PostEventSec(&EV_GotoFloor, DOOR_RETRY_SECONDS, newFloor);
				} else {
					ProcessEvent(&EV_GotoFloor, newFloor);
				}
			}
			return true;
		}
	}
	src->unreadToken(&token);
	return false;
}

// Starts a trip, or tries again later. While the inner door is blocked or not fully shut the event
// posts itself every half second with the same floor, so the request survives until the door has
// closed.
void axElevator::Event_GotoFloor(int floor) {
	// A floor the elevator does not know is no trip.
	if (!GetFloorInfo(floor)) {
		return;
	}
	axDoor *inner = InnerDoor();
	if (inner && (inner->IsBlocked() || inner->IsOpen())) {
		PostEventSec(&EV_GotoFloor, DOOR_RETRY_SECONDS, floor);
		return;
	}
	DisableAllDoors();
	CloseAllDoors();
	state = ELEVATOR_DOORS_CLOSING;
	pendingFloor = floor;
}

// Panel commands are refused from here until Event_PostFloorArrival. The flag has to be set before
// the base call, which may finish the whole move at once and clear it again.
void axElevator::BeginMove(axThread *thread) {
	controlsDisabled = true;
	CloseAllDoors();
	DisableAllDoors();
	SetStatusFloor("");
	SetGuiStates(pendingFloor == 1 ? "4" : "3");
	axMover::BeginMove(thread);
}

void axElevator::DoneMoving() {
	axMover::DoneMoving();
	EnableProperDoors();
	SetStatusFloor(axStr::FormatRotating("%i", currentFloor));
	// The default of -1 stands for no pause. With "pauseOnFloor" 2 and "pauseTime" 3, the doors at
	// floor 2 open three seconds after the car stops.
	if (spawnArgs.GetInt("pauseOnFloor", "-1") == currentFloor) {
		PostEventSec(&EV_PostArrival, spawnArgs.GetFloat("pauseTime", "0"));
	} else {
		Event_PostFloorArrival();
	}
}

void axElevator::Event_PostFloorArrival() {
	OpenFloorDoor(currentFloor);
	OpenInnerDoor();
	SetFloorMoveState(currentFloor);
	controlsDisabled = false;
	// A car with a return time goes back by itself, unless it is already at returnFloor. If the
	// inner door is still open when the event fires, Event_GotoFloor keeps retrying.
	if (returnTime > 0.0f && returnFloor != currentFloor) {
		PostEventSec(&EV_GotoFloor, returnTime, returnFloor);
	}
}

// The panels are collected anew at each call, and an empty text blanks the floor number during a
// trip.
void axElevator::SetStatusFloor(const char *text) {
	axList<axEntityPtr<axEntity>> panels;
	gameLocal.GetTargets(spawnArgs, panels, "statusGui");
	SetGuiTargetsState(panels, "floor", text);
}

void axElevator::OpenDoor(axDoor *door) {
	if (door) {
		door->MoveToPos2();
	}
}

void axElevator::OpenInnerDoor() {
	OpenDoor(InnerDoor());
}

void axElevator::OpenFloorDoor(int floor) {
	OpenDoor(FloorDoor(floor));
}

void axElevator::CloseAllDoors() {
	if (axDoor *inner = InnerDoor()) {
		inner->MoveToPos1();
	}
	for (int i = 0; i < floorInfo.Num(); i++) {
		if (axDoor *door = GetDoor(floorInfo[i].door.Text())) {
			door->MoveToPos1();
		}
	}
}

void axElevator::DisableAllDoors() {
	if (axDoor *inner = InnerDoor()) {
		inner->ProcessEvent(&EV_Mover_Disable);
	}
	for (int i = 0; i < floorInfo.Num(); i++) {
		if (axDoor *door = GetDoor(floorInfo[i].door.Text())) {
			door->ProcessEvent(&EV_Mover_Disable);
		}
	}
}

// BeginMove disabled the doors of all floors; only the inner door and the one at currentFloor
// become usable again. A matching entry without a door is passed over in favour of a later one.
void axElevator::EnableProperDoors() {
	if (axDoor *inner = InnerDoor()) {
		inner->ProcessEvent(&EV_Mover_Enable);
	}
	for (int i = 0; i < floorInfo.Num(); i++) {
		if (floorInfo[i].floor != currentFloor) {
			continue;
		}
		if (axDoor *door = GetDoor(floorInfo[i].door.Text())) {
			door->ProcessEvent(&EV_Mover_Enable);
			break;
		}
	}
}

void axElevator::Event_Activate(axEntity *) {
	const int triggerFloor = spawnArgs.GetInt("triggerFloor", "0");
	if (spawnArgs.GetBool("trigger", "0") && triggerFloor != currentFloor) {
		Event_GotoFloor(triggerFloor);
	}
}

void axElevator::Event_Touch(axEntity *other, axTraceResult *) {
	// After an accepted touch at time 5000, further ones are ignored until 7000.
	if (gameLocal.time < lastTouchTime + TOUCH_REPEAT_MSEC || !other || !other->IsType(axPlayer::Type)) {
		return;
	}
	// The time is stored before the rest test, so a touch during a trip also starts the two-second
	// wait.
	lastTouchTime = gameLocal.time;
	if (!physics.IsAtRest()) {
		return;
	}
	const int triggerFloor = spawnArgs.GetInt("triggerFloor", "0");
	if (spawnArgs.GetBool("trigger", "0") && triggerFloor != currentFloor) {
		PostEventSec(&EV_GotoFloor, 0.25f, triggerFloor);
	}
}

void axElevator::Event_TeamBlocked(axEntity *blockedEntity, axEntity *) {
	if (blockedEntity == this) {
		// Sends a blocked car back where it came from. Blocked on the way from 1 to 3, lastFloor
		// is 1 and currentFloor 3; the new trip swaps them, so a second block sends it to 3 again.
		Event_GotoFloor(lastFloor);
		return;
	}
	axDoor *inner = InnerDoor();
	if (inner && blockedEntity && blockedEntity->IsType(axDoor::Type) &&
		static_cast<axDoor *>(blockedEntity)->GetMoverMaster() == inner->GetMoverMaster()) {
		// Something stands in the inner door, so both doors open again. state is left alone: a
		// trip in ELEVATOR_DOORS_CLOSING still departs once the inner door reaches its shut
		// position.
		inner->MarkTeamBlocked(true);
		OpenInnerDoor();
		OpenFloorDoor(currentFloor);
	}
}
