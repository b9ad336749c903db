// The choice window: entries, keys, values, variables and drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/KeyInput.h"
#include "gui/ChoiceWindow.h"
#include "lib/text/LangDict.h"
#include "renderer/backend/gl/VidModes.h"
#include "tests/gui/GuiTest.h"
#include "tests/support/RecordingCommon.h"

namespace {

// Loads small GUIs around a choice window, sends them keys, characters, mouse buttons and named
// events, and compares the chosen index with the console variable, the GUI state and the returned
// command. Choice() builds and focuses the window and stores its GUI; Press() and Type() then act
// on the GUI stored last, so a load has to come first. Both share one clock that moves on 20 ms
// per event. The tables cover how entry texts are split, how a value finds its entry, when the
// variable is read or written, and what is drawn.
class GuiChoiceTest : public GuiTest {
protected:
	void SetUp() override {
		GuiTest::SetUp();
		// Registered before a GUI loads, because a window naming an unknown console variable stays
		// unbound and warns.
		cvarSystem->Register(&r_detail);
		cvarSystem->Register(&r_mode);
	}

	// A GUI of one choice window "C" of the body, focused, under its own file name.
	axChoiceWindow *Choice(const std::string &body, const char *path = nullptr) {
		// Without a path each load gets a new name: the first is guis/choice0.gui, the next
		// guis/choice1.gui. Tests of warning texts rely on this numbering, and a given path leaves
		// the counter alone.
		const std::string file = path ? path : "guis/choice" + std::to_string(loaded++) + ".gui";
		gui = Load(("windowDef Desktop { rect 0, 0, 640, 480 choiceDef C { rect 100, 100, 200, 20 " + body + " } }")
					   .c_str(),
			file.c_str());
		if (!gui) {
			return nullptr;
		}
		axChoiceWindow *choice = static_cast<axChoiceWindow *>(Win(gui, "C"));
		// With the focus, keys reach the window wherever the cursor is.
		gui->GetDesktop()->SetFocus(choice);
		return choice;
	}
	// Joins the entries with bars, so {"Low", "High"} becomes "Low|High" and an empty list becomes
	// an empty string.
	static std::string Entries(const axStrList &list) {
		std::string out;
		for (int i = 0; i < list.Num(); i++) {
			out += std::string(i ? "|" : "") + list[i].Text();
		}
		return out;
	}
	// Returns the command the GUI answers the event with, empty when no script set one.
	const char *Press(int key, bool down = true) {
		sysEvent_t ev = Key(key, down);
		return gui->HandleEvent(&ev, time += 20);
	}
	const char *Type(char c) {
		sysEvent_t ev{SE_CHAR, c, 0, 0, nullptr};
		return gui->HandleEvent(&ev, time += 20);
	}

	// Members of the fixture, so each test starts again from these defaults, whatever an earlier
	// one wrote.
	axCVar r_detail{"r_detail", "0", CVAR_RENDERER, ""};
	axCVar r_mode{"r_mode", "3", CVAR_RENDERER | CVAR_INTEGER, ""};
	axUserInterfaceLocal *gui = nullptr;
	int loaded = 0;
	int time = 0;
};

} // namespace

// Entries are rebuilt from lexer tokens joined by single spaces, which is why "640x480" becomes
// "640 x480" and a run of spaces shrinks to one. Empty entries vanish, and a minus stays apart in
// choices ("- 1") but joins its number in values ("-1"), so that it can match a variable.
TEST_F(GuiChoiceTest, ChoiceAndValueTextsSplitIntoEntriesTable) {
	struct splitCase_t {
		const char *choices;
		const char *values;
		const char *choiceEntries;
		const char *valueEntries;
	} const cases[] = {
		{"Low;Medium;High", "", "Low|Medium|High", ""},
		{";Low;;Medium;High;", "", "Low|Medium|High", ""},
		{"Very   High;640x480", "", "Very High|640 x480", ""},
		{"r_custom*;a.b/c:d", "", "r_custom *|a.b/c:d", ""},
		{"-1;0;1", "-1;0;1", "- 1|0|1", "-1|0|1"},
		{"", "", "No Choices Defined", ""},
	};
	for (const splitCase_t &c : cases) {
		SCOPED_TRACE(c.choices);
		axChoiceWindow *choice =
			Choice(std::string("choices \"") + c.choices + "\"" + (c.values[0] ? std::string(" values \"") + c.values + "\"" : ""));
		ASSERT_NE(choice, nullptr);
		EXPECT_EQ(Entries(choice->ChoiceList()), c.choiceEntries);
		EXPECT_EQ(Entries(choice->ValueList()), c.valueEntries);
	}
}

