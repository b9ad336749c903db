// The player's inventory: giving power-ups, ammunition and weapons, ammo
// types and use, pick-up notices, drops and armour wearing off.
#include "game/entities/player/Inventory.h"

#include <cstdlib>

#include "framework/Common.h"
#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "game/entities/weapon/Weapon.h"
#include "framework/services/UserInterface.h"
#include "lib/text/LangDict.h"

namespace {

// The entity definitions whose "time" is the default length of power-ups 0 to 4.
const char *const powerUpDefs[POWERUP_ARMOR_BONUS] = {
	"powerup_berserk", "powerup_invisibility", "powerup_megahealth", "powerup_adrenaline", "item_health_vial"};

// The number indexes the table above, so it must lie from 0 to 4. A definition that is not found
// gives 0, and the power-up then ends at the current time.
int DefaultPowerUpMsec(int number) {
	const axDict *def = gameLocal.FindEntityDefDict(powerUpDefs[number], false);
	return def ? def->GetInt("time", "0") * 1000 : 0;
}

const char *WeaponClassOfSlot(const axDict &spawnArgs, int slot) {
	return spawnArgs.GetString(axStr::FormatRotating("def_weapon%d", slot));
}

}

void axInventory::Clear() {
	maxHealth = weaponBits = armor = maxArmor = 0;
	// Ammunition resets to 0 because HasAmmo reads a negative count as unlimited; clips reset to
	// -1, the value Drop also leaves.
	for (int &count : ammo) {
		count = 0;
	}
	for (int &clip : clipAmmo) {
		clip = -1;
	}
	ClearPowerUps();
	secretsFound = monstersKilled = itemsPickedUp = 0;
	ammoUseTime = 0;
	depleteArmor = depleteAmount = armorDepleteTime = 0;
	depleteRate = 0.0f;
	for (int &word : pdasViewed) {
		word = 0;
	}
	selPDA = selEmail = selVideo = selAudio = 0;
	pdaOpened = arcadeScore = false;
	// The inventory owns these dictionaries, so they are deleted before the list lets go of the
	// pointers.
	for (axDict *item : items) {
		delete item;
	}
	items.Clear();
	pdas.Clear();
	videos.Clear();
	emails.Clear();
	ammoPulse = weaponPulse = armorPulse = false;
	lastWeaponGiveTime = 0;
	levelTriggers.Clear();
	nextPickupNoticeTime = 0;
	nextPickupNoticeSlot = 1;
	firstPickupNoticeTime = 0;
	pickupNotices.Clear();
	objectives.Clear();
}

void axInventory::ClearPowerUps() {
	powerUpBits = 0;
	for (int &end : powerUpEndTime) {
		end = 0;
	}
}

// A number out of range is ignored. A length of 0 means the default from the entity definition,
// but for numbers from POWERUP_ARMOR_BONUS up it stays 0.
void axInventory::GivePowerUp(axPlayer *, int number, int msec) {
	if (number < 0 || number >= MAX_POWERUPS) {
		return;
	}
	if (!msec && number < POWERUP_ARMOR_BONUS) {
		msec = DefaultPowerUpMsec(number);
	}
	powerUpBits |= 1 << number;
	// Added in 64 bits and clamped, so a very long duration cannot wrap to an end time in the
	// past.
	powerUpEndTime[number] = ClampToInt(static_cast<int64_t>(gameLocal.time) + msec);
}

void axInventory::GiveTimedPowerUp(int number, const char *value) {
	// The value is text in seconds: "2.5" gives 2500 ms, while "0" or text that is no number gives
	// 0 and so takes the default.
	int msec = axMath::TruncateToInt(static_cast<float>(atof(value)) * 1000.0f);
	if (!msec) {
		msec = DefaultPowerUpMsec(number);
	}
	powerUpBits |= 1 << number;
	powerUpEndTime[number] = ClampToInt(static_cast<int64_t>(gameLocal.time) + msec);
}

