// main: the processor report, the program's composition, the engine's
// start-up and the frame loop.
#include <cstdio>

#include "engine/Composition.h"
#include "framework/Common.h"
#include "lib/simd/Simd.h"
#include "platform/CPUInfo.h"
#include "platform/Entry.h"

// The program entry: the platform's entry duties and the processor report,
// then the services installed and the engine started with the arguments
// after the program name, then frames until a quit ends the process.
int main(int argc, char **argv) {
	Sys_EnterProgram(argc, argv);
	std::printf("CPU: %s\n", Sys_GetCPUInfo());
	std::printf("Use ALTIVEC Vector Unit on Palvex Engine =  %d (0 = None; 1 = Use)\n", vectorUnitPresent);
	std::fflush(stdout);

	Engine_Compose();
	if (argc > 1) {
		common->Init(argc - 1, argv + 1);
	} else {
		common->Init(0, nullptr);
	}
	while (true) {
		common->Frame();
	}
}
