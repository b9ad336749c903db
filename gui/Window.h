// The full window of a GUI: its variables, children, scripts, expressions
// and transitions.
#ifndef VORN3_GUI_WINDOW_H
#define VORN3_GUI_WINDOW_H

#include <cstdint>

#include "gui/GuiRect.h"
#include "gui/RegisterTable.h"
#include "gui/WinVar.h"
#include "gui/WindowScript.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"

class axCVar;
class axDemoFile;
class axDict;
class axFile;
class axGuiDrawContext;
class axMaterial;
class axParser;
class axSimpleWindow;
class axUserInterfaceLocal;
class axWindow;
class axWindowNames;
struct sysEvent_t;

extern axCVar gui_debug;
extern axCVar gui_edit;

constexpr uint32_t WINDOW_BORDER = 0x4;
constexpr uint32_t WINDOW_MOVABLE = 0x10;
constexpr uint32_t WINDOW_FOCUS = 0x20;
constexpr uint32_t WINDOW_CAPTURE = 0x40;
constexpr uint32_t WINDOW_HCENTER = 0x80;
constexpr uint32_t WINDOW_VCENTER = 0x100;
constexpr uint32_t WINDOW_MODAL = 0x200;
constexpr uint32_t WINDOW_INTRANSITION = 0x400;
constexpr uint32_t WINDOW_CANFOCUS = 0x800;
constexpr uint32_t WINDOW_SELECTED = 0x1000;
constexpr uint32_t WINDOW_TRANSFORM = 0x2000;
constexpr uint32_t WINDOW_HOLDCAPTURE = 0x4000;
constexpr uint32_t WINDOW_NOWRAP = 0x8000;
constexpr uint32_t WINDOW_NOCLIP = 0x10000;
constexpr uint32_t WINDOW_INVERTRECT = 0x20000;
constexpr uint32_t WINDOW_NATURALMATSCALE = 0x40000;
constexpr uint32_t WINDOW_NOCURSOR = 0x80000;
constexpr uint32_t WINDOW_MENUGUI = 0x100000;
constexpr uint32_t WINDOW_SHOWCOORDS = 0x400000;
constexpr uint32_t WINDOW_SHOWTIME = 0x800000;
constexpr uint32_t WINDOW_WANTENTER = 0x1000000;
constexpr uint32_t WINDOW_DESKTOP = 0x10000000;
constexpr uint32_t WINDOW_SCALETO43 = 0x20000000;

// Deeper window definitions, script blocks or expressions end the parse:
// GUIs come in downloaded paks, and their recursion would overflow the stack.
constexpr int MAX_GUI_NESTING = 256;

// The codes a saved transition names its target variable by, the same for
// full and simple windows (a simple window has no hover colour).
enum axTransitionTarget : int {
	TRANSITION_TARGET_RECT = 260,
	TRANSITION_TARGET_BACKCOLOR = 292,
	TRANSITION_TARGET_MATCOLOR = 324,
	TRANSITION_TARGET_FORECOLOR = 356,
	TRANSITION_TARGET_HOVERCOLOR = 388,
	TRANSITION_TARGET_BORDERCOLOR = 420,
	TRANSITION_TARGET_TEXTSCALE = 452,
	TRANSITION_TARGET_ROTATE = 472,
};

// A child in drawing order: a full window or a simple one.
struct axDrawEntry {
	axWindow *win = nullptr;
	axSimpleWindow *simp = nullptr;
};

// Appends to one of the tree's lists. Their step of 16 would copy a long
// list once per 16 items, so a full list doubles instead.
template <class T> int GUI_AppendDoubling(axList<T> &list, const T &item) {
	if (list.Num() == list.NumAllocated() && list.Num() >= list.GetGranularity()) {
		list.Resize(list.Num() * 2);
	}
	return list.Append(item);
}

struct axTimedScript {
	int time = 0;
	axWindowScriptList *event = nullptr;
	bool pending = false;
};

struct axNamedScript {
	axStr name;
	axWindowScriptList *event = nullptr;
};

struct axWindowExprOp {
	int opType = 0;
	// A register, or a variable, a copied name or a table index.
	intptr_t a = 0;
	int b = 0;
	int c = 0;
	int d = 0;
};

