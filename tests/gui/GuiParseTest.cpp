// The GUI grammar: the window tree, its edge cases and nesting limit.
#include <gtest/gtest.h>

#include <string>

#include "framework/Common.h"
#include "gui/SimpleWindow.h"
#include "gui/WindowKinds.h"
#include "lib/core/Dict.h"
#include "tests/gui/GuiTest.h"

namespace {

// Loads GUI texts and compares the window tree they build, written out as plain text, together
// with the warnings logged on the way. DumpGui starts at the desktop; Dump writes a window and
// calls itself for the full windows below, using Kind for the class label and DumpScripts for
// script lists. Kind tests the subclasses it knows by dynamic_cast and calls the others "window",
// which is why a list's scroller prints that way. Loops that load several texts restart the
// manager and clear the log before each load.
std::string Kind(axWindow *w) {
	if (dynamic_cast<axEditWindow *>(w)) {
		return "edit";
	}
	if (dynamic_cast<axChoiceWindow *>(w)) {
		return "choice";
	}
	if (dynamic_cast<axListWindow *>(w)) {
		return "list";
	}
	if (dynamic_cast<axGameSSDWindow *>(w)) {
		return "gameSSD";
	}
	return "window";
}

// Writes a list in braces, calling itself for the branches of an if. A call prints as its
// handler's name and parameter count, so set "cmd" "play" "x" becomes set/3; a call whose handler
// was not resolved prints "?".
void DumpScripts(const axWindowScriptList *list, std::string &out) {
	out += "{";
	for (int i = 0; i < list->Num(); i++) {
		const axWindowScript *s = (*list)[i];
		// A condition register of zero or more marks an if; its ifList must exist, while elseList
		// may be null.
		if (s->conditionReg >= 0) {
			out += " if";
			DumpScripts(s->ifList, out);
			if (s->elseList) {
				out += " else";
				DumpScripts(s->elseList, out);
			}
		} else {
			out += std::string(" ") + (s->handler ? s->handler->name : "?") + "/" + std::to_string(s->parms.Num());
		}
	}
	out += " }";
}

// The order of the sections is part of the expected strings: header, defined variables, registers,
// scripts, timed scripts, named scripts, children. Moving one breaks the comparisons below.
void Dump(axWindow *w, int depth, std::string &out) {
	const std::string indent(static_cast<size_t>(depth) * 2, ' ');
	out += indent + Kind(w) + " " + w->GetName() + " full flags " + axStr::FormatRotating("%x", w->GetFlags()) +
		" rect " + w->rect.ToString();
	if (!w->visible) {
		out += " hidden";
	}
	if (w->text.Length()) {
		out += std::string(" text '") + w->text.Text() + "'";
	}
	// Prints the name the text is bound to, so "gui::label" shows as "bound label" beside its
	// current value.
	if (w->text.IsBound()) {
		out += std::string(" bound ") + w->text.GetName();
	}
	out += "\n";
	for (int i = 0; i < w->NumDefinedVars(); i++) {
		axWinVar *v = w->DefinedVar(i);
		out += indent + "  var " + v->GetName() + " = " + v->ToString() + "\n";
	}
	for (int i = 0; i < w->RegList().Num(); i++) {
		axRegister *r = w->RegList()[i];
		out += indent + "  reg " + r->name.Text() + " type " + std::to_string(r->type) +
			(r->enabled ? "" : " disabled") + "\n";
	}
	for (int i = 0; i < axWindow::SCRIPT_COUNT; i++) {
		// Tests that a list exists, not that it has entries: an empty onAction still prints as "{
		// }", which tells it from a missing one.
		if (w->Script(i)) {
			out += indent + "  " + axWindow::ScriptNames[i] + " ";
			DumpScripts(w->Script(i), out);
			out += "\n";
		}
	}
	for (int i = 0; i < w->NumTimedScripts(); i++) {
		out += indent + "  onTime " + std::to_string(w->TimedScript(i)->time) + " ";
		DumpScripts(w->TimedScript(i)->event, out);
		out += "\n";
	}
	for (int i = 0; i < w->NumNamedScripts(); i++) {
		out += indent + "  onNamedEvent " + w->NamedScript(i)->name.Text() + " ";
		DumpScripts(w->NamedScript(i)->event, out);
		out += "\n";
	}
	for (int i = 0; i < w->ChildCount(); i++) {
		// An entry holds a full window in win or, when that is null, a simple one in simp. A
		// simple window gets one line, with no scripts or children to follow.
		const axDrawEntry &entry = w->drawWindows[i];
		if (entry.win) {
			Dump(entry.win, depth + 1, out);
		} else {
			out += indent + "  simple " + entry.simp->name.Text() + " flags " +
				axStr::FormatRotating("%x", entry.simp->flags) + " rect " + entry.simp->rect.ToString() + "\n";
		}
	}
}

std::string DumpGui(axUserInterfaceLocal *gui) {
	std::string out;
	Dump(gui->GetDesktop(), 0, out);
	return out;
}

} // namespace

