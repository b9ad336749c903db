// axStateKeysGui: a GUI without windows that only keeps its state keys.
#ifndef VORN3_TESTS_SUPPORT_STATEKEYSGUI_H
#define VORN3_TESTS_SUPPORT_STATEKEYSGUI_H

#include "framework/services/UserInterface.h"
#include "lib/core/Dict.h"

// A GUI without windows that only keeps its state keys; every other word
// does nothing. Tests derive from it for what they watch.
class axStateKeysGui : public axUserInterface {
public:
	const char *Name() const override { return "guis/test.gui"; }
	const char *Comment() const override { return ""; }
	bool IsInteractive() const override { return false; }
	bool IsUniqued() const override { return false; }
	void SetUniqued(bool) override {}
	// Reports success for a null or missing path too, since no file is opened; the keys already
	// held stay as they were.
	bool InitFromFile(const char *, bool) override { return true; }
	const char *HandleEvent(const sysEvent_t *, int, bool *) override { return ""; }
	void HandleNamedEvent(const char *) override {}
	void Redraw(int) override {}
	void DrawCursor() override {}
	// Hands out the live dictionary by reference, so later changes to the keys show through it,
	// and it must not be used after this object is gone.
	const axDict &State() const override { return state; }
	void DeleteStateVar(const char *varName) override { state.Delete(varName); }
	// The setters write to the one dictionary that the getters read, so a value can be read back
	// at once, without a StateChanged call.
	void SetStateString(const char *varName, const char *value) override { state.Set(varName, value); }
	void SetStateBool(const char *varName, bool value) override { state.SetBool(varName, value); }
	void SetStateInt(const char *varName, int value) override { state.SetInt(varName, value); }
	void SetStateFloat(const char *varName, float value) override { state.SetFloat(varName, value); }
	const char *GetStateString(const char *varName, const char *defaultString) const override {
		return state.GetString(varName, defaultString);
	}
	// The default is text for the typed getters too; turning it into a value is left to the
	// dictionary.
	bool GetStateBool(const char *varName, const char *defaultString) const override {
		return state.GetBool(varName, defaultString);
	}
	int GetStateInt(const char *varName, const char *defaultString) const override {
		return state.GetInt(varName, defaultString);
	}
	float GetStateFloat(const char *varName, const char *defaultString) const override {
		return state.GetFloat(varName, defaultString);
	}
	void StateChanged(int, bool) override {}
	const char *Activate(bool, int) override { return ""; }
	void Trigger(int) override {}
	void ReadFromDemoFile(axDemoFile *) override {}
	void WriteToDemoFile(axDemoFile *) const override {}
	// Saving and restoring both report success but touch neither the file nor the keys: a GUI
	// restored in place keeps its present keys, and a new one stays empty.
	bool WriteToSaveGame(axFile *) const override { return true; }
	bool ReadFromSaveGame(axFile *) override { return true; }
	void SetKeyBindingNames() override {}
	void SetCursor(float, float) override {}
	float CursorX() override { return 0.0f; }
	float CursorY() override { return 0.0f; }

	// Public, so a test can fill or inspect the keys directly, past any setter that a derived
	// class overrides.
	axDict state;
};

#endif
