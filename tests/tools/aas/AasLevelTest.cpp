// A generated level compiled for navigation to the same files on both byte orders.
#include <cstdlib>
#include <string>

#include "framework/aas/AASFileLocal.h"
#include "framework/services/GameEdit.h"
#include "lib/hash/Crc32.h"
#include "tests/support/RoomMaps.h"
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

TEST_F(AasLevelTest, ALevelOfMoreFacesThanSixteenBitsNumberGetsItsNavigation) {
	// 40 x 40 rooms: face numbers are 32-bit in the file; only areas and
	// planes are 16-bit. Where materials have no contents of their own (the
	// big-endian build) the closed doorways merge into the walls, and the
	// level still needs this many rooms to pass 32,768 faces.
	constexpr int SIDE = 40;
	constexpr int ROOMS = SIDE * SIDE;
	axMapFile map;
	AddRooms(map, ROOMS);
	AddRoomBlocks(map, ROOMS);
	// A start in every room, so the rooms count the same where the area
	// portals close the doorways (materials without contents of their own).
	for (int n = 0; n < ROOMS; n++) {
		axMapEntity *start = NewMapEntity("info_player_deathmatch");
		start->epairs.Set("origin", axStr::FormatRotating("%d %d 1", (n % SIDE) * 272 + 64, (n / SIDE) * 272 + 200));
		map.AddEntity(start);
	}
	WriteMap(map, "maps/rooms576");
	files.AddFile(ROOM_MATERIALS_PATH, ROOM_MATERIALS);
	axAASSettings settings;
	settings.FromDict("aas48", gameEdit->FindEntityDefDict("aas48", false));
	axAASBuild rooms;
	ASSERT_TRUE(rooms.Build("maps/rooms576", &settings));
	axAASFileLocal &built = *rooms.GetFile();
	EXPECT_GT(built.faces.Num(), 32768);
	EXPECT_LE(built.areas.Num(), 32768);
	ASSERT_TRUE(built.Write("maps/rooms576.aas48", 7));
	axAASFileLocal loaded;
	ASSERT_TRUE(loaded.Load("maps/rooms576.aas48", 7));
	ASSERT_EQ(loaded.faces.Num(), built.faces.Num());
	ASSERT_EQ(loaded.faceIndex.Num(), built.faceIndex.Num());
	// The last face is listed by an area and names it back.
	const int lastFace = loaded.faces.Num() - 1;
	int listed = 0;
	for (int i = 1; i < loaded.areas.Num(); i++) {
		const aasArea_t &area = loaded.areas[i];
		for (int j = 0; j < area.numFaces; j++) {
			const int faceNum = loaded.faceIndex[area.firstFace + j];
			if (std::abs(faceNum) == lastFace) {
				EXPECT_EQ(loaded.faces[lastFace].areas[faceNum < 0 ? 1 : 0], i);
				listed++;
			}
		}
	}
	EXPECT_GE(listed, 1);
}

} // namespace
