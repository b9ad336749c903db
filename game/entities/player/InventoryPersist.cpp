// The inventory across level changes (the persistent-info dictionary) and
// in save games.
#include "game/entities/player/Inventory.h"

#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "game/framework/GameCVars.h"
#include "game/framework/SaveGame.h"

namespace {

// Moves the inventory through two formats. Across levels it becomes named keys in a dictionary:
// the player clears that dictionary, the inventory writes its keys, and at a reset they are copied
// over the spawn arguments, from which the inventory reads itself. In a save game it is a sequence
// of values passed without names, so Save and Restore must go through the fields in the same order
// and with the same types. Both readers clear the inventory first, because they fill its lists by
// appending.
void WriteNameList(axDict &dict, const axStrList &names, const char *entryFormat, const char *countKey) {
	for (int i = 0; i < names.Num(); i++) {
		dict.Set(axStr::FormatRotating(entryFormat, i), names[i].Text());
	}
	dict.SetInt(countKey, names.Num());
}

// Appends to whatever the list holds, so the caller clears it first. A missing count reads as no
// entries; a missing entry becomes "default", which keeps the list as long as its count says.
void ReadNameList(const axDict &dict, axStrList &names, const char *entryFormat, const char *countKey) {
	const int count = dict.GetInt(countKey, "0");
	for (int i = 0; i < count; i++) {
		names.Append(dict.GetString(axStr::FormatRotating(entryFormat, i), "default"));
	}
}

void SaveStrings(axSaveGame *savefile, const axStrList &list) {
	savefile->WriteInt(list.Num());
	for (const axStr &text : list) {
		savefile->WriteString(text.Text());
	}
}

// Every count is checked against what the file still holds: a string takes at least its length.
int ReadListCount(axRestoreGame *savefile, int itemBytes, const char *what) {
	int count = 0;
	savefile->ReadInt(count);
	savefile->CheckCount(count, itemBytes, what);
	return count;
}

// Empties the list itself, which matters for pdaSecurity: Clear leaves that one alone, and the
// restored names would otherwise follow the old ones.
void RestoreStrings(axRestoreGame *savefile, axStrList &list, const char *what) {
	list.Clear();
	const int count = ReadListCount(savefile, 4, what);
	for (int i = 0; i < count; i++) {
		axStr text;
		savefile->ReadString(text);
		list.Append(text);
	}
}

}

void axInventory::WritePersistentInfo(axDict &dict) const {
	dict.SetInt("armor", armor);
	// Ammunition is keyed by its type's name, and numbers without a name are skipped. Type 0 is
	// left out here and in the reader alike.
	for (int type = 1; type < MAX_AMMO; type++) {
		const char *name = AmmoNameForType(type);
		if (name[0]) {
			dict.SetInt(name, ammo[type]);
		}
	}
	int itemNumber = 0;
	for (const axDict *item : items) {
		bool persisted = false;
		for (const axKeyValue *kv = item->MatchPrefix("inv_"); kv; kv = item->MatchPrefix("inv_", kv)) {
			// The item's number goes in front of its own key: inv_name of the first item becomes
			// "item_0 inv_name". Keys without the inv_ prefix are not carried.
			dict.Set(axStr::FormatRotating("item_%i %s", itemNumber, kv->GetKey().Text()), kv->GetValue().Text());
			persisted = true;
		}
		// Only an item that wrote something uses up a number, so the numbers have no gaps. Of
		// three items whose second has no inv_ key, the third is written as item_1 and the count
		// is 2.
		if (persisted) {
			itemNumber++;
		}
	}
	dict.SetInt("items", itemNumber);
	for (int i = 0; i < MAX_PDAS_VIEWED; i++) {
		dict.SetInt(axStr::FormatRotating("pdasViewed_%i", i), pdasViewed[i]);
	}
	dict.SetInt("selPDA", selPDA);
	dict.SetInt("selVideo", selVideo);
	dict.SetInt("selEmail", selEmail);
	dict.SetInt("selAudio", selAudio);
	dict.SetInt("pdaOpened", pdaOpened);
	dict.SetInt("arcadeScore", arcadeScore);
	dict.SetInt("Secrets", secretsFound);
	dict.SetInt("kills", monstersKilled);
	dict.SetInt("itemspickedup", itemsPickedUp);
	WriteNameList(dict, pdas, "pda_%i", "pdas");
	WriteNameList(dict, videos, "video_%i", "videos");
	WriteNameList(dict, emails, "email_%i", "emails");
	dict.SetInt("weapon_bits", weaponBits);
	dict.SetInt("levelTriggers", levelTriggers.Num());
	for (int i = 0; i < levelTriggers.Num(); i++) {
		dict.Set(axStr::FormatRotating("levelTrigger_Level_%i", i), levelTriggers[i].levelName.Text());
		dict.Set(axStr::FormatRotating("levelTrigger_Trigger_%i", i), levelTriggers[i].triggerName.Text());
	}
}

