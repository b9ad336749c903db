#ifndef VORN3_PLATFORM_CPUINFO_H
#define VORN3_PLATFORM_CPUINFO_H

#include <cstdint>
#include <string>

// The processor report printed at start-up.

struct sysCPUInfo_t {
	int family;     // 1 PowerPC 60x ... 7 E5500; 0 unknown
	int model;      // 1 PPC 603 E ... 21 PPC P50XX; 0 unknown
	bool altivec;
	int64_t clock;  // as the operating system reports it
	int64_t cacheBytes[3];
	std::string modelName;
	std::string version;
};

// Asks the operating system about the processor.
void Sys_QueryCPU(sysCPUInfo_t &info);
// The report's text for the processor.
std::string Sys_CPUReport(const sysCPUInfo_t &info);
const char *Sys_CPUFamilyLine(int family);
const char *Sys_CPUModelLine(int model);

// Prints the report, sets vectorUnitPresent (which the SIMD processor
// selection reads) and returns the model name.
const char *Sys_GetCPUInfo();

#endif
