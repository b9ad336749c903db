#ifndef VORN3_GAME_ENTITIES_PLAYERSTART_H
#define VORN3_GAME_ENTITIES_PLAYERSTART_H

#include "game/entities/Entity.h"

// Where a player enters the level, facing its "angle".
class axPlayerStart : public axEntity {
	CLASS_PROTOTYPE(axPlayerStart);
};

#endif
