// The two-room navigation file the tests load.
#ifndef VORN3_TESTS_GAME_AAS_TWOROOMAAS_H
#define VORN3_TESTS_GAME_AAS_TWOROOMAAS_H

#include <string>

#include "framework/aas/AASFileLocal.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"

// A navigation file written by hand: two floor rooms (areas 1 and 3, x 0-64
// and 80-144) joined by the cluster-portal area 2 (x 64-80), all of them
// y -0.5 to 64 and z 0 to 64, in two clusters. Area 3 also has a special
// link back to area 1. Its map CRC is 1234.
inline const char *const TWO_ROOM_AAS = R"(VornAAS "1.07"

1234

settings
{
	bboxes
	{
		(-16 -16 0)-(16 16 72)
	}
	usePatches = 0
	writeBrushMap = 0
	playerFlood = 1
	allowSwimReachabilities = 0
	allowFlyReachabilities = 0
	fileExtension = "aas48"
	gravity = (0 0 -1066)
	maxStepHeight = 18
	maxBarrierHeight = 32
	maxWaterJumpHeight = 20
	maxFallHeight = 100
	minFloorCos = 0.6999999881
	tt_barrierJump = 100
	tt_startCrouching = 100
	tt_waterJump = 100
	tt_startWalkOffLedge = 100
}
planes 16 {
	0 ( 1 0 0 0 )
	1 ( -1 -0 -0 -0 )
	2 ( 1 0 0 64 )
	3 ( -1 -0 -0 -64 )
	4 ( 1 0 0 80 )
	5 ( -1 -0 -0 -80 )
	6 ( 1 0 0 144 )
	7 ( -1 -0 -0 -144 )
	8 ( 0 0 1 0 )
	9 ( -0 -0 -1 -0 )
	10 ( 0 0 1 64 )
	11 ( -0 -0 -1 -64 )
	12 ( 0 1 0 -0.5 )
	13 ( -0 -1 -0 0.5 )
	14 ( 0 1 0 64 )
	15 ( -0 -1 -0 -64 )
}
vertices 16 {
	0 ( 0 -0.5 0 )
	1 ( 0 64 0 )
	2 ( 64 64 0 )
	3 ( 64 -0.5 0 )
	4 ( 0 -0.5 64 )
	5 ( 64 -0.5 64 )
	6 ( 64 64 64 )
	7 ( 0 64 64 )
	8 ( 80 64 0 )
	9 ( 80 -0.5 0 )
	10 ( 80 -0.5 64 )
	11 ( 80 64 64 )
	12 ( 144 64 0 )
	13 ( 144 -0.5 0 )
	14 ( 144 -0.5 64 )
	15 ( 144 64 64 )
}
edges 29 {
	0 ( 0 0 )
	1 ( 0 1 )
	2 ( 1 2 )
	3 ( 2 3 )
	4 ( 3 0 )
	5 ( 4 5 )
	6 ( 5 6 )
	7 ( 6 7 )
	8 ( 7 4 )
	9 ( 3 5 )
	10 ( 4 0 )
	11 ( 1 7 )
	12 ( 6 2 )
	13 ( 2 8 )
	14 ( 8 9 )
	15 ( 9 3 )
	16 ( 5 10 )
	17 ( 10 11 )
	18 ( 11 6 )
	19 ( 9 10 )
	20 ( 11 8 )
	21 ( 8 12 )
	22 ( 12 13 )
	23 ( 13 9 )
	24 ( 10 14 )
	25 ( 14 15 )
	26 ( 15 11 )
	27 ( 13 14 )
	28 ( 15 12 )
}
edgeIndex 64 {
	0 ( 1 )
	1 ( 2 )
	2 ( 3 )
	3 ( 4 )
	4 ( 5 )
	5 ( 6 )
	6 ( 7 )
	7 ( 8 )
	8 ( -4 )
	9 ( 9 )
	10 ( -5 )
	11 ( 10 )
	12 ( 11 )
	13 ( -7 )
	14 ( 12 )
	15 ( -2 )
	16 ( -3 )
	17 ( 13 )
	18 ( 14 )
	19 ( 15 )
	20 ( 16 )
	21 ( 17 )
	22 ( 18 )
	23 ( -6 )
	24 ( -15 )
	25 ( 19 )
	26 ( -16 )
	27 ( -9 )
	28 ( -12 )
	29 ( -18 )
	30 ( 20 )
	31 ( -13 )
	32 ( -14 )
	33 ( 21 )
	34 ( 22 )
	35 ( 23 )
	36 ( 24 )
	37 ( 25 )
	38 ( 26 )
	39 ( -17 )
	40 ( -23 )
	41 ( 27 )
	42 ( -24 )
	43 ( -19 )
	44 ( -20 )
	45 ( -26 )
	46 ( 28 )
	47 ( -21 )
	48 ( -10 )
	49 ( -8 )
	50 ( -11 )
	51 ( -1 )
	52 ( 9 )
	53 ( 6 )
	54 ( 12 )
	55 ( 3 )
	56 ( 19 )
	57 ( 17 )
	58 ( 20 )
	59 ( 14 )
	60 ( 27 )
	61 ( 25 )
	62 ( 28 )
	63 ( 22 )
}
faces 17 {
	0 ( 0 0 0 0 0 0 )
	1 ( 8 4 1 0 0 4 )
	2 ( 11 0 1 0 4 4 )
	3 ( 12 0 1 0 8 4 )
	4 ( 15 0 1 0 12 4 )
	5 ( 8 4 2 0 16 4 )
	6 ( 11 0 2 0 20 4 )
	7 ( 12 0 2 0 24 4 )
	8 ( 15 0 2 0 28 4 )
	9 ( 8 4 3 0 32 4 )
	10 ( 11 0 3 0 36 4 )
	11 ( 12 0 3 0 40 4 )
	12 ( 15 0 3 0 44 4 )
	13 ( 0 0 1 0 48 4 )
	14 ( 2 0 2 1 52 4 )
	15 ( 4 0 3 2 56 4 )
	16 ( 6 0 0 3 60 4 )
}
faceIndex 18 {
	0 ( 1 )
	1 ( 2 )
	2 ( 3 )
	3 ( 4 )
	4 ( 13 )
	5 ( -14 )
	6 ( 5 )
	7 ( 6 )
	8 ( 7 )
	9 ( 8 )
	10 ( 14 )
	11 ( -15 )
	12 ( 9 )
	13 ( 10 )
	14 ( 11 )
	15 ( 12 )
	16 ( 15 )
	17 ( -16 )
}
areas 4 {
	0 ( 0 0 0 0 0 0 ) 0 {
	}
	1 ( 65 0 0 6 1 0 ) 1 {
		2 2 (63 32 1) (65 32 1) 0 3
	}
	2 ( 96 4 6 6 -1 0 ) 2 {
		2 1 (65 32 1) (63 32 1) 0 3
		2 3 (79 32 1) (81 32 1) 0 3
	}
	3 ( 65 0 12 6 2 0 ) 2 {
		2 2 (81 32 1) (79 32 1) 0 3
		4096 1 (100 32 1) (16 32 1) 0 200
		{
			"door" "door1"
		}

	}
}
nodes 9 {
	0 ( 0 0 0 )
	1 ( 8 2 0 )
	2 ( 10 0 3 )
	3 ( 12 4 0 )
	4 ( 14 0 5 )
	5 ( 0 6 0 )
	6 ( 6 0 7 )
	7 ( 2 8 -1 )
	8 ( 4 -3 -2 )
}
portals 2 {
	0 ( 0 0 0 0 0 )
	1 ( 2 1 2 1 1 )
}
portalIndex 2 {
	0 ( 1 )
	1 ( 1 )
}
clusters 3 {
	0 ( 0 0 0 0 )
	1 ( 2 2 0 1 )
	2 ( 2 2 1 1 )
}
)";
// Both the key the text is stored under and the name a test hands to Init, so the two sides have
// to use this one constant. Its ending agrees with the fileExtension setting in the text.
inline constexpr const char *TWO_ROOM_NAME = "maps/two.aas48";
// Has to equal the number on the text's third line. GraphAASText also searches for the literal
// digits 1234 to put 0 in their place, so a new value means changing all three together; if the
// digits are not found, its replace throws std::out_of_range.
inline constexpr unsigned TWO_ROOM_CRC = 1234;

