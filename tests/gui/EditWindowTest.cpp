// The edit window: typing, cursor keys, scrolling, passwords and variables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/CVarSystem.h"
#include "framework/KeyInput.h"
#include "gui/EditWindow.h"
#include "gui/SliderWindow.h"
#include "tests/gui/GuiTest.h"
#include "tests/support/ShippedData.h"

namespace {

// One input and what the field holds after it.
struct editStep_t {
	int type;
	int value;
	int down;
	const char *text;
	int cursor;
	const char *returned;
};

constexpr int CHAR = SE_CHAR;
constexpr int KEY = SE_KEY;

class EditWindowTest : public GuiTest {
protected:
	void SetUp() override {
		GuiTest::SetUp();
		for (axCVar *cvar : {&ui_name, &ui_count, &in_kbd, &in_ignoreConsoleKey}) {
			cvarSystem->Register(cvar);
		}
		axKeyInput::Init();
	}
	void TearDown() override {
		axKeyInput::Shutdown();
		GuiTest::TearDown();
	}

	// A GUI whose one edit window "E" has the keywords and the focus.
	axEditWindow *Field(const std::string &keywords) {
		gui = Load(("windowDef Desktop { rect 0, 0, 640, 480 editDef E { rect 0, 0, 300, 30 textscale 1 " +
			keywords + " } }")
					   .c_str());
		if (!gui) {
			return nullptr;
		}
		axEditWindow *edit = dynamic_cast<axEditWindow *>(Win(gui, "E"));
		gui->GetDesktop()->SetFocus(edit);
		return edit;
	}

	// Runs the steps at 100 ms apart and checks text, cursor and answer at each.
	void Run(axEditWindow *edit, const std::vector<editStep_t> &steps) {
		int time = 100;
		for (size_t i = 0; i < steps.size(); i++) {
			const editStep_t &step = steps[i];
			sysEvent_t ev{static_cast<sysEventType_t>(step.type), step.value, step.down, 0, nullptr};
			const std::string returned = gui->HandleEvent(&ev, time);
			time += 100;
			EXPECT_EQ(edit->text.Text(), std::string(step.text)) << "step " << i;
			EXPECT_EQ(edit->cursorIndex, step.cursor) << "step " << i;
			EXPECT_EQ(returned, step.returned) << "step " << i;
		}
	}

	axUserInterfaceLocal *gui = nullptr;
	axCVar ui_name{"ui_name", "", CVAR_GUI, ""};
	axCVar ui_count{"ui_count", "0", CVAR_GUI | CVAR_INTEGER, ""};
	axCVar in_kbd{"in_kbd", "english", CVAR_SYSTEM, ""};
	axCVar in_ignoreConsoleKey{"in_ignoreConsoleKey", "0", CVAR_SYSTEM | CVAR_BOOL, ""};
};

} // namespace

TEST_F(EditWindowTest, KeywordsAndDefaults) {
	// Typing replaces characters from the start, until INS switches to insert mode.
	EXPECT_TRUE(uiManagerLocal.GetDC()->overstrike);
	struct {
		const char *keywords;
		int maxChars;
		int cursor;
		bool canFocus;
	} const cases[] = {
		{"", 128, 0, true},
		{"maxchars 0", 10, 0, true},
		{"maxchars 1 text \"abc\"", 1, 0, true},
		{"readonly 1", 128, -1, true},
	};
	for (const auto &c : cases) {
		axEditWindow *edit = Field(c.keywords);
		ASSERT_NE(edit, nullptr) << c.keywords;
		EXPECT_EQ(edit->maxChars, c.maxChars) << c.keywords;
		EXPECT_EQ(edit->cursorIndex, c.keywords[0] == 'r' ? -1 : c.cursor) << c.keywords;
		EXPECT_EQ((edit->GetFlags() & WINDOW_CANFOCUS) != 0, c.canFocus);
		// The scroll bar is the last child, with the window as its buddy.
		ASSERT_EQ(edit->ChildCount(), 1);
		EXPECT_EQ(edit->ChildAt(0), edit->scroller);
		EXPECT_STREQ(edit->scroller->GetName(), "_scrollerWinV");
		EXPECT_EQ(edit->scroller->GetParent(), edit);
		EXPECT_EQ(edit->scroller->buddy, edit);
	}
}

