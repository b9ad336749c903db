// The test light, effect and GUI commands.
#include <gtest/gtest.h>

#include <string>

#include "framework/CmdSystem.h"
#include "game/GameWorld.h"
#include "game/entities/Light.h"
#include "game/framework/GameCommands.h"
#include "tests/game/entities/player/PlayerLevelTest.h"
#include "tests/game/framework/CommandsTest.h"

namespace {

// Runs the test light, effect and GUI console commands in a level with a player and checks what
// they print and which entities they leave behind. Both tests start the room and advance one frame
// before the first command. Commands go through Run, whose result is compared with the expected
// text, and the spawned lights are then looked up by name or counted with Lights. The order of
// commands matters, because the lights pile up in the level and are taken away from the newest.
class LightCommandsTest : public axCommandsTest<axPlayerLevelTest> {
protected:
	// Walks the list of spawned entities and adds up the type tests, so lights of both commands
	// count, whatever their names.
	int Lights() const {
		int n = 0;
		for (axEntity *ent = gameLocal.spawnedEntities.Next(); ent; ent = ent->spawnedListNode.Next()) {
			n += ent->IsType(axLight::Type);
		}
		return n;
	}
};

TEST_F(LightCommandsTest, TestLightsAreNamedInTurnAndPoppedNewestFirst) {
	StartRoom();
	Frames(1);
	EXPECT_EQ(Run("popLight"), "No lights to clear.\n");
	EXPECT_EQ(Run("testLight"), "Created new light\n");
	// What follows the texture is read as key and value pairs. The trailing odd has no value and
	// is dropped, and the texture is stored with .tga added.
	EXPECT_EQ(Run("testLight lights/squarelight1 light_radius \"1 2 3\" odd"), "Created new light\n");
	EXPECT_EQ(Run("testPointLight"), "Created new point light\n");
	EXPECT_EQ(Run("testPointLight 120 _color \"1 0 0\""), "Created new point light\n");
	// Each command numbers its own names from 0, so both series have a first and a second light.
	const axEntity *first = gameLocal.FindEntity("spawned_light_0");
	const axEntity *second = gameLocal.FindEntity("spawned_light_1");
	const axEntity *point = gameLocal.FindEntity("light_0");
	const axEntity *red = gameLocal.FindEntity("light_1");
	ASSERT_TRUE(first && second && point && red);
	EXPECT_STREQ(second->spawnArgs.GetString("texture"), "lights/squarelight1.tga");
	EXPECT_STREQ(second->spawnArgs.GetString("light_radius"), "1 2 3");
	EXPECT_STREQ(second->spawnArgs.GetString("odd"), "");
	EXPECT_STREQ(first->spawnArgs.GetString("rotation"), "1 0 0 0 1 0 0 0 1");
	// light_start is the first view axis scaled to 16 units, so it depends on where the player
	// looks.
	EXPECT_STREQ(first->spawnArgs.GetString("light_start"), axVec3(player->GetRenderView()->viewAxis[0] * 16.0f).ToString(2));
	// Without a number the light key is 300; a number as first argument replaces it.
	EXPECT_STREQ(point->spawnArgs.GetString("light"), "300");
	EXPECT_STREQ(red->spawnArgs.GetString("light"), "120");
	EXPECT_STREQ(red->spawnArgs.GetString("_color"), "1 0 0");

	// popLight's cheat check wants a live player outside developer mode;
	// clearLights has none.
	player->health = 0;
	developer.SetBool(false);
	EXPECT_EQ(Run("popLight"), "You must be alive to use this command.\n");
	// The refusal comes before anything is removed.
	EXPECT_EQ(Lights(), 4);
	developer.SetBool(true);
	player->health = 100;

	// The newest goes first; with an argument its level-source entity too.
	axMapEntity *source = new axMapEntity;
	source->epairs.Set("classname", "light");
	source->epairs.Set("name", "light_1");
	gameLocal.GetLevelMap()->AddEntity(source);
	const std::string popped = Run("popLight fromMap");
	// rfind from position 0 can only match at the start, so this checks a prefix and leaves the
	// rest of the message open.
	EXPECT_EQ(popped.rfind("Removing light ", 0), 0u) << popped;
	EXPECT_EQ(gameLocal.FindEntity("light_1"), nullptr);
	EXPECT_EQ(gameLocal.GetLevelMap()->FindEntity("light_1"), nullptr);
	Run("popLight");
	EXPECT_EQ(gameLocal.FindEntity("light_0"), nullptr);
	// Four lights less light_1 and light_0 leave the two that testLight made.
	EXPECT_EQ(Lights(), 2);
	EXPECT_EQ(Run("clearLights"), "Clearing all lights.\n");
	EXPECT_EQ(Lights(), 0);
	EXPECT_EQ(Run("popLight"), "No lights to clear.\n");
}

TEST_F(LightCommandsTest, EffectAndGuiUsagesAndEnds) {
	StartRoom();
	Frames(1);
	const struct {
		const char *line;
		const char *printed;
	} cases[] = {
		{"testFx", ""},
		{"testBoneFx fx/none", "usage: testBoneFx <fxName> <boneName>\n"},
		{"testBoneFx a b c d", "usage: testBoneFx <fxName> <boneName>\n"},
		{"testBoneFx fx/none no_such_joint", "Cannot find bone no_such_joint\n"},
		{"nextGUI now", "usage: nextgui\n"},
		{"nextGUI", "No more gui entities. Starting over...\n"},
		{"nextGUI", "No more gui entities. Starting over...\n"},
	};
	for (const auto &c : cases) {
		EXPECT_EQ(Run(c.line), c.printed) << c.line;
	}
	EXPECT_EQ(gameLocal.testFx, nullptr);
}

}
