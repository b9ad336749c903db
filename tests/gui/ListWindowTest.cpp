// The list window: rows, columns, icons, selection, type-ahead and keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/KeyInput.h"
#include "gui/GuiDrawContext.h"
#include "gui/ListWindow.h"
#include "gui/SliderWindow.h"
#include "tests/gui/GuiTest.h"

namespace {

class ListWindowTest : public GuiTest {
protected:
	void SetUp() override {
		GuiTest::SetUp();
		axKeyInput::Init();
	}
	void TearDown() override {
		axKeyInput::Shutdown();
		GuiTest::TearDown();
	}

	// A GUI whose list "L" (200 x 100, rows 24 high, four of them in view)
	// lists "files" with the keywords.
	axListWindow *List(const std::string &keywords) {
		gui = Load(("windowDef Desktop { rect 0, 0, 640, 480 listDef L { rect 0, 0, 200, 100 textscale 1 "
					"listname \"files\" " +
			keywords + " } }")
					   .c_str());
		return gui ? dynamic_cast<axListWindow *>(Win(gui, "L")) : nullptr;
	}

	void Rows(const std::vector<std::string> &rows, int time = 0) {
		for (size_t i = 0; i < rows.size(); i++) {
			gui->SetStateString(("files_item_" + std::to_string(i)).c_str(), rows[i].c_str());
		}
		gui->StateChanged(time);
	}

	std::vector<std::string> Items(axListWindow *list) const {
		std::vector<std::string> out;
		for (int i = 0; i < list->items.Num(); i++) {
			out.push_back(list->items[i].Text());
		}
		return out;
	}

	std::vector<int> Selection(axListWindow *list) const {
		std::vector<int> out;
		for (int i = 0; i < list->selection.Num(); i++) {
			out.push_back(list->selection[i]);
		}
		return out;
	}

	// The selection keys as "sel_0 sel_1 ... / numsel".
	std::string SelectionKeys() const {
		std::string out;
		const int n = gui->GetStateInt("files_numsel", "-99");
		for (int i = 0; i < n; i++) {
			out += std::to_string(gui->GetStateInt(("files_sel_" + std::to_string(i)).c_str(), "-99")) + " ";
		}
		return out + "/ " + std::to_string(n);
	}

	const char *Press(int key, int time) {
		sysEvent_t ev = Key(key, true);
		return gui->HandleEvent(&ev, time);
	}

	const char *Click(float y, int time) {
		gui->SetCursor(50, y);
		return Press(K_MOUSE1, time);
	}

	axUserInterfaceLocal *gui = nullptr;
};

} // namespace

TEST_F(ListWindowTest, RowsRunToTheFirstMissingKey) {
	axListWindow *list = List("");
	ASSERT_NE(list, nullptr);
	Rows({"a", "", "b"});
	EXPECT_EQ(Items(list), (std::vector<std::string>{"a", "b"}));
	gui->DeleteStateVar("files_item_1");
	gui->StateChanged(0);
	EXPECT_EQ(Items(list), (std::vector<std::string>{"a"}));
	// The scroll bar is the last child, with the window as its buddy.
	ASSERT_EQ(list->ChildCount(), 1);
	EXPECT_EQ(list->ChildAt(0), list->scroller);
	EXPECT_EQ(list->scroller->GetParent(), list);
	EXPECT_EQ(list->scroller->buddy, list);
	EXPECT_TRUE(list->GetFlags() & WINDOW_CANFOCUS);
}

