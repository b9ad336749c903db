// Window scripts: the commands they call, parsed and run, with their
// parameters resolved and the transitions they start.
#include "gui/WindowScript.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "framework/session/Session.h"
#include "gui/SimpleWindow.h"
#include "gui/UserInterfaceLocal.h"
#include "gui/Window.h"
#include "gui/WindowParseState.h"
#include "lib/text/LangDict.h"
#include "lib/text/Parser.h"
#include "renderer/material/Material.h"
#include "framework/services/SoundSystem.h"

namespace {

// Gives the parameter's value at the time of the call, so one resolved to a window's variable
// yields what that variable holds now. A parameter without a variable reads as empty.
const char *ParmText(const axGSWinVar &parm) { return parm.var ? parm.var->ToString() : ""; }

void Script_Set(axWindow *win, axList<axGSWinVar> &parms) {
	// An owned first parameter is a text that ResolveParameters could not match to a variable. The
	// host command is therefore meant only where the window finds no variable called cmd.
	axWinStr *dest = parms[0].own ? dynamic_cast<axWinStr *>(parms[0].var) : nullptr;
	if (dest && !axStr::CompareNoCase(dest->Text(), "cmd")) {
		// The first text goes in bare and later ones in quotes: the parameters play and click1
		// become play "click1".
		axStr command(ParmText(parms[1]));
		for (int i = 2; i < parms.Num(); i++) {
			command += axStr::FormatRotating(" \"%s\"", ParmText(parms[i]));
		}
		win->AddCommand(command.Text());
		return;
	}
	if (parms[0].var) {
		// The value is copied first, since the source may be the very variable that is about to be
		// set.
		const axStr value(ParmText(parms[1]));
		parms[0].var->Set(value.Text());
		parms[0].var->SetEval(false);
	}
}

void Script_SetFocus(axWindow *win, axList<axGSWinVar> &parms) {
	axDrawEntry *entry = win->GetDesktop()->FindWindowByName(ParmText(parms[0]));
	// A simple window may carry the name too, but it has no axWindow to take the focus, so the
	// call does nothing.
	if (entry && entry->win) {
		win->SetFocus(entry->win);
	}
}

void Script_EndGame(axWindow *, axList<axGSWinVar> &) {
	cvarSystem->SetCVarBool("g_nightmare", true);
	// The disconnect is appended to the command buffer instead of run here, so the script now
	// running isn't cut off under its own feet.
	cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "disconnect\n");
}

void Script_ResetTime(axWindow *win, axList<axGSWinVar> &parms) {
	// Without a time there is nothing to reset to.
	if (parms.Num() == 0) {
		return;
	}
	// The time is the last parameter whether or not a window is named: with "500" alone the
	// script's own window is reset, with "Intro" "500" the window Intro. A name that is not found
	// falls back to the script's own window.
	const int t = atoi(ParmText(parms[parms.Num() - 1]));
	axWindow *target = win;
	if (parms.Num() == 2) {
		axDrawEntry *entry = win->GetDesktop()->FindWindowByName(ParmText(parms[0]));
		if (entry && entry->win) {
			target = entry->win;
		}
	}
	target->ResetTime(t);
	target->RefreshRegisters(-1, true);
}

void Script_ShowCursor(axWindow *win, axList<axGSWinVar> &parms) {
	// Text that isn't a number counts as 0 for atoi, so it sets the no-cursor flag as well.
	if (atoi(ParmText(parms[0])) == 0) {
		win->GetDesktop()->SetFlag(WINDOW_NOCURSOR);
	} else {
		win->GetDesktop()->ClearFlag(WINDOW_NOCURSOR);
	}
}

void Script_ResetCinematics(axWindow *win, axList<axGSWinVar> &) {
	if (win->backgroundMaterial) {
		win->backgroundMaterial->ResetCinematicTime(win->gui->GetTime());
	}
}

