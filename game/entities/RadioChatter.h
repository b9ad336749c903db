// axFuncRadioChatter, a radio message played to the player with its HUD
// indicator.
#ifndef VORN3_GAME_ENTITIES_RADIOCHATTER_H
#define VORN3_GAME_ENTITIES_RADIOCHATTER_H

#include "game/entities/entity/Entity.h"

// A radio message to the player: the HUD's radio indicator goes up, the
// message plays, and when it has ended the indicator goes down and the
// targets fire.
class axFuncRadioChatter : public axEntity {
	CLASS_PROTOTYPE(axFuncRadioChatter);

public:
	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	// Seconds the indicator stays up: "time", then the last message's length.
	float Time() const { return time; }

private:
	float time = 0.0f;

	void Event_Activate(axEntity *activator);
	void Event_ResetRadioHud(axEntity *activator);
};

#endif