// The dictionary is the player's spawn arguments with the carried keys laid over them. Keys that
// WritePersistentInfo does not write, such as maxhealth, maxarmor and the deplete values,
// therefore come from the spawn arguments, or from the fallbacks here.
void axInventory::ReadPersistentInfo(axPlayer *owner, const axDict &dict) {
	Clear();
	maxHealth = dict.GetInt("maxhealth", "100");
	armor = dict.GetInt("armor", "50");
	maxArmor = dict.GetInt("maxarmor", "100");
	depleteArmor = dict.GetInt("deplete_armor", "0");
	depleteRate = dict.GetFloat("deplete_rate", "2.0");
	depleteAmount = dict.GetInt("deplete_ammount", "1");
	secretsFound = dict.GetInt("Secrets", "0");
	monstersKilled = dict.GetInt("kills", "0");
	itemsPickedUp = dict.GetInt("itemspickedup", "0");
	for (int type = 1; type < MAX_AMMO; type++) {
		const char *name = AmmoNameForType(type);
		if (name[0]) {
			ammo[type] = dict.GetInt(name, "0");
		}
	}
	const int itemCount = dict.GetInt("items", "0");
	for (int i = 0; i < itemCount; i++) {
		// The space at the end is part of the match: without it, "item_1" would also collect the
		// keys of item_10.
		const axStr prefix = axStr::FormatRotating("item_%i ", i);
		axDict *item = new axDict;
		for (const axKeyValue *kv = dict.MatchPrefix(prefix.Text()); kv; kv = dict.MatchPrefix(prefix.Text(), kv)) {
			axStr key = kv->GetKey();
			// Gives the item its own key back: "item_0 inv_name" becomes "inv_name".
			key.StripLeadingText(prefix.Text());
			key.StripTrailingText(prefix.Text());
			item->Set(key.Text(), kv->GetValue().Text());
		}
		items.Append(item);
	}
	for (int i = 0; i < MAX_PDAS_VIEWED; i++) {
		pdasViewed[i] = dict.GetInt(axStr::FormatRotating("pdasViewed_%i", i), "0");
	}
	selPDA = dict.GetInt("selPDA", "0");
	selEmail = dict.GetInt("selEmail", "0");
	selVideo = dict.GetInt("selVideo", "0");
	selAudio = dict.GetInt("selAudio", "0");
	pdaOpened = dict.GetInt("pdaOpened", "0") != 0;
	arcadeScore = dict.GetInt("arcadeScore", "0") != 0;
	ReadNameList(dict, pdas, "pda_%i", "pdas");
	ReadNameList(dict, videos, "video_%i", "videos");
	ReadNameList(dict, emails, "email_%i", "emails");
	// Set before the weapons below are given; assigned afterwards, it would overwrite any bits the
	// giving had set.
	weaponBits = dict.GetInt("weapon_bits", "0");
	// Skill 3 and above reads its starting weapons from a key of its own, with no fallback to
	// "weapon" when that key is empty.
	const axStr given = dict.GetString(g_skill.GetInteger() >= 3 ? "weapon_nightmare" : "weapon");
	if (given.Length()) {
		Give(owner, dict, "weapon", given.Text(), nullptr, false);
	}
	const int triggerCount = dict.GetInt("levelTriggers", "0");
	for (int i = 0; i < triggerCount; i++) {
		axLevelTrigger trigger;
		trigger.levelName = dict.GetString(axStr::FormatRotating("levelTrigger_Level_%i", i));
		trigger.triggerName = dict.GetString(axStr::FormatRotating("levelTrigger_Trigger_%i", i));
		levelTriggers.Append(trigger);
	}
}