TEST_F(ListWindowTest, TabTextsBuildColumns) {
	struct tab_t {
		int x, w, align, valign, type;
		float iconW, iconH, offset;
	};
	struct {
		const char *keywords;
		std::vector<tab_t> tabs;
	} const cases[] = {
		{"", {}},
		{"tabstops \"0, 100, 200\"",
			{{0, 96, 0, 0, 0, 0, 0, 0}, {100, 96, 0, 0, 0, 0, 0, 0}, {200, -1, 0, 0, 0, 0, 0, 0}}},
		// Fewer alignments than stops leave all left; fewer vertical ones fill with 0.
		{"tabstops \"0, 50\" tabaligns \"2\" tabvaligns \"1\"",
			{{0, 46, 0, 1, 0, 0, 0, 0}, {50, -1, 0, 0, 0, 0, 0, 0}}},
		{"tabstops \"0, 50\" tabaligns \"1, 2\" tabTypes \"1, 0\" tabIconSizes \"16, 16, 24, 24\" "
		 "tabIconVOffset \"1.5, 3\"",
			{{0, 46, 1, 0, 1, 16, 16, 1.5f}, {50, -1, 2, 0, 0, 24, 24, 3}}},
		// A token that is no number counts 0.
		{"tabstops \"x, 10\"", {{0, 6, 0, 0, 0, 0, 0, 0}, {10, -1, 0, 0, 0, 0, 0, 0}}},
	};
	for (const auto &c : cases) {
		axListWindow *list = List(c.keywords);
		ASSERT_NE(list, nullptr) << c.keywords;
		ASSERT_EQ(list->tabInfo.Num(), static_cast<int>(c.tabs.size())) << c.keywords;
		for (int i = 0; i < list->tabInfo.Num(); i++) {
			const axListTab &got = list->tabInfo[i];
			const tab_t &want = c.tabs[i];
			EXPECT_EQ(got.x, want.x) << c.keywords << " " << i;
			EXPECT_EQ(got.w, want.w) << c.keywords << " " << i;
			EXPECT_EQ(got.align, want.align) << c.keywords << " " << i;
			EXPECT_EQ(got.valign, want.valign) << c.keywords << " " << i;
			EXPECT_EQ(got.type, want.type) << c.keywords << " " << i;
			EXPECT_EQ(got.iconSize.x, want.iconW) << c.keywords << " " << i;
			EXPECT_EQ(got.iconSize.y, want.iconH) << c.keywords << " " << i;
			EXPECT_EQ(got.iconVOffset, want.offset) << c.keywords << " " << i;
		}
	}
}

TEST_F(ListWindowTest, PiecesGoToTheirColumns) {
	axListWindow *list = List("tabstops \"0, 100\"");
	ASSERT_NE(list, nullptr);
	struct {
		const char *row;
		std::vector<float> glyphX;
		int warnings;
	} const cases[] = {
		// Without a tab the whole row stands in the first column.
		{"ab", {2, 18}, 0},
		{"a\tb", {2, 102}, 0},
		// An empty first piece leaves its column blank.
		{"\tb", {102}, 0},
		// Pieces beyond the columns are dropped with a warning per row and draw.
		{"a\tb\tc\td", {2, 102}, 1},
	};
	for (const auto &c : cases) {
		Rows({c.row});
		TestCommon().warnings.clear();
		recorder.Clear();
		list->Draw(0, 0, 0);
		std::vector<float> xs;
		for (const recordedQuad_t &quad : recorder.quads) {
			xs.push_back(quad.X());
		}
		ASSERT_EQ(xs.size(), c.glyphX.size()) << c.row;
		for (size_t i = 0; i < xs.size(); i++) {
			EXPECT_NEAR(xs[i], c.glyphX[i], 2.0f) << c.row << " " << i;
		}
		EXPECT_EQ(static_cast<int>(TestCommon().warnings.size()), c.warnings) << c.row;
		if (c.warnings) {
			EXPECT_EQ(TestCommon().warnings[0],
				"axListWindow::Draw: gui 'guis/test.gui' window 'L' tabInfo.Num() exceeded");
		}
	}
}

TEST_F(ListWindowTest, IconColumnsDrawTheirMaterials) {
	axListWindow *list = List("tabstops \"0, 100\" tabTypes \"1\" tabaligns \"1, 0\" tabvaligns \"2\" "
							  "tabIconSizes \"16, 16\" mtr_ok \"textures/ok\"");
	ASSERT_NE(list, nullptr);
	ASSERT_NE(list->iconTable.Get("mtr_ok"), nullptr);
	Rows({"mtr_ok\tname", "\tempty", "mtr_none\tx"});
	recorder.Clear();
	list->Draw(0, 0, 0);
	std::vector<const recordedQuad_t *> icons;
	for (const recordedQuad_t &quad : recorder.quads) {
		if (quad.W() == 16 && quad.H() == 16) {
			icons.push_back(&quad);
		}
	}
	// Centred in the 96-wide column, at the bottom of the 27-high row; an
	// empty piece draws nothing and an unknown name the default material.
	ASSERT_EQ(icons.size(), 2u);
	EXPECT_EQ(icons[0]->X(), 2 + 48 - 8);
	EXPECT_EQ(icons[0]->Y(), 2 + 27 - 16);
	EXPECT_EQ(icons[0]->material, *list->iconTable.Get("mtr_ok"));
	EXPECT_EQ(icons[1]->Y(), 2 + 48 + 27 - 16);
	EXPECT_EQ(icons[1]->material, declManager->FindMaterial("_default"));
}

