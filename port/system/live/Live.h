// The live back end of the stand-in, which runs on the host.
#ifndef VORN3_PORT_SYSTEM_LIVE_LIVE_H
#define VORN3_PORT_SYSTEM_LIVE_LIVE_H

#include <X11/Xlib.h>

#include "port/system/Intuition.h"

// The live back end of the stand-in runs on the host: windows and screens
// over Xlib, drawing through Mesa's EGL and OpenGL ES 2, time from the
// monotonic clock, joysticks and audio through SDL 1.2. What a program of
// its own may ask of it besides the stand-in's services:

namespace aos::live {

// The X server the windows are on (opened on first use).
Display *XDisplay();
// The X window behind a window of intuition; 0 for none.
::Window XWindowOf(const window_t *window);

}

#endif
