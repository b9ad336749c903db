// The field window: one line with a cursor the game places.
#ifndef VORN3_GUI_FIELDWINDOW_H
#define VORN3_GUI_FIELDWINDOW_H

#include "gui/Window.h"

// A one-line text with a cursor the game places through a state key
// ("cursorvar"); the text scrolls so that its end fits.
class axFieldWindow : public axWindow {
public:
	axFieldWindow(axGuiDrawContext *dc, axUserInterfaceLocal *gui);

	bool ParseInternalVar(const char *name, axParser *src) override;
	void Draw(int time, float x, float y) override;

	int FirstVisibleChar() const { return firstVisibleChar; }

private:
	int cursorIndex = 0;
	int lastTextLength = 0;
	int lastCursorIndex = 0;
	int firstVisibleChar = 0;
	bool showCursor = false;
	axStr cursorVar;
};

#endif