TEST_F(EditWindowTest, TypingInsertsOverstrikesAndDeletes) {
	axEditWindow *edit = Field("cvar \"ui_name\" onEnter { set \"cmd\" \"entered\" ; }");
	ASSERT_NE(edit, nullptr);
	uiManagerLocal.GetDC()->overstrike = false;
	Run(edit, {
				  {CHAR, 'a', 0, "a", 1, ""},
				  {CHAR, 'c', 0, "ac", 2, ""},
				  {KEY, K_LEFTARROW, 1, "ac", 1, ""},
				  {CHAR, 'b', 0, "abc", 2, ""},
				  {KEY, K_INS, 1, "abc", 2, ""},
				  {CHAR, 'X', 0, "abX", 3, ""},
				  {CHAR, 'Y', 0, "abXY", 4, ""},
				  {KEY, K_HOME, 1, "abXY", 0, ""},
				  {KEY, K_DEL, 1, "bXY", 0, ""},
				  {KEY, K_END, 1, "bXY", 3, ""},
				  {CHAR, K_BACKSPACE, 0, "bX", 2, ""},
				  {CHAR, 8, 0, "b", 1, ""},
				  // Unprintable characters are refused.
				  {CHAR, 7, 0, "b", 1, ""},
				  // DOWNARROW in a single line has no line to go to.
				  {KEY, K_DOWNARROW, 1, "b", 1, ""},
				  {KEY, K_ENTER, 1, "b", 1, "entered"},
				  // The command of one enter does not come back with the next.
				  {KEY, K_ENTER, 1, "b", 1, "entered"},
			  });
	// Every edit wrote the console variable.
	EXPECT_STREQ(ui_name.GetString(), "b");
}

TEST_F(EditWindowTest, CtrlArrowsSkipWords) {
	axEditWindow *edit = Field("text \"one two  three\"");
	ASSERT_NE(edit, nullptr);
	edit->cursorIndex = 0;
	axKeyInput::KeyEvent(K_CTRL, true);
	Run(edit, {
				  {KEY, K_RIGHTARROW, 1, "one two  three", 4, ""},
				  {KEY, K_RIGHTARROW, 1, "one two  three", 9, ""},
				  {KEY, K_RIGHTARROW, 1, "one two  three", 14, ""},
				  {KEY, K_LEFTARROW, 1, "one two  three", 9, ""},
				  {KEY, K_LEFTARROW, 1, "one two  three", 4, ""},
				  {KEY, K_LEFTARROW, 1, "one two  three", 0, ""},
			  });
	axKeyInput::KeyEvent(K_CTRL, false);
}

TEST_F(EditWindowTest, MaxCharsOneReplacesOrRefuses) {
	axEditWindow *edit = Field("maxchars 1");
	ASSERT_NE(edit, nullptr);
	uiManagerLocal.GetDC()->overstrike = true;
	Run(edit, {
				  {CHAR, 'a', 0, "a", 0, ""},
				  {CHAR, 'b', 0, "b", 0, ""},
			  });
	uiManagerLocal.GetDC()->overstrike = false;
	Run(edit, {{CHAR, 'c', 0, "b", 0, ""}});
}

TEST_F(EditWindowTest, ReadOnlyShowsNoCursorButAnswersEnterAndEscape) {
	axEditWindow *edit = Field("readonly 1 text \"fixed\" onEnter { set \"cmd\" \"enter\" ; } "
							   "onESC { set \"cmd\" \"esc\" ; }");
	ASSERT_NE(edit, nullptr);
	Run(edit, {
				  {CHAR, 'x', 0, "fixed", -1, ""},
				  {KEY, K_DEL, 1, "fixed", -1, ""},
				  {KEY, K_INS, 1, "fixed", -1, ""},
				  {KEY, K_ENTER, 1, "fixed", -1, "enter"},
				  {KEY, K_ESCAPE, 1, "fixed", -1, "esc"},
			  });
	EXPECT_TRUE(uiManagerLocal.GetDC()->overstrike);
}