void Script_Transition(axWindow *win, axList<axGSWinVar> &parms) {
	if (parms.Num() < 4) {
		return;
	}
	axWinVar *dest = parms[0].var;
	// These are the three types AssignTransitionValue can write. Another type would accept the
	// transition and never move.
	const bool destOk = dynamic_cast<axWinVec4 *>(dest) || dynamic_cast<axWinRectangle *>(dest) ||
		dynamic_cast<axWinFloat *>(dest);
	// Both ends are vec4 only because ResolveParameters replaced their texts. It leaves the time
	// alone, which is why that one is still expected as a string.
	axWinVec4 *from = dynamic_cast<axWinVec4 *>(parms[1].var);
	axWinVec4 *to = dynamic_cast<axWinVec4 *>(parms[2].var);
	axWinStr *timeVal = dynamic_cast<axWinStr *>(parms[3].var);
	if (!destOk || !from || !to || !timeVal) {
		axLib::common->Warning("Bad transition in gui %s in window %s\n", win->gui->GetSourceFile(), win->GetName());
		return;
	}
	const int time = atoi(timeVal->Text());
	float accel = 0.0f;
	float decel = 0.0f;
	if (parms.Num() > 4) {
		accel = static_cast<float>(atof(ParmText(parms[4])));
		// Five parameters name the acceleration alone.
		decel = parms.Num() > 5 ? static_cast<float>(atof(ParmText(parms[5]))) : 0.0f;
	}
	dest->SetEval(false);
	win->AddTransition(dest, from->Value(), to->Value(), time, accel, decel);
	// RunTimeEvents calls UpdateTransitions only while this flag is set. Without it the new
	// transition would sit in the list unmoved.
	win->SetFlag(WINDOW_INTRANSITION);
}

// The menu's own sound world, also while a game plays: a GUI in the level
// plays its clicks there, not among the level's sounds.
void Script_LocalSound(axWindow *, axList<axGSWinVar> &parms) {
	if (axSoundWorld *world = session ? session->MenuSoundWorld() : nullptr) {
		world->PlayShaderDirectly(ParmText(parms[0]), -1);
	}
}

void Script_RunScript(axWindow *win, axList<axGSWinVar> &parms) {
	// The text is appended behind a separator, so commands already waiting in cmd are kept and
	// several runScript calls can queue up.
	win->cmd += " ; runScript ";
	win->cmd += ParmText(parms[0]);
}

void Script_EvalRegs(axWindow *win, axList<axGSWinVar> &) { win->RefreshRegisters(-1, true); }

// Each row holds a name, a handler and the least and greatest number of parameters. The handlers
// index parms on the strength of the minimum: Script_Set reads parms[1] because its row says 2,
// while Script_ResetTime, with 0, tests for an empty list itself. ResolveParameters compares the
// names "set" and "transition" by their spelling here, so renaming a row means changing it too.
const axGuiCommandDef commandList[] = {
	{"set", Script_Set, 2, 999},
	{"setFocus", Script_SetFocus, 1, 1},
	{"endGame", Script_EndGame, 0, 0},
	{"resetTime", Script_ResetTime, 0, 2},
	{"showCursor", Script_ShowCursor, 1, 1},
	{"resetCinematics", Script_ResetCinematics, 0, 2},
	{"transition", Script_Transition, 4, 6},
	{"localSound", Script_LocalSound, 1, 1},
	{"runScript", Script_RunScript, 1, 1},
	{"evalRegs", Script_EvalRegs, 0, 0},
};

} // namespace

const axGuiCommandDef *GUI_FindCommand(const char *name) {
	// Case is ignored, so a script may write SETFOCUS. Callers must expect null for an unknown
	// name.
	for (const axGuiCommandDef &command : commandList) {
		if (!axStr::CompareNoCase(name, command.name)) {
			return &command;
		}
	}
	return nullptr;
}

// Statements.

axWindowScript::~axWindowScript() {
	delete ifList;
	delete elseList;
	// Parameters without the own mark point at variables that belong to a window and must outlive
	// this statement, so they are left alone.
	for (int i = 0; i < parms.Num(); i++) {
		if (parms[i].own) {
			delete parms[i].var;
		}
	}
}

