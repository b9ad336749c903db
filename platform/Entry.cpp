// The platform's part of the program entry: Xlib's threads, the executable's
// path and the locale.
#include "platform/Entry.h"

#include <X11/Xlib.h>

#include <cstdlib>

#include "platform/Paths.h"

void Sys_EnterProgram(int argc, char **argv) {
	// Before any other Xlib call: the render thread swaps on the display
	// connection that the main thread pumps events from.
	XInitThreads();
	Sys_SetExecutablePath(argc > 0 ? argv[0] : nullptr);
	setenv("LC_ALL", "C", 1);
}
