// axPlat, the lift that rises when a player steps on it and comes down.
#ifndef VORN3_GAME_ENTITIES_MOVER_PLAT_H
#define VORN3_GAME_ENTITIES_MOVER_PLAT_H

#include "game/entities/mover/MoverBinary.h"

// A lift: it spawns lowered by its height, rises when a living player steps
// onto the thin volume on its top, waits, and comes down again.
class axPlat : public axMover_Binary {
	CLASS_PROTOTYPE(axPlat);

public:
	~axPlat() override;

	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void Think() override;
	void PostBind() override;

	const axClipModel *GetTrigger() const { return trigger; }

private:
	void SpawnPlatTrigger();

	void Event_Touch(axEntity *other, axTraceResult *trace);
	void Event_TeamBlocked(axEntity *blockedEntity, axEntity *blockingEntity);
	void Event_PartBlocked(axEntity *blockingEntity);

	axClipModel *trigger = nullptr;
	axVec3 localTriggerOrigin = axVec3(0.0f, 0.0f, 0.0f);
	axMat3 localTriggerAxis = axMat3::identity;
};

#endif
