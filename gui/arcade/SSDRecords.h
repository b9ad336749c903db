// The space shooter's level and weapon records.
#ifndef VORN3_GUI_ARCADE_SSDRECORDS_H
#define VORN3_GUI_ARCADE_SSDRECORDS_H

#include <cstdint>

#include "lib/core/List.h"

class axFile;
class axParser;
class axWindow;

// What one level of the space shooter plays with, and its two weapons, as
// the window definition gives them. Every field starts at 0.
struct SSDLevelRecord {
	float spawnMargin = 0.0f;
	int32_t rescuesNeeded = 0;
};

struct SSDAsteroidRecord {
	float speedMin = 0.0f, speedMax = 0.0f;
	float sizeMin = 0.0f, sizeMax = 0.0f;
	float spinMin = 0.0f, spinMax = 0.0f;
	int32_t spawnMin = 0, spawnMax = 0;
	int32_t health = 0;
	int32_t points = 0;
	int32_t damage = 0;
};

struct SSDAstronautRecord {
	float speedMin = 0.0f, speedMax = 0.0f;
	float spinMin = 0.0f, spinMax = 0.0f;
	int32_t spawnMin = 0, spawnMax = 0;
	int32_t health = 0;
	int32_t points = 0;
	int32_t penalty = 0;
};

struct SSDPowerupRecord {
	float speedMin = 0.0f, speedMax = 0.0f;
	float spinMin = 0.0f, spinMax = 0.0f;
	int32_t spawnMin = 0, spawnMax = 0;
};

struct SSDWeaponRecord {
	float speed = 0.0f;
	int32_t damage = 0;
	int32_t size = 0;
};

// The records of a space-shooter window: record i of the four level lists
// describes level i + 1; weapon 0 is the blaster, weapon 1 the super
// blaster. An index beyond them reads as a zero record.
class SSDRecords {
public:
	// More levels or weapons than a definition may name.
	static constexpr int MAX_COUNT = 1024;

	// The window's keywords "levelcount", "weaponCount" and those holding
	// "leveldata", "asteroiddata", "weapondata", "astronautdata" and
	// "powerupdata"; false for any other.
	bool ParseKeyword(const char *name, axWindow *window, axParser *src);

	const SSDLevelRecord &Level(int index) const;
	const SSDAsteroidRecord &Asteroid(int index) const;
	const SSDAstronautRecord &Astronaut(int index) const;
	const SSDPowerupRecord &Powerup(int index) const;
	const SSDWeaponRecord &Weapon(int index) const;

	// The counts with one record per level and per weapon. Reading appends
	// the records; false when the file ends first or a count is out of range.
	void WriteToSaveGame(axFile *file) const;
	bool ReadFromSaveGame(axFile *file);
	// The counts of records read back, and the records behind these: the
	// game reads them by index, so it keeps using the definition's.
	void TakeSaved(const SSDRecords &saved);

	int32_t levelCount = 0;
	axList<SSDLevelRecord> levelRecords;
	axList<SSDAsteroidRecord> asteroidRecords;
	axList<SSDAstronautRecord> astronautRecords;
	axList<SSDPowerupRecord> powerupRecords;
	int32_t weaponCount = 0;
	axList<SSDWeaponRecord> weaponRecords;
};

#endif
