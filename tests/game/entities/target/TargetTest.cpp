// Targets: shader time, removal, damage, doors, level triggers and weapons.
#include "framework/decl/DeclPDA.h"
#include "game/GameWorld.h"
#include "game/entities/mover/Door.h"
#include "game/entities/player/Player.h"
#include "game/entities/target/Target.h"
#include "game/framework/Event.h"
#include "game/framework/GameCVars.h"
#include "lib/core/Exception.h"
#include "tests/game/entities/trigger/TriggerTest.h"

namespace {

// Runs targets in small levels built from map text, activates them and checks what changed in the
// world, the player or the game's state. StartTarget makes a level with one target named "tgt"
// aimed at the entity "log", and StartTargetWithPlayer adds client 0 to it. Tests that go through
// several cases shut the level down before the next one starts, so entity pointers, the player's
// included, belong to one level only. Variables, server info and PDA contents outlast a level, and
// the tests that change them put them back by hand.
class TargetTest : public axWorldEntityTest {
protected:
	// The files must be there before the base set-up runs. Of the three weapons only weapon_pulse
	// names an ammo type, which the weapon removal test relies on.
	void SetUp() override {
		fs.AddFile("newpdas/test.pda", "email mail_two { subject \"Hi\" }\n");
		fs.AddFile("def/target_weapons.def", "entityDef weapon_fists { }\n"
											 "entityDef weapon_pulse { \"ammoType\" \"ammo_cells\" }\n"
											 "entityDef weapon_orb { }\n");
		axWorldEntityTest::SetUp();
	}
	// The extra pairs are pasted into the target's map entity as they are, so callers pass
	// complete quoted keys and values.
	axEntity *StartTarget(const char *classname, const std::string &pairs = "") {
		StartLevel(MapEntity("\"classname\" \"info_player_start\" \"origin\" \"0 0 0\"") + MapEntity(std::string("\"classname\" \"") + classname + "\" \"name\" \"tgt\" \"target\" \"log\" " + pairs) +
			MapEntity("\"classname\" \"test_entity\" \"name\" \"other\" \"health\" \"20\""));
		// Google Test's fatal assertions cannot be used in a function that returns a value, so
		// this only records the failure, with the level's warnings, and null may be returned.
		EXPECT_NE(Find("tgt"), nullptr) << testing::PrintToString(Warnings());
		return Find("tgt");
	}
	// The target's level with the player of client 0 in it.
	axEntity *StartTargetWithPlayer(const char *classname, const std::string &pairs = "") {
		axEntity *target = StartTarget(classname, pairs);
		game->SpawnPlayer(0);
		// Fetched anew for each level, since the pointer from the level before is stale. A failure
		// here does not stop the caller, which is why the tests assert on it again.
		player = gameLocal.GetLocalPlayer();
		EXPECT_NE(player, nullptr);
		return target;
	}
	axPlayer *player = nullptr;
};

// The target writes the negated game time in seconds, so at 480 ms the chosen parm becomes -0.48.
// Indices 0 and 11 are the ends of the array; 12 and -1 lie just outside and must write nothing,
// which the table marks with an index no loop step matches.
TEST_F(TargetTest, GlobalShaderTimeSetsOnlyTheTwelveParms) {
	const struct {
		const char *parm;
		int index;
	} cases[] = {{"0", 0}, {"11", 11}, {"12", -1}, {"-1", -1}};
	for (const auto &c : cases) {
		axEntity *target = StartTarget("target_setglobalshadertime", std::string("\"globalParm\" \"") + c.parm + "\"");
		RunUntil(480);
		// Filled with a value the target cannot produce here, so a write to a wrong parm shows up.
		for (float &parm : gameLocal.globalShaderParms) {
			parm = 7.0f;
		}
		Activate(target);
		for (int i = 0; i < MAX_GLOBAL_SHADER_PARMS; i++) {
			EXPECT_FLOAT_EQ(gameLocal.globalShaderParms[i], i == c.index ? -0.48f : 7.0f) << c.parm << " " << i;
		}
		game->MapShutdown();
	}
}

TEST_F(TargetTest, RemoveTakesItsTargetsAndItselfShowWorksOnce) {
	axEntity *target = StartTarget("target_remove");
	Activate(target);
	// Removal is not immediate: the entities are gone only after a frame has run.
	game->RunFrame(nullptr);
	EXPECT_EQ(Find("log"), nullptr);
	EXPECT_EQ(Find("tgt"), nullptr);
	game->MapShutdown();

	target = StartTarget("target_show");
	// Hidden first, so that being visible afterwards is the target's doing.
	Find("log")->Hide();
	Activate(target);
	EXPECT_FALSE(Find("log")->IsHidden());
	game->RunFrame(nullptr);
	EXPECT_EQ(Find("tgt"), nullptr);
}

TEST_F(TargetTest, DamageSessionCommandShaderTimeAndStamina) {
	axEntity *target = StartTarget("target_damage");
	Find("log")->health = 10;
	// The entity takes damage only with this flag set; the hit then costs it three points, 10 down
	// to 7.
	Find("log")->flags.takedamage = true;
	Activate(target);
	EXPECT_EQ(Find("log")->health, 7);
	game->MapShutdown();

	target = StartTarget("target_sessionCommand", "\"command\" \"disconnect\"");
	Activate(target);
	// The command is left in the game's state, where the test can read it, and is not run on the
	// spot.
	EXPECT_STREQ(gameLocal.sessionCommand.Text(), "disconnect");
	game->MapShutdown();

	target = StartTarget("target_setshadertime");
	RunUntil(320);
	Activate(target);
	// Same rule as for the global parms: 320 ms of game time gives an offset of -0.32, here on the
	// targeted entity.
	EXPECT_FLOAT_EQ(Find("log")->GetRenderEntity()->shaderParms[SHADERPARM_TIMEOFFSET], -0.32f);
	game->MapShutdown();

	// A player without its own "pm_stamina" gets none.
	target = StartTarget("target_enablestamina", "\"enable\" \"1\"");
	// An exception from spawning is turned into a failure that carries its text.
	try {
		game->SpawnPlayer(0);
	} catch (const axException &e) {
		FAIL() << e.GetError();
	}
	// Set to a value other than zero, so that the zero afterwards must come from the activation.
	pm_stamina.SetFloat(24.0f);
	Activate(target);
	EXPECT_EQ(pm_stamina.GetFloat(), 0.0f);
	// The variable is shared with later tests, so it does not stay at zero.
	pm_stamina.SetFloat(24.0f);
}

// A level loaded for development starts its set-up: the player's spawn
// activates the targets of the entity named "devmap", only then.
TEST_F(TargetTest, ADevelopmentLevelActivatesTheTargetsOfItsDevmapEntity) {
	// The chain is "devmap" to "tgt" to "log", so the shader time on "log" shows whether the spawn
	// set it off. At 320 ms it reads -0.32 with the key and stays 0 without it.
	for (const bool devmap : {false, true}) {
		StartLevel(MapEntity("\"classname\" \"info_player_start\" \"origin\" \"0 0 0\"") +
			MapEntity("\"classname\" \"target_setshadertime\" \"name\" \"tgt\" \"target\" \"log\"") +
			MapEntity("\"classname\" \"test_entity\" \"name\" \"devmap\" \"target\" \"tgt\""));
		// The key has to be set before SpawnPlayer, because the spawn is what looks at it.
		if (devmap) {
			gameLocal.serverInfo.Set("devmap", "1");
		}
		RunUntil(320);
		game->SpawnPlayer(0);
		ASSERT_NE(gameLocal.GetLocalPlayer(), nullptr);
		EXPECT_FLOAT_EQ(Find("log")->GetRenderEntity()->shaderParms[SHADERPARM_TIMEOFFSET], devmap ? -0.32f : 0.0f)
			<< devmap;
		// Server info is kept across levels, so the key is taken out again.
		gameLocal.serverInfo.Delete("devmap");
		game->MapShutdown();
	}
}

// The first activation gives an unlocked door the level from the "locked" key, 2 in the first case
// and 1 when the key is missing. The second finds the door locked and sets it back to 0.
TEST_F(TargetTest, LockDoorTogglesItsDoorsBetweenUnlockedAndItsLevel) {
	const struct {
		const char *pairs;
		int level;
	} cases[] = {{"\"locked\" \"2\"", 2}, {"", 1}};
	for (const auto &c : cases) {
		// The lock comes before its door in the map, so its target name can only be resolved once
		// the door has spawned too.
		StartLevel(MapEntity(std::string("\"classname\" \"target_lock\" \"name\" \"tgt\" \"target\" \"door\" "
										 "\"target1\" \"log\" ") + c.pairs) +
			MapEntity("\"classname\" \"func_door\" \"name\" \"door\" \"size\" \"64 16 128\" \"origin\" \"0 200 0\""));
		auto *door = Find<axDoor>("door");
		ASSERT_NE(door, nullptr) << testing::PrintToString(Warnings());
		ASSERT_EQ(door->IsLocked(), 0);
		// The logger among the targets is no door: it is left alone.
		Activate(Find("tgt"));
		EXPECT_EQ(door->IsLocked(), c.level) << c.pairs;
		Activate(Find("tgt"));
		EXPECT_EQ(door->IsLocked(), 0) << c.pairs;
		// The logger would have noted an activation; an empty log shows that neither call passed
		// one on.
		EXPECT_TRUE(Log().empty());
		game->MapShutdown();
	}
}

// A trigger is recorded only as a pair of level and name, so either one alone stores nothing.
TEST_F(TargetTest, LevelTriggersAreStoredWithEveryPlayerWhenBothNamesAreGiven) {
	const struct {
		const char *pairs;
		int stored;
	} cases[] = {
		{"\"levelName\" \"maps/next\" \"triggerName\" \"relay\"", 1},
		{"\"levelName\" \"maps/next\"", 0},
		{"\"triggerName\" \"relay\"", 0},
	};
	for (const auto &c : cases) {
		axEntity *target = StartTargetWithPlayer("target_leveltrigger", c.pairs);
		ASSERT_NE(player, nullptr);
		Activate(target);
		ASSERT_EQ(player->inventory.levelTriggers.Num(), c.stored) << c.pairs;
		if (c.stored) {
			EXPECT_EQ(player->inventory.levelTriggers[0].levelName, "maps/next");
			EXPECT_EQ(player->inventory.levelTriggers[0].triggerName, "relay");
		}
		game->MapShutdown();
	}
}

TEST_F(TargetTest, LevelWeaponsAreTakenAndGivenBackWithTheirSwitch) {
	axEntity *disable = StartTargetWithPlayer("target_enablelevelweapons", "\"disable\" \"1\"");
	ASSERT_NE(player, nullptr);
	// Events may already be waiting after the spawn, so the tests compare with a count taken just
	// before the activation.
	int queued = axEvent::NumQueuedEvents();
	Activate(disable);
	EXPECT_TRUE(gameLocal.world->spawnArgs.GetBool("no_Weapons"));
	EXPECT_FALSE(player->weaponEnabled);
	EXPECT_TRUE(player->weaponHidden);
	// Taking the weapons away works at once and posts nothing.
	EXPECT_EQ(axEvent::NumQueuedEvents(), queued);

	axDict args;
	args.Set("classname", "target_enablelevelweapons");
	args.Set("weapon", "weapon_fists");
	axEntity *enable = nullptr;
	ASSERT_TRUE(gameLocal.SpawnEntityDef(args, &enable));
	// Counted again because spawning the second target may have posted events of its own.
	queued = axEvent::NumQueuedEvents();
	Activate(enable);
	// Without the "disable" key the same class does the reverse: it clears the world's key, then
	// enables and shows the weapon.
	EXPECT_FALSE(gameLocal.world->spawnArgs.GetBool("no_Weapons"));
	EXPECT_TRUE(player->weaponEnabled);
	EXPECT_FALSE(player->weaponHidden);
	// The switch to the weapon is posted for later.
	EXPECT_EQ(axEvent::NumQueuedEvents(), queued + 1);
}

TEST_F(TargetTest, SecurityAndEMailsGoOnThePlayersPda) {
	axEntity *target = StartTargetWithPlayer("target_givesecurity", "\"text_security\" \"Level 2\"");
	ASSERT_NE(player, nullptr);
	// Without a PDA nothing is recorded.
	Activate(target);
	// The missing PDA is also why the security text has nowhere to go; the same target works below
	// once a PDA is carried.
	EXPECT_EQ(player->GetPda(), nullptr);
	player->GiveEmail("mail_one");
	player->GiveEmail("mail_one");
	player->GiveEmail("");
	// The repeated name and the empty one are both refused, so three calls leave one entry.
	EXPECT_EQ(player->inventory.emails.Num(), 1);

	player->inventory.pdas.Append("pda_marine");
	Activate(target);
	ASSERT_NE(player->GetPda(), nullptr);
	EXPECT_EQ(player->GetPda()->security, "Level 2");
	player->GiveEmail("mail_two");
	EXPECT_EQ(player->inventory.emails.Num(), 2);
	// The inventory holds both mails but the PDA only one: mail_one was given while there was no
	// PDA to put it on.
	EXPECT_EQ(player->GetPda()->EmailCount(), 1);
	// Added mails stay with the PDA beyond this player, so they are dropped to keep the count in
	// the next test at one.
	player->GetPda()->DropAddedEmailsAndVideos();
}

TEST_F(TargetTest, EMailsNeedAPda) {
	axEntity *target = StartTargetWithPlayer("target_giveemail", "\"email\" \"mail_two\"");
	ASSERT_NE(player, nullptr);
	Activate(target);
	// Unlike a direct GiveEmail, the target gives nothing at all without a PDA, and the mail is
	// not lost: a second activation delivers it.
	EXPECT_EQ(player->inventory.emails.Num(), 0);
	player->inventory.pdas.Append("pda_marine");
	Activate(target);
	ASSERT_EQ(player->inventory.emails.Num(), 1);
	EXPECT_EQ(player->GetPda()->EmailCount(), 1);
	player->GetPda()->DropAddedEmailsAndVideos();
}

TEST_F(TargetTest, RemoveWeaponsTakesEveryNamedWeaponAndLeavesTheFists) {
	// The "model" key is there to show that keys not beginning with "weapon" are passed over.
	axEntity *target =
		StartTargetWithPlayer("target_removeweapons", "\"weapon\" \"weapon_pulse\" \"weapon_2\" \"weapon_orb\" \"model\" \"x\"");
	ASSERT_NE(player, nullptr);
	const char *const weapons[] = {"weapon_fists", "weapon_pulse", "weapon_orb"};
	for (int slot = 0; slot < 3; slot++) {
		// Ties each slot number to a weapon name, which is how a name in the target's keys finds
		// its bit in weaponBits.
		player->spawnArgs.Set(axStr::FormatRotating("def_weapon%d", slot), weapons[slot]);
	}
	player->fistsSlot = 0;
	// Bits 0 to 2 are set, one for each slot. Clearing slots 1 and 2 leaves 0x1, the fists.
	player->inventory.weaponBits = 0x7;
	player->inventory.ammo[1] = 30;
	// The player is switching to a weapon that is about to be taken, so the target must also move
	// the choice to fistsSlot, here 0.
	player->idealWeapon = 1;
	Activate(target);
	EXPECT_EQ(player->inventory.weaponBits, 0x1);
	EXPECT_EQ(player->inventory.ammo[1], 0);
	EXPECT_EQ(player->idealWeapon, 0);
}

}  // namespace
