// Ammunition types by name and number, the weapon's clip, the script events
// that read and spend ammunition, and the ammunition keys of its GUI.

#include "framework/decl/DeclEntityDef.h"
#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "game/entities/weapon/Weapon.h"
#include "game/script/Script_Thread.h"
#include "framework/services/UserInterface.h"

namespace {

const axDict &AmmoTable(const char *name) {
	const axDict *table = gameLocal.FindEntityDefDict(name, false);
	if (!table) {
		// The dereference below relies on Error not returning.
		gameLocal.Error("Could not find entity definition for '%s'\n", name);
	}
	return *table;
}

}  // namespace

// Turns a name into an index from 0 to AMMO_NUMTYPES - 1. A null or empty name means type 0, while
// an unlisted name or a value such as 16 is a game error. The table is fetched first, so it must
// exist even for an empty name.
int axWeapon::GetAmmoNumForName(const char *ammoname) {
	const axDict &types = AmmoTable("ammo_types");
	if (!ammoname || !ammoname[0]) {
		return 0;
	}
	int num;
	if (!types.GetInt(ammoname, "-1", num)) {
		gameLocal.Error("Unknown ammo type '%s'", ammoname);
	}
	if (num < 0 || num >= AMMO_NUMTYPES) {
		gameLocal.Error("Ammo type '%s' value out of range.  Maximum ammo types is %d.\n", ammoname, AMMO_NUMTYPES);
	}
	return num;
}

// Searches the table backwards, from value to key. Values are compared as text, so 3 matches "3"
// but not "03", and the first match wins if two names share a number. Returns null when nothing
// matches.
const char *axWeapon::GetAmmoNameForNum(int ammonum) {
	const axDict &types = AmmoTable("ammo_types");
	const char *text = axStr::FormatRotating("%d", ammonum);
	for (int i = 0; i < types.GetNumKeyVals(); i++) {
		const axKeyValue *kv = types.GetKeyVal(i);
		if (kv->GetValue() == text) {
			return kv->GetKey().Text();
		}
	}
	return nullptr;
}

// Goes from number to type name through ammo_types, then from that name to the pickup name through
// ammo_names. A miss at either step gives an empty string, never null.
const char *axWeapon::GetAmmoPickupNameForNum(int ammonum) {
	const axDict &names = AmmoTable("ammo_names");
	const char *name = GetAmmoNameForNum(ammonum);
	if (name && name[0]) {
		for (int i = 0; i < names.GetNumKeyVals(); i++) {
			const axKeyValue *kv = names.GetKeyVal(i);
			if (kv->GetKey().CompareNoCase(name) == 0) {
				return kv->GetValue().Text();
			}
		}
	}
	return "";
}

int axWeapon::AmmoAvailable() const {
	return owner ? owner->inventory.HasAmmo(ammoType, ammoRequired) : 0;
}

// Reads owner unchecked, so callers must test it first, as UpdateGUI does.
bool axWeapon::SeenByLocalClient() const {
	if (gameLocal.localClientNum == owner->entityNumber) {
		return true;
	}
	// A spectator who follows the owner looks through his eyes at this weapon.
	const axPlayer *local = gameLocal.GetLocalPlayer();
	return local && local->spectating && local->followedClient == owner->entityNumber;
}

void axWeapon::UpdateGUI() {
	axUserInterface *gui = renderEntity.gui[0];
	if (!gui || status == WP_HOLSTERED || !owner || owner->weaponDropped || !SeenByLocalClient()) {
		return;
	}
	const int inClip = AmmoInClip();
	const int available = AmmoAvailable();
	if (available < 0) {
		gui->SetStateString("player_ammo", "");
	} else {
		// With a clip of 12, 5 rounds loaded and 41 available, the GUI shows 5, 36 in reserve and
		// 41 / 12 = 3 clips. A clip size of zero shows dashes and also avoids the division.
		gui->SetStateString("player_ammo", clipSize ? axStr::FormatRotating("%i", inClip) : "--");
		gui->SetStateString("player_totalammo", axStr::FormatRotating("%i", available - inClip));
		gui->SetStateString("player_clips", clipSize ? axStr::FormatRotating("%i", available / clipSize) : "--");
	}
	gui->SetStateString("player_allammo", axStr::FormatRotating("%i/%i", inClip, available - inClip));
	gui->SetStateBool("player_ammo_empty", available == 0);
	gui->SetStateBool("player_clip_empty", inClip == 0);
	gui->SetStateBool("player_clip_low", inClip <= lowAmmo);
}

void axWeapon::Event_UseAmmo(int amount) {
	if (gameLocal.isClient || !owner) {
		return;
	}
	// Power weapons pass the exact quantity; others pass shots. Two shots at 3 rounds each spend
	// 6, from the inventory and, if there is a clip, from the clip too, which stops at zero.
	const int used = powerAmmo ? amount : amount * ammoRequired;
	owner->inventory.UseAmmo(ammoType, used);
	if (clipSize && ammoRequired) {
		ammoClip -= used;
		if (ammoClip < 0) {
			ammoClip = 0;
		}
	}
}

void axWeapon::Event_AddToClip(int amount) {
	if (gameLocal.isClient) {
		return;
	}
	// Capped first by the clip size, then by what the owner has. Adding 5 to 10 in a clip of 12
	// gives 12, but only 8 if 8 are available. The inventory is not charged here, because loaded
	// rounds still count as part of it.
	ammoClip += amount;
	if (ammoClip > clipSize) {
		ammoClip = clipSize;
	}
	const int available = AmmoAvailable();
	if (available < ammoClip) {
		ammoClip = available;
	}
}

void axWeapon::Event_AmmoInClip() {
	axThread::ReturnFloat(static_cast<float>(ammoClip));
}

void axWeapon::Event_AmmoAvailable() {
	axThread::ReturnFloat(static_cast<float>(AmmoAvailable()));
}

void axWeapon::Event_TotalAmmoCount() {
	// Asks with a requirement of 1, where AmmoAvailable asks with the weapon's own ammoRequired.
	axThread::ReturnFloat(static_cast<float>(owner ? owner->inventory.HasAmmo(ammoType, 1) : 0));
}

void axWeapon::Event_ClipSize() {
	axThread::ReturnFloat(static_cast<float>(clipSize));
}

void axWeapon::Event_AutoReload() {
	if (gameLocal.isClient || !owner) {
		axThread::ReturnFloat(0.0f);
		return;
	}
	// The setting is read from the owner's user info, not the local player's, so the server
	// answers correctly for each client.
	const axDict &userInfo = gameLocal.userInfo[owner->entityNumber];
	axThread::ReturnFloat(userInfo.GetInt("ui_autoReload", "0") != 0 ? 1.0f : 0.0f);
}
