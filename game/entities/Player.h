#ifndef VORN3_GAME_ENTITIES_PLAYER_H
#define VORN3_GAME_ENTITIES_PLAYER_H

#include "game/entities/Actor.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"

// What the player carries: so far the e-mails it was given and whether the
// arcade games' high score earned one.
class axInventory {
public:
	axStrList emails;
	bool arcadeScore = false;
};

// The player entity.
class axPlayer : public axActor {
	CLASS_PROTOTYPE(axPlayer);

public:
	// In noclip mode nothing pushes the player.
	bool noclip = false;
	axInventory inventory;

	// The e-mail of that declaration name goes into the PDA.
	void GiveEmail(const char *emailName) { inventory.emails.Append(emailName); }
};

#endif
