// The light form of a window that only draws.
#ifndef VORN3_GUI_SIMPLEWINDOW_H
#define VORN3_GUI_SIMPLEWINDOW_H

#include <cstdint>

#include "gui/GuiRect.h"
#include "gui/WinVar.h"
#include "lib/core/Str.h"

class axFile;
class axGuiDrawContext;
class axMaterial;
class axUserInterfaceLocal;
class axWindow;

// The light form of a window that only draws: no scripts, children,
// expressions or events.
class axSimpleWindow {
public:
	explicit axSimpleWindow(axWindow *win);
	virtual ~axSimpleWindow() = default;
	axSimpleWindow(const axSimpleWindow &) = delete;
	axSimpleWindow &operator=(const axSimpleWindow &) = delete;

	void Redraw(float x, float y);
	void StateChanged(bool redraw);
	axWinVar *GetWinVarByName(const char *varName);
	// The transition code of one of its variables (and this window as
	// owner), else -1.
	int TargetCode(const axWinVar *var, void **owner);
	axWinVar *VariableOfCode(int code);
	virtual void WriteToSaveGame(axFile *savefile);
	virtual bool ReadFromSaveGame(axFile *savefile);
	size_t Size() const;

	axStr name;
	axUserInterfaceLocal *gui;
	axGuiDrawContext *dc;
	uint32_t flags;
	axRectangle drawRect;
	axRectangle clientRect;
	axRectangle textRect;
	axVec2 drawOrigin;
	int fontNum;
	float matScalex;
	float matScaley;
	float borderSize;
	int textAlign;
	float textAlignx;
	float textAligny;
	int textShadow;
	axWinStr text;
	axWinBool visible;
	axWinRectangle rect;
	axWinVec4 backColor;
	axWinVec4 matColor;
	axWinVec4 foreColor;
	axWinVec4 borderColor;
	axWinFloat textScale;
	axWinFloat rotate;
	axWinVec2 shear;
	axWinBackground backGroundName;
	const axMaterial *backgroundMaterial;
	axWindow *parent;
	axWinBool hideCursor;

private:
	void CalcClientRect(float xofs, float yofs);
	void SetupTransform(float x, float y);
};

#endif
