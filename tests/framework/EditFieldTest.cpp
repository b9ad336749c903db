// The edit field: completion, editing keys, scrolling and the cursor.
#include "framework/EditField.h"

#include <string>
#include <vector>

#include "framework/Common.h"
#include "framework/KeyInput.h"
#include "lib/text/CmdArgs.h"
#include "tests/framework/EngineTest.h"
#include "tests/support/RecordingRenderSystem.h"

namespace {

// Drives an edit field with characters and key presses and checks its text, its cursor and the
// calls its Draw makes. Completion looks through all commands and variables, so the tests add
// names starting with "ef" that match only each other. The field takes the CTRL and overstrike
// states from the global key input, which SetUp starts and TearDown shuts down. The null pointer
// ends the list of values, whose length is passed on nowhere.
const char *shadeNames[] = {"amber", "azure", "black", nullptr};
axCVar ef_shade("ef_shade", "amber", CVAR_SYSTEM, "a setting whose values complete", shadeNames,
	axCmdSystem::CompleteStringList<shadeNames>);

void Nothing(const axCmdArgs &) {}

class EditFieldTest : public axEngineTest {
protected:
	void SetUp() override {
		axKeyInput::Init();
		// The mode is global, not the field's, so it is cleared both before and after each test.
		axKeyInput::SetOverstrikeMode(false);
		cmdSystem->AddCommand("efTestAlpha", Nothing, CMD_FL_SYSTEM, "");
		cmdSystem->AddCommand("efTestBeta", Nothing, CMD_FL_SYSTEM, "");
		cmdSystem->AddCommand("efUnique", Nothing, CMD_FL_SYSTEM, "");
		engineRenderer = renderSystem;
		renderSystem = &renderer;
	}
	void TearDown() override {
		renderSystem = engineRenderer;
		cmdSystem->RemoveCommand("efTestAlpha");
		cmdSystem->RemoveCommand("efTestBeta");
		cmdSystem->RemoveCommand("efUnique");
		axKeyInput::SetOverstrikeMode(false);
		axKeyInput::Shutdown();
	}

	void Type(const char *text) {
		for (const char *c = text; *c; c++) {
			field.CharEvent(*c);
		}
	}
	// A key pressed with CTRL held.
	void Ctrl(int key) {
		// The field asks the key input whether CTRL is down, so it must be held during the key
		// event and let go afterwards, or later keys would count as control keys too.
		axKeyInput::KeyEvent(K_CTRL, true);
		field.KeyDownEvent(key);
		axKeyInput::KeyEvent(K_CTRL, false);
	}
	// Completes once and returns what was printed, which is empty when no matches are listed.
	std::string Tab() {
		return Captured([this] { field.AutoComplete(); });
	}

