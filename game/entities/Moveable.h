#ifndef VORN3_GAME_ENTITIES_MOVEABLE_H
#define VORN3_GAME_ENTITIES_MOVEABLE_H

#include "game/entities/Entity.h"

// A physical object that falls and is pushed; the only kind the player's
// movement pushes.
class axMoveable : public axEntity {
	CLASS_PROTOTYPE(axMoveable);
};

#endif
