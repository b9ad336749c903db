// Window scripts, their commands and the transitions they start.
#ifndef VORN3_GUI_WINDOWSCRIPT_H
#define VORN3_GUI_WINDOWSCRIPT_H

#include "lib/core/List.h"
#include "lib/math/Vector.h"

class axFile;
class axParser;
class axWinVar;
class axWindow;
class axWindowScriptList;

// One parameter of a script call; parsed as an owned string variable, it may
// be replaced by a window's variable when the tree is fixed up.
struct axGSWinVar {
	axWinVar *var = nullptr;
	bool own = false;
};

struct axGuiCommandDef;

// One statement: a command call, or an "if" with its branches.
class axWindowScript {
public:
	axWindowScript() : parms(2) {}
	~axWindowScript();
	axWindowScript(const axWindowScript &) = delete;
	axWindowScript &operator=(const axWindowScript &) = delete;

	bool Parse(axParser *src);
	void ResolveParameters(axWindow *win);
	void Run(axWindow *win);
	// Its branches, its condition register and the variables it owns.
	void WriteToSaveGame(axFile *savefile) const;
	bool ReadFromSaveGame(axFile *savefile);

	int conditionReg = -1;
	axWindowScriptList *ifList = nullptr;
	axWindowScriptList *elseList = nullptr;
	axList<axGSWinVar> parms;
	const axGuiCommandDef *handler = nullptr;
};

class axWindowScriptList {
public:
	axWindowScriptList() : list(4) {}
	~axWindowScriptList();
	axWindowScriptList(const axWindowScriptList &) = delete;
	axWindowScriptList &operator=(const axWindowScriptList &) = delete;

	void Append(axWindowScript *script) { list.Append(script); }
	int Num() const { return list.Num(); }
	axWindowScript *operator[](int i) const { return list[i]; }
	void Run(axWindow *win);
	void ResolveParameters(axWindow *win);
	// Each statement in order, no count: read into the same statements.
	void WriteToSaveGame(axFile *savefile) const;
	bool ReadFromSaveGame(axFile *savefile);

private:
	axList<axWindowScript *> list;
};

// A script command: its name, handler and parameter counts.
struct axGuiCommandDef {
	const char *name;
	void (*handler)(axWindow *win, axList<axGSWinVar> &parms);
	int minParms;
	int maxParms;
};

// The commands scripts may call.
const axGuiCommandDef *GUI_FindCommand(const char *name);

// A value moving from one point to another over time: steady, accelerating
// or decelerating.
class axExtrapolation {
public:
	enum : int {
		EXTRAPOLATION_NONE = 0x01,
		EXTRAPOLATION_LINEAR = 0x02,
		EXTRAPOLATION_ACCELLINEAR = 0x04,
		EXTRAPOLATION_DECELLINEAR = 0x08,
		EXTRAPOLATION_ACCELSINE = 0x10,
		EXTRAPOLATION_DECELSINE = 0x20,
		EXTRAPOLATION_NOSTOP = 0x40,
	};

	void Init(float startTime, float duration, const axVec4 &startValue, const axVec4 &baseSpeed,
		const axVec4 &speed, int type);
	axVec4 GetCurrentValue(float time);
	int Type() const { return type; }

	int type = EXTRAPOLATION_NONE;
	float startTime = 0.0f;
	float duration = 0.0f;
	axVec4 startValue = axVec4(0, 0, 0, 0);
	axVec4 baseSpeed = axVec4(0, 0, 0, 0);
	axVec4 speed = axVec4(0, 0, 0, 0);
	float currentTime = -1.0f;
	axVec4 currentValue = axVec4(0, 0, 0, 0);
};

// A variable animated from one value to another.
struct axWindowTransition {
	axWinVar *data = nullptr;
	float startTime = 0.0f;
	float accelTime = 0.0f;
	float linearTime = 0.0f;
	float decelTime = 0.0f;
	axVec4 startValue = axVec4(0, 0, 0, 0);
	axVec4 endValue = axVec4(0, 0, 0, 0);
	axExtrapolation extrapolation;
};

#endif
