#ifndef VORN3_GUI_SLIDERWINDOW_H
#define VORN3_GUI_SLIDERWINDOW_H

#include "gui/Window.h"

// The slider's scroll-bar role as the edit and list windows use it: a value
// between limits that tells its buddy window of changes.
class axSliderWindow : public axWindow {
public:
	axSliderWindow(axGuiDrawContext *dc, axUserInterfaceLocal *gui) : axWindow(dc, gui) {}

	void SetupScrollbar(const char *winName, const axRectangle &r, const axVec4 &fore, const axVec4 &mat,
		const char *, const char *, bool isVertical, bool isScrollbar) {
		BeginDefinition(winName);
		rect.Assign(r);
		foreColor.Assign(fore);
		matColor.Assign(mat);
		vertical = isVertical;
		scrollbar = isScrollbar;
		flags |= WINDOW_HOLDCAPTURE;
	}
	void SetRange(float lowValue, float highValue, float step) {
		low = lowValue;
		high = highValue;
		stepSize = step;
	}
	void SetValue(float v) { value.Assign(v); }
	float GetValue() const { return value; }
	float GetHigh() const { return high; }
	void SetBuddy(axWindow *w) override { buddy = w; }

	axWinFloat value;
	float low = 0.0f;
	float high = 100.0f;
	float stepSize = 1.0f;
	bool vertical = false;
	bool scrollbar = false;
	axWindow *buddy = nullptr;
};

#endif
