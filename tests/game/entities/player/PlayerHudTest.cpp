// The player's HUD: statistics, panels, pickups and the cross hair.
#include "game/GameWorld.h"
#include "tests/game/entities/entity/EntityTest.h"
#include "tests/game/entities/player/PlayerLevelTest.h"

#include <algorithm>
#include <vector>

#include "game/entities/weapon/Weapon.h"
#include "lib/text/LangDict.h"
#include "tests/support/NullRenderWorld.h"

namespace {

// The local player in the room with a HUD that records its keys and events.
class PlayerHudTest : public axPlayerLevelTest {
protected:
	void SetUp() override {
		axPlayerLevelTest::SetUp();
		StartRoom();
		player->hud = &hud;
	}
	// The player holds a plain pointer to the fixture's HUD, so it is detached before the base
	// class tears the level down.
	void TearDown() override {
		player->hud = nullptr;
		axPlayerLevelTest::TearDown();
	}
	// The pickup events in the order the HUD took them.
	std::vector<std::string> Pickups() const {
		std::vector<std::string> shown;
		for (const std::string &event : hud.events) {
			// compare() gives 0 on a match. What follows the ten letters is the slot number, so
			// "itemPickup3" looks up "itemtext3". The text is read now, not when the event came:
			// if a slot was reused since, both of its events show the newer text.
			if (!event.compare(0, 10, "itemPickup")) {
				shown.push_back(event + " " + hud.state.GetString(("itemtext" + event.substr(10)).c_str()));
			}
		}
		return shown;
	}
	// The HUD frame at the game time.
	void HudFrameAt(int time) {
		// Sets the clock directly without running game frames, so only the HUD update sees the new
		// time.
		gameLocal.time = time;
		player->UpdateHudFrame();
	}