// Dispatches on the stat's name, prefixes included, and returns whether the stat was accepted. An
// accepted stat may still change nothing, as with an armour amount of 0.
bool axInventory::Give(axPlayer *owner, const axDict &spawnArgs, const char *statname, const char *value,
	int *idealWeapon, bool updateHud) {
	if (!axStr::CompareNoCaseN(statname, "ammo_", 5)) {
		return GiveAmmo(owner, statname, value);
	}
	if (!axStr::CompareNoCase(statname, "armor")) {
		if (armor >= maxArmor) {
			return false;
		}
		const int amount = atoi(value);
		if (amount) {
			const int64_t sum = static_cast<int64_t>(armor) + amount;
			// Armour 90 plus 50 with a maximum of 100 ends at 100.
			armor = sum > maxArmor ? maxArmor : ClampToInt(sum);
			// Zero makes UpdateArmorDepletion start a full new delay before armour wears off
			// again.
			armorDepleteTime = 0;
			armorPulse = true;
		}
		return true;
	}
	if (!axStr::CompareN(statname, "inclip_", 7)) {
		// Skipping the seven characters of "inclip_" leaves the ammo name, which is matched to the
		// first weapon slot that uses it.
		const int slot = WeaponSlotForAmmo(spawnArgs, statname + 7);
		if (slot != -1) {
			clipAmmo[slot] = atoi(value);
		}
		return true;
	}
	if (!axStr::CompareNoCase(statname, "berserk")) {
		GiveTimedPowerUp(POWERUP_BERSERK, value);
		return true;
	}
	if (!axStr::CompareNoCase(statname, "mega")) {
		GiveTimedPowerUp(POWERUP_MEGAHEALTH, value);
		return true;
	}
	if (!axStr::CompareNoCase(statname, "item_health_vial")) {
		GiveTimedPowerUp(POWERUP_HEALTH_VIAL, value);
		return true;
	}
	if (!axStr::CompareNoCase(statname, "weapon")) {
		return value && GiveWeapons(owner, spawnArgs, value, idealWeapon, updateHud);
	}
	// These names are refused without the warning below, since they are known keys that give
	// nothing.
	if (!axStr::CompareNoCase(statname, "item") || !axStr::CompareNoCase(statname, "icon") ||
		!axStr::CompareNoCase(statname, "name")) {
		return false;
	}
	if (!axStr::CompareNoCase(statname, "extraammo")) {
		// From now on AmmoCapacity reads the "backpack_max_" keys in place of the "max_" ones.
		owner->extraAmmo = true;
		return true;
	}
	gameLocal.Warning("Unknown stat '%s' added to player's inventory", statname);
	return false;
}

bool axInventory::GiveAmmo(const axPlayer *owner, const char *statname, const char *value) {
	const int type = AmmoTypeForName(statname);
	const int maximum = AmmoCapacity(owner, statname);
	// A full count refuses the pick-up before the amount is looked at.
	if (ammo[type] >= maximum) {
		return false;
	}
	const int amount = atoi(value);
	if (amount) {
		const int64_t sum = static_cast<int64_t>(ammo[type]) + amount;
		// With 45 held and a maximum of 50, a gift of 10 ends at 50.
		ammo[type] = maximum > 0 && sum > maximum ? maximum : ClampToInt(sum);
		ammoPulse = true;
		const char *displayName = AmmoDisplayName(type);
		if (displayName[0]) {
			AddPickupNotice(displayName, "");
		}
	}
	return true;
}