TEST_F(GuiChoiceTest, OnlyEntriesEndedBySemicolonsAreLocalised) {
	axLangDict &dict = TestCommon().LanguageDict();
	dict.AddKeyVal("#str_07000", "Off");
	dict.AddKeyVal("#str_07001", "On");
	// The last entry has no semicolon after it here, so its key stays untranslated; the next line
	// adds one and gets "On".
	EXPECT_EQ(Entries(Choice("choices \"#str_07000;#str_07001\"")->ChoiceList()), "Off|#str_07001");
	EXPECT_EQ(Entries(Choice("choices \"#str_07000;#str_07001;\"")->ChoiceList()), "Off|On");
}

TEST_F(GuiChoiceTest, IndexChoicesFollowTheKeysTable) {
	// Each step: an event (a key, or a character), then the index, the
	// console variable and the state key that mirrors it.
	struct step_t {
		int key;
		char typed;
		int choice;
		const char *cvar;
	} const steps[] = {
		{0, 0, 3, "3"},
		{K_RIGHTARROW, 0, 0, "0"},
		{K_LEFTARROW, 0, 3, "3"},
		{K_KP_LEFTARROW, 0, 2, "2"},
		{K_KP_RIGHTARROW, 0, 3, "3"},
		// Initials search after the current entry, then wrap to the first earlier one.
		{0, 'm', 1, "1"},
		{0, 'H', 2, "2"},
		{0, 'h', 3, "3"},
		{0, 'h', 2, "2"},
		{0, 'x', 2, "2"},
	};
	// Set before the load, so the first step, which sends no event, already finds index 3.
	r_detail.SetString("3");
	axChoiceWindow *choice = Choice("choices \"Low;Medium;High;Highest\" cvar \"r_detail\"");
	ASSERT_NE(choice, nullptr);
	for (const step_t &s : steps) {
		SCOPED_TRACE(testing::Message() << s.key << " " << s.typed);
		if (s.key) {
			Press(s.key);
		} else if (s.typed) {
			Type(s.typed);
		}
		EXPECT_EQ(choice->CurrentChoice(), s.choice);
		EXPECT_STREQ(r_detail.GetString(), s.cvar);
		EXPECT_STREQ(gui->GetStateString("r_detail"), s.cvar);
	}
	// The console variable set elsewhere shows at the next draw.
	r_detail.SetString("1");
	gui->Redraw(time += 20);
	EXPECT_EQ(choice->CurrentChoice(), 1);
	// And on activation.
	r_detail.SetString("0");
	gui->Activate(true, time += 20);
	EXPECT_EQ(choice->CurrentChoice(), 0);
	EXPECT_EQ(Warnings(), "");
}

// With choicetype 1 the variable holds a text instead of an index: "HIGH" finds "high" at 2, and
// "ultra", which matches nothing, falls back to 0.
TEST_F(GuiChoiceTest, ValueChoicesMatchWithoutCaseTable) {
	struct valueCase_t {
		const char *values;
		const char *cvar;
		int choice;
	} const cases[] = {
		{"0;1;2", "2", 2},
		{"low;medium;high", "HIGH", 2},
		{"low;medium;high", "ultra", 0},
		// Without values the entries themselves are matched.
		{"", "medium", 1},
	};
	for (const valueCase_t &c : cases) {
		SCOPED_TRACE(c.values);
		r_detail.SetString(c.cvar);
		axChoiceWindow *choice = Choice(std::string("choicetype 1 choices \"Low;Medium;High\" cvar \"r_detail\"") +
			(c.values[0] ? std::string(" values \"") + c.values + "\"" : ""));
		ASSERT_NE(choice, nullptr);
		EXPECT_EQ(choice->CurrentChoice(), c.choice);
	}
	// Continues with the GUI of the last case, which stands on "Medium" and has no values, so the
	// step writes the entry text "High".
	Press(K_RIGHTARROW);
	EXPECT_STREQ(r_detail.GetString(), "High");
}

TEST_F(GuiChoiceTest, AShorterValueListNeverReadsPastItsEnd) {
	r_detail.SetString("b");
	axChoiceWindow *choice = Choice("choicetype 1 choices \"X;Y;Z\" values \"a;b\" cvar \"r_detail\"");
	ASSERT_NE(choice, nullptr);
	EXPECT_NE(Warnings().find("axChoiceWindow:: gui 'guis/choice0.gui' window 'C' has value count unequal to "
							  "choices count"),
		std::string::npos);
	// "b" is the second value, hence index 1; the step to index 2 then goes beyond the two values.
	EXPECT_EQ(choice->CurrentChoice(), 1);
	Press(K_RIGHTARROW);
	EXPECT_EQ(choice->CurrentChoice(), 2);
	// The entry without a value stands for itself.
	EXPECT_STREQ(r_detail.GetString(), "Z");
	gui->Redraw(time += 20);
	// The draw looks for "Z" among the values "a" and "b", finds no match and falls back to the
	// first entry.
	EXPECT_EQ(choice->CurrentChoice(), 0);
}