enum axWindowExprOpType {
	EXPR_OP_ADD,
	EXPR_OP_SUBTRACT,
	EXPR_OP_MULTIPLY,
	EXPR_OP_DIVIDE,
	EXPR_OP_MOD,
	EXPR_OP_TABLE,
	EXPR_OP_GT,
	EXPR_OP_GE,
	EXPR_OP_LT,
	EXPR_OP_LE,
	EXPR_OP_EQ,
	EXPR_OP_NE,
	EXPR_OP_AND,
	EXPR_OP_OR,
	EXPR_OP_VAR,
	EXPR_OP_VARS,
	EXPR_OP_VARF,
	EXPR_OP_VARI,
	EXPR_OP_VARB,
	EXPR_OP_COND,
};

// A node of a GUI's window tree and the base of every window kind.
class axWindow {
public:
	enum {
		ON_MOUSEENTER,
		ON_MOUSEEXIT,
		ON_ACTION,
		ON_ACTIVATE,
		ON_DEACTIVATE,
		ON_ESC,
		ON_EVENT,
		ON_TRIGGER,
		ON_ACTIONRELEASE,
		ON_ENTER,
		ON_ENTERRELEASE,
		SCRIPT_COUNT
	};
	static const char *const ScriptNames[SCRIPT_COUNT];

	explicit axWindow(axUserInterfaceLocal *gui);
	axWindow(axGuiDrawContext *dc, axUserInterfaceLocal *gui);
	virtual ~axWindow();
	axWindow(const axWindow &) = delete;
	axWindow &operator=(const axWindow &) = delete;

	virtual size_t Allocated();
	virtual axWinVar *GetWinVarByName(const char *name, bool fixup = false, axDrawEntry **owner = nullptr);
	virtual bool Parse(axParser *src, bool rebuild = true);
	virtual const char *HandleEvent(const sysEvent_t *event, bool *updateVisuals);
	virtual void Redraw(float x, float y);
	virtual void PostParse() {}
	virtual void Activate(bool activate, axStr &act);
	virtual void Trigger();
	virtual void GainFocus() {}
	virtual void LoseFocus() {}
	virtual void GainCapture() {}
	virtual void LoseCapture() { flags &= ~WINDOW_CAPTURE; }
	virtual void Draw(int time, float x, float y);
	virtual void MouseExit();
	virtual void MouseEnter();
	virtual void DrawBackground(const axRectangle &drawRect);
	virtual const char *RouteMouseCoords(float xd, float yd);
	virtual void SetBuddy(axWindow *) {}
	virtual void BuddyNotify(axWindow *) {}
	virtual void StateChanged(bool redraw);
	virtual void RunNamedEvent(const char *eventName);
	virtual bool ParseInternalVar(const char *name, axParser *src);
	// A window's own data in a render demo: no kind has any, so a GUI played
	// back is its state over an empty desktop.
	virtual void ReadFromDemoFile(axDemoFile *, bool) {}
	virtual void WriteToDemoFile(axDemoFile *) {}
	// The window's record and, in draw order, its subtree's. Reading goes
	// into a tree loaded from the same definition and answers false for a
	// stream that does not fit it (short, forged, or of another tree).
	virtual void WriteToSaveGame(axFile *savefile);
	virtual bool ReadFromSaveGame(axFile *savefile);

	// A 4-byte big-endian length (characters before the first zero) and the
	// characters without terminator; the kinds' own records use them too.
	static void WriteSaveGameString(const char *string, axFile *savefile);
	static bool ReadSaveGameString(axStr &string, axFile *savefile);
	// A transition by its target's code and owner name, -1 alone when the
	// target cannot be named again; reading leaves the owner's name in a
	// placeholder until FixupTransitions, false when the file ends first.
	void WriteSaveGameTransition(const axWindowTransition &trans, axFile *savefile);
	bool ReadSaveGameTransition(axWindowTransition &trans, axFile *savefile);
	// Points restored transitions of the subtree at their variables, and
	// drops those whose owner or variable is gone.
	void FixupTransitions();
	// The built-in variable of a target code, null for none.
	axWinVar *VariableOfCode(int code);

