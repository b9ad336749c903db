/*
 * Ties a weapon entity to the player holding it: the owner is saved as an object reference, and
 * restoring keeps it only when that object is a player.
 */
#include "game/entities/Weapon.h"

#include "game/entities/Player.h"
#include "game/framework/SaveGame.h"

CLASS_DECLARATION(axAnimatedEntity, axWeapon)
END_CLASS

void axWeapon::Spawn() {
	Clear();
}

void axWeapon::Save(axSaveGame *savefile) const {
	savefile->WriteObject(owner);
}

void axWeapon::Restore(axRestoreGame *savefile) {
	axClass *obj = nullptr;
	savefile->ReadObject(obj);
	owner = obj && obj->IsType(axPlayer::Type) ? static_cast<axPlayer *>(obj) : nullptr;
}

void axWeapon::SetOwner(axPlayer *newOwner) {
	owner = newOwner;
}

void axWeapon::Clear() {
	FreeModelDef();
	Hide();
}
