// The debug lines: their table, colours, arrow heads and listing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/CmdSystem.h"
#include "game/GameWorld.h"
#include "game/framework/DebugLines.h"
#include "game/framework/GameCVars.h"
#include "game/framework/GameCommands.h"
#include "tests/game/GameTest.h"
#include "tests/support/NullRenderWorld.h"

namespace {

// The lines drawn, in order.
class axLineWorld : public axNullRenderWorld {
public:
	// One recorded DebugLine call. A plain line arrives as one of these, an arrow as four: the
	// shaft, then three edges of the head.
	struct line_t {
		axVec4 color;
		axVec3 start;
		axVec3 end;
	};
	void DebugLine(const axVec4 &color, const axVec3 &start, const axVec3 &end, int, bool depthTest) override {
		EXPECT_FALSE(depthTest);
		lines.push_back({color, start, end});
	}
	std::vector<line_t> lines;
};

class DebugLinesTest : public axGameTest {
protected:
	void SetUp() override {
		axGameTest::SetUp();
		// The commands ask whether cheats are allowed, which needs a live
		// player outside developer mode.
		developer.SetBool(true);
		// Clear works through removeline, so the commands must be registered and developer mode on
		// before it runs. A refusal prints text, which would end its loop with the table still
		// full.
		InitGameConsoleCommands();
		gameLocal.gameRenderWorld = &world;
		Clear();
	}
	void TearDown() override {
		Clear();
		// The world is a member of the fixture and dies with it, so the global pointer must not
		// outlive the test.
		gameLocal.gameRenderWorld = nullptr;
		ShutdownGameConsoleCommands();
		developer.SetBool(false);
		axGameTest::TearDown();
	}
	// The table outlives levels: every test starts from an empty one.
	void Clear() {
		// A successful removal prints nothing and moves the next line down to number 0, so
		// repeating the same command empties the table until "line not found" ends the loop.
		while (Run("removeline 0").empty()) {
		}
	}
	std::string Run(const std::string &line) {
		common->Clear();
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, line.c_str());
		return common->printed;
	}
	// Draws one frame at the given time and returns a copy of its lines, so a later call does not
	// change an earlier result.
	std::vector<axLineWorld::line_t> Drawn(int time) {
		world.lines.clear();
		gameLocal.time = time;
		DrawDebugLines();
		return world.lines;
	}
	axLineWorld world;
};

TEST_F(DebugLinesTest, UsagesAndRefusalsLeaveTheTable) {
	// The one line that must survive everything below. The final listing shows it unchanged.
	Run("addline 1 2 3 4 5 6 7");
	const struct {
		const char *line;
		const char *printed;
	} cases[] = {
		{"addline 1 2 3 4 5", "usage: addline <x y z> <x y z> <color>\n"},
		{"addarrow", "usage: addline <x y z> <x y z> <color>\n"},
		// What the renderer cannot draw, or the colour's truncation not hold.
		{"addline nan 2 3 4 5 6", "usage: addline <x y z> <x y z> <color>\n"},
		{"addarrow 1 2 3 4 5 inf", "usage: addline <x y z> <x y z> <color>\n"},
		{"addline 1 2 3 4 1e39 6", "usage: addline <x y z> <x y z> <color>\n"},
		{"addline 1 2 3 4 5 6 nan", "usage: addline <x y z> <x y z> <color>\n"},
		{"addline 1 2 3 4 5 6 1e30", "usage: addline <x y z> <x y z> <color>\n"},
		{"addarrow 1 2 3 4 5 6 -2147483904", "usage: addline <x y z> <x y z> <color>\n"},
		{"removeline", "usage: removeline <num>\n"},
		{"blinkline", "usage: blinkline <num>\n"},
		{"removeline 1", "line not found\n"},
		{"removeline -1", "line not found\n"},
		{"removeline 64", "line not found\n"},
		{"removeline 4294967296", "line not found\n"},
		{"removeline x", "line not found\n"},
		{"removeline 0x", "line not found\n"},
		{"blinkline first", "line not found\n"},
		{"blinkline -2147483648", "line not found\n"},
	};
	// Only number 0 is in use, so a bad number read as 0 would delete the line: "x" by a lenient
	// parse, 4294967296 by being cut to 32 bits. Among the coordinates, 1e39 is too large for a
	// float.
	for (const auto &c : cases) {
		EXPECT_EQ(Run(c.line), c.printed) << c.line;
	}
	// Without a live player the cheat check refuses first, before any usage.
	developer.SetBool(false);
	for (const char *line : {"addline 1 2 3 4 5 6", "addarrow", "removeline 0", "blinkline", "listLines"}) {
		EXPECT_EQ(Run(line), "You must be alive to use this command.\n") << line;
	}
	developer.SetBool(true);
	EXPECT_EQ(Run("listLines"), "line num: x1     y1     z1     x2     y2     z2     c  b  a\n"
								"line   0: 1.00   2.00   3.00   4.00   5.00   6.00   7  0  0\n");
}

