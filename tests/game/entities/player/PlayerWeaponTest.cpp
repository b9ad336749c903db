// The player's choice of weapon: slots, ammunition, toggles and cycling.
#include "game/GameWorld.h"
#include "tests/game/entities/entity/EntityTest.h"
#include "tests/game/entities/player/PlayerLevelTest.h"
#include "platform/Input.h"
#include "platform/KeyNum.h"
#include "tests/support/StateKeysGui.h"

#include <algorithm>
#include <string>

#include "game/entities/weapon/Weapon.h"

namespace {

// Weapons of two ammunition types, one without any, and a PDA slot.
const char WEAPON_DEFS[] = "entityDef ammo_types { \"ammo_cells\" \"1\" \"ammo_shells\" \"2\" }\n"
						   "entityDef weapon_fists { }\n"
						   "entityDef weapon_cells { \"ammoType\" \"ammo_cells\" \"ammoRequired\" \"1\" }\n"
						   "entityDef weapon_shells { \"ammoType\" \"ammo_shells\" \"ammoRequired\" \"2\" }\n"
						   "entityDef weapon_pda { }\n"
						   "entityDef weapon_still { \"weapon_scriptobject\" \"weapon_still\" }\n";

// The script of a weapon that only stands in the hand.
const char STILL_WEAPON_SCRIPT[] =
	"object weapon_still {\n"
	"	boolean WEAPON_ATTACK; boolean WEAPON_RELOAD; boolean WEAPON_NETRELOAD; boolean WEAPON_NETENDRELOAD;\n"
	"	boolean WEAPON_NETFIRING; boolean WEAPON_RAISEWEAPON; boolean WEAPON_LOWERWEAPON; void init();\n"
	"};\n"
	"void weapon_still::init() { }\n";

// The player with fists in slot 0, cells in 1, shells in 2, another cells
// weapon that toggles in 3 and the PDA in 4; its HUD records what it is told.
class PlayerWeaponTest : public axPlayerLevelTest {
protected:
	void SetUp() override {
		// Before the least definitions, whose empty ammunition types it replaces.
		fs.AddFile("def/ammo_test.def", WEAPON_DEFS);
		axPlayerLevelTest::SetUp();
		StartRoom();
		const char *const classes[] = {"weapon_fists", "weapon_cells", "weapon_shells", "weapon_cells", "weapon_pda"};
		for (int slot = 0; slot < 5; slot++) {
			player->spawnArgs.Set(axStr::FormatRotating("def_weapon%d", slot), classes[slot]);
		}
		player->spawnArgs.Set("weapon3_toggle", "1");
		player->spawnArgs.Set("text_infoTitle", "No PDA");
		player->spawnArgs.Set("text_noPDA", "You have no PDA.");
		player->fistsSlot = 0;
		player->pdaSlot = 4;
		player->hud = &hud;
		player->idealWeapon = player->currentWeapon = player->previousWeapon = -1;
	}
	void TearDown() override {
		player->hud = nullptr;
		axPlayerLevelTest::TearDown();
	}
	void AddGameFiles() override { fs.AddFile(LEAST_SCRIPT_MAIN_PATH, std::string("void vorn_main() {}\n") + STILL_WEAPON_SCRIPT); }
	// Owns the slots given.
	void Own(std::initializer_list<int> slots) {
		player->inventory.weaponBits = 0;
		for (int slot : slots) {
			player->inventory.weaponBits |= 1 << slot;
		}
	}
	int Changes() const { return static_cast<int>(std::count(hud.events.begin(), hud.events.end(), "weaponChange")); }
	void Cells(int count) { player->inventory.ammo[1] = count; }
	void Shells(int count) { player->inventory.ammo[2] = count; }

