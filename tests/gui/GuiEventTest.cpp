// GUI events: clicks, enter and exit, key binding, capture, focus and activation.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "framework/KeyInput.h"
#include "gui/GuiDrawContext.h"
#include "tests/gui/GuiTest.h"

namespace {

const char *const nestedGui = R"(windowDef Desktop { rect 0, 0, 640, 480
	windowDef Outer { rect 100, 100, 200, 200
		onAction { set "cmd" "outer" ; }
		windowDef Inner { rect 10, 10, 50, 50 onAction { set "cmd" "inner" ; } }
	}
	windowDef A { rect 400, 0, 50, 50 onMouseEnter { set "cmd" "enterA" ; } onMouseExit { set "cmd" "exitA" ; } }
	windowDef B { rect 460, 0, 50, 50 onMouseEnter { set "cmd" "enterB" ; } onMouseExit { set "cmd" "exitB" ; } }
})";

} // namespace

TEST_F(GuiTest, AClickRunsTheInnermostAction) {
	axUserInterfaceLocal *gui = Load(nestedGui);
	ASSERT_NE(gui, nullptr);
	gui->SetCursor(120, 120);
	sysEvent_t press = Key(K_MOUSE1, true);
	EXPECT_STREQ(gui->HandleEvent(&press, 10), "inner");
	gui->SetCursor(250, 250);
	EXPECT_STREQ(gui->HandleEvent(&press, 20), "outer");
	EXPECT_EQ(gui->GetDesktop()->focusChild, Win(gui, "Outer"));
}

TEST_F(GuiTest, MovingBetweenSiblingsExitsBeforeItEnters) {
	axUserInterfaceLocal *gui = Load(nestedGui);
	ASSERT_NE(gui, nullptr);
	gui->SetCursor(400, 10);
	sysEvent_t still = Mouse(0, 0);
	EXPECT_STREQ(gui->HandleEvent(&still, 10), "enterA");
	sysEvent_t right = Mouse(70, 0);
	EXPECT_STREQ(gui->HandleEvent(&right, 20), "exitA ; enterB");
	// Motion is not clamped above, only below.
	sysEvent_t far = Mouse(-2000, 5000);
	gui->HandleEvent(&far, 30);
	EXPECT_EQ(gui->CursorX(), 0.0f);
	EXPECT_EQ(gui->CursorY(), 5010.0f);
}

TEST_F(GuiTest, TheKeyBindTargetTakesOnlyTheNextPress) {
	axUserInterfaceLocal *gui = Load(nestedGui);
	ASSERT_NE(gui, nullptr);
	axWindow *inner = Win(gui, "Inner");
	gui->SetKeyBindTarget(inner);
	gui->SetCursor(250, 250);
	sysEvent_t release = Key(K_MOUSE1, false);
	gui->HandleEvent(&release, 10);
	EXPECT_EQ(gui->KeyBindTarget(), inner);
	sysEvent_t press = Key(K_MOUSE1, true);
	// The press goes to the target alone, whatever lies under the cursor.
	EXPECT_STREQ(gui->HandleEvent(&press, 20), "inner");
	EXPECT_EQ(gui->KeyBindTarget(), nullptr);
	EXPECT_STREQ(gui->HandleEvent(&press, 30), "outer");
}

// Whether the window is the root or lies below it.
bool InTree(const axWindow *root, const axWindow *win) {
	if (root == win) {
		return true;
	}
	for (int i = 0; i < root->ChildCount(); i++) {
		if (InTree(root->ChildAt(i), win)) {
			return true;
		}
	}
	return false;
}

TEST_F(GuiTest, FreedWindowsLeaveNoReferenceBehind) {
	axUserInterfaceLocal *gui = Load(nestedGui);
	ASSERT_NE(gui, nullptr);
	axWindow *inner = Win(gui, "Inner");
	gui->GetDesktop()->SetFocus(inner);
	gui->GetDesktop()->SetCapture(inner);
	gui->SetKeyBindTarget(inner);
	inner->RefreshRegisters(-1, true);
	ASSERT_TRUE(gui->InitFromFile("guis/test.gui"));
	EXPECT_EQ(gui->KeyBindTarget(), nullptr);
	// The new tree may take the freed windows' addresses: the window last
	// evaluated is none or one of the new tree's.
	EXPECT_TRUE(axWindow::lastEvaluatedWindow == nullptr || InTree(gui->GetDesktop(), axWindow::lastEvaluatedWindow));
	// The next key and motion reach the new tree only.
	gui->SetCursor(120, 120);
	sysEvent_t key = Key('a', true);
	EXPECT_STREQ(gui->HandleEvent(&key, 10), "");
	sysEvent_t motion = Mouse(1, 1);
	gui->HandleEvent(&motion, 20);

	// A re-opened definition frees the children of the window it re-reads.
	axUserInterfaceLocal *reopened = Load(R"(windowDef D {
		windowDef W { onAction { } windowDef C { onAction { } } }
		windowDef W { rect 1, 1, 1, 1 }
	})",
		"guis/reopen.gui");
	ASSERT_NE(reopened, nullptr);
	sysEvent_t tab = Key(K_TAB, true);
	reopened->HandleEvent(&tab, 10);
}

