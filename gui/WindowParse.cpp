// Reading a window definition: its flags and variables, event blocks,
// children and the nesting limit.
#include <cstring>

#include "framework/Common.h"
#include "gui/GuiDrawContext.h"
#include "gui/SimpleWindow.h"
#include "gui/UserInterfaceLocal.h"
#include "gui/Window.h"
#include "gui/WindowKinds.h"
#include "gui/WindowParseState.h"
#include "lib/text/Parser.h"

namespace {

int nestingDepth = 0;
bool nestingFailed = false;

struct builtinRegisterVar_t {
	const char *name;
	int type;
};

const builtinRegisterVar_t builtinRegisterVars[] = {
	{"forecolor", axRegister::VEC4},
	{"hovercolor", axRegister::VEC4},
	{"backcolor", axRegister::VEC4},
	{"bordercolor", axRegister::VEC4},
	{"rect", axRegister::RECTANGLE},
	{"matcolor", axRegister::VEC4},
	{"scale", axRegister::VEC2},
	{"translate", axRegister::VEC2},
	{"rotate", axRegister::FLOAT},
	{"textscale", axRegister::FLOAT},
	{"visible", axRegister::BOOL},
	{"noevents", axRegister::BOOL},
	{"text", axRegister::STRING},
	{"background", axRegister::STRING},
	{"runscript", axRegister::STRING},
	{"varbackground", axRegister::STRING},
	{"cvar", axRegister::STRING},
	{"choices", axRegister::STRING},
	{"choiceVar", axRegister::STRING},
	{"bind", axRegister::STRING},
	{"modelRotate", axRegister::VEC4},
	{"modelOrigin", axRegister::VEC4},
	{"lightOrigin", axRegister::VEC4},
	{"lightColor", axRegister::VEC4},
	{"viewOffset", axRegister::VEC4},
	{"hideCursor", axRegister::BOOL},
};

// Lower case of ASCII and of the Latin-1 capitals 0xC0 to 0xDF.
void LowerName(axStr &text) {
	for (int i = 0; i < text.Length(); i++) {
		const unsigned char c = static_cast<unsigned char>(text[i]);
		if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDF)) {
			text[i] = static_cast<char>(c + 32);
		}
	}
}

struct flagKeyword_t {
	const char *name;
	uint32_t flag;
};

const flagKeyword_t flagKeywords[] = {
	{"showtime", WINDOW_SHOWTIME},
	{"showcoords", WINDOW_SHOWCOORDS},
	{"scaleto43", WINDOW_SCALETO43},
	{"nowrap", WINDOW_NOWRAP},
	{"wantenter", WINDOW_WANTENTER},
	{"naturalmatscale", WINDOW_NATURALMATSCALE},
	{"noclip", WINDOW_NOCLIP},
	{"nocursor", WINDOW_NOCURSOR},
	{"menugui", WINDOW_MENUGUI},
	{"modal", WINDOW_MODAL},
	{"invertrect", WINDOW_INVERTRECT},
};

} // namespace

void GUI_ResetParseNesting() {
	nestingDepth = 0;
	nestingFailed = false;
}

bool GUI_ParseNestingFailed() { return nestingFailed; }

axGuiNesting::axGuiNesting(axParser *src) {
	if (++nestingDepth > MAX_GUI_NESTING && !nestingFailed) {
		nestingFailed = true;
		src->Error("gui nesting deeper than %i levels", MAX_GUI_NESTING);
	}
}

axGuiNesting::~axGuiNesting() { nestingDepth--; }

bool axGuiNesting::Ok() const { return !nestingFailed; }

void axWindow::ParseString(axParser *src, axStr &out) {
	axToken token;
	if (src->ReadToken(&token)) {
		out = token;
	}
}

void axWindow::ParseVec4Text(axParser *src, axVec4 &out) {
	axToken token;
	for (int i = 0; i < 4; i++) {
		src->ReadToken(&token);
		out[i] = static_cast<float>(atof(token.Text()));
		if (i < 3) {
			src->ExpectTokenString(",");
		}
	}
}

void axWindow::BeginDefinition(const char *windowName) {
	name = windowName;
	forceAspectWidth = 640.0f;
	forceAspectHeight = 480.0f;
	matScalex = 1.0f;
	matScaley = 1.0f;
	noTime.Assign(false);
	visible.Assign(true);
	flags = 0;
}

