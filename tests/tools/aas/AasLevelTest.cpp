// A generated level compiled for navigation to the same files on both byte orders.
#include <string>

#include "lib/hash/Crc32.h"
#include "tests/tools/aas/AasTest.h"

namespace {

class AasLevelTest : public axAasTest {
protected:
	uint32_t Checksum(const char *path) {
		const std::string &bytes = files.files[path].bytes;
		return CRC32_BlockChecksum(bytes.data(), static_cast<int>(bytes.size()));
	}
};

TEST_F(AasLevelTest, AGeneratedLevelCompilesToTheSameFilesOnBothByteOrders) {
	AddWalledLevel("maps/level");
	common->Clear();
	EXPECT_EQ(RunLine("runAAS -writeBrushMap level"), "");
	// The doorway lets the human type into the second room. The level has no
	// compiled form, and the build says so.
	const char *noProc = "WARNING: axAASBuild::LoadProcBSP: couldn't load maps/level.proc\n";
	EXPECT_TRUE(Printed(BuildLines(12, 50, 101, 39, 0, 12, "maps/level_aas48.map", noProc))) << common->printed;
	EXPECT_TRUE(Printed(BuildLines(12, 45, 91, 35, 7, 4, "maps/level_aas96.map", noProc))) << common->printed;
	EXPECT_EQ(Count("[Write AAS]\n"), 2u);
	EXPECT_EQ(Checksum("maps/level_aas48.map"), 1200224913u);
	EXPECT_EQ(Checksum("maps/level_aas96.map"), 2969639047u);
	EXPECT_EQ(Checksum("maps/level_aas48_ledge.map"), 4089174129u);
	EXPECT_EQ(Checksum("maps/level.aas48"), 3842629427u);
	EXPECT_EQ(Checksum("maps/level.aas96"), 1530147500u);
}

} // namespace
