// The frame hand-off between the main thread and the render thread.
#include "renderer/RenderThread.h"

#include <atomic>

#include "platform/GLimp.h"
#include "platform/RenderThread.h"
#include "renderer/FrameData.h"
#include "renderer/image/ImageBackgroundLoad.h"
#include "renderer/image/ImageManager.h"
#include "renderer/RenderCVars.h"
#include "renderer/VertexCache.h"
#include "renderer/backend/BackEnd.h"
#include "renderer/backend/BackEndCVars.h"
#include "renderer/frontend/RenderCommands.h"

namespace {

// False from the hand-off of a frame until the back end has run it.
std::atomic<bool> renderThreadDone{true};
// What the render thread takes; written only before the frame-ready event.
// The list's head, not its set: under r_lockSurfaces the set is not
// toggled, and the main thread's new list leaves the handed-over one intact.
const renderCommand_t *publishedCommands = nullptr;
// The vertex cache's temporary set the frame filled.
int publishedVertexFrame = 0;
const int *readbackRect = nullptr;
unsigned char *readbackBuffer = nullptr;

// The platform's render thread runs the frames below; only the hand-off in
// this file starts it, so the work is set wherever the thread can run.
const bool renderThreadWorkSet = (Sys_SetRenderThreadWork(R_RenderThreadFrame, R_WaitRenderThreadDone), true);

}

int R_HandOffFrameToRenderThread(const int *rect, unsigned char *buffer) {
	// The previous frame's set is the one the toggle below makes current.
	R_WaitRenderThreadDone();
	// Read before the thread runs the next list and writes it again.
	int msec = backEnd.msec;
	R_ServiceBackgroundImageReads();
	R_SyncLightModelCVars();
	publishedCommands = frameData->commandHead;
	publishedVertexFrame = vertexCache.tempIndex;
	readbackRect = rect;
	readbackBuffer = buffer;
	renderThreadDone = false;
	Sys_StartRenderThread();
	Sys_TriggerEvent(TRIGGER_EVENT_FRAME_READY);
	Sys_WaitForEvent(TRIGGER_EVENT_FRAME_TAKEN);
	if (buffer) {
		R_WaitRenderThreadDone();
		msec = backEnd.msec;
	}
	if (r_lockSurfaces.GetBool()) {
		R_ResetCommandList();
	} else {
		R_ToggleFrameData();
	}
	vertexCache.EndFrame();
	return msec;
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
	vertexCache.UploadFrameBuffer(publishedVertexFrame);
	RB_ExecuteBackEndCommands(r_skipBackEnd.GetBool() ? nullptr : publishedCommands, readbackRect, readbackBuffer);
	vertexCache.ReleaseFrameBuffers(publishedVertexFrame);
	readbackBuffer = nullptr;
	readbackRect = nullptr;
	renderThreadDone = true;
	Sys_TriggerEvent(TRIGGER_EVENT_BACKEND_DONE);
}

void R_WaitRenderThreadDone() {
	while (!renderThreadDone) {
		Sys_WaitForEvent(TRIGGER_EVENT_BACKEND_DONE);
	}
}
