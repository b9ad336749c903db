// GUI script commands: cursor, time, set and transitions.
#include <gtest/gtest.h>

#include <string>

#include "framework/Common.h"
#include "tests/gui/GuiTest.h"
#include "tests/support/QuietSession.h"
#include "tests/support/RecordingSoundWorld.h"

// Runs GUI script commands and checks what they leave behind. Each test loads a small windowDef
// whose onNamedEvent handler holds the commands, fires the handler with HandleNamedEvent, then
// reads the desktop window's command, variables, flags or transitions, the GUI state, or the
// recorded warnings. The two table tests shut the manager down and set it up again for each row,
// so no GUI of one row carries over into the next.
TEST_F(GuiTest, ScriptCommandsTable) {
	// The statements are spliced into the handler of "go". The command is compared in every row,
	// so an empty one means that none may be left. An empty check skips the variable test; a
	// "gui::" prefix reads the GUI state instead of a window variable.
	struct scriptCase_t {
		const char *statements;
		const char *cmd;
		const char *check;
		const char *value;
	} const cases[] = {
		{"set \"cmd\" \"play\"", "play", "", ""},
		{"set \"cmd\" \"play\" \"x\" \"y z\"", "play \"x\" \"y z\"", "", ""},
		{"runScript \"doIt\"", " ; runScript doIt", "", ""},
		{"set \"text\" \"hello\"", "", "text", "hello"},
		{"set \"gui::out\" \"written\"", "", "gui::out", "written"},
		{"set \"text\" \"$W::text\"", "", "text", "inner"},
		{"set \"text\" \"gui::in\"", "", "text", "from state"},
		// Short of the parameters of its command, a call does nothing.
		{"set \"text\"", "", "text", ""},
		{"if (1) { set \"text\" \"yes\" ; } else { set \"text\" \"no\" ; }", "", "text", "yes"},
		{"if (0) { set \"text\" \"yes\" ; } else if (1) { set \"text\" \"chained\" ; } else { set \"text\" \"no\" ; }",
			"", "text", "chained"},
		{"set \"cmd\" \"a\" ; set \"cmd\" \"b\"", "a ; b", "", ""},
		// The host's words, which the look for sounds to load does not judge.
		{"set \"cmd\" \"loadG\xe4me\"", "loadG\xe4me", "", ""},
		{"set \"cmd\" \"play #tune\"", "play #tune", "", ""},
	};
	for (const scriptCase_t &c : cases) {
		SCOPED_TRACE(c.statements);
		// The check at the end of the loop needs this row's warnings alone.
		common->Clear();
		uiManager->Shutdown();
		uiManagerLocal.Init();
		// "time" gives the window an op, so that its conditions are evaluated.
		const std::string text = std::string("windowDef D { float t time + 0 windowDef W { text \"inner\" } "
											 "onNamedEvent go { ") +
			c.statements + " ; } }";
		files.AddFile("guis/test.gui", text);
		axUserInterfaceLocal *gui = static_cast<axUserInterfaceLocal *>(uiManager->FindGui("guis/test.gui", true, true));
		ASSERT_NE(gui, nullptr);
		// Set before the event, because the row that reads "gui::in" takes its value while the
		// handler runs.
		gui->SetStateString("in", "from state");
		gui->HandleNamedEvent("go");
		axWindow *d = gui->GetDesktop();
		EXPECT_STREQ(d->GetCommand(), c.cmd);
		// compare gives 0 on a match, hence the negation. The lookup then skips the five
		// characters of the prefix: "gui::out" is read as the state key "out".
		if (!std::string(c.check).compare(0, 5, "gui::")) {
			EXPECT_STREQ(gui->GetStateString(c.check + 5), c.value);
		} else if (c.check[0]) {
			EXPECT_STREQ(d->GetWinVarByName(c.check)->ToString(), c.value);
		}
		// Both sides are booleans: no warning was found, and the row is not the short "set". So
		// that one row has to warn and every other row must not.
		EXPECT_EQ(Warnings().find("incorrect number") == std::string::npos, std::string(c.statements) != "set \"text\"");
	}
}