TEST_F(GuiTest, TheGrammarBuildsItsTree) {
	axUserInterfaceLocal *gui = Load(R"(
windowDef Desktop {
	rect 0, 0, 640, 480
	menugui 1
	nocursor 0
	definevec4 "$shade" 0.5, 0.5, 0.5, 1
	windowDef Static {
		rect 10, 20, 100, 50
		text "hello"
		bordersize 2
		forecolor 1, 0, 0, 1
	}
	windowDef Button {
		rect 10, 100, 100, 40
		text "gui::label"
		noclip 1
		onAction { set "cmd" "play" "x" ; transition "rect" "0 0 0 0" "1 1 1 1" "100" ; }
		onTime 500 { resetTime 0 ; }
		onNamedEvent Flash { if (time > 5) { set "text" "a" ; } else { set "text" "b" ; } }
		float pulse time * 2
		speed 5
		ratio 5.5
		label "word"
		windowDef Inner { rect 0, 0, 10, 10 onMouseEnter { } }
	}
	editDef Field { rect 0, 0, 1, 1 }
	listDef Rows { rect 0, 0, 1, 1 }
	gameSSDDef Game { rect 0, 0, 1, 1 }
}
)");
	ASSERT_NE(gui, nullptr);
	// Button's text reads this state key, so the value must be set and passed on by StateChanged
	// before the dump can show 'Label'.
	gui->SetStateString("label", "Label");
	gui->StateChanged(0);
	// Static has no script and comes out simple, while Button and Inner have scripts and stay
	// full. Button's rect and text registers, which its own scripts change, are disabled; pulse,
	// which no script touches, stays enabled. Unknown keywords become variables typed by their
	// value: 5 prints as 5, 5.5 as 5.500000 and word as text. The edit and list windows add their
	// scrollers themselves.
	EXPECT_EQ(DumpGui(gui),
		"window Desktop full flags 10100000 rect 0 0 640 480\n"
		"  var $shade = 0.5 0.5 0.5 1\n"
		"  reg rect type 7\n"
		"  reg $shade type 0\n"
		"  simple Static flags 4 rect 10 20 100 50\n"
		"  window Button full flags 10820 rect 10 100 100 40 text 'Label' bound label\n"
		"    var pulse = 0.000000\n"
		"    var speed = 5\n"
		"    var ratio = 5.500000\n"
		"    var label = word\n"
		"    reg rect type 7 disabled\n"
		"    reg text type 4 disabled\n"
		"    reg pulse type 1\n"
		"    onAction { set/3 transition/4 }\n"
		"    onTime 500 { resetTime/1 }\n"
		"    onNamedEvent Flash { if{ set/2 } else{ set/2 } }\n"
		"    window Inner full flags 0 rect 0 0 10 10\n"
		"      reg rect type 7\n"
		"      onMouseEnter { }\n"
		"  edit Field full flags 800 rect 0 0 1 1\n"
		"    reg rect type 7\n"
		"    window _scrollerWinV full flags 4000 rect 1 0 0 1\n"
		"  list Rows full flags 800 rect 0 0 1 1\n"
		"    reg rect type 7\n"
		"    window _scrollerWinV full flags 4000 rect 1 0 0 1\n"
		"  gameSSD Game full flags 0 rect 0 0 1 1\n"
		"    reg rect type 7\n");
	EXPECT_TRUE(gui->IsInteractive());
	EXPECT_EQ(Warnings(), "");
}

