// The wrapper library's settings, context record and timers, kept in globals.
#ifndef VORN3_PORT_VITREO_LIBSTATE_H
#define VORN3_PORT_VITREO_LIBSTATE_H

#include <cstdint>

#include "port/system/Libraries.h"

// The wrapper library: an EGL layer over the OpenGL ES 2 driver with a GLUT
// emulation, shader routines, a frame-rate display, a timer service, a MOD
// player and AHI output. It keeps its state in globals (one display, one
// window, one context); these are the ones every part stands on.

namespace vitreo {

// The settings file's values in the order the platform layer's record
// holds them, then the buffers of the file's reader and writer, the
// console request, the overlay text and the joystick bytes.
struct LibSettings {
	int32_t bpp, lister, fullscreen, joystick, vsync, inputrate, buffer, fps, nostereo, player1joy, player2joy;
	int32_t pngminifying, pngmagnification, jpegminifying, jpegmagnification, bmpminifying, bmpmagnification,
		tgaminifying, tgamagnification;
	int32_t pngbuffer, jpegbuffer, bmpbuffer, tgabuffer, pngdebug, jpegdebug, bmpdebug, tgadebug;
	int32_t egldebug, gludebug, keysdebug, benchmark, envyht, audiodebug, ahirequest;
	int32_t LIBGL_ALPHAHACK, LIBGL_COPY, LIBGL_ES, LIBGL_FB, LIBGL_FBOMAKECURRENT, LIBGL_FORCENPOT, LIBGL_FPS,
		LIBGL_GL, LIBGL_LOGSHADERERROR, LIBGL_MIPMAP, LIBGL_NODOWNSAMPLING, LIBGL_NOLUMALPHA, LIBGL_NOVAOCACHE,
		LIBGL_RECYCLEFBO, LIBGL_SILENTSTUB, LIBGL_STACKTRACE, LIBGL_TEXCOPY, LIBGL_FBOFORCETEX, LIBGL_VABGRA,
		LIBGL_VSYNC, LIBGL_BLENDCOLOR, LIBGL_BLENDHACK, LIBGL_NOBANNER, LIBGL_NOHIGHP, LIBGL_NOPSA, LIBGL_USEVBO;
	int32_t j1buttonx, j1buttona, j1buttonb, j1buttony, j1buttonl, j1buttonr, j1buttonstart;
	int32_t j2buttonx, j2buttona, j2buttonb, j2buttony, j2buttonl, j2buttonr, j2buttonstart;

	char writeLine[256];
	char readLine[256];
	char readKey[128];
	aos::ioRequest_t consoleRequest;
	char overlayText[256];
	// up, down, left, right, four unused, red, play, reverse, forward,
	// green, blue, yellow.
	uint8_t joystickBytes[15];
};

extern LibSettings libSettings;

struct LibContext;
using reshapeFunc_t = void (*)(LibContext *context, int width, int height);
using drawFunc_t = void (*)(LibContext *context);
using keyFunc_t = void (*)(LibContext *context, int character, int x, int y);
using updateFunc_t = void (*)(LibContext *context, float seconds);
using pointFunc_t = void (*)(LibContext *context, int x, int y);
using reservedFunc_t = void (*)();
using gluMouseFunc_t = void (*)(LibContext *context, int button, int state, int x, int y);
using gluValueFunc_t = void (*)(LibContext *context, int value);

// The application's context record: sizes, the EGL side's callbacks, then
// the GLUT emulation's; the reserved slots are kept and never called.
struct LibContext {
	uintptr_t unused0, unused1;
	// Cleared by window creation after each GL lookup.
	uintptr_t creationWord;
	int32_t width, height;
	uintptr_t unused2[6];
	reshapeFunc_t reshape;
	drawFunc_t draw;
	reservedFunc_t reserved1;
	keyFunc_t key;
	reservedFunc_t reserved2;
	updateFunc_t update;
	reservedFunc_t reserved3;
	keyFunc_t joystick;
	reservedFunc_t reserved4, reserved5;
	pointFunc_t mouse;
	pointFunc_t motion;
	uintptr_t unused3;

	reshapeFunc_t gluReshape;
	drawFunc_t gluDisplay;
	keyFunc_t gluKeyboard;
	keyFunc_t gluKeyboardUp;
	keyFunc_t gluKey2, gluKey3;
	gluMouseFunc_t gluMouse;
	reservedFunc_t gluReserved1;
	pointFunc_t gluMotion, gluPassiveMotion;
	drawFunc_t gluSecondDisplay;
	keyFunc_t gluJoystick;
	uintptr_t gluUnregistered;
	// gluesIdleFunc writes whether an idle callback was given, and
	// gluesReservedFunc2 a function, into the same word.
	union {
		uintptr_t gluIdlePresent;
		reservedFunc_t gluReserved2;
	};
	gluValueFunc_t gluIdle;
	gluValueFunc_t gluEntry;
	drawFunc_t gluClose;
};

// One node of a timer list.
struct LibTimer {
	int32_t value;
	// Milliseconds of the library's monotonic clock.
	int64_t due;
	int32_t interval;
	void (*callback)(int32_t value);
	uint8_t repeat;
	LibTimer *next;
	LibTimer *previous;
};

extern int16_t egldebug, gludebug, keysdebug;
extern int32_t renderbpp, stencilbpp, vsync;
extern int16_t showFPSopenglES;
extern int32_t FullScreenActivated;
extern int16_t fullScreenFromCall;
extern int32_t surfaceWidth, surfaceHeight;
extern int32_t ESanimate;
extern int16_t _initEGLtimer;
extern int32_t animate;
extern int16_t _initGLUtimer;
extern int16_t quitEgl, quitGlues;
extern int16_t gluesLoopActive;
extern LibTimer *timerList;
extern int32_t eglFrameRate, gluFrameRate;
// Microseconds of the library's monotonic clock.
extern uint64_t startTime;

// The system handles, each library a base and its main interface, each
// device a request, a base and an interface.
extern aos::library_t *intuitionBase, *graphicsBase, *picassoBase, *keymapBase, *iconBase, *aslBase, *layersBase,
	*ogles2Base, *lowLevelBase;
extern aos::intuitionIFace_t *IIntuition;
extern aos::graphicsIFace_t *IGraphics;
extern aos::interface_t *IPicasso, *IKeymap, *IIcon, *ILayers;
extern aos::aslIFace_t *IAsl;
extern aos::gles2IFace_t *IOGLES2;
extern aos::lowLevelIFace_t *ILowLevel;
extern aos::msgPort_t *timerPort;
extern uint32_t timerSignalMask;
extern aos::ioRequest_t *timerRequest;
extern aos::device_t *timerBase;
extern aos::timerIFace_t *ITimer;
extern aos::device_t *consoleBase;
extern aos::consoleIFace_t *IConsole;

}

#endif
