// The choice window, one entry of a list at a time.
#ifndef VORN3_GUI_CHOICEWINDOW_H
#define VORN3_GUI_CHOICEWINDOW_H

#include "gui/Window.h"

class axCVar;

// Shows one entry of a ";"-separated list and steps through it with the
// arrows, the first two mouse buttons and typed initials, kept in step with
// a console variable and with keys of the GUI's state.
class axChoiceWindow : public axWindow {
public:
	explicit axChoiceWindow(axUserInterfaceLocal *gui);
	axChoiceWindow(axGuiDrawContext *dc, axUserInterfaceLocal *gui);

	axWinVar *GetWinVarByName(const char *name, bool fixup = false, axDrawEntry **owner = nullptr) override;
	const char *HandleEvent(const sysEvent_t *event, bool *updateVisuals) override;
	void PostParse() override;
	void Activate(bool activate, axStr &act) override;
	void Draw(int time, float x, float y) override;
	void RunNamedEvent(const char *eventName) override;
	bool ParseInternalVar(const char *name, axParser *src) override;

	int CurrentChoice() const { return currentChoice; }
	const axStrList &ChoiceList() const { return choiceList; }
	const axStrList &ValueList() const { return valueList; }
	const axCVar *BoundCvar() const { return boundCvar; }

private:
	void ResetState();
	void ParseLists();
	void InitVars();
	void ReadBoundValue();
	void ClampChoice();
	void SyncCvar(bool read, bool force);
	void PublishChoice();
	// The command text the scripts collected, handed over to the GUI.
	const char *TakeCommand();

	int currentChoice = 0;
	int choiceType = 0;
	axStr parsedChoices;
	axWinStr choices;
	axStr parsedValues;
	axWinStr values;
	axStrList choiceList;
	axStrList valueList;
	axWinStr guiVar;
	axWinStr cvar;
	axCVar *boundCvar = nullptr;
	axWinVarList boundVars;
	axWinBool liveUpdate;
	axWinStr updateGroup;
};

#endif