// Takes a comma-separated list of weapon classes and returns true if at least one was accepted.
// Names are compared exactly, with case and spaces, and one that matches no slot raises an error.
bool axInventory::GiveWeapons(axPlayer *owner, const axDict &spawnArgs, const char *value, int *idealWeapon,
	bool updateHud) {
	bool taken = false;
	const bool noWeapons = gameLocal.world && gameLocal.world->spawnArgs.GetBool("no_Weapons");
	const char *piece = value;
	while (piece) {
		const char *comma = strchr(piece, ',');
		const axStr weaponName = comma ? axStr(piece).Left(static_cast<int>(comma - piece)) : axStr(piece);
		// Advanced before the checks below, so that a "continue" goes on to the next name and does
		// not loop on this one.
		piece = comma ? comma + 1 : nullptr;
		int slot = 0;
		while (slot < MAX_WEAPONS && weaponName.Compare(WeaponClassOfSlot(spawnArgs, slot))) {
			slot++;
		}
		if (slot == MAX_WEAPONS) {
			gameLocal.Error("Unknown weapon '%s'", weaponName.Text());
		}
		const bool owned = (weaponBits & (1 << slot)) != 0;
		const axDict *decl = gameLocal.FindEntityDefDict(weaponName.Text(), false);
		// Together with the single-player test below, this means an owned weapon is accepted again
		// only in multiplayer, and only if it needs ammunition or has no definition.
		if (gameLocal.isMultiplayer && decl && owned && !decl->GetInt("ammoRequired", "0")) {
			continue;
		}
		if (noWeapons && weaponName != "weapon_fists" && weaponName != "weapon_spiritorb") {
			continue;
		}
		if (owned && !gameLocal.isMultiplayer) {
			continue;
		}
		// Set for each accepted weapon, so the last one in the list wins.
		if (idealWeapon && gameLocal.userInfo[owner->entityNumber].GetBool("ui_autoSwitch", "0")) {
			*idealWeapon = slot;
		}
		// Limits the HUD event to one in a second: after one at 5000 ms the next can come at 6001.
		// The weapon itself is given regardless.
		if (updateHud && owner->hud && lastWeaponGiveTime + 1000 < gameLocal.time) {
			owner->hud->SetStateInt("newWeapon", slot);
			owner->hud->HandleNamedEvent("newWeapon");
			lastWeaponGiveTime = gameLocal.time;
		}
		weaponPulse = true;
		weaponBits |= 1 << slot;
		taken = true;
		// A weapon picked up names itself, before the ammunition it comes with.
		if (updateHud && decl && decl->GetString("inv_name")[0]) {
			AddPickupNotice(decl->GetString("inv_name"), decl->GetString("inv_icon"));
		}
	}
	return taken;
}

void axInventory::AddPickupNotice(const char *name, const char *icon) {
	if (pickupNotices.Num() && !pickupNotices[pickupNotices.Num() - 1].name.CompareNoCase(name)) {
		return;
	}
	axPickupNotice notice;
	// CompareN returns 0 on a match, so a name starting with "#str_" is looked up in the language
	// dictionary and other names are kept as they are.
	notice.name = axStr::CompareN(name, "#str_", 5) ? name : axLib::common->GetLanguageDict()->GetString(name);
	notice.icon = icon;
	pickupNotices.Append(notice);
}

int axInventory::AmmoTypeForName(const char *ammoName) {
	return axWeapon::GetAmmoNumForName(ammoName);
}

const char *axInventory::AmmoNameForType(int type) {
	const char *name = axWeapon::GetAmmoNameForNum(type);
	return name ? name : "";
}

const char *axInventory::AmmoDisplayName(int type) {
	return axWeapon::GetAmmoPickupNameForNum(type);
}

int axInventory::AmmoCapacity(const axPlayer *owner, const char *ammoName) {
	// For "ammo_shells" the key is "max_ammo_shells", or "backpack_max_ammo_shells" once the owner
	// has extra ammo.
	return owner->spawnArgs.GetInt(axStr::FormatRotating(owner->extraAmmo ? "backpack_max_%s" : "max_%s", ammoName));
}

// The lowest slot wins when several weapons share an ammo type; -1 means that none uses it.
int axInventory::WeaponSlotForAmmo(const axDict &spawnArgs, const char *ammoName) {
	for (int slot = 0; slot < MAX_WEAPONS; slot++) {
		const axDict *decl = gameLocal.FindEntityDefDict(WeaponClassOfSlot(spawnArgs, slot), false);
		if (decl && !axStr::CompareNoCase(decl->GetString("ammoType"), ammoName)) {
			return slot;
		}
	}
	return -1;
}

