// The two main loops.
#ifndef VORN3_PORT_VITREO_MAINLOOPS_H
#define VORN3_PORT_VITREO_MAINLOOPS_H

#include "port/vitreo/LibState.h"

// The two main loops: window messages to callbacks, frames drawn and
// presented (paced by the timers or as fast as the loop runs), frame
// statistics, the frame-time overlay and the wait for the vertical blank;
// when asked to quit, everything is torn down and the program ends with 0.

namespace vitreo {

extern int16_t mouseX, mouseY;
// Set by the first mouse-move message and never cleared.
extern int16_t mouseMoved;
extern int16_t leftButton, middleButton, rightButton;
extern int32_t lastRawKey;
extern int32_t lastKeyChar;

[[noreturn]] void runEglMainLoop(LibContext *context);
[[noreturn]] void runGluesMainLoop(LibContext *context);

}

#endif
