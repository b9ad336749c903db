// axElevator, a scripted mover between numbered floors and their doors.
#ifndef VORN3_GAME_ENTITIES_MOVER_ELEVATOR_H
#define VORN3_GAME_ENTITIES_MOVER_ELEVATOR_H

#include "game/entities/mover/Mover.h"

class axDoor;

extern const axEventDef EV_GotoFloor;

enum axElevatorState {
	ELEVATOR_STARTING,
	ELEVATOR_READY,
	ELEVATOR_DOORS_CLOSING,
};

struct axFloorInfo {
	axVec3 pos;
	axStr door;
	int floor = 0;
};

// A scripted mover between numbered floors: every door closes before a
// trip, the car leaves once its inner door is shut, and on arrival that
// floor's door and the inner door open and the status panels show the floor.
class axElevator : public axMover {
	CLASS_PROTOTYPE(axElevator);

public:
	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void Think() override;
	bool HandleSingleGuiCommand(axEntity *entityGui, axLexer *src) override;
	void DoneMoving() override;
	void BeginMove(axThread *thread = nullptr) override;

	int GetState() const { return state; }
	int GetCurrentFloor() const { return currentFloor; }
	int GetPendingFloor() const { return pendingFloor; }
	const axFloorInfo *GetFloorInfo(int floor) const;

private:
	axDoor *GetDoor(const char *name) const;
	axDoor *InnerDoor() const { return GetDoor(spawnArgs.GetString("innerdoor")); }
	// The door of the first floor entry with that number.
	axDoor *FloorDoor(int floor) const;
	void OpenDoor(axDoor *door);
	void OpenInnerDoor();
	void OpenFloorDoor(int floor);
	void CloseAllDoors();
	void DisableAllDoors();
	void EnableProperDoors();
	void SetStatusFloor(const char *text);
	void SetFloorMoveState(int floor);

	void Event_GotoFloor(int floor);
	void Event_PostFloorArrival();
	void Event_Activate(axEntity *activator);
	void Event_Touch(axEntity *other, axTraceResult *trace);
	void Event_TeamBlocked(axEntity *blockedEntity, axEntity *blockingEntity);

	int state = ELEVATOR_STARTING;
	axList<axFloorInfo> floorInfo;
	int currentFloor = 0;
	int pendingFloor = 0;
	int lastFloor = 0;
	bool controlsDisabled = false;
	float returnTime = 0.0f;
	int returnFloor = 0;
	int lastTouchTime = 0;
};

#endif