	axEditField field;
	axRecordingRenderSystem renderer;
	axRenderSystem *engineRenderer = nullptr;
};

TEST_F(EditFieldTest, TwoMatchesCompleteToTheirPrefixAndCycle) {
	// Both efTest commands match, so the first TAB goes only as far as they agree, six characters,
	// and lists them.
	Type("efT");
	const std::string listed = Tab();
	EXPECT_STREQ(field.GetBuffer(), "efTest");
	EXPECT_EQ(field.GetCursor(), 6);
	EXPECT_EQ(field.GetCompletionPrefixLength(), 6);
	// Both are listed, in the order the command system offers them.
	const size_t alpha = listed.find("    efTestAlpha\n");
	const size_t beta = listed.find("    efTestBeta\n");
	ASSERT_EQ(listed.rfind("]efTest\n", 0), 0u) << listed;
	ASSERT_NE(alpha, std::string::npos);
	ASSERT_NE(beta, std::string::npos);
	// The order of the matches is the command system's affair, so it is read from the listing
	// instead of being assumed.
	const std::string first = alpha < beta ? "efTestAlpha" : "efTestBeta";
	const std::string second = alpha < beta ? "efTestBeta" : "efTestAlpha";

	// The next TAB offers the second match and the one after it the first. Nothing is printed, and
	// the cursor stays at the end of the common prefix.
	EXPECT_EQ(Tab(), "");
	EXPECT_EQ(field.GetBuffer(), second);
	EXPECT_EQ(field.GetCursor(), 6);
	Tab();
	EXPECT_EQ(field.GetBuffer(), first);

	// Typing cuts the offered suffix away first.
	field.KeyDownEvent('x');
	field.CharEvent('x');
	EXPECT_STREQ(field.GetBuffer(), "efTestx");
	EXPECT_EQ(field.GetCompletionPrefixLength(), 0);
}

TEST_F(EditFieldTest, AUniqueCommandGetsASpaceAndArgumentsComplete) {
	Type("efU");
	EXPECT_EQ(Tab(), "");
	EXPECT_STREQ(field.GetBuffer(), "efUnique ");
	// Eight letters and the added space.
	EXPECT_EQ(field.GetCursor(), 9);

	// An argument that completes is listed even when it is the only match, unlike a unique
	// command.
	field.SetBuffer("ef_shade az");
	const std::string listed = Tab();
	EXPECT_STREQ(field.GetBuffer(), "ef_shade azure");
	EXPECT_EQ(listed, "]ef_shade azure\n    ef_shade azure\n");
	// One match: TAB again changes nothing.
	Tab();
	EXPECT_STREQ(field.GetBuffer(), "ef_shade azure");

	// amber and azure agree only in the "a" already typed, so the first TAB changes nothing. The
	// next ones offer azure and then, going round, amber.
	field.SetBuffer("ef_shade a");
	Tab();
	EXPECT_STREQ(field.GetBuffer(), "ef_shade a");
	Tab();
	EXPECT_STREQ(field.GetBuffer(), "ef_shade azure");
	Tab();
	EXPECT_STREQ(field.GetBuffer(), "ef_shade amber");

	// Arguments nothing matches stay as typed.
	field.SetBuffer("ef_shade q");
	EXPECT_EQ(Tab(), "");
	EXPECT_STREQ(field.GetBuffer(), "ef_shade q");
	field.SetBuffer("qqqq");
	Tab();
	EXPECT_STREQ(field.GetBuffer(), "qqqq");
	field.Clear();
	Tab();
	EXPECT_STREQ(field.GetBuffer(), "");
}

TEST_F(EditFieldTest, VariablesAreListedWithTheirValues) {
	// A variable is listed with its value after a colour code, a command with its name alone.
	Type("ef");
	const std::string listed = Tab();
	EXPECT_NE(listed.find("    ef_shade^7 = \"amber\"\n"), std::string::npos) << listed;
	EXPECT_NE(listed.find("    efUnique\n"), std::string::npos);
}

TEST_F(EditFieldTest, DeletionAtTheEdgesChangesNothing) {
	// Backspace has nothing before the cursor here, and K_DEL below has nothing after it.
	field.CharEvent(8);
	EXPECT_STREQ(field.GetBuffer(), "");
	Type("abc");
	field.KeyDownEvent(K_DEL);
	EXPECT_STREQ(field.GetBuffer(), "abc");
	field.KeyDownEvent(K_HOME);
	// At the start of the text 127 removes nothing, while K_DEL takes the character under the
	// cursor.
	field.CharEvent(127);
	EXPECT_STREQ(field.GetBuffer(), "abc");
	field.KeyDownEvent(K_DEL);
	EXPECT_STREQ(field.GetBuffer(), "bc");
}

TEST_F(EditFieldTest, ControlKeysCutWordsAndLines) {
	// CTRL-W skips the blanks before the cursor and then cuts the word, so 11 goes back to 5.
	// CTRL-D cuts the word ahead with the blank after it. CTRL-T swaps the characters on both
	// sides of the cursor and steps on, and does nothing at the end. As a key event CTRL-C leaves
	// the text alone; the character 3, tested below, empties it.
	const struct {
		const char *text;
		int cursor;
		int key;
		const char *after;
		int cursorAfter;
	} cases[] = {
		{"say  word  ", 11, 'w', "say  ", 5},
		{"say word", 4, 'k', "say ", 4},
		{"say word", 4, 'u', "word", 0},
		{"say word now", 4, 'd', "say now", 4},
		{"say word now", 4, 'D', "say now", 4},
		{"ab", 1, 't', "ba", 2},
		{"ab", 2, 't', "ab", 2},
		{"abc", 1, 'z', "", 0},
		{"abc", 1, 'x', "", 0},
		{"abc", 1, 'c', "abc", 1},
		{"one two", 7, K_LEFTARROW, "one two", 4},
		{"one two", 0, K_RIGHTARROW, "one two", 4},
		{"one two", 5, 'a', "one two", 0},
		{"one two", 0, 'e', "one two", 7},
	};
	for (const auto &c : cases) {
		field.SetBuffer(c.text);
		// SetBuffer puts the cursor at the end of the text, so the position has to be set after
		// it.
		field.SetCursor(c.cursor);
		Ctrl(c.key);
		EXPECT_STREQ(field.GetBuffer(), c.after) << c.text << " " << c.key;
		EXPECT_EQ(field.GetCursor(), c.cursorAfter) << c.text << " " << c.key;
	}
	// ^C empties the field, ^A and ^E jump.
	field.SetBuffer("abc");
	field.CharEvent(1);
	EXPECT_EQ(field.GetCursor(), 0);
	field.CharEvent(5);
	EXPECT_EQ(field.GetCursor(), 3);
	field.CharEvent(3);
	EXPECT_STREQ(field.GetBuffer(), "");
}

TEST_F(EditFieldTest, OverstrikeAtTheEndAppends) {
	Type("ab");
	field.KeyDownEvent(K_INS);
	ASSERT_TRUE(axKeyInput::OverstrikeMode());
	// At 0 the x replaces the a. After K_END there is nothing left to replace, so y and z are
	// added.
	field.SetCursor(0);
	Type("x");
	EXPECT_STREQ(field.GetBuffer(), "xb");
	field.KeyDownEvent(K_END);
	Type("yz");
	EXPECT_STREQ(field.GetBuffer(), "xbyz");
}

TEST_F(EditFieldTest, ACharacterPastTheWindowScrollsByOne) {
	// The window holds 78 positions, the cursor's after the text among them.
	field.SetVisibleWidth(78);
	// 77 characters and the cursor fill the window exactly, so the text is drawn from its start.
	Type(std::string(77, 'a').c_str());
	field.Draw(16, 100, 616, false, nullptr);
	EXPECT_EQ(renderer.calls, std::vector<std::string>{"small 16 100 " + std::string(77, 'a')});
	// 78 characters and the cursor need 79 positions, so the start moves to 1 and one a drops out
	// of view. The next character moves it to 2.
	field.CharEvent('b');
	renderer.calls.clear();
	field.Draw(16, 100, 616, false, nullptr);
	EXPECT_EQ(renderer.calls, std::vector<std::string>{"small 16 100 " + std::string(76, 'a') + "b"});
	field.CharEvent('c');
	renderer.calls.clear();
	field.Draw(16, 100, 616, false, nullptr);
	EXPECT_EQ(renderer.calls, std::vector<std::string>{"small 16 100 " + std::string(75, 'a') + "bc"});
	// ^E on a short text keeps the start at 0.
	field.SetBuffer("short");
	field.CharEvent(5);
	renderer.calls.clear();
	field.Draw(0, 0, 616, false, nullptr);
	EXPECT_EQ(renderer.calls, std::vector<std::string>{"small 0 0 short"});
}

TEST_F(EditFieldTest, InputPastTheBufferIsIgnored) {
	// 255 characters are kept, whether they are typed or set at once.
	Type(std::string(300, 'q').c_str());
	EXPECT_EQ(std::string(field.GetBuffer()), std::string(255, 'q'));
	field.SetBuffer(std::string(300, 'r').c_str());
	EXPECT_EQ(std::string(field.GetBuffer()).size(), 255u);
}

TEST_F(EditFieldTest, TheCursorBlinksAndSkipsColourCodes) {
	field.SetVisibleWidth(78);
	field.SetBuffer("^1red");
	// The tic counter is global, so it is kept here and put back at the end.
	const int tic = com_ticNumber;
	com_ticNumber = 0;
	field.Draw(16, 100, 616, true, nullptr);
	// The field holds five characters, but ^1 takes no room on the screen, so the cursor stands
	// after three: 16 + 3 * 8 = 40.
	EXPECT_EQ(renderer.calls, (std::vector<std::string>{"small 16 100 ^1red", "char 40 100 \n"}));
	renderer.calls.clear();
	// The cursor shows at tic 0, is gone at 16 and is back at 32. While it is gone, the text is
	// the only call.
	com_ticNumber = 16;
	field.Draw(16, 100, 616, true, nullptr);
	EXPECT_EQ(renderer.calls.size(), 1u);
	renderer.calls.clear();
	com_ticNumber = 32;
	axKeyInput::SetOverstrikeMode(true);
	field.Draw(16, 100, 616, true, nullptr);
	// Overstrike mode changes the character drawn for the cursor, not its place.
	EXPECT_EQ(renderer.calls.back(), "char 40 100 \v");
	com_ticNumber = tic;
}

}