	axStateGui hud{"guis/hud.gui"};
};

TEST_F(PlayerHudTest, TheStatisticsShowThePlayTimeWithLeadingZeroSeconds) {
	const struct {
		int levelTime;
		const char *text;
	} cases[] = {{65000, "Time: 1:05"}, {600000, "Time: 10:00"}, {59999, "Time: 0:59"}, {0, "Time: 0:00"}};
	player->hudStatsShown = true;
	for (const auto &c : cases) {
		player->inventory.levelTime = c.levelTime;
		player->FillHudStatus(&hud);
		EXPECT_EQ(hud.state.GetString("time"), axStr(c.text)) << c.levelTime;
	}
	EXPECT_TRUE(hud.state.GetBool("statsDebug"));
	EXPECT_EQ(hud.state.GetString("secrets"), axStr("Secrets: 0/0 (0%)"));
	player->hudStatsShown = false;
	player->FillHudStatus(&hud);
	EXPECT_FALSE(hud.state.GetBool("statsDebug"));
}

TEST_F(PlayerHudTest, TheStatusPanelWritesHealthArmourAndStaminaOfAPoolOrAHundred) {
	player->health = 73;
	player->inventory.armor = 12;
	player->stamina = 12.0f;
	pm_stamina.SetFloat(24.0f);
	player->FillHudStatus(&hud);
	EXPECT_EQ(hud.state.GetInt("player_health"), 73);
	EXPECT_EQ(hud.state.GetInt("player_armor"), 12);
	// 12 out of a pool of 24 is 50 percent.
	EXPECT_EQ(hud.state.GetInt("player_stamina"), 50);
	EXPECT_EQ(hud.state.GetInt("player_nostamina"), 0);
	// With no pool there is nothing to divide by: the panel shows a full 100 and raises the
	// no-stamina flag.
	pm_stamina.SetFloat(0.0f);
	player->FillHudStatus(&hud);
	EXPECT_EQ(hud.state.GetInt("player_stamina"), 100);
	EXPECT_EQ(hud.state.GetInt("player_nostamina"), 1);
	EXPECT_NE(std::find(hud.events.begin(), hud.events.end(), "updateArmorHealthAir"), hud.events.end());
}

// A save announces itself on the HUD in the player's language.
TEST_F(PlayerHudTest, ASaveShowsGameSavedOnTheHud) {
	// The expected text exists only under this language key, so finding it on the HUD proves the
	// lookup.
	common->LanguageDict().AddKeyVal("#str_02916", "Game saved");
	EXPECT_EQ(std::find(hud.events.begin(), hud.events.end(), "Message"), hud.events.end());
	axMemoryFile save("test.save");
	game->SaveGame(&save);
	EXPECT_EQ(hud.state.GetString("message"), axStr("Game saved"));
	EXPECT_EQ(std::count(hud.events.begin(), hud.events.end(), "Message"), 1);
}

TEST_F(PlayerHudTest, PulsesFlashOnceAndAreCleared) {
	player->healthPulse = true;
	player->inventory.weaponPulse = true;
	player->FillHudStatus(&hud);
	// The second fill must add no events, since the first one clears both flags. The weapon flag
	// alone raises two events, weaponPulse and weaponChange.
	player->FillHudStatus(&hud);
	EXPECT_EQ(std::count(hud.events.begin(), hud.events.end(), "healthPulse"), 1);
	EXPECT_EQ(std::count(hud.events.begin(), hud.events.end(), "weaponPulse"), 1);
	EXPECT_EQ(std::count(hud.events.begin(), hud.events.end(), "weaponChange"), 1);
	EXPECT_FALSE(player->healthPulse);
	EXPECT_FALSE(player->inventory.weaponPulse);
}

TEST_F(PlayerHudTest, TheAmmunitionPanelWithoutAWeaponEntityShowsDashes) {
	// Kept so that the weapon can be handed back once the empty case has been checked.
	axEntity *held = player->weapon.GetEntity();
	player->weapon = nullptr;
	player->FillHudAmmo(&hud);
	EXPECT_EQ(hud.state.GetString("player_ammo"), axStr("--"));
	EXPECT_EQ(hud.state.GetString("player_totalammo"), axStr("--"));
	EXPECT_EQ(hud.state.GetString("player_clips"), axStr("--"));
	EXPECT_EQ(hud.events.back(), "updateAmmo");
	player->weapon = held;
}

TEST_F(PlayerHudTest, TheAccuracyLineHasAFixedTextWithoutShots) {
	const struct {
		int fired;
		int hit;
		const char *text;
	} cases[] = {{0, 0, "Hit % 0.0"}, {8, 3, "Hit % 37.5"}, {4, 4, "Hit % 100.0"}};
	for (const auto &c : cases) {
		player->shotsFired = c.fired;
		player->shotsHit = c.hit;
		player->UpdateHudFrame();
		EXPECT_EQ(hud.state.GetString("projectilepct"), axStr(c.text)) << c.fired;
	}
	EXPECT_EQ(hud.state.GetString("hudLag"), axStr("0"));
}

TEST_F(PlayerHudTest, SevenPickupsInOneFrameShowFiveThenTwoAfterThePause) {
	const int start = gameLocal.time + 1000;
	for (int i = 1; i <= 7; i++) {
		player->inventory.AddPickupNotice(axStr::FormatRotating("Item %d", i), "");
	}
	// One frame fills the five slots, and the two notices left over stay queued.
	HudFrameAt(start);
	EXPECT_EQ(Pickups(), (std::vector<std::string>{"itemPickup1 Item 1", "itemPickup2 Item 2", "itemPickup3 Item 3",
							 "itemPickup4 Item 4", "itemPickup5 Item 5"}));
	EXPECT_EQ(player->inventory.pickupNotices.Num(), 2);
	hud.events.clear();
	// Each notice shown adds 400 ms of pause, so five hold the queue for 2000 ms. The end itself
	// still waits; the update 16 ms later shows the rest, numbered from slot 1 again.
	HudFrameAt(start + 2000);
	EXPECT_TRUE(Pickups().empty());
	HudFrameAt(start + 2016);
	EXPECT_EQ(Pickups(), (std::vector<std::string>{"itemPickup1 Item 6", "itemPickup2 Item 7"}));
	EXPECT_EQ(player->inventory.pickupNotices.Num(), 0);
}

TEST_F(PlayerHudTest, APickupDuringTheNoticePauseWaitsFourHundredMilliseconds) {
	const int start = gameLocal.time + 1000;
	player->inventory.AddPickupNotice("Cells", "");
	HudFrameAt(start);
	player->inventory.AddPickupNotice("Rifle", "");
	HudFrameAt(start + 100);
	// Exactly 400 ms is still inside the pause of the one notice shown, so the second waits for
	// the next update and then takes slot 2.
	HudFrameAt(start + 400);
	EXPECT_EQ(Pickups(), (std::vector<std::string>{"itemPickup1 Cells"}));
	HudFrameAt(start + 416);
	EXPECT_EQ(Pickups(), (std::vector<std::string>{"itemPickup1 Cells", "itemPickup2 Rifle"}));

	// More than two seconds after the last wait the slots start again at 1.
	hud.events.clear();
	player->inventory.AddPickupNotice("Armor", "");
	// The second notice appeared at start + 416 and its pause ends 400 ms later; 2001 ms more is
	// just past the two seconds.
	HudFrameAt(start + 416 + 400 + 2001);
	EXPECT_EQ(Pickups(), (std::vector<std::string>{"itemPickup1 Armor"}));
}

TEST_F(PlayerHudTest, AHitFlashesTheCrossHairAndFlipsTheToggleOncePerTime) {
	axStateGui cursor("guis/cursor.gui");
	player->cursorGui = &cursor;
	player->RegisterHit(500);
	// A repeated hit at the same time raises the event again but must not flip the toggle, as a
	// second flip would undo the first.
	player->RegisterHit(500);
	EXPECT_TRUE(player->lastHitToggle);
	EXPECT_EQ(player->lastHitTime, 500);
	EXPECT_EQ(std::count(cursor.events.begin(), cursor.events.end(), "hitTime"), 2);
	// An earlier time is accepted too: the stored hit time simply becomes 0.
	player->RegisterHit(0);
	EXPECT_EQ(player->lastHitTime, 0);
	player->cursorGui = nullptr;
}

// A render world whose every GUI trace hits the middle of the first GUI.
class axGuiHitWorld : public axNullRenderWorld {
public:
	// The hit ignores the trace's arguments, so the player's view direction does not matter. The
	// last value counts GUIs from one: 1 stands for gui[0].
	guiHit_t GuiTrace(int, const axVec3 &, const axVec3 &) const override { return {0.5f, 0.5f, 1}; }
};

TEST_F(PlayerHudTest, TheAimedWorldGuiTakesTheFocusAndAPickupItemNever) {
	axGuiHitWorld world;
	gameLocal.gameRenderWorld = &world;
	// The same panel is spawned first as an inventory item, which must not take the focus, and
	// then as a plain one, which must.
	for (const char *item : {"1", "0"}) {
		axDict args;
		args.Set("classname", "func_static");
		args.Set("origin", "-260 0 68");
		args.Set("mins", "-8 -8 -8");
		args.Set("maxs", "8 8 8");
		args.Set("solid", "1");
		args.Set("inv_item", item);
		args.Set("gui_parm1", "Panel");
		axEntity *panel = nullptr;
		ASSERT_TRUE(gameLocal.SpawnEntityDef(args, &panel));
		axStateGui gui("guis/panel.gui");
		panel->GetRenderEntity()->gui[0] = &gui;
		// Each pass starts without a focus time left over from before.
		player->focusTime = 0;
		player->UpdateGuiFocus();
		if (item[0] == '1') {
			EXPECT_EQ(player->focusGui, nullptr);
		} else {
			EXPECT_EQ(player->focusGui, &gui);
			EXPECT_EQ(player->focusGuiEntity.GetEntity(), panel);
			// The focus is given a time 500 ms ahead of the present one.
			EXPECT_EQ(player->focusTime, gameLocal.time + 500);
			EXPECT_EQ(gui.state.GetString("player_health"), axStr("100"));
			// The GUI receives the panel's own spawn argument along with the player's health and
			// inventory count.
			EXPECT_EQ(gui.state.GetString("gui_parm1"), axStr("Panel"));
			EXPECT_EQ(gui.state.GetInt("inv_count"), 0);
		}
		// The GUI is local to this pass, so the panel lets go of it before it goes out of scope.
		// The player's focus is cleared before the panel it may refer to is deleted.
		panel->GetRenderEntity()->gui[0] = nullptr;
		player->ClearFocus();
		delete panel;
	}
	gameLocal.gameRenderWorld = nullptr;
}

// Kills fill an owned spirit orb with souls up to what the player may
// carry; the one that fills it tells the HUD and sounds. Without the orb a
// kill only counts.
TEST_F(PlayerHudTest, EachKillGivesAnOwnedSpiritOrbASoulUpToItsCapacity) {
	const int souls = axInventory::AmmoTypeForName("ammo_souls");
	const auto readies = [&] { return std::count(hud.events.begin(), hud.events.end(), "spiritOrbReady"); };
	// The capacity is read from the player's spawn arguments; two makes the orb full on the second
	// soul.
	player->spawnArgs.Set("max_ammo_souls", "2");
	player->spiritOrbSlot = 3;
	player->CountMonsterKill();
	EXPECT_EQ(player->inventory.ammo[souls], 0) << "the orb is not owned";
	// Owning the weapon in slot 3 means bit 3 of the weapon bits, the value 8.
	player->inventory.weaponBits |= 1 << 3;
	// Taken after the kill made without the orb, so the later total is three higher.
	const int kills = player->inventory.monstersKilled;
	// The third kill finds the orb full: it adds no soul and no second ready event, yet still
	// counts as a kill.
	for (const int expected : {1, 2, 2}) {
		player->CountMonsterKill();
		EXPECT_EQ(player->inventory.ammo[souls], expected);
		EXPECT_EQ(readies(), expected == 2 ? 1 : 0);
	}
	EXPECT_EQ(player->inventory.monstersKilled, kills + 3);
	EXPECT_TRUE(player->SpiritOrbCharged());
	// A backpack's capacity is another key.
	player->extraAmmo = true;
	player->spawnArgs.Set("backpack_max_ammo_souls", "3");
	// The limit is now 3, so the orb holding 2 takes one more soul, fills again and raises the
	// ready event a second time.
	player->CountMonsterKill();
	EXPECT_EQ(player->inventory.ammo[souls], 3);
	EXPECT_EQ(readies(), 2);
}

} // namespace
