// axAFEntity_ClawFourFingers, kept apart as the one figure entity whose
// scripts drive its hinges directly.
#ifndef VORN3_GAME_ENTITIES_AF_AFCLAW_H
#define VORN3_GAME_ENTITIES_AF_AFCLAW_H

#include "game/entities/af/AFEntity.h"

class axAFConstraint_Hinge;

extern const axEventDef EV_SetFingerAngle;
extern const axEventDef EV_StopFingers;

// A claw whose four fingers are the hinges "claw1" to "claw4" of its
// figure; scripts open and close them to an angle or hold them where they
// are.
class axAFEntity_ClawFourFingers : public axAFEntity_Base {
	CLASS_PROTOTYPE(axAFEntity_ClawFourFingers);

public:
	static const int NUM_FINGERS = 4;

	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	axAFConstraint_Hinge *GetFinger(int i) const { return fingers[i]; }

private:
	// Owned by the figure.
	axAFConstraint_Hinge *fingers[NUM_FINGERS] = {};

	// The hinge named for finger i, or null when the figure has no hinge of
	// that name.
	axAFConstraint_Hinge *FindFinger(int i) const;

	void Event_SetFingerAngle(float angle);
	void Event_StopFingers();
};

#endif