	axStateGui hud{"guis/hud.gui"};
};

TEST_F(PlayerWeaponTest, TheAutomaticChoiceTakesTheHighestBestSlotWithAmmunitionElseSlotZero) {
	const struct {
		int cells;
		int shells;
		const char *bestKeys;
		int chosen;
	} cases[] = {
		{5, 4, "12", 2},
		{5, 1, "12", 1},	// one shell is less than a shot of two
		{5, 4, "1", 1},		// slot 2 may not be chosen automatically
		{0, 1, "12", 0},	// nothing qualifies: slot 0, which is not owned
		{-1, 0, "12", 1},	// a negative count is unlimited
	};
	for (const auto &c : cases) {
		Own({1, 2});
		Cells(c.cells);
		Shells(c.shells);
		player->spawnArgs.Set("weapon1_best", std::strchr(c.bestKeys, '1') ? "1" : "0");
		player->spawnArgs.Set("weapon2_best", std::strchr(c.bestKeys, '2') ? "1" : "0");
		hud.events.clear();
		player->SelectBestWeapon();
		EXPECT_EQ(player->idealWeapon, c.chosen) << c.cells << " " << c.shells << " " << c.bestKeys;
		EXPECT_EQ(player->weaponChoiceTime, gameLocal.time + 150);
		EXPECT_EQ(Changes(), 1);
		EXPECT_EQ(hud.state.GetInt(axStr::FormatRotating("weapon%d", c.chosen)), c.chosen == 0 ? 0 : 2);
	}
}

TEST_F(PlayerWeaponTest, WithoutAWeaponInSlotZeroTheDryWeaponStaysWanted) {
	Own({1});
	Cells(0);
	player->spawnArgs.Set("weapon1_best", "1");
	player->spawnArgs.Set("def_weapon0", "");
	player->idealWeapon = 1;
	player->SelectBestWeapon();
	EXPECT_EQ(player->idealWeapon, 1);
	EXPECT_EQ(Changes(), 0);
}

TEST_F(PlayerWeaponTest, SelectingTheWantedToggleWeaponGoesBackUnlessThePreviousOneIsDry) {
	Own({1, 2, 3});
	Cells(5);
	Shells(0);
	player->previousWeapon = 1;
	player->idealWeapon = 3;
	player->SelectWeapon(3, false);
	EXPECT_EQ(player->idealWeapon, 1);
	EXPECT_EQ(Changes(), 1);

	// The previous weapon has no shells and may not be empty.
	player->previousWeapon = 2;
	player->idealWeapon = 3;
	player->SelectWeapon(3, false);
	EXPECT_EQ(player->idealWeapon, 3);
	player->spawnArgs.Set("weapon2_allowempty", "1");
	player->SelectWeapon(3, false);
	EXPECT_EQ(player->idealWeapon, 2);
	EXPECT_EQ(Changes(), 2);
}

TEST_F(PlayerWeaponTest, SelectionRefusesUnownedDryAndUndefinedSlots) {
	Own({1, 2});
	Cells(5);
	Shells(0);
	player->idealWeapon = 1;
	const struct {
		int slot;
		bool force;
		int ideal;
		const char *printed;
	} cases[] = {
		{3, false, 1, ""},				   // not owned
		{3, true, 3, ""},				   // forced
		{2, false, 3, ""},				   // no shells
		{9, true, 3, "Invalid weapon\n"},  // no definition
		{16, true, 3, ""},				   // beyond the slots
		{1, false, 1, ""},
	};
	for (const auto &c : cases) {
		common->printed.clear();
		player->SelectWeapon(c.slot, c.force);
		EXPECT_EQ(player->idealWeapon, c.ideal) << c.slot;
		EXPECT_EQ(common->printed, c.printed) << c.slot;
	}
}

TEST_F(PlayerWeaponTest, ThePdaSlotWithoutAPdaShowsTheTipOnce) {
	Own({1, 4});
	player->idealWeapon = 1;
	player->SelectWeapon(4, true);
	EXPECT_EQ(player->idealWeapon, 1);
	EXPECT_TRUE(player->tipUp);
	EXPECT_EQ(hud.state.GetString("tiptitle"), axStr("No PDA"));
	EXPECT_EQ(hud.state.GetString("tip"), axStr("You have no PDA."));
	hud.state.Set("tip", "");
	player->SelectWeapon(4, true);
	EXPECT_EQ(std::count(hud.events.begin(), hud.events.end(), "tipWindowUp"), 1);
	EXPECT_EQ(hud.state.GetString("tip"), axStr(""));
	player->HideTip();
	EXPECT_FALSE(player->tipUp);
	EXPECT_EQ(hud.events.back(), "tipWindowDown");
}

TEST_F(PlayerWeaponTest, CyclingSkipsToTheNextQualifyingSlotAndKeepsTheWishWithoutOne) {
	for (int slot = 0; slot < 4; slot++) {
		player->spawnArgs.Set(axStr::FormatRotating("weapon%d_cycle", slot), "1");
	}
	Own({0, 1, 2, 3});
	Cells(5);
	Shells(0);
	const struct {
		int step;
		int ideal;
		int current;
		int after;
		int changes;
	} cases[] = {
		{1, 1, 1, 3, 1},	// shells are dry: past slot 2 to slot 3
		{1, 3, 3, 0, 1},	// round past 15 to 0
		{-1, 0, 0, 3, 1},	// backwards before 0 comes 15, then down to 3
		{1, 0, 1, 0, 0},	// finds the slot in hand: nothing changes
	};
	for (const auto &c : cases) {
		player->idealWeapon = c.ideal;
		player->currentWeapon = c.current;
		hud.events.clear();
		if (c.step > 0) {
			player->CycleWeaponNext();
		} else {
			player->CycleWeaponPrev();
		}
		EXPECT_EQ(player->idealWeapon, c.after) << c.ideal << " " << c.step;
		EXPECT_EQ(Changes(), c.changes) << c.ideal << " " << c.step;
	}
	// No slot cycles: the search ends and the wish stays.
	for (int slot = 0; slot < 4; slot++) {
		player->spawnArgs.Set(axStr::FormatRotating("weapon%d_cycle", slot), "0");
	}
	player->idealWeapon = 2;
	hud.events.clear();
	player->CycleWeaponNext();
	EXPECT_EQ(player->idealWeapon, 2);
	EXPECT_EQ(Changes(), 0);
}

TEST_F(PlayerWeaponTest, ImpulsesSelectAndCycleAndANoWeaponsLevelAlternatesTheFists) {
	player->spawnArgs.Set("weapon1_cycle", "1");
	player->spawnArgs.Set("weapon2_cycle", "1");
	Own({0, 1, 2});
	Cells(5);
	Shells(4);
	player->PerformImpulse(1);
	EXPECT_EQ(player->idealWeapon, 1);
	player->PerformImpulse(14);
	EXPECT_EQ(player->idealWeapon, 2);
	player->PerformImpulse(15);
	EXPECT_EQ(player->idealWeapon, 1);

	gameLocal.world->spawnArgs.Set("no_Weapons", "1");
	player->weaponHidden = false;
	player->SelectWeapon(2, false);
	EXPECT_TRUE(player->weaponHidden);
	EXPECT_EQ(player->idealWeapon, 0);
	player->SelectWeapon(2, false);
	EXPECT_FALSE(player->weaponHidden);
	// Cycling is refused on such a level.
	player->PerformImpulse(14);
	EXPECT_EQ(player->idealWeapon, 0);
	gameLocal.world->spawnArgs.Set("no_Weapons", "0");
}

TEST_F(PlayerWeaponTest, TheHudMarksOwnedSlotsAndTheWantedOne) {
	Own({0, 2});
	player->idealWeapon = 2;
	player->RefreshWeaponHud(false);
	EXPECT_EQ(hud.state.GetInt("weapon0"), 1);
	EXPECT_EQ(hud.state.GetInt("weapon1"), 0);
	EXPECT_EQ(hud.state.GetInt("weapon2"), 2);
	EXPECT_EQ(Changes(), 0);
	EXPECT_EQ(player->SlotForWeapon("weapon_cells"), 1);
	EXPECT_EQ(player->SlotForWeapon("weapon_none"), -1);
}

} // namespace

