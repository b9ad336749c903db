// The text-entry window.
#ifndef VORN3_GUI_EDITWINDOW_H
#define VORN3_GUI_EDITWINDOW_H

#include "gui/Window.h"

class axCVar;
class axSliderWindow;

// A text-entry window: one line, or with wrap a text area with a vertical
// scroll bar; optionally masked, numeric, read-only, loaded from a file and
// kept in step with a console variable.
class axEditWindow : public axWindow {
public:
	// The working buffer all edit windows share: 4095 characters and the end.
	static constexpr int MAX_EDITFIELD = 4096;

	axEditWindow(axGuiDrawContext *dc, axUserInterfaceLocal *gui);
	~axEditWindow() override;

	axWinVar *GetWinVarByName(const char *name, bool fixup = false, axDrawEntry **owner = nullptr) override;
	const char *HandleEvent(const sysEvent_t *event, bool *updateVisuals) override;
	void PostParse() override;
	void Activate(bool activate, axStr &act) override;
	void GainFocus() override;
	void Draw(int time, float x, float y) override;
	void BuddyNotify(axWindow *) override {}
	void RunNamedEvent(const char *eventName) override;
	bool ParseInternalVar(const char *name, axParser *src) override;

	void SetDefaults();
	void InitCvar();
	void SyncCvar(bool read, bool force);
	void CreateScrollBar(bool horizontal);
	void KeepCursorInView();

	int maxChars = 128;
	int scrollOffset = 0;
	int cursorIndex = 0;
	int cursorLine = 0;
	int cvarMax = 0;
	bool wrap = false;
	bool readonly = false;
	bool numeric = false;
	axStr sourceFile;
	axSliderWindow *scroller = nullptr;
	axList<int> lineStarts;
	float scrollBarSize = 0.0f;
	int lastTextLength = 0;
	bool forceScroll = false;
	axWinBool password;
	axWinStr cvar;
	axCVar *boundCvar = nullptr;
	axWinBool liveUpdate;
	axWinStr cvarGroup;

private:
	// Puts the working buffer into the text, the console variable and onAction.
	void StoreText(const char *buffer);
	const char *EnterCommand();
	const char *HandleChar(const sysEvent_t *event, bool *updateVisuals);
	const char *HandleKeyPress(int key, bool *updateVisuals, const char *result);
};

#endif
