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

TEST_F(AasLevelTest, AGeneratedLevelGivesTheSameCountsAndBrushMapsOnBothByteOrders) {
	AddWalledLevel("maps/level");
	common->Clear();
	EXPECT_EQ(RunLine("runAAS -writeBrushMap level"), "");
	// The doorway lets the human type into the second room.
	EXPECT_EQ(common->printed, std::string("writeBrushMap = true\n") +
								   BuildLines(12, 50, 101, 39, 0, 12, "maps/level_aas48.map") + TYPE_SEPARATOR +
								   "writeBrushMap = true\n" + BuildLines(12, 45, 91, 35, 7, 4, "maps/level_aas96.map"));
	EXPECT_EQ(Checksum("maps/level_aas48.map"), 1200224913u);
	EXPECT_EQ(Checksum("maps/level_aas96.map"), 2969639047u);
}

} // namespace
