// Writing lights, particles and selections back into the level's source.
#include <gtest/gtest.h>

#include <string>

#include "framework/CmdSystem.h"
#include "game/GameWorld.h"
#include "game/entities/entity/Entity.h"
#include "game/entities/Light.h"
#include "game/framework/GameCommands.h"
#include "game/physics/Physics.h"
#include "lib/text/MapEntity.h"
#include "lib/text/MapFile.h"
#include "tests/game/LevelTest.h"
#include "tests/game/entities/player/PlayerLevelTest.h"
#include "tests/game/framework/CommandsTest.h"

namespace {

// Writes lights, particle emitters and the dragged selection of a running level into a map file,
// then parses that file and compares its entities. Changes are made on the live entities first,
// since the commands carry that state into the source. A command given a name writes a map of that
// name in the maps folder, while saveParticles without one writes over the level's own file. The
// last fixture does the same in a level with a player, whose drag tool holds the selection.
class MapWriteBackTest : public axCommandsTest<axLevelTest> {
protected:
	// The order fixes the indices the tests use: 0 worldspawn, 1 lamp, 2 smoke, 3 odd. The model
	// of odd is a bare extension with no name before it.
	void StartLevel() {
		Start("{\n\"classname\" \"worldspawn\"\n}\n"
			  "{\n\"classname\" \"light\"\n\"name\" \"lamp\"\n\"origin\" \"0 0 64\"\n\"light\" \"200\"\n"
			  "\"editor_usage\" \"a lamp\"\n\"only_in_map\" \"kept\"\n}\n"
			  "{\n\"classname\" \"func_emitter\"\n\"name\" \"smoke\"\n\"model\" \"fx.prt\"\n\"origin\" \"8 0 0\"\n}\n"
			  "{\n\"classname\" \"func_emitter\"\n\"name\" \"odd\"\n\"model\" \".prt\"\n\"origin\" \"9 0 0\"\n}\n");
	}
	// The written source read back, or none.
	bool Written(const char *name, axMapFile &parsed) { return parsed.Parse(name); }
};

TEST_F(MapWriteBackTest, LightsGoBackWithTheirKeysAndNewOnesGetNames) {
	StartLevel();
	axEntity *lamp = gameLocal.FindEntity("lamp");
	ASSERT_NE(lamp, nullptr);
	lamp->spawnArgs.Set("light", "350");
	// This key is on the live entity alone and must not reach the file. The light key is in both
	// places, and there the live value wins, 200 becoming 350.
	lamp->spawnArgs.Set("parse_note", "dropped");
	axDict extra;
	extra.Set("classname", "light");
	// This light has no counterpart in the source, so saving gives it a fresh name: light_0 goes
	// in and light_1 comes out.
	extra.Set("name", "light_0");
	extra.Set("origin", "1 2 3");
	ASSERT_TRUE(gameLocal.SpawnEntityDef(extra));
	Run("saveLights written");
	axMapFile parsed;
	ASSERT_TRUE(Written("maps/written.map", parsed));
	// Every entity of the source, in order, then the new one.
	ASSERT_EQ(parsed.GetNumEntities(), 5);
	const axDict &written = parsed.GetEntity(1)->epairs;
	EXPECT_STREQ(written.GetString("name"), "lamp");
	EXPECT_STREQ(written.GetString("light"), "350");
	EXPECT_STREQ(written.GetString("only_in_map"), "kept");
	EXPECT_STREQ(written.GetString("editor_usage"), "a lamp");
	EXPECT_STREQ(written.GetString("parse_note"), "");
	EXPECT_STREQ(parsed.GetEntity(2)->epairs.GetString("name"), "smoke");
	const axDict &added = parsed.GetEntity(4)->epairs;
	EXPECT_STREQ(added.GetString("name"), "light_1");
	EXPECT_STREQ(added.GetString("classname"), "light");
	EXPECT_STREQ(added.GetString("origin"), "1 2 3");
	// The live entity is renamed as well, so level and file agree on the name.
	EXPECT_NE(gameLocal.FindEntity("light_1"), nullptr);
	// The level's own source is left as it was.
	axMapFile own;
	ASSERT_TRUE(Written("maps/test.map", own));
	EXPECT_EQ(own.GetNumEntities(), 4);
}

// A light another entity made in code (a camera's spotlight) has no entity
// definition: the source would name its class "*unknown*", which no load
// spawns.
TEST_F(MapWriteBackTest, LightsMadeInCodeStayOutOfTheSource) {
	StartLevel();
	axDict made;
	made.Set("origin", "4 4 4");
	made.Set("light", "100");
	// Spawned straight from its type, with no classname in the dictionary. That sets it apart from
	// the light made through SpawnEntityDef in the test above.
	ASSERT_NE(gameLocal.SpawnEntityType(axLight::Type, &made), nullptr);
	Run("saveLights written");
	axMapFile parsed;
	ASSERT_TRUE(Written("maps/written.map", parsed));
	// Still the four entities of the source: the light made in code was not appended.
	ASSERT_EQ(parsed.GetNumEntities(), 4);
	for (int i = 0; i < parsed.GetNumEntities(); i++) {
		EXPECT_STRNE(parsed.GetEntity(i)->epairs.GetString("classname"), "*unknown*") << i;
	}
}

TEST_F(MapWriteBackTest, ParticlesNeedAModelNamedPrtAndAMapEntity) {
	StartLevel();
	axEntity *smoke = gameLocal.FindEntity("smoke");
	ASSERT_NE(smoke, nullptr);
	// The entity is moved through its physics and its origin key is not touched, so the saved
	// origin has to come from the live position.
	smoke->GetPhysics()->SetOrigin(axVec3(40.0f, 1.5f, 2.0f));
	// With no name given the level's own map file is the target, which is why maps/test.map is
	// parsed next.
	Run("saveParticles");
	axMapFile parsed;
	ASSERT_TRUE(Written("maps/test.map", parsed));
	ASSERT_EQ(parsed.GetNumEntities(), 4);
	EXPECT_STREQ(parsed.GetEntity(2)->epairs.GetString("origin"), "40 1.5 2");
	EXPECT_STREQ(parsed.GetEntity(3)->epairs.GetString("origin"), "9 0 0");
}

TEST_F(MapWriteBackTest, NamesOutsideTheGameFolderWriteNothing) {
	StartLevel();
	// One bad form for each command: a climb with two dots, an absolute path, a colon and an empty
	// path component.
	for (const char *line : {"saveLights ../../escaped", "saveParticles /tmp/x", "saveMoveables a:b", "saveRagdolls a//b"}) {
		const std::string printed = Run(line);
		EXPECT_NE(printed.find("is not a map name below the game folder\n"), std::string::npos) << line << printed;
		// Without this line in the output the command stopped before it announced a file.
		EXPECT_EQ(printed.find("writing "), std::string::npos) << line;
	}
	// An ordinary name gets through, and a find result of 0 means the output begins with the
	// message.
	EXPECT_EQ(Run("saveMoveables moved").find("writing maps/moved.map"), 0u);
}

// Their cheat check wants a live player outside developer mode; this level has none.
TEST_F(MapWriteBackTest, WithoutALivePlayerNothingIsWritten) {
	StartLevel();
	developer.SetBool(false);
	for (const char *line : {"saveLights", "saveParticles", "saveMoveables", "saveRagdolls"}) {
		EXPECT_EQ(Run(line), "You must be alive to use this command.\n") << line;
	}
	// The variable lives outside the fixture, so it is switched back. The loop uses EXPECT, which
	// lets the test go on, so this line is reached even after a mismatch.
	developer.SetBool(true);
}

// Adds nothing to its base; it only puts these commands into a level that has a player.
class SaveSelectedTest : public axCommandsTest<axPlayerLevelTest> {
};

TEST_F(SaveSelectedTest, TheDragToolsSelectionGoesIntoTheSource) {
	StartRoom();
	Frames(1);
	EXPECT_EQ(Run("saveSelected"), "no entity selected, set g_dragShowSelection 1 to show the current selection\n");
	Run("testPointLight");
	axEntity *light = gameLocal.FindEntity("light_0");
	ASSERT_NE(light, nullptr);
	player->dragEntity.Select(light);
	EXPECT_EQ(Run("saveSelected picked").rfind("writing maps/picked.map", 0), 0u);
	axMapFile parsed;
	ASSERT_TRUE(parsed.Parse("maps/picked.map"));
	// A new entity is appended, so the last one is the light, however many the room's source
	// holds.
	const axDict &added = parsed.GetEntity(parsed.GetNumEntities() - 1)->epairs;
	EXPECT_STREQ(added.GetString("classname"), "light");
	EXPECT_STREQ(added.GetString("name"), "light_1");
	EXPECT_STREQ(light->GetName(), "light_1");
	axDict made;
	made.Set("name", "made");
	// Made from the type with only a name, this light is refused, and the message names it.
	player->dragEntity.Select(gameLocal.SpawnEntityType(axLight::Type, &made));
	EXPECT_EQ(Run("saveSelected picked"), "saveSelected: 'made' has no entity definition to write\n");
}

}
