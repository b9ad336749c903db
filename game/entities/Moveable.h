#ifndef VORN3_GAME_ENTITIES_MOVEABLE_H
#define VORN3_GAME_ENTITIES_MOVEABLE_H

#include "game/entities/Entity.h"

// Takes the object out of the way of movement: no longer solid.
extern const axEventDef EV_BecomeNonSolid;

// A physical object that falls and is pushed; the only kind the player's
// movement pushes.
class axMoveable : public axEntity {
	CLASS_PROTOTYPE(axMoveable);

public:
	// Lets a thrown object damage what it hits for the seconds. Objects deal
	// no impact damage yet, so there is nothing to switch.
	void EnableDamage(bool enable, float duration) { (void)enable, (void)duration; }
};

#endif
