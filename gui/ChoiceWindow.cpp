// The choice window: its lists parsed, the choice stepped by keys and
// clicks, and kept in step with its console variable and state keys.
#include "gui/ChoiceWindow.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "framework/KeyInput.h"
#include "gui/CvarGroupEvent.h"
#include "gui/GuiDrawContext.h"
#include "gui/UserInterfaceLocal.h"
#include "gui/WindowShared.h"
#include "lib/text/LangDict.h"
#include "lib/text/Lexer.h"
#include "lib/text/Parser.h"
#include "platform/Input.h"
#include "renderer/backend/BackEnd.h"

namespace {

// Both texts report lexer errors as warnings: a text the game writes into
// the state at run time must not end every frame with an error.
constexpr int CHOICE_LEXER_FLAGS = LEXER_ERRORS_AS_WARNINGS | LEXER_PATH_NAMES | LEXER_LONG_LITERALS |
	LEXER_BACKSLASH_JOIN;

// Closes one entry: trims the blank left behind its last token, adds it and empties it for the
// next. An empty entry is dropped, so "a;;b" gives two entries, not three.
void AppendEntry(axStr &entry, axStrList &list, bool localise) {
	if (!entry.Length()) {
		return;
	}
	entry.StripTrailingWhitespace();
	list.Append(localise ? axStr(axLib::common->GetLanguageDict()->GetString(entry.Text())) : entry);
	entry.Empty();
}

// Rebuilds the entries of a ";"-separated text from its tokens, one blank
// after each. A value text keeps a minus on its number; a "#" directly
// before a name stays joined to it, so language keys read as one entry.
void SplitEntries(const char *text, const char *sourceName, bool valueText, axStrList &out) {
	axLexer src(CHOICE_LEXER_FLAGS);
	src.LoadMemory(text, static_cast<int>(strlen(text)), sourceName, 1);
	axStr entry;
	axStr space;
	axToken token;
	bool minus = false;
	bool afterHash = false;
	while (src.ReadToken(&token)) {
		// Read before afterHash is set for this token, because it asks about the token before. For
		// "#str_1" the entry is "# " when the name arrives; the blank is stripped and the result
		// is "#str_1".
		const bool joined = afterHash && token.type == TOKEN_NAME && src.GetLastWhiteSpace(space) == 0;
		afterHash = token.type == TOKEN_PUNCTUATION && token == "#";
		if (token == ";") {
			AppendEntry(entry, out, !valueText);
			continue;
		}
		// The minus is held back until the next token so that no blank gets between them: "-1"
		// stays "-1" instead of becoming "- 1". In a choice text it is a token like others.
		if (valueText && token == "-") {
			minus = true;
			continue;
		}
		if (joined) {
			entry.StripTrailing(' ');
		}
		if (minus) {
			entry += "-";
			minus = false;
		}
		entry += token;
		entry += " ";
	}
	// Text after the last ";" is an entry too, so "a;b" and "a;b;" both give two.
	if (entry.Length()) {
		entry.StripTrailingWhitespace();
		out.Append(entry);
	}
}

} // namespace

axChoiceWindow::axChoiceWindow(axUserInterfaceLocal *ui) : axWindow(ui), choiceList(16), valueList(16) {
	ResetState();
}

axChoiceWindow::axChoiceWindow(axGuiDrawContext *context, axUserInterfaceLocal *ui)
	: axWindow(context, ui), choiceList(16), valueList(16) {
	ResetState();
}

// Run by both constructors, before the definition is read. liveUpdate starts as true, so a window
// follows its console variable unless it is told otherwise.
void axChoiceWindow::ResetState() {
	currentChoice = 0;
	choiceType = 0;
	boundCvar = nullptr;
	liveUpdate.Assign(true);
	choiceList.Clear();
}

bool axChoiceWindow::ParseInternalVar(const char *varName, axParser *src) {
	if (!axStr::CompareNoCase(varName, "choicetype")) {
		choiceType = src->ParseInt();
		return true;
	}
	if (!axStr::CompareNoCase(varName, "currentchoice")) {
		// A start value. ReadBoundValue, run from PostParse, replaces it when there is a bound
		// value to read, and otherwise just brings it into range.
		currentChoice = src->ParseInt();
		return true;
	}
	return axWindow::ParseInternalVar(varName, src);
}

// Names are compared without case. For the window's own variables owner is left as the caller set
// it; other names go to the base class.
axWinVar *axChoiceWindow::GetWinVarByName(const char *varName, bool fixup, axDrawEntry **owner) {
	struct {
		const char *name;
		axWinVar *var;
	} const own[] = {{"choices", &choices}, {"values", &values}, {"cvar", &cvar}, {"gui", &guiVar},
		{"liveUpdate", &liveUpdate}, {"updateGroup", &updateGroup}};
	for (const auto &entry : own) {
		if (!axStr::CompareNoCase(varName, entry.name)) {
			return entry.var;
		}
	}
	return axWindow::GetWinVarByName(varName, fixup, owner);
}

