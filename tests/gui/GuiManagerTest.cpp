// The GUI manager: sharing, the cache over level loads, listing and reloading.
#include <gtest/gtest.h>

#include <string>

#include "framework/CmdSystem.h"
#include "framework/decl/DeclManager.h"
#include "tests/gui/GuiTest.h"

namespace {

// Puts GUI texts into the test's file table, asks the GUI manager for them by path and checks what
// its cache then holds. Lookups go through uiManager, while restarting and counting go through
// uiManagerLocal; both act on the same cache. Results show as pointer identity, reference counts,
// cache size or the text of a console command. That text piles up in common->printed, so it is
// cleared where a check must see one command's output alone.
const char *const displayGui = "windowDef Desktop { rect 0, 0, 640, 480 }";
// The menu flag and the action script make this GUI interactive, which changes how a plain lookup
// shares it.
const char *const menuGui = "windowDef Desktop { rect 0, 0, 640, 480 menugui 1 onAction { } }";

} // namespace

TEST_F(GuiTest, FindGuiSharesAsItsFlagsSay) {
	files.AddFile("guis/display.gui", displayGui);
	files.AddFile("guis/menu.gui", menuGui);
	struct findCase_t {
		const char *name;
		bool needUnique;
		bool forceNotUnique;
		bool shared;
		// Differs from "not shared": a plain second lookup of the menu gives a separate instance,
		// yet IsUniqued stays false. The flag follows needUnique, and forceNotUnique overrides
		// that.
		bool uniqued;
	} const cases[] = {
		{"guis/display.gui", false, false, true, false},
		{"guis/display.gui", true, false, false, true},
		{"guis/display.gui", true, true, true, false},
		{"guis/menu.gui", false, false, false, false},
		{"guis/menu.gui", false, true, true, false},
		{"guis/menu.gui", true, false, false, true},
	};
	for (const findCase_t &c : cases) {
		SCOPED_TRACE(std::string(c.name) + (c.needUnique ? " unique" : "") + (c.forceNotUnique ? " forced" : ""));
		// Empties the cache between rows. Otherwise the display GUI, left with two references by
		// the first row, would start the second row with three.
		uiManager->Shutdown();
		uiManagerLocal.Init();
		axUserInterfaceLocal *first = static_cast<axUserInterfaceLocal *>(uiManager->FindGui(c.name, true));
		ASSERT_NE(first, nullptr);
		axUserInterfaceLocal *second =
			static_cast<axUserInterfaceLocal *>(uiManager->FindGui(c.name, true, c.needUnique, c.forceNotUnique));
		ASSERT_NE(second, nullptr);
		EXPECT_EQ(second == first, c.shared);
		EXPECT_EQ(second->IsUniqued(), c.uniqued);
		// A shared lookup adds a reference to the one entry; an unshared one adds a second entry
		// with its own single reference.
		EXPECT_EQ(first->GetRefs(), c.shared ? 2 : 1);
		EXPECT_EQ(uiManagerLocal.NumGuis(), c.shared ? 1 : 2);
	}
	// A missing file yields null whether or not loading is allowed.
	EXPECT_EQ(uiManager->FindGui("guis/none.gui", false), nullptr);
	EXPECT_EQ(uiManager->FindGui("guis/none.gui", true), nullptr);
}

TEST_F(GuiTest, ALevelLoadKeepsMenusAndWhatItFoundAgain) {
	files.AddFile("guis/display.gui", displayGui);
	files.AddFile("guis/again.gui", displayGui);
	files.AddFile("guis/menu.gui", menuGui);
	axUserInterface *menu = uiManager->FindGui("guis/menu.gui", true);
	uiManager->FindGui("guis/display.gui", true);
	// Same text as display.gui under another path, so the lookup made during the level load is all
	// that sets the two apart.
	uiManager->FindGui("guis/again.gui", true);
	uiManager->BeginLevelLoad();
	// The menu is not looked up during the load, so its reference has to survive the start of it.
	EXPECT_EQ(static_cast<axUserInterfaceLocal *>(menu)->GetRefs(), 1);
	uiManager->FindGui("guis/again.gui", true);
	uiManager->EndLevelLoad();
	ASSERT_EQ(uiManagerLocal.NumGuis(), 2);
	// The force flag is needed here: a plain lookup does not hand out the cached copy of an
	// interactive GUI.
	EXPECT_NE(uiManager->FindGui("guis/menu.gui", false, false, true), nullptr);
	EXPECT_NE(uiManager->FindGui("guis/again.gui", false), nullptr);
	EXPECT_EQ(uiManager->FindGui("guis/display.gui", false), nullptr);
}

TEST_F(GuiTest, ListGuisReportsTheCache) {
	common->printed.clear();
	Run("listGuis");
	EXPECT_EQ(common->printed,
		"\n   size   refs   name\n===========\n  0 total Guis ( 0 copies, 0 unique ), 0.00 total Mbytes");
	files.AddFile("guis/display.gui", displayGui);
	files.AddFile("guis/menu.gui", menuGui);
	uiManager->FindGui("guis/display.gui", true);
	uiManager->FindGui("guis/menu.gui", true);
	common->printed.clear();
	Run("listGuis");
	// The match starts at the reference count and leaves out the size before it, which depends on
	// how much memory the GUI takes.
	EXPECT_NE(common->printed.find(" 1 (copy) guis/display.gui ( 0 transitions )\n"), std::string::npos);
	EXPECT_NE(common->printed.find(" 1 (unique) guis/menu.gui ( 0 transitions )\n"), std::string::npos);
	EXPECT_NE(common->printed.find("  2 total Guis ( 1 copies, 1 unique ), "), std::string::npos);
}

