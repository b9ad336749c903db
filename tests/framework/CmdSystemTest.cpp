// The command buffer and system: splitting lines, waits, limits and refusals.
#include "framework/CmdSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/text/CmdArgs.h"
#include "tests/framework/FrameworkTest.h"

namespace {

using CmdSystem = axFrameworkTest;

// Feeds lines to the command buffer and compares what they print or which commands they call.
// Record_f stands behind the test commands and adds the words it received to the list kept here,
// which outlives a single test, so tests clear it before they count. Run passes text in and
// executes the buffer; further ExecuteCommandBuffer calls stand for later runs, which matter for
// waits and leftover text. The cases cover splitting, capacity, registration, network refusals,
// tokenised lines and the engine reload.
std::vector<std::string> &Calls() {
	static std::vector<std::string> calls;
	return calls;
}

// Takes the words from index 0, the command name as typed, to the last one. Quotes are not put
// back, so an argument "a;b c" is recorded bare.
void Record_f(const axCmdArgs &args) {
	Calls().push_back(args.Args(0, -1, false));
}

// Differs from Record_f only in its address, which is what a conflicting registration needs.
void Other_f(const axCmdArgs &) {}

TEST_F(CmdSystem, LinesSplitAtLineEndsAndAtSemicolonsOutsideQuotes) {
	// Empty commands from ";;" or blank lines print nothing, and a command name is found whatever
	// its case. An unknown name is reported as typed, and the line behind it still runs.
	const struct {
		const char *text;
		const char *printed;
	} cases[] = {
		{"echo a;echo b\n", "a \nb \n"},
		{"echo \"a;b\";echo c\n", "a;b \nc \n"},
		{"echo a\r\necho b", "a \nb \n"},
		{"echo a;;\n\necho b\n", "a \nb \n"},
		{"ECHO hi\n", "hi \n"},
		{"echo \"x y\" z\n", "x y z \n"},
		{"nosuch 1\n", "Unknown command 'nosuch'\n"},
		{"NoSuch;echo next\n", "Unknown command 'NoSuch'\nnext \n"},
	};
	for (const auto &c : cases) {
		// Without this the output of earlier cases would count towards this one.
		common->Clear();
		Run(c.text);
		EXPECT_EQ(common->printed, c.printed) << c.text;
	}
}

TEST_F(CmdSystem, NewlineInsideQuotesStillEndsTheLine) {
	Run("echo \"a\necho b\"\n");
	// The second line is a command of its own, whatever the first made of
	// its open quote.
	EXPECT_NE(common->printed.find("b \n"), std::string::npos);
	// Had the newline been taken into the quoted text, the second "echo" would have been printed
	// as part of it.
	EXPECT_EQ(common->printed.find("echo"), std::string::npos);
}

TEST_F(CmdSystem, WaitDefersTheRestToLaterRuns) {
	Run("echo 1;wait;echo 2\n");
	EXPECT_EQ(common->printed, "1 \n");
	cmdSystem->ExecuteCommandBuffer();
	EXPECT_EQ(common->printed, "1 \n2 \n");

	common->Clear();
	// The run that meets the wait stops there; two more runs pass silently and the third goes on
	// with the text behind it.
	Run("wait 3\necho late\n");
	cmdSystem->ExecuteCommandBuffer();
	cmdSystem->ExecuteCommandBuffer();
	EXPECT_EQ(common->printed, "");
	cmdSystem->ExecuteCommandBuffer();
	EXPECT_EQ(common->printed, "late \n");

	// A count below zero waits one run instead of stalling the buffer.
	common->Clear();
	Run("wait -2\necho after\n");
	EXPECT_EQ(common->printed, "");
	cmdSystem->ExecuteCommandBuffer();
	EXPECT_EQ(common->printed, "after \n");

	// "wait 0" defers nothing.
	common->Clear();
	Run("wait 0\necho now\n");
	EXPECT_EQ(common->printed, "now \n");

	// A count past a minute of frames, or past any int, waits a minute: the
	// typed lines that wait behind it come through.
	const struct {
		const char *count;
		const char *printed;
		int runs;
	} cases[] = {
		{"3600", "through \n", 3600},
		{"3601", "wait: at most 3600 frames\nthrough \n", 3600},
		{"99999999999", "wait: at most 3600 frames\nthrough \n", 3600},
		{"1e30", "through \n", 1},
	};
	for (const auto &c : cases) {
		common->Clear();
		Run((std::string("wait ") + c.count + "\necho through\n").c_str());
		int runs = 0;
		// Counts the runs after the one in Run. The limit of 4000 lies above the longest wait,
		// 3600, and ends the loop if the line does not come through. "1e30" needs one run, so it
		// counts as 1.
		while (common->printed.find("through") == std::string::npos && runs < 4000) {
			cmdSystem->ExecuteCommandBuffer();
			runs++;
		}
		EXPECT_EQ(common->printed, c.printed) << c.count;
		EXPECT_EQ(runs, c.runs) << c.count;
	}
}

TEST_F(CmdSystem, ACommandThatAppendsItselfEndsEachRun) {
	// The variable holds the command that expands it, so each expansion puts the next one into the
	// buffer, which would not empty without a limit on commands per run.
	Run("set fwtest_loop \"vstr fwtest_loop\"\nvstr fwtest_loop\n");
	EXPECT_NE(common->printed.find("more than 65536 commands, the rest waits"), std::string::npos);
	// What comes later still runs, in the next run.
	Run("set fwtest_after 1\n");
	// The loop's text is still queued at this point. Its expansion goes to the end of the buffer,
	// behind the set line, which therefore gets its turn.
	EXPECT_STREQ(cvarSystem->GetCVarString("fwtest_after"), "1");
}

TEST_F(CmdSystem, AppendAndInsertRefuseWhatDoesNotFit) {
	// Appending may fill 65535 bytes.
	cmdSystem->BufferCommandText(CMD_EXEC_APPEND, std::string(65528, '\n').c_str());
	// Inserting may fill the buffer exactly: 7 characters and a newline.
	cmdSystem->BufferCommandText(CMD_EXEC_INSERT, "echo in");
	// 65528 + 7 + 1 = 65536 bytes, and silence means the text was accepted.
	EXPECT_EQ(common->printed, "");
	// Even empty text brings its newline, one byte more than the full buffer can take.
	cmdSystem->BufferCommandText(CMD_EXEC_INSERT, "");
	EXPECT_EQ(common->printed, "axCmdSystemLocal::InsertText: buffer overflow\n");
	cmdSystem->ExecuteCommandBuffer();
	// The refused insert leaves the buffer as it was, so the earlier "echo in" still runs.
	EXPECT_EQ(common->printed, "axCmdSystemLocal::InsertText: buffer overflow\nin \n");

	common->Clear();
	// 65534 bytes and "x" make 65535, the most that appending accepts. The "y" is refused whole,
	// so the last command stays "x" and not "xy".
	cmdSystem->BufferCommandText(CMD_EXEC_APPEND, std::string(65534, '\n').c_str());
	cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "x");
	EXPECT_EQ(common->printed, "");
	cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "y");
	EXPECT_EQ(common->printed, "axCmdSystemLocal::AppendText: buffer overflow\n");
	cmdSystem->ExecuteCommandBuffer();
	EXPECT_EQ(common->printed, "axCmdSystemLocal::AppendText: buffer overflow\nUnknown command 'x'\n");
}