// Runs on every Draw, so the last parsed texts are kept and a list is rebuilt when its text
// differs from them by more than case. Choices come first because the count check below compares
// the values with them.
void axChoiceWindow::ParseLists() {
	if (parsedChoices.CompareNoCase(choices.Text())) {
		choiceList.Clear();
		if (choices.IsBound()) {
			choices.Update();
		}
		SplitEntries(choices.Text(), "<ChoiceList>", false, choiceList);
		parsedChoices = choices.Text();
	}
	if (values.IsBound()) {
		values.Update();
	}
	if (!values.Length() || !parsedValues.CompareNoCase(values.Text())) {
		return;
	}
	valueList.Clear();
	SplitEntries(values.Text(), "<ChoiceVals>", true, valueList);
	// Unequal counts give a warning and nothing more: PublishChoice uses the entry's own text
	// where a value is lacking.
	if (valueList.Num() != choiceList.Num()) {
		axLib::common->Warning("axChoiceWindow:: gui '%s' window '%s' has value count unequal to choices count",
			gui->GetSourceFile(), GetName());
	}
	parsedValues = values.Text();
}

// Finds the console variable and collects cvar and guiVar in boundVars, which is bound to the
// state once both are in. An unknown console variable ends the setup early: boundVars stays empty
// and ReadBoundValue then just clamps.
void axChoiceWindow::InitVars() {
	if (cvar.IsBound()) {
		cvar.Update();
	}
	if (cvar.Length()) {
		boundCvar = cvarSystem->Find(cvar.Text());
		if (!boundCvar) {
			if (strcmp(cvar.Text(), "s_driver") != 0 && strcmp(cvar.Text(), "net_serverAllowServerMod") != 0) {
				axLib::common->Warning("axChoiceWindow::InitVars: gui '%s' window '%s' references undefined cvar '%s'",
					gui->GetSourceFile(), GetName(), cvar.Text());
			}
			return;
		}
		boundVars.Append(&cvar);
	}
	if (guiVar.IsBound()) {
		guiVar.Update();
	}
	if (guiVar.Length()) {
		boundVars.Append(&guiVar);
	}
	boundVars.Bind(StateDict());
	boundVars.Update();
}

// Works out currentChoice from the bound variables. With choiceType 0 the text is the index
// itself; otherwise it is looked up in the list. With values "0;2;5" and cvar "2" the choice
// becomes 1, and a text found nowhere gives 0.
void axChoiceWindow::ReadBoundValue() {
	if (boundVars.Num()) {
		if (liveUpdate && boundCvar && cvar.IsBound()) {
			cvar.Set(boundCvar->GetString());
		}
		boundVars.Update();
		if (choiceType) {
			// Without values the entries are compared with the variable themselves.
			const axStrList &list = valueList.Num() ? valueList : choiceList;
			currentChoice = 0;
			for (int i = 0; i < list.Num(); i++) {
				if (!list[i].CompareNoCase(cvar.Text())) {
					currentChoice = i;
					break;
				}
			}
		} else {
			axWinStr &first = boundCvar ? cvar : guiVar;
			if (first.IsBound()) {
				currentChoice = atoi(first.Text());
			}
		}
	}
	ClampChoice();
}

// Afterwards currentChoice is a valid index and choiceList has at least one entry, which Draw and
// PublishChoice rely on. An index of 3 with three entries becomes 0.
void axChoiceWindow::ClampChoice() {
	if (currentChoice < 0 || currentChoice >= choiceList.Num()) {
		currentChoice = 0;
	}
	if (!choiceList.Num()) {
		choiceList.Append(axStr("No Choices Defined"));
	}
}

// A read copies the console variable into cvar and leaves currentChoice alone; the next
// ReadBoundValue derives it. A write sends cvar to the console variable and the index, not the
// value, to guiVar. Unless forced, neither happens while liveUpdate is off.
void axChoiceWindow::SyncCvar(bool read, bool force) {
	if (!force && !liveUpdate) {
		return;
	}
	if (boundCvar && cvar.IsBound()) {
		if (read) {
			cvar.Set(boundCvar->GetString());
			return;
		}
		boundCvar->SetString(cvar.Text());
	} else if (read) {
		return;
	}
	if (guiVar.IsBound()) {
		guiVar.Set(axStr::FormatRotating("%i", currentChoice));
	}
}

// Puts the choice into cvar in the form ReadBoundValue reads back: the index for choiceType 0,
// else the value. With liveUpdate off it waits there until a "cvar write" event forces it out.
void axChoiceWindow::PublishChoice() {
	if (!choiceType) {
		cvar.Set(axStr::FormatRotating("%i", currentChoice));
	} else if (currentChoice < valueList.Num()) {
		cvar.Set(valueList[currentChoice].Text());
	} else {
		// An empty or shorter value list: the entry stands for itself.
		cvar.Set(choiceList[currentChoice].Text());
	}
	SyncCvar(false, false);
}