void axWindow::PushTemporaryMarks() {
	delete[] savedTemporaryMarks;
	savedTemporaryMarks = new unsigned char[MAX_EXPRESSION_REGISTERS];
	memcpy(savedTemporaryMarks, temporaryRegisterMarks, MAX_EXPRESSION_REGISTERS);
}

void axWindow::PopTemporaryMarks() {
	if (savedTemporaryMarks) {
		memcpy(temporaryRegisterMarks, savedTemporaryMarks, MAX_EXPRESSION_REGISTERS);
		delete[] savedTemporaryMarks;
		savedTemporaryMarks = nullptr;
	}
}

bool axWindow::ParseInternalVar(const char *varName, axParser *src) {
	for (const flagKeyword_t &keyword : flagKeywords) {
		if (!axStr::CompareNoCase(varName, keyword.name)) {
			if (src->ParseBool()) {
				flags |= keyword.flag;
			}
			return true;
		}
	}
	struct {
		const char *name;
		float *value;
	} const floats[] = {{"forceaspectwidth", &forceAspectWidth}, {"forceaspectheight", &forceAspectHeight},
		{"matscalex", &matScalex}, {"matscaley", &matScaley}, {"bordersize", &borderSize},
		{"textalignx", &textAlignx}, {"textaligny", &textAligny}};
	for (const auto &entry : floats) {
		if (!axStr::CompareNoCase(varName, entry.name)) {
			*entry.value = src->ParseFloat();
			return true;
		}
	}
	if (!axStr::CompareNoCase(varName, "shadow")) {
		textShadow = static_cast<signed char>(src->ParseInt());
		return true;
	}
	if (!axStr::CompareNoCase(varName, "textalign")) {
		textAlign = static_cast<signed char>(src->ParseInt());
		return true;
	}
	if (!axStr::CompareNoCase(varName, "shear")) {
		shear.x = src->ParseFloat();
		axToken token;
		src->ReadToken(&token);
		if (token.Compare(",")) {
			src->Error("Expected comma in shear definiation");
			return false;
		}
		shear.y = src->ParseFloat();
		return true;
	}
	if (!axStr::CompareNoCase(varName, "name")) {
		ParseString(src, name);
		return true;
	}
	if (!axStr::CompareNoCase(varName, "play")) {
		axLib::common->Warning("play encountered during gui parse");
		axStr discarded;
		ParseString(src, discarded);
		return true;
	}
	if (!axStr::CompareNoCase(varName, "comment")) {
		ParseString(src, comment);
		return true;
	}
	if (!axStr::CompareNoCase(varName, "font")) {
		axStr fontName;
		ParseString(src, fontName);
		fontNum = static_cast<unsigned char>(dc->FindOrRegisterFont(fontName.Text()));
		return true;
	}
	return false;
}

bool axWindow::ParseVariableEntry(const char *varName, axParser *src) {
	axStr work(varName);
	LowerName(work);
	axWinVar *var = GetWinVarByName(work.Text(), false);
	if (var) {
		for (const builtinRegisterVar_t &builtin : builtinRegisterVars) {
			if (!axStr::CompareNoCase(work.Text(), builtin.name)) {
				regList.AddRegister(work.Text(), builtin.type, src, this, var);
				return true;
			}
		}
	}
	axToken token;
	if (!src->ReadToken(&token)) {
		return true;
	}
	if (var) {
		var->Set(token.Text());
		return true;
	}
	if (token.type == TOKEN_NUMBER && (token.subtype & NUMBER_INTEGER)) {
		axWinInt *varInt = new axWinInt();
		varInt->Assign(token.IntValue());
		varInt->SetName(work.Text());
		definedVars.Append(varInt);
	} else if (token.type == TOKEN_NUMBER && (token.subtype & NUMBER_FLOAT)) {
		axWinFloat *varFloat = new axWinFloat();
		varFloat->Assign(static_cast<float>(token.FloatValue()));
		varFloat->SetName(work.Text());
		definedVars.Append(varFloat);
	} else {
		axWinStr *varStr = new axWinStr();
		varStr->Set(token.Text());
		varStr->SetName(work.Text());
		definedVars.Append(varStr);
	}
	return true;
}

bool axWindow::ParseEventBlock(const char *eventName, axParser *src) {
	for (int i = 0; i < SCRIPT_COUNT; i++) {
		if (!axStr::CompareNoCase(eventName, ScriptNames[i])) {
			delete scripts[i];
			scripts[i] = new axWindowScriptList();
			return ParseScript(src, *scripts[i]);
		}
	}
	return false;
}

