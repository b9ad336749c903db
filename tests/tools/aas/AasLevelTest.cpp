#include <string>

#include "lib/hash/Crc32.h"
#include "tests/tools/aas/AasTest.h"

namespace {

class AasLevelTest : public axAasTest {
protected:
	// A room of solid walls split by a wall with a 64-wide doorway, with a
	// pillar and two steps: every material solid on both builds.
	void AddLevel() {
		axMapFile map;
		axMapEntity *world = NewMapEntity("worldspawn");
		AddBoxRoom(world, axBounds(axVec3(0, 0, 0), axVec3(1040, 512, 256)), 16, AAS_WALL);
		AddBoxBrush(world, axBounds(axVec3(512, 0, 0), axVec3(528, 224, 256)), AAS_WALL);
		AddBoxBrush(world, axBounds(axVec3(512, 288, 0), axVec3(528, 512, 256)), AAS_WALL);
		AddBoxBrush(world, axBounds(axVec3(512, 224, 128), axVec3(528, 288, 256)), AAS_WALL);
		AddBoxBrush(world, axBounds(axVec3(320, 232, 0), axVec3(368, 280, 256)), AAS_WALL);
		AddBoxBrush(world, axBounds(axVec3(784, 192, 0), axVec3(816, 320, 16)), AAS_WALL);
		AddBoxBrush(world, axBounds(axVec3(816, 192, 0), axVec3(848, 320, 32)), AAS_WALL);
		map.AddEntity(world);
		axMapEntity *start = NewMapEntity("info_player_start");
		start->epairs.Set("origin", "64 256 0");
		map.AddEntity(start);
		WriteMap(map, "maps/level");
		common->Clear();
	}
	uint32_t Checksum(const char *path) {
		const std::string &bytes = files.files[path].bytes;
		return CRC32_BlockChecksum(bytes.data(), static_cast<int>(bytes.size()));
	}
};

TEST_F(AasLevelTest, AGeneratedLevelGivesTheSameCountsAndBrushMapsOnBothByteOrders) {
	AddLevel();
	EXPECT_EQ(RunLine("runAAS -writeBrushMap level"), "");
	// The doorway lets the human type into the second room.
	EXPECT_EQ(common->printed, std::string("writeBrushMap = true\n") +
								   BuildLines(12, 50, 101, 39, 0, 12, "maps/level_aas48.map") + TYPE_SEPARATOR +
								   "writeBrushMap = true\n" + BuildLines(12, 45, 91, 35, 7, 4, "maps/level_aas96.map"));
	EXPECT_EQ(Checksum("maps/level_aas48.map"), 1200224913u);
	EXPECT_EQ(Checksum("maps/level_aas96.map"), 2969639047u);
}

} // namespace
