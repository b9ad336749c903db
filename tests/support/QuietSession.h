#ifndef VORN3_TESTS_SUPPORT_QUIETSESSION_H
#define VORN3_TESTS_SUPPORT_QUIETSESSION_H

#include "framework/Session.h"

// A session that does nothing; tests derive from it to watch or steer one
// operation.
class axQuietSession : public axSession {
public:
	void Init() override {}
	void Shutdown() override {}
	void StartMenu(bool) override {}
	void Frame() override {}
	void RunGuiFrameEvents() override {}
	void UpdateScreen(bool) override {}
	void PacifierUpdate() override {}
	void Stop() override {}
	bool ProcessEvent(const sysEvent_t *) override { return false; }
	bool IsMultiplayer() override { return false; }
	const char *GetCurrentMapName() override { return ""; }
	void TimeHitch(int) override {}
	int GetSaveGameVersion() override { return saveGameVersion; }

	int saveGameVersion = 17;
};

#endif