// Reads one call up to its semicolon and keeps the parameters as plain texts. They can't be bound
// yet, since windows they name may still be unparsed; ResolveParameters does that later.
bool axWindowScript::Parse(axParser *src) {
	axToken token;
	if (!src->ReadToken(&token)) {
		src->Error("Unexpected end of file");
		return false;
	}
	const axGuiCommandDef *command = GUI_FindCommand(token.Text());
	if (!command) {
		// Reading goes on after an unknown name so that its parameters are consumed and the next
		// statement starts in the right place. The statement stays without a handler.
		src->Error("Unknown script call %s", token.Text());
	}
	// The loop reuses the token, so the name is copied for the error message below.
	const axStr commandName(token.Text());
	while (true) {
		if (!src->ReadToken(&token)) {
			src->Error("Unexpected end of file");
			return false;
		}
		if (token == ";") {
			break;
		}
		if (token == "}") {
			// The last call of a block may lack its semicolon. The brace is put back because
			// ParseScript needs it to end the list.
			src->UnreadToken(&token);
			break;
		}
		axWinStr *str = new axWinStr();
		str->Set(token.Text());
		axGSWinVar parm;
		parm.var = str;
		parm.own = true;
		parms.Append(parm);
	}
	if (command) {
		// Too many parameters are reported, but the call still gets its handler: setFocus with two
		// names uses the first.
		if (parms.Num() < command->minParms || parms.Num() > command->maxParms) {
			src->Error("incorrect number of parameters for script %s", commandName.Text());
		}
		// A call short of its parameters would read past them: it does
		// nothing, as an unknown command.
		if (parms.Num() >= command->minParms) {
			handler = command;
		}
	}
	return true;
}

// A statement from ParseScript is either an if, with a condition and lists, or a call made by
// Parse, with a handler. One Run serves both.
void axWindowScript::Run(axWindow *win) {
	if (conditionReg >= 0 && win->NumOps()) {
		// The condition is evaluated afresh at each run, so it sees the current values. Any
		// nonzero result, a negative one included, takes the if list.
		if (win->RefreshRegisters(conditionReg, false) != 0.0f) {
			if (ifList) {
				win->RunScriptList(ifList);
			}
		} else if (elseList) {
			win->RunScriptList(elseList);
		}
	}
	if (handler) {
		handler->handler(win, parms);
	}
}

namespace {

// A vec4 owned by the statement, from a text or a window's variable.
axWinVec4 *TransitionValue(axWindow *win, const char *text, axDrawEntry *destOwner) {
	axWinVec4 *value = new axWinVec4();
	// A variable is sampled here, while parameters are resolved, and not when the transition
	// starts. Later changes to it don't reach the transition.
	if (text[0] == '$') {
		axDrawEntry *owner = nullptr;
		axWinVar *var = win->GetWinVarByName(text + 1, true, &owner);
		if (var) {
			axWinRectangle *r = dynamic_cast<axWinRectangle *>(var);
			// Window rectangles are relative to their parents, so one taken from another window is
			// carried over by way of the screen. Say its corner is (10, 20), its parent lies at
			// (100, 50) and the destination's parent at (30, 30): the corner is (110, 70) on
			// screen and (80, 40) for the destination. Width and height are kept.
			if (r && owner && owner->win && &owner->win->rect == r && owner->win->parent && destOwner &&
				destOwner->win && destOwner->win->parent) {
				axVec2 p(r->Value().x, r->Value().y);
				owner->win->parent->ToScreenPoint(p);
				destOwner->win->parent->ToLocalPoint(p);
				value->Assign(axVec4(p.x, p.y, r->Value().w, r->Value().h));
			} else {
				value->Set(var->ToString());
			}
			return value;
		}
	}
	// A $ name that finds no variable ends up here too and is handed on as text, dollar sign
	// included.
	value->Set(text);
	return value;
}

} // namespace