TEST_F(EditWindowTest, NumericTestsEachCharacterAlone) {
	axEditWindow *edit = Field("numeric 1");
	ASSERT_NE(edit, nullptr);
	uiManagerLocal.GetDC()->overstrike = false;
	Run(edit, {
				  {CHAR, '1', 0, "1", 1, ""},
				  {CHAR, '.', 0, "1.", 2, ""},
				  {CHAR, 'a', 0, "1.", 2, ""},
				  {CHAR, '2', 0, "1.2", 3, ""},
				  {CHAR, '.', 0, "1.2.", 4, ""},
				  {CHAR, '3', 0, "1.2.3", 5, ""},
			  });
}

TEST_F(EditWindowTest, TheConsoleKeyIsIgnored) {
	axEditWindow *edit = Field("");
	ASSERT_NE(edit, nullptr);
	uiManagerLocal.GetDC()->overstrike = false;
	Run(edit, {{CHAR, '`', 0, "", 0, ""}, {CHAR, 'q', 0, "q", 1, ""}});
}

TEST_F(EditWindowTest, SingleLineScrollKeepsTheCursorInside) {
	// Glyphs advance 16 units at scale 1; the text inside the 300-wide field is 298 wide.
	axEditWindow *edit = Field("text \"abcdefghijklmnopqrstuvwxyzABCD\"");
	ASSERT_NE(edit, nullptr);
	const int maxW = uiManagerLocal.GetDC()->MaxGlyphWidth(1.0f);
	ASSERT_GT(maxW, 0);
	// The focus put the cursor after the 30th character, one widest glyph inside the right edge.
	EXPECT_EQ(edit->cursorIndex, 30);
	ASSERT_EQ(edit->textRect.w, 298.0f);
	const int scrolled = 30 * 16 - 298 + maxW;
	EXPECT_EQ(edit->scrollOffset, scrolled);
	sysEvent_t left = Key(K_LEFTARROW, true);
	int cursor = 30;
	while ((cursor - 1) * 16 - maxW >= scrolled) {
		gui->HandleEvent(&left, 100);
		cursor--;
		ASSERT_EQ(edit->cursorIndex, cursor);
		EXPECT_EQ(edit->scrollOffset, scrolled) << cursor;
	}
	// Less than a widest glyph from the visible start: it lands seven of them in.
	gui->HandleEvent(&left, 100);
	cursor--;
	EXPECT_EQ(cursor * 16 - edit->scrollOffset, 7 * maxW);
	sysEvent_t home = Key(K_HOME, true);
	gui->HandleEvent(&home, 100);
	EXPECT_EQ(edit->scrollOffset, 0);
}

TEST_F(EditWindowTest, PasswordMasksEveryCharacter) {
	axEditWindow *edit = Field("password 1 text \"a^1b\"");
	ASSERT_NE(edit, nullptr);
	recorder.Clear();
	edit->Draw(0, 0, 0);
	const std::vector<recordedQuad_t> masked = recorder.quads;
	axEditWindow *plain = Field("text \"****\"");
	ASSERT_NE(plain, nullptr);
	recorder.Clear();
	plain->Draw(0, 0, 0);
	ASSERT_EQ(masked.size(), recorder.quads.size());
	// Four stars (the escape included), each drawn like a typed star.
	for (size_t i = 0; i < masked.size(); i++) {
		EXPECT_EQ(masked[i].X(), recorder.quads[i].X()) << i;
		EXPECT_EQ(masked[i].verts[0].st.x, recorder.quads[i].verts[0].st.x) << i;
	}
}

TEST_F(EditWindowTest, ConsoleVariableTravelsBothWays) {
	ui_count.SetString("3");
	axEditWindow *edit = Field("cvar \"ui_count\" cvarMax 5 cvarGroup \"\" liveUpdate 0");
	ASSERT_NE(edit, nullptr);
	gui->Activate(true, 0);
	EXPECT_STREQ(edit->text.Text(), "3");
	uiManagerLocal.GetDC()->overstrike = false;
	sysEvent_t one{SE_CHAR, '2', 0, 0, nullptr};
	gui->HandleEvent(&one, 100);
	EXPECT_STREQ(edit->text.Text(), "23");
	// Without live update the variable waits for the group's write.
	EXPECT_STREQ(ui_count.GetString(), "3");
	gui->HandleNamedEvent("cvar write ");
	EXPECT_EQ(ui_count.GetInteger(), 5);
	ui_count.SetString("4");
	gui->HandleNamedEvent("cvar read other");
	EXPECT_STREQ(edit->text.Text(), "23");
	gui->HandleNamedEvent("cvar read ");
	EXPECT_STREQ(edit->text.Text(), "4");
	// Without a cap the text goes over as it is.
	edit->cvarMax = 0;
	edit->text.Set("12");
	gui->HandleNamedEvent("cvar write ");
	EXPECT_EQ(ui_count.GetInteger(), 12);
}