TEST_F(CmdSystem, LastLineEndingAtTheEndOfTheArrayRunsWhole) {
	// The wait leaves 5 bytes of run text in front; the unterminated last
	// line then ends exactly at the end of the 65536-byte array.
	cmdSystem->BufferCommandText(CMD_EXEC_APPEND, ("wait\n" + std::string(65523, '\n')).c_str());
	// This run ends at the wait and leaves the 65523 newlines for the next one.
	cmdSystem->ExecuteCommandBuffer();
	// 5 + 65523 + 8 = 65536, so the last character of "echo end" takes the last byte.
	cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "echo end");
	cmdSystem->ExecuteCommandBuffer();
	EXPECT_EQ(common->printed, "end \n");
}

TEST_F(CmdSystem, RegistrationKeepsTheFirstAndNamesCompareExactly) {
	cmdSystem->AddCommand("fwRecord", Record_f, CMD_FL_GAME, "records");
	// The same name with the same function is accepted silently; only a different function is
	// reported.
	cmdSystem->AddCommand("fwRecord", Record_f, CMD_FL_GAME, "records");
	EXPECT_EQ(common->printed, "");
	cmdSystem->AddCommand("fwRecord", Other_f, CMD_FL_GAME, "other");
	EXPECT_EQ(common->printed, "axCmdSystemLocal::AddCommand: fwRecord already defined\n");

	Calls().clear();
	// Running a command ignores case, and the arguments keep the name as typed.
	Run("FWRECORD a b\n");
	EXPECT_EQ(Calls(), std::vector<std::string>{"FWRECORD a b"});

	// Removal does compare case, so this call removes nothing and the next line still reaches
	// Record_f.
	cmdSystem->RemoveCommand("FWRECORD");
	Run("fwRecord c\n");
	EXPECT_EQ(Calls().size(), 2u);
	cmdSystem->RemoveFlaggedCommands(CMD_FL_GAME);
	common->Clear();
	Run("fwRecord d\n");
	EXPECT_EQ(common->printed, "Unknown command 'fwRecord'\n");
	EXPECT_EQ(Calls().size(), 2u);
}

