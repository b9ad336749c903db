// The space shooter's level and weapon records: keywords and save.
#include "gui/arcade/SSDRecords.h"

#include <cstdlib>
#include <cstring>

#include "framework/Common.h"
#include "gui/GuiSaveStream.h"
#include "gui/Window.h"
#include "lib/core/Str.h"
#include "lib/math/Math.h"
#include "lib/text/Lexer.h"
#include "lib/text/Parser.h"

namespace {

// Bytes each level and each weapon holds in a save.
constexpr int LEVEL_SAVE_BYTES = 8 + 44 + 36 + 24;
// One float and two ints of four bytes each. The level sum above likewise covers, in order, the
// level, asteroid, astronaut and powerup fields. A field added to a record must go into the
// writer, the reader and these sums together, or the blocks no longer line up.
constexpr int WEAPON_SAVE_BYTES = 12;

// The record of an index of a list, a zero record beyond it.
template <class T> const T &RecordAt(const axList<T> &list, int index) {
	// One zero record per record type, shared by all lists of it and living as long as the
	// program, so the reference returned for a bad index stays valid.
	static const T zero;
	return index >= 0 && index < list.Num() ? list[index] : zero;
}

// The keyword's record: its last two characters (all of it when shorter)
// as a number from 01; null, with a message, when the list has no such
// record.
template <class T> T *NamedRecord(axList<T> &list, const char *keyword) {
	const size_t length = strlen(keyword);
	// "asteroiddata12" gives "12" and so index 11. Where the two characters are no digits atoi
	// answers 0, which makes the index -1 and fails the check below.
	const int n = atoi(keyword + (length > 2 ? length - 2 : 0)) - 1;
	if (n < 0 || n >= list.Num()) {
		axLib::common->Printf("gameSSDDef: %s names no record\n", keyword);
		return nullptr;
	}
	return &list[n];
}

// A count keyword's value: above the limit it is refused with a message.
bool ParseCount(const char *keyword, axParser *src, int32_t &count) {
	// Only the upper limit is tested. A count of 0 or less is stored and adds no records, because
	// the loops over it never run; a refused value leaves count as it was.
	const int value = src->ParseInt();
	if (value > SSDRecords::MAX_COUNT) {
		axLib::common->Printf("gameSSDDef: %s %d is out of range\n", keyword, value);
		return false;
	}
	count = value;
	return true;
}

template <class T> void AppendZeros(axList<T> &list, int count) {
	for (int i = 0; i < count; i++) {
		list.Append(T());
	}
}

} // namespace

// These lookups never fail, so callers may pass any index, and WriteToSaveGame can rely on getting
// a record for each index below the count.
const SSDLevelRecord &SSDRecords::Level(int index) const { return RecordAt(levelRecords, index); }
const SSDAsteroidRecord &SSDRecords::Asteroid(int index) const { return RecordAt(asteroidRecords, index); }
const SSDAstronautRecord &SSDRecords::Astronaut(int index) const { return RecordAt(astronautRecords, index); }
const SSDPowerupRecord &SSDRecords::Powerup(int index) const { return RecordAt(powerupRecords, index); }
const SSDWeaponRecord &SSDRecords::Weapon(int index) const { return RecordAt(weaponRecords, index); }

