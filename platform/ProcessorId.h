// Sys_GetProcessorId and Sys_GetProcessorString, the processor's flags and text.
#ifndef VORN3_PLATFORM_PROCESSORID_H
#define VORN3_PLATFORM_PROCESSORID_H

#include <cstdint>

// The processor-feature flags of axSys::GetProcessorId (CPUFLAG_ values):
// the generic flag always, MMX, 3DNow!, SSE and SSE2 as the processor
// reports them, AltiVec when vectorUnitPresent is set, SSE3 never.
int32_t Sys_GetProcessorId();
// The text of axSys::GetProcessorString: "generic" whatever the processor.
const char *Sys_GetProcessorString();

#endif