// The fixed arrays are written without a count, so a change to MAX_AMMO, MAX_WEAPONS, MAX_POWERUPS
// or MAX_PDAS_VIEWED shifts every value after them and breaks existing saves.
void axInventory::Save(axSaveGame *savefile) const {
	savefile->WriteInt(maxHealth);
	savefile->WriteInt(weaponBits);
	savefile->WriteInt(powerUpBits);
	savefile->WriteInt(armor);
	savefile->WriteInt(maxArmor);
	savefile->WriteInt(ammoUseTime);
	savefile->WriteInt(depleteArmor);
	savefile->WriteFloat(depleteRate);
	savefile->WriteInt(depleteAmount);
	savefile->WriteInt(armorDepleteTime);
	savefile->WriteInt(secretsFound);
	savefile->WriteInt(monstersKilled);
	savefile->WriteInt(itemsPickedUp);
	savefile->WriteInt(levelTime);
	for (int count : ammo) {
		savefile->WriteInt(count);
	}
	for (int clip : clipAmmo) {
		savefile->WriteInt(clip);
	}
	for (int end : powerUpEndTime) {
		savefile->WriteInt(end);
	}
	savefile->WriteInt(items.Num());
	for (const axDict *item : items) {
		savefile->WriteDict(item);
	}
	for (int word : pdasViewed) {
		savefile->WriteInt(word);
	}
	savefile->WriteInt(selPDA);
	savefile->WriteInt(selVideo);
	savefile->WriteInt(selEmail);
	savefile->WriteInt(selAudio);
	savefile->WriteBool(pdaOpened);
	savefile->WriteBool(arcadeScore);
	SaveStrings(savefile, pdas);
	SaveStrings(savefile, pdaSecurity);
	SaveStrings(savefile, videos);
	SaveStrings(savefile, emails);
	savefile->WriteInt(nextPickupNoticeTime);
	savefile->WriteInt(nextPickupNoticeSlot);
	savefile->WriteInt(firstPickupNoticeTime);
	savefile->WriteInt(pickupNotices.Num());
	for (const axPickupNotice &notice : pickupNotices) {
		savefile->WriteString(notice.icon.Text());
		savefile->WriteString(notice.name.Text());
	}
	savefile->WriteInt(objectives.Num());
	for (const axObjectiveInfo &objective : objectives) {
		// Written in the reverse of the struct's order; Restore reads the three strings the same
		// way.
		savefile->WriteString(objective.screenshot.Text());
		savefile->WriteString(objective.text.Text());
		savefile->WriteString(objective.title.Text());
	}
	savefile->WriteInt(levelTriggers.Num());
	for (const axLevelTrigger &trigger : levelTriggers) {
		savefile->WriteString(trigger.levelName.Text());
		savefile->WriteString(trigger.triggerName.Text());
	}
	savefile->WriteBool(ammoPulse);
	savefile->WriteBool(weaponPulse);
	savefile->WriteBool(armorPulse);
	savefile->WriteInt(lastWeaponGiveTime);
}

