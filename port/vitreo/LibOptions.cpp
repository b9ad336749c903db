// The option setters, the GL layer's swap steps, the context record's start
// and the registration of its callbacks.
#include "port/vitreo/LibOptions.h"

#include "port/vitreo/LibClock.h"
#include "port/vitreo/LibPrint.h"

namespace vitreo {

// Holds the library's option setters, its thin layer over the GL driver and the setup of the
// context record. Setters write the globals and print the new value when debugging is on. Driver
// calls are skipped while IOGLES2 is null. initContext has to come before the register functions,
// because it clears the callbacks they store.
void setRenderBpp(int32_t bits) {
	renderbpp = bits;
	printDebugValue(" renderbpp=", renderbpp);
}

void setStencilBpp(int32_t bits) {
	stencilbpp = bits;
	printDebugValue(" stencilbpp=", stencilbpp);
}

void setVsync(int32_t on) {
	vsync = on;
	printDebugValue(" vsync=", vsync);
}

void setFullScreen(int32_t mode) {
	// The mode is kept here; the settings flag below becomes 1 for every mode, 0 included.
	FullScreenActivated = mode;
	fullScreenFromCall = 1;
	libSettings.fullscreen = 1;
	printDebugValue(" FullScreenActivated=", FullScreenActivated);
}

void glLayerPreSwap() {}

void glLayerSwap() {
	if (IOGLES2) {
		IOGLES2->SwapBuffers();
	}
}

void glLayerPostSwap() {}

const char *glLayerGetString(aos::glEnum_t name) {
	// Null without a driver, which gluesExtensionSupported takes as no extensions.
	return IOGLES2 ? reinterpret_cast<const char *>(IOGLES2->glGetString(name)) : nullptr;
}

aos::glEnum_t glLayerGetError() {
	// Without a driver the answer is 0, GL's value for no error, so a loop that reads until the
	// errors run out still ends.
	return IOGLES2 ? IOGLES2->glGetError() : 0;
}

void presentFrame() {
	glLayerPreSwap();
	glLayerSwap();
	glLayerPostSwap();
}

void makeContextCurrent(aos::glContext_t *context) {
	if (IOGLES2) {
		IOGLES2->MakeCurrent(context);
	}
}

void initContext(LibContext *context) {
	// Taken before the null check, so a call without a record still restarts the clock.
	startTime = wallClockMicros();
	if (context) {
		*context = LibContext{};
	}
}

void registerReshapeFunc(LibContext *context, reshapeFunc_t function) {
	// Unlike initContext, the register functions write through the record unchecked, so it must
	// not be null. A later call replaces the earlier callback.
	context->reshape = function;
}

void registerDrawFunc(LibContext *context, drawFunc_t function) {
	context->draw = function;
}

void registerKeyFunc(LibContext *context, keyFunc_t function) {
	context->key = function;
}

void registerUpdateFunc(LibContext *context, updateFunc_t function) {
	context->update = function;
}

void registerJoystickFunc(LibContext *context, keyFunc_t function) {
	context->joystick = function;
}

void registerMouseFunc(LibContext *context, pointFunc_t function) {
	context->mouse = function;
}

void registerMotionFunc(LibContext *context, pointFunc_t function) {
	context->motion = function;
}

void registerReservedFunc1(LibContext *context, reservedFunc_t function) {
	context->reserved1 = function;
}

void registerReservedFunc2(LibContext *context, reservedFunc_t function) {
	context->reserved2 = function;
}

void registerReservedFunc3(LibContext *context, reservedFunc_t function) {
	context->reserved3 = function;
}

void registerReservedFunc4(LibContext *context, reservedFunc_t function) {
	context->reserved4 = function;
}

void registerReservedFunc5(LibContext *context, reservedFunc_t function) {
	context->reserved5 = function;
}

void defaultReshape(int32_t width, int32_t height) {
	printDebugValue(" w=", width);
	printDebugValue(" h=", height);
	printDebugValue(" renderbpp=", renderbpp);
	printDebugValue(" stencilbpp=", stencilbpp);
	printDebugValue(" vsync=", vsync);
	printDebugValue(" showFPSopenglES=", showFPSopenglES);
	if (IOGLES2) {
		// The viewport covers the whole new size from the lower left corner.
		IOGLES2->glViewport(0, 0, width, height);
	}
}

void requestQuit() {
	// Both sides are told to stop, whichever of the two loops is running.
	quitEgl = 1;
	quitGlues = 1;
}

}
