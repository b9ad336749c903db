// main: the processor report, the engine's start-up and the frame loop.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

#include "framework/Common.h"
#include "lib/simd/Simd.h"
#include "platform/CPUInfo.h"
#include "platform/Paths.h"

// The program entry: the processor report, then the engine's start-up with
// the arguments after the program name, then frames until a quit ends the
// process.
int main(int argc, char **argv) {
	// Before any other Xlib call: the render thread swaps on the display
	// connection that the main thread pumps events from.
	XInitThreads();
	Sys_SetExecutablePath(argc > 0 ? argv[0] : nullptr);
	setenv("LC_ALL", "C", 1);
	std::printf("CPU: %s\n", Sys_GetCPUInfo());
	std::printf("Use ALTIVEC Vector Unit on Palvex Engine =  %d (0 = None; 1 = Use)\n", vectorUnitPresent);
	std::fflush(stdout);

	if (argc > 1) {
		common->Init(argc - 1, argv + 1);
	} else {
		common->Init(0, nullptr);
	}
	while (true) {
		common->Frame();
	}
}
