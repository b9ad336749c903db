// The game's command table, class reports, completion and start-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/GameLocal.h"
#include "game/entities/Entity.h"
#include "game/framework/GameCommands.h"
#include "tests/game/GameTest.h"
#include "tests/support/LeastScripts.h"
#include "tests/support/MemoryFileSystem.h"

namespace {

std::vector<std::string> collected;
void Collect(const char *text) { collected.push_back(text); }

std::vector<std::string> CommandNames() {
	collected.clear();
	cmdSystem->CommandCompletion(Collect);
	std::vector<std::string> names = collected;
	std::sort(names.begin(), names.end());
	return names;
}

class GameCommandsTest : public axGameTest {
protected:
	void Run(const char *text) {
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, text);
	}
};

TEST_F(GameCommandsTest, TheTableComesAndGoesWithTheGame) {
	const std::vector<std::string> before = CommandNames();
	InitGameConsoleCommands();
	const std::vector<std::string> during = CommandNames();
	EXPECT_EQ(during.size(), before.size() + 89);
	for (const char *name : {"listTypeInfo", "game_memory", "where", "getviewpos", "addarrow", "testid", "saveParticles"}) {
		EXPECT_TRUE(std::binary_search(during.begin(), during.end(), name)) << name;
	}
	ShutdownGameConsoleCommands();
	EXPECT_EQ(CommandNames(), before);
	InitGameConsoleCommands();
	EXPECT_EQ(CommandNames(), during);
	ShutdownGameConsoleCommands();
}

TEST_F(GameCommandsTest, ClassReportsAndTheGameErrorRun) {
	InitGameConsoleCommands();
	common->Clear();
	Run("game_memory");
	EXPECT_EQ(common->printed.rfind("Class memory status: ", 0), 0u);
	common->Clear();
	Run("listClasses");
	EXPECT_EQ(common->printed.rfind("Classname ", 0), 0u);
	EXPECT_THROW(Run("gameError"), axException);
	ASSERT_EQ(common->errors.size(), 1u);
	EXPECT_EQ(common->errors[0], "game error");
	// Without a map, a command that needs one does nothing.
	common->Clear();
	Run("god");
	EXPECT_EQ(common->printed, "");
	ShutdownGameConsoleCommands();
}

TEST_F(GameCommandsTest, EntityNamesComplete) {
	InitGameConsoleCommands();
	axEntity *door = static_cast<axEntity *>(axClass::CreateInstanceByName("axItem"));
	door->name = "door_1";
	door->entityNumber = 2;
	gameLocal.entities[2] = door;
	collected.clear();
	cmdSystem->ArgCompletion("teleport d", Collect);
	EXPECT_EQ(collected, (std::vector<std::string>{"teleport door_1"}));
	delete door;
	ShutdownGameConsoleCommands();
}

TEST(GameLocal, InitAndShutdownBringTheFrameworkUpAndDown) {
	axCommonRecording common;
	axMemoryFileSystem fs;
	fs.AddFile(LEAST_SCRIPT_DEFS_PATH, LEAST_SCRIPT_DEFS);
	fs.AddFile(LEAST_SCRIPT_MAIN_PATH, LEAST_SCRIPT_MAIN);
	declManager->Init();
	common->Clear();
	game->Init();
	EXPECT_NE(gameLocal.program.FindFunction("main"), nullptr);
	EXPECT_TRUE(axClass::IsInitialized());
	EXPECT_TRUE(axEvent::IsInitialized());
	EXPECT_EQ(gameLocal.GameState(), GAMESTATE_NOMAP);
	const std::string &out = common->printed;
	EXPECT_EQ(out.rfind("----- Initializing Game -----\ngamename: baseVORN-1\ngamedate: ", 0), 0u) << out;
	EXPECT_NE(out.find("\nInitializing class hierarchy\n..."), std::string::npos) << out;
	// No "aas_types" definition: one is made without types.
	EXPECT_NE(out.find("\n...0 aas types\n"), std::string::npos) << out;
	EXPECT_NE(out.find("\nInitializing event system\n..." + std::to_string(axEventDef::NumEventCommands()) +
					   " event definitions\n"),
		std::string::npos)
		<< out;
	const std::vector<std::string> names = CommandNames();
	EXPECT_TRUE(std::binary_search(names.begin(), names.end(), "listClasses"));
	EXPECT_NE(out.find("\nInitializing scripts\nCompiled '"), std::string::npos) << out;
	game->Shutdown();
	EXPECT_EQ(gameLocal.program.NumDefs(), 0);
	declManager->Shutdown();
	EXPECT_FALSE(axClass::IsInitialized());
	EXPECT_FALSE(axEvent::IsInitialized());
	const std::vector<std::string> after = CommandNames();
	EXPECT_FALSE(std::binary_search(after.begin(), after.end(), "listClasses"));
}

}
