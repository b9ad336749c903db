// The shipped arcade GUIs, their materials, sounds and levels.
#include <gtest/gtest.h>

#include <string>

#include "framework/decl/DeclManager.h"
#include "gui/arcade/BOBrick.h"
#include "gui/arcade/BOEntity.h"
#include "gui/arcade/GameBearShootWindow.h"
#include "gui/arcade/GameBustOutWindow.h"
#include "gui/arcade/GameSSDWindow.h"
#include "tests/gui/arcade/ArcadeTest.h"
#include "tests/support/ShippedData.h"

namespace {

const char *const shippedGuis[] = {"guis/arcade/bearshoot.gui", "guis/arcade/bustout.gui", "guis/arcade/ssd.gui"};

} // namespace

// The arcade games' data as the base pak ships it.
class ArcadeDataTest : public ArcadeTest {
protected:
	void SetUp() override {
		// The files are added before the base SetUp runs, so that whatever it reads from the file
		// system finds them.
		for (const char *path : {"materials/arcade.mtr", "sound/arcade.sndshd"}) {
			files.AddFile(path, ShippedSourceFile(path));
		}
		for (int level = 1; level <= 3; level++) {
			const std::string path = "guis/assets/bustout/level" + std::to_string(level) + ".tga";
			files.AddFile(path, ShippedGeneratedFile(path));
		}
		ArcadeTest::SetUp();
	}
	// The GUI is loaded from the source text but under its shipped path, so messages about it
	// carry that name.
	axUserInterfaceLocal *Shipped(const char *path) { return Load(ShippedSourceFile(path).c_str(), path); }
};

TEST_F(ArcadeDataTest, EachGuiHoldsItsGameAndLoadsWithoutAWarning) {
	for (const char *path : shippedGuis) {
		SCOPED_TRACE(path);
		// Drops the output of the setup and of the GUI before, so that each GUI answers only for
		// its own messages.
		common->Clear();
		axUserInterfaceLocal *ui = Shipped(path);
		ASSERT_NE(ui, nullptr);
		EXPECT_EQ(Warnings(), "");
		EXPECT_EQ(common->printed, "");
		axWindow *game = Win(ui, "Game");
		// Passes for any of the three game types and doesn't tie a path to one of them. A missing
		// "Game" window fails too, since a cast of null gives null.
		EXPECT_TRUE(dynamic_cast<axGameBearShootWindow *>(game) || dynamic_cast<axGameBustOutWindow *>(game) ||
			dynamic_cast<axGameSSDWindow *>(game));
	}
}

TEST_F(ArcadeDataTest, EveryMaterialAndSoundTheGamesNameIsDefined) {
	// This list and the one of sounds are kept by hand, so a name added to a game has to be added
	// here to be covered.
	const char *const materials[] = {"game/bearshoot/turret", "game/bearshoot/turret_base", "game/bearshoot/bear",
		"game/bearshoot/helicopter", "game/bearshoot/helicopter_broken", "game/bearshoot/goal",
		"game/bearshoot/goal_dead", "game/bearshoot/wind", "game/bearshoot/gun_blast", "game/bustout/ball",
		"game/bustout/paddle", "game/bustout/doublepaddle", "game/bustout/powerup_bigpaddle",
		"game/bustout/powerup_multiball", "game/bustout/brick", "game/SSD/asteroid", "game/SSD/astronaut",
		"game/SSD/fball", "game/SSD/teleport", "game/SSD/crosshair_standard", "game/SSD/crosshair_super",
		"game/SSD/powerupHealthClosed", "game/SSD/powerupHealthOpen", "game/SSD/powerupSuperBlasterClosed",
		"game/SSD/powerupSuperBlasterOpen", "game/SSD/powerupNukeClosed", "game/SSD/powerupNukeOpen",
		"game/SSD/powerupRescueClosed", "game/SSD/powerupRescueOpen", "game/SSD/powerupBonusPointsClosed",
		"game/SSD/powerupBonusPointsOpen", "game/SSD/powerupDamageClosed", "game/SSD/powerupDamageOpen",
		"textures/common/nodraw"};
	for (const char *name : materials) {
		// The false asks for no default in place of a missing material, so an undefined name comes
		// back as null. IsImplicit then catches an entry that exists without a definition in a
		// file.
		const axDecl *decl = declManager->FindType(DECL_MATERIAL, name, false);
		ASSERT_NE(decl, nullptr) << name;
		EXPECT_FALSE(decl->IsImplicit()) << name;
	}
	const char *const sounds[] = {"beargroan", "captainshoot", "balloonpop", "levelcomplete1", "ballbounce",
		"brickhit", "missedball", "sadsound", "extraball", "powerup", "blaster", "capture", "explode"};
	for (const char *name : sounds) {
		// The list leaves out the common prefix: "beargroan" is looked up as "arcade_beargroan".
		const axDecl *decl = declManager->FindType(DECL_SOUND, (std::string("arcade_") + name).c_str(), false);
		ASSERT_NE(decl, nullptr) << name;
		EXPECT_FALSE(decl->IsImplicit()) << name;
	}
	EXPECT_EQ(Warnings(), "");
}