TEST_F(EditWindowTest, AnUndefinedConsoleVariableWarns) {
	axEditWindow *edit = Field("cvar \"ui_missing\"");
	ASSERT_NE(edit, nullptr);
	EXPECT_EQ(edit->boundCvar, nullptr);
	EXPECT_NE(Warnings().find("axEditWindow::InitCvar: gui 'guis/test.gui' window 'E' references undefined cvar "
							  "'ui_missing'"),
		std::string::npos);
}

TEST_F(EditWindowTest, SourceFileGivesTheText) {
	files.AddFile("guis/note.txt", "from a file");
	axEditWindow *edit = Field("source \"guis/note.txt\"");
	ASSERT_NE(edit, nullptr);
	EXPECT_STREQ(edit->text.Text(), "from a file");
	axEditWindow *missing = Field("text \"x\" source \"guis/none.txt\"");
	ASSERT_NE(missing, nullptr);
	EXPECT_STREQ(missing->text.Text(), "");
}

TEST_F(EditWindowTest, ATextLongerThanTheLimitIsCutByBackspace) {
	ui_name.SetString(std::string(200, 'x').c_str());
	axEditWindow *edit = Field("cvar \"ui_name\"");
	ASSERT_NE(edit, nullptr);
	gui->Activate(true, 0);
	edit->cursorIndex = 200;
	uiManagerLocal.GetDC()->overstrike = false;
	sysEvent_t typed{SE_CHAR, 'y', 0, 0, nullptr};
	gui->HandleEvent(&typed, 100);
	EXPECT_EQ(edit->text.Length(), 200);
	sysEvent_t back{SE_CHAR, K_BACKSPACE, 0, 0, nullptr};
	gui->HandleEvent(&back, 200);
	EXPECT_EQ(edit->text.Length(), 127);
	EXPECT_EQ(edit->cursorIndex, 127);
	EXPECT_EQ(std::string(ui_name.GetString()), std::string(127, 'x'));
}

TEST_F(EditWindowTest, NothingIsWrittenPastTheWorkingBuffer) {
	// Texts from outside may be longer than the buffer and leave the cursor past it.
	struct {
		bool overstrike;
		int textLength;
		int cursor;
		int expectLength;
	} const cases[] = {
		{false, 4095, 4095, 4095},
		{false, 5000, 5000, 5000},
		{true, 4095, 4095, 4095},
		{true, 5000, 6000, 5000},
		// A text the buffer cannot hold is not edited at all, so nothing of it is cut.
		{true, 5000, 100, 5000},
		{false, 5000, 100, 5000},
		{true, 4094, 4094, 4095},
		{false, 4094, 4094, 4095},
	};
	for (const auto &c : cases) {
		axEditWindow *edit = Field("maxchars 8000");
		ASSERT_NE(edit, nullptr);
		edit->text.Set(std::string(static_cast<size_t>(c.textLength), 'x').c_str());
		edit->cursorIndex = c.cursor;
		uiManagerLocal.GetDC()->overstrike = c.overstrike;
		sysEvent_t typed{SE_CHAR, 'y', 0, 0, nullptr};
		gui->HandleEvent(&typed, 100);
		EXPECT_EQ(edit->text.Length(), c.expectLength) << c.textLength << " " << c.cursor;
		EXPECT_LE(edit->cursorIndex, edit->text.Length());
		const size_t typedAt = c.expectLength > c.textLength ? static_cast<size_t>(c.cursor) : std::string::npos;
		EXPECT_EQ(std::string(edit->text.Text()).find('y'), typedAt);
	}
	// Nor does DEL cut it.
	axEditWindow *edit = Field("maxchars 8000");
	ASSERT_NE(edit, nullptr);
	edit->text.Set(std::string(5000, 'x').c_str());
	edit->cursorIndex = 10;
	sysEvent_t del = Key(K_DEL, true);
	gui->HandleEvent(&del, 200);
	EXPECT_EQ(edit->text.Length(), 5000);
}

