#ifndef VORN3_GAME_ENTITIES_PLAYER_H
#define VORN3_GAME_ENTITIES_PLAYER_H

#include "game/entities/Actor.h"

// The player entity.
class axPlayer : public axActor {
	CLASS_PROTOTYPE(axPlayer);

public:
	// In noclip mode nothing pushes the player.
	bool noclip = false;
};

#endif
