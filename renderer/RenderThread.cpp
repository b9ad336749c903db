#include "renderer/RenderThread.h"

#include <atomic>

#include "platform/GLimp.h"
#include "platform/RenderThread.h"
#include "renderer/BackEnd.h"
#include "renderer/GLConfig.h"
#include "renderer/ImageBackgroundLoad.h"
#include "renderer/ImageManager.h"

namespace {

// False from the hand-off of a frame until the back end has run it.
std::atomic<bool> renderThreadDone{true};

}

void R_HandOffFrame() {
	if (!glConfig.isInitialized) {
		return;
	}
	if (!glimpRenderThreadEnabled) {
		RB_ExecuteBackEndCommands();
		return;
	}
	// The previous frame must be finished before the next one goes over.
	R_WaitRenderThreadDone();
	R_ServiceBackgroundImageReads();
	renderThreadDone = false;
	Sys_StartRenderThread();
	Sys_TriggerEvent(TRIGGER_EVENT_FRAME_READY);
	Sys_WaitForEvent(TRIGGER_EVENT_FRAME_TAKEN);
}

void R_RenderThreadFrame() {
	Sys_WaitForEvent(TRIGGER_EVENT_FRAME_READY);
	// The stop request wakes the thread without a frame; the events of a
	// frame are raised only for one, so none is left standing for the next.
	if (renderThreadDone) {
		return;
	}
	// The main thread waits for the frame to be taken, so it queues no
	// image work meanwhile.
	imageManager->RunDeferredImageWork();
	Sys_TriggerEvent(TRIGGER_EVENT_FRAME_TAKEN);
	RB_ExecuteBackEndCommands();
	renderThreadDone = true;
	Sys_TriggerEvent(TRIGGER_EVENT_BACKEND_DONE);
}

void R_WaitRenderThreadDone() {
	while (!renderThreadDone) {
		Sys_WaitForEvent(TRIGGER_EVENT_BACKEND_DONE);
	}
}