// True means the keyword was recognised, even when its count was refused or its record does not
// exist. A count has to come before the data keywords that fill its records, since those look up
// entries the count has already appended.
bool SSDRecords::ParseKeyword(const char *name, axWindow *window, axParser *src) {
	if (!axStr::CompareNoCase(name, "levelcount")) {
		if (ParseCount(name, src, levelCount)) {
			// The four level lists grow by the same number, which keeps index i on the same level
			// in each of them.
			AppendZeros(levelRecords, levelCount);
			AppendZeros(asteroidRecords, levelCount);
			AppendZeros(astronautRecords, levelCount);
			AppendZeros(powerupRecords, levelCount);
		}
		return true;
	}
	if (!axStr::CompareNoCase(name, "weaponCount")) {
		if (ParseCount(name, src, weaponCount)) {
			AppendZeros(weaponRecords, weaponCount);
		}
		return true;
	}
	// The two tables and the switch cases below share one order, so an entry added or moved in one
	// must be added or moved in all three.
	static const char *const words[] = {"leveldata", "asteroiddata", "weapondata", "astronautdata", "powerupdata"};
	static const char *const sources[] = {"LevelData", "AsteroidData", "WeaponData", "AstronautData", "PowerupData"};
	int which = 0;
	// The word may stand anywhere in the keyword, because a record number follows it:
	// "weapondata02" stops the search at 2. When several words occur, the first in the table wins.
	while (which < 5 && axStr::FindText(name, words[which], false) < 0) {
		which++;
	}
	if (which == 5) {
		return false;
	}
	axStr value;
	// The value is taken from the source before the record is looked up. A keyword that names no
	// record therefore still uses up its value, and the next keyword is read from the right place.
	window->ParseString(src, value);
	// The numbers sit inside one string, so a second parser splits it, labelled with the table's
	// source name.
	axParser parser(value.Text(), value.Length(), sources[which], LEXER_ERRORS_AS_WARNINGS);
	switch (which) {
	case 0:
		if (SSDLevelRecord *r = NamedRecord(levelRecords, name)) {
			r->spawnMargin = parser.ParseFloat();
			r->rescuesNeeded = parser.ParseInt();
		}
		break;
	case 1:
		if (SSDAsteroidRecord *r = NamedRecord(asteroidRecords, name)) {
			// The order of the pointers is the order of the numbers in the text; rearranging the
			// list changes which field takes which number.
			for (float *f : {&r->speedMin, &r->speedMax, &r->sizeMin, &r->sizeMax, &r->spinMin, &r->spinMax}) {
				*f = parser.ParseFloat();
			}
			// The text gives the damage before the points.
			for (int32_t *i : {&r->spawnMin, &r->spawnMax, &r->health, &r->damage, &r->points}) {
				*i = parser.ParseInt();
			}
		}
		break;
	case 2:
		if (SSDWeaponRecord *r = NamedRecord(weaponRecords, name)) {
			r->speed = parser.ParseFloat();
			// Damage and size may be written with a fraction, which is dropped: 2.7 is stored as
			// 2.
			r->damage = axMath::TruncateToInt(parser.ParseFloat());
			r->size = axMath::TruncateToInt(parser.ParseFloat());
		}
		break;
	case 3:
		if (SSDAstronautRecord *r = NamedRecord(astronautRecords, name)) {
			for (float *f : {&r->speedMin, &r->speedMax, &r->spinMin, &r->spinMax}) {
				*f = parser.ParseFloat();
			}
			// Here points come straight after health and penalty is last, unlike the asteroid's
			// text.
			for (int32_t *i : {&r->spawnMin, &r->spawnMax, &r->health, &r->points, &r->penalty}) {
				*i = parser.ParseInt();
			}
		}
		break;
	default:
		if (SSDPowerupRecord *r = NamedRecord(powerupRecords, name)) {
			for (float *f : {&r->speedMin, &r->speedMax, &r->spinMin, &r->spinMax}) {
				*f = parser.ParseFloat();
			}
			r->spawnMin = parser.ParseInt();
			r->spawnMax = parser.ParseInt();
		}
		break;
	}
	return true;
}

// The layout is the level count, one block per level, the weapon count, then one block per weapon.
// ReadFromSaveGame takes the fields in exactly this order, and nothing in the stream names them,
// so both must change together.
void SSDRecords::WriteToSaveGame(axFile *file) const {
	GuiSaveInt(file, levelCount);
	for (int i = 0; i < levelCount; i++) {
		const SSDLevelRecord &l = Level(i);
		const SSDAsteroidRecord &a = Asteroid(i);
		const SSDAstronautRecord &s = Astronaut(i);
		const SSDPowerupRecord &p = Powerup(i);
		// Each level's four records share one block, which reaches the file in a single Write once
		// it is complete.
		axGuiSaveBlock block;
		block.PutFloat(l.spawnMargin);
		block.PutInt(l.rescuesNeeded);
		for (float f : {a.speedMin, a.speedMax, a.sizeMin, a.sizeMax, a.spinMin, a.spinMax}) {
			block.PutFloat(f);
		}
		// Points go before damage here, the reverse of the definition's text; the reader follows
		// this order, not the text's.
		for (int32_t v : {a.spawnMin, a.spawnMax, a.health, a.points, a.damage}) {
			block.PutInt(v);
		}
		for (float f : {s.speedMin, s.speedMax, s.spinMin, s.spinMax}) {
			block.PutFloat(f);
		}
		for (int32_t v : {s.spawnMin, s.spawnMax, s.health, s.points, s.penalty}) {
			block.PutInt(v);
		}
		for (float f : {p.speedMin, p.speedMax, p.spinMin, p.spinMax}) {
			block.PutFloat(f);
		}
		block.PutInt(p.spawnMin);
		block.PutInt(p.spawnMax);
		block.Write(file);
	}
	GuiSaveInt(file, weaponCount);
	for (int i = 0; i < weaponCount; i++) {
		const SSDWeaponRecord &w = Weapon(i);
		axGuiSaveBlock block;
		block.PutFloat(w.speed);
		block.PutInt(w.damage);
		block.PutInt(w.size);
		block.Write(file);
	}
}

