// The frame cycle: the command list of a frame, its crops and captures.
#include "renderer/frontend/RenderSystemLocal.h"

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "framework/DemoFile.h"
#include "framework/EventLoop.h"
#include "platform/GLimp.h"
#include "renderer/FrameCounters.h"
#include "renderer/FrameData.h"
#include "renderer/GLConfig.h"
#include "renderer/image/ImageFiles.h"
#include "renderer/image/ImageManager.h"
#include "renderer/RenderCVars.h"
#include "renderer/RenderMemory.h"
#include "renderer/RenderThread.h"
#include "renderer/VertexCache.h"
#include "renderer/backend/BackEnd.h"
#include "renderer/backend/BackEndCVars.h"
#include "renderer/frontend/BackEndSelect.h"
#include "renderer/frontend/FrameReport.h"
#include "renderer/frontend/RenderCommands.h"
#include "renderer/gui/GuiModel.h"
#include "renderer/scene/RenderDemo.h"

// Carries a frame from BeginFrame, which sets the window size, the bottom of the crop stack and
// the set-buffer command, to an ending that appends the swap command and has the list run here or
// on the render thread. In between, crops and captures first turn the pending 2-D drawing into a
// view, so that it lands in the crop it was drawn under and ahead of later commands. The size in
// glConfig is replaced for the frame and put back by the ending, so each begun frame must be ended
// before the next begins.
static axCVar r_screenFraction("r_screenFraction", "100", CVAR_RENDERER | CVAR_INTEGER | CVAR_STATIC,
	"for testing fill rate, the resolution of the entire screen can be changed");

namespace {

// A locked scene draws unscissored; the setting comes back when unlocked.
void FollowLockedSurfaces() {
	static bool scissorBeforeLock = true;
	if (!r_lockSurfaces.IsModified()) {
		return;
	}
	// Cleared so that one change is handled once. Otherwise the next frame would save the scissor
	// setting already turned off, and unlocking would leave it off.
	r_lockSurfaces.ClearModified();
	if (r_lockSurfaces.GetBool()) {
		scissorBeforeLock = r_useScissor.GetBool();
		r_useScissor.SetBool(false);
	} else {
		r_useScissor.SetBool(scissorBeforeLock);
	}
}

// The percentage of the window a frame renders in: 1 to 100, since a crop
// cannot be empty nor larger than the window.
int ScreenFraction() {
	const int fraction = r_screenFraction.GetInteger();
	if (fraction >= 1 && fraction <= 100) {
		return fraction;
	}
	const int clamped = fraction < 1 ? 1 : 100;
	common->Printf("r_screenFraction %i is out of range, set to %i\n", fraction, clamped);
	// Writing the value back keeps the message from repeating every frame: 150 becomes 100, and 0
	// becomes 1.
	r_screenFraction.SetInteger(clamped);
	return clamped;
}

void ShowDemoWrite(const char *line) {
	if (r_showDemo.GetBool()) {
		common->Printf("%s", line);
	}
}

// A played demo's frame ends where the recorded one did. A capture's
// redraws of the frame (one a tile and a blend) end none: each would play
// back as a frame more, and the demo would lag behind the game.
void WriteEndFrameRecord() {
	// screenshotActive is tested first, so during a capture R_BeginDemoRecord is not even called.
	if (!renderSystemLocal.screenshotActive && R_BeginDemoRecord(DC_END_FRAME)) {
		ShowDemoWrite("write DC_END_FRAME\n");
	}
}

}

