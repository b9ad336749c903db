// The console: colours, line breaks, scrolling, history, dumps and drawing.
#include "framework/ConsoleLocal.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/filesystem/FileSystem.h"
#include "framework/KeyInput.h"
#include "lib/text/CmdArgs.h"
#include "network/AsyncNetwork.h"
#include "tests/support/ConnectingClient.h"
#include "platform/Input.h"
#include "tests/framework/ConsoleTest.h"

namespace {

// Exercises a fresh console object per test by handing it system events and printed text, then
// reading back its cells, its input field or the calls its drawing made on the recording renderer.
// Key, Char and TypeLine build the events; Line and Color take a cell apart. Lines entered are
// only buffered, so a test that wants them run calls ExecuteCommandBuffer, after which Record_f
// has noted them in ranCommands. Time stands still unless a test moves com_frameTime.
std::vector<std::string> ranCommands;

void Record_f(const axCmdArgs &args) {
	ranCommands.push_back(args.Args(0, -1, false));
}

// A console of its own for each test, over a file system in memory and a
// renderer that records what is drawn.
class ConsoleTest : public axConsoleTest {
protected:
	void SetUp() override {
		axConsoleTest::SetUp();
		con = std::make_unique<axConsoleLocal>();
		con->Init();
		cmdSystem->AddCommand("conTestRecord", Record_f, CMD_FL_SYSTEM, "");
		ranCommands.clear();
		// The clock is set by hand, so the age of notify lines and the slide of the console do not
		// depend on how fast a test runs.
		com_frameTime = 1000;
	}
	void TearDown() override {
		cmdSystem->RemoveCommand("conTestRecord");
		con->Shutdown();
		// Put back here and not in the test that changes it, so a test that stops early cannot
		// leave it off for the next.
		cvarSystem->SetCVarBool("con_noPrint", true);
		com_frameTime = 0;
		axConsoleTest::TearDown();
	}

	// The text of a line, trailing blanks removed.
	std::string Line(int line) const {
		std::string out;
		for (int i = 0; i < axConsoleLocal::LINE_WIDTH; i++) {
			out += static_cast<char>(con->Cell(line, i) & 0xFF);
		}
		// For a blank line find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
		// the empty string.
		return out.substr(0, out.find_last_not_of(' ') + 1);
	}
	// A cell holds the character in its low byte and the colour index above it.
	int Color(int line, int column) const { return con->Cell(line, column) >> 8; }

	bool Key(int key, bool down = true) {
		const sysEvent_t event = {SE_KEY, key, down, 0, nullptr};
		return con->ProcessEvent(&event, false);
	}
	bool Char(int ch) {
		const sysEvent_t event = {SE_CHAR, ch, 0, 0, nullptr};
		return con->ProcessEvent(&event, false);
	}
	// Characters arrive as SE_CHAR events but Enter as a key, since the line is entered by the key
	// event.
	void TypeLine(const std::string &text) {
		for (char c : text) {
			Char(c);
		}
		Key(K_ENTER);
	}
	void Open() {
		Key('`');
		Key('`', false);
		ASSERT_TRUE(con->Active());
	}