TEST_F(CmdSystem, ExecutedCommandsMoveToTheFront) {
	cmdSystem->AddCommand("fwFirst", Record_f, CMD_FL_GAME, "");
	cmdSystem->AddCommand("fwSecond", Record_f, CMD_FL_GAME, "");
	Candidates().clear();
	cmdSystem->CommandCompletion(Collect);
	ASSERT_GE(Candidates().size(), 2u);
	// A new command goes to the front, so the later registration is listed first.
	EXPECT_EQ(Candidates()[0], "fwSecond");
	// The lower-case spelling shows that the move follows the command found, not the typed text.
	Run("fwfirst\n");
	Candidates().clear();
	cmdSystem->CommandCompletion(Collect);
	EXPECT_EQ(Candidates()[0], "fwFirst");
	EXPECT_EQ(Candidates()[1], "fwSecond");
}

TEST_F(CmdSystem, LinesNamingAVariableGoToTheVariableSystem) {
	axCVar speed("fwtest_speed", "1", CVAR_INTEGER, "how fast");
	// The first line has a value and sets the variable; the second has none and prints it, under
	// its declared name.
	Run("fwtest_speed 4\nFWTEST_SPEED\n");
	EXPECT_EQ(speed.GetInteger(), 4);
	EXPECT_EQ(common->printed, "\"fwtest_speed\" is:\"4\"^7 default:\"1\"\n^7how fast\n");
}

TEST_F(CmdSystem, CheatAndToolCommandsAreRefusedInANetworkGame) {
	cmdSystem->AddCommand("fwCheat", Record_f, CMD_FL_CHEAT, "");
	cmdSystem->AddCommand("fwTool", Record_f, CMD_FL_TOOL, "");
	cmdSystem->AddCommand("fwPlain", Record_f, CMD_FL_GAME, "");
	StartNetworkGame();
	Calls().clear();
	// "fwtool" is refused under its registered spelling, "fwTool", and the game command behind the
	// refusals still runs.
	Run("fwCheat\nfwtool\nfwPlain\n");
	EXPECT_EQ(common->printed, "Command 'fwCheat' not valid in multiplayer mode.\n"
							   "Command 'fwTool' not valid in multiplayer mode.\n");
	EXPECT_EQ(Calls(), std::vector<std::string>{"fwPlain"});
	// With cheats allowed the same command runs within the same network game.
	cvarSystem->SetCVarBool("net_allowCheats", true);
	Run("fwCheat\n");
	EXPECT_EQ(Calls().size(), 2u);
}