void axInventory::Restore(axRestoreGame *savefile) {
	Clear();
	savefile->ReadInt(maxHealth);
	savefile->ReadInt(weaponBits);
	savefile->ReadInt(powerUpBits);
	savefile->ReadInt(armor);
	savefile->ReadInt(maxArmor);
	savefile->ReadInt(ammoUseTime);
	savefile->ReadInt(depleteArmor);
	savefile->ReadFloat(depleteRate);
	savefile->ReadInt(depleteAmount);
	savefile->ReadInt(armorDepleteTime);
	savefile->ReadInt(secretsFound);
	savefile->ReadInt(monstersKilled);
	savefile->ReadInt(itemsPickedUp);
	savefile->ReadInt(levelTime);
	for (int &count : ammo) {
		savefile->ReadInt(count);
	}
	for (int &clip : clipAmmo) {
		savefile->ReadInt(clip);
	}
	for (int &end : powerUpEndTime) {
		savefile->ReadInt(end);
	}
	const int itemCount = ReadListCount(savefile, 4, "inventory items");
	for (int i = 0; i < itemCount; i++) {
		axDict *item = new axDict;
		// The list holds the item before it is filled, so the pointer is not lost if the read does
		// not finish.
		items.Append(item);
		savefile->ReadDict(item);
	}
	for (int &word : pdasViewed) {
		savefile->ReadInt(word);
	}
	savefile->ReadInt(selPDA);
	savefile->ReadInt(selVideo);
	savefile->ReadInt(selEmail);
	savefile->ReadInt(selAudio);
	savefile->ReadBool(pdaOpened);
	savefile->ReadBool(arcadeScore);
	RestoreStrings(savefile, pdas, "inventory PDAs");
	RestoreStrings(savefile, pdaSecurity, "inventory PDA security");
	RestoreStrings(savefile, videos, "inventory videos");
	RestoreStrings(savefile, emails, "inventory e-mails");
	savefile->ReadInt(nextPickupNoticeTime);
	savefile->ReadInt(nextPickupNoticeSlot);
	savefile->ReadInt(firstPickupNoticeTime);
	// The size is the least one entry can take, at 4 bytes a string: 8 for the two strings of a
	// notice or a level trigger, 12 for the three of an objective.
	const int noticeCount = ReadListCount(savefile, 8, "inventory pickup notices");
	for (int i = 0; i < noticeCount; i++) {
		axPickupNotice notice;
		savefile->ReadString(notice.icon);
		savefile->ReadString(notice.name);
		pickupNotices.Append(notice);
	}
	const int objectiveCount = ReadListCount(savefile, 12, "inventory objectives");
	for (int i = 0; i < objectiveCount; i++) {
		axObjectiveInfo objective;
		savefile->ReadString(objective.screenshot);
		savefile->ReadString(objective.text);
		savefile->ReadString(objective.title);
		objectives.Append(objective);
	}
	const int triggerCount = ReadListCount(savefile, 8, "inventory level triggers");
	for (int i = 0; i < triggerCount; i++) {
		axLevelTrigger trigger;
		savefile->ReadString(trigger.levelName);
		savefile->ReadString(trigger.triggerName);
		levelTriggers.Append(trigger);
	}
	savefile->ReadBool(ammoPulse);
	savefile->ReadBool(weaponPulse);
	savefile->ReadBool(armorPulse);
	savefile->ReadInt(lastWeaponGiveTime);
}

void axPlayer::SavePersistentInfo() {
	axDict &info = gameLocal.persistentPlayerInfo[entityNumber];
	// Without this, keys from an earlier save could survive: an old "item_0 inv_icon" would be
	// read into whichever item is now number 0.
	info.Clear();
	inventory.WritePersistentInfo(info);
	info.SetInt("health", health);
	info.SetInt("current_weapon", currentWeapon);
	info.SetInt("extraammo", extraAmmo);
}

// ResetState calls this on every spawn and respawn, after setting the weapon numbers to -1 and
// before it sets up the weapon entity.
void axPlayer::RestorePersistentInfo() {
	axDict &info = gameLocal.persistentPlayerInfo[entityNumber];
	// In multiplayer nothing is carried: the emptied dictionary adds no keys, so the player starts
	// from its spawn arguments.
	if (gameLocal.isMultiplayer) {
		info.Clear();
	}
	// Must come before the reads below, which look only at the spawn arguments.
	spawnArgs.Copy(info);
	inventory.ReadPersistentInfo(this, spawnArgs);
	health = spawnArgs.GetInt("health", "100");
	extraAmmo = spawnArgs.GetInt("extraammo", "0") != 0;
	// A client keeps the -1 set by ResetState, since its weapon comes from the server's snapshots.
	if (!gameLocal.isClient) {
		idealWeapon = spawnArgs.GetInt("current_weapon", "1");
	}
}