	// Construction and tree.
	void CleanUp();
	void SetFlag(uint32_t f) { flags |= f; }
	void ClearFlag(uint32_t f) { flags &= ~f; }
	uint32_t GetFlags() const { return flags; }
	void SetDC(axGuiDrawContext *dc);
	axGuiDrawContext *GetDC() const { return dc; }
	axUserInterfaceLocal *GetGui() const { return gui; }
	axDict *StateDict() const;
	axWindow *GetParent() const { return parent; }
	axWindow *GetDesktop();
	const char *GetName() const { return name.Text(); }
	const char *GetComment() const { return comment.Text(); }
	// The first entry of the name in the subtree, depth first in draw order.
	axDrawEntry *FindChildByName(const char *name);
	axDrawEntry *FindWindowByName(const char *name);
	int FindVariableOwner(const axWinVar *var, void **owner);
	axWindow *SetFocus(axWindow *w, bool scripts = true);
	axWindow *SetCapture(axWindow *w);
	void BringToTop(axWindow *w);
	axWindow *GetFocusedChild();
	axWindow *GetCaptureChild();
	void AddUpdateVar(axWinVar *var);
	bool RectContains(const axRectangle &r, float x, float y) const;
	bool Contains(float x, float y) const;
	void SelectOwnFont();
	float MaxCharHeight();
	float MaxCharWidth();
	// Every entry goes into the draw list through here, so the name indexes
	// of the window and its ancestors stay right.
	void AppendDrawEntry(const axDrawEntry &entry);
	void AttachChild(axWindow *child, axWindow *before);
	void DetachChild(axWindow *child);
	int IndexOfChild(axWindow *child) const;
	axWindow *ChildAt(int index) const { return drawWindows[index].win; }
	int ChildCount() const { return drawWindows.Num(); }
	void ToLocalPoint(axVec2 &p) const;
	void ToScreenPoint(axVec2 &p) const;
	void SetupFromState();
	void CalcClientRect(float xofs, float yofs);
	int Size();
	// Forgets every reference into the subtree before it is freed.
	void ForgetWindows(axWindow *freed);

	// Parsing.
	bool ParseVariableEntry(const char *name, axParser *src);
	bool ParseEventBlock(const char *name, axParser *src);
	bool ParseScript(axParser *src, axWindowScriptList &list, int *timeParm = nullptr, bool elseBlock = false);
	void ParseString(axParser *src, axStr &out);
	void ParseVec4Text(axParser *src, axVec4 &out);
	void BeginDefinition(const char *windowName);

	// Expressions and registers.
	int ParseExpression(axParser *src, axWinVar *var = nullptr);
	int ExpressionConstant(float f);
	int ExpressionTemporary();
	axWindowExprOp *ExpressionOp();
	int AppendOp(intptr_t a, int b, int opType, axWindowExprOp **opOut = nullptr);
	void EvaluateOps(float *registers);
	float RefreshRegisters(int test = -1, bool force = false);
	int NumOps() const { return ops.Num(); }
	const axWindowExprOp &Op(int i) const { return ops[i]; }
	int NumRegisters() const { return expressionRegisters.Num(); }
	float RegisterValue(int i) const { return expressionRegisters[i]; }
	axRegisterTable &RegList() { return regList; }

	// Scripts, time line and transitions.
	bool RunEventScript(int n);
	bool RunScriptList(axWindowScriptList *list);
	bool RunTimeEvents(int time);
	void ResetTime(int t);
	void AddTransition(axWinVar *dest, const axVec4 &from, const axVec4 &to, int time, float accelTime,
		float decelTime);
	void UpdateTransitions();
	int NumTransitions() const { return transitions.Num(); }
	void AddCommand(const char *command);
	const char *GetCommand() const { return cmd.Text(); }
	bool HasScript(int n) const { return n >= 0 && n < SCRIPT_COUNT && scripts[n]; }
	const axTimedScript *TimedScript(int i) const { return timeLineEvents[i]; }
	int NumTimedScripts() const { return timeLineEvents.Num(); }
	int NumNamedScripts() const { return namedEvents.Num(); }
	const axNamedScript *NamedScript(int i) const { return namedEvents[i]; }
	axWindowScriptList *Script(int n) const { return scripts[n]; }
	int NumDefinedVars() const { return definedVars.Num(); }
	axWinVar *DefinedVar(int i) const { return definedVars[i]; }

	// Editing tools' operations; the running system never calls them.
	// The topmost window under the point, looking only below `below` when
	// it is a child; null outside this window or when this is `below`.
	axWindow *WindowAtPoint(float x, float y, axWindow *below);
	void ApplyDefaults();
	// Rebuilds the settings from a key/value per setting.
	bool ReparseFromDict(const axDict *dict);

	// Tree queries and fix-ups.
	void ResolveParameters();
	bool IsInteractive();
	int CountTransitions();
	void SetVarInWindow(const char *windowName, const char *varName, const char *value);

