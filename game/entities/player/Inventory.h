// axInventory and its records: level triggers, pick-up notices and
// objectives, plus the power-up numbers.
#ifndef VORN3_GAME_ENTITIES_PLAYER_INVENTORY_H
#define VORN3_GAME_ENTITIES_PLAYER_INVENTORY_H

#include "lib/core/Dict.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"

class axPlayer;
class axSaveGame;
class axRestoreGame;

// The power-ups by number; berserk, invisibility and adrenaline are timed,
// the others act when given.
enum {
	POWERUP_BERSERK,
	POWERUP_INVISIBILITY,
	POWERUP_MEGAHEALTH,
	POWERUP_ADRENALINE,
	POWERUP_HEALTH_VIAL,
	POWERUP_ARMOR_BONUS,
	POWERUP_MEGA_ARMOR,
	MAX_POWERUPS
};

// A level and the entity it triggers when the player arrives there.
struct axLevelTrigger {
	axStr levelName;
	axStr triggerName;
};

// A notice waiting for a slot on the HUD.
struct axPickupNotice {
	axStr name;
	axStr icon;
};

// A mission objective as the PDA lists it.
struct axObjectiveInfo {
	axStr title;
	axStr text;
	axStr screenshot;
};

// Everything the player carries from frame to frame and, through the
// persistent info, from level to level: health and armour limits, ammunition
// and clips, weapons, power-ups, items, PDAs and the level's counters.
class axInventory {
public:
	static const int MAX_AMMO = 16;
	static const int MAX_WEAPONS = 16;
	static const int MAX_PDAS_VIEWED = 4;
	static const int MAX_HUD_NOTICES = 5;

	axInventory() { Clear(); }
	~axInventory() { Clear(); }
	axInventory(const axInventory &) = delete;
	axInventory &operator=(const axInventory &) = delete;

	void Clear();
	void ClearPowerUps();
	void GivePowerUp(axPlayer *owner, int number, int msec);
	// Gives what the key names; false when nothing was taken (at its limit,
	// already owned, or a key no rule knows).
	bool Give(axPlayer *owner, const axDict &spawnArgs, const char *statname, const char *value, int *idealWeapon,
		bool updateHud);
	void AddPickupNotice(const char *name, const char *icon);

	// Ammunition by type: the weapon asks before and spends at every shot.
	static int AmmoTypeForName(const char *ammoName);
	// The type's name, empty for a number no type has.
	static const char *AmmoNameForType(int type);
	static const char *AmmoDisplayName(int type);
	static int AmmoCapacity(const axPlayer *owner, const char *ammoName);
	static int WeaponSlotForAmmo(const axDict &spawnArgs, const char *ammoName);
	static int AmmoTypeOfWeapon(const char *weaponClass, int *ammoRequired);
	// Shots the count gives at amount per shot; -1 is unlimited.
	int HasAmmo(int type, int amount) const;
	int WeaponShotsAvailable(const char *weaponClass) const;
	bool UseAmmo(int type, int amount);

	void Drop(const axDict &spawnArgs, const char *weaponClass, int slot);
	void UpdateArmorDepletion();

	void WritePersistentInfo(axDict &dict) const;
	void ReadPersistentInfo(axPlayer *owner, const axDict &dict);

	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	int maxHealth;
	int weaponBits;
	int powerUpBits;
	int armor;
	int maxArmor;
	int ammo[MAX_AMMO];
	int clipAmmo[MAX_WEAPONS];
	int powerUpEndTime[MAX_POWERUPS];
	int secretsFound;
	int monstersKilled;
	int itemsPickedUp;
	// Milliseconds played on this level; kept across Clear.
	int levelTime = 0;
	int ammoUseTime;
	// Armour above depleteArmor falls by depleteAmount every depleteRate seconds.
	int depleteArmor;
	float depleteRate;
	int depleteAmount;
	int armorDepleteTime;
	int pdasViewed[MAX_PDAS_VIEWED];
	int selPDA;
	int selEmail;
	int selVideo;
	int selAudio;
	bool pdaOpened;
	bool arcadeScore;
	axList<axDict *> items;
	axStrList pdas;
	// Kept in save games only; Clear leaves it.
	axStrList pdaSecurity;
	axStrList videos;
	axStrList emails;
	bool ammoPulse;
	bool weaponPulse;
	bool armorPulse;
	int lastWeaponGiveTime;
	axList<axLevelTrigger> levelTriggers;
	int nextPickupNoticeTime;
	int nextPickupNoticeSlot;
	int firstPickupNoticeTime;
	axList<axPickupNotice> pickupNotices;
	axList<axObjectiveInfo> objectives;

private:
	bool GiveAmmo(const axPlayer *owner, const char *statname, const char *value);
	bool GiveWeapons(axPlayer *owner, const axDict &spawnArgs, const char *value, int *idealWeapon, bool updateHud);
	void GiveTimedPowerUp(int number, const char *value);
};

#endif
