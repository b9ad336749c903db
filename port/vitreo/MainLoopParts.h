// What the EGL and the GLUT loop share.
#ifndef VORN3_PORT_VITREO_MAINLOOPPARTS_H
#define VORN3_PORT_VITREO_MAINLOOPPARTS_H

#include "port/vitreo/MainLoops.h"

// What the EGL and the GLUT loop share.

namespace vitreo {

// Each loop's own words, flags and steps.
struct loopKind_t {
	int32_t *redraw;
	int16_t *timerPaced;
	const int16_t *debug;
	// The debug lines of a timer-paced frame and of a frame of the second form.
	const char *timedLine;
	const char *secondLine;
	const char *report;
	const char *msecText;
	const char *fpsText;
	const char *quitLabel;
	int16_t *quit;
	// The loop's own state at its start.
	void (*start)();
	bool (*running)();
	void (*takeMessage)(LibContext *context, const aos::windowMessage_t &message, bool *resized);
	// The motion callbacks after the messages, once the mouse has moved.
	void (*moved)(LibContext *context);
	// What a timer-paced frame calls.
	void (*timedFrame)(LibContext *context);
	// Steps 2 to 4 of a frame.
	void (*frameCalls)(LibContext *context, float delta);
	// Step 5 of a frame of the first form; none in the GLUT loop.
	void (*firstFormStep)();
	// The timers at the end of a pass.
	void (*passEnd)();
};

// The loop itself, as both run it: passes until the loop's quit, then the
// teardown and the end of the program.
[[noreturn]] void runMainLoop(const loopKind_t &kind, LibContext *context);

// The button flags and the debug lines of a mouse-button message; false
// for a code that is no button. The GLUT numbers of the button and its
// state come back.
bool takeButton(const aos::windowMessage_t &message, int16_t debug, int *button, int *state);
// A raw key's code and character; a key without a character keeps the last one.
void takeRawKey(uint16_t code);
// The viewport of the drawing surface, when no reshape callback is set.
void setSurfaceViewport();

}

#endif