TEST_F(ListWindowTest, ClicksSelectAndDoubleClicksEnter) {
	axListWindow *list = List("onEnter { set \"cmd\" \"open\" ; }");
	ASSERT_NE(list, nullptr);
	Rows({"zero", "one", "two"});
	struct {
		float y;
		int time;
		std::vector<int> selection;
		const char *returned;
	} const steps[] = {
		{30, 1000, {1}, ""},
		// Within 299 ms on the selected row: enter, not a new selection.
		{30, 1299, {1}, "open"},
		{5, 2000, {0}, ""},
		{5, 2300, {0}, ""},
		// Below the last row: the last row.
		{90, 3000, {2}, ""},
	};
	for (const auto &step : steps) {
		EXPECT_STREQ(Click(step.y, step.time), step.returned) << step.time;
		EXPECT_EQ(Selection(list), step.selection) << step.time;
	}
	EXPECT_EQ(SelectionKeys(), "2 / 1");
}

TEST_F(ListWindowTest, CtrlClicksToggleAMultipleSelection) {
	axListWindow *list = List("multipleSel 1");
	ASSERT_NE(list, nullptr);
	Rows({"zero", "one", "two", "three"});
	Click(5, 100);
	axKeyInput::KeyEvent(K_CTRL, true);
	Click(55, 200);
	EXPECT_EQ(SelectionKeys(), "0 2 / 2");
	Click(5, 300);
	EXPECT_EQ(SelectionKeys(), "2 / 1");
	Click(30, 400);
	EXPECT_EQ(SelectionKeys(), "2 1 / 2");
	axKeyInput::KeyEvent(K_CTRL, false);
	// The next state change keeps only the row in the first key.
	gui->StateChanged(500);
	EXPECT_EQ(Selection(list), (std::vector<int>{2}));
}

TEST_F(ListWindowTest, TypeAheadFindsRowsByPrefix) {
	axListWindow *list = List("");
	ASSERT_NE(list, nullptr);
	Rows({"apple", "Bob", "bOok", "banana"});
	struct {
		int c;
		int time;
		int selected;
	} const steps[] = {
		{'b', 1000, 1},
		{'o', 1500, 1},
		{'o', 2000, 2},
		// More than a second later a new prefix begins.
		{'a', 3001, 0},
		{'x', 3100, 0},
	};
	for (const auto &step : steps) {
		sysEvent_t ev{SE_CHAR, step.c, 0, 0, nullptr};
		gui->GetDesktop()->SetFocus(list);
		gui->HandleEvent(&ev, step.time);
		EXPECT_EQ(list->FirstSelected(), step.selected) << step.time;
	}
}

TEST_F(ListWindowTest, KeysMoveTheSelectionOrWithCtrlTheView) {
	axListWindow *list = List("");
	ASSERT_NE(list, nullptr);
	std::vector<std::string> rows;
	for (int i = 0; i < 20; i++) {
		rows.push_back("row" + std::to_string(i));
	}
	Rows(rows);
	gui->GetDesktop()->SetFocus(list);
	// Four rows in view: the bar runs 0 to 17, pages move two rows.
	EXPECT_EQ(list->scroller->GetHigh(), 17.0f);
	struct {
		int key;
		bool ctrl;
		int selected;
		int topRow;
	} const steps[] = {
		{K_DOWNARROW, false, 1, 0},
		{K_MWHEELDOWN, false, 2, 0},
		{K_PGDN, false, 4, 2},
		{K_PGDN, false, 6, 4},
		{K_UPARROW, false, 5, 4},
		{K_MWHEELUP, false, 4, 3},
		{K_PGUP, false, 2, 1},
		{K_DOWNARROW, true, 2, 2},
		{K_PGDN, true, 2, 4},
		{K_UPARROW, false, 1, 0},
		{K_UPARROW, false, 0, 0},
		// Past the first row the selection stays at 0.
		{K_UPARROW, false, 0, 0},
	};
	for (const auto &step : steps) {
		axKeyInput::KeyEvent(K_CTRL, step.ctrl);
		Press(step.key, 100);
		EXPECT_EQ(list->FirstSelected(), step.selected) << step.key;
		EXPECT_EQ(list->topRow, step.topRow) << step.key;
		EXPECT_EQ(list->scroller->GetValue(), static_cast<float>(step.topRow)) << step.key;
	}
	axKeyInput::KeyEvent(K_CTRL, false);
	EXPECT_EQ(SelectionKeys(), "0 / 1");
}

// The selection comes from the state, whatever number it holds: a step
// from the ends of the int range lands on the list's ends.
TEST_F(ListWindowTest, AStepFromASelectionAtTheIntLimitsLandsOnTheEnds) {
	axListWindow *list = List("");
	ASSERT_NE(list, nullptr);
	gui->GetDesktop()->SetFocus(list);
	const struct {
		const char *selection;
		int key, selected;
	} cases[] = {
		{"2147483647", K_DOWNARROW, 2},
		{"2147483647", K_PGDN, 2},
		{"-2147483648", K_UPARROW, 0},
		{"-2147483648", K_PGUP, 0},
	};
	for (const auto &c : cases) {
		gui->SetStateString("files_sel_0", c.selection);
		Rows({"a", "b", "c"});
		Press(c.key, 100);
		EXPECT_EQ(list->FirstSelected(), c.selected) << c.selection << " " << c.key;
	}
}