// The text is copied into the GUI's string before cmd is emptied, so the returned pointer stays
// good until that string changes.
const char *axChoiceWindow::TakeCommand() {
	axStr &returned = gui->ReturnedCommands();
	returned = cmd;
	cmd.Empty();
	return returned.Text();
}

const char *axChoiceWindow::HandleEvent(const sysEvent_t *event, bool *) {
	cmd.Empty();
	const int count = choiceList.Num();
	if (event->type == SE_KEY) {
		const bool pressed = event->value2 != 0;
		int step = 0;
		switch (event->value) {
		case K_RIGHTARROW:
		case K_KP_RIGHTARROW:
		case K_MOUSE1:
			step = 1;
			break;
		case K_LEFTARROW:
		case K_KP_LEFTARROW:
		case K_MOUSE2:
			step = -1;
			break;
		default:
			if (!pressed) {
				return "";
			}
			// Another key changes nothing and runs no script when pressed, but publishes the
			// current choice again.
			PublishChoice();
			return TakeCommand();
		}
		if (!pressed) {
			RunEventScript(ON_ACTIONRELEASE);
			return TakeCommand();
		}
		// Steps wrap at both ends: with three entries 2 goes on to 0, and 0 goes back to 2.
		currentChoice += step;
		if (currentChoice >= count) {
			currentChoice = 0;
		} else if (currentChoice < 0) {
			currentChoice = count > 0 ? count - 1 : 0;
		}
		// The action script runs before the new choice is published. TakeCommand comes last to
		// hand over what was queued.
		RunEventScript(ON_ACTION);
		PublishChoice();
		return TakeCommand();
	}
	if (event->type == SE_CHAR) {
		// Looks for the initial behind the current entry, then from the start up to it, so
		// repeated typing cycles. With "Low;Medium;Maximum" at 1, "m" gives 2 and another "m"
		// gives 1. Without a match the choice stays, yet the scripts still run.
		const int typed = tolower(event->value & 0xff);
		int found = -1;
		for (int i = currentChoice + 1; found < 0 && i < count; i++) {
			if (tolower(static_cast<unsigned char>(choiceList[i][0])) == typed) {
				found = i;
			}
		}
		for (int i = 0; found < 0 && i < currentChoice && i < count; i++) {
			if (tolower(static_cast<unsigned char>(choiceList[i][0])) == typed) {
				found = i;
			}
		}
		if (found >= 0) {
			currentChoice = found;
		}
		RunEventScript(ON_ACTION);
		PublishChoice();
		RunEventScript(ON_ACTIONRELEASE);
		return TakeCommand();
	}
	return "";
}

void axChoiceWindow::PostParse() {
	axWindow::PostParse();
	// This one window gets its lists from the renderer. They must be set before ParseLists reads
	// them.
	if (name == "OS2Primary" && !strcmp(cvar.Text(), "r_mode") &&
		!axStr::CompareNoCase(gui->GetSourceFile(), "guis/mainmenu.gui")) {
		choices.Set(R_ModeChoiceLabels());
		values.Set(R_ModeChoiceValues());
	}
	// The order matters: ReadBoundValue searches the parsed lists and needs the variables InitVars
	// has bound. The write after it gives guiVar its index from the start.
	ParseLists();
	InitVars();
	ReadBoundValue();
	if (liveUpdate) {
		SyncCvar(false, false);
	}
	flags |= WINDOW_CANFOCUS;
}

void axChoiceWindow::Activate(bool activate, axStr &act) {
	axWindow::Activate(activate, act);
	if (activate) {
		ReadBoundValue();
	}
}

// The choice is read afresh every frame, so a bound window would fall back to its old entry if
// HandleEvent did not publish a step.
void axChoiceWindow::Draw(int, float, float) {
	axVec4 color = foreColor.Value();
	ParseLists();
	ReadBoundValue();
	textAlign = 0;
	if (hovered && !noEvents && Contains(gui->CursorX(), gui->CursorY())) {
		color = hoverColor.Value();
	}
	// Cleared after use: the hover colour lasts no longer than hovered is being set again.
	hovered = false;
	if (flags & WINDOW_FOCUS) {
		color = hoverColor.Value();
	}
	GUI_DrawWindowText(dc, choiceList[currentChoice].Text(), textScale, 0, color, textRect, textShadow, false);
}

// Forced, so a group event works on windows whose liveUpdate is off as well.
void axChoiceWindow::RunNamedEvent(const char *eventName) {
	const cvarGroupEvent_t event = GUI_CvarGroupEvent(eventName, updateGroup.Text());
	if (event != CVAR_EVENT_NONE) {
		SyncCvar(event == CVAR_EVENT_READ, true);
	}
}