// The transitions a GUI is running, its desktop's and its windows' below.
TEST_F(GuiTest, ListGuisCountsTheTransitionsOfTheWholeTree) {
	files.AddFile("guis/moving.gui",
		"windowDef Desktop { rect 0, 0, 640, 480 onNamedEvent go { transition \"forecolor\" \"0 0 0 0\" "
		"\"1 1 1 1\" \"1000\" ; transition \"Inner::rect\" \"0 0 1 1\" \"0 0 9 9\" \"1000\" ; "
		"transition \"Inner::forecolor\" \"0 0 0 0\" \"1 1 1 1\" \"1000\" ; } "
		"windowDef Inner { rect 0, 0, 1, 1 } }");
	axUserInterface *gui = uiManager->FindGui("guis/moving.gui", true);
	ASSERT_NE(gui, nullptr);
	// One event starts three transitions, one on the desktop's colour and two on Inner's
	// variables, and the listing must add up to 3.
	gui->HandleNamedEvent("go");
	common->printed.clear();
	Run("listGuis");
	EXPECT_NE(common->printed.find(" 1 (copy) guis/moving.gui ( 3 transitions )\n"), std::string::npos)
		<< common->printed;
}

// touchGui loads the GUI into the cache, or says why it could not.
TEST_F(GuiTest, TouchGuiCachesTheGuiOrSaysItCouldNot) {
	files.AddFile("guis/display.gui", displayGui);
	Run("touchGui guis/display.gui");
	EXPECT_EQ(common->printed, "touchGui guis/display.gui\n");
	EXPECT_EQ(uiManagerLocal.NumGuis(), 1);
	common->printed.clear();
	Run("touchGui guis/none.gui");
	EXPECT_EQ(common->printed, "touchGui guis/none.gui\nCouldn't load gui: 'guis/none.gui'\n");
	// The failed load leaves no entry behind, so the count is still that of display.gui.
	EXPECT_EQ(uiManagerLocal.NumGuis(), 1);
}

TEST_F(GuiTest, ReloadGuisRereadsTheChangedFiles) {
	files.AddFile("guis/display.gui", displayGui, 5);
	files.AddFile("guis/menu.gui", menuGui, 5);
	axUserInterfaceLocal *display = static_cast<axUserInterfaceLocal *>(uiManager->FindGui("guis/display.gui", true));
	uiManager->FindGui("guis/menu.gui", true);
	common->printed.clear();
	Run("reloadGuis");
	EXPECT_EQ(common->printed, "Checking for changed gui files...\n");
	// Same path with stamp 9 instead of 5; menu.gui keeps 5, so a plain reloadGuis picks up this
	// file alone.
	files.AddFile("guis/display.gui", "windowDef Desktop { rect 1, 1, 1, 1 }", 9);
	common->printed.clear();
	Run("reloadGuis");
	EXPECT_EQ(common->printed, "Checking for changed gui files...\nreloading guis/display.gui.\n");
	// The pointer was taken before the reload: the GUI is reread in place, and its holders see the
	// new desktop.
	EXPECT_STREQ(display->GetDesktop()->rect.ToString(), "1 1 1 1");
	common->printed.clear();
	Run("reloadGuis all");
	EXPECT_EQ(common->printed,
		"Reloading all gui files...\nreloading guis/display.gui.\nreloading guis/menu.gui.\n");
	common->printed.clear();
	Run("touchGui");
	EXPECT_EQ(common->printed, "USAGE: touchGui <guiName>\n");
}

TEST_F(GuiTest, NonInteractiveStateWins) {
	axUserInterfaceLocal *gui = Load(menuGui);
	ASSERT_NE(gui, nullptr);
	EXPECT_TRUE(gui->IsInteractive());
	gui->SetStateString("noninteractive", "1");
	// The state key is followed by StateChanged before the check; it then outweighs the menu flag
	// and the action.
	gui->StateChanged(0);
	EXPECT_FALSE(gui->IsInteractive());
}

namespace {

// A file whose text stops before any window leaves an empty desktop, which
// draws nothing: the load says which file and why, once.
TEST_F(GuiTest, AGuiThatDefinesNoWindowSaysWhy) {
	const struct {
		const char *name;
		const char *text;
		const char *said;
	} cases[] = {
		{"guis/cut.gui", "\"windowDef Desktop { rect 0, 0, 640, 480 }",
			"file guis/cut.gui, line 1: missing trailing quote; the gui is empty\n"},
		{"guis/none.gui", "// nothing but a comment\n", "file guis/none.gui, line 2: it defines no window; the gui is empty\n"},
	};
	for (const auto &c : cases) {
		files.AddFile(c.name, c.text);
		common->printed.clear();
		EXPECT_NE(uiManager->FindGui(c.name, true), nullptr) << c.name;
		EXPECT_EQ(common->printed, c.said);
	}
}

}
