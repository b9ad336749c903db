// The GLUT emulation's start: the context record, the initial window's size,
// position and display mode, window creation, swaps and leaving the loop.
#include "port/vitreo/Glues.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "port/vitreo/LibClock.h"
#include "port/vitreo/LibOptions.h"
#include "port/vitreo/LibPrint.h"
#include "port/vitreo/NativeWindow.h"
#include "port/vitreo/SystemLibraries.h"

namespace vitreo {

// Holds the emulation's global state and the calls that fill it before the main loop runs.
// gluesInitContext sets the defaults and empties the context record, the other init calls change
// single settings, and gluesCreateWindow passes the resulting size and mode to createNativeWindow.
// The registration functions store callbacks in the record, where the GLUT loop looks them up.
// They must therefore follow gluesInitContext, which would erase them.
int16_t gluInitialised;
int32_t gluWindowWidth, gluWindowHeight;
int32_t gluDisplayMode;
int16_t gluWindowSizeSet;
int32_t gluGameModeDepth, gluGameModeRefresh;
int32_t gluCloseAction;
int16_t gluContextOption;
int16_t gluGameModeActive;
int16_t gluGameModeEntered, gluGameModeFullScreen;
int16_t gluKeyRepeatIgnored;
// Handed to the idle callback by the GLUT loop on each frame.
int16_t gluesIdleValue = 1;
reservedFunc_t gluReserved3Function;
int32_t gluReserved3Value;
int16_t gluRequestMarked;

void gluDebugLine(const char *format, ...) {
	if (!gludebug) {
		return;
	}
	// Longer messages are cut to 1023 characters by vsnprintf, which also ends the text.
	char text[1024];
	va_list args;
	va_start(args, format);
	std::vsnprintf(text, sizeof(text), format, args);
	va_end(args);
	// The finished text goes through "%s" so that a percent sign in it isn't taken as a format
	// again.
	printLineAndFlush("%s", text);
}

// gluInitialised is set by gluesInitContext and by gluesSecondDisplayFunc, so either call
// satisfies this check.
void gluesAssertInitialised() {
	if (!gluInitialised) {
		assertionFailed("esGlu", "gluInitialised");
	}
}

void gluesInitContext(LibContext *context) {
	gluWindowSizeSet = 0;
	gluWindowWidth = 640;
	gluWindowHeight = 480;
	gluInitialised = 1;
	gluGameModeActive = 0;
	gluGameModeDepth = 16;
	gluGameModeRefresh = 72;
	gluCloseAction = 1;
	gluDisplayMode = 7;
	startTime = wallClockMicros();
	// With a null context the global defaults are still set, but no record is cleared.
	if (context) {
		*context = LibContext{};
	}
}

void gluesInitWindowSize(int32_t width, int32_t height) {
	gluWindowSizeSet = 1;
	// Both sides are clamped here, whereas glutSetOption stores codes 502 and 503 as given.
	gluWindowWidth = clampWindowSide(width);
	gluWindowHeight = clampWindowSide(height);
}

void gluesInitWindowPosition(int32_t x, int32_t y) {
	gluWinPositionX = x;
	gluWinPositionY = y;
	// Position 0, 0 counts as a request; one negative coordinate, as in -1, 50, switches the use
	// of the position off though both values are stored.
	glutWinPositionUse = x >= 0 && y >= 0 ? 1 : 0;
}

void gluesInitDisplayMode(int32_t mode) {
	gluDisplayMode = mode;
}

int gluesCreateWindow(LibContext *context, const char *title) {
	return createNativeWindow(context, title, gluWindowWidth, gluWindowHeight, gluDisplayMode);
}

void gluesSwapBuffers() {
	presentFrame();
}

// Sets flags only and makes no window call itself.
void glutFullScreen() {
	fullScreenFromCall = 1;
	libSettings.fullscreen = 1;
	FullScreenActivated = 1;
	gluDebugLine("W/glutFullScreen activated!!\n");
}

void gluesLeaveMainLoop() {
	// Returns to the caller; the GLUT loop's Running sees the flag at its next test.
	quitGlues = 1;
}

void quitLibraryNow() {
	quitEgl = 1;
	quitGlues = 1;
	// The libraries close before std::exit, so exit handlers and static destructors run with them
	// already closed.
	closeSystemLibraries();
	std::exit(0);
}

// As with the other registrations, context must not be null. A null function removes the callback,
// and the loop then falls back to setSurfaceViewport.
void gluesReshapeFunc(LibContext *context, reshapeFunc_t function) {
	context->gluReshape = function;
}

void gluesDisplayFunc(LibContext *context, drawFunc_t function) {
	context->gluDisplay = function;
}

void gluesKeyboardFunc(LibContext *context, keyFunc_t function) {
	context->gluKeyboard = function;
}

void gluesKeyboardUpFunc(LibContext *context, keyFunc_t function) {
	context->gluKeyboardUp = function;
}

void gluesKeyFunc2(LibContext *context, keyFunc_t function) {
	context->gluKey2 = function;
}

void gluesKeyFunc3(LibContext *context, keyFunc_t function) {
	context->gluKey3 = function;
}

void gluesMouseFunc(LibContext *context, gluMouseFunc_t function) {
	context->gluMouse = function;
}

void gluesReservedFunc1(LibContext *context, reservedFunc_t function) {
	context->gluReserved1 = function;
}

void gluesMotionFunc(LibContext *context, pointFunc_t function) {
	context->gluMotion = function;
}

void gluesPassiveMotionFunc(LibContext *context, pointFunc_t function) {
	context->gluPassiveMotion = function;
}

void gluesSecondDisplayFunc(LibContext *context, drawFunc_t function) {
	// Unlike the other registrations, this one also marks the emulation as initialised, without
	// setting the defaults of gluesInitContext.
	gluInitialised = 1;
	context->gluSecondDisplay = function;
}

void gluesJoystickFunc(LibContext *context, keyFunc_t function) {
	context->gluJoystick = function;
}

void gluesIdleFunc(LibContext *context, gluValueFunc_t function) {
	// Kept in step with the pointer, so change the idle callback through this function.
	context->gluIdlePresent = function ? 1 : 0;
	context->gluIdle = function;
}

void gluesReservedFunc2(LibContext *context, reservedFunc_t function) {
	context->gluReserved2 = function;
}

void gluesEntryFunc(LibContext *context, gluValueFunc_t function) {
	context->gluEntry = function;
}

void gluesReservedFunc3(reservedFunc_t function, int32_t value) {
	gluReserved3Function = function;
	gluReserved3Value = value;
}

}