	std::unique_ptr<axConsoleLocal> con;
};

TEST_F(ConsoleTest, CaretCodesColourTheCells) {
	// ^1 colours columns 0 to 3, the blank included, and ^0 gives cyan, index 5, from column 4. A
	// caret before a blank or at the end of the text is no code and is kept as a character.
	con->Print("^1red ^0cyan a^ b^");
	EXPECT_EQ(Line(0), "red cyan a^ b^");
	EXPECT_EQ(Color(0, 0), 1);
	EXPECT_EQ(Color(0, 3), 1);
	EXPECT_EQ(Color(0, 4), 5);
	EXPECT_EQ(Color(0, 10), 5);
	// The colour starts at cyan on every print.
	con->Print("^2x");
	con->Print("y");
	EXPECT_EQ(Color(0, 14), 2);
	EXPECT_EQ(Color(0, 15), 5);
}

TEST_F(ConsoleTest, AFullLineAndItsNewlineMakeOneLine) {
	// 78 characters fill the line exactly; the newline after them must not leave an empty line in
	// between.
	con->Print((std::string(78, 'x') + "\n").c_str());
	EXPECT_EQ(con->CurrentLine(), 1);
	EXPECT_EQ(con->Column(), 0);
	EXPECT_EQ(Line(0), std::string(78, 'x'));
	EXPECT_EQ(Line(1), "");
}

TEST_F(ConsoleTest, LongWordsBreakAtTheEdgeAndShortOnesMoveDown) {
	// "abcd " takes 5 of the 78 cells. The 100 letters would not fit on any line, so 73 stay here
	// and 27 go on to the next.
	con->Print(("abcd " + std::string(100, 'w')).c_str());
	EXPECT_EQ(Line(0), "abcd " + std::string(73, 'w'));
	EXPECT_EQ(Line(1), std::string(27, 'w'));
	con->Print("\n");
	// 71 cells are used and 7 are left, too few for the ten letters, which would fit on a line of
	// their own and so move down whole.
	con->Print((std::string(70, 'a') + " " + std::string(10, 'b')).c_str());
	EXPECT_EQ(Line(2), std::string(70, 'a'));
	EXPECT_EQ(Line(3), std::string(10, 'b'));
}

TEST_F(ConsoleTest, TabsFillToTheNextStopOfFour) {
	// The tab fills columns 2 and 3 with coloured blanks, which puts c at column 4.
	con->Print("ab\tc");
	EXPECT_EQ(Line(0), "ab  c");
	EXPECT_EQ(Color(0, 3), 5);
	// From column 76 the next stop would be 80, beyond the edge, so the tab fills only 76 and 77
	// and y starts a new line.
	con->Print(("\n" + std::string(76, 'x') + "\ty").c_str());
	EXPECT_EQ(Line(1), std::string(76, 'x'));
	EXPECT_EQ(con->Cell(1, 77) & 0xFF, ' ');
	EXPECT_EQ(Line(2), "y");
}

TEST_F(ConsoleTest, TheViewFollowsUnlessScrolledBack) {
	for (int i = 0; i < 10; i++) {
		con->Print("line\n");
	}
	EXPECT_EQ(con->DisplayLine(), con->CurrentLine());
	Open();
	Key(K_PGUP);
	EXPECT_EQ(con->DisplayLine(), con->CurrentLine() - 2);
	// The view is now at 8 with the current line at 10. The next print moves the current line to
	// 11 and leaves the view where it is; two pages down then end at 11, not past it.
	const int shown = con->DisplayLine();
	con->Print("more\n");
	EXPECT_EQ(con->DisplayLine(), shown);
	Key(K_PGDN);
	Key(K_PGDN);
	EXPECT_EQ(con->DisplayLine(), con->CurrentLine());
	con->Print("more\n");
	EXPECT_EQ(con->DisplayLine(), con->CurrentLine());
}

TEST_F(ConsoleTest, TheConsoleKeyTogglesAndIsNeverTyped) {
	// False means the event was not taken: a closed console leaves characters to others.
	EXPECT_FALSE(Char('a'));
	EXPECT_TRUE(Key('`'));
	EXPECT_TRUE(con->Active());
	EXPECT_TRUE(cvarSystem->GetCVarBool("ui_chat"));
	// Its character is swallowed; others are typed.
	EXPECT_TRUE(Char('`'));
	EXPECT_TRUE(Key('`', false));
	EXPECT_TRUE(Char('a'));
	EXPECT_STREQ(con->InputField().GetBuffer(), "a");
	EXPECT_TRUE(Key('`'));
	EXPECT_FALSE(con->Active());
	EXPECT_FALSE(cvarSystem->GetCVarBool("ui_chat"));
	// Opening again starts with an empty line.
	Key('`');
	EXPECT_STREQ(con->InputField().GetBuffer(), "");
	// With forceAccept the key does not toggle.
	const sysEvent_t event = {SE_KEY, '`', 1, 0, nullptr};
	con->ProcessEvent(&event, true);
	EXPECT_TRUE(con->Active());
	const sysEvent_t motion = {SE_MOUSE, 1, 1, 0, nullptr};
	// Even an open console does not take mouse motion.
	EXPECT_FALSE(con->ProcessEvent(&motion, false));
}

TEST_F(ConsoleTest, EnteredLinesRunAndGoIntoTheHistoryOnce) {
	Open();
	const std::string printed = Captured([this] {
		TypeLine("conTestRecord one");
		TypeLine("conTestRecord one");
		TypeLine("conTestRecord two");
	});
	// The echo comes as each line is entered, before any command has run.
	EXPECT_EQ(printed, "]conTestRecord one\n]conTestRecord one\n]conTestRecord two\n");
	cmdSystem->ExecuteCommandBuffer();
	EXPECT_EQ(ranCommands, (std::vector<std::string>{"conTestRecord one", "conTestRecord one", "conTestRecord two"}));

	// The repeated line ran twice but has one history entry, so the second step up already reaches
	// the oldest. Further steps up stay there, and stepping down past the newest gives an empty
	// line.
	Key(K_UPARROW);
	EXPECT_STREQ(con->InputField().GetBuffer(), "conTestRecord two");
	Key(K_UPARROW);
	EXPECT_STREQ(con->InputField().GetBuffer(), "conTestRecord one");
	Key(K_UPARROW);
	EXPECT_STREQ(con->InputField().GetBuffer(), "conTestRecord one");
	Key(K_DOWNARROW);
	EXPECT_STREQ(con->InputField().GetBuffer(), "conTestRecord two");
	Key(K_DOWNARROW);
	EXPECT_STREQ(con->InputField().GetBuffer(), "");
	Key(K_DOWNARROW);
	EXPECT_STREQ(con->InputField().GetBuffer(), "");
}

TEST_F(ConsoleTest, TheLastSixtyFourCommandsAreKeptAcrossARestart) {
	Open();
	Captured([this] {
		// c0 to c69 are entered and the last 64 remain, so the oldest left is c6.
		for (int i = 0; i < 70; i++) {
			TypeLine("c" + std::to_string(i));
		}
	});
	// Runs the buffered lines so that none is left over for a later test.
	cmdSystem->ExecuteCommandBuffer();
	// More steps than there are entries, to show that the walk stops at the oldest.
	for (int i = 0; i < 70; i++) {
		Key(K_UPARROW);
	}
	EXPECT_STREQ(con->InputField().GetBuffer(), "c6");
	con->SaveHistory();

	// The second console shares only the saved file with the first; LoadHistory alone fills it.
	auto restarted = std::make_unique<axConsoleLocal>();
	restarted->LoadHistory();
	const sysEvent_t up = {SE_KEY, K_UPARROW, 1, 0, nullptr};
	const sysEvent_t open = {SE_KEY, '`', 1, 0, nullptr};
	restarted->ProcessEvent(&open, false);
	restarted->ProcessEvent(&up, false);
	EXPECT_STREQ(restarted->InputField().GetBuffer(), "c69");
	for (int i = 0; i < 70; i++) {
		restarted->ProcessEvent(&up, false);
	}
	EXPECT_STREQ(restarted->InputField().GetBuffer(), "c6");

	// The file: 64 string records, oldest first.
	const std::string &bytes = files.files["consolehistory.dat"].bytes;
	ASSERT_GE(bytes.size(), 6u);
	EXPECT_EQ(bytes.substr(0, 6), std::string("\x02\x00\x00\x00" "c6", 6));
}

TEST_F(ConsoleTest, ConDumpWritesTheTextInCRLFAndReportsFilesThatDoNotOpen) {
	// The command dumps the engine's console, not con, so the text goes to consoleLocal.
	consoleLocal.ClearText();
	consoleLocal.Print("\n\nfirst line   \n^1second\n");
	std::string printed = Captured([] { cmdSystem->BufferCommandText(CMD_EXEC_NOW, "conDump out"); });
	EXPECT_EQ(printed, "Dumped console text to out.txt.\n");
	// The third line break comes from the empty line the cursor stands on after "second".
	const std::string &dump = files.files["out.txt"].bytes;
	// Leading blank lines are left out, trailing blanks cut.
	EXPECT_EQ(dump, "first line\r\nsecond\r\n\r\n");

	files.refuseWrites = true;
	// A name with an extension is kept as given, while "out" above became out.txt.
	printed = Captured([] { cmdSystem->BufferCommandText(CMD_EXEC_NOW, "conDump ../escape.log"); });
	EXPECT_EQ(printed, "couldn't open ../escape.log\n");
	// Writes are still refused, so the usage message shows that the argument is checked before any
	// file is opened.
	printed = Captured([] { cmdSystem->BufferCommandText(CMD_EXEC_NOW, "conDump"); });
	EXPECT_EQ(printed, "usage: conDump <filename>\n");
}

TEST_F(ConsoleTest, NotifyLinesShowOnlyWithConNoPrintOff) {
	con->LoadGraphics();
	// Printed while con_noPrint is on: the line is kept all the same and shows up once the
	// variable is turned off.
	con->Print("^2hello\n");
	renderer.calls.clear();
	con->Draw(false);
	EXPECT_TRUE(renderer.Calls("char").empty());

	cvarSystem->SetCVarBool("con_noPrint", false);
	con->Draw(false);
	EXPECT_EQ(renderer.Calls("char"),
		(std::vector<std::string>{"char 8 0 h", "char 16 0 e", "char 24 0 l", "char 32 0 l", "char 40 0 o"}));
	// Past con_notifyTime seconds they are gone.
	renderer.calls.clear();
	// One millisecond more than three seconds.
	com_frameTime += 3001;
	con->Draw(false);
	EXPECT_TRUE(renderer.Calls("char").empty());
}

TEST_F(ConsoleTest, TheOpenConsoleSlidesDownAndDrawsItsLines) {
	// Until LoadGraphics has run, Draw makes no renderer call at all.
	con->Draw(false);
	EXPECT_TRUE(renderer.calls.empty());
	con->LoadGraphics();
	con->Print("^3yo\n");
	Open();
	// 0.3 after 100 milliseconds is a speed of 3 a second. The full second that follows would go
	// far beyond, but the slide stops at 0.5.
	com_frameTime += 100;
	con->Draw(false);
	EXPECT_FLOAT_EQ(con->ShownFraction(), 0.3f);
	com_frameTime += 1000;
	renderer.calls.clear();
	con->Draw(false);
	EXPECT_FLOAT_EQ(con->ShownFraction(), 0.5f);
	// Background, the cyan line below it, the version line, the text, the prompt.
	EXPECT_EQ(renderer.Calls("pic"), (std::vector<std::string>{"pic 0 0 640 238 0 0.5 1 1", "pic 0 238 640 2 0 0 0 0"}));
	std::string version;
	// Text is drawn a character per call, so the version is put together from the last character
	// of each call at height 216.
	for (const std::string &call : renderer.Calls("char ")) {
		if (call.find(" 216 ") != std::string::npos) {
			version += call.back();
		}
	}
	EXPECT_EQ(version, "Vorn3 Palvex 1.5.6 Vitreo AmigaOS4.1305");
	const std::vector<std::string> chars = renderer.Calls("char ");
	EXPECT_NE(std::find(chars.begin(), chars.end(), "char 8 176 y"), chars.end());
	EXPECT_NE(std::find(chars.begin(), chars.end(), "char 8 208 ]"), chars.end());
}

TEST_F(ConsoleTest, TheNetworkOverlayShowsAConnectingClientsFigures) {
	con->LoadGraphics();
	cvarSystem->SetCVarBool("com_showAsyncStats", true);
	{
		// The client exists only inside this block, so the overlay has to be drawn before it ends.
		axConnectingClient connecting;
		con->Draw(false);
	}
	cvarSystem->SetCVarBool("com_showAsyncStats", false);
	// No rates before the connection: only the loss and the prediction.
	EXPECT_EQ(renderer.Calls("small"),
		(std::vector<std::string>{"small 315 2 packet loss = 0%, client prediction = -1 forced",
			"small 483 22 predicted frames: 0 forced"}));
}

}
