#include "framework/CommonLocal.h"
#include "framework/Session.h"

#include "framework/Common.h"
#include "framework/Console.h"
#include "framework/KeyInput.h"
#include "network/AsyncNetwork.h"
#include "platform/Input.h"
#include "platform/Threads.h"
#include "renderer/RenderSystem.h"
#include "sound/SoundSystem.h"

// The session's least form: no menu and no game, so a frame only waits for
// its tic and draws the console over an empty screen; events go to the
// console first, and key presses it leaves to their bindings.
class axSessionLocal : public axSession {
public:
	// The menu's sound world, heard while no game plays.
	void Init() override {
		menuSoundWorld = soundSystem->AllocSoundWorld(nullptr);
		soundSystem->SetPlayingSoundWorld(menuSoundWorld);
	}
	void Shutdown() override {
		if (soundSystem->GetPlayingSoundWorld() == menuSoundWorld) {
			soundSystem->SetPlayingSoundWorld(nullptr);
		}
		delete menuSoundWorld;
		menuSoundWorld = nullptr;
	}
	void StartMenu(bool) override {}
	void Frame() override;
	void RunGuiFrameEvents() override {}
	void UpdateScreen(bool outOfSequence) override;
	void PacifierUpdate() override {}
	void Stop() override {}
	bool ProcessEvent(const sysEvent_t *event) override {
		if (console->ProcessEvent(event, false)) {
			return true;
		}
		return event->type == SE_KEY && event->value2 && axKeyInput::ExecuteBinding(event->value);
	}
	bool IsMultiplayer() override { return axAsyncNetwork::IsActive(); }
	const char *GetCurrentMapName() override { return ""; }
	void TimeHitch(int msec) override { timeHitch += msec; }
	int GetSaveGameVersion() override { return saveGameVersion; }

private:
	int lastTic = -1;
	axSoundWorld *menuSoundWorld = nullptr;
	// Milliseconds of stalls since the game tics last caught up.
	int timeHitch = 0;
	// The session writes this version and reads 16 and 17.
	int saveGameVersion = 17;
};

void axSessionLocal::Frame() {
	// Frames follow the tics: wait until one has run since the last frame.
	if (common->IsInitialized()) {
		while (com_ticNumber == lastTic) {
			Sys_WaitForEvent(TRIGGER_EVENT_TIC);
		}
	}
	lastTic = com_ticNumber;
}

void axSessionLocal::UpdateScreen(bool) {
	renderSystem->BeginFrame(renderSystem->GetScreenWidth(), renderSystem->GetScreenHeight());
	console->Draw(false);
	renderSystem->EndFrame(nullptr, nullptr);
}

static axSessionLocal sessionLocalObject;
axSession *const sessionLocal = &sessionLocalObject;
