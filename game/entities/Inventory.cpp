/*
 * Puts the inventory into its starting state, which the constructor relies on because the plain
 * members have no initialisers; both maximums become 100, the rest zero, empty or false.
 */
#include "game/entities/Inventory.h"

void axInventory::Clear() {
	maxHealth = 100;
	weapons = 0;
	powerUpBits = 0;
	armor = 0;
	maxArmor = 100;
	ammoUseTime = 0;
	for (int &count : ammo) {
		count = 0;
	}
	for (int &end : powerUpEndTime) {
		end = 0;
	}
	emails.Clear();
	arcadeScore = false;
	levelTriggers.Clear();
	secretsFound = 0;
	monstersKilled = 0;
	itemsPickedUp = 0;
	playTime = 0;
}

bool axInventory::Give(axPlayer *, const axDict &, const char *, const char *, int *, bool) {
	return false;
}