// The file system in memory with the two-room file, and the file loaded.
class axTwoRoomFile {
public:
	// Only stores the text; parsing waits until a test calls Init. As a base class this runs
	// before the members of a derived fixture are built and before SetUp, so the file is already
	// there when SetUp loads it.
	axTwoRoomFile() { files.AddFile(TWO_ROOM_NAME, TWO_ROOM_AAS); }
	// The file's text with the first occurrence of from replaced.
	static std::string Edited(const std::string &from, const std::string &to) {
		// A fresh copy on each call, so edits never add up from one test to the next.
		std::string text = TWO_ROOM_AAS;
		// Give enough of the line to be unique, since a short pattern may match earlier in the
		// text. "2 ( 96 4 6 6 -1 0 )" picks out area 2, and putting 100 for 96 sets the flag bit
		// of value 4 there.
		const size_t at = text.find(from);
		// A pattern that is not found gives an empty string, not the unchanged text, so a stale
		// pattern can't pass for a successful edit. The replacement may differ in length: link
		// type "2" becomes "16" for the barrier jump.
		return at == std::string::npos ? std::string() : text.replace(at, from.size(), to);
	}

	// Declared before the file system, so it is built first and destroyed last.
	axCommonRecording common;
	// Public so that fixtures can add more files beside the stored one, as LoadText does.
	axMemoryFileSystem files;
};

#endif
