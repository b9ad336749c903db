// The video modes table, its order by size, the GUI's choice list and the listing command.
#include <gtest/gtest.h>

#include <string>

#include "framework/Common.h"
#include "lib/text/CmdArgs.h"
#include "renderer/backend/gl/VidModes.h"
#include "tests/support/RecordingCommon.h"

namespace {

// Checks sample rows of the mode table, then holds what is derived from it against that table: the
// order by size, the two semicolon-separated choice lists and the printed listing. A mode's number
// is its row in r_vidModes, so an order entry leads back to its row by index and the value list
// gives the same numbers as text. The listing test swaps the global common for a recorder while
// the command runs.
TEST(VidModesTest, TheTableHoldsThirtyEightRowsWithTheirDescriptions) {
	struct row_t {
		int mode;
		const char *description;
		int width;
		int height;
	};
	const row_t rows[] = {
		{0, "Mode  0: 320x240", 320, 240},
		{3, "Mode  3: 640x480", 640, 480},
		{10, "Mode  10: 960x720", 960, 720},
		{22, "Mode  22: 1400x1050", 1400, 1050},
		{36, "Mode  36: 2880x1800", 2880, 1800},
		{37, "Mode  37: 2560x1440", 2560, 1440},
	};
	for (const row_t &r : rows) {
		EXPECT_STREQ(r.description, r_vidModes[r.mode].description);
		EXPECT_EQ(r.width, r_vidModes[r.mode].width);
		EXPECT_EQ(r.height, r_vidModes[r.mode].height);
	}
}

TEST(VidModesTest, TheOrderListSortsByWidthThenHeight) {
	const vidModeOrder_t *order = R_ModeOrder();
	// A second call must give the same address, so the order is one shared list and not a new one
	// per call.
	EXPECT_EQ(order, R_ModeOrder());
	for (int i = 0; i < NUM_VID_MODES; i++) {
		EXPECT_EQ(&r_vidModes[order[i].index], order[i].mode);
		// Neighbours that compare as 0 fail as well, so the order has to be strict.
		if (i > 0) {
			EXPECT_LT(R_SortModeBySize(&order[i - 1], &order[i]), 0) << i;
		}
	}
	// 1400x1050 (row 22) comes before the 1440-wide rows 20, 21 and 23.
	EXPECT_EQ(19, order[19].index);
	EXPECT_EQ(22, order[20].index);
	EXPECT_EQ(20, order[21].index);
	EXPECT_EQ(35, order[NUM_VID_MODES - 1].index);
}

TEST(VidModesTest, TheGuiChoiceStartsWithTheCustomSizeAndLeavesOutTheFirstThreeModes) {
	const std::string labels = R_ModeChoiceLabels();
	const std::string values = R_ModeChoiceValues();
	EXPECT_EQ(0u, labels.find("r_custom*;640x480;720x405;720x480;720x576;800x600;"));
	EXPECT_EQ(0u, values.find("-1;3;4;5;6;7;"));
	EXPECT_EQ(std::string::npos, labels.find("320x240"));
	EXPECT_EQ(std::string::npos, labels.find("512x384"));
	EXPECT_NE(std::string::npos, labels.find(";1366x768;1400x1050;1440x810;"));
	EXPECT_NE(std::string::npos, values.find(";19;22;20;"));
	EXPECT_EQ(labels.size() - labels.find_last_of(';'), std::string(";4096x2304").size());
	int entries = 0;
	for (char c : values) {
		entries += c == ';';
	}
	// The custom entry and the NUM_VID_MODES - 3 listed modes need one semicolon fewer than there
	// are entries; a trailing one would upset the count.
	EXPECT_EQ(NUM_VID_MODES - 3, entries);
}

TEST(VidModesTest, ListModesPrintsEveryDescription) {
	axCommonRecording recording;
	axCommon *saved = ::common;
	::common = &*recording;
	R_ListModes_f(axCmdArgs("listModes", false));
	::common = saved;
	std::string expected = "\n";
	for (const axVidMode &mode : r_vidModes) {
		expected += std::string(mode.description) + "\n";
	}
	expected += "\n";
	EXPECT_EQ(expected, recording->printed);
}

} // namespace