void axRenderSystemLocal::BeginFrame(int windowWidth, int windowHeight) {
	if (!glConfig.isInitialized) {
		return;
	}
	FollowLockedSurfaces();
	SetbackEndRenderer();
	// 2-D drawing from before the frame belongs to no frame; a screen
	// fraction's crop would otherwise draw it.
	guiDrawModel->Clear();
	// The width alone decides; the height is then taken as it stands.
	if (forcedViewSize[0] != 0) {
		windowWidth = forcedViewSize[0];
		windowHeight = forcedViewSize[1];
	}
	// Slot 0 is the whole window and the base every later crop is measured in. Setting the index
	// to 0 also drops crops left open by the frame before.
	cropStack[0] = {0, 0, windowWidth, windowHeight};
	currentRenderCrop = 0;
	// Saved before being overwritten below, for the ending to put back.
	savedVidWidth = glConfig.windowWidth;
	savedVidHeight = glConfig.windowHeight;
	glConfig.windowWidth = windowWidth;
	glConfig.windowHeight = windowHeight;
	// Must follow the new window size and slot 0, because CropRenderSize scales by the current
	// crop and limits by glConfig. At 50 percent of a 1280 x 960 window it is asked for 320 x 240
	// virtual units, which makes a crop of 640 x 480 pixels.
	const int fraction = ScreenFraction();
	if (fraction != 100) {
		CropRenderSize(static_cast<int>(fraction * SCREEN_WIDTH * 0.01f), static_cast<int>(fraction * SCREEN_HEIGHT * 0.01f),
			false, false);
	}
	guiNestingDepth = 0;
	frameNumber++;
	frameTimeSeconds = static_cast<float>(eventLoop->Milliseconds()) * 0.001f;
	auto *cmd = static_cast<setBufferCommand_t *>(R_AppendRenderCommand(sizeof(setBufferCommand_t)));
	cmd->commandId = RC_SET_BUFFER;
	cmd->buffer = r_frontBuffer.GetBool() ? DB_FRONT : DB_BACK;
	cmd->frameNumber = frameNumber;
}

void axRenderSystemLocal::SetFrameTime(int milliseconds) {
	frameTimeSeconds = static_cast<float>(milliseconds) * 0.001f;
}

// The model is emptied once queued, or the next call would draw the same batches again.
void axRenderSystemLocal::EmitGuiModel() {
	guiDrawModel->EmitFullScreen();
	guiDrawModel->Clear();
}

// The 2-D drawing is queued first, so it lies over the views already on the list and still comes
// before the swap.
void axRenderSystemLocal::FinishFrameCommands(int *frontEndMsec) {
	EmitGuiModel();
	if (frontEndMsec) {
		*frontEndMsec = frameCounters.frontEndMsec;
	}
	// This sets the counters back to 0, so the caller's milliseconds have to be read before it.
	R_ReportFrameCounters();
	R_CheckGammaSettings();
	GL_CheckErrors();
	// With the render thread the hand-off does it, once the back end is idle.
	if (!glimpRenderThreadEnabled) {
		R_SyncLightModelCVars();
	}
	auto *cmd = R_AppendRenderCommand(sizeof(renderCommand_t));
	cmd->commandId = RC_SWAP_BUFFERS;
}

// The list is started anew even when r_skipBackEnd keeps it from running, so skipped frames do not
// pile up commands. The time is then 0, not the backEnd.msec of an earlier run.
int axRenderSystemLocal::ExecuteCommandsInline() {
	const bool run = !r_skipBackEnd.GetBool();
	if (run) {
		RB_ExecuteBackEndCommands(frameData->commandHead);
	}
	R_ResetCommandList();
	return run ? backEnd.msec : 0;
}

void axRenderSystemLocal::EndFrame(int *frontEndMsec, int *backEndMsec) {
	if (!glConfig.isInitialized) {
		return;
	}
	// A requested capture turns this ending into a readback. Both fields are cleared before the
	// call, so the request serves one frame only.
	if (captureBuffer) {
		const int *rect = captureRect;
		unsigned char *buffer = captureBuffer;
		captureRect = nullptr;
		captureBuffer = nullptr;
		EndFrameRect(rect, buffer, frontEndMsec, backEndMsec);
		return;
	}
	FinishFrameCommands(frontEndMsec);
	int msec;
	if (glimpRenderThreadEnabled) {
		msec = R_HandOffFrameToRenderThread(nullptr, nullptr);
	} else {
		msec = ExecuteCommandsInline();
		R_ToggleFrameDataUnlessLocked();
		vertexCache.EndFrame();
	}
	if (backEndMsec) {
		*backEndMsec = msec;
	}
	WriteEndFrameRecord();
	// Without this the next BeginFrame would save a forced or passed-in size as the window's own.
	glConfig.windowWidth = savedVidWidth;
	glConfig.windowHeight = savedVidHeight;
}

