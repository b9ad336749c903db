// The player's commands: toggles, setviewpos, god, weapon splats and give.
#include "framework/CmdSystem.h"
#include "framework/decl/DeclSkin.h"
#include "game/GameWorld.h"
#include "game/entities/weapon/Weapon.h"
#include "tests/game/entities/player/PlayerLevelTest.h"

namespace {

// Runs the player's console commands and checks the printed text together with the player's
// health, position, view and inventory. Run returns only the output of its own command, and the
// effect on the player can be looked at straight afterwards. StartRoom has to come first, because
// it brings up the level and the player; several tests then advance some frames before the
// command. What a command changes lasts within that level, so later steps build on earlier ones.
class PlayerCommandsTest : public axPlayerLevelTest {
protected:
	// The lines the command printed.
	std::string Run(const char *line) {
		// Output of earlier commands is dropped first, or the result would carry their lines too.
		common->Clear();
		// CMD_EXEC_NOW runs the command before the call returns, so the text is complete on the
		// next line.
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, line);
		return common->printed;
	}
};

TEST_F(PlayerCommandsTest, TogglesAndUsagesWordForWord) {
	StartRoom();
	// The rows run in order on one player. Each toggle comes twice, on and then off, so no mode is
	// left on for the rows after it. The values nan and inf are refused with the same usage text
	// as a missing argument.
	const struct {
		const char *line;
		const char *printed;
	} cases[] = {
		{"god", "godmode ON\n"},
		{"god", "godmode OFF\n"},
		{"notarget", "notarget ON\n"},
		{"notarget", "notarget OFF\n"},
		{"noclip", "noclip ON\n"},
		{"noclip", "noclip OFF\n"},
		{"setviewpos 1 2", "usage: setviewpos <x> <y> <z> <yaw>\n"},
		{"setviewpos nan 0 68", "usage: setviewpos <x> <y> <z> <yaw>\n"},
		{"setviewpos 0 0 68 inf", "usage: setviewpos <x> <y> <z> <yaw>\n"},
		{"teleport", "usage: teleport <name of entity to teleport to>\n"},
		{"teleport nowhere", "entity not found\n"},
		{"playerModel", "usage: playerModel <modelname>\n"},
		{"testDamage", "usage: testDamage <damageDefName> [angle]\n"},
		{"testDamage damage_nowhere", "Unknown damageDef 'damage_nowhere'\n"},
		{"give nothing_known", "unknown item\n"},
		{"give all", ""},
	};
	for (const auto &c : cases) {
		EXPECT_EQ(Run(c.line), c.printed) << c.line;
	}
	// Refused coordinates leave the player where it stood.
	EXPECT_NEAR(Origin().x, -300.0f, 0.01f);
	// Every slot is given, and the precache drops those that name no weapon.
	EXPECT_EQ(player->inventory.weaponBits, 0);
}

TEST_F(PlayerCommandsTest, SetviewposNamesTheEyeAndWhereReportsIt) {
	StartRoom();
	Frames(2);
	Run("setviewpos 0 0 68");
	// The command's z is the height of the eye: 68 puts the origin at 0.25, so the two differ by
	// 67.75.
	EXPECT_NEAR(Origin().z, 0.25f, 0.01f);
	Run("setviewpos 100 50 168 90");
	Frames(1);
	EXPECT_NEAR(Origin().x, 100.0f, 0.01f);
	EXPECT_NEAR(player->GetViewAngles().yaw, 90.0f, 0.01f);
	const std::string where = Run("where");
	// Only x and y are compared. The player was put about 100 units up and a frame has run since,
	// so the height is left open.
	EXPECT_EQ(where.substr(0, 8), "(100 50 ") << where;
	EXPECT_NE(where.find(") 90.0\n"), std::string::npos) << where;
}

TEST_F(PlayerCommandsTest, GodModeKeepsTheHealthOfATestDamage) {
	StartRoom();
	Frames(10);
	Run("testDamage damage_ten 90");
	// God mode is still off here; testDamage leaves the health at 100 all the same.
	EXPECT_EQ(player->health, 100);
	Run("god");
	// 60 rather than 100 tells health that was kept from health that was set back to full.
	player->health = 60;
	player->Damage(nullptr, nullptr, axVec3(0.0f, 0.0f, -1.0f), "damage_ten", 1.0f, -1);
	EXPECT_EQ(player->health, 60);
	// This gets through god mode, which is still on.
	Run("kill");
	EXPECT_LE(player->health, 0);
}