TEST_F(ArcadeDataTest, TheLevelsHoldPlainAndPowerUpBricks) {
	axUserInterfaceLocal *ui = Shipped("guis/arcade/bustout.gui");
	ASSERT_NE(ui, nullptr);
	// Shipped only returns the GUI, while Frame draws the fixture's gui, so it has to be set by
	// hand.
	gui = ui;
	axGameBustOutWindow *game = dynamic_cast<axGameBustOutWindow *>(Win(ui, "Game"));
	ASSERT_NE(game, nullptr);
	// The levels are already counted once the GUI is loaded, before any frame is drawn.
	EXPECT_EQ(game->levelsLoaded, 3);
	EXPECT_TRUE(TestCommon().devWarnings.empty());
	// The first level starts with the new game and the later ones with onNewLevel. Both are only
	// flags, which the window acts on in the next Frame.
	game->onNewGame.Assign(true);
	for (int level = 1; level <= 3; level++) {
		SCOPED_TRACE(level);
		if (level > 1) {
			game->onNewLevel.Assign(true);
		}
		Frame();
		// Indexed by the brick's power-up value, so the three kinds must have the values 0 to 2; a
		// further kind needs a larger array.
		int kinds[3] = {};
		for (const axList<BOBrick *> &row : game->board) {
			for (int i = 0; i < row.Num(); i++) {
				kinds[row[i]->powerup]++;
			}
		}
		EXPECT_GT(kinds[POWERUP_NONE], 0);
		EXPECT_GT(kinds[POWERUP_BIGPADDLE], 0);
		EXPECT_GT(kinds[POWERUP_MULTIBALL], 0);
	}
}

TEST_F(ArcadeDataTest, TextWindowsShowEveryStateKeyTheGamesWrite) {
	struct keys_t {
		const char *gui;
		std::vector<const char *> keys;
	} const guis[] = {
		{"guis/arcade/bearshoot.gui", {"player_score", "current_level", "time_remaining"}},
		{"guis/arcade/bustout.gui", {"player_score", "balls_remaining", "current_level", "next_ball_score"}},
		{"guis/arcade/ssd.gui", {"player_score", "player_health", "nextLevel", "currentLevel", "player_accuracy",
			"save_accuracy", "target_info", "player_prebonusscore", "level_complete", "super_blaster_time",
			"player_accuracy_score", "save_accuracy_score"}},
	};
	for (const keys_t &g : guis) {
		// This is a plain search of the text, so the GUI must write the key as text
		// "gui::player_score" with one space. The closing quote matters: without it
		// "player_accuracy" would be satisfied by "player_accuracy_score".
		const std::string text = ShippedSourceFile(g.gui);
		for (const char *key : g.keys) {
			EXPECT_NE(text.find(std::string("text \"gui::") + key + "\""), std::string::npos) << g.gui << ": " << key;
		}
	}
}
