// The key-binding window.
#ifndef VORN3_GUI_BINDWINDOW_H
#define VORN3_GUI_BINDWINDOW_H

#include "gui/Window.h"

// Shows the keys bound to one command ("bind" names it); a click waits for
// the next key and answers with the command text that binds it, or, for
// escape, clears the command's keys. The owner of the GUI runs the text.
class axBindWindow : public axWindow {
public:
	explicit axBindWindow(axUserInterfaceLocal *gui);
	axBindWindow(axGuiDrawContext *dc, axUserInterfaceLocal *gui);

	axWinVar *GetWinVarByName(const char *name, bool fixup = false, axDrawEntry **owner = nullptr) override;
	const char *HandleEvent(const sysEvent_t *event, bool *updateVisuals) override;
	void PostParse() override;
	void Activate(bool activate, axStr &act) override;
	void Draw(int time, float x, float y) override;

	bool AwaitingKey() const { return awaitingKey; }

private:
	axWinStr bindName;
	bool awaitingKey = false;
};

#endif
