// The level tests' fixture: levels of the test's own in files in memory.
#ifndef VORN3_TESTS_GAME_LEVELTEST_H
#define VORN3_TESTS_GAME_LEVELTEST_H

#include <gtest/gtest.h>

#include <string>

#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/framework/GameCVars.h"
#include "tests/game/LevelSession.h"
#include "tests/support/CollisionMaps.h"
#include "tests/support/LeastScripts.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"

// The entity classes of a level beside the least ones.
inline constexpr const char LEVEL_ENTITY_DEFS_PATH[] = "def/level.def";
inline constexpr const char LEVEL_ENTITY_DEFS[] = "entityDef light { \"spawnclass\" \"axLight\" }\n"
												  "entityDef func_static { \"spawnclass\" \"axStaticEntity\" }\n"
												  "entityDef func_emitter { \"spawnclass\" \"axFuncEmitter\" }\n"
												  "entityDef func_splat { \"spawnclass\" \"axFuncSplat\" }\n"
												  "entityDef func_smoke { \"spawnclass\" \"axFuncSmoke\" }\n"
												  "entityDef func_cameraview { \"spawnclass\" \"axCameraView\" }\n";

// One map entity of the pairs, given as "key" "value" text.
inline std::string MapEntity(const std::string &pairs) {
	return "{\n" + pairs + "\n}\n";
}

// The game's scripts and entity classes that levels of a test's own need.
inline void AddLevelFiles(axMemoryFileSystem &fs) {
	fs.AddFile(LEAST_SCRIPT_DEFS_PATH, std::string(LEAST_SCRIPT_DEFS) +
		"scriptEvent void println(string text);\nscriptEvent void setCamera(entity cameraEnt);\n"
		"scriptEvent void firstPerson();\n");
	// Levels have a "main" of their own.
	fs.AddFile(LEAST_SCRIPT_MAIN_PATH, "void vorn_main() {}\n");
	fs.AddFile(COLLISION_MATERIALS_PATH, COLLISION_MATERIALS);
	fs.AddFile(LEAST_ENTITY_DEFS_PATH, LEAST_ENTITY_DEFS);
	fs.AddFile(LEVEL_ENTITY_DEFS_PATH, LEVEL_ENTITY_DEFS);
}

// The game started over levels of the test's own, written as map entities
// into a file system in memory with the game's scripts and entity classes.
// A game error shuts the level down before it throws, as in the engine.
class axLevelTest : public testing::Test {
protected:
	void SetUp() override {
		AddLevelFiles(fs);
		AddGameFiles();
		declManager->Init();
		game->Init();
		developer.SetBool(true);
		common->errorSession = &levelSession;
	}
	void TearDown() override {
		developer.SetBool(false);
		g_skill.SetInteger(1);
		// In the engine's order: the level, the declarations, which hold
		// references to the animations their models read, then the game
		// with its animation cache.
		game->MapShutdown();
		declManager->Shutdown();
		game->Shutdown();
		// The frames leave the last commands behind, and only a level's load
		// clears them: a later fixture that spawns a player without one would
		// have him walk by them.
		for (axUsercmd &cmd : gameLocal.usercmds) {
			cmd = axUsercmd{};
		}
	}
	// The files a fixture adds to the game's, or puts in place of them,
	// before the game starts.
	virtual void AddGameFiles() {}
	// Starts maps/test.map holding the entities, each "{ ... }" with its pairs.
	void Start(const std::string &entities, axSoundWorld *soundWorld = nullptr) {
		fs.AddFile("maps/test.map", "Version 2\n" + entities);
		game->InitFromNewMap("maps/test.map", nullptr, soundWorld, false, false, 0);
	}
	// A whole game save of the level, and the level restored from one.
	std::string Save() {
		axMemoryFile save("test.save");
		game->SaveGame(&save);
		return save.bytes;
	}
	bool Load(const std::string &bytes) {
		axMemoryFile load("test.save", bytes);
		return game->InitFromSaveGame("maps/test.map", nullptr, nullptr, &load);
	}
	// Game frames until the game time reaches the time.
	void RunUntil(int time) {
		while (gameLocal.time < time) {
			game->RunFrame(nullptr);
		}
	}
	axCommonRecording common;
	axMemoryFileSystem fs;
	axLevelSession levelSession;
};

#endif
