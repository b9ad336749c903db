// The processor as Linux's cpuinfo names it, and the report made of it.
#include "platform/CPUInfo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "lib/simd/Simd.h"

namespace {

// PowerPC names as Linux gives them in the "cpu" line, and their family and model numbers.
struct axPowerPCName {
	const char *prefix;
	int family;
	int model;
};

// The first matching prefix wins, so longer names must stand before the shorter ones they begin
// with: "750CX" before "750", and "405GPr" before "405GP".
const axPowerPCName powerPCNames[] = {
	{"603", 1, 1}, {"604", 1, 2}, {"750CX", 2, 3}, {"750FX", 2, 4}, {"750GX", 2, 5}, {"750", 2, 0},
	{"7410", 3, 6}, {"7400", 3, 6}, {"7450", 3, 7}, {"7445", 3, 8}, {"7447", 3, 8}, {"7448", 3, 8},
	{"7455", 3, 8}, {"7457", 3, 8}, {"405LP", 4, 9}, {"405EP", 4, 10}, {"405GPr", 4, 12}, {"405GP", 4, 11},
	{"440EP", 4, 13}, {"440GP", 4, 14}, {"440GX", 4, 15}, {"440SP", 4, 16}, {"PA6T", 5, 18}, {"460EX", 4, 19},
	{"e300", 6, 20}, {"e5500", 7, 21},
};

// Takes the text after the first colon and trims it, so "clock : 1000MHz\n" gives "1000MHz"; a
// line without a colon gives an empty string.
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
	// Clears results of an earlier query. Family and model stay 0, meaning unknown, when the file
	// cannot be opened or no prefix matches.
	info = sysCPUInfo_t();
	info.modelName = "unknown";
	info.version = "0";
	if (FILE *file = std::fopen("/proc/cpuinfo", "r")) {
		char line[512];
		bool first = true;
		while (std::fgets(line, sizeof(line), file)) {
			// A blank line ends a processor's block; blank lines ahead of the first block are
			// skipped.
			if (line[0] == '\n') {
				// Only the first processor is reported.
				if (!first) {
					break;
				}
				continue;
			}
			first = false;
			// FieldIs wants the colon right after the blanks, so "cpu" does not match a "cpu MHz"
			// line, which is left to the clock branch.
			if (FieldIs(line, "model name") || FieldIs(line, "cpu")) {
				info.modelName = FieldValue(line);
				// PowerPC kernels append this phrase to the name, as in "7447A, altivec
				// supported", so the name alone settles the flag.
				info.altivec = info.modelName.find("altivec supported") != std::string::npos;
				for (const axPowerPCName &name : powerPCNames) {
					if (info.modelName.compare(0, std::strlen(name.prefix), name.prefix) == 0) {
						info.family = name.family;
						info.model = name.model;
						break;
					}
				}
			} else if (FieldIs(line, "cpu MHz") || FieldIs(line, "clock")) {
				// The conversion stops at the first character that is no digit: "1666.000000MHz"
				// gives 1666.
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
		// A size that sysconf cannot tell, -1 or 0, becomes 0, which makes the report leave that
		// level out.
		info.cacheBytes[level] = size > 0 ? size : 0;
	}
}

const char *Sys_GetCPUInfo() {
	// Static, because the returned name points into it; the pointer holds until the next call
	// fills the record again.
	static sysCPUInfo_t info;
	Sys_QueryCPU(info);
	std::fputs(Sys_CPUReport(info).c_str(), stdout);
	vectorUnitPresent = info.altivec ? 1 : 0;
	return info.modelName.c_str();
}