// Turns the texts kept by Parse into variables, once the windows they name exist. Nested lists
// come first because an if statement has no handler and returns right after them.
void axWindowScript::ResolveParameters(axWindow *win) {
	if (ifList) {
		ifList->ResolveParameters(win);
	}
	if (elseList) {
		elseList->ResolveParameters(win);
	}
	// Past this point the minimum number of parameters is assured: Parse gives no handler to a
	// call with fewer.
	if (!handler) {
		return;
	}
	const axStr commandName(handler->name);
	if (commandName == "set") {
		const axStr destName(ParmText(parms[0]));
		axWinVar *dest = win->GetWinVarByName(destName.Text(), true);
		if (dest) {
			// The text is freed before the window's variable takes its place. Clearing own then
			// keeps the destructor from deleting what the window holds.
			delete parms[0].var;
			parms[0].var = dest;
			parms[0].own = false;
		}
		// Matches the test in Script_Set: a window variable called cmd makes this an ordinary
		// assignment.
		const bool isCmd = !destName.CompareNoCase("cmd") && parms[0].own;
		for (int i = 1; i < parms.Num(); i++) {
			axWinStr *str = dynamic_cast<axWinStr *>(parms[i].var);
			if (!str || !parms[i].own) {
				continue;
			}
			const axStr value(str->Text());
			if (!value.CompareNoCaseN(WIN_VAR_STATE_PREFIX, WIN_VAR_STATE_PREFIX_LEN)) {
				// The bound variable passes to the window through definedVars. Since
				// WriteToSaveGame writes that list without a count, parameters must be resolved
				// before a save is restored.
				axWinStr *bound = new axWinStr();
				bound->Init(value.Text(), win);
				win->definedVars.Append(bound);
				delete parms[i].var;
				parms[i].var = bound;
				parms[i].own = false;
			} else if (value[0] == '$') {
				// Sources are looked up from the desktop, whereas the destination above was looked
				// up from the script's own window. An unknown name keeps its text, dollar sign and
				// all.
				if (axWinVar *var = win->GetDesktop()->GetWinVarByName(value.Text() + 1, true)) {
					delete parms[i].var;
					parms[i].var = var;
					parms[i].own = false;
				}
			} else if (!value.CompareN("#str_", 5)) {
				// The translation replaces the text once, here, so Run never sees the #str_ key.
				str->Set(axLib::common->GetLanguageDict()->GetString(value.Text()));
			} else if (dynamic_cast<axWinBackground *>(dest)) {
				// A literal text set on a background names a material. Looking it up now keeps the
				// lookup out of the running script, and it gets the sort order for GUIs.
				if (const axMaterial *material = declManager->FindMaterial(value.Text(), true)) {
					material->SetSort(SS_GUI);
				}
			} else if (isCmd) {
				// The text is the host's, in its own words: what the look for
				// sounds to load cannot read ends the look, not the GUI's load.
				axParser parser(LEXER_QUIET_ERRORS | LEXER_QUIET_WARNINGS | LEXER_NO_STRING_JOIN | LEXER_LONG_LITERALS |
					LEXER_BACKSLASH_JOIN);
				parser.loadMemory(value.Text(), value.Length(), "command");
				axToken token;
				while (parser.ReadToken(&token)) {
					// The word after each play is taken as a sound's name, so "play click1 ; play
					// click2" looks up both.
					if (!token.CompareNoCase("play") && parser.ReadToken(&token) && token.Length()) {
						declManager->FindSound(token.Text(), true);
					}
				}
			}
		}
		return;
	}
	if (commandName == "transition") {
		if (parms.Num() < 4) {
			axLib::common->Warning("Window %s in gui %s has a bad transition definition", win->GetName(),
				win->gui->GetSourceFile());
		}
		axDrawEntry *destOwner = nullptr;
		const axStr destName(ParmText(parms[0]));
		// The owner is fetched along with the variable because TransitionValue needs to know whose
		// parent's coordinates a rectangle must be in.
		axWinVar *dest = win->GetWinVarByName(destName.Text(), true, &destOwner);
		if (!dest) {
			axLib::common->Warning("Window %s in gui %s: a transition does not have a valid destination var %s",
				win->GetName(), win->gui->GetSourceFile(), destName.Text());
		} else if (parms[0].own) {
			delete parms[0].var;
			parms[0].var = dest;
			parms[0].own = false;
		}
		// Only the start and end values are converted. The time and the two fractions stay texts,
		// which Script_Transition turns into numbers itself.
		for (int i = 1; i < 3 && i < parms.Num(); i++) {
			const axStr valueText(ParmText(parms[i]));
			// The new value is built before the old parameter is deleted, from a copy of its text.
			axWinVec4 *value = TransitionValue(win, valueText.Text(), destOwner);
			if (parms[i].own) {
				delete parms[i].var;
			}
			parms[i].var = value;
			parms[i].own = true;
		}
		return;
	}
	for (int i = 0; i < parms.Num(); i++) {
		if (parms[i].var) {
			// The text is copied because Init is called on the same variable the text comes from.
			const axStr own(parms[i].var->ToString());
			parms[i].var->Init(own.Text(), win);
		}
	}
}

// Lists.

axWindowScriptList::~axWindowScriptList() {
	// The list owns its statements, and each of those owns its nested lists, so deleting the outer
	// list frees the whole script.
	for (int i = 0; i < list.Num(); i++) {
		delete list[i];
	}
}

void axWindowScriptList::Run(axWindow *win) {
	for (int i = 0; i < list.Num(); i++) {
		list[i]->Run(win);
	}
}

void axWindowScriptList::ResolveParameters(axWindow *win) {
	for (int i = 0; i < list.Num(); i++) {
		list[i]->ResolveParameters(win);
	}
}