TEST_F(GuiTest, GrammarEdgeCasesTable) {
	// In "shear 1 2 }" the 2 stands where a comma is due, so the keyword is then taken as a
	// variable and swallows the brace as its value, leaving the desktop open at the end of the
	// file. The four rows that run out of text this way lack the 10000000 flag that the finished
	// desktops carry.
	struct parseCase_t {
		const char *text;
		const char *dump;
		const char *warning;
	} const cases[] = {
		// An empty onAction keeps a window full, with the hand cursor and the focus flag.
		{"windowDef D { windowDef W { rect 1, 2, 3, 4 onAction { } } }",
			"window D full flags 10000000 rect 0 0 0 0\n"
			"  window W full flags 820 rect 1 2 3 4\n"
			"    reg rect type 7\n"
			"    onAction { }\n",
			""},
		// animationDef hides its enclosing window.
		{"windowDef D { animationDef A { rect 1, 1, 1, 1 } }",
			"window D full flags 10000000 rect 0 0 0 0 hidden\n"
			"  simple A flags 0 rect 1 1 1 1\n",
			""},
		// A windowDef named as an earlier full child reopens it.
		{"windowDef D { windowDef W { onAction { } } windowDef W { rect 9, 9, 9, 9 } }",
			"window D full flags 10000000 rect 0 0 0 0\n"
			"  window W full flags 800 rect 9 9 9 9\n"
			"    reg rect type 7\n"
			"    onAction { }\n",
			""},
		// Keywords ignore case, kinds do not: "WINDOWDEF" is a variable.
		{"windowDef D { MenuGUI 1 SHOWTIME 0 WINDOWDEF x }",
			"window D full flags 10100000 rect 0 0 0 0\n"
			"  var windowdef = x\n",
			""},
		// An unknown keyword before "}" takes it as its value.
		{"windowDef D { lonely }",
			"window D full flags 0 rect 0 0 0 0\n"
			"  var lonely = }\n",
			"Unexpected end of file"},
		{"windowDef D { shear 1 2 }",
			"window D full flags 0 rect 0 0 0 0\n"
			"  var shear = }\n",
			"Expected comma in shear definiation"},
		{"windowDef D { onNamedEvent", "window D full flags 0 rect 0 0 0 0\n", "Expected event name"},
		{"windowDef D { onTime", "window D full flags 0 rect 0 0 0 0\n", "Unexpected end of file"},
		{"windowDef D { onAction { bogus 1 ; } }",
			"window D full flags 10000800 rect 0 0 0 0\n"
			"  onAction { ?/1 }\n",
			"Unknown script call bogus"},
		{"windowDef D { onAction { set \"text\" ; } }",
			"window D full flags 10000800 rect 0 0 0 0\n"
			"  onAction { ?/1 }\n",
			"incorrect number of parameters for script set"},
		// The failed block still holds its list; its keyword then defines a variable.
		{"windowDef D { onAction { { } } }",
			"window D full flags 10000800 rect 0 0 0 0\n"
			"  var onaction = {\n"
			"  onAction { }\n",
			"Unexpected {"},
		{"windowDef D { rect 5, 6, 7, 8 }",
			"window D full flags 10000000 rect 5 6 7 8\n"
			"  reg rect type 7\n",
			""},
	};
	for (const parseCase_t &c : cases) {
		SCOPED_TRACE(c.text);
		common->Clear();
		// Starts from an empty cache, so the tree belongs to this row's text, as the warnings do
		// after the clear above.
		uiManager->Shutdown();
		uiManagerLocal.Init();
		axUserInterfaceLocal *gui = Load(c.text);
		ASSERT_NE(gui, nullptr);
		EXPECT_EQ(DumpGui(gui), c.dump);
		// An empty warning demands a silent load; otherwise the given words must appear somewhere
		// among the warnings.
		if (c.warning[0]) {
			EXPECT_NE(Warnings().find(c.warning), std::string::npos) << Warnings();
		} else {
			EXPECT_EQ(Warnings(), "");
		}
	}
}

