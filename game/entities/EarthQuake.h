// axEarthQuake, a sound-driven shake of views and nearby bodies.
#ifndef VORN3_GAME_ENTITIES_EARTHQUAKE_H
#define VORN3_GAME_ENTITIES_EARTHQUAKE_H

#include "game/entities/entity/Entity.h"

// Plays a quake sound whose shake rocks the view and pushes what is near
// for "shakeTime": on its own every "wait" ± "random" seconds (another
// entity's activation switches that off and on), or once per trigger with
// "triggered". With no "wait" it goes after its only quake.
class axEarthQuake : public axEntity {
	CLASS_PROTOTYPE(axEarthQuake);

public:
	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void Think() override;

	bool IsDisabled() const { return disabled; }
	int GetNextTriggerTime() const { return nextTriggerTime; }
	int GetShakeStopTime() const { return shakeStopTime; }

private:
	int nextTriggerTime = 0;
	int shakeStopTime = 0;
	float wait = 0.0f;
	float random = 0.0f;
	bool triggered = false;
	bool playerOriented = false;
	bool disabled = false;
	float shakeTime = 0.0f;

	// "wait" plus "random" times a draw in [-1, 1), in seconds.
	float NextWait();
	void Event_Activate(axEntity *activator);
};

#endif