TEST_F(GuiChoiceTest, ATextTheLexerCannotReadWarnsAndKeepsWhatItRead) {
	// The single quote opens a literal that never closes, so reading stops at the third entry of
	// both lists.
	axChoiceWindow *choice = Choice("choices \"A;B;'x\" values \"1;2;'x\"");
	ASSERT_NE(choice, nullptr);
	EXPECT_EQ(TestCommon().errors.size(), 0u);
	EXPECT_NE(Warnings().find("<ChoiceList>"), std::string::npos);
	EXPECT_NE(Warnings().find("<ChoiceVals>"), std::string::npos);
	EXPECT_EQ(Entries(choice->ChoiceList()), "A|B");
	EXPECT_EQ(Entries(choice->ValueList()), "1|2");
	// Every frame parses on.
	gui->Redraw(20);
	gui->Redraw(40);
	EXPECT_EQ(TestCommon().errors.size(), 0u);
}

TEST_F(GuiChoiceTest, ReleasesRunTheReleaseScriptOfTheStepKeysOnly) {
	axChoiceWindow *choice = Choice("choices \"A;B\" onAction { set \"cmd\" \"down\" ; } "
									"onActionRelease { set \"cmd\" \"up\" ; }");
	ASSERT_NE(choice, nullptr);
	// Inside the window, which spans 100 to 300 across and 100 to 120 down, so the mouse button
	// reaches it.
	gui->SetCursor(150, 110);
	EXPECT_STREQ(Press(K_MOUSE1), "down");
	EXPECT_STREQ(Press(K_MOUSE1, false), "up");
	EXPECT_STREQ(Press(K_RIGHTARROW, false), "up");
	EXPECT_STREQ(Press('q'), "");
	EXPECT_STREQ(Press('q', false), "");
	// Only the mouse press moved the index, from 0 to 1; the releases and the 'q' key event left
	// it there.
	EXPECT_EQ(choice->CurrentChoice(), 1);
	// A typed character that no other entry starts with runs both scripts.
	EXPECT_STREQ(Type('z'), "down ; up");
	EXPECT_EQ(choice->CurrentChoice(), 1);
}

TEST_F(GuiChoiceTest, WithoutLiveUpdateOnlyItsGroupsEventsReachTheCvar) {
	r_detail.SetString("0");
	axChoiceWindow *choice =
		Choice("choices \"A;B;C\" cvar \"r_detail\" gui \"detailIndex\" liveUpdate 0 updateGroup \"video\"");
	ASSERT_NE(choice, nullptr);
	Press(K_RIGHTARROW);
	EXPECT_STREQ(r_detail.GetString(), "0");
	// The state key follows at once, while the console variable waits for a write event naming the
	// group "video".
	EXPECT_STREQ(gui->GetStateString("r_detail"), "1");
	gui->HandleNamedEvent("cvar write sound");
	EXPECT_STREQ(r_detail.GetString(), "0");
	gui->HandleNamedEvent("cvar write video");
	EXPECT_STREQ(r_detail.GetString(), "1");
	EXPECT_STREQ(gui->GetStateString("detailIndex"), "1");
	r_detail.SetString("2");
	gui->Redraw(time += 20);
	// Drawing does not fetch the new value 2 either; that takes the group's read event.
	EXPECT_EQ(choice->CurrentChoice(), 1);
	gui->HandleNamedEvent("cvar read video");
	gui->Redraw(time += 20);
	EXPECT_EQ(choice->CurrentChoice(), 2);
}

TEST_F(GuiChoiceTest, UnknownCvarsWarnOnceExceptTheTwoKnownAbsences) {
	struct cvarCase_t {
		const char *cvar;
		bool warns;
	} const cases[] = {{"no_such_cvar", true}, {"s_driver", false}, {"net_serverAllowServerMod", false},
		{"S_DRIVER", true}};
	for (const cvarCase_t &c : cases) {
		SCOPED_TRACE(c.cvar);
		// Drops the warnings of the previous case, so the count below belongs to this one.
		common->Clear();
		axChoiceWindow *choice = Choice(std::string("choices \"A;B\" cvar \"") + c.cvar + "\"");
		ASSERT_NE(choice, nullptr);
		// A draw and a key press after the load show that neither repeats the warning.
		gui->Redraw(time += 20);
		Press(K_RIGHTARROW);
		EXPECT_EQ(choice->BoundCvar(), nullptr);
		EXPECT_EQ(TestCommon().warnings.size(), c.warns ? 1u : 0u);
		if (c.warns) {
			// The counter has already moved past this load, so its file number is one less.
			EXPECT_EQ(TestCommon().warnings[0], std::string("axChoiceWindow::InitVars: gui 'guis/choice") +
					std::to_string(loaded - 1) + ".gui' window 'C' references undefined cvar '" + c.cvar + "'");
		}
		// The value still goes into the unbound variable.
		EXPECT_STREQ(choice->GetWinVarByName("cvar")->ToString(), "1");
	}
}

