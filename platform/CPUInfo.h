// The start-up's processor query and report.
#ifndef VORN3_PLATFORM_CPUINFO_H
#define VORN3_PLATFORM_CPUINFO_H

#include "platform/CPUReport.h"

// The processor report printed at start-up.

// Asks the operating system about the processor.
void Sys_QueryCPU(sysCPUInfo_t &info);
// Prints the report, sets vectorUnitPresent (which the SIMD processor
// selection reads) and returns the model name.
const char *Sys_GetCPUInfo();

#endif
