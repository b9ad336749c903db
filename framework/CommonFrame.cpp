// The engine's frame and the asynchronous tics run between frames.
#include "framework/CommonLocal.h"

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/EventLoop.h"
#include "framework/services/NetworkFront.h"
#include "framework/UsercmdGen.h"
#include "framework/session/Session.h"
#include "lib/core/Exception.h"
#include "platform/Input.h"
#include "platform/Threads.h"
#include "framework/services/SoundSystem.h"

volatile int32_t com_ticNumber = 0;
int32_t com_frameTime = 0;
int32_t com_frameCounter = 0;
int32_t com_timeGameFrame = 0;
int32_t com_timeGameDraw = 0;
int32_t com_timeFrontEnd = 0;
int32_t com_timeBackEnd = 0;

int32_t com_lastTicMsec = 0;
// The tic length of the last run of Async.
static int32_t com_ticLengthMsec = COM_TIC_MSEC;
static int32_t com_speedsLastMsec = 0;

namespace {

// The length of one tic by the time scale.
int TicMsec() {
	if (!com_preciseTic.GetBool()) {
		return COM_TIC_MSEC;
	}
	const float scale = com_timescale.GetFloat();
	if (scale == 1.0f) {
		return COM_TIC_MSEC;
	}
	const int ticMsec = static_cast<int>(COM_TIC_MSEC / scale);
	return ticMsec < 1 ? 1 : ticMsec;
}

}

void axCommonLocal::Frame() {
	// The command line has run once the buffer it filled is empty, before
	// this frame's input adds to it.
	if (commandLineRunning && !cmdSystem->HasWaitingText()) {
		commandLineRunning = false;
	}
	try {
		Sys_GenerateEvents();
		SaveArchivedSettings();
		if (com_forceGenericSIMD.IsModified()) {
			SelectSIMDProcessor();
		}
		eventLoop->RunEventLoop(true);
		com_frameTime = com_ticNumber * COM_TIC_MSEC;
		networkFront->RunFrame();

		if (!networkFront->IsActive()) {
			session->Frame();
			session->UpdateScreen(false);
		} else if (cvarSystem->GetCVarInteger("net_serverDedicated") != 1) {
			session->RunGuiFrameEvents();
			session->UpdateScreen(false);
		}

		if (com_speeds.GetBool()) {
			const int32_t now = static_cast<int32_t>(Sys_Milliseconds());
			Printf("frame:%i all:%3i gfr:%3i rf:%3i bk:%3i\n", com_frameCounter, now - com_speedsLastMsec,
				com_timeGameFrame, com_timeFrontEnd, com_timeBackEnd);
			com_speedsLastMsec = now;
			com_timeGameFrame = 0;
			com_timeGameDraw = 0;
		}
		com_frameCounter++;
	} catch (axException &) {
		// A drop error ends only this frame.
	}
}

void axCommonLocal::GUIFrame(bool execCmd, bool network) {
	Sys_GenerateEvents();
	eventLoop->RunEventLoop(execCmd);
	com_frameTime = com_ticNumber * COM_TIC_MSEC;
	if (network) {
		networkFront->RunFrame();
	}
	session->Frame();
	session->UpdateScreen(false);
}

uint32_t axCommonLocal::AsyncTimerCallback(uint32_t, void *) {
	common->Async();
	Sys_TriggerEvent(TRIGGER_EVENT_TIC);
	return commonLocal.NextTicDelay(static_cast<int32_t>(Sys_Milliseconds()));
}

uint32_t axCommonLocal::NextTicDelay(int32_t now) const {
	// Measured from the last tic run, on the clock Async reads: a wait never
	// exceeds one tic, whatever the time scale made of the tic count. The
	// length is the one Async used, since the variables may be gone once
	// shutdown began.
	const int32_t delay = com_lastTicMsec + com_ticLengthMsec - now;
	return delay < 1 ? 1 : static_cast<uint32_t>(delay);
}

void axCommonLocal::Async() {
	if (isShuttingDown) {
		return;
	}
	RunDueTics(static_cast<int32_t>(Sys_Milliseconds()));
}

void axCommonLocal::RunDueTics(int32_t now) {
	if (com_lastTicMsec == 0) {
		com_lastTicMsec = now - COM_TIC_MSEC;
	}
	const int ticMsec = TicMsec();
	com_ticLengthMsec = ticMsec;
	if (!com_preciseTic.GetBool()) {
		SingleAsyncTic();
		com_lastTicMsec = now;
		return;
	}
	// After a stall at normal time no more than ten tics are made up.
	if (com_timescale.GetFloat() == 1.0f && now > com_lastTicMsec + 10 * COM_TIC_MSEC) {
		com_lastTicMsec = now - 10 * COM_TIC_MSEC;
	}
	while (com_lastTicMsec + ticMsec <= now) {
		SingleAsyncTic();
		com_lastTicMsec += ticMsec;
	}
}

void axCommonLocal::SingleAsyncTic() {
	Sys_EnterCriticalSection(CRITICAL_SECTION_ZERO);
	if (usercmdGen && com_asyncInput.GetBool()) {
		usercmdGen->GenerateTicUsercmd();
	}
	switch (com_asyncSound.GetInteger()) {
	case 1:
	case 2:
		soundSystem->AsyncUpdate(static_cast<int>(Sys_Milliseconds()));
		break;
	case 3:
		soundSystem->AsyncUpdateWrite(static_cast<int>(Sys_Milliseconds()));
		break;
	default:
		break;
	}
	com_ticNumber = com_ticNumber + 1;
	Sys_LeaveCriticalSection(CRITICAL_SECTION_ZERO);
}
