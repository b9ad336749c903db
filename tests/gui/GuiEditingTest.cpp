// The GUI editing hooks: the window at a point, reparsing and precaching.
#include <gtest/gtest.h>

#include <string>

#include "framework/filesystem/File.h"
#include "lib/core/Dict.h"
#include "tests/gui/GuiTest.h"

// A child's rectangle is relative to its parent: Inner's 10, 10 lies at 110, 110, so 120, 120
// finds it while 105, 105 finds A. Passing a window asks for the next one under it, as from B to A
// at 200, 200; under D nothing is left. Z has no area and is passed over.
TEST_F(GuiTest, WindowAtPointTable) {
	axUserInterfaceLocal *gui = Load(R"(windowDef D { rect 0, 0, 640, 480
		windowDef A { rect 100, 100, 200, 200 onAction { }
			windowDef Inner { rect 10, 10, 50, 50 onAction { } }
		}
		windowDef B { rect 150, 150, 200, 200 onAction { } }
		windowDef Z { rect 400, 10, 0, 0 onAction { } }
	})");
	ASSERT_NE(gui, nullptr);
	gui->Redraw(0);
	axWindow *d = gui->GetDesktop();
	struct pointCase_t {
		float x, y;
		const char *below;
		const char *found;
	} const cases[] = {
		{5, 5, nullptr, "D"},
		{120, 120, nullptr, "Inner"},
		{105, 105, nullptr, "A"},
		// B is drawn above A where they overlap.
		{200, 200, nullptr, "B"},
		{200, 200, "B", "A"},
		{120, 120, "Inner", "A"},
		{400, 10, nullptr, "D"},
		{700, 10, nullptr, nullptr},
		{5, 5, "D", nullptr},
	};
	for (const pointCase_t &c : cases) {
		SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.y) + " below " + (c.below ? c.below : "none"));
		axWindow *below = c.below ? (std::string(c.below) == "D" ? d : Win(gui, c.below)) : nullptr;
		axWindow *found = d->WindowAtPoint(c.x, c.y, below);
		if (c.found) {
			ASSERT_NE(found, nullptr);
			EXPECT_STREQ(found->GetName(), c.found);
		} else {
			EXPECT_EQ(found, nullptr);
		}
	}
}

// The window is rebuilt in place: w stays valid and is found under its new name. Properties that
// the dictionary leaves out do not keep their old values but return to the defaults, so the text
// scale of 0.5 becomes 0.35 and the border of 3 becomes 0.
TEST_F(GuiTest, ReparseFromDictRebuildsFromDefaults) {
	axUserInterfaceLocal *gui = Load(R"(windowDef D { rect 0, 0, 640, 480
		windowDef W { rect 1, 2, 3, 4 backcolor 1, 0, 0, 1 textscale 0.5 bordersize 3 text "old"
			hovercolor 0, 1, 0, 1 onAction { } }
	})");
	ASSERT_NE(gui, nullptr);
	axWindow *w = Win(gui, "W");
	ASSERT_NE(w, nullptr);
	axDict dict;
	dict.Set("name", "Renamed");
	dict.Set("rect", "10, 20, 30, 40");
	dict.Set("text", "\"new\"");
	// Values are parsed like those of a definition, so a component may be an expression: 0.25 * 2
	// ends up as 0.5.
	dict.Set("forecolor", "0.5, 0.5, 0.25 * 2, 1");
	// The definition had no such name; the key makes a variable that the window then finds by
	// name.
	dict.Set("counter", "7");
	ASSERT_TRUE(w->ReparseFromDict(&dict));
	EXPECT_STREQ(w->GetName(), "Renamed");
	EXPECT_EQ(Win(gui, "Renamed"), w);
	EXPECT_EQ(Win(gui, "W"), nullptr);
	EXPECT_STREQ(w->rect.ToString(), "10 20 30 40");
	EXPECT_STREQ(w->text.Text(), "new");
	EXPECT_STREQ(w->backColor.ToString(), "0 0 0 0");
	EXPECT_FLOAT_EQ(static_cast<float>(w->textScale), 0.35f);
	EXPECT_EQ(w->borderSize, 0.0f);
	EXPECT_STREQ(w->hoverColor.ToString(), "1 1 1 1");
	EXPECT_NE(w->RegList().FindRegister("forecolor"), nullptr);
	EXPECT_EQ(w->RegList().FindRegister("backcolor"), nullptr);
	EXPECT_STREQ(w->GetWinVarByName("counter")->ToString(), "7");
	EXPECT_STREQ(w->foreColor.ToString(), "0.5 0.5 0.5 1");
}

TEST_F(GuiTest, PrecacheCommandsTouchEachCachedGui) {
	ASSERT_NE(Load("windowDef D { }", "guis/one.gui"), nullptr);
	files.AddFile("guis/two.gui", "windowDef D { }");
	ASSERT_NE(uiManager->FindGui("guis/two.gui", true), nullptr);
	// Whatever loading printed is dropped here, because the printed text is compared whole below.
	// Lines end in \r\n in the file but in \n on the console.
	common->Clear();
	axFile_Memory out("precache");
	uiManager->WritePrecacheCommands(&out);
	const std::string written(out.GetDataPtr(), static_cast<size_t>(out.Length()));
	EXPECT_EQ(written, "touchGui guis/one.gui\r\ntouchGui guis/two.gui\r\n");
	EXPECT_EQ(TestCommon().printed, "touchGui guis/one.gui\ntouchGui guis/two.gui\n");
}