TEST_F(CmdSystem, TokenisedLinesRunWholeInQueueOrder) {
	cmdSystem->AddCommand("fwRecord", Record_f, CMD_FL_GAME, "");
	Calls().clear();
	axCmdArgs first;
	first.AppendArg("fwRecord");
	// As plain text this argument would split at the semicolon and at the blank.
	first.AppendArg("a;b c");
	axCmdArgs second;
	second.AppendArg("fwRecord");
	second.AppendArg("second");
	// Text appended without a line end does not swallow the marker.
	cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "fwRecord text");
	cmdSystem->BufferCommandArgs(CMD_EXEC_APPEND, first);
	cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "fwRecord between\n");
	cmdSystem->BufferCommandArgs(CMD_EXEC_APPEND, second);
	cmdSystem->ExecuteCommandBuffer();
	// Text and tokenised lines share one order, and each marker takes the line queued with it.
	EXPECT_EQ(Calls(), (std::vector<std::string>{"fwRecord text", "fwRecord a;b c", "fwRecord between", "fwRecord second"}));

	Calls().clear();
	// This mode runs the line at once, without a run of the buffer.
	cmdSystem->BufferCommandArgs(CMD_EXEC_NOW, first);
	EXPECT_EQ(Calls(), std::vector<std::string>{"fwRecord a;b c"});
}

TEST_F(CmdSystem, TypedMarkerWordCannotTakeAQueuedLine) {
	cmdSystem->AddCommand("fwRecord", Record_f, CMD_FL_GAME, "");
	Calls().clear();
	axCmdArgs queued;
	queued.AppendArg("fwRecord");
	queued.AppendArg("queued");
	cmdSystem->BufferCommandArgs(CMD_EXEC_APPEND, queued);
	// Inserted in front, the typed word is met before the real marker. If it were honoured, it
	// would use up the queued line.
	cmdSystem->BufferCommandText(CMD_EXEC_INSERT, "_execTokenized");
	cmdSystem->ExecuteCommandBuffer();
	EXPECT_EQ(common->printed, "Unknown command '_execTokenized'\n");
	EXPECT_EQ(Calls(), std::vector<std::string>{"fwRecord queued"});
}

TEST_F(CmdSystem, UndefinedModesEndTheProgram) {
	axCmdArgs args;
	args.AppendArg("echo");
	// Tokenised lines cannot be inserted, so this mode is as undefined here as the number 7 is for
	// text.
	EXPECT_THROW(cmdSystem->BufferCommandArgs(CMD_EXEC_INSERT, args), axRecordedFatalError);
	EXPECT_THROW(cmdSystem->BufferCommandText(static_cast<axCmdExecMode>(7), "echo"), axRecordedFatalError);
	EXPECT_EQ(common->fatalErrors, (std::vector<std::string>{"axCmdSystemLocal::BufferCommandArgs: bad exec type",
									   "axCmdSystemLocal::BufferCommandText: bad exec type"}));
}

TEST_F(CmdSystem, EngineReloadReplaysTheKeptLine) {
	cmdSystem->AddCommand("reloadEngine", Record_f, CMD_FL_SYSTEM, "");
	cmdSystem->AddCommand("fwMap", Record_f, CMD_FL_SYSTEM, "");
	Calls().clear();
	// With no line kept there is nothing to replay: the result is false and nothing is queued.
	EXPECT_FALSE(cmdSystem->PostReloadEngine());
	cmdSystem->ExecuteCommandBuffer();
	EXPECT_TRUE(Calls().empty());

	const axCmdArgs map("fwMap addon1", false);
	// Queues "reloadEngine" and keeps the given line aside until PostReloadEngine is called.
	cmdSystem->SetupReloadEngine(map);
	cmdSystem->ExecuteCommandBuffer();
	EXPECT_EQ(Calls(), std::vector<std::string>{"reloadEngine"});
	EXPECT_TRUE(cmdSystem->PostReloadEngine());
	// The first call gave the kept line away, so it cannot be replayed twice.
	EXPECT_FALSE(cmdSystem->PostReloadEngine());
	cmdSystem->ExecuteCommandBuffer();
	EXPECT_EQ(Calls(), (std::vector<std::string>{"reloadEngine", "fwMap addon1"}));
}

} // namespace