void axRenderSystemLocal::EndFrameReadback(unsigned char *rgba, int *frontEndMsec, int *backEndMsec) {
	if (!rgba) {
		EndFrame(frontEndMsec, backEndMsec);
		return;
	}
	if (!glConfig.isInitialized) {
		return;
	}
	// The current crop is what gets read, so rgba needs room for 4 bytes for each of its pixels.
	const renderCrop_t &crop = CurrentCrop();
	const int rect[4] = {crop.x, crop.y, crop.width, crop.height};
	EndFrameRect(rect, rgba, frontEndMsec, backEndMsec);
}

void axRenderSystemLocal::EndFrameRect(const int *rect, unsigned char *rgba, int *frontEndMsec, int *backEndMsec) {
	FinishFrameCommands(frontEndMsec);
	int msec = 0;
	if (glimpRenderThreadEnabled) {
		msec = R_HandOffFrameToRenderThread(rect, rgba);
	} else {
		// Read before the list's swap: the buffer is undefined after it.
		if (!r_skipBackEnd.GetBool()) {
			RB_ExecuteBackEndCommands(frameData->commandHead, rect, rgba);
			msec = backEnd.msec;
		}
		R_ResetCommandList();
		R_ToggleFrameDataUnlessLocked();
		vertexCache.EndFrame();
	}
	if (backEndMsec) {
		*backEndMsec = msec;
	}
	WriteEndFrameRecord();
	// Put back as EndFrame does, so the next frame saves the window's size.
	glConfig.windowWidth = savedVidWidth;
	glConfig.windowHeight = savedVidHeight;
}

void axRenderSystemLocal::CropRenderSize(int width, int height, bool makePowerOfTwo, bool forceDimensions) {
	if (!glConfig.isInitialized) {
		return;
	}
	// Queued before the crop changes, since EmitFullScreen places the drawing in the crop current
	// at the time.
	EmitGuiModel();
	if (width < 1 || height < 1) {
		common->Error("CropRenderSize: bad sizes");
	}
	if (axDemoFile *demo = R_BeginDemoRecord(DC_CROP_RENDER)) {
		demo->WriteInt(width);
		demo->WriteInt(height);
		demo->WriteInt(makePowerOfTwo ? 1 : 0);
		ShowDemoWrite("write DC_CROP_RENDER\n");
	}
	// Unless forced, the size is in virtual units and is scaled by the current crop. The
	// viewport's bounds are inclusive, hence the + 1; only its size is used, not its position.
	if (!forceDimensions) {
		const axScreenRect viewport = R_ViewportForRect(CurrentCrop(), 0, 0, width, height);
		width = viewport.x2 - viewport.x1 + 1;
		height = viewport.y2 - viewport.y1 + 1;
	}
	if (makePowerOfTwo) {
		width = R_PowerOfTwoCropSize(width);
		height = R_PowerOfTwoCropSize(height);
	}
	// Halving, not clamping, keeps a power of two one: 1024 in a window 800 wide becomes 512.
	// Forced sizes are limited too.
	while (width > glConfig.windowWidth) {
		width >>= 1;
	}
	while (height > glConfig.windowHeight) {
		height >>= 1;
	}
	// Slot 0 holds the window, so of the 8 slots 7 are left for nested crops.
	if (currentRenderCrop == MAX_RENDER_CROPS - 1) {
		common->Error("axRenderSystemLocal::CropRenderSize: currentRenderCrop == MAX_RENDER_CROPS");
	}
	currentRenderCrop++;
	// Every pushed crop starts at the window's origin, whatever crop it is nested in.
	cropStack[currentRenderCrop] = {0, 0, width, height};
}

