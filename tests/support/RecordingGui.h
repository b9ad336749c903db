#ifndef VORN3_TESTS_SUPPORT_RECORDINGGUI_H
#define VORN3_TESTS_SUPPORT_RECORDINGGUI_H

#include <functional>
#include <vector>

#include "gui/UserInterface.h"
#include "lib/core/Dict.h"

// A GUI without windows that records the times it is redrawn at and runs
// the test's drawing for each.
class axRecordingGui : public axUserInterface {
public:
	const char *Name() const override { return "guis/recording.gui"; }
	const char *Comment() const override { return ""; }
	bool IsInteractive() const override { return false; }
	bool IsUniqued() const override { return false; }
	void SetUniqued(bool) override {}
	bool InitFromFile(const char *, bool) override { return true; }
	const char *HandleEvent(const sysEvent_t *, int, bool *) override { return ""; }
	void HandleNamedEvent(const char *) override {}
	void Redraw(int time) override {
		redraws.push_back(time);
		if (draw) {
			draw();
		}
	}
	void DrawCursor() override {}
	const axDict &State() const override { return state; }
	void DeleteStateVar(const char *) override {}
	void SetStateString(const char *, const char *) override {}
	void SetStateBool(const char *, bool) override {}
	void SetStateInt(const char *, int) override {}
	void SetStateFloat(const char *, float) override {}
	const char *GetStateString(const char *, const char *defaultString) const override { return defaultString; }
	bool GetStateBool(const char *, const char *) const override { return false; }
	int GetStateInt(const char *, const char *) const override { return 0; }
	float GetStateFloat(const char *, const char *) const override { return 0.0f; }
	void StateChanged(int, bool) override {}
	const char *Activate(bool, int) override { return ""; }
	void Trigger(int) override {}
	void ReadFromDemoFile(axDemoFile *) override {}
	void WriteToDemoFile(axDemoFile *) const override {}
	bool WriteToSaveGame(axFile *) const override { return true; }
	bool ReadFromSaveGame(axFile *) override { return true; }
	void SetKeyBindingNames() override {}
	void SetCursor(float, float) override {}
	float CursorX() override { return 0.0f; }
	float CursorY() override { return 0.0f; }

	std::vector<int> redraws;
	std::function<void()> draw;

private:
	axDict state;
};

#endif
