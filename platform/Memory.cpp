// The memory size the machine classification is given, and the work-memory
// setting this platform does not support.
#include "platform/Memory.h"

#include "framework/Common.h"

int Sys_SystemRamMB() {
	// The classification was tuned for the target's 2 GB machines.
	return 2048;
}

void Sys_SetPhysicalWorkMemory(int, int) {
	common->DevPrintf("Sys_SetPhysicalWorkMemory: not supported on this platform\n");
}