TEST_F(PlayerCommandsTest, TestDeathKillsAndWithAnArgumentGibs) {
	const char *gibSkin = "skins/test_gibbed";
	const struct {
		const char *line;
		bool gibbed;
	} cases[] = {{"testDeath", false}, {"testDeath gib", true}};
	for (const auto &c : cases) {
		// A new room for each case, since the one before left its player dead.
		StartRoom();
		Frames(2);
		player->spawnArgs.Set("skin_dropgib", gibSkin);
		Run(c.line);
		EXPECT_LE(player->health, 0) << c.line;
		const axDeclSkin *skin = player->GetSkin();
		// GetSkin may give null, so the pointer is tested before the name is read. Comparing with
		// gibbed checks both ways: the plain death must not end in this skin.
		EXPECT_EQ(skin && !std::strcmp(skin->GetName(), gibSkin), c.gibbed) << c.line;
	}
}

TEST_F(PlayerCommandsTest, WeaponSplatSplatsTheWeaponInHandOnce) {
	StartRoom();
	Frames(1);
	axWeapon *weapon = player->GetWeapon();
	ASSERT_NE(weapon, nullptr);
	EXPECT_EQ(Run("weaponSplat"), "");
	// A weapon already splatted answers at once.
	EXPECT_TRUE(weapon->BloodSplat(2.0f));
}

TEST_F(PlayerCommandsTest, GiveFillsAmmunitionAndHandsOutPowerUps) {
	StartRoom();
	// Two limits for the same ammunition: 100 alone and 300 with the backpack. The first give
	// stops at 100, the one for everything reaches 300.
	player->spawnArgs.Set("max_ammo_cells", "100");
	player->spawnArgs.Set("backpack_max_ammo_cells", "300");
	// A fixed time makes the end of a power-up predictable: 1000 plus 30000 milliseconds is 31000.
	gameLocal.time = 1000;
	Run("give ammo");
	EXPECT_EQ(player->inventory.ammo[1], 100);
	Run("give berserk");
	Run("give invis");
	EXPECT_TRUE(player->PowerUpActive(POWERUP_BERSERK));
	EXPECT_TRUE(player->PowerUpActive(POWERUP_INVISIBILITY));
	EXPECT_EQ(player->inventory.powerUpEndTime[POWERUP_INVISIBILITY], 31000);
	// Everything comes with the backpack's limits.
	player->inventory.armor = 0;
	EXPECT_EQ(Run("give all"), "");
	EXPECT_TRUE(player->extraAmmo);
	EXPECT_EQ(player->inventory.ammo[1], 300);
	EXPECT_EQ(player->inventory.armor, player->inventory.maxArmor);
}

// The item prefixes keep their letter case: an upper-case name is no weapon
// and leaves a level without weapons as it is.
TEST_F(PlayerCommandsTest, OnlyALowerCaseWeaponNameOpensALevelWithoutWeapons) {
	StartRoom("-300 0 0", "0", {{"no_Weapons", "1"}});
	ASSERT_NE(gameLocal.world, nullptr);
	EXPECT_EQ(Run("give WEAPON_NONE"), "unknown item\n");
	EXPECT_EQ(gameLocal.world->spawnArgs.GetInt("no_Weapons"), 1);
	EXPECT_EQ(Run("give weapon_none").find("unknown item"), std::string::npos);
	// Compared as text, which tells a key set to 0 from one that was removed.
	EXPECT_STREQ(gameLocal.world->spawnArgs.GetString("no_Weapons"), "0");
}

TEST_F(PlayerCommandsTest, GiveHandsOverAPdaAndAVideoDisc) {
	StartRoom();
	EXPECT_EQ(Run("give video vid_one"), "");
	EXPECT_EQ(Run("give pda"), "");
	ASSERT_EQ(player->inventory.pdas.Num(), 1);
	// Without a name the command hands over the PDA called personal.
	EXPECT_EQ(player->inventory.pdas[0], "personal");
	EXPECT_EQ(player->inventory.videos.Num(), 1);
	EXPECT_EQ(player->inventory.videos[0], "vid_one");
	// A PDA is nothing "give all" hands out.
	Run("give all");
	EXPECT_EQ(player->inventory.pdas.Num(), 1);
}

} // namespace
