#include <string>

#include "lib/hash/Crc32.h"
#include "lib/text/MapBrush.h"
#include "tests/tools/aas/AasTest.h"

namespace {

class AasSliceTest : public axAasTest {};

TEST_F(AasSliceTest, BothTypesOfTheSliceToTheOutsideRemoval) {
	AddSlice();
	EXPECT_EQ(RunLine("runAAS slice"), "");
	// The human type walks through the doorway into room B; the large one
	// stays in room A, whose other leaves become solid.
	EXPECT_EQ(common->printed, BuildLines(15, 58, 117, 42, 0, 17) + TYPE_SEPARATOR + BuildLines(15, 51, 103, 37, 11, 4));
	// No navigation file is written yet.
	EXPECT_FALSE(files.files.count("maps/slice.aas48"));
}

TEST_F(AasSliceTest, TheBrushMapHoldsTheSolidLeaves) {
	AddSlice();
	EXPECT_EQ(RunLine("runAAS -writeBrushMap slice"), "");
	EXPECT_EQ(common->printed.rfind("writeBrushMap = true\n[Brush Load]\n", 0), 0u);
	EXPECT_TRUE(Printed("\r     0 brushes merged\nwriting maps/slice_aas48.map...\n[Brush BSP]\n"));
	ASSERT_TRUE(files.files.count("maps/slice_aas48.map"));
	const std::string &bytes = files.files["maps/slice_aas48.map"].bytes;
	axMapFile leaves;
	ASSERT_TRUE(leaves.Parse("maps/slice_aas48.map"));
	ASSERT_EQ(leaves.GetNumEntities(), 1);
	const axMapEntity *world = leaves.GetEntity(0);
	EXPECT_STREQ(world->epairs.GetString("classname"), "worldspawn");
	size_t comments = 0;
	for (size_t at = bytes.find("// primitive "); at != std::string::npos; at = bytes.find("// primitive ", at + 1)) {
		comments++;
	}
	EXPECT_EQ(static_cast<size_t>(world->GetNumPrimitives()), comments);
	EXPECT_EQ(world->GetNumPrimitives(), 68);
	for (int i = 0; i < world->GetNumPrimitives(); i++) {
		ASSERT_EQ(world->GetPrimitive(i)->GetType(), axMapPrimitive::TYPE_BRUSH);
		const axMapBrush *brush = static_cast<const axMapBrush *>(world->GetPrimitive(i));
		EXPECT_GE(brush->GetNumSides(), 4);
		EXPECT_STREQ(brush->GetSide(0)->GetMaterial(), "textures/washroom/btile01");
	}
	// Both byte orders write the same bytes.
	EXPECT_EQ(CRC32_BlockChecksum(bytes.data(), static_cast<int>(bytes.size())), 0xee37399du) << bytes.size();
}

TEST_F(AasSliceTest, AHoleInAWallLeaksWithItsTrace) {
	AddSlice("maps/slice_leak.map", true);
	EXPECT_EQ(RunLine("runAAS slice_leak"), "");
	const std::string leak = "[Remove Outside]\nWARNING: reached outside from entity 1 (info_player_start)\n"
							 "writing maps/slice_leak.lin...\nmaps/slice_leak has no outside\n";
	EXPECT_NE(common->printed.find(leak + TYPE_SEPARATOR), std::string::npos) << common->printed;
	EXPECT_EQ(common->printed.substr(common->printed.size() - leak.size()), leak);
	EXPECT_FALSE(Printed("seconds to create AAS"));
	const std::string &lin = files.files["maps/slice_leak.lin"].bytes;
	// Portal centres from the outside in, the start's origin raised by 1 last.
	EXPECT_GE(std::count(lin.begin(), lin.end(), '\n'), 2);
	EXPECT_EQ(std::count(lin.begin(), lin.end(), '\n'), std::count(lin.begin(), lin.end(), '\r'));
	EXPECT_EQ(lin.find("\n"), lin.find("\r\n") + 1);
	const std::string last = "64.000000 256.000000 1.000000\r\n";
	EXPECT_EQ(lin.substr(lin.size() - last.size()), last);
	EXPECT_EQ(lin.rfind("-", 0), 0u) << lin;
}

} // namespace
