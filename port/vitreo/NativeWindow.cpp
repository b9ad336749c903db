// The window or own screen with its OpenGL ES 2 context: the settings'
// display values, screen modes, opening, closing and the pointer.
#include "port/vitreo/NativeWindow.h"

#include <algorithm>
#include <cstdlib>

#include "port/vitreo/DriverInfo.h"
#include "port/vitreo/Egl.h"
#include "port/vitreo/LibOptions.h"
#include "port/vitreo/LibPrint.h"
#include "port/vitreo/Settings.h"
#include "port/vitreo/SystemLibraries.h"

namespace vitreo {

// These globals hold the one window at a time and are shared by the whole file. createNativeWindow
// reads the settings, closes what was open, lets chooseScreenMode fix the size and then opens
// either a window that renders into a bitmap or a window on a screen of its own. Both ways end
// with a current OpenGL ES 2 context. closeNativeWindow releases the objects and nulls their
// pointers, so a non-null pointer means that the object is still to be released.
aos::window_t *windowEGL;
aos::screen_t *screenEGL;
aos::screen_t *customScreen;
aos::bitMap_t *renderBitmap;
aos::glContext_t *ogles_context;
int32_t screenWidth, screenHeight;
int32_t contextWidth, contextHeight;
int16_t useModeRequester;
// Set by chooseScreenMode from the requester and read by OpenFullScreenMode, so the requester has
// to run before the screen opens.
uint32_t requestedModeId;
// The mode the requester shows as selected when it opens.
uint32_t initialModeId;
int16_t showmouse;
int16_t glutWinPositionUse;
int32_t gluWinPositionX, gluWinPositionY;

namespace {

// The asserts below pin the numeric values, so a changed constant stops the build instead of
// quietly altering which messages arrive.
constexpr uint32_t WINDOW_MESSAGES = aos::WINDOW_MSG_NEW_SIZE | aos::WINDOW_MSG_REFRESH |
	aos::WINDOW_MSG_MOUSE_BUTTONS | aos::WINDOW_MSG_MOUSE_MOVE | aos::WINDOW_MSG_CLOSE | aos::WINDOW_MSG_RAW_KEY |
	aos::WINDOW_MSG_EXTENDED_MOUSE;
static_assert(WINDOW_MESSAGES == 0x0800061E, "the window's messages");
constexpr uint32_t WINDOW_FLAGS = aos::WINDOW_FLAG_REPORT_MOUSE | aos::WINDOW_FLAG_ACTIVATE | aos::WINDOW_FLAG_RMB_TRAP;
static_assert(WINDOW_FLAGS == 0x00011200, "the window's flags");

// Callers go on without a return after this call and use pointers that would be null, so they
// depend on endProgram not coming back.
void Guru(const char *line) {
	printLineAndFlush("%s", line);
	printLineAndFlush("Vitreo GURU...");
	endProgram(1);
}

void DebugLine(const char *text) {
	if (egldebug) {
		printLineAndFlush("%s", text);
	}
}

// The display values of the settings file, as they apply to a window.
void ApplyDisplaySettings() {
	const LibSettings &s = libSettings;
	static const int32_t depths[] = {16, 24, 32};
	// Index into depths: the settings file's default of 1 selects 24 bits. A value outside 0 to 2
	// leaves renderbpp as it was, and the switches below treat values out of range the same way.
	if (s.bpp >= 0 && s.bpp <= 2) {
		renderbpp = depths[s.bpp];
	}
	// The requester is used only when the file asks for both lister and fullscreen. With lister 1
	// and fullscreen 0 it is turned off, since a window needs no screen mode.
	if (s.lister == 0) {
		useModeRequester = 0;
	} else if (s.lister == 1 && s.fullscreen == 1) {
		useModeRequester = 1;
	} else if (s.lister == 1 && s.fullscreen == 0) {
		useModeRequester = 0;
		if (!fullScreenFromCall) {
			FullScreenActivated = 0;
		}
	}
	// A choice made by the program's own call outranks the settings file, so the file's value
	// applies only when fullScreenFromCall is clear.
	if (!fullScreenFromCall && (s.fullscreen == 0 || s.fullscreen == 1)) {
		FullScreenActivated = s.fullscreen;
	}
	if (s.vsync == 0 || s.vsync == 1) {
		vsync = s.vsync;
	}
	if (s.egldebug == 0 || s.egldebug == 1) {
		egldebug = static_cast<int16_t>(s.egldebug);
	}
	if (s.gludebug == 0 || s.gludebug == 1) {
		gludebug = static_cast<int16_t>(s.gludebug);
	}
	if (s.keysdebug == 0 || s.keysdebug == 1) {
		keysdebug = static_cast<int16_t>(s.keysdebug);
	}
	if (s.fps == 0) {
		showFPSopenglES = 0;
	} else if (s.fps == 1) {
		// The counter is shown only in a window: fps 1 with fullscreen 1 still gives 0.
		showFPSopenglES = s.fullscreen == 0 ? 1 : 0;
	}
}

void PrintPosition(const char *lead) {
	if (!gludebug) {
		return;
	}
	if (!glutWinPositionUse) {
		printLineAndFlush("%sglutWinPositionUse disable..", lead);
		return;
	}
	printLineAndFlush("%sglutWinPositionUse enable..", lead);
	printAndFlush("%sgluWinPositionX == %d\n", lead, gluWinPositionX);
	printAndFlush("%sgluWinPositionY == %d\n", lead, gluWinPositionY);
}

// Centred on the screen, or at 0 when larger than it.
int32_t Centre(int32_t screen, int32_t side) {
	// A side of 800 on a screen of 1920 starts at 560. A side of 1280 on 1024 would give -128 and
	// is held at 0.
	return std::max(0, (screen - side) / 2);
}

aos::window_t *OpenWindow(const LibContext *context, const char *title, int32_t width, int32_t height,
	bool fullScreen) {
	// A position set through the GLUT emulation replaces the centring for both axes, on a screen
	// of its own as well. Otherwise screenWidth and screenHeight must already describe the screen
	// the window opens on.
	const int32_t left = glutWinPositionUse ? gluWinPositionX : Centre(screenWidth, width);
	const int32_t top = glutWinPositionUse ? gluWinPositionY : Centre(screenHeight, height);
	// One value switches the drag bar and the depth, size and close gadgets together: a
	// full-screen window is borderless and has none of them.
	const uintptr_t gadgets = fullScreen ? 0 : 1;
	const aos::tag_t tags[] = {
		{aos::WINDOW_SCREEN, reinterpret_cast<uintptr_t>(fullScreen ? customScreen : nullptr)},
		{aos::WINDOW_TITLE, reinterpret_cast<uintptr_t>(fullScreen ? nullptr : title)},
		{aos::WINDOW_BORDERLESS, fullScreen ? 1u : 0u},
		{aos::WINDOW_ACTIVATE, 1},
		{aos::WINDOW_RMB_TRAP, 1},
		{aos::WINDOW_SIMPLE_REFRESH, 1},
		{aos::WINDOW_REPORT_MOUSE, 1},
		{aos::WINDOW_DRAG_BAR, gadgets},
		{aos::WINDOW_DEPTH_GADGET, gadgets},
		{aos::WINDOW_SIZE_GADGET, gadgets},
		{aos::WINDOW_CLOSE_GADGET, gadgets},
		{aos::WINDOW_MESSAGES, WINDOW_MESSAGES},
		{aos::WINDOW_FLAGS, WINDOW_FLAGS},
		{aos::WINDOW_INNER_WIDTH, static_cast<uintptr_t>(context->width)},
		{aos::WINDOW_INNER_HEIGHT, static_cast<uintptr_t>(context->height)},
		{aos::WINDOW_LEFT, static_cast<uintptr_t>(left)},
		{aos::WINDOW_TOP, static_cast<uintptr_t>(top)},
		{aos::WINDOW_MIN_WIDTH, 100},
		{aos::WINDOW_MIN_HEIGHT, 100},
		{aos::WINDOW_MAX_WIDTH, 2048},
		{aos::WINDOW_MAX_HEIGHT, 2048},
		{aos::WINDOW_BACKFILL, 0},
		{aos::WINDOW_OPTION_A8, 1},
		{aos::TAG_DONE, 0},
	};
	aos::window_t *window = IIntuition->OpenWindowTagList(tags);
	// Failure ends the program here, so the callers use the returned window without checking it.
	if (!window) {
		printAndFlush("ERROR: Could not open window on Lib Vitreo\n");
		printLineAndFlush("Vitreo GURU...");
		endProgram(1);
	}
	return window;
}

aos::glContext_t *CreateContext(aos::tag_t target, int32_t *widthOut, int32_t *heightOut) {
	// The first tag names what is drawn into, a bitmap or a window, and is the only tag the
	// callers choose. The two OUT tags pass pointers, through which the size comes back to the
	// caller's variables.
	const aos::tag_t tags[] = {
		target,
		{aos::GLES_DEPTH_BITS, static_cast<uintptr_t>(renderbpp)},
		{aos::GLES_STENCIL_BITS, static_cast<uintptr_t>(stencilbpp)},
		{aos::GLES_VSYNC, static_cast<uintptr_t>(vsync)},
		{aos::GLES_OPTION_6, 1},
		{aos::GLES_WIDTH_OUT, reinterpret_cast<uintptr_t>(widthOut)},
		{aos::GLES_HEIGHT_OUT, reinterpret_cast<uintptr_t>(heightOut)},
		{aos::GLES_OPTION_12, 1},
		{aos::GLES_OPTION_10, 1},
		{aos::GLES_OPTION_11, 0},
		{aos::TAG_DONE, 0},
	};
	return IOGLES2->CreateContextTags(tags);
}

// The screen size of the default public screen, locked and let go at once.
void ReadPublicScreen(const char *name) {
	screenEGL = IIntuition->LockPubScreen(name);
	if (screenEGL) {
		// The size is copied while the screen is locked, because a public screen may close once
		// the lock is gone.
		screenWidth = screenEGL->width;
		screenHeight = screenEGL->height;
		IIntuition->UnlockPubScreen(name, screenEGL);
	} else {
		// With a size of 0, Centre returns 0 for both axes, so the window opens in the top left
		// corner.
		screenWidth = screenHeight = 0;
	}
}

void ContextMissing(const char *line) {
	// The window, bitmap and context are released through the library interfaces, so this must
	// come before closeSystemLibraries.
	closeNativeWindow();
	closeSystemLibraries();
	DebugLine(line);
	std::exit(1);
}

void OpenWindowMode(LibContext *context, const char *title, int32_t width, int32_t height) {
	// Must run before OpenWindow, which centres on the size read here.
	ReadPublicScreen("Workbench");
	PrintPosition("");
	windowEGL = OpenWindow(context, title, width, height, false);
	setMousePointerVisible(1);
	// The bitmap takes its size from surfaceWidth and surfaceHeight, which chooseScreenMode has
	// set by now. The window's own bitmap is passed as the friend, so that the new one gets a
	// layout suited to copying into the window; the window therefore has to be open first.
	renderBitmap = IGraphics->AllocBitMap(static_cast<uint32_t>(surfaceWidth), static_cast<uint32_t>(surfaceHeight), 0,
		aos::BITMAP_CLEAR, windowEGL->rastPort ? windowEGL->rastPort->bitMap : nullptr);
	if (!renderBitmap) {
		printLineAndFlush("ERROR: Could not allocate the render bitmap");
		ContextMissing("WindowEsMode closed, ogles_context is not present!!");
	}
	// The context draws into the bitmap and not into the window. Its size goes to contextWidth and
	// contextHeight, leaving the record's width and height alone, unlike in full screen.
	ogles_context = CreateContext({aos::GLES_BITMAP, reinterpret_cast<uintptr_t>(renderBitmap)}, &contextWidth,
		&contextHeight);
	IIntuition->ActivateWindow(windowEGL);
	DebugLine("WindowEsMode Initialised");
	// Checked before MakeCurrent; ContextMissing exits, so the lines below always have a context.
	if (!ogles_context) {
		ContextMissing("WindowEsMode closed, ogles_context is not present!!");
	}
	IOGLES2->MakeCurrent(ogles_context);
	DebugLine("WindowEsMode open, ogles_context is present!!");
}

void InvalidMode(int32_t width, int32_t height) {
	printLineAndFlush("Invalid video mode...");
	printAndFlush("ERROR: Could not get the display dimensions = %dX%d/%d \n", width, height, renderbpp);
	Guru("Please choice with a selector 24bit of Detph and retry");
}

// The requester's mode opens at the record's size and the depth; the best
// mode found opens at its own.
aos::screen_t *OpenScreen(uint32_t mode, const LibContext *context, bool sized) {
	// Room for the largest list: the mode, three size tags, two display tags and the end mark make
	// 7. A further tag needs a larger array.
	aos::tag_t tags[7];
	int count = 0;
	tags[count++] = {aos::SCREEN_DISPLAY_ID, mode};
	if (sized) {
		tags[count++] = {aos::SCREEN_WIDTH, static_cast<uintptr_t>(context->width)};
		tags[count++] = {aos::SCREEN_HEIGHT, static_cast<uintptr_t>(context->height)};
		tags[count++] = {aos::SCREEN_DEPTH, static_cast<uintptr_t>(renderbpp)};
	}
	tags[count++] = {aos::SCREEN_SHOW_TITLE, 0};
	tags[count++] = {aos::SCREEN_QUIET, 1};
	tags[count] = {aos::TAG_DONE, 0};
	return IIntuition->OpenScreenTagList(tags);
}

bool OpenFullScreenMode(LibContext *context, const char *title, int32_t width, int32_t height) {
	// The mode picked in the requester stands unless the requester is off; then the best match for
	// the wanted size and depth replaces it.
	uint32_t mode = requestedModeId;
	if (!useModeRequester) {
		ReadPublicScreen(nullptr);
		const aos::tag_t tags[] = {
			{aos::BEST_MODE_NOMINAL_WIDTH, static_cast<uintptr_t>(width)},
			{aos::BEST_MODE_NOMINAL_HEIGHT, static_cast<uintptr_t>(height)},
			{aos::BEST_MODE_DEPTH, static_cast<uintptr_t>(renderbpp)},
			{aos::TAG_DONE, 0},
		};
		mode = IGraphics->BestModeID(tags);
	}
	// InvalidMode ends the program, so no screen is opened with an invalid mode.
	if (mode == aos::INVALID_MODE_ID) {
		InvalidMode(width, height);
	}
	customScreen = OpenScreen(mode, context, useModeRequester != 0);
	// Nothing else has been opened at this point, so the caller can return 0 with nothing to undo.
	if (!customScreen) {
		return false;
	}
	// From here on, positions refer to the new screen, which may differ in size from the one
	// wanted. This has to precede OpenWindow, which centres on these values.
	screenWidth = customScreen->width;
	screenHeight = customScreen->height;
	PrintPosition(" ");
	windowEGL = OpenWindow(context, title, width, height, true);
	setMousePointerVisible(0);
	// Here the context draws straight into the window, and its real size is written into the
	// record itself.
	ogles_context = CreateContext({aos::GLES_WINDOW, reinterpret_cast<uintptr_t>(windowEGL)}, &context->width,
		&context->height);
	DebugLine("FullscreenEsMode Initialised");
	if (!ogles_context) {
		ContextMissing("FullscreenEsMode closed, ogles_context is not present!!");
	}
	IOGLES2->MakeCurrent(ogles_context);
	DebugLine("FullscreeEsMode open, ogles_context is present!!");
	return true;
}

}

int32_t clampWindowSide(int32_t side) {
	return std::clamp(side, 1, 2048);
}

void closeNativeWindow() {
	// The order matters: the context goes before the bitmap or window it draws into, and the
	// window before the screen it lies on, since a screen with open windows can't be closed. Each
	// pointer is nulled afterwards, which makes a second call harmless.
	if (ogles_context && IOGLES2) {
		IOGLES2->DestroyContext(ogles_context);
	}
	ogles_context = nullptr;
	if (renderBitmap && IGraphics) {
		IGraphics->FreeBitMap(renderBitmap);
	}
	renderBitmap = nullptr;
	if (windowEGL && IIntuition) {
		IIntuition->CloseWindow(windowEGL);
	}
	windowEGL = nullptr;
	if (customScreen && IIntuition) {
		IIntuition->CloseScreen(customScreen);
	}
	customScreen = nullptr;
}

// Fixes the surface size in one of two ways. With requester 1 the size, mode and depth come from
// the user's choice; with useModeRequester 0 the size comes from the caller. createNativeWindow
// passes useModeRequester as requester, so for its values 0 and 1 just one of the two blocks runs.
void chooseScreenMode(LibContext *context, int32_t requester, int32_t width, int32_t height) {
	if (requester == 1) {
		const aos::tag_t tags[] = {
			{aos::ASL_TITLE, reinterpret_cast<uintptr_t>("Choose a screenmode (must be a Radeon HD screenmode).")},
			{aos::ASL_MIN_WIDTH, 640},
			{aos::ASL_MIN_HEIGHT, 480},
			{aos::ASL_MIN_DEPTH, 16},
			{aos::ASL_INITIAL_MODE, initialModeId},
			{aos::TAG_DONE, 0},
		};
		// Without the ASL library the request stays null and ends in the same error as a failed
		// allocation.
		aos::screenModeRequester_t *request = IAsl ? IAsl->AllocAslRequest(aos::ASL_SCREEN_MODE_REQUEST, tags) : nullptr;
		if (!request) {
			Guru("ERROR: Could not allocate the screen mode requester. Exiting.");
		}
		const aos::tag_t show[] = {{aos::ASL_DEPTH_CHOICE, 1}, {aos::TAG_DONE, 0}};
		if (!IAsl->AslRequest(request, show)) {
			// Freed before Guru, which ends the program.
			IAsl->FreeAslRequest(request);
			printLineAndFlush("Cancelled, you have not a minimum depth on your screenmode monitor.");
			Guru("Exiting now.");
		}
		aos::displayInfo_t *info = IGraphics->FindDisplayInfo(request->modeId);
		aos::displayNameInfo_t name{};
		IGraphics->GetDisplayInfoData(info, &name, sizeof(name), aos::DISPLAY_INFO_NAME, request->modeId);
		if (egldebug) {
			printAndFlush("Opening screen EGL: %s\n", name.name);
		}
		// The mode and the depth are copied out because the request is freed next; the code after
		// that uses only the copies.
		requestedModeId = request->modeId;
		const int32_t depth = request->depth;
		IAsl->FreeAslRequest(request);
		aos::displayDimensionInfo_t dimensions{};
		if (!IGraphics->GetDisplayInfoData(info, &dimensions, sizeof(dimensions), aos::DISPLAY_INFO_DIMENSIONS,
				requestedModeId)) {
			Guru("ERROR: Could not get the display dimensions");
		}
		// The bounds are inclusive, hence the + 1: 0 to 1919 is 1920 wide. The record and the
		// surface globals are set together so that they agree.
		context->width = surfaceWidth = clampWindowSide(dimensions.nominal.maxX - dimensions.nominal.minX + 1);
		context->height = surfaceHeight = clampWindowSide(dimensions.nominal.maxY - dimensions.nominal.minY + 1);
		// The chosen depth replaces the one from the settings file and is used for both the screen
		// and the context.
		renderbpp = depth;
	}
	if (useModeRequester == 0) {
		context->width = surfaceWidth = clampWindowSide(width);
		context->height = surfaceHeight = clampWindowSide(height);
	}
}

void setMousePointerVisible(int32_t show) {
	if (gludebug) {
		printLineAndFlush("Enable Debug GLU renderer with Vitreo library");
		dumpInfo();
	}
	if (egldebug) {
		printLineAndFlush("Enable Debug EGL renderer with Vitreo library");
		dumpInfo();
		printAndFlush(" showmouse=%d\n", show);
	}
	if (gludebug) {
		printAndFlush(" showmouse=%d\n", show);
	}
	// A 1 by 1 image stands in for a hidden pointer, while null brings back the normal one. It is
	// static, so it stays valid after the call returns.
	static const aos::pointerImage_t blank = {1, 1, 0, 0};
	// Recorded even when no window is open to apply it to.
	showmouse = show ? 1 : 0;
	if (windowEGL && IIntuition) {
		IIntuition->SetWindowPointer(windowEGL, show ? nullptr : &blank);
	}
}

int createNativeWindow(LibContext *context, const char *title, int32_t width, int32_t height, int32_t flags) {
	printDebugValue(" width=", width);
	printDebugValue(" height=", height);
	printDebugValue(" flags=", flags);
	// The settings are read again on each call, before the null check, so even a call with a null
	// record refreshes them. They must be applied before chooseScreenMode, which depends on
	// useModeRequester.
	loadConfigFile();
	ApplyDisplaySettings();
	if (!context) {
		return 0;
	}
	// The old window goes first, since the opening code overwrites the pointers and the old
	// objects could then no longer be released.
	closeNativeWindow();
	openSystemLibraries();
	chooseScreenMode(context, useModeRequester, width, height);
	// The caller's size gets the same limits that chooseScreenMode applied to the record, because
	// it is used for centring and for finding the best mode.
	width = clampWindowSide(width);
	height = clampWindowSide(height);
	if (IOGLES2 && IIntuition && IGraphics) {
		if (FullScreenActivated == 0) {
			OpenWindowMode(context, title, width, height);
		} else if (FullScreenActivated == 1 && !OpenFullScreenMode(context, title, width, height)) {
			return 0;
		}
	}
	for (const char *name : gles2EntryPoints) {
		eglGetProcAddress(name);
		context->creationWord = 0;
	}
	return 1;
}

}
