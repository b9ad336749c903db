// The lines of the processor report: family, model and the whole text.
#include "platform/CPUReport.h"

#include <cstdio>

// Turns a filled sysCPUInfo_t into the report's text. Sys_CPUReport joins the family and model
// lines with the vector unit, speed, cache sizes and name, in that order. Both line lookups count
// from 1 and end their text with a newline, so the report adds none after them; numbers outside
// the tables give "unknown".
const char *Sys_CPUFamilyLine(int family) {
	static const char *const lines[] = {"PowerPC 60x\n", "G3 PowerPC 7x0\n", "G4 PowerPC 74xx\n", "PowerPC 4xx\n",
		"Semi PowerPC\n", "E300 PowerPC\n", "E5500 PowerPC\n"};
	return family >= 1 && family <= 7 ? lines[family - 1] : "unknown\n";
}

const char *Sys_CPUModelLine(int model) {
	static const char *const lines[] = {"PPC 603 E\n", "PPC 604 E\n", "PPC 750 CXE\n", "PPC 750 FX\n", "PPC GX\n",
		"PPC 7410\n", "PPC 74xx (Vger type)\n", "PPC 74xx (Apollo type)\n", "PPC 405 LP\n", "PPC 405 EP\n",
		"PPC 405 GP\n", "PPC 405 GPR\n", "PPC 440 EP\n", "PPC 440 GP\n", "PPC 440 GX\n", "PPC 440 SX\n",
		"PPC 440 CP\n", "PPC PA6T\n", "PPC 460 EX\n", "PPC 5121 E\n", "PPC P50XX\n"};
	// Model 8 reads lines[7], "PPC 74xx (Apollo type)". The order must agree with the model
	// numbers that the processor query assigns.
	return model >= 1 && model <= 21 ? lines[model - 1] : "unknown\n";
}

std::string Sys_CPUReport(const sysCPUInfo_t &info) {
	char line[512];
	std::string report = "CPU Family: ";
	report += Sys_CPUFamilyLine(info.family);
	report += "CPU Model: ";
	report += Sys_CPUModelLine(info.model);
	report += "CPU Vector Unit: ";
	report += info.altivec ? "AltiVec\n" : "none\n";
	std::snprintf(line, sizeof(line), "CPU Speed: %lld Mhz\n", static_cast<long long>(info.clock));
	report += line;
	for (int level = 0; level < 3; level++) {
		// Zero stands for an unknown size, so the level gets no line.
		if (info.cacheBytes[level] == 0) {
			continue;
		}
		// The separator is a no-break space, as the target's console shows it.
		std::snprintf(line, sizeof(line), "L%dCacheSize:\xA0%ld kBytes\n", level + 1,
			static_cast<long>(info.cacheBytes[level] >> 10));
		report += line;
	}
	std::snprintf(line, sizeof(line), "CPU:\xA0%s V%s\n", info.modelName.c_str(), info.version.c_str());
	report += line;
	return report;
}