TEST_F(GuiTest, LocalSoundPlaysInTheMenuSoundWorld) {
	// While a game plays, its world is the playing one; the GUI's sound
	// still goes to the menu's world.
	struct axMenuSession : axQuietSession {
		axSoundWorld *MenuSoundWorld() override { return &menu; }
		axRecordingSoundWorld menu;
	} menuSession;
	axRecordingSoundWorld game;
	axRecordingSoundSystem playing(&game);
	axSession *savedSession = session;
	axSoundSystem *savedSound = soundSystem;
	session = &menuSession;
	soundSystem = &playing;
	axUserInterfaceLocal *gui = Load(R"(windowDef D { onNamedEvent click { localSound "guisounds_click" ; } })");
	ASSERT_NE(gui, nullptr);
	gui->HandleNamedEvent("click");
	session = savedSession;
	soundSystem = savedSound;
	// The size is asserted first, as the next line reads element 0.
	ASSERT_EQ(menuSession.menu.played.size(), 1u);
	EXPECT_EQ(menuSession.menu.played[0], (axRecordingSoundWorld::played_t{ "guisounds_click", -1 }));
	EXPECT_TRUE(game.played.empty());
}

TEST_F(GuiTest, ShowCursorAndResetTimeAct) {
	axUserInterfaceLocal *gui = Load(R"(windowDef D {
		windowDef W { onTime 100 { set "cmd" "late" ; } onNamedEvent reset { resetTime "missing" "0" ; } }
		onNamedEvent hide { showCursor "0" ; }
		onNamedEvent show { showCursor "1" ; }
		onNamedEvent none { resetTime ; }
	})");
	ASSERT_NE(gui, nullptr);
	gui->HandleNamedEvent("hide");
	EXPECT_TRUE(gui->GetDesktop()->GetFlags() & WINDOW_NOCURSOR);
	gui->HandleNamedEvent("show");
	EXPECT_FALSE(gui->GetDesktop()->GetFlags() & WINDOW_NOCURSOR);

	axWindow *w = Win(gui, "W");
	ASSERT_NE(w, nullptr);
	gui->Activate(true, 0);
	// The script is due at 100, so at time 0 it stays pending; the run at 500 below uses it up.
	w->RunTimeEvents(0);
	EXPECT_TRUE(w->TimedScript(0)->pending);
	gui->SetTime(500);
	w->RunTimeEvents(500);
	EXPECT_FALSE(w->TimedScript(0)->pending);
	// A window name that names nothing resets the calling window.
	gui->SetTime(1000);
	// W's own handler asks for time 0 while the GUI stands at 1000, so its time line starts at
	// 1000 and the script that has already run is pending again.
	gui->HandleNamedEvent("reset");
	EXPECT_TRUE(w->TimedScript(0)->pending);
	EXPECT_EQ(w->timeLine, 1000);
	// Without parameters the command leaves W's time line where it was.
	gui->HandleNamedEvent("none");
	EXPECT_EQ(w->timeLine, 1000);
}

TEST_F(GuiTest, SetStopsTheRegisterOfItsVariable) {
	axUserInterfaceLocal *gui = Load(R"(windowDef D { rect time, 0, 10, 10 onNamedEvent go { set "rect" "5 5 5 5" ; } })");
	ASSERT_NE(gui, nullptr);
	axWindow *d = gui->GetDesktop();
	// The fix-up of the "set" disabled the register: time no longer moves it.
	gui->StateChanged(40);
	// Had the register still run, the x of the rectangle would be 40 here.
	EXPECT_STREQ(d->rect.ToString(), "0 0 10 10");
	gui->HandleNamedEvent("go");
	gui->StateChanged(80);
	EXPECT_STREQ(d->rect.ToString(), "5 5 5 5");
}