TEST_F(ListWindowTest, AnEmptyListSelectsMinusOne) {
	axListWindow *list = List("");
	ASSERT_NE(list, nullptr);
	gui->StateChanged(0);
	gui->GetDesktop()->SetFocus(list);
	Press(K_DOWNARROW, 100);
	EXPECT_EQ(SelectionKeys(), "-1 / 1");
	list->Draw(0, 0, 0);
}

TEST_F(ListWindowTest, ATopRowOutsideTheRowsIsClampedBeforeDrawing) {
	axListWindow *list = List("");
	ASSERT_NE(list, nullptr);
	Rows({"zero", "one", "two"});
	// Two pages up on the scroll bar, above its thumb, before a draw limits it.
	gui->SetCursor(199, -10);
	sysEvent_t page = Key(K_MOUSE2, true);
	list->scroller->HandleEvent(&page, nullptr);
	list->scroller->HandleEvent(&page, nullptr);
	EXPECT_LT(list->topRow, 0);
	recorder.Clear();
	list->Draw(0, 0, 0);
	EXPECT_EQ(list->topRow, 0);
	EXPECT_FALSE(recorder.quads.empty());
	// And past the last row.
	list->scroller->SetValue(7.0f);
	list->BuddyNotify(list->scroller);
	list->Draw(0, 0, 0);
	EXPECT_EQ(list->topRow, 2);
}

TEST_F(ListWindowTest, RowsOfAFontWithoutHeightAreOneUnitHigh) {
	axListWindow *list = List("font \"fonts/missing\"");
	ASSERT_NE(list, nullptr);
	// The font that failed to load keeps its slot, with no glyphs in it.
	list->fontNum = static_cast<unsigned char>(axGuiDrawContext::NumFonts() - 1);
	uiManagerLocal.GetDC()->SelectFont(list->fontNum);
	EXPECT_EQ(uiManagerLocal.GetDC()->MaxGlyphHeight(1.0f), 0);
	EXPECT_EQ(list->RowHeight(), 1);
	Rows({"zero", "one", "two"});
	gui->GetDesktop()->SetFocus(list);
	Press(K_PGDN, 100);
	Click(30, 200);
	list->Draw(0, 0, 0);
	EXPECT_EQ(list->FirstSelected(), 2);
}

TEST_F(ListWindowTest, SelectedAndHoveredRowsStandOut) {
	axListWindow *list = List("bordercolor 0, 0, 1, 0.5 forecolor 0, 1, 0, 1 hovercolor 1, 0, 0, 1 "
							  "onAction { set \"text\" \"acted\" ; }");
	ASSERT_NE(list, nullptr);
	Rows({"zero", "one", "two"});
	gui->GetDesktop()->SetFocus(list);
	// A key press is followed by a click, which runs onAction.
	Press(K_DOWNARROW, 100);
	EXPECT_STREQ(list->text.Text(), "acted");
	EXPECT_EQ(list->FirstSelected(), 1);
	list->hovered = true;
	gui->SetCursor(50, 2 + 2 * 24 + 10);
	recorder.Clear();
	list->Draw(0, 0, 0);
	std::vector<std::string> seen;
	for (const recordedQuad_t &quad : recorder.quads) {
		if (quad.color == axVec4(0, 0, 1, 0.5f)) {
			seen.push_back(axStr::FormatRotating("fill %g %g %g %g", quad.X(), quad.Y(), quad.W(), quad.H()));
		} else if (quad.color == axVec4(0, 0, 1, 1)) {
			seen.push_back("outline");
		}
	}
	// The fill below the row's top, then its outline at full alpha in four edges.
	ASSERT_EQ(seen.size(), 5u);
	EXPECT_EQ(seen[0], axStr::FormatRotating("fill 2 %g %g 24", 2.0f + 24 + 3, list->textRect.w));
	// Row two lies under the cursor: hover colour, the others the fore colour.
	int hoverGlyphs = 0;
	int foreGlyphs = 0;
	for (const recordedQuad_t &quad : recorder.quads) {
		hoverGlyphs += quad.color == axVec4(1, 0, 0, 1);
		foreGlyphs += quad.color == axVec4(0, 1, 0, 1);
	}
	EXPECT_EQ(hoverGlyphs, 3);
	EXPECT_EQ(foreGlyphs, 7);
}
