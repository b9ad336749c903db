// The diagnostic commands: testid, testSave and reloadScript.
#include <gtest/gtest.h>

#include <string>

#include "framework/CmdSystem.h"
#include "game/GameWorld.h"
#include "game/framework/GameCommands.h"
#include "lib/text/LangDict.h"
#include "tests/game/LevelTest.h"
#include "tests/game/framework/CommandsTest.h"

namespace {

// Runs the diagnostic console commands and checks both what they print and what they leave behind:
// script definitions, a save file, or a closed map. Most tests start a small level first, then
// send lines through Run, which returns only the output of that line. The testid test needs no
// level and loads a language file of its own.
class DiagnosticCommandsTest : public axCommandsTest<axLevelTest> {
};

TEST_F(DiagnosticCommandsTest, TestidJoinsItsArgumentsAndFillsThePlaceholders) {
	fs.AddFile("strings/test.lang", "{\n\"#str_12345\" \"Saved %s to %s, %s and %s of %d\"\n\"#str_00001\" \"plain\"\n}\n");
	const struct {
		const char *line;
		const char *printed;
	} cases[] = {
		{"testid", "usage: testid <string id>\n"},
		{"testid 12345", "Saved <nothing> to <nothing>, <nothing> and %s of %d\n"},
		{"testid #str_ 12345", "Saved <nothing> to <nothing>, <nothing> and %s of %d\n"},
		{"testid #str_00001", "plain\n"},
	};
	// A bare 12345 and the two arguments "#str_ 12345" must reach the same string, so arguments
	// are joined without a space. Only the first three %s are filled; the fourth and the %d are
	// printed as they stand.
	for (const auto &c : cases) {
		common->Clear();
		ASSERT_TRUE(common->LanguageDict().Load("strings/test.lang"));
		// Marks where the output of loading the dictionary ends, so only the command's own text is
		// compared.
		const size_t loaded = common->printed.size();
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, c.line);
		EXPECT_EQ(common->printed.substr(loaded), c.printed) << c.line;
	}
}

// Each line passing the cheat check takes the next function number, a line
// that does not compile too; a refused line takes none.
TEST_F(DiagnosticCommandsTest, ScriptLinesTakeTheirFunctionNumbersInTurn) {
	Start("{\n\"classname\" \"worldspawn\"\n}\n");
	auto defined = [](int n) {
		return gameLocal.program.GetDefList(axStr::FormatRotating("ConsoleFunction_%d", n)) != nullptr;
	};
	EXPECT_EQ(Run("script sys.println(1)"), "1\n");
	int first = 0;
	// The first number is searched for, not assumed to be 0, and the limit keeps a missing
	// definition from looping forever.
	while (first < 100000 && !defined(first)) {
		first++;
	}
	ASSERT_TRUE(defined(first));
	// Does not compile, yet uses up first + 1, so the next good line lands on first + 2.
	Run("script sys.println(");
	EXPECT_EQ(Run("script sys.println(2)"), "2\n");
	EXPECT_TRUE(defined(first + 2));
	developer.SetBool(false);
	EXPECT_EQ(Run("script sys.println(3)"), "You must be alive to use this command.\n");
	developer.SetBool(true);
	EXPECT_EQ(Run("script sys.println(4)"), "4\n");
	EXPECT_TRUE(defined(first + 3));
	// Had the refused line taken a number, the last line would have landed here and not on first +
	// 3.
	EXPECT_FALSE(defined(first + 4));
}

TEST_F(DiagnosticCommandsTest, TestSaveWritesAWholeSaveGameThatLoads) {
	Start("{\n\"classname\" \"worldspawn\"\n}\n{\n\"classname\" \"func_static\"\n\"name\" \"crate\"\n}\n");
	Run("testSave");
	void *buffer = nullptr;
	const int length = fs.ReadFile("test.sav", &buffer);
	ASSERT_GT(length, 0);
	// Built with an explicit length, since binary data may contain zero bytes, and copied before
	// the buffer is freed.
	const std::string bytes(static_cast<const char *>(buffer), static_cast<size_t>(length));
	fs.FreeFile(buffer);
	// The level has not run on in between, so the command's file and a direct save must match byte
	// for byte.
	EXPECT_EQ(bytes, Save());
	ASSERT_TRUE(Load(bytes));
	EXPECT_NE(gameLocal.FindEntity("crate"), nullptr);
}

TEST_F(DiagnosticCommandsTest, ReloadScriptCompilesAgainAndLeavesTheMap) {
	Start("{\n\"classname\" \"worldspawn\"\n}\n");
	void *buffer = nullptr;
	const int length = fs.ReadFile("script/vorn_main.script", &buffer);
	ASSERT_GT(length, 0);
	std::string script(static_cast<const char *>(buffer), static_cast<size_t>(length));
	fs.FreeFile(buffer);
	// Same script with one extra function. The check below shows that replacing the file alone
	// compiles nothing.
	fs.AddFile("script/vorn_main.script", script + "\nvoid reloadedMarker() {}\n");
	EXPECT_EQ(gameLocal.program.FindFunction("reloadedMarker"), nullptr);
	// The command ends in an error that arrives here as an exception, so success is judged by the
	// recorded message, the game state and the new function.
	EXPECT_THROW(Run("reloadScript"), axException);
	ASSERT_EQ(common->errors.size(), 1u);
	EXPECT_EQ(common->errors[0], "Exiting map to reload scripts");
	EXPECT_EQ(gameLocal.GameState(), GAMESTATE_NOMAP);
	EXPECT_NE(gameLocal.program.FindFunction("reloadedMarker"), nullptr);
}

}
