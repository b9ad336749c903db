// axPhantomObjects, the haunting that hurls a level's props at the player.
#ifndef VORN3_GAME_ENTITIES_PHANTOMOBJECTS_H
#define VORN3_GAME_ENTITIES_PHANTOMOBJECTS_H

#include "game/entities/entity/Entity.h"

class axActor;

// Shakes its target objects and hurls them one after another at an actor
// (the player by default), again after random pauses until its end time.
class axPhantomObjects : public axEntity {
	CLASS_PROTOTYPE(axPhantomObjects);

public:
	axPhantomObjects();

	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);
	void Think() override;

	const axList<int> &TargetTimes() const { return targetTimes; }

private:
	int endTime = 0;
	float throwTime = 0.0f;
	float shakeTime = 0.0f;
	axVec3 shakeAngles = axVec3(0.0f, 0.0f, 0.0f);
	float speed = 0.0f;
	int minWait = 0;
	int maxWait = 0;
	axEntityPtr<axActor> target;
	axList<int> targetTimes;
	axList<axVec3> lastTargetPositions;

	void Event_Activate(axEntity *activator);
};

#endif