namespace {

TEST_F(PlayerWeaponTest, AWantedSlotThePlayerDoesNotOwnIsNotTakenInHand) {
	Own({});
	player->idealWeapon = 1;
	Frames(3);
	ASSERT_NE(player->GetWeapon(), nullptr);
	EXPECT_FALSE(player->GetWeapon()->IsLinked());
	EXPECT_EQ(player->currentWeapon, -1);
	EXPECT_TRUE(common->errors.empty());
}

} // namespace

namespace {

// A screen that records the first mouse button as it is handed over.
class ClickRecordingGui : public axStateKeysGui {
public:
	const char *HandleEvent(const sysEvent_t *event, int, bool *) override {
		if (event->type == SE_KEY && event->value == K_MOUSE1) {
			clicks += event->value2 ? "down " : "up ";
		}
		return "";
	}
	std::string clicks;
};

// The statistics screen takes a press: it follows the button as it is,
// and the weapon never sees the press, neither while the screen is up nor
// once it has gone with the button still held; a new press is the
// weapon's again.
TEST_F(PlayerWeaponTest, APressAScreenTakesIsTheScreensUntilLetGo) {
	player->spawnArgs.Set("def_weapon5", "weapon_still");
	Own({5});
	player->idealWeapon = 5;
	Frames(5);
	ClickRecordingGui screen;
	player->statsGui = &screen;
	player->statsScreenOpen = true;
	cmd.buttons = BUTTON_ATTACK;
	Frames(4);
	EXPECT_EQ(player->GetUserCmd().buttons & BUTTON_ATTACK, 0);
	cmd.buttons = 0;
	Frames(2);
	cmd.buttons = BUTTON_ATTACK;
	Frames(1);
	EXPECT_EQ(screen.clicks, "down up down ");
	// The screen goes at the press; the button is held on.
	player->statsScreenOpen = false;
	player->statsGui = nullptr;
	Frames(3);
	EXPECT_EQ(player->GetUserCmd().buttons & BUTTON_ATTACK, 0);
	cmd.buttons = 0;
	Frames(1);
	cmd.buttons = BUTTON_ATTACK;
	Frames(1);
	EXPECT_EQ(player->GetUserCmd().buttons & BUTTON_ATTACK, BUTTON_ATTACK);
}

} // namespace