TEST_F(EditWindowTest, WrappedTextScrollsToTheCursorLine) {
	// Lines of 29 units hold one word of "aa "; rows are 24 + 5 high, so a
	// 60-high field shows two of them.
	axEditWindow *edit = Field("wrap 1 rect 0, 0, 40, 60 text \"aa bb cc dd ee\"");
	ASSERT_NE(edit, nullptr);
	ASSERT_GT(edit->lineStarts.Num(), 2);
	const int lines = edit->lineStarts.Num();
	EXPECT_EQ(edit->cursorLine, lines - 1);
	EXPECT_EQ(edit->scroller->GetHigh(), static_cast<float>(lines + 1 - 2));
	EXPECT_EQ(edit->scroller->GetValue(), static_cast<float>(lines - 2));
	sysEvent_t up = Key(K_UPARROW, true);
	gui->HandleEvent(&up, 100);
	EXPECT_EQ(edit->cursorLine, lines - 2);
	sysEvent_t home = Key(K_HOME, true);
	gui->HandleEvent(&home, 200);
	EXPECT_EQ(edit->cursorIndex, edit->lineStarts[lines - 2]);
	// A stale line index never reads past the line starts.
	edit->cursorLine = 99;
	gui->HandleEvent(&up, 300);
	sysEvent_t down = Key(K_DOWNARROW, true);
	gui->HandleEvent(&down, 400);
}

TEST_F(EditWindowTest, DrawingFollowsFocusHoverAndTheConsoleVariable) {
	ui_name.SetString("live");
	axEditWindow *edit = Field("cvar \"ui_name\" forecolor 0, 1, 0, 1 hovercolor 1, 0, 0, 1");
	ASSERT_NE(edit, nullptr);
	struct {
		bool focused;
		float cursorX;
		axVec4 color;
	} const cases[] = {
		{true, 500, axVec4(1, 0, 0, 1)},
		{false, 500, axVec4(0, 1, 0, 1)},
		{false, 10, axVec4(1, 0, 0, 1)},
	};
	for (const auto &c : cases) {
		if (c.focused) {
			edit->SetFlag(WINDOW_FOCUS);
		} else {
			edit->ClearFlag(WINDOW_FOCUS);
		}
		edit->hovered = true;
		gui->SetCursor(c.cursorX, 10);
		recorder.Clear();
		edit->Draw(0, 0, 0);
		// Live update: each draw reads the console variable.
		EXPECT_STREQ(edit->text.Text(), "live");
		ASSERT_FALSE(recorder.quads.empty());
		EXPECT_EQ(recorder.quads[0].color, c.color) << c.focused << " " << c.cursorX;
		// Out of the window the hover flag goes.
		EXPECT_EQ(edit->hovered, c.cursorX < 300) << c.cursorX;
	}
	ui_name.SetString("next");
	edit->Draw(0, 0, 0);
	EXPECT_STREQ(edit->text.Text(), "next");
}

// The shipped chat box: its field takes the keys from the moment the box
// opens, without a click, and Enter hands the typed line on.
TEST_F(EditWindowTest, TheChatBoxsFieldTakesTheKeysAsItOpens) {
	gui = Load(ShippedSourceFile("guis/mpmsgmode.gui").c_str(), "guis/mpmsgmode.gui");
	ASSERT_NE(gui, nullptr);
	gui->Activate(true, 100);
	int time = 100;
	std::string returned;
	for (const int c : {static_cast<int>('h'), static_cast<int>('i'), static_cast<int>(K_ENTER)}) {
		sysEvent_t ev = c == K_ENTER ? Key(K_ENTER, true) : sysEvent_t{SE_CHAR, c, 0, 0, nullptr};
		returned = gui->HandleEvent(&ev, time += 100);
	}
	EXPECT_STREQ(gui->GetStateString("chattext", ""), "hi");
	EXPECT_EQ(returned, "chatmessage");
}