void axRenderSystemLocal::UnCrop() {
	if (!glConfig.isInitialized) {
		return;
	}
	if (currentRenderCrop < 1) {
		common->Error("axRenderSystemLocal::UnCrop: currentRenderCrop < 1");
	}
	// As with pushing a crop, the drawing made inside it must be queued while it is still current.
	EmitGuiModel();
	currentRenderCrop--;
	if (R_BeginDemoRecord(DC_UNCROP)) {
		ShowDemoWrite("write DC_UNCROP\n");
	}
}

// Only queues the copy: the image gets its pixels when the back end reaches the command, after the
// views queued before it. The pending 2-D drawing is emitted first so that the copy contains it.
void axRenderSystemLocal::CaptureRenderToImage(const char *imageName) {
	if (!glConfig.isInitialized) {
		return;
	}
	EmitGuiModel();
	if (axDemoFile *demo = R_BeginDemoRecord(DC_CAPTURE_RENDER)) {
		demo->WriteHashString(imageName);
		if (r_showDemo.GetBool()) {
			common->Printf("write DC_CAPTURE_RENDER: %s\n", imageName);
		}
	}
	axImage *image = imageManager->ImageFromFile(imageName, TF_DEFAULT, true, TR_REPEAT, TD_DEFAULT);
	const renderCrop_t &crop = CurrentCrop();
	auto *cmd = static_cast<copyRenderCommand_t *>(R_AppendRenderCommand(sizeof(copyRenderCommand_t)));
	cmd->commandId = RC_COPY_RENDER;
	cmd->x = crop.x;
	cmd->y = crop.y;
	cmd->imageWidth = crop.width;
	cmd->imageHeight = crop.height;
	cmd->image = image;
	guiDrawModel->Clear();
}

// Runs the frame's commands so far without queueing a swap, then reads the current crop back; the
// frame can go on afterwards with a new list. The unnamed flag has no effect: alpha is written as
// 255 for every pixel.
void axRenderSystemLocal::CaptureRenderToFile(const char *fileName, bool) {
	if (!glConfig.isInitialized) {
		return;
	}
	const renderCrop_t crop = CurrentCrop();
	EmitGuiModel();
	const int rect[4] = {crop.x, crop.y, crop.width, crop.height};
	const int count = crop.width * crop.height;
	// The render thread reads 4 bytes a pixel, this thread 3; rows are packed.
	const int bytesPerPixel = glimpRenderThreadEnabled ? 4 : 3;
	auto *pixels = static_cast<unsigned char *>(R_StaticAlloc(count * bytesPerPixel));
	if (glimpRenderThreadEnabled) {
		// The loop below reads the pixels at once, so the hand-off must have filled them by the
		// time it returns.
		R_HandOffFrameToRenderThread(rect, pixels);
	} else {
		ExecuteCommandsInline();
		RB_ReadPixelsRGB(rect, pixels);
	}
	// A second buffer, since the source may have 3 bytes a pixel and R_WriteTGA is given 4. A 640
	// x 480 crop takes 921600 bytes as RGB and 1228800 as RGBA.
	auto *rgba = static_cast<unsigned char *>(R_StaticAlloc(count * 4));
	for (int i = 0; i < count; i++) {
		const unsigned char *from = pixels + i * bytesPerPixel;
		rgba[i * 4 + 0] = from[0];
		rgba[i * 4 + 1] = from[1];
		rgba[i * 4 + 2] = from[2];
		rgba[i * 4 + 3] = 255;
	}
	R_WriteTGA(fileName, rgba, crop.width, crop.height, true);
	R_StaticFree(rgba);
	R_StaticFree(pixels);
}