TEST_F(GuiTest, ACaptureEndsAtTheRelease) {
	axUserInterfaceLocal *gui = Load(nestedGui);
	ASSERT_NE(gui, nullptr);
	axWindow *outer = Win(gui, "Outer");
	gui->GetDesktop()->SetCapture(outer);
	gui->SetCursor(120, 120);
	sysEvent_t release = Key(K_MOUSE1, false);
	EXPECT_STREQ(gui->HandleEvent(&release, 10), "");
	EXPECT_EQ(gui->GetDesktop()->capturingChild, nullptr);
	EXPECT_FALSE(outer->GetFlags() & WINDOW_CAPTURE);
}

TEST_F(GuiTest, TabMovesTheFocusInDrawOrder) {
	axUserInterfaceLocal *gui = Load(R"(windowDef Desktop { rect 0, 0, 640, 480
		windowDef One { onAction { } }
		windowDef Hidden { visible 0 onAction { } }
		windowDef Plain { rect 0, 0, 1, 1 }
		windowDef Two { onAction { } }
	})");
	ASSERT_NE(gui, nullptr);
	axWindow *desktop = gui->GetDesktop();
	desktop->SetFocus(Win(gui, "One"));
	sysEvent_t tab = Key(K_TAB, true);
	gui->HandleEvent(&tab, 10);
	EXPECT_EQ(desktop->focusChild, Win(gui, "Two"));
	// Nothing wraps past the last.
	gui->HandleEvent(&tab, 20);
	EXPECT_EQ(desktop->focusChild, Win(gui, "Two"));
}

TEST_F(GuiTest, ReleasedTabAndEscapeGoToTheFocusedWindow) {
	axUserInterfaceLocal *gui = Load(R"(windowDef Desktop { rect 0, 0, 640, 480
		onESC { set "cmd" "desktop" ; }
		editDef Field { rect 0, 0, 100, 20 onActionRelease { set "gui::up" "1" ; } }
	})");
	ASSERT_NE(gui, nullptr);
	gui->GetDesktop()->SetFocus(Win(gui, "Field"));
	for (int key : { K_TAB, K_ESCAPE }) {
		gui->SetStateString("up", "0");
		sysEvent_t release = Key(key, false);
		// The release runs the field's script; the desktop's onESC is for presses.
		EXPECT_STREQ(gui->HandleEvent(&release, 10), "") << key;
		EXPECT_STREQ(gui->GetStateString("up", ""), "1") << key;
	}
}

TEST_F(GuiTest, ActivationAndPendingCommands) {
	axUserInterfaceLocal *gui = Load(R"(windowDef Desktop { rect 0, 0, 640, 480
		onActivate { set "cmd" "up" ; }
		onTime 0 { set "cmd" "timed" ; }
	})");
	ASSERT_NE(gui, nullptr);
	// Scripts queue their commands on the window, not in the activation text.
	EXPECT_STREQ(gui->Activate(true, 0), "");
	EXPECT_STREQ(gui->GetDesktop()->GetCommand(), "up");
	// The desktop's own time line queues its text once.
	sysEvent_t motion = Mouse(-2000, -2000);
	EXPECT_STREQ(gui->HandleEvent(&motion, 100), " ; timed");
	EXPECT_STREQ(gui->HandleEvent(&motion, 200), "");
}

// A save restores the times as it holds them, however far they lie from the
// GUI's clock: the time line still runs, its times taken without overflow.
TEST_F(GuiTest, TimesFarFromTheClockStillRunTheTimeLine) {
	axUserInterfaceLocal *gui = Load(R"(windowDef Desktop { rect 0, 0, 640, 480
		onTime 0 { set "gui::ran" "1" ; }
		windowDef Child { rect 0, 0, 10, 10 onTime 0 { set "gui::child" "1" ; } }
	})");
	ASSERT_NE(gui, nullptr);
	axWindow *desktop = gui->GetDesktop();
	axWindow *child = Win(gui, "Child");
	for (axWindow *w : { desktop, child }) {
		w->lastTimeRun = INT_MIN;
		w->timeLine = INT_MIN + 1;
	}
	gui->Redraw(200);
	EXPECT_STREQ(gui->GetStateString("ran", ""), "1");
	EXPECT_STREQ(gui->GetStateString("child", ""), "1");
	desktop->lastTimeRun = INT_MIN;
	sysEvent_t motion = Mouse(1, 1);
	gui->HandleEvent(&motion, 300);
	EXPECT_EQ(desktop->lastTimeRun, 300);
}
