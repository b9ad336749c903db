// The console behind a session, fed with a window's key events.
#include <string>
#include <vector>

#include "framework/CommonLocal.h"
#include "framework/ConsoleLocal.h"
#include "framework/EventLoop.h"
#include "framework/filesystem/FileSystem.h"
#include "framework/session/Session.h"
#include "lib/text/CmdArgs.h"
#include "tests/framework/ConsoleTest.h"

namespace {

// Tests the engine's own console by feeding key events through the event loop instead of calling
// the console directly. Press and Type only queue events. Run then lets the event loop hand them
// to the console and runs the commands the console buffered, returning what was printed. Record_f
// keeps each line it was run with in ran, which SetUp empties for each test.
std::vector<std::string> ran;

void Record_f(const axCmdArgs &args) {
	ran.push_back(args.Args(0, -1, false));
}

// The engine's console behind the least session, fed with the media
// library's events as a window delivers them.
class ConsoleSessionTest : public axConsoleTest {
protected:
	void SetUp() override {
		// The base comes first: it installs the memory files, the recording renderer and the
		// declarations that LoadGraphics needs.
		axConsoleTest::SetUp();
		engineSession = session;
		session = sessionLocal;
		consoleLocal.Init();
		consoleLocal.LoadGraphics();
		cmdSystem->AddCommand("conSessionRecord", Record_f, CMD_FL_SYSTEM, "");
		ran.clear();
	}
	void TearDown() override {
		cmdSystem->RemoveCommand("conSessionRecord");
		consoleLocal.Close();
		consoleLocal.Shutdown();
		session = engineSession;
		axConsoleTest::TearDown();
	}

	static void Press(int sym, int unicode = 0) {
		axSdlEvents::Key(sym, true, unicode);
		axSdlEvents::Key(sym, false);
	}
	static void Type(const std::string &text) {
		for (char c : text) {
			Press(c, c);
		}
	}
	std::string Run() {
		return Captured([] {
			eventLoop->RunEventLoop(true);
			cmdSystem->ExecuteCommandBuffer();
		});
	}

	axSession *engineSession = nullptr;
};

TEST_F(ConsoleSessionTest, TheConsoleKeyOpensItAndTypedCommandsRun) {
	Press(SDLK_BACKQUOTE, '`');
	Run();
	ASSERT_TRUE(consoleLocal.Active());
	// The key's own character came with the press, so an empty field shows that it was swallowed.
	EXPECT_STREQ(consoleLocal.InputField().GetBuffer(), "");

	Type("conSessionRecord one two");
	Press(SDLK_RETURN, '\r');
	const std::string printed = Run();
	EXPECT_NE(printed.find("]conSessionRecord one two\n"), std::string::npos) << printed;
	EXPECT_EQ(ran, std::vector<std::string>{"conSessionRecord one two"});
	// Enter redraws the screen at once through the session.
	EXPECT_GT(renderer.frames, 0);

	// TAB completes the unique command; the console draws what is typed.
	Type("conSessionR");
	Press(SDLK_TAB, '\t');
	Run();
	EXPECT_STREQ(consoleLocal.InputField().GetBuffer(), "conSessionRecord ");

	Press(SDLK_BACKQUOTE, '`');
	Run();
	EXPECT_FALSE(consoleLocal.Active());
}

TEST_F(ConsoleSessionTest, ConDumpWritesWhatWasPrintedAndTheHistoryIsSaved) {
	// consoleLocal outlives each test, so text from earlier output is dropped first.
	consoleLocal.ClearText();
	consoleLocal.Print("a line to keep\n");
	Press(SDLK_BACKQUOTE, '`');
	Type("conDump session");
	Press(SDLK_RETURN, '\r');
	const std::string printed = Run();
	EXPECT_NE(printed.find("Dumped console text to session.txt.\n"), std::string::npos) << printed;
	const std::string &dump = files.files["session.txt"].bytes;
	EXPECT_NE(dump.find("a line to keep\r\n"), std::string::npos) << dump;

	consoleLocal.SaveHistory();
	const std::string &history = files.files["consolehistory.dat"].bytes;
	// A record is a four-byte length, here 15, and then the text, 19 bytes in all. The literal is
	// split because the c of conDump is a hex digit and would join the last escape.
	EXPECT_NE(history.find(std::string("\x0f\x00\x00\x00" "conDump session", 19)), std::string::npos);
}

}
