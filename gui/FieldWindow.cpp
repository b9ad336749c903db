// The field window's text scrolled so that its end fits.
#include "gui/FieldWindow.h"

#include "gui/GuiDrawContext.h"
#include "gui/UserInterfaceLocal.h"
#include "lib/text/Parser.h"

axFieldWindow::axFieldWindow(axGuiDrawContext *dc, axUserInterfaceLocal *gui) : axWindow(dc, gui) {}

bool axFieldWindow::ParseInternalVar(const char *varName, axParser *src) {
	if (!axStr::CompareNoCase(varName, "cursorvar")) {
		ParseString(src, cursorVar);
		return true;
	}
	if (!axStr::CompareNoCase(varName, "showcursor")) {
		showCursor = src->ParseBool();
		return true;
	}
	return axWindow::ParseInternalVar(varName, src);
}

void axFieldWindow::Draw(int, float, float) {
	const float scale = textScale;
	const char *shown = text.Text();
	if (text.IsBound() && text.GetName() && text.GetName()[0]) {
		text.Update();
		// A missing "*" key leaves no key to read: nothing is shown.
		shown = text.StateKey()[0] ? text.Text() : "";
	}
	const int n = static_cast<int>(strlen(shown));
	cursorIndex = gui->GetStateInt(cursorVar.Text(), "0");
	if (n != lastTextLength || cursorIndex != lastCursorIndex) {
		firstVisibleChar = 0;
		lastCursorIndex = cursorIndex;
		lastTextLength = n;
		const float width = textRect.w;
		if (n > 0 && dc->TextWidth(shown, scale, 0) > width) {
			// Drop characters from the end until the rest fits; as many are
			// then skipped at the start.
			int k = n;
			do {
				k--;
				firstVisibleChar++;
			} while (k > 0 && dc->TextWidth(shown, scale, k) > width);
		}
	}
	if (firstVisibleChar >= n) {
		firstVisibleChar = 0;
	}
	if (cursorIndex > n) {
		cursorIndex = n;
	}
	const int cursor = ((flags & WINDOW_FOCUS) || showCursor) ? cursorIndex - firstVisibleChar : -1;
	dc->DrawTextInRect(shown + firstVisibleChar, scale, 0, foreColor.Value(), textRect, false, cursor);
}
