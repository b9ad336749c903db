// The player's pickups and power-ups: ceilings, timers and the HUD.
#include <string>

#include "framework/decl/DeclPDA.h"
#include "framework/decl/DeclSkin.h"
#include "game/GameWorld.h"
#include "game/entities/moveable/Item.h"
#include "tests/game/entities/entity/EntityTest.h"
#include "tests/game/entities/player/PlayerLevelTest.h"

namespace {

// The "type" key is the power-up's number and "time" its default length in seconds. The rifle
// needs no keys: it only has to exist under the name that def_weapon3 gives it.
const char PICKUP_DEFS[] =
	"entityDef powerup_berserk { \"spawnclass\" \"axItemPowerup\" \"size\" \"16 16 16\" \"type\" \"0\" \"time\" \"30\" }\n"
	"entityDef powerup_megahealth { \"spawnclass\" \"axItemPowerup\" \"size\" \"16 16 16\" \"type\" \"2\" "
	"\"inv_health\" \"100\" }\n"
	"entityDef item_health_vial { \"spawnclass\" \"axItemPowerup\" \"size\" \"16 16 16\" \"type\" \"4\" "
	"\"inv_health\" \"25\" }\n"
	"entityDef item_armor_shard { \"spawnclass\" \"axItemPowerup\" \"size\" \"16 16 16\" \"type\" \"5\" "
	"\"inv_armor\" \"5\" }\n"
	"entityDef item_mega_armor { \"spawnclass\" \"axItemPowerup\" \"size\" \"16 16 16\" \"type\" \"6\" "
	"\"inv_armor\" \"200\" }\n"
	"entityDef item_medkit { \"spawnclass\" \"axItem\" \"size\" \"16 16 16\" \"inv_health\" \"25\" "
	"\"inv_name\" \"Medkit\" \"inv_icon\" \"icon_medkit\" }\n"
	"entityDef item_keycard { \"spawnclass\" \"axItem\" \"size\" \"16 16 16\" \"inv_carry\" \"1\" "
	"\"inv_name\" \"Keycard\" \"inv_icon\" \"icon_key\" }\n"
	"entityDef weapon_rifle { }\n";

class PlayerPowerUpTest : public axPlayerLevelTest {
protected:
	// The definitions and skins are added before the base fixture starts up, as the base does with
	// its own files.
	void SetUp() override {
		fs.AddFile("def/pickup.def", PICKUP_DEFS);
		fs.AddFile("skins/pickup.skin", "skin skins/test/body { }\nskin skins/test/body_berserk { }\n");
		axPlayerLevelTest::SetUp();
	}
	// gameLocal outlives a test, so the network flags are put back for the next one.
	void TearDown() override {
		gameLocal.isMultiplayer = false;
		gameLocal.isServer = false;
		axPlayerLevelTest::TearDown();
	}
	// The ceilings are set after the spawn, which works because they are read from spawnArgs at
	// the time of a pickup.
	void StartBonusRoom() {
		StartRoom();
		player->spawnArgs.Set("maxbonushealth", "150");
		player->spawnArgs.Set("maxbonusarmor", "150");
	}
	// Spawns an item well away from the player's start at -300 0 0, so that it is taken by a
	// direct Pickup call and not by touch. The given keys override the definition's. The cast is
	// unchecked: className must name a definition whose spawnclass is axItem or derives from it.
	axItem *Item(const char *className, std::initializer_list<std::pair<const char *, const char *>> keys = {}) {
		axDict dict;
		dict.Set("classname", className);
		dict.Set("origin", "0 300 0");
		for (const auto &kv : keys) {
			dict.Set(kv.first, kv.second);
		}
		axEntity *ent = nullptr;
		EXPECT_TRUE(gameLocal.SpawnEntityDef(dict, &ent));
		return static_cast<axItem *>(ent);
	}
};

// Sums past a ceiling are cut to it: 140 + 25 gives 150 health, and 148 + 5 or 10 + 200 gives 150
// armor. Mega health has its own ceiling of 200, above maxbonushealth. The "05" shard is taken at
// 170 armor and leaves it at 170, without pulling it down to 150.
TEST_F(PlayerPowerUpTest, BonusPickupsKeepTheirCeilings) {
	StartBonusRoom();
	const struct {
		const char *item;
		const char *type;
		int health, armor;
		bool taken;
		int healthAfter, armorAfter;
	} cases[] = {
		{"item_health_vial", nullptr, 100, 0, true, 125, 0},
		{"item_health_vial", nullptr, 140, 0, true, 150, 0},
		// At or above the ceiling the vial is refused.
		{"item_health_vial", nullptr, 150, 0, false, 150, 0},
		// Taken through giving, a vial lowers health above the ceiling to it.
		{nullptr, nullptr, 190, 0, true, 150, 0},
		{"powerup_megahealth", nullptr, 100, 0, true, 200, 0},
		{"powerup_megahealth", nullptr, 190, 0, true, 200, 0},
		{"item_armor_shard", nullptr, 100, 148, true, 100, 150},
		{"item_armor_shard", nullptr, 100, 150, false, 100, 150},
		{"item_mega_armor", nullptr, 100, 10, true, 100, 150},
		// "05" is number 5, but it is not the text "5": no ceiling stops it.
		{"item_armor_shard", "05", 100, 170, true, 100, 170},
	};
	// Health and armor are set anew for each case, so the order of the cases does not matter.
	for (const auto &c : cases) {
		player->health = c.health;
		player->inventory.armor = c.armor;
		bool taken;
		if (c.item) {
			axItem *item = c.type ? Item(c.item, {{"type", c.type}}) : Item(c.item);
			taken = item->Pickup(player);
		} else {
			taken = player->GivePowerUp(POWERUP_HEALTH_VIAL, 0);
		}
		const std::string name = c.item ? c.item : "vial given";
		EXPECT_EQ(taken, c.taken) << name << " " << c.health << " " << c.armor;
		EXPECT_EQ(player->health, c.healthAfter) << name << " " << c.health << " " << c.armor;
		EXPECT_EQ(player->inventory.armor, c.armorAfter) << name << " " << c.health << " " << c.armor;
	}
	// 7 is one above the highest type in the definitions and -1 is below the first. A type serves
	// as a shift for powerUpBits and as an index into powerUpEndTime, so both calls must turn such
	// numbers away before using them.
	EXPECT_FALSE(player->GivePowerUp(7, 0));
	EXPECT_FALSE(player->GivePowerUp(-1, 0));
	player->ClearPowerUp(7);
	player->ClearPowerUp(-1);
}

// At full health the medkit has nothing to give, so it stays visible, posts no notice and is not
// counted. At 50 health it is taken, for 50 + 25 = 75, and itemsPickedUp is 1 because the refused
// try did not count.
TEST_F(PlayerPowerUpTest, AnItemNoAttributeTakesStaysWithoutANotice) {
	StartRoom();
	axItem *medkit = Item("item_medkit");
	EXPECT_FALSE(medkit->Pickup(player));
	EXPECT_EQ(player->inventory.pickupNotices.Num(), 0);
	EXPECT_FALSE(medkit->IsHidden());
	player->health = 50;
	EXPECT_TRUE(medkit->Pickup(player));
	EXPECT_EQ(player->health, 75);
	ASSERT_EQ(player->inventory.pickupNotices.Num(), 1);
	EXPECT_EQ(player->inventory.pickupNotices[0].name, "Medkit");
	EXPECT_EQ(player->inventory.pickupNotices[0].icon, "icon_medkit");
	EXPECT_EQ(player->inventory.itemsPickedUp, 1);
	// A dead player takes nothing.
	player->health = 50;
	// Health is 50 here, so it is the AI_DEAD condition, not the health value, that makes the
	// pickup fail.
	player->SetCondition(axPlayer::AI_DEAD, true);
	EXPECT_FALSE(Item("item_medkit")->Pickup(player));
}

// Names are compared with inv_name without regard to case, for finding as for removing. Finding
// returns the inventory's own entry, not a copy.
TEST_F(PlayerPowerUpTest, CarriedItemsAreFoundAndRemovedByName) {
	StartRoom();
	EXPECT_TRUE(Item("item_keycard")->Pickup(player));
	ASSERT_EQ(player->inventory.items.Num(), 1);
	EXPECT_EQ(player->inventory.pickupNotices[0].icon, "icon_key");
	EXPECT_EQ(player->FindInventoryItem("KEYCARD"), player->inventory.items[0]);
	EXPECT_EQ(player->FindInventoryItem("Blue card"), nullptr);
	player->RemoveInventoryItem("keycard");
	EXPECT_EQ(player->inventory.items.Num(), 0);
	// Deleting a null item, here with the list already empty, must do nothing.
	player->DeleteInventoryItem(nullptr);
}

// A power-up ends when the time reaches its end, not one step later: given at 1000 for 500 ms, it
// is still active at 1000 and gone at 1500.
TEST_F(PlayerPowerUpTest, TimedPowerUpsEndOnTimeAndInstantOnesAtOnce) {
	StartRoom();
	gameLocal.time = 1000;
	EXPECT_TRUE(player->GivePowerUp(POWERUP_BERSERK, 500));
	EXPECT_TRUE(player->PowerUpActive(POWERUP_BERSERK));
	// Berserk changes modifiers 0 and 2 but leaves modifier 4 at the neutral 1.0, to which
	// modifier 0 returns after the end.
	EXPECT_FLOAT_EQ(player->PowerUpModifier(0), 1.7f);
	EXPECT_FLOAT_EQ(player->PowerUpModifier(2), 30.0f);
	EXPECT_FLOAT_EQ(player->PowerUpModifier(4), 1.0f);
	// Bonus power-ups keep no bit.
	EXPECT_TRUE(player->GivePowerUp(POWERUP_ARMOR_BONUS, 0));
	EXPECT_FALSE(player->PowerUpActive(POWERUP_ARMOR_BONUS));
	// Given straight to the inventory without a length, they end at once.
	player->inventory.GivePowerUp(player, POWERUP_ARMOR_BONUS, 0);
	player->inventory.GivePowerUp(player, POWERUP_MEGA_ARMOR, 0);
	// The update runs at time 1000, when both lengthless power-ups are due and berserk still has
	// 500 ms left.
	player->UpdatePowerUps();
	EXPECT_FALSE(player->PowerUpActive(POWERUP_ARMOR_BONUS));
	EXPECT_FALSE(player->PowerUpActive(POWERUP_MEGA_ARMOR));
	EXPECT_TRUE(player->PowerUpActive(POWERUP_BERSERK));
	gameLocal.time = 1500;
	player->UpdatePowerUps();
	EXPECT_FALSE(player->PowerUpActive(POWERUP_BERSERK));
	EXPECT_EQ(player->inventory.powerUpEndTime[POWERUP_BERSERK], 0);
	EXPECT_FLOAT_EQ(player->PowerUpModifier(0), 1.0f);
	// Adrenaline fills the stamina; the default length comes from the definition.
	player->stamina = 10.0f;
	EXPECT_TRUE(player->GivePowerUp(POWERUP_ADRENALINE, 0));
	EXPECT_FLOAT_EQ(player->stamina, 100.0f);
	// A length of 0 takes the definition's 30 seconds: 1500 + 30 * 1000 = 31500.
	player->inventory.GivePowerUp(player, POWERUP_BERSERK, 0);
	EXPECT_EQ(player->inventory.powerUpEndTime[POWERUP_BERSERK], 31500);
}

// The berserk skin is looked up as the base skin's name with _berserk added; with no such skin to
// find, powerUpSkin stays null and berserk is still given. Clearing the power-ups must drop the
// skin, or the next case would start with the old one.
TEST_F(PlayerPowerUpTest, BerserkWearsTheBaseSkinsBerserkForm) {
	StartRoom();
	struct Case { const char *base; const char *worn; };
	const Case cases[] = { { "skins/test/body", "skins/test/body_berserk" }, { "", nullptr } };
	for (const Case &c : cases) {
		SCOPED_TRACE(c.base);
		player->skinName = c.base;
		ASSERT_TRUE(player->GivePowerUp(POWERUP_BERSERK, 500));
		if (c.worn) {
			ASSERT_NE(player->powerUpSkin, nullptr);
			EXPECT_STREQ(player->powerUpSkin->GetName(), c.worn);
			// The skin the player really wears is compared only after an update has run with
			// berserk active.
			player->UpdatePowerUps();
			EXPECT_EQ(player->GetSkin(), player->powerUpSkin);
		} else {
			EXPECT_EQ(player->powerUpSkin, nullptr);
		}
		player->ClearPowerUps();
		EXPECT_EQ(player->powerUpSkin, nullptr);
	}
}

// PowerUpModifier(1) is called for its side effect on healthReserve, and its result is ignored. It
// fills the pool while mega health is active in multiplayer and empties it once the bit is gone.
TEST_F(PlayerPowerUpTest, TheMegaHealthPoolFillsOnlyInMultiplayer) {
	StartRoom();
	gameLocal.time = 1000;
	player->health = 40;
	// The bit and the end time are set by hand, since giving the power-up would also raise the
	// health of 40 that the sums below start from. The end at 100000 lies far beyond the loop.
	player->inventory.powerUpBits |= 1 << POWERUP_MEGAHEALTH;
	player->inventory.powerUpEndTime[POWERUP_MEGAHEALTH] = 100000;
	player->PowerUpModifier(1);
	EXPECT_FLOAT_EQ(player->healthReserve, 0.0f);

	gameLocal.isMultiplayer = gameLocal.isServer = true;
	// The room left is 100 - 40 = 60.
	player->PowerUpModifier(1);
	// The pool holds what the maximum leaves room for.
	EXPECT_FLOAT_EQ(player->healthReserve, 60.0f);
	int pulses = 0;
	// The loop visits 1001, 1335 and 1669, each far enough from the last for another pulse. Three
	// pulses move 5 points each from the pool to the player: health 40 + 15 = 55, reserve 60 - 15
	// = 45.
	for (int time = 1001; time <= 1001 + 334 * 2; time += 334) {
		gameLocal.time = time;
		player->healthPulse = false;
		player->UpdatePowerUps();
		pulses += player->healthPulse ? 1 : 0;
	}
	EXPECT_EQ(pulses, 3);
	EXPECT_EQ(player->health, 55);
	EXPECT_FLOAT_EQ(player->healthReserve, 45.0f);
	player->inventory.powerUpBits = 0;
	player->PowerUpModifier(1);
	EXPECT_FLOAT_EQ(player->healthReserve, 0.0f);
}

// The drain stops at 25, so from 28 it takes just 3 points. The next one is due 5000 ms later, at
// 6000.
TEST_F(PlayerPowerUpTest, TheHardestSkillDrainsHealthDownToItsLimit) {
	StartRoom();
	g_skill.SetInteger(3);
	player->health = 28;
	player->nextHealthTakeTime = 0;
	gameLocal.time = 1000;
	player->UpdatePowerUps();
	EXPECT_EQ(player->health, 25);
	EXPECT_TRUE(player->healthTake);
	EXPECT_EQ(player->nextHealthTakeTime, 6000);
	// healthTake is cleared by hand to show whether the second update sets it again. At 7000 the
	// wait is over, so only the limit can hold the drain back.
	player->healthTake = false;
	gameLocal.time = 7000;
	player->UpdatePowerUps();
	EXPECT_EQ(player->health, 25);
	EXPECT_FALSE(player->healthTake);
}

// The five gifts post one event each. The whole list is compared, so an extra, missing or
// reordered event fails the test.
TEST_F(PlayerPowerUpTest, TheHudHearsOfEveryPickup) {
	StartBonusRoom();
	axStateGui hud("guis/hud.gui");
	player->hud = &hud;
	player->spawnArgs.Set("def_weapon3", "weapon_rifle");
	gameLocal.time = 5000;
	// The weapon's slot comes from the def_weapon key that names it, here 3, and that number is
	// what the HUD receives as newWeapon.
	EXPECT_TRUE(player->inventory.Give(player, player->spawnArgs, "weapon", "weapon_rifle", nullptr, true));
	EXPECT_EQ(hud.state.GetInt("newWeapon"), 3);
	EXPECT_EQ(player->inventory.lastWeaponGiveTime, 5000);
	player->GivePowerUp(POWERUP_ARMOR_BONUS, 0);
	Item("item_keycard")->Pickup(player);
	EXPECT_STREQ(hud.state.GetString("itemicon"), "icon_key");
	// The PDA is put straight into the list, which keeps the other effects of GivePDA, such as
	// opening its screen, out of this test.
	player->inventory.pdas.Append("pda_marine");
	player->GiveEmail("mail_one");
	player->GiveSecurity("Level 1");
	// The HUD gets a flag here, not the text of the clearance.
	EXPECT_STREQ(hud.state.GetString("pda_security"), "1");
	EXPECT_EQ(hud.events, (std::vector<std::string>{"newWeapon", "itemPickup", "invPickup", "emailPickup",
							  "securityPickup"}));
	// The HUD is a local of this test, so the player must drop its pointer before the teardown.
	player->hud = nullptr;
}

}
