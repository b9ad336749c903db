// The player's inventory: level changes, weapons, ammunition and armour.
#include <string>

#include "framework/decl/DeclPDA.h"
#include "game/GameWorld.h"
#include "game/entities/player/Inventory.h"
#include "lib/core/Exception.h"
#include "lib/text/LangDict.h"
#include "game/framework/SaveGame.h"
#include "tests/game/entities/player/PlayerLevelTest.h"
#include "tests/support/MemoryFileSystem.h"

namespace {

// Weapons of slots 0 to 2, and the power-ups whose "time" gives a default.
const char INVENTORY_PDAS[] = "email mail_one { subject \"Hi\" }\n";

// Only the pulse rifle has an ammunition type, a name and an icon, so of the weapons only it can
// post a notice or lose ammunition in a drop. The berserk time is in seconds.
const char INVENTORY_DEFS[] = "entityDef weapon_fists { \"ammoRequired\" \"0\" }\n"
							  "entityDef weapon_pulse { \"ammoType\" \"ammo_cells\" \"ammoRequired\" \"1\" "
							  "\"inv_name\" \"Pulse Rifle\" \"inv_icon\" \"icon_pulse\" }\n"
							  "entityDef weapon_spiritorb { }\n"
							  "entityDef powerup_berserk { \"time\" \"30\" }\n";

class InventoryTest : public axPlayerLevelTest {
protected:
	void SetUp() override {
		// Both files are added before the base's SetUp, so that they are in place by the time
		// anything reads the declarations.
		fs.AddFile("def/inventory.def", INVENTORY_DEFS);
		fs.AddFile("newpdas/inventory.pda", INVENTORY_PDAS);
		axPlayerLevelTest::SetUp();
	}
	void TearDown() override {
		// The flag is global. A test that stops halfway could leave it set for the next one, so it
		// is cleared here whatever happened.
		gameLocal.isMultiplayer = false;
		axPlayerLevelTest::TearDown();
	}
	// The room with a player carrying fists, the pulse rifle and the orb in slots 0 to 2.
	void StartArmed(std::initializer_list<std::pair<const char *, const char *>> worldPairs = {}) {
		StartRoom("-300 0 0", "0", worldPairs);
		// The number in the key is the weapon's slot and also its bit in weaponBits: fists 0x1,
		// the pulse rifle 0x2, the orb 0x4. The keys are set after the room has started, so the
		// player owns none of them yet.
		player->spawnArgs.Set("def_weapon0", "weapon_fists");
		player->spawnArgs.Set("def_weapon1", "weapon_pulse");
		player->spawnArgs.Set("def_weapon2", "weapon_spiritorb");
		player->spawnArgs.Set("max_ammo_cells", "100");
	}
	bool Give(const char *key, const char *value) {
		// The last argument is false, so a weapon given this way posts no notice; tests of weapon
		// notices call the inventory's Give themselves with true.
		return inv().Give(player, player->spawnArgs, key, value, nullptr, false);
	}
	// Goes through player on each call, so it follows when player is set to a new object, as after
	// a load.
	axInventory &inv() { return player->inventory; }
};

TEST_F(InventoryTest, AFreshGameTakesTheDefaults) {
	StartRoom();
	EXPECT_EQ(inv().maxHealth, 100);
	EXPECT_EQ(inv().armor, 50);
	EXPECT_EQ(inv().maxArmor, 100);
	EXPECT_EQ(inv().depleteArmor, 0);
	EXPECT_FLOAT_EQ(inv().depleteRate, 2.0f);
	EXPECT_EQ(inv().depleteAmount, 1);
	EXPECT_EQ(inv().weaponBits, 0);
	for (int i = 0; i < axInventory::MAX_AMMO; i++) {
		EXPECT_EQ(inv().ammo[i], 0) << i;
		// The weapon in hand keeps its slot's clip up to date.
		if (i != player->currentWeapon) {
			// -1 stands for no clip count, which is different from an empty clip of 0.
			EXPECT_EQ(inv().clipAmmo[i], -1) << i;
		}
	}
	EXPECT_EQ(player->idealWeapon, 1);
	EXPECT_EQ(player->health, 100);
	EXPECT_EQ(inv().nextPickupNoticeSlot, 1);
}

TEST_F(InventoryTest, ALevelChangeKeepsHealthArmourWeaponsAndAmmunition) {
	StartArmed();
	player->health = 61;
	inv().armor = 33;
	// Bits 1 and 2: the pulse rifle and the orb, without the fists.
	inv().weaponBits = 0x6;
	inv().ammo[1] = 17;
	inv().clipAmmo[2] = 4;
	inv().GivePowerUp(player, POWERUP_BERSERK, 5000);
	player->extraAmmo = true;
	axDict *item = new axDict;
	item->Set("inv_name", "Keycard");
	// This key has no "inv_" prefix, so it must be missing after the change while the item's name
	// stays.
	item->Set("classname", "item_keycard");
	inv().items.Append(item);
	// An item with no "inv_" key is not carried over.
	inv().items.Append(new axDict);
	inv().emails.Append("mail_one");
	inv().levelTriggers.Append(axLevelTrigger{"maps/next", "relay"});
	const axDict info = game->GetPersistentPlayerInfo(0);
	// The keys are read by position, so this also fixes the order in which they are written:
	// armour, ammunition types, then items.
	EXPECT_EQ(std::string(info.GetKeyVal(0)->GetKey().Text()), "armor");
	EXPECT_EQ(std::string(info.GetKeyVal(1)->GetKey().Text()), "ammo_cells");
	// Every ammunition type is carried over, the empty ones too.
	EXPECT_EQ(std::string(info.GetKeyVal(2)->GetKey().Text()), "ammo_souls");
	// The default of -1 tells a key that is there with 0 from one that is missing.
	EXPECT_EQ(info.GetInt("ammo_souls", "-1"), 0);
	EXPECT_EQ(std::string(info.GetKeyVal(3)->GetKey().Text()), "item_0 inv_name");
	EXPECT_EQ(info.GetInt("items"), 1);
	EXPECT_EQ(info.FindKey("item_0 classname"), nullptr);
	// The count above covers only items that are carried over, so the empty second item leaves
	// neither a number nor any keys.
	EXPECT_EQ(info.MatchPrefix("item_1 "), nullptr);
	EXPECT_EQ(info.GetInt("health"), 61);
	EXPECT_EQ(info.GetInt("extraammo"), 1);

	// Starting another room stands for the next level; the new player is filled from what the old
	// one left.
	StartRoom();
	EXPECT_EQ(player->health, 61);
	EXPECT_EQ(inv().armor, 33);
	EXPECT_EQ(inv().weaponBits, 0x6);
	EXPECT_EQ(inv().ammo[1], 17);
	EXPECT_TRUE(player->extraAmmo);
	ASSERT_EQ(inv().items.Num(), 1);
	EXPECT_EQ(inv().items[0]->GetNumKeyVals(), 1);
	EXPECT_STREQ(inv().items[0]->GetString("inv_name"), "Keycard");
	ASSERT_EQ(inv().emails.Num(), 1);
	EXPECT_EQ(inv().emails[0], "mail_one");
	ASSERT_EQ(inv().levelTriggers.Num(), 1);
	EXPECT_EQ(inv().levelTriggers[0].triggerName, "relay");
	// Clips and power-ups stay with the level left.
	EXPECT_EQ(inv().clipAmmo[2], -1);
	EXPECT_EQ(inv().powerUpBits, 0);
}

TEST_F(InventoryTest, WeaponsAreGivenByTheirSlotsClassNames) {
	StartArmed();
	EXPECT_TRUE(Give("weapon", "weapon_pulse,weapon_fists"));
	// The order in the list does not matter: each name is looked up among the slots, giving bits 0
	// and 1.
	EXPECT_EQ(inv().weaponBits, 0x3);
	EXPECT_TRUE(inv().weaponPulse);
	// Owned already: single player takes it no more.
	EXPECT_FALSE(Give("weapon", "weapon_pulse"));
	gameLocal.isMultiplayer = true;
	// In multiplayer a weapon already owned is still worth taking for its ammunition.
	EXPECT_TRUE(Give("weapon", "weapon_pulse"));
	// Without ammunition a weapon is not taken twice, even in multiplayer.
	EXPECT_FALSE(Give("weapon", "weapon_fists"));
	gameLocal.isMultiplayer = false;

	// A blank after the comma belongs to the next name.
	try {
		Give("weapon", "weapon_pulse, weapon_fists");
		FAIL() << "no error";
	} catch (const axException &err) {
		EXPECT_STREQ(err.GetError(), "Unknown weapon ' weapon_fists'");
	}
}

TEST_F(InventoryTest, AWeaponPickedUpPostsItsOwnNoticeButNotOneCarriedOver) {
	StartArmed();
	// Carried over from the last level: no HUD update, no notice.
	EXPECT_TRUE(Give("weapon", "weapon_pulse"));
	EXPECT_EQ(inv().pickupNotices.Num(), 0);
	// Without this the rifle would count as owned, and in single player it would not be taken
	// again.
	inv().weaponBits = 0;
	EXPECT_TRUE(inv().Give(player, player->spawnArgs, "weapon", "weapon_pulse,weapon_fists", nullptr, true));
	EXPECT_TRUE(inv().Give(player, player->spawnArgs, "ammo_cells", "10", nullptr, true));
	// Two weapons and one kind of ammunition make only two notices, because the fists have no name
	// to show.
	ASSERT_EQ(inv().pickupNotices.Num(), 2);
	EXPECT_EQ(inv().pickupNotices[0].name, "Pulse Rifle");
	EXPECT_EQ(inv().pickupNotices[0].icon, "icon_pulse");
	EXPECT_EQ(inv().pickupNotices[1].name, "Cells");
}

TEST_F(InventoryTest, ALevelWithoutWeaponsTakesOnlyFistsAndTheOrb) {
	StartArmed({{"no_Weapons", "1"}});
	EXPECT_FALSE(Give("weapon", "weapon_pulse"));
	EXPECT_TRUE(Give("weapon", "weapon_fists"));
	EXPECT_TRUE(Give("weapon", "weapon_spiritorb"));
	// Bits 0 and 2 are set, and bit 1, the pulse rifle, stays clear.
	EXPECT_EQ(inv().weaponBits, 0x5);
}

TEST_F(InventoryTest, StatsAreGivenByTheirKeys) {
	StartArmed();
	inv().armor = 0;
	inv().clipAmmo[1] = -1;
	gameLocal.time = 1000;
	// The rows build on each other, each starting from what the one before left. Cells go from 40
	// to 120, cut to the limit of 100, and the next gift is refused at the limit. A berserk value
	// of 0 takes the declared 30 s, 1000 + 30000 = 31000; 2.5 then gives 1000 + 2500 = 3500, so a
	// shorter time replaces a longer one.
	const struct {
		const char *key;
		const char *value;
		bool taken;
		int cells, armor, clip, berserkEnd;
		bool ammoPulse, notice;
	} cases[] = {
		// An amount of 0 below the limit is taken without a pulse or notice.
		{"ammo_cells", "0", true, 0, 0, -1, 0, false, false},
		{"ammo_cells", "40", true, 40, 0, -1, 0, true, true},
		{"ammo_cells", "80", true, 100, 0, -1, 0, true, false},
		{"ammo_cells", "1", false, 100, 0, -1, 0, false, false},
		{"armor", "30", true, 100, 30, -1, 0, false, false},
		{"armor", "500", true, 100, 100, -1, 0, false, false},
		{"armor", "1", false, 100, 100, -1, 0, false, false},
		{"inclip_ammo_cells", "7", true, 100, 100, 7, 0, false, false},
		// No slot uses the ammunition: taken, nothing changes.
		{"inclip_ammo_rockets", "3", true, 100, 100, 7, 0, false, false},
		{"berserk", "0", true, 100, 100, 7, 31000, false, false},
		{"berserk", "2.5", true, 100, 100, 7, 3500, false, false},
		{"item", "x", false, 100, 100, 7, 3500, false, false},
		{"jetpack", "1", false, 100, 100, 7, 3500, false, false},
	};
	for (const auto &c : cases) {
		// The pulse flag is cleared and the notices counted before each gift, so a row shows only
		// its own effect. The second gift of cells pulses but adds no notice, as one with that
		// name is there already.
		inv().ammoPulse = false;
		const int notices = inv().pickupNotices.Num();
		EXPECT_EQ(Give(c.key, c.value), c.taken) << c.key << " " << c.value;
		EXPECT_EQ(inv().ammo[1], c.cells) << c.key << " " << c.value;
		EXPECT_EQ(inv().armor, c.armor) << c.key << " " << c.value;
		EXPECT_EQ(inv().clipAmmo[1], c.clip) << c.key << " " << c.value;
		EXPECT_EQ(inv().powerUpEndTime[POWERUP_BERSERK], c.berserkEnd) << c.key << " " << c.value;
		EXPECT_EQ(inv().ammoPulse, c.ammoPulse) << c.key << " " << c.value;
		EXPECT_EQ(inv().pickupNotices.Num() > notices, c.notice) << c.key << " " << c.value;
	}
	EXPECT_STREQ(inv().pickupNotices[0].name.Text(), "Cells");

	// Without a "max_" key the limit is 0; the backpack's keys take over once given.
	player->spawnArgs.Delete("max_ammo_cells");
	inv().ammo[1] = 0;
	// With a limit of 0 and a count of 0 the player is already full, so the gift is refused.
	EXPECT_FALSE(Give("ammo_cells", "5"));
	player->spawnArgs.Set("backpack_max_ammo_cells", "300");
	EXPECT_TRUE(Give("extraammo", "1"));
	// 250 is above the ordinary limit of 100 used earlier, so it fits only because the backpack's
	// 300 now counts.
	EXPECT_TRUE(Give("ammo_cells", "250"));
	EXPECT_EQ(inv().ammo[1], 250);
	EXPECT_EQ(axInventory::AmmoCapacity(player, "ammo_cells"), 300);
}

TEST_F(InventoryTest, ShotsAreTheCountOverTheAmountPerShot) {
	StartRoom();
	gameLocal.time = 2500;
	// 7 rounds at 3 a shot make 2 whole shots. A result of -1 means the shots are not limited: a
	// count of -1, type 0, an amount of 0 or less, or a type past the last one.
	const struct {
		int type, count, amount, shots;
	} cases[] = {
		{1, 7, 3, 2},
		{1, -1, 3, -1},
		{0, 7, 3, -1},
		{1, 7, 0, -1},
		// No amount per shot is unlimited rather than a division by it.
		{1, 7, -2, -1},
		{16, 7, 1, -1},
	};
	for (const auto &c : cases) {
		// Type 16 has no element in the array, so only HasAmmo is given it and nothing is stored.
		if (c.type < axInventory::MAX_AMMO) {
			inv().ammo[c.type] = c.count;
		}
		EXPECT_EQ(inv().HasAmmo(c.type, c.amount), c.shots) << c.type << " " << c.count << " " << c.amount;
	}
	inv().ammo[1] = 7;
	EXPECT_TRUE(inv().UseAmmo(1, 3));
	EXPECT_EQ(inv().ammo[1], 4);
	EXPECT_EQ(inv().ammoUseTime, 2500);
	inv().ammo[1] = 2;
	// Two rounds do not make a shot of three, and a refused shot must leave the count as it was.
	EXPECT_FALSE(inv().UseAmmo(1, 3));
	EXPECT_EQ(inv().ammo[1], 2);
}

TEST_F(InventoryTest, ArmourDepletesOnItsScheduleDownToItsFloor) {
	StartRoom();
	inv().armor = 120;
	inv().maxArmor = 200;
	inv().depleteArmor = 100;
	inv().depleteRate = 2.0f;
	inv().depleteAmount = 1;
	inv().armorDepleteTime = 0;
	gameLocal.time = 1000;
	inv().UpdateArmorDepletion();
	// The first step is only scheduled.
	EXPECT_EQ(inv().armor, 120);
	// The rate is in seconds between steps: 1000 + 2.0 * 1000 = 3000.
	EXPECT_EQ(inv().armorDepleteTime, 3000);
	gameLocal.time = 3000;
	inv().UpdateArmorDepletion();
	// At exactly the due time nothing happens yet; the clock has to be past it.
	EXPECT_EQ(inv().armor, 120);
	gameLocal.time = 3016;
	inv().UpdateArmorDepletion();
	EXPECT_EQ(inv().armor, 119);
	// The next step is counted from the frame that took this one, 3016 + 2000, and not from the
	// due time of 3000.
	EXPECT_EQ(inv().armorDepleteTime, 5016);
	// A give starts the schedule again.
	EXPECT_TRUE(inv().Give(player, player->spawnArgs, "armor", "1", nullptr, false));
	// 0 means that no step is scheduled, so the next update would only set a new time.
	EXPECT_EQ(inv().armorDepleteTime, 0);
	inv().armor = 101;
	inv().depleteAmount = 5;
	// 1 is a due time long past, so the update takes a step at once where 0 would only schedule
	// one. 101 - 5 would be 96, and the floor holds it at 100.
	inv().armorDepleteTime = 1;
	inv().UpdateArmorDepletion();
	EXPECT_EQ(inv().armor, 100);
	inv().armorDepleteTime = 1;
	gameLocal.time = 9000;
	inv().UpdateArmorDepletion();
	EXPECT_EQ(inv().armor, 100);
}

TEST_F(InventoryTest, PickupNoticesSkipRepeatsAndTranslate) {
	StartRoom();
	common->LanguageDict().AddKeyVal("#str_02001", "Security Card");
	inv().AddPickupNotice("Cells", "");
	// Names are compared without regard to case, so this one counts as a repeat despite its icon.
	inv().AddPickupNotice("CELLS", "icon");
	inv().AddPickupNotice("#str_02001", "card");
	ASSERT_EQ(inv().pickupNotices.Num(), 2);
	// The notice holds the translated text, not the key it was given.
	EXPECT_EQ(inv().pickupNotices[1].name, "Security Card");
	EXPECT_EQ(inv().pickupNotices[1].icon, "card");
}

TEST_F(InventoryTest, ADropTakesTheWeaponWithItsAmmunition) {
	StartArmed();
	inv().weaponBits = 0x3;
	inv().ammo[1] = 30;
	inv().clipAmmo[0] = 0;
	inv().clipAmmo[1] = 8;
	inv().Drop(player->spawnArgs, "weapon_fists", -1);
	EXPECT_EQ(inv().weaponBits, 0x2);
	// The fists use no ammunition, so dropping them leaves their clip count and the rifle's rounds
	// alone.
	EXPECT_EQ(inv().clipAmmo[0], 0);
	EXPECT_EQ(inv().ammo[1], 30);
	// With no class name the slot number picks the weapon; the call above does the reverse, with a
	// name and -1.
	inv().Drop(player->spawnArgs, nullptr, 1);
	EXPECT_EQ(inv().weaponBits, 0);
	EXPECT_EQ(inv().clipAmmo[1], -1);
	EXPECT_EQ(inv().ammo[1], 0);
	// A slot beyond the sixteen drops nothing.
	inv().weaponBits = 0x3;
	inv().Drop(player->spawnArgs, nullptr, 16);
	EXPECT_EQ(inv().weaponBits, 0x3);
	// A name that no slot holds is an error, unlike a slot number out of range.
	EXPECT_THROW(inv().Drop(player->spawnArgs, "weapon_rocket", -1), axException);
}

// The inventory's save record, and an inventory read back from one.
std::string SaveRecord(const axInventory &inventory) {
	// The record is written straight to a memory file with no level around it, so two records can
	// be compared byte by byte.
	axMemoryFile file("inventory.sav");
	axSaveGame save(&file);
	inventory.Save(&save);
	return file.bytes;
}

void RestoreRecord(axInventory &inventory, const std::string &bytes) {
	axMemoryFile file("inventory.sav", bytes);
	axRestoreGame restore(&file);
	inventory.Restore(&restore);
	// The restore must stop exactly at the end. A field read in the wrong size or left out would
	// shift whatever comes after it in a real save.
	EXPECT_EQ(file.Tell(), file.Length());
}

TEST_F(InventoryTest, ASaveRecordRoundTripsEveryField) {
	StartRoom();
	axInventory &saved = inv();
	// Every number is different, so two fields swapped between saving and restoring cannot go
	// unnoticed. The list has 21 fields, which is why the last one is expected to be 21 below.
	int n = 1;
	for (int *field : {&saved.maxHealth, &saved.weaponBits, &saved.powerUpBits, &saved.armor, &saved.maxArmor,
			 &saved.ammoUseTime, &saved.depleteArmor, &saved.depleteAmount, &saved.armorDepleteTime,
			 &saved.secretsFound, &saved.monstersKilled, &saved.itemsPickedUp, &saved.levelTime, &saved.selPDA,
			 &saved.selVideo, &saved.selEmail, &saved.selAudio, &saved.nextPickupNoticeTime,
			 &saved.nextPickupNoticeSlot, &saved.firstPickupNoticeTime, &saved.lastWeaponGiveTime}) {
		*field = n++;
	}
	for (int i = 0; i < axInventory::MAX_AMMO; i++) {
		saved.ammo[i] = n++;
		saved.clipAmmo[i] = n++;
	}
	for (int &end : saved.powerUpEndTime) {
		end = n++;
	}
	for (int &word : saved.pdasViewed) {
		word = n++;
	}
	saved.depleteRate = 1.5f;
	saved.pdaOpened = saved.arcadeScore = saved.ammoPulse = saved.weaponPulse = saved.armorPulse = true;
	axDict *item = new axDict;
	item->Set("inv_name", "Keycard");
	saved.items.Append(item);
	saved.pdas.Append("pda_one");
	saved.pdaSecurity.Append("Keycard");
	saved.videos.Append("video_one");
	saved.emails.Append("mail_one");
	saved.pickupNotices.Append(axPickupNotice{"Cells", "icon_cells"});
	saved.objectives.Append(axObjectiveInfo{"Find the door", "It is shut", "shot.tga"});
	saved.levelTriggers.Append(axLevelTrigger{"maps/next", "relay"});
	const std::string bytes = SaveRecord(saved);

	// An inventory of its own, not the player's, so the values can only have come from the record.
	axInventory restored;
	RestoreRecord(restored, bytes);
	// Equal bytes show that whatever Save writes comes back. The checks after it read a few
	// members directly, to show that the values landed where they belong.
	EXPECT_EQ(SaveRecord(restored), bytes);
	EXPECT_EQ(restored.lastWeaponGiveTime, 21);
	EXPECT_EQ(restored.clipAmmo[15], saved.clipAmmo[15]);
	EXPECT_STREQ(restored.items[0]->GetString("inv_name"), "Keycard");
	EXPECT_EQ(restored.objectives[0].screenshot, "shot.tga");
	EXPECT_EQ(restored.pickupNotices[0].icon, "icon_cells");
}

TEST_F(InventoryTest, ARecordWithABadListCountIsRefused) {
	StartRoom();
	inv().emails.Append("mail_one");
	const std::string bytes = SaveRecord(inv());
	// The e-mail count stands before the name's length and text.
	const size_t emailCount = bytes.find("mail_one") - 8;
	// Makes sure the offset really points at the count, a 1 with its low byte first, before
	// anything is overwritten there. The length is given because the text contains zero bytes.
	ASSERT_EQ(bytes.compare(emailCount, 4, std::string("\x01\0\0\0", 4)), 0);
	// As integers with the low byte first these are -1 and 256, while the record holds one e-mail.
	for (const char *count : {"\xff\xff\xff\xff", "\x00\x01\x00\x00"}) {
		std::string forged = bytes;
		// The explicit 4 is needed: the second count begins with a zero byte and would otherwise
		// be taken for an empty string.
		forged.replace(emailCount, 4, count, 4);
		axInventory restored;
		EXPECT_THROW(RestoreRecord(restored, forged), axException);
	}
}

TEST_F(InventoryTest, ALoadedGamePutsTheEMailsBackOnThePda) {
	StartRoom();
	inv().pdas.Append("pda_marine");
	player->GiveEmail("mail_one");
	const std::string bytes = Save();
	// The declaration the load finds has only its own e-mails.
	player->GetPda()->DropAddedEmailsAndVideos();
	ASSERT_TRUE(Load(bytes));
	// The load makes a new player, so the old pointer must not be used after it.
	player = gameLocal.GetLocalPlayer();
	ASSERT_NE(player, nullptr);
	ASSERT_NE(player->GetPda(), nullptr);
	EXPECT_EQ(player->GetPda()->EmailCount(), 1);
	// Takes the e-mail off the declaration again, so that it is left as it was found.
	player->GetPda()->DropAddedEmailsAndVideos();
}

}
