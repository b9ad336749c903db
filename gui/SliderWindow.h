// The slider and scroll-bar window.
#ifndef VORN3_GUI_SLIDERWINDOW_H
#define VORN3_GUI_SLIDERWINDOW_H

#include "gui/Window.h"

class axCVar;

// A thumb on a horizontal or vertical track for a value between two
// limits: a setting bound to a console variable through the state key of
// its name, or the scroll bar of an edit or list window, which it informs
// as its buddy instead.
class axSliderWindow : public axWindow {
public:
	explicit axSliderWindow(axUserInterfaceLocal *gui);
	axSliderWindow(axGuiDrawContext *dc, axUserInterfaceLocal *gui);

	axWinVar *GetWinVarByName(const char *name, bool fixup = false, axDrawEntry **owner = nullptr) override;
	const char *HandleEvent(const sysEvent_t *event, bool *updateVisuals) override;
	void PostParse() override;
	void Activate(bool activate, axStr &act) override;
	void Draw(int time, float x, float y) override;
	void DrawBackground(const axRectangle &drawRect) override;
	const char *RouteMouseCoords(float xd, float yd) override;
	void SetBuddy(axWindow *window) override { buddy = window; }
	void RunNamedEvent(const char *eventName) override;
	bool ParseInternalVar(const char *name, axParser *src) override;

	// The scroll-bar role, set up by the owner after its own parse.
	void SetupScrollbar(const char *name, const axRectangle &rect, const axVec4 &foreColor, const axVec4 &matColor,
		const char *background, const char *thumbShader, bool vertical, bool scrollbar);
	void SetRange(float low, float high, float step);
	void SetValue(float v) { value.Assign(v); }
	float GetValue() const { return value; }
	float GetHigh() const { return high; }
	const axRectangle &ThumbRect() const { return thumbRect; }
	const axCVar *BoundCvar() const { return boundCvar; }

	// The window told of changes in the scroll-bar role; read by its owner's tests.
	axWindow *buddy = nullptr;

private:
	void ResetState();
	void InitCvar();
	void SyncCvar(bool read, bool force);
	// Hands a changed value on: to the buddy, or through the state key to
	// the console variable.
	void NotifyChange();
	void TakeThumbSize();

	axWinFloat value;
	float low = 0.0f;
	float high = 100.0f;
	float thumbWidth = 0.0f;
	float thumbHeight = 0.0f;
	float stepSize = 1.0f;
	axRectangle thumbRect;
	const axMaterial *thumbMaterial = nullptr;
	bool vertical = false;
	bool verticalFlip = false;
	bool scrollbar = false;
	axStr thumbShader;
	axWinStr cvar;
	axCVar *boundCvar = nullptr;
	axWinBool liveUpdate;
	axWinStr cvarGroup;
};

#endif