int axInventory::AmmoTypeOfWeapon(const char *weaponClass, int *ammoRequired) {
	const axDict *decl = gameLocal.FindEntityDefDict(weaponClass, false);
	if (!decl) {
		gameLocal.Error("Unknown weapon in decl '%s'", weaponClass);
	}
	if (ammoRequired) {
		*ammoRequired = decl->GetInt("ammoRequired", "0");
	}
	return AmmoTypeForName(decl->GetString("ammoType"));
}

// Returns the number of whole shots left, or -1 for unlimited: 7 rounds at 2 a shot give 3.
// Callers must tell -1 from 0, which means too little for one shot.
int axInventory::HasAmmo(int type, int amount) const {
	// No amount per shot is unlimited too: a division by it would fail or go negative.
	if (type <= 0 || type >= MAX_AMMO || amount <= 0 || ammo[type] < 0) {
		return -1;
	}
	return ammo[type] / amount;
}

int axInventory::WeaponShotsAvailable(const char *weaponClass) const {
	int amount = 0;
	const int type = AmmoTypeOfWeapon(weaponClass, &amount);
	return HasAmmo(type, amount);
}

bool axInventory::UseAmmo(int type, int amount) {
	// Only 0 fails here; the -1 for unlimited counts as true and lets the shot through.
	if (!HasAmmo(type, amount)) {
		return false;
	}
	if (type >= 0 && type < MAX_AMMO && ammo[type] >= 0) {
		ammo[type] -= amount;
		ammoUseTime = gameLocal.time;
	}
	return true;
}

// With slot -1 the class name finds the slot, ignoring case. With a valid slot the name may be
// null and is then read from that slot's key; other slot numbers do nothing.
void axInventory::Drop(const axDict &spawnArgs, const char *weaponClass, int slot) {
	if (slot == -1) {
		slot = 0;
		while (slot < MAX_WEAPONS && axStr::CompareNoCase(WeaponClassOfSlot(spawnArgs, slot), weaponClass)) {
			slot++;
		}
		if (slot == MAX_WEAPONS) {
			gameLocal.Error("Unknown weapon '%s'", weaponClass);
		}
	} else if (slot < 0 || slot >= MAX_WEAPONS) {
		return;
	} else if (!weaponClass) {
		weaponClass = WeaponClassOfSlot(spawnArgs, slot);
	}
	const axStr weaponName = weaponClass;
	weaponBits &= ~(1 << slot);
	const int type = AmmoTypeOfWeapon(weaponName.Text(), nullptr);
	// Type 0 stands for a weapon without ammunition. For other types the whole count goes,
	// including rounds that another weapon of the same type could use.
	if (type) {
		clipAmmo[slot] = -1;
		ammo[type] = 0;
	}
}

void axInventory::UpdateArmorDepletion() {
	// depleteArmor is the floor: 0 turns the wear off, and armour at or below the floor is left
	// alone.
	if (!depleteArmor || depleteArmor >= armor) {
		return;
	}
	const int step = axMath::TruncateToInt(depleteRate * 1000.0f);
	// The first call just sets the deadline, so armour is kept for one whole step before it drops.
	if (!armorDepleteTime) {
		armorDepleteTime = ClampToInt(static_cast<int64_t>(gameLocal.time) + step);
	} else if (gameLocal.time > armorDepleteTime) {
		const int64_t lowered = static_cast<int64_t>(armor) - depleteAmount;
		// With a floor of 100 and an amount of 5, armour of 103 would fall to 98 and is held at
		// 100.
		armor = lowered < depleteArmor ? depleteArmor : ClampToInt(lowered);
		armorDepleteTime = ClampToInt(static_cast<int64_t>(gameLocal.time) + step);
	}
}
