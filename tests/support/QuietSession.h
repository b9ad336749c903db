// axQuietSession: a session that does nothing, for tests to watch or steer one operation.
#ifndef VORN3_TESTS_SUPPORT_QUIETSESSION_H
#define VORN3_TESTS_SUPPORT_QUIETSESSION_H

#include "framework/Session.h"

// A session that does nothing; tests derive from it to watch or steer one
// operation.
class axQuietSession : public axSession {
public:
	void Init() override {}
	void Shutdown() override {}
	void Stop() override {}
	void UpdateScreen(bool) override {}
	void PacifierUpdate() override {}
	void Frame() override {}
	bool IsMultiplayer() override { return false; }
	bool ProcessEvent(const sysEvent_t *) override { return false; }
	void StartMenu(bool) override {}
	void SetGUI(axUserInterface *, HandleGuiCommand_t) override {}
	void RunGuiFrameEvents() override {}
	const char *MessageBox(msgBoxType_t, const char *, const char *, bool, const char *, const char *,
		bool) override {
		return nullptr;
	}
	void StopMessageBox() override {}
	void DownloadProgressBox(downloadJob_t *, const char *, int, int) override {}
	void SetPlayingSoundWorld() override {}
	void TimeHitch(int) override {}
	const char *GetCurrentMapName() override { return ""; }
	int GetSaveGameVersion() override { return saveGameVersion; }
	void DrawFrameNow(unsigned char *, bool) override {}
	void ExitMenu() override {}

	int saveGameVersion = 17;
};

#endif
