// The render thread's loop, its start and stop, and the signals that hand
// each frame over.
#include "platform/RenderThread.h"

#include <SDL.h>
#include <SDL_thread.h>
#include <mutex>

#include "framework/Common.h"
#include "platform/GLimp.h"
#include "platform/Terminal.h"

namespace {

constexpr const char *RENDER_THREAD_NAME = "render_thread";

sysThreadInfo_t sys_renderThreadInfo;
// Written by one thread and read by the other only across the signal
// events, which order the accesses.
bool sys_renderThreadFinished;
bool sys_renderThreadStop;
// Held by the start until it has printed, so that the console is not
// printed to from both threads at once.
std::mutex startPrintLock;
sysRenderThreadWork_t renderThreadFrame = nullptr;
sysRenderThreadWork_t renderThreadWaitDone = nullptr;

int Sys_RenderThreadMain(void *) {
	sys_renderThreadFinished = false;
	startPrintLock.lock();
	startPrintLock.unlock();
	Sys_Printf("[Morrow]: Enter vorn3 render thread -> %s\n", Sys_GetThreadName());
	GLimp_ActivateContext();
	do {
		renderThreadFrame();
	} while (!sys_renderThreadStop);
	GLimp_DeactivateContext();
	Sys_Printf("[Morrow]: Leave vorn3 render thread -> %s\n", RENDER_THREAD_NAME);
	sys_renderThreadFinished = true;
	Sys_TriggerEvent(TRIGGER_EVENT_RENDER_FINISHED);
	return 0;
}

}

void Sys_SetRenderThreadWork(sysRenderThreadWork_t frame, sysRenderThreadWork_t waitDone) {
	renderThreadFrame = frame;
	renderThreadWaitDone = waitDone;
}

void Sys_StartRenderThread() {
	if (!glimpRenderThreadEnabled || sys_renderThreadInfo.threadHandle) {
		return;
	}
	GLimp_DeactivateContext();
	sys_renderThreadStop = false;
	std::lock_guard<std::mutex> printing(startPrintLock);
	Sys_CreateThread(Sys_RenderThreadMain, common, sys_renderThreadInfo, RENDER_THREAD_NAME);
	common->Printf("[Morrow]: Render thread start -> %lu(%s)\n",
		static_cast<unsigned long>(reinterpret_cast<uintptr_t>(sys_renderThreadInfo.threadHandle)), RENDER_THREAD_NAME);
}

void Sys_StopRenderThread() {
	if (!glimpRenderThreadEnabled || !sys_renderThreadInfo.threadHandle) {
		return;
	}
	renderThreadWaitDone();
	sys_renderThreadStop = true;
	Sys_TriggerEvent(TRIGGER_EVENT_FRAME_READY);
	Sys_DestroyThread(sys_renderThreadInfo);
	while (!sys_renderThreadFinished) {
		Sys_WaitForEvent(TRIGGER_EVENT_RENDER_FINISHED);
	}
	GLimp_ActivateContext();
	common->Printf("[Morrow]: Render thread shutdown -> %s\n", RENDER_THREAD_NAME);
}

bool Sys_IsRenderThread() {
	if (!sys_renderThreadInfo.threadHandle) {
		return false;
	}
	return SDL_ThreadID() == sys_renderThreadInfo.threadId;
}

const sysThreadInfo_t *Sys_RenderThreadInfo() {
	return &sys_renderThreadInfo;
}
