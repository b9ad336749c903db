/*
 * Runs target entities in small levels and checks what one activation does to the entities they
 * point at, to shared game state or to a cvar. StartTarget builds the usual level, with the target
 * aimed at "log"; the door test builds its own, as it needs two targets. A test that goes through
 * several levels shuts each down before it starts the next, and pointers found in one must not be
 * used after that.
 */
#include "game/entities/Door.h"
#include "game/entities/Target.h"
#include "game/framework/GameCVars.h"
#include "lib/core/Exception.h"
#include "tests/game/entities/TriggerTest.h"

namespace {

class TargetTest : public axWorldEntityTest {
protected:
	// Extra pairs are appended to the target's keys. A failed spawn is reported with the level's
	// warnings but doesn't stop the test, and null is returned.
	axEntity *StartTarget(const char *classname, const std::string &pairs = "") {
		StartLevel(MapEntity("\"classname\" \"info_player_start\" \"origin\" \"0 0 0\"") + MapEntity(std::string("\"classname\" \"") + classname + "\" \"name\" \"tgt\" \"target\" \"log\" " + pairs) +
			MapEntity("\"classname\" \"test_entity\" \"name\" \"other\" \"health\" \"20\""));
		EXPECT_NE(Find("tgt"), nullptr) << testing::PrintToString(Warnings());
		return Find("tgt");
	}
};

TEST_F(TargetTest, GlobalShaderTimeSetsOnlyTheTwelveParms) {
	const struct {
		const char *parm;
		// The parm expected to change. With -1 the loop below matches none, so all must keep their
		// value; "12" is the first index past the end.
		int index;
	} cases[] = {{"0", 0}, {"11", 11}, {"12", -1}, {"-1", -1}};
	for (const auto &c : cases) {
		axEntity *target = StartTarget("target_setglobalshadertime", std::string("\"globalParm\" \"") + c.parm + "\"");
		RunUntil(480);
		// A fill value the target wouldn't write, so an untouched parm is plain to see. The one
		// that is set becomes -480/1000 = -0.48.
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
	// Removed entities are looked up only after another frame, which gives posted removals their
	// turn.
	game->RunFrame(nullptr);
	EXPECT_EQ(Find("log"), nullptr);
	EXPECT_EQ(Find("tgt"), nullptr);
	game->MapShutdown();

	target = StartTarget("target_show");
	Find("log")->Hide();
	Activate(target);
	EXPECT_FALSE(Find("log")->IsHidden());
	game->RunFrame(nullptr);
	EXPECT_EQ(Find("tgt"), nullptr);
}

TEST_F(TargetTest, DamageSessionCommandShaderTimeAndStamina) {
	axEntity *target = StartTarget("target_damage");
	Find("log")->health = 10;
	Find("log")->flags.takedamage = true;
	Activate(target);
	// No damage amount is given in the pairs, and the target takes 3: 10 - 3 = 7.
	EXPECT_EQ(Find("log")->health, 7);
	game->MapShutdown();

	target = StartTarget("target_sessionCommand", "\"command\" \"disconnect\"");
	Activate(target);
	EXPECT_STREQ(gameLocal.sessionCommand.Text(), "disconnect");
	game->MapShutdown();

	target = StartTarget("target_setshadertime");
	RunUntil(320);
	Activate(target);
	EXPECT_FLOAT_EQ(Find("log")->GetRenderEntity()->shaderParms[SHADERPARM_TIMEOFFSET], -0.32f);
	game->MapShutdown();

	// A player without its own "pm_stamina" gets none.
	target = StartTarget("target_enablestamina", "\"enable\" \"1\"");
	// Turns an exception from the spawn into a failure that shows its message.
	try {
		game->SpawnPlayer(0);
	} catch (const axException &e) {
		FAIL() << e.GetError();
	}
	// A nonzero start makes the drop to 0 visible, even though "enable" is 1. The cvar outlives
	// the level, so 24 is set again afterwards.
	pm_stamina.SetFloat(24.0f);
	Activate(target);
	EXPECT_EQ(pm_stamina.GetFloat(), 0.0f);
	pm_stamina.SetFloat(24.0f);
}

TEST_F(TargetTest, LockDoorTogglesItsDoorsBetweenUnlockedAndItsLevel) {
	const struct {
		const char *pairs;
		// The level the door gets when locked: the "locked" key's value, or 1 without the key.
		int level;
	} cases[] = {{"\"locked\" \"2\"", 2}, {"", 1}};
	for (const auto &c : cases) {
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
		// The second activation unlocks whatever the level was, so level 2 goes straight to 0 and
		// not down by one.
		EXPECT_EQ(door->IsLocked(), 0) << c.pairs;
		EXPECT_TRUE(Log().empty());
		game->MapShutdown();
	}
}

}  // namespace