// The first definition's timed script is freed when the window is opened
// again (the leak check sees it).
TEST_F(GuiTest, AWindowOpenedAgainKeepsOnlyTheTimedScriptsOfItsLastDefinition) {
	axUserInterfaceLocal *gui =
		Load("windowDef D { windowDef W { onTime 0 { set \"text\" \"a\" ; } } windowDef W { onTime 5 { } } }");
	ASSERT_NE(gui, nullptr);
	axWindow *w = Win(gui, "W");
	ASSERT_NE(w, nullptr);
	// Unlike onAction, which the table above shows surviving a reopening, timed scripts are
	// replaced: the entry for time 0 goes and the one for 5 stays.
	ASSERT_EQ(w->NumTimedScripts(), 1);
	EXPECT_EQ(w->TimedScript(0)->time, 5);
}

TEST_F(GuiTest, NestingDeeperThanTheLimitEndsTheParse) {
	// The text is built as prefix, the opener repeated, suffix, then the closer repeated. The rows
	// reach the limit through windows, if blocks, parentheses and a chain of minus signs; the
	// chain needs no closer, but each operator still counts as a level.
	struct nestCase_t {
		const char *open;
		const char *close;
		const char *prefix;
		const char *suffix;
	} const cases[] = {
		{"windowDef W { ", "} ", "windowDef D { ", "}"},
		{"if (1) { ", "} ", "windowDef D { onAction { ", "} }"},
		{"( ", ") ", "windowDef D { float f ", "1 }"},
		{"1 - ", "", "windowDef D { float f ", "1 }"},
	};
	for (const nestCase_t &c : cases) {
		SCOPED_TRACE(c.open);
		// 200 leaves room under 256 for the levels the prefix itself takes; 5000 is far beyond it.
		for (int levels : {200, 5000}) {
			common->Clear();
			uiManager->Shutdown();
			uiManagerLocal.Init();
			std::string text = c.prefix;
			for (int i = 0; i < levels; i++) {
				text += c.open;
			}
			text += c.suffix;
			for (int i = 0; i < levels; i++) {
				text += c.close;
			}
			axUserInterfaceLocal *gui = Load(text.c_str());
			// Passing the limit ends the parse with a warning, but the load still hands back a
			// GUI.
			ASSERT_NE(gui, nullptr);
			const bool limited = Warnings().find("gui nesting deeper than 256 levels") != std::string::npos;
			EXPECT_EQ(limited, levels > 256) << Warnings().substr(0, 200);
		}
	}
}

TEST_F(GuiTest, WindowsWithoutFilesGetTheInvalidDesktop) {
	// Created directly and not through the manager, so it adds no cache entry and the test must
	// delete it.
	axUserInterfaceLocal *gui = new axUserInterfaceLocal();
	// An empty name fails without building a desktop, while a missing file fails but leaves one
	// that shows the error text. Callers that ignore the result must still allow for a null
	// desktop.
	EXPECT_FALSE(gui->InitFromFile(""));
	EXPECT_EQ(gui->GetDesktop(), nullptr);
	EXPECT_FALSE(gui->InitFromFile("guis/missing.gui"));
	ASSERT_NE(gui->GetDesktop(), nullptr);
	EXPECT_STREQ(gui->GetDesktop()->text.Text(), "Invalid GUI: guis/missing.gui");
	EXPECT_NE(common->printed.find("Couldn't load gui: 'guis/missing.gui'\n"), std::string::npos);
	EXPECT_EQ(uiManagerLocal.NumGuis(), 0);
	delete gui;
}