// Window side.

bool axWindow::ParseScript(axParser *src, axWindowScriptList &list, int *, bool elseBlock) {
	// Every level of recursion holds one such object, so the depth counts open blocks and drops
	// again on each return path.
	axGuiNesting nesting(src);
	if (!nesting.Ok()) {
		return false;
	}
	bool ifElseBlock = false;
	axToken token;
	// For "else if" the block has no braces of its own: the list receives a single if statement,
	// including that one's own else, and then ends. A plain else goes on to expect its brace.
	if (elseBlock) {
		src->ReadToken(&token);
		if (!token.CompareNoCase("if")) {
			src->UnreadToken(&token);
			ifElseBlock = true;
		} else {
			src->UnreadToken(&token);
		}
	}
	if (!ifElseBlock && !src->ExpectTokenString("{")) {
		return false;
	}
	int nest = 0;
	while (true) {
		if (!src->ReadToken(&token)) {
			src->Error("Unexpected end of file");
			return false;
		}
		if (token == "{") {
			nest++;
		}
		if (token == "}") {
			if (nest-- <= 0) {
				return true;
			}
		}
		if (!token.CompareNoCase("if")) {
			axWindowScript *script = new axWindowScript();
			script->conditionReg = ParseExpression(src);
			script->ifList = new axWindowScriptList();
			// The statement joins the list before its branches are parsed, so a failure further in
			// leaves it owned and freed with the list.
			list.Append(script);
			if (!ParseScript(src, *script->ifList) || !nesting.Ok()) {
				return false;
			}
			if (src->ReadToken(&token)) {
				if (token == "else") {
					script->elseList = new axWindowScriptList();
					if (!ParseScript(src, *script->elseList, nullptr, true) || !nesting.Ok()) {
						return false;
					}
				} else {
					// Whether an else follows can only be seen by reading one token ahead. Any
					// other token starts the next statement or closes the block, so it is put
					// back.
					src->UnreadToken(&token);
				}
			}
			if (ifElseBlock) {
				return true;
			}
			continue;
		}
		src->UnreadToken(&token);
		if (token == "{") {
			src->Error("Unexpected {");
			return false;
		}
		axWindowScript *script = new axWindowScript();
		// The result needs no check here: Parse returns false only at the end of the input, which
		// the next ReadToken runs into as well.
		script->Parse(src);
		list.Append(script);
	}
}

bool axWindow::RunScriptList(axWindowScriptList *list) {
	if (!list) {
		return false;
	}
	list->Run(this);
	return true;
}

bool axWindow::RunEventScript(int n) {
	// Null slots are normal, as a window has scripts for some events only. False tells the caller
	// that nothing ran.
	if (n < 0 || n >= SCRIPT_COUNT || !scripts[n]) {
		return false;
	}
	return RunScriptList(scripts[n]);
}

void axWindow::RunNamedEvent(const char *eventName) {
	for (int i = 0; i < namedEvents.Num(); i++) {
		if (!namedEvents[i]->name.CompareNoCase(eventName)) {
			// Variables and registers are brought up to date first so that the script decides on
			// current values.
			for (int j = 0; j < updateVars.Num(); j++) {
				updateVars[j]->Update();
			}
			if (expressionRegisters.Num() && ops.Num()) {
				RefreshRegisters(-1, true);
			}
			RunScriptList(namedEvents[i]->event);
			// Among events of the same name in one window only the first runs. The children are
			// still searched, so one name can fire in several windows.
			break;
		}
	}
	for (int i = 0; i < children.Num(); i++) {
		children[i]->RunNamedEvent(eventName);
	}
}

// One step of the window: variables, registers, transitions, timeline, the ON_EVENT script and
// then the children. The order lets scripts see this step's values and moves.
bool axWindow::RunTimeEvents(int time) {
	lastTimeRun = time;
	for (int i = 0; i < updateVars.Num(); i++) {
		updateVars[i]->Update();
	}
	if (expressionRegisters.Num() && ops.Num()) {
		RefreshRegisters(-1, true);
	}
	if (flags & WINDOW_INTRANSITION) {
		UpdateTransitions();
	}
	if (!noTime) {
		// A timeline of -1 hasn't started. Taking the GUI's time now makes its events count from
		// the window's first step, not from the start of the GUI.
		if (timeLine == -1) {
			timeLine = gui->GetTime();
		}
		RunTimeLine();
	}
	RunEventScript(ON_EVENT);
	for (int i = 0; i < children.Num(); i++) {
		// A child runs at most once in 16 ms: one that last ran at 1000 is passed over at 1010 and
		// runs at 1016.
		if (Elapsed(time, children[i]->lastTimeRun) >= 16) {
			children[i]->RunTimeEvents(time);
		}
	}
	return true;
}

