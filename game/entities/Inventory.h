#ifndef VORN3_GAME_ENTITIES_INVENTORY_H
#define VORN3_GAME_ENTITIES_INVENTORY_H

#include "lib/core/List.h"
#include "lib/core/Str.h"

class axDict;
class axPlayer;

// A level and the entity it triggers when the player arrives there.
struct axLevelTrigger {
	axStr levelName;
	axStr triggerName;
};

// Everything the player carries: health and armour limits, power-ups,
// weapons and ammunition, e-mails and the level's counters.
class axInventory {
public:
	static const int MAX_AMMO = 16;
	static const int MAX_POWERUPS = 7;

	axInventory() { Clear(); }
	void Clear();

	// Gives what the name stands for; nothing is known yet, so nothing is taken.
	bool Give(axPlayer *owner, const axDict &spawnArgs, const char *statname, const char *value, int *idealWeapon,
		bool updateHud);

	int maxHealth;
	int weapons;
	int powerUpBits;
	int armor;
	int maxArmor;
	// Shots the count of the type gives at amount per shot; -1 is unlimited
	// (InventoryAmmo.cpp).
	int HasAmmo(int type, int amount) const;
	// Spends amount of the type; false when there is not a shot's worth.
	bool UseAmmo(int type, int amount);

	int ammo[MAX_AMMO];
	// Game time of the last use of ammunition.
	int ammoUseTime;
	int powerUpEndTime[MAX_POWERUPS];
	axStrList emails;
	bool arcadeScore;
	axList<axLevelTrigger> levelTriggers;
	// The level's counters, cleared at every spawn.
	int secretsFound;
	int monstersKilled;
	int itemsPickedUp;
	// Milliseconds played; kept across spawns.
	int playTime;
};

#endif