	// Drawing and events.
	void CalcRects(float x, float y);
	void DrawBorder(const axRectangle &r);
	void SetupTransform(float x, float y);
	void DebugDraw(int time, float x, float y);
	void RunTimeLine();

	// Read by simple windows, the kinds and the tests.
	axStr cmd;
	float actualX = 0.0f;
	float actualY = 0.0f;
	int childID = 0;
	uint32_t flags = 0;
	int lastTimeRun = 0;
	axRectangle drawRect;
	axRectangle clientRect;
	axVec2 drawOrigin = axVec2(0, 0);
	int timeLine = -1;
	float offsetX = 0.0f;
	float offsetY = 0.0f;
	float forceAspectWidth = 640.0f;
	float forceAspectHeight = 480.0f;
	float matScalex = 1.0f;
	float matScaley = 1.0f;
	float borderSize = 0.0f;
	float textAlignx = 0.0f;
	float textAligny = 0.0f;
	axStr name;
	axStr comment;
	axVec2 shear = axVec2(0, 0);
	signed char textShadow = 0;
	unsigned char fontNum = 0;
	unsigned char cursorKind = 0;
	signed char textAlign = 0;
	axWinBool noTime;
	axWinBool visible;
	axWinBool noEvents;
	axWinRectangle rect;
	axWinVec4 backColor;
	axWinVec4 matColor;
	axWinVec4 foreColor;
	axWinVec4 hoverColor;
	axWinVec4 borderColor;
	axWinFloat textScale;
	axWinFloat rotate;
	axWinStr text;
	axWinBackground backGroundName;
	axList<axWinVar *> definedVars;
	axList<axWinVar *> updateVars;
	axRectangle textRect;
	const axMaterial *backgroundMaterial = nullptr;
	axWindow *parent = nullptr;
	// This window's place in its parent's draw list.
	int drawIndex = 0;
	axList<axWindow *> children;
	axList<axDrawEntry> drawWindows;
	axWindow *focusChild = nullptr;
	axWindow *capturingChild = nullptr;
	axWindow *hoverChild = nullptr;
	bool hovered = false;
	axGuiDrawContext *dc = nullptr;
	axUserInterfaceLocal *gui = nullptr;
	axWindowScriptList *scripts[SCRIPT_COUNT] = {};
	unsigned char *savedTemporaryMarks = nullptr;
	axList<axTimedScript *> timeLineEvents;
	axList<axWindowTransition> transitions;
	axList<axWindowExprOp> ops;
	axList<float> expressionRegisters;
	axList<axNamedScript *> namedEvents;
	axRegisterTable regList;
	axWinBool hideCursor;

	// The window whose values the shared registers hold.
	static axWindow *lastEvaluatedWindow;
	static bool actionDownRun;
	static bool actionUpRun;

private:
	// Milliseconds between two GUI times, which a save may hold as far
	// apart as an int allows.
	static int64_t Elapsed(int now, int since) { return static_cast<int64_t>(now) - since; }

	// Built at the first search of the subtree, null until then.
	axWindowNames *names = nullptr;

	void CommonInit();
	// Drops the name indexes of the window and its ancestors, built again
	// at their next search.
	void ForgetNames();
	// After an entry was inserted or removed at `from`.
	void RenumberDrawEntries(int from);
	// The op list (with the names it copied) and the expression registers.
	void ClearOps();
	// The timed scripts with their script lists.
	void FreeTimedScripts();
	// The window's record and subtree, without the desktop's fix-up.
	bool ReadRecord(axFile *savefile);
	void PushTemporaryMarks();
	void PopTemporaryMarks();
	int ParseExpressionLevel(axParser *src, int level, axWinVar *var, int component);
	int ParsePrimary(axParser *src, axWinVar *var, int component);
	int ParseBinaryOp(axParser *src, int a, int opType, int level, axWindowExprOp **opOut = nullptr);
	void ParseChild(axWindow *win, axParser *src, bool rebuild);
	const char *HandleKey(const sysEvent_t *event, bool *updateVisuals);
	const char *ToFocusedChild(const sysEvent_t *event);
	const char *EndEvent();
	// Visible, taking events and under the point.
	bool Hit(float x, float y) const;
	void EndCapture();
	void TabFocus(bool backwards);
	void DrawOverlayText(const char *text, float scale, const axRectangle &r);
};

#endif