// Moves the timeline so that t milliseconds have passed on it. At time 5000 a reset to 2000 puts
// its start at 3000. The difference is held in 64 bits and clamped, since an extreme t would not
// fit in an int.
void axWindow::ResetTime(int t) {
	const int64_t start = Elapsed(gui->GetTime(), t);
	timeLine = static_cast<int>(start < INT_MIN ? INT_MIN : start > INT_MAX ? INT_MAX : start);
	for (int i = 0; i < timeLineEvents.Num(); i++) {
		// Events at or after t are armed again, those before it keep their state. After a reset to
		// 2000 an event at 1500 that has fired stays fired.
		if (timeLineEvents[i]->time >= t) {
			timeLineEvents[i]->pending = true;
		}
	}
	// A reset also starts a timeline that noTime had stopped.
	noTime.Assign(false);
	const float now = static_cast<float>(gui->GetTime());
	for (int i = 0; i < transitions.Num();) {
		const axWindowTransition &tr = transitions[i];
		if (tr.data && now >= tr.startTime + tr.accelTime + tr.linearTime + tr.decelTime) {
			// The index stays put after a removal because the next transition has moved into it.
			transitions.RemoveIndex(i);
		} else {
			i++;
		}
	}
}

void axWindow::AddTransition(axWinVar *dest, const axVec4 &from, const axVec4 &to, int time, float accelTime,
	float decelTime) {
	axWindowTransition tr;
	tr.data = dest;
	tr.startTime = static_cast<float>(gui->GetTime());
	const float duration = static_cast<float>(time);
	// The two ramps are given as fractions of the whole time: 0.25 of 1000 ms is 250 ms.
	tr.accelTime = accelTime * duration;
	tr.decelTime = decelTime * duration;
	tr.startValue = from;
	tr.endValue = to;
	tr.extrapolation.Init(tr.startTime, 0.0f, axVec4(0, 0, 0, 0), axVec4(0, 0, 0, 0), axVec4(0, 0, 0, 0),
		axExtrapolation::EXTRAPOLATION_NONE);
	if (duration > 0.0f) {
		// Ramps that exceed the duration are scaled down in proportion. With 1000 ms and fractions
		// 0.8 and 0.6, 800 and 600 become about 571 and 429, and no linear part is left.
		if (tr.accelTime + tr.decelTime > duration) {
			tr.accelTime = tr.accelTime * duration / (tr.accelTime + tr.decelTime);
			tr.decelTime = duration - tr.accelTime;
		}
		tr.linearTime = duration - tr.accelTime - tr.decelTime;
		// The peak speed in units per second. A ramp covers half the distance of full speed, so it
		// counts half. From 0 to 300 in 1000 ms with ramps of 250 each, the divisor is 500 + 250 =
		// 750 and the speed 400: 50 in the first ramp, 200 in the middle, 50 in the last.
		const axVec4 speed = (to - from) * (1000.0f / (tr.linearTime + (tr.accelTime + tr.decelTime) * 0.5f));
		// The extrapolation starts with the first phase that has a length. UpdateTransitions
		// switches to the later ones as time passes.
		if (tr.accelTime != 0.0f) {
			tr.extrapolation.Init(tr.startTime, tr.accelTime, from, axVec4(0, 0, 0, 0), speed,
				axExtrapolation::EXTRAPOLATION_ACCELLINEAR);
		} else if (tr.linearTime != 0.0f) {
			tr.extrapolation.Init(tr.startTime, tr.linearTime, from, axVec4(0, 0, 0, 0), speed,
				axExtrapolation::EXTRAPOLATION_LINEAR);
		} else {
			tr.extrapolation.Init(tr.startTime, tr.decelTime, from, axVec4(0, 0, 0, 0), speed,
				axExtrapolation::EXTRAPOLATION_DECELLINEAR);
		}
	}
	transitions.Append(tr);
}