TEST_F(GuiTest, TransitionsFollowTheirCurves) {
	// The parameters are the start, the end, the duration in milliseconds, and the shares of it
	// spent speeding up and slowing down. With "0.5" "0.5" over 1000 ms the speed peaks at 0.2 per
	// ms after 500 ms; at 250 ms it is 0.1, which gives 250 * 0.1 / 2 = 12.5.
	struct transitionCase_t {
		const char *parms;
		int at[3];
		float value[3];
	} const cases[] = {
		{"\"0\" \"100\" \"1000\"", {250, 500, 750}, {25.0f, 50.0f, 75.0f}},
		{"\"0\" \"100\" \"1000\" \"0.5\" \"0.5\"", {250, 500, 750}, {12.5f, 50.0f, 87.5f}},
		// Five parameters take no deceleration.
		{"\"0\" \"100\" \"1000\" \"0.5\"", {250, 500, 1000}, {25.0f / 3.0f, 100.0f / 3.0f, 100.0f}},
		{"\"0\" \"100\" \"0\"", {0, 1, 2}, {100.0f, 100.0f, 100.0f}},
	};
	for (const transitionCase_t &c : cases) {
		SCOPED_TRACE(c.parms);
		uiManager->Shutdown();
		uiManagerLocal.Init();
		files.AddFile("guis/test.gui",
			std::string("windowDef D { onNamedEvent go { transition \"rotate\" ") + c.parms + " ; } }");
		axUserInterfaceLocal *gui = static_cast<axUserInterfaceLocal *>(uiManager->FindGui("guis/test.gui", true, true));
		ASSERT_NE(gui, nullptr);
		axWindow *d = gui->GetDesktop();
		// The clock is set before the event, so the transition starts at 0 and the sample times
		// count from its start.
		gui->SetTime(0);
		gui->HandleNamedEvent("go");
		EXPECT_TRUE(d->GetFlags() & WINDOW_INTRANSITION);
		for (int i = 0; i < 3; i++) {
			gui->SetTime(c.at[i]);
			d->UpdateTransitions();
			EXPECT_NEAR(static_cast<float>(d->rotate), c.value[i], 0.01f) << c.at[i] << " ms";
		}
	}
}

TEST_F(GuiTest, OverlongEasingIsScaledToTheDuration) {
	axUserInterfaceLocal *gui =
		Load(R"(windowDef D { onNamedEvent go { transition "forecolor" "0 0 0 0" "1 1 1 1" "1000" "0.8" "0.8" ; } })");
	ASSERT_NE(gui, nullptr);
	gui->HandleNamedEvent("go");
	axWindow *d = gui->GetDesktop();
	// Two shares of 0.8 ask for 800 + 800 = 1600 ms out of 1000. Both are scaled by 1000 / 1600 to
	// 500 ms, which leaves nothing for the linear part.
	ASSERT_EQ(d->NumTransitions(), 1);
	EXPECT_FLOAT_EQ(d->transitions[0].accelTime, 500.0f);
	EXPECT_FLOAT_EQ(d->transitions[0].decelTime, 500.0f);
	EXPECT_FLOAT_EQ(d->transitions[0].linearTime, 0.0f);
	EXPECT_EQ(d->CountTransitions(), 1);
}

// The variable "text" exists but cannot be moved, and its warning is looked for after the event.
// The unknown name "nothing" already warns while the second GUI loads, as no event is fired there.
TEST_F(GuiTest, ABadTransitionWarns) {
	axUserInterfaceLocal *gui = Load(R"(windowDef D { onNamedEvent go { transition "text" "0" "1" "10" ; } })");
	ASSERT_NE(gui, nullptr);
	gui->HandleNamedEvent("go");
	EXPECT_NE(Warnings().find("Bad transition in gui guis/test.gui in window D"), std::string::npos);
	axUserInterfaceLocal *other = Load(R"(windowDef D { onNamedEvent go { transition "nothing" "0" "1" "10" ; } })",
		"guis/other.gui");
	ASSERT_NE(other, nullptr);
	EXPECT_NE(Warnings().find("Window D in gui guis/other.gui: a transition does not have a valid destination var "
							  "nothing"),
		std::string::npos);
}
