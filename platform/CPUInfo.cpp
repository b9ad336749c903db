#include "platform/CPUInfo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "lib/simd/Simd.h"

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

namespace {

// PowerPC names as Linux gives them in the "cpu" line, and their family and model numbers.
struct axPowerPCName {
	const char *prefix;
	int family;
	int model;
};

const axPowerPCName powerPCNames[] = {
	{"603", 1, 1}, {"604", 1, 2}, {"750CX", 2, 3}, {"750FX", 2, 4}, {"750GX", 2, 5}, {"750", 2, 0},
	{"7410", 3, 6}, {"7400", 3, 6}, {"7450", 3, 7}, {"7445", 3, 8}, {"7447", 3, 8}, {"7448", 3, 8},
	{"7455", 3, 8}, {"7457", 3, 8}, {"405LP", 4, 9}, {"405EP", 4, 10}, {"405GPr", 4, 12}, {"405GP", 4, 11},
	{"440EP", 4, 13}, {"440GP", 4, 14}, {"440GX", 4, 15}, {"440SP", 4, 16}, {"PA6T", 5, 18}, {"460EX", 4, 19},
	{"e300", 6, 20}, {"e5500", 7, 21},
};

std::string FieldValue(const char *line) {
	const char *colon = std::strchr(line, ':');
	if (!colon) {
		return "";
	}
	std::string value = colon + 1;
	while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) {
		value.erase(0, 1);
	}
	while (!value.empty() && (value.back() == '\n' || value.back() == ' ')) {
		value.pop_back();
	}
	return value;
}

// The name, then only blanks before the colon.
bool FieldIs(const char *line, const char *name) {
	const size_t length = std::strlen(name);
	if (std::strncmp(line, name, length) != 0) {
		return false;
	}
	const char *rest = line + length;
	while (*rest == ' ' || *rest == '\t') {
		rest++;
	}
	return *rest == ':';
}

}

void Sys_QueryCPU(sysCPUInfo_t &info) {
	info = sysCPUInfo_t();
	info.modelName = "unknown";
	info.version = "0";
	if (FILE *file = std::fopen("/proc/cpuinfo", "r")) {
		char line[512];
		bool first = true;
		while (std::fgets(line, sizeof(line), file)) {
			if (line[0] == '\n') {
				// Only the first processor is reported.
				if (!first) {
					break;
				}
				continue;
			}
			first = false;
			if (FieldIs(line, "model name") || FieldIs(line, "cpu")) {
				info.modelName = FieldValue(line);
				info.altivec = info.modelName.find("altivec supported") != std::string::npos;
				for (const axPowerPCName &name : powerPCNames) {
					if (info.modelName.compare(0, std::strlen(name.prefix), name.prefix) == 0) {
						info.family = name.family;
						info.model = name.model;
						break;
					}
				}
			} else if (FieldIs(line, "cpu MHz") || FieldIs(line, "clock")) {
				info.clock = std::atoll(FieldValue(line).c_str());
			} else if (FieldIs(line, "stepping") || FieldIs(line, "revision")) {
				info.version = FieldValue(line);
			}
		}
		std::fclose(file);
	}
	const int cacheNames[3] = {_SC_LEVEL1_DCACHE_SIZE, _SC_LEVEL2_CACHE_SIZE, _SC_LEVEL3_CACHE_SIZE};
	for (int level = 0; level < 3; level++) {
		const long size = sysconf(cacheNames[level]);
		info.cacheBytes[level] = size > 0 ? size : 0;
	}
}

const char *Sys_GetCPUInfo() {
	static sysCPUInfo_t info;
	Sys_QueryCPU(info);
	std::fputs(Sys_CPUReport(info).c_str(), stdout);
	vectorUnitPresent = info.altivec ? 1 : 0;
	return info.modelName.c_str();
}