namespace {

// A float takes the x component alone. A variable of another type is left unchanged.
void AssignTransitionValue(axWinVar *var, const axVec4 &value) {
	if (axWinVec4 *v = dynamic_cast<axWinVec4 *>(var)) {
		v->Assign(value);
	} else if (axWinRectangle *r = dynamic_cast<axWinRectangle *>(var)) {
		r->Assign(value);
	} else if (axWinFloat *f = dynamic_cast<axWinFloat *>(var)) {
		f->Assign(value.x);
	}
}

} // namespace

void axWindow::UpdateTransitions() {
	bool clear = true;
	const float now = static_cast<float>(gui->GetTime());
	for (int i = 0; i < transitions.Num(); i++) {
		axWindowTransition &tr = transitions[i];
		if (!tr.data) {
			axLib::common->Warning("Invalid transitional data for window %s in gui %s", GetName(), gui->GetSourceFile());
			clear = false;
			continue;
		}
		if (now >= tr.startTime + tr.accelTime + tr.linearTime + tr.decelTime) {
			// The exact end value is written, free of rounding from the extrapolation. Finished
			// transitions stay in the list until the last one ends, so this repeats at each
			// update: with lengths of 200 and 1000 ms the first variable is held at its end for
			// the remaining 800.
			AssignTransitionValue(tr.data, tr.endValue);
			continue;
		}
		clear = false;
		const float t = now - tr.startTime;
		const axExtrapolation &ex = tr.extrapolation;
		// Each phase is set up with the same peak speed, so it is copied before Init overwrites
		// the extrapolation it is read from.
		const axVec4 speed = ex.speed;
		if (t < tr.accelTime) {
			if (ex.Type() != axExtrapolation::EXTRAPOLATION_ACCELLINEAR) {
				tr.extrapolation.Init(tr.startTime, tr.accelTime, tr.startValue, ex.baseSpeed, speed,
					axExtrapolation::EXTRAPOLATION_ACCELLINEAR);
			}
		} else if (t < tr.accelTime + tr.linearTime) {
			// Init runs only when the phase changes. Later updates in the same phase just evaluate
			// it.
			if (ex.Type() != axExtrapolation::EXTRAPOLATION_LINEAR) {
				// The linear phase starts where the first ramp ended, at half speed times its
				// length: 0.0005 is a half times 0.001 for milliseconds. A speed of 400 over 250
				// ms gives 50.
				tr.extrapolation.Init(tr.startTime + tr.accelTime, tr.linearTime,
					tr.startValue + speed * (tr.accelTime * 0.0005f), ex.baseSpeed, speed,
					axExtrapolation::EXTRAPOLATION_LINEAR);
			}
		} else if (ex.Type() != axExtrapolation::EXTRAPOLATION_DECELLINEAR) {
			// The last ramp is placed backwards from the end value so that it lands there: with an
			// end of 300 and 50 still to cover it begins at 250.
			tr.extrapolation.Init(tr.startTime + tr.accelTime + tr.linearTime, tr.decelTime,
				tr.endValue - speed * (tr.decelTime * 0.0005f), ex.baseSpeed, speed,
				axExtrapolation::EXTRAPOLATION_DECELLINEAR);
		}
		AssignTransitionValue(tr.data, tr.extrapolation.GetCurrentValue(now));
	}
	if (clear) {
		transitions.Clear();
		flags &= ~WINDOW_INTRANSITION;
	}
}

// Extrapolation.

void axExtrapolation::Init(float start, float length, const axVec4 &startVal, const axVec4 &base,
	const axVec4 &rate, int kind) {
	type = kind;
	startTime = start;
	duration = length;
	startValue = startVal;
	baseSpeed = base;
	speed = rate;
	// No value is cached yet. Times from 0 up never equal -1, so the first query computes one.
	currentTime = -1.0f;
	currentValue = startVal;
}

