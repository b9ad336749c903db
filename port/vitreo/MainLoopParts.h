#ifndef VORN3_PORT_VITREO_MAINLOOPPARTS_H
#define VORN3_PORT_VITREO_MAINLOOPPARTS_H

#include "port/vitreo/MainLoops.h"

// What the EGL and the GLUT loop share.

namespace vitreo {

// Each loop's own words and flags.
struct loopKind_t {
	int32_t *redraw;
	int16_t *timerPaced;
	const int16_t *debug;
	const char *report;
	const char *msecText;
	const char *fpsText;
	const char *quitLabel;
	int16_t *quit;
};

struct loopStats_t {
	int32_t frames = 0;
	float seconds = 0.0f;
	// E-clock seconds when the frame began.
	double frameStart = 0.0;
};

// The loop's start: false when there is nothing to run (the teardown then
// follows at once).
bool startLoop();

// Whether the window port's signal came (it is cleared), and the port.
bool windowPortSignalled();
aos::msgPort_t *loopWindowPort();

// Takes the window's messages if its port's signal came, each handed to
// the loop, then replied.
template <typename Handle> void takeWindowMessages(Handle handle) {
	if (!windowPortSignalled()) {
		return;
	}
	while (aos::message_t *message = aos::IExec->GetMsg(loopWindowPort())) {
		handle(*reinterpret_cast<aos::windowMessage_t *>(message));
		aos::IExec->ReplyMsg(message);
	}
}

// The button flags and the debug lines of a mouse-button message; false
// for a code that is no button. The GLUT numbers of the button and its
// state come back.
bool takeButton(const aos::windowMessage_t &message, int16_t debug, int *button, int *state);
// A raw key's code and character; a key without a character keeps the last one.
void takeRawKey(uint16_t code);
// The new window size, the render bitmap made again for it, the reshape.
void applyResize();

// Step 1 of a frame: seconds of the time of day since the last frame.
float frameDelta();
// Steps 6 to 10 of a frame: statistics, finish, present, the two-second
// report, the overlay and the blit, the last three only in the loop's form.
void finishFrame(const loopKind_t &kind, loopStats_t &stats, float delta, bool reportingForm);
// The viewport of the drawing surface, when no reshape callback is set.
void setSurfaceViewport();
// Waits for the bottom of the window screen's viewport.
void waitVerticalBlank();

// The teardown after the loop, with or without a context to destroy.
[[noreturn]] void endLoop(const loopKind_t &kind, bool destroyContext);

}

#endif
