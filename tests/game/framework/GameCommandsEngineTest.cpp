// The "script" command under the engine's common object and its errors.
#include <gtest/gtest.h>

#include <string>

#include "framework/CmdSystem.h"
#include "framework/CommonLocal.h"
#include "framework/session/Session.h"
#include "game/GameWorld.h"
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
class ScriptCommandTest : public axGameTest {
protected:
	void SetUp() override {
		axGameTest::SetUp();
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
		axGameTest::TearDown();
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


} // namespace
