// The processor report: family, model, vector unit, speed and caches, and unknown numbers.
#include <gtest/gtest.h>

#include "platform/CPUInfo.h"

// Checks the report text built from a filled-in processor record, the lines looked up for family
// and model numbers, and a query of the machine running the tests.
TEST(CPUInfo, TheReportNamesFamilyModelVectorUnitSpeedAndCaches) {
	sysCPUInfo_t info = {};
	info.family = 3;
	info.model = 8;
	info.altivec = true;
	info.clock = 1666;
	info.cacheBytes[0] = 32768;
	info.cacheBytes[1] = 0;
	info.cacheBytes[2] = 2097152;
	info.modelName = "7447A";
	info.version = "1.2";
	// The L2 size of 0 drops its line; 2097152 / 1024 gives 2048 kBytes. The literals are split
	// after \xA0 because a hex escape would swallow the digits that follow.
	EXPECT_EQ(Sys_CPUReport(info), "CPU Family: G4 PowerPC 74xx\n"
								   "CPU Model: PPC 74xx (Apollo type)\n"
								   "CPU Vector Unit: AltiVec\n"
								   "CPU Speed: 1666 Mhz\n"
								   "L1CacheSize:\xA0" "32 kBytes\n"
								   "L3CacheSize:\xA0" "2048 kBytes\n"
								   "CPU:\xA0" "7447A V1.2\n");
	info.altivec = false;
	EXPECT_NE(Sys_CPUReport(info).find("CPU Vector Unit: none\n"), std::string::npos);
}

TEST(CPUInfo, UnknownNumbersReadUnknown) {
	// One number goes through both lookups: families end after 7, models after 21, and 0 is
	// unknown in both.
	const struct {
		int number;
		const char *family;
		const char *model;
	} cases[] = {
		{0, "unknown\n", "unknown\n"},
		{1, "PowerPC 60x\n", "PPC 603 E\n"},
		{7, "E5500 PowerPC\n", "PPC 74xx (Vger type)\n"},
		{8, "unknown\n", "PPC 74xx (Apollo type)\n"},
		{21, "unknown\n", "PPC P50XX\n"},
		{22, "unknown\n", "unknown\n"},
	};
	for (const auto &c : cases) {
		EXPECT_STREQ(Sys_CPUFamilyLine(c.number), c.family);
		EXPECT_STREQ(Sys_CPUModelLine(c.number), c.model);
	}
}

TEST(CPUInfo, ThisMachineHasNoAltiVec) {
	sysCPUInfo_t info;
	Sys_QueryCPU(info);
	EXPECT_FALSE(info.altivec);
	EXPECT_FALSE(info.modelName.empty());
}
