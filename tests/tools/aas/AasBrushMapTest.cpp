// The navigation compiler's brush map file: its layout, primitive numbers, errors and progress.
#include <gtest/gtest.h>

#include <memory>

#include "lib/core/Exception.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"
#include "tests/support/RecordingSys.h"
#include "tools/aas/Brush.h"
#include "tools/aas/BrushList.h"
#include "tools/aas/BrushMap.h"

namespace {

// Checks the text of the map files that axBrushMap writes and how often PrintProgress prints. The
// fixture records printed text and keeps written files in memory, so both can be compared as
// strings. A writer completes its file when it is destroyed, so the tests end its scope before
// they read the bytes. The test clock is shared beyond the fixture and is therefore set back to 0
// after each test.
class AasBrushMapTest : public testing::Test {
protected:
	void TearDown() override { TestSys().milliseconds = 0; }

	axCommonRecording common;
	axMemoryFileSystem files;
};

TEST_F(AasBrushMapTest, ACubeInTheLevelSourceLayout) {
	axBrush cube;
	ASSERT_TRUE(cube.FromBounds(axBounds(axVec3(-8, -8, 0), axVec3(8, 8, 64))));
	{
		// The suffix goes in front of the extension, so maps/test.map becomes maps/test_aas48.map.
		// A name without an extension gets .map added.
		axBrushMap map("maps/test.map", "_aas48");
		map.WriteBrush(&cube);
	}
	EXPECT_EQ(common->printed, "writing maps/test_aas48.map...\n");
	EXPECT_EQ(files.writeBasePaths, std::vector<std::string>{"fs_devpath"});
	const char *const texture = " ( ( 0.031250 0 0 ) ( 0 0.031250 0 ) ) textures/washroom/btile01 0 0 0\n";
	EXPECT_EQ(files.files["maps/test_aas48.map"].bytes,
		std::string("Version 2.00\n{\n\"classname\" \"worldspawn\"\n// primitive 0\n{\nbrushDef3\n{\n") +
			" ( -1 0 0 -8 )" + texture + " ( 1 0 0 -8 )" + texture + " ( 0 -1 0 -8 )" + texture +
			" ( 0 1 0 -8 )" + texture + " ( 0 0 -1 0 )" + texture + " ( 0 0 1 -64 )" + texture + "}\n}\n}\n");
}

TEST_F(AasBrushMapTest, PrimitivesAreNumberedInWriteOrder) {
	axBrushList list;
	for (int i = 0; i < 3; i++) {
		axBrush *b = new axBrush();
		b->FromBounds(axBounds(axVec3(i * 10.0f, 0, 0), axVec3(i * 10.0f + 8, 8, 8)));
		// The brushes carry 7, 6 and 5, so the numbers 0, 1 and 2 in the file can only come from
		// the order of writing.
		b->primitiveNum = 7 - i;
		list.AddToTail(b);
	}
	WriteBrushListToMap(list, "maps/list", "_brushes");
	{
		axBrushMap empty("maps/none", "");
		// The texture is set before the brushes are written, as it has to be known when their
		// sides are put out.
		empty.SetTexture("textures/other");
		empty.WriteBrushList(list);
	}
	list.Free();
	const std::string &text = files.files["maps/list_brushes.map"].bytes;
	size_t at = 0;
	for (const char *comment : {"// primitive 0\n", "// primitive 1\n", "// primitive 2\n"}) {
		// Each search starts where the last one matched, so the comments must also appear in this
		// order.
		at = text.find(comment, at);
		EXPECT_NE(at, std::string::npos) << comment;
	}
	EXPECT_EQ(text.find("// primitive 3"), std::string::npos);
	EXPECT_NE(files.files["maps/none.map"].bytes.find(") ) textures/other 0 0 0\n"), std::string::npos);
	// Without a brush the file still opens and closes the world.
	{
		axBrushMap bare("maps/bare.map", "_x");
	}
	EXPECT_EQ(files.files["maps/bare_x.map"].bytes, "Version 2.00\n{\n\"classname\" \"worldspawn\"\n}\n");
}

TEST_F(AasBrushMapTest, AFileThatCannotBeOpenedIsAnError) {
	files.refuseWrites = true;
	try {
		axBrushMap map("maps/test.map", "_aas48");
		// Reached only if the constructor does not throw.
		ADD_FAILURE();
	} catch (const axException &e) {
		EXPECT_STREQ(e.GetError(), "Couldn't open maps/test_aas48.map\n");
	}
}

TEST_F(AasBrushMapTest, ProgressIsPrintedAtMostEveryHalfSecond) {
	struct tick_t {
		uint32_t milliseconds;
		bool printed;
	};
	// Time counts from the last call that printed. At 100500 exactly 500 have passed, which is not
	// enough; 100501 prints, and so does 101100, 599 later.
	const tick_t ticks[] = {{100000, true}, {100100, false}, {100500, false}, {100501, true}, {101100, true},
		{101200, false}};
	for (const tick_t &tick : ticks) {
		common->Clear();
		TestSys().milliseconds = tick.milliseconds;
		PrintProgress("\r%6d", 42);
		EXPECT_EQ(common->printed, tick.printed ? "\r    42" : "") << tick.milliseconds;
	}
}

} // namespace