TEST_F(GuiChoiceTest, TheMainMenuVideoModeChoiceListsTheRenderersModes) {
	const char *body = "choicetype 1 choices \"mine\" values \"7\" cvar \"r_mode\"";
	// The file name and the window name together select the renderer's list, which replaces "mine"
	// and "7".
	gui = Load(
		(std::string("windowDef Desktop { rect 0, 0, 640, 480 choiceDef OS2Primary { ") + body + " } }").c_str(),
		"guis/MainMenu.gui");
	ASSERT_NE(gui, nullptr);
	axChoiceWindow *modes = static_cast<axChoiceWindow *>(Win(gui, "OS2Primary"));
	const axStrList &labels = modes->ChoiceList();
	ASSERT_GT(labels.Num(), 1);
	EXPECT_STREQ(labels[0].Text(), "r_custom *");
	EXPECT_STREQ(labels[1].Text(), "640 x480");
	EXPECT_STREQ(modes->ValueList()[0].Text(), "-1");
	EXPECT_EQ(labels.Num(), modes->ValueList().Num());
	// Compared through the value list because an index is not a mode number: index 0 holds "-1".
	// The expected "3" is the default of r_mode.
	EXPECT_STREQ(modes->ValueList()[modes->CurrentChoice()].Text(), "3");
	// Elsewhere the window keeps its own texts.
	gui = Load((std::string("windowDef Desktop { choiceDef OS2Primary { ") + body + " } }").c_str(), "guis/other.gui");
	ASSERT_NE(gui, nullptr);
	EXPECT_EQ(Entries(static_cast<axChoiceWindow *>(Win(gui, "OS2Primary"))->ChoiceList()), "mine");
}

TEST_F(GuiChoiceTest, OtherNamedEventsRunNoScriptsOfTheChoice) {
	axChoiceWindow *choice = Choice("choices \"A;B\" onNamedEvent go { set \"cmd\" \"ran\" ; } "
									"windowDef Inner { onNamedEvent go { set \"cmd\" \"inner\" ; } }");
	ASSERT_NE(choice, nullptr);
	// Neither the choice's own handler nor that of its child runs, so both commands stay empty.
	gui->HandleNamedEvent("go");
	EXPECT_STREQ(choice->GetCommand(), "");
	EXPECT_STREQ(Win(gui, "Inner")->GetCommand(), "");
}

TEST_F(GuiChoiceTest, HoverAndFocusDrawTheEntryInTheHoverColour) {
	axChoiceWindow *choice = Choice("choices \"A;B\" forecolor 1, 0, 0, 1 hovercolor 0, 1, 0, 1 textalign 2");
	ASSERT_NE(choice, nullptr);
	const struct {
		bool focused;
		float cursorX;
		axVec4 color;
	} cases[] = {
		{true, 0, axVec4(0, 1, 0, 1)},
		{false, 0, axVec4(1, 0, 0, 1)},
		{false, 150, axVec4(0, 1, 0, 1)},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(testing::Message() << c.focused << " " << c.cursorX);
		if (c.focused) {
			choice->SetFlag(WINDOW_FOCUS);
		} else {
			choice->ClearFlag(WINDOW_FOCUS);
		}
		gui->SetCursor(c.cursorX, 110);
		// A mouse event without movement gives the GUI a chance to notice what lies under the new
		// cursor position before it draws.
		sysEvent_t still = Mouse(0, 0);
		gui->HandleEvent(&still, time += 20);
		recorder.Clear();
		gui->Redraw(time += 20);
		ASSERT_FALSE(recorder.quads.empty());
		// The last quad drawn is taken as the entry's glyph. The window starts at 100, so a
		// left-aligned glyph lies below 110.
		const recordedQuad_t &glyph = recorder.quads.back();
		EXPECT_EQ(glyph.color, c.color);
		// Left-aligned whatever the definition said.
		EXPECT_LT(glyph.X(), 110.0f);
	}
}