TEST_F(DebugLinesTest, SixtyFourLinesAndTheFreedEntryTakenFirst) {
	for (int i = 0; i < 64; i++) {
		// The end x is the loop index, which later tells which line is drawn first.
		ASSERT_EQ(Run("addline 0 0 0 " + std::to_string(i) + " 0 0 1"), "");
	}
	EXPECT_EQ(Run("addline 0 0 0 1 1 1"), "no free debug lines\n");
	// Entry 0 goes; the former line 1 becomes line 0, and the next line
	// takes entry 0 back, ahead of every newer one.
	Run("removeline 0");
	EXPECT_EQ(Drawn(0)[0].end.x, 1.0f);
	Run("addarrow 0 0 0 -5 0 0 2");
	const std::vector<axLineWorld::line_t> lines = Drawn(0);
	// All 64 entries are in use again, and the one arrow among them adds three head lines.
	ASSERT_EQ(lines.size(), 64u + 3u);
	EXPECT_EQ(lines[0].end.x, -5.0f);
	EXPECT_EQ(Run("addline 0 0 0 1 1 1"), "no free debug lines\n");
}

TEST_F(DebugLinesTest, ColoursArrowHeadsAndBlinking) {
	Run("addline 0 0 0 1 0 0");
	// 9.7 is truncated to 9, and the listing below shows that 9. It draws red like colour 1, since
	// only the low three bits count.
	Run("addline 0 0 0 1 0 0 9.7");
	Run("addline 0 0 0 1 0 0 6");
	Run("addarrow 0 0 0 10 0 0 7");
	// Upper case shows that command names are matched without regard to case.
	Run("ADDARROW 0 0 0 0 0 100 4");
	const std::vector<axLineWorld::line_t> lines = Drawn(0);
	ASSERT_EQ(lines.size(), 3u + 4u + 4u);
	// The colours follow the bits of the number, 1 for red, 2 for green and 4 for blue: no colour
	// given is 0 and black, and 6 is green plus blue.
	EXPECT_EQ(lines[0].color, axVec4(0, 0, 0, 1));
	EXPECT_EQ(lines[1].color, axVec4(1, 0, 0, 1));
	EXPECT_EQ(lines[2].color, axVec4(0, 1, 1, 1));
	// Length 10: a head 2 long and 0.8 wide to each side.
	EXPECT_EQ(lines[4].start, axVec3(10, 0, 0));
	EXPECT_TRUE(lines[4].end.Compare(axVec3(8, 0.8f, 0), 1e-5f));
	EXPECT_TRUE(lines[5].end.Compare(axVec3(8, -0.8f, 0), 1e-5f));
	// Length 100, upright: a head of 3 across x, 1.2 to each side.
	EXPECT_TRUE(lines[8].end.Compare(axVec3(1.2f, 0, 97), 1e-5f));
	// The last edge of a head joins its two side corners, so it starts where the first edge ended.
	EXPECT_TRUE(lines[10].start.Compare(axVec3(1.2f, 0, 97), 1e-5f));
	EXPECT_EQ(lines[10].color, axVec4(0, 0, 1, 1));

	Run("blinkline 1");
	const std::string listed = Run("listLines");
	EXPECT_NE(listed.find("\nline   1: 0.00   0.00   0.00   1.00   0.00   0.00   9  1  0\n"), std::string::npos) << listed;
	// A blinking line is missing for the first 512 of every 1024 time units; 2047 - 512 is 1535,
	// the last moment of the second gap. The other ten lines are always drawn.
	for (const int time : {0, 511, 1024, 2047 - 512}) {
		EXPECT_EQ(Drawn(time).size(), 10u) << time;
	}
	for (const int time : {512, 1023, 1536, 2047}) {
		EXPECT_EQ(Drawn(time).size(), 11u) << time;
	}
}

TEST_F(DebugLinesTest, ListingPadsEachCoordinateToSevenCharacters) {
	EXPECT_EQ(Run("listLines"), "line num: x1     y1     z1     x2     y2     z2     c  b  a\nno debug lines\n");
	Run("addarrow 1 -1 100 1000.5 -12345.678 0.004 3");
	Run("blinkline 0");
	// Padding only fills up and never cuts: 1000.50 is exactly seven characters and -12345.68 is
	// nine, so the next column follows without a space. The last three columns are colour, blink
	// and arrow.
	EXPECT_EQ(Run("listLines"), "line num: x1     y1     z1     x2     y2     z2     c  b  a\n"
								"line   0: 1.00   -1.00  100.00 1000.50-12345.680.00   3  1  1\n");
}

}