// Records are appended to whatever the lists already hold, and after a false return the counts and
// the records read so far remain.
bool SSDRecords::ReadFromSaveGame(axFile *file) {
	// A count of 0 or less holds no records, as a definition's does.
	if (!GuiRestoreInt(file, levelCount) || levelCount > MAX_COUNT) {
		return false;
	}
	for (int i = 0; i < levelCount; i++) {
		axGuiSaveBlock block;
		// The block is read whole before anything is appended, so a failure at level i has added
		// exactly i records to each of the four lists, and they stay equally long.
		if (!block.Read(file, LEVEL_SAVE_BYTES)) {
			return false;
		}
		// Append answers the new entry's index. Each reference points into a different list, so
		// the appends that follow do not disturb it.
		SSDLevelRecord &l = levelRecords[levelRecords.Append(SSDLevelRecord())];
		SSDAsteroidRecord &a = asteroidRecords[asteroidRecords.Append(SSDAsteroidRecord())];
		SSDAstronautRecord &s = astronautRecords[astronautRecords.Append(SSDAstronautRecord())];
		SSDPowerupRecord &p = powerupRecords[powerupRecords.Append(SSDPowerupRecord())];
		l.spawnMargin = block.GetFloat();
		l.rescuesNeeded = block.GetInt();
		for (float *f : {&a.speedMin, &a.speedMax, &a.sizeMin, &a.sizeMax, &a.spinMin, &a.spinMax}) {
			*f = block.GetFloat();
		}
		for (int32_t *v : {&a.spawnMin, &a.spawnMax, &a.health, &a.points, &a.damage}) {
			*v = block.GetInt();
		}
		for (float *f : {&s.speedMin, &s.speedMax, &s.spinMin, &s.spinMax}) {
			*f = block.GetFloat();
		}
		for (int32_t *v : {&s.spawnMin, &s.spawnMax, &s.health, &s.points, &s.penalty}) {
			*v = block.GetInt();
		}
		for (float *f : {&p.speedMin, &p.speedMax, &p.spinMin, &p.spinMax}) {
			*f = block.GetFloat();
		}
		p.spawnMin = block.GetInt();
		p.spawnMax = block.GetInt();
	}
	if (!GuiRestoreInt(file, weaponCount) || weaponCount > MAX_COUNT) {
		return false;
	}
	for (int i = 0; i < weaponCount; i++) {
		axGuiSaveBlock block;
		if (!block.Read(file, WEAPON_SAVE_BYTES)) {
			return false;
		}
		SSDWeaponRecord &w = weaponRecords[weaponRecords.Append(SSDWeaponRecord())];
		w.speed = block.GetFloat();
		w.damage = block.GetInt();
		w.size = block.GetInt();
	}
	return true;
}

void SSDRecords::TakeSaved(const SSDRecords &saved) {
	levelCount = saved.levelCount;
	weaponCount = saved.weaponCount;
	// The length of levelRecords stands for all four lists, which holds for records filled by
	// ReadFromSaveGame. With three levels defined and three saved, the saved ones land at 3 to 5
	// and Level(0) is still the definition's.
	for (int i = 0; i < saved.levelRecords.Num(); i++) {
		levelRecords.Append(saved.levelRecords[i]);
		asteroidRecords.Append(saved.asteroidRecords[i]);
		astronautRecords.Append(saved.astronautRecords[i]);
		powerupRecords.Append(saved.powerupRecords[i]);
	}
	for (int i = 0; i < saved.weaponRecords.Num(); i++) {
		weaponRecords.Append(saved.weaponRecords[i]);
	}
}
