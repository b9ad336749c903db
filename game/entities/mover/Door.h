// axDoor, the sliding binary mover with touch volume, locks and sync doors.
#ifndef VORN3_GAME_ENTITIES_MOVER_DOOR_H
#define VORN3_GAME_ENTITIES_MOVER_DOOR_H

#include "game/entities/mover/MoverBinary.h"

extern const axEventDef EV_Door_Open;
extern const axEventDef EV_Door_Close;
extern const axEventDef EV_Door_Lock;

// The binary mover levels use for doors: it slides along its direction by
// its size less a lip, opens from a touch volume around it or on
// activation, can be locked, waits for a "syncLock" door, and blocks its
// area portal and the navigation areas it stands in while shut.
class axDoor : public axMover_Binary {
	CLASS_PROTOTYPE(axDoor);

public:
	~axDoor() override;

	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void Think() override;
	void Hide() override;
	void Show() override;
	void PostBind() override;

	bool IsOpen() const { return moverState != BINARY_POS1; }
	bool IsNoTouch() const { return noTouch; }
	int IsLocked() const { return spawnArgs.GetInt("locked"); }
	void Lock(int level);
	void Use(axEntity *activator);
	void SetCompanion(axDoor *door) { companionDoor = door; }
	const axClipModel *GetTrigger() const { return trigger; }
	const axClipModel *GetSoundTrigger() const { return soundTrigger; }

private:
	// The door team's bounds widened by size on both sides of their thinnest
	// axis, relative to the door's origin.
	axBounds CalcTriggerBounds(float size);
	axClipModel *SpawnTriggerBox(float size, int id);
	void StoreTriggerPosition(const axClipModel *model);
	void ConfigureTravel();
	void SetAASAreaState(bool closed);
	// Whether the "syncLock" door exists and is open.
	bool SyncLockOpen() const;
	void ActivateKeyTargets(const char *prefix);

	void Event_Open();
	void Event_Close();
	void Event_Lock(int level);
	void Event_IsOpen();
	void Event_IsLocked();
	void Event_Activate(axEntity *activator);
	void Event_Touch(axEntity *other, axTraceResult *trace);
	// A spectator passes a shut door: he is put on its far side.
	void Event_SpectatorTouch(axEntity *other, axTraceResult *trace);
	void Event_StartOpen();
	void Event_SpawnDoorTrigger();
	void Event_SpawnSoundTrigger();
	void Event_Reached_BinaryMover();
	void Event_TeamBlocked(axEntity *blockedEntity, axEntity *blockingEntity);
	void Event_PartBlocked(axEntity *blockingEntity);
	void Event_OpenPortal();
	void Event_ClosePortal();

	float triggersize = 1.0f;
	bool crusher = false;
	bool noTouch = false;
	bool aas_area_closed = false;
	axStr buddyStr;
	axClipModel *trigger = nullptr;
	axClipModel *soundTrigger = nullptr;
	int nextSndTriggerTime = 0;
	axVec3 localTriggerOrigin = axVec3(0.0f, 0.0f, 0.0f);
	axMat3 localTriggerAxis = axMat3::identity;
	axStr requires;
	int removeItem = 0;
	axStr syncLock;
	int normalAxisIndex = 0;
	axDoor *companionDoor = nullptr;
};

#endif
