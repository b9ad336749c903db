// Loading a map and a save: waiting threads, the gib clock and the influence flag.
#include <gtest/gtest.h>

#include <string>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/decl/DeclManager.h"
#include "game/GameLocal.h"
#include "game/framework/GameCVars.h"
#include "game/script/Script_Thread.h"
#include "tests/support/CollisionMaps.h"
#include "tests/support/LeastScripts.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"

namespace {

// The game started over a level of only its world entity, its scripts from memory.
class GameLocalMapTest : public testing::Test {
protected:
	void SetUp() override {
		fs.AddFile(LEAST_SCRIPT_DEFS_PATH, std::string(LEAST_SCRIPT_DEFS) + "scriptEvent void println(string text);\n");
		fs.AddFile(LEAST_SCRIPT_MAIN_PATH, LEAST_SCRIPT_MAIN);
		fs.AddFile(COLLISION_MATERIALS_PATH, COLLISION_MATERIALS);
		fs.AddFile("maps/test.map", "Version 2\n{\n\"classname\" \"worldspawn\"\n}\n");
		fs.AddFile(LEAST_ENTITY_DEFS_PATH, LEAST_ENTITY_DEFS);
		declManager->Init();
		game->Init();
		developer.SetBool(true);
		game->InitFromNewMap("maps/test.map", nullptr, nullptr, false, false, 0);
	}
	void TearDown() override {
		developer.SetBool(false);
		game->Shutdown();
		declManager->Shutdown();
	}
	// Game frames until the game time reaches the time.
	void RunUntil(int time) {
		while (gameLocal.time < time) {
			game->RunFrame(nullptr);
		}
	}

	axCommonRecording common;
	axMemoryFileSystem fs;
};

// A configuration without the mark takes the default bindings once, at the
// game's start; the start also brings the model definitions' commands.
TEST_F(GameLocalMapTest, TheStartRunsTheDefaultConfigurationOnceAndListsModelDefs) {
	fs.AddFile("default.cfg", "set test_defaults ran\n");
	fs.AddFile("def/model.def", "model test_model { }\n");
	const struct {
		bool marked;
		const char *defaults;
	} cases[] = {{false, "ran"}, {true, ""}};
	for (const auto &c : cases) {
		game->Shutdown();
		declManager->Shutdown();
		cvarSystem->SetCVarString("test_defaults", "");
		g_lms_bind_run_once.SetBool(c.marked);
		declManager->Init();
		game->Init();
		EXPECT_STREQ(cvarSystem->GetCVarString("test_defaults"), c.defaults) << c.marked;
		EXPECT_TRUE(g_lms_bind_run_once.GetBool()) << c.marked;
	}
	common->Clear();
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, "listModelDefs all");
	EXPECT_NE(common->printed.find("1 of 1 model"), std::string::npos) << common->printed;
	common->Clear();
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, "printModelDefs test_model");
	EXPECT_EQ(common->printed.find("model test_model:\n"), 0u) << common->printed;
}

TEST_F(GameLocalMapTest, AThreadWaitingInASaveResumesAfterTheLoad) {
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, "script sys.wait(1); sys.println(7)");
	RunUntil(500);
	// The waiting thread beside the level's frame command thread.
	ASSERT_EQ(axThread::GetThreads().Num(), 2);
	axMemoryFile save("test.save");
	game->SaveGame(&save);
	game->MapShutdown();
	EXPECT_EQ(axThread::GetThreads().Num(), 0);

	common->Clear();
	axMemoryFile load("test.save", save.bytes);
	ASSERT_TRUE(game->InitFromSaveGame("maps/test.map", nullptr, nullptr, &load));
	EXPECT_EQ(load.Tell(), load.Length());
	ASSERT_EQ(axThread::GetThreads().Num(), 2);
	RunUntil(990);
	EXPECT_EQ(common->printed.find("7\n"), std::string::npos);
	RunUntil(1100);
	EXPECT_NE(common->printed.find("7\n"), std::string::npos) << common->printed;
	EXPECT_EQ(axThread::GetThreads().Num(), 1);
	// Lines typed after the load compile beside those the save brought back.
	common->Clear();
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, "script sys.println(8)");
	EXPECT_EQ(common->printed, "8\n");
}

// The gib clock and the influence flag go through the save and start over
// with every map: a save that brought the flag back leaves no later level
// under it.
TEST_F(GameLocalMapTest, TheGibClockAndTheInfluenceFlagAreSavedAndResetByANewMap) {
	RunUntil(300);
	gameLocal.nextGibTime = 450;
	gameLocalObject.influenceActive = true;
	axMemoryFile save("test.save");
	game->SaveGame(&save);
	game->MapShutdown();
	gameLocal.nextGibTime = 99999;
	gameLocalObject.influenceActive = false;
	axMemoryFile load("test.save", save.bytes);
	ASSERT_TRUE(game->InitFromSaveGame("maps/test.map", nullptr, nullptr, &load));
	EXPECT_EQ(load.Tell(), load.Length());
	EXPECT_EQ(gameLocal.nextGibTime, 450);
	EXPECT_TRUE(gameLocalObject.influenceActive);

	game->MapShutdown();
	gameLocal.nextGibTime = 99999;
	game->InitFromNewMap("maps/test.map", nullptr, nullptr, false, false, 0);
	EXPECT_EQ(gameLocal.nextGibTime, 0);
	EXPECT_FALSE(gameLocalObject.influenceActive);
}

} // namespace
