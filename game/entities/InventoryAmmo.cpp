// The inventory's ammunition counts as the weapon asks for and spends them.

#include "game/GameLocal.h"
#include "game/entities/Inventory.h"

int axInventory::HasAmmo(int type, int amount) const {
	if (type <= 0 || type >= MAX_AMMO || ammo[type] < 0) {
		return -1;
	}
	// Nothing per shot counts as unlimited rather than dividing by it.
	if (amount <= 0) {
		return -1;
	}
	return ammo[type] / amount;
}

bool axInventory::UseAmmo(int type, int amount) {
	if (!HasAmmo(type, amount)) {
		return false;
	}
	if (type >= 0 && type < MAX_AMMO && ammo[type] >= 0) {
		ammo[type] -= amount;
		ammoUseTime = gameLocal.time;
	}
	return true;
}
