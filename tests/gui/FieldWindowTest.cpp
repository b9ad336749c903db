// The field window: scrolling so the end fits, and its cursor.
#include <gtest/gtest.h>

#include "gui/FieldWindow.h"
#include "tests/gui/KindTest.h"

namespace {

// Both fields show the state's "line"; the second draws its cursor always,
// the third is narrower than one glyph. Text rectangles are 2 narrower.
const char *const fieldGui = R"(windowDef Desktop { rect 0, 0, 640, 480
	fieldDef Plain { rect 0, 0, 102, 20 font "fonts/marked" textscale 1 text "gui::line" cursorvar "cur" }
	fieldDef Shown { rect 0, 100, 102, 20 font "fonts/marked" textscale 1 text "gui::line" cursorvar "cur"
		showcursor 1 }
	fieldDef Narrow { rect 0, 200, 5, 20 font "fonts/marked" textscale 1 text "gui::line" cursorvar "cur" }
})";

} // namespace

TEST_F(KindTest, FieldWindowScrollsSoThatTheEndFits) {
	struct fieldCase_t {
		const char *line;
		const char *cursor; // null: no key
		int first;
		const char *shown; // what the window with the cursor shown draws
	} const cases[] = {
		{"abc", nullptr, 0, "a_bc"},
		{"abcdefghij", "3", 0, "abcd_efghij"},
		{"abcdefghijk", "10", 1, "bcdefghijk_"},
		// Same length and cursor: the scroll stays, though this one would fit.
		{"^1abcdefghi", "10", 1, "1abcdefghi_"},
		{"^1abcdefghi", "2", 0, "a_bcdefghi"},
		{"abc", "50", 0, "abc_"},
		{"", "0", 0, "_"},
	};
	axUserInterfaceLocal *gui = Load(fieldGui);
	ASSERT_NE(gui, nullptr);
	auto *shown = dynamic_cast<axFieldWindow *>(Win(gui, "Shown"));
	ASSERT_NE(shown, nullptr);
	ASSERT_NE(dynamic_cast<axFieldWindow *>(Win(gui, "Plain")), nullptr);
	int time = 100;
	for (const fieldCase_t &c : cases) {
		SCOPED_TRACE(c.line);
		gui->SetStateString("line", c.line);
		if (c.cursor) {
			gui->SetStateString("cur", c.cursor);
		} else {
			gui->DeleteStateVar("cur");
		}
		const std::string drawn = Redraw(gui, time += 100);
		EXPECT_EQ(shown->FirstVisibleChar(), c.first);
		// The plain field draws the same without its cursor, before the shown one.
		std::string plain(c.shown);
		plain.erase(plain.find('_'), 1);
		EXPECT_EQ(drawn.substr(0, plain.size()), plain);
		EXPECT_EQ(drawn.substr(plain.size(), std::string(c.shown).size()), c.shown);
	}
}

TEST_F(KindTest, FieldWindowDrawsATextNothingOfFitsFromItsStart) {
	axUserInterfaceLocal *gui = Load(fieldGui);
	ASSERT_NE(gui, nullptr);
	auto *narrow = dynamic_cast<axFieldWindow *>(Win(gui, "Narrow"));
	ASSERT_NE(narrow, nullptr);
	gui->SetStateString("line", "abc");
	Redraw(gui, 100);
	EXPECT_EQ(narrow->FirstVisibleChar(), 0);
}

TEST_F(KindTest, AFocusedFieldDrawsItsCursor) {
	axUserInterfaceLocal *gui = Load(fieldGui);
	ASSERT_NE(gui, nullptr);
	gui->SetStateString("line", "abc");
	gui->SetStateString("cur", "1");
	EXPECT_EQ(Redraw(gui, 100).substr(0, 3), "abc");
	// Fields take no focus of their own; the game gives it.
	Win(gui, "Plain")->SetFlag(WINDOW_FOCUS);
	EXPECT_EQ(Redraw(gui, 200).substr(0, 4), "ab_c");
}