axWinVar *axWindow::GetWinVarByName(const char *varName, bool fixup, axDrawEntry **owner) {
	if (owner) {
		*owner = nullptr;
	}
	struct {
		const char *name;
		axWinVar *var;
	} const builtins[] = {{"notime", &noTime}, {"background", &backGroundName}, {"visible", &visible},
		{"rect", &rect}, {"backColor", &backColor}, {"matColor", &matColor}, {"foreColor", &foreColor},
		{"hoverColor", &hoverColor}, {"borderColor", &borderColor}, {"textScale", &textScale},
		{"rotate", &rotate}, {"noEvents", &noEvents}, {"text", &text}, {"backGroundName", &backGroundName},
		{"hidecursor", &hideCursor}};
	axWinVar *found = nullptr;
	for (const auto &entry : builtins) {
		if (!axStr::CompareNoCase(varName, entry.name)) {
			found = entry.var;
			break;
		}
	}
	for (int i = 0; !found && i < definedVars.Num(); i++) {
		axWinVar *var = definedVars[i];
		const char *varOwnName = var->GetName();
		if (!varOwnName) {
			continue;
		}
		if (var->IsBound() && varOwnName[0] == '*') {
			varOwnName = var->StateDict()->GetString(varOwnName + 1, "");
		}
		if (!axStr::CompareNoCase(varName, varOwnName)) {
			found = var;
		}
	}
	if (found) {
		if (fixup && varName[0] != '$') {
			if (axRegister *reg = regList.FindRegister(varName)) {
				reg->enabled = false;
			}
		}
		if (owner && parent) {
			*owner = parent->FindWindowByName(name.Text());
		}
		return found;
	}
	const int length = static_cast<int>(strlen(varName));
	if (length > WIN_VAR_STATE_PREFIX_LEN && axStr::FindText(varName, WIN_VAR_STATE_PREFIX) >= 0) {
		axWinStr *var = new axWinStr();
		var->Init(varName, this);
		definedVars.Append(var);
		return var;
	}
	if (fixup) {
		const int separator = axStr::FindText(varName, "::");
		if (separator > 0) {
			const axStr windowName(axStr(varName).Left(separator));
			const char *rest = varName + separator + 2;
			axDrawEntry *entry = GetDesktop()->FindWindowByName(windowName.Text());
			if (entry && entry->win) {
				return entry->win->GetWinVarByName(rest, false, owner);
			}
			if (entry && entry->simp) {
				if (owner) {
					*owner = entry;
				}
				return entry->simp->GetWinVarByName(rest);
			}
		}
	}
	return nullptr;
}

void axWindow::ParseChild(axWindow *win, axParser *src, bool rebuild) {
	PushTemporaryMarks();
	win->Parse(src, rebuild);
	PopTemporaryMarks();
}