// Times are in milliseconds and speeds per second, hence the factors of 0.001. The result is
// cached for its time, so asking twice for the same moment costs nothing.
axVec4 axExtrapolation::GetCurrentValue(float time) {
	if (time == currentTime) {
		return currentValue;
	}
	currentTime = time;
	if (time < startTime) {
		currentValue = startValue;
		return currentValue;
	}
	// Past the end the value freezes at its final point unless the no-stop bit is set.
	if (!(type & EXTRAPOLATION_NOSTOP) && time > startTime + duration) {
		time = startTime + duration;
	}
	const float d = time - startTime;
	const float seconds = duration * 0.001f;
	switch (type & ~EXTRAPOLATION_NOSTOP) {
	case EXTRAPOLATION_NONE:
		currentValue = startValue + baseSpeed * (d * 0.001f);
		break;
	case EXTRAPOLATION_LINEAR:
		currentValue = startValue + (baseSpeed + speed) * (d * 0.001f);
		break;
	case EXTRAPOLATION_ACCELLINEAR:
	case EXTRAPOLATION_DECELLINEAR:
	case EXTRAPOLATION_ACCELSINE:
	case EXTRAPOLATION_DECELSINE: {
		// Without this the fraction below would divide by zero.
		if (duration == 0.0f) {
			currentValue = startValue;
			break;
		}
		const float f = d / duration;
		float shape;
		const int kind = type & ~EXTRAPOLATION_NOSTOP;
		if (kind == EXTRAPOLATION_ACCELLINEAR) {
			// The distance covered while the speed rises evenly from zero. At f = 1 it is 0.5, the
			// half UpdateTransitions counts for a ramp: 400 * 0.5 * 0.25 s = 50.
			shape = 0.5f * f * f;
		} else if (kind == EXTRAPOLATION_DECELLINEAR) {
			// The mirror image: full speed at first, falling to zero. It also reaches 0.5 at f =
			// 1.
			shape = f - 0.5f * f * f;
		} else if (kind == EXTRAPOLATION_ACCELSINE) {
			shape = (1.0f - cosf(f * axMath::HALF_PI)) * 0.70710677f;
		} else {
			shape = sinf(f * axMath::HALF_PI) * 0.70710677f;
		}
		currentValue = startValue + baseSpeed * f + speed * (shape * seconds);
		break;
	}
	// A kind outside the list keeps the value computed last.
	default:
		break;
	}
	return currentValue;
}

// Tree queries and fix-ups.

void axWindow::ResolveParameters() {
	for (int i = 0; i < children.Num(); i++) {
		children[i]->ResolveParameters();
	}
	for (int i = 0; i < SCRIPT_COUNT; i++) {
		if (scripts[i]) {
			scripts[i]->ResolveParameters(this);
		}
	}
	for (int i = 0; i < timeLineEvents.Num(); i++) {
		timeLineEvents[i]->event->ResolveParameters(this);
	}
	for (int i = 0; i < namedEvents.Num(); i++) {
		namedEvents[i]->event->ResolveParameters(this);
	}
	for (int i = 0; i < ops.Num(); i++) {
		// A b of -2 marks an operand whose a still holds an allocated name. The name is looked up
		// before it is freed, and b becomes -1 so that a second pass doesn't take the variable for
		// a name.
		if (ops[i].b == -2) {
			char *varName = reinterpret_cast<char *>(ops[i].a);
			axWinVar *var = GetWinVarByName(varName, true);
			delete[] varName;
			ops[i].a = reinterpret_cast<intptr_t>(var);
			ops[i].b = -1;
		}
	}
	// Rectangles are laid out from the desktop alone, after the children and its own operands are
	// resolved.
	if (flags & WINDOW_DESKTOP) {
		CalcRects(0, 0);
	}
}

// An action script on any window below is enough, so a plain frame around a button counts as
// interactive.
bool axWindow::IsInteractive() {
	if (scripts[ON_ACTION]) {
		return true;
	}
	for (int i = 0; i < children.Num(); i++) {
		if (children[i]->IsInteractive()) {
			return true;
		}
	}
	return false;
}

int axWindow::CountTransitions() {
	// Finished transitions that UpdateTransitions still holds are counted too.
	int count = transitions.Num();
	for (int i = 0; i < children.Num(); i++) {
		count += children[i]->CountTransitions();
	}
	return count;
}

void axWindow::SetVarInWindow(const char *windowName, const char *varName, const char *value) {
	axDrawEntry self;
	axDrawEntry *entry = nullptr;
	if (!name.CompareNoCase(windowName)) {
		// A temporary entry lets this window be addressed by its own name in the same way as one
		// found below it.
		self.win = this;
		entry = &self;
	} else {
		entry = FindChildByName(windowName);
	}
	if (!entry) {
		return;
	}
	axWinVar *var = entry->simp ? entry->simp->GetWinVarByName(varName) : entry->win->GetWinVarByName(varName);
	if (var) {
		var->Set(value);
		// As in Script_Set, evaluation is switched off for a variable that was given a value from
		// outside.
		var->SetEval(false);
	}
}
