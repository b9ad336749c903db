#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/CommonLocal.h"
#include "framework/Session.h"
#include "game/Entity.h"
#include "game/framework/GameCVars.h"
#include "game/framework/GameCommands.h"
#include "game/script/Script_Thread.h"
#include "lib/text/CmdArgs.h"
#include "tests/game/GameTest.h"
#include "tests/support/LeastScripts.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/QuietSession.h"
#include "tests/support/RecordingRenderSystem.h"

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
	axEntity *door = static_cast<axEntity *>(axClass::CreateInstanceByName("axEntity"));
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
	EXPECT_EQ(out.rfind("Initializing class hierarchy\n...", 0), 0u) << out;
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

// A renderer with its window open: an engine error only drops the game.
class axWindowRenderer : public axRecordingRenderSystem {
public:
	bool IsOpenGLRunning() const override { return true; }
};

// A session that counts the stops an engine error makes.
class axCountingSession : public axQuietSession {
public:
	void Stop() override { stops++; }
	int stops = 0;
};

// The "script" command under the engine's own common object, whose error
// stops the session and, without a window, ends the program.
class ScriptCommandTest : public GameCommandsTest {
protected:
	void SetUp() override {
		GameCommandsTest::SetUp();
		fs.AddFile(LEAST_SCRIPT_DEFS_PATH, std::string(LEAST_SCRIPT_DEFS) + "scriptEvent void println(string text);\n");
		fs.AddFile(LEAST_SCRIPT_MAIN_PATH, LEAST_SCRIPT_MAIN);
		gameLocal.program.Startup(LEAST_SCRIPT_MAIN_PATH);
		InitGameConsoleCommands();
		developer.SetBool(true);
		engineSession = session;
		session = &watching;
		engineRenderer = renderSystem;
		axLib::common = &commonLocal;
	}
	void TearDown() override {
		axLib::common = &TestCommon();
		renderSystem = engineRenderer;
		session = engineSession;
		developer.SetBool(false);
		ShutdownGameConsoleCommands();
		gameLocal.program.FreeData();
		GameCommandsTest::TearDown();
	}
	// What the command printed.
	std::string Script(const char *line) {
		static std::string printed;
		printed.clear();
		char buffer[4096];
		commonLocal.StartOutputRedirect(buffer, sizeof(buffer), [](const char *text) { printed += text; });
		// As the command line hands it over: the line is one argument.
		axCmdArgs args;
		args.AppendArg("script");
		args.AppendArg(line);
		cmdSystem->BufferCommandArgs(CMD_EXEC_NOW, args);
		commonLocal.EndOutputRedirect();
		return printed;
	}

	axMemoryFileSystem fs;
	axCountingSession watching;
	axWindowRenderer window;
	axSession *engineSession = nullptr;
	axRenderSystem *engineRenderer = nullptr;
};

TEST_F(ScriptCommandTest, ATypoInALinePrintsItsErrorAndTheGameGoesOn) {
	const struct {
		const char *line;
		const char *printed;
	} cases[] = {
		{"sys.println(5 @ 3)", "Error: unknown punctuation @\n\n"},
		{"sys.println(\"x", "Error: newline inside string\n\n"},
		{"sys.println(\"a\\q\")", "Error: unknown escape char\n\n"},
		{"sys.println(y)", "Error: Unknown value \"y\"\n\n"},
	};
	// Without a window and with one, where an engine error would stop the level.
	for (axRenderSystem *renderer : {engineRenderer, static_cast<axRenderSystem *>(&window)}) {
		renderSystem = renderer;
		for (const auto &c : cases) {
			EXPECT_EQ(Script(c.line), c.printed) << c.line;
		}
	}
	EXPECT_EQ(watching.stops, 0);
	EXPECT_EQ(commonLocal.Errors().Num(), 0);
	EXPECT_EQ(Script("sys.println(2 + 3)"), "5\n");
	axThread::Restart();
}

}

