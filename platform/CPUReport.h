// The text of the processor report, shared with the wrapper library.
#ifndef VORN3_PLATFORM_CPUREPORT_H
#define VORN3_PLATFORM_CPUREPORT_H

#include <cstdint>
#include <string>

// The text of the processor report, from what the operating system says of
// the processor. Needs nothing but the standard library, so the start-up's
// report and the wrapper library's share it on every build.

struct sysCPUInfo_t {
	int family;     // 1 PowerPC 60x ... 7 E5500; 0 unknown
	int model;      // 1 PPC 603 E ... 21 PPC P50XX; 0 unknown
	bool altivec;
	int64_t clock;  // as the operating system reports it
	int64_t cacheBytes[3];
	std::string modelName;
	std::string version;
};

// The report's text for the processor.
std::string Sys_CPUReport(const sysCPUInfo_t &info);
const char *Sys_CPUFamilyLine(int family);
const char *Sys_CPUModelLine(int model);

#endif