bool axWindow::Parse(axParser *src, bool rebuild) {
	axGuiNesting nesting(src);
	if (rebuild) {
		CleanUp();
	}
	// A window parsed again in place drops the timed scripts it owned.
	FreeTimedScripts();
	transitions.Clear();
	for (int i = 0; i < namedEvents.Num(); i++) {
		delete namedEvents[i]->event;
		delete namedEvents[i];
	}
	namedEvents.Clear();

	axToken token;
	src->ExpectTokenType(TOKEN_NAME, 0, &token);
	BeginDefinition(token.Text());
	src->ExpectTokenString("{");
	src->ExpectAnyToken(&token);

	bool ret = nesting.Ok();
	while (ret && token != "}") {
		src->ResetMarker();
		if (token == "windowDef" || token == "animationDef") {
			if (token == "animationDef") {
				visible.Assign(false);
				rect.Assign(axRectangle(0, 0, 0, 0));
			}
			src->ExpectTokenType(TOKEN_NAME, 0, &token);
			src->UnreadToken(&token);
			axDrawEntry *entry = FindWindowByName(token.Text());
			if (entry && entry->win) {
				ParseChild(entry->win, src, false);
			} else {
				axWindow *win = new axWindow(dc, gui);
				ParseChild(win, src, rebuild);
				win->parent = this;
				bool simple = !(com_toolFlags & EDITOR_GUI) && win->ops.Num() == 0 &&
					!(win->flags & (WINDOW_HCENTER | WINDOW_VCENTER)) && win->children.Num() == 0 &&
					win->drawWindows.Num() == 0 && win->timeLineEvents.Num() == 0 && win->namedEvents.Num() == 0;
				for (int i = 0; simple && i < SCRIPT_COUNT; i++) {
					simple = win->scripts[i] == nullptr;
				}
				axDrawEntry draw;
				if (simple) {
					draw.simp = new axSimpleWindow(win);
					AppendDrawEntry(draw);
					delete win;
				} else {
					win->childID = GUI_AppendDoubling(children, win);
					if (win->flags & WINDOW_CANFOCUS) {
						SetFocus(win);
					}
					draw.win = win;
					AppendDrawEntry(draw);
				}
			}
		} else if (token == "editDef" || token == "choiceDef" || token == "sliderDef" || token == "markerDef" ||
			token == "bindDef" || token == "listDef" || token == "fieldDef" || token == "renderDef" ||
			token == "gameSSDDef" || token == "gameBearShootDef" || token == "gameBustOutDef") {
			axWindow *win;
			if (token == "editDef") {
				win = new axEditWindow(dc, gui);
			} else if (token == "choiceDef") {
				win = new axChoiceWindow(dc, gui);
			} else if (token == "sliderDef") {
				win = new axSliderWindow(dc, gui);
			} else if (token == "markerDef") {
				win = new axMarkerWindow(dc, gui);
			} else if (token == "bindDef") {
				win = new axBindWindow(dc, gui);
			} else if (token == "listDef") {
				win = new axListWindow(dc, gui);
			} else if (token == "fieldDef") {
				win = new axFieldWindow(dc, gui);
			} else if (token == "renderDef") {
				win = new axRenderWindow(dc, gui);
			} else if (token == "gameSSDDef") {
				win = new axGameSSDWindow(dc, gui);
			} else if (token == "gameBearShootDef") {
				win = new axGameBearShootWindow(dc, gui);
			} else {
				win = new axGameBustOutWindow(dc, gui);
			}
			ParseChild(win, src, rebuild);
			win->parent = this;
			win->childID = GUI_AppendDoubling(children, win);
			axDrawEntry draw;
			draw.win = win;
			AppendDrawEntry(draw);
		} else if (token == "onNamedEvent") {
			if (!src->ReadToken(&token)) {
				src->Error("Expected event name");
				return false;
			}
			axNamedScript *ev = new axNamedScript();
			ev->name = token;
			ev->event = new axWindowScriptList();
			src->ResetMarker();
			if (!ParseScript(src, *ev->event)) {
				delete ev->event;
				delete ev;
				ret = false;
				break;
			}
			namedEvents.Append(ev);
		} else if (token == "onTime") {
			if (!src->ReadToken(&token)) {
				src->Error("Unexpected end of file");
				return false;
			}
			axTimedScript *ev = new axTimedScript();
			ev->time = atoi(token.Text());
			ev->event = new axWindowScriptList();
			src->ResetMarker();
			if (!ParseScript(src, *ev->event, &ev->time)) {
				delete ev->event;
				delete ev;
				ret = false;
				break;
			}
			ev->pending = true;
			timeLineEvents.Append(ev);
		} else if (token == "definefloat" || token == "float") {
			src->ReadToken(&token);
			axStr work(token.Text());
			LowerName(work);
			axWinFloat *varFloat = new axWinFloat();
			varFloat->SetName(work.Text());
			definedVars.Append(varFloat);
			src->ResetMarker();
			regList.AddRegister(work.Text(), axRegister::FLOAT, src, this, varFloat);
		} else if (token == "definevec4") {
			src->ReadToken(&token);
			axStr work(token.Text());
			LowerName(work);
			axWinVec4 *var = new axWinVec4();
			var->SetName(work.Text());
			axWindow *desktop = GetDesktop();
			desktop->definedVars.Append(var);
			src->ResetMarker();
			desktop->regList.AddRegister(work.Text(), axRegister::VEC4, src, desktop, var);
		} else if (!ParseEventBlock(token.Text(), src)) {
			if (!ParseInternalVar(token.Text(), src)) {
				ParseVariableEntry(token.Text(), src);
			}
		}
		if (!nesting.Ok()) {
			ret = false;
			break;
		}
		if (!src->ReadToken(&token)) {
			src->Error("Unexpected end of file");
			ret = false;
			break;
		}
	}
	if (ret) {
		RefreshRegisters(-1, true);
	}
	SetupFromState();
	PostParse();
	return ret;
}
