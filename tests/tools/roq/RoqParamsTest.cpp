// The RoQ encoder's parameter files: frame ranges, limits, keywords, repeats and timecodes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/core/Exception.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"
#include "tools/roq/RoqParams.h"

namespace {

// Feeds parameter texts to one axRoqParams and checks the frame names, counts, flags and error
// texts that come out. Several tests read many texts in a row with the same object, so each read
// has to start afresh: flags, directory, frame list and position of an earlier text must not show
// in the next.
class RoqParamsTest : public testing::Test {
protected:
	// Reads the text as a parameter file; the error text, or "" when it was read.
	std::string Read(const std::string &text) {
		files.AddFile("clip.par", text);
		try {
			params.initFromFile("clip.par");
		} catch (axException &) {
			// The question mark keeps an exception without a recorded message apart from the empty
			// string that means success.
			return common->errors.empty() ? std::string("?") : common->errors.back();
		}
		return "";
	}

	// Every output frame's name, in order.
	std::vector<std::string> Names() {
		std::vector<std::string> names;
		// This moves the position to the end, so a further call gives an empty list until the next
		// Read.
		while (params.MoreFrames()) {
			names.push_back(params.GetNextImageFilename().Text());
		}
		return names;
	}

	axMemoryFileSystem files;
	axCommonRecording common;
	axRoqParams params;
};

std::string Block(const std::string &line) {
	return "filename out.roq\ninput\n" + line + "\nend_input\n";
}

TEST_F(RoqParamsTest, RangesNameTheirFramesWithTheirFill) {
	struct case_t {
		const char *line;
		std::vector<std::string> names;
	};
	// The fill comes from leading zeros, not from the width of a bound: 10-0+5 counts down to f_5
	// and f_0 unpadded, while 00098-00102+2 keeps five digits past the change to 00100. A name
	// without a range is one frame, and a caret stands for a space, which would otherwise end the
	// name.
	const std::vector<case_t> cases = {
		{"f_*.tga [0-9]", {"f_0.tga", "f_1.tga", "f_2.tga", "f_3.tga", "f_4.tga", "f_5.tga", "f_6.tga", "f_7.tga",
							  "f_8.tga", "f_9.tga"}},
		{"f_*.tga [0000-0009]", {"f_0000.tga", "f_0001.tga", "f_0002.tga", "f_0003.tga", "f_0004.tga", "f_0005.tga",
									"f_0006.tga", "f_0007.tga", "f_0008.tga", "f_0009.tga"}},
		{"f_*.tga [10-0+5]", {"f_10.tga", "f_5.tga", "f_0.tga"}},
		{"shots/a_*.tga [00098-00102+2]", {"shots/a_00098.tga", "shots/a_00100.tga", "shots/a_00102.tga"}},
		{"still.tga", {"still.tga"}},
		{"my^clip_*.tga [1-2]", {"my clip_1.tga", "my clip_2.tga"}},
	};
	for (const case_t &c : cases) {
		SCOPED_TRACE(c.line);
		ASSERT_EQ(Read(Block(c.line)), "");
		EXPECT_EQ(params.NumberOfFrames(), static_cast<int>(c.names.size()));
		EXPECT_EQ(Names(), c.names);
	}
}

TEST_F(RoqParamsTest, BrokenRangesAndLimitsAreRefusedWordForWord) {
	std::string tooManyLines;
	for (int i = 0; i < 256; i++) {
		tooManyLines += "f" + std::to_string(i) + ".tga\n";
	}
	const std::string longRun(64, '1');
	struct case_t {
		std::string text;
		const char *error;
	};
	// Numbers fail for too many digits as well as for their value: 33 zeros are refused although
	// they mean 0. The two long ranges are fine singly, but 2 * 2000000001 frames exceed
	// 2147483647. A timecode range needs more than the four digits given here; eight are accepted
	// further down.
	const std::vector<case_t> cases = {
		{Block("f_*.tga [5:10]"), "Error: invalid range on middle \n"},
		{Block("f_*.tga [5-10)"), "Error: invalid range on close\n"},
		{Block("f_*.tga ["), "Error: invalid range on middle \n"},
		{Block("f.tga [0-9]"), "Error: invalid range name\n"},
		{Block("f_*.tga [0-9+0]"), "Error: invalid range step\n"},
		{Block(tooManyLines), "Error: too many input lines\n"},
		{Block("f_*.tga [" + longRun + "-1]"), "Error: invalid range number\n"},
		{Block("f_*.tga [0-" + std::string(63, '9') + "]"), "Error: invalid range number\n"},
		{Block("f_*.tga [0" + std::string(32, '0') + "-1]"), "Error: invalid range number\n"},
		{Block("f_*.tga [0-2000000000]\ng_*.tga [0-2000000000]"), "Error: too many frames\n"},
		{"timecode\n" + Block("f_*.tga [0100-0200]"), "Error: invalid range number\n"},
	};
	for (const case_t &c : cases) {
		SCOPED_TRACE(c.text.substr(0, 60));
		EXPECT_EQ(Read(c.text), c.error);
	}
	// Within the limits: 255 lines, a pad of 32, a total of 2^31 - 1.
	std::string lines;
	for (int i = 0; i < 255; i++) {
		lines += "f" + std::to_string(i) + ".tga\n";
	}
	// The lines already end in a newline and Block adds another, so a blank line stands before
	// end_input; it must not count as an input line, or 255 would become 256.
	EXPECT_EQ(Read(Block(lines)), "");
	EXPECT_EQ(params.NumberOfFrames(), 255);
	EXPECT_EQ(std::string(params.GetNthInputFileName(254).Text()), "f254.tga");
	EXPECT_EQ(Read(Block("f_*.tga [0" + std::string(31, '0') + "-1]")), "");
	// Frame 1 is written with the full pad of 32 digits: 31 zeros and the 1.
	EXPECT_EQ(std::string(params.GetNthInputFileName(1).Text()), "f_" + std::string(31, '0') + "1.tga");
	// Both bounds are included, so 0 to 2147483646 makes 2147483647 frames, the largest int.
	EXPECT_EQ(Read(Block("f_*.tga [0-2147483646]")), "");
	EXPECT_EQ(params.NumberOfFrames(), 2147483647);
}

TEST_F(RoqParamsTest, KeywordsInAnyCaseSetTheTargetsAndFlags) {
	ASSERT_EQ(Read("FILENAME videos/a.roq\nNo_Alpha\nSCALEABLE\nhas_sound\nInput\nx.tga\nEnd_Input\n"), "");
	EXPECT_STREQ(params.RoqFilename(), "videos/a.roq");
	EXPECT_TRUE(params.NoAlpha());
	EXPECT_TRUE(params.IsScaleable());
	EXPECT_TRUE(params.HasSound());
	EXPECT_EQ(params.FirstFrameSize(), 57344);
	EXPECT_EQ(params.NormalFrameSize(), 20000);

	// The order of the lines counts: a normalframesize after fullsearch stands as given, while a
	// fullsearch after it turns 10000 into 15000.
	ASSERT_EQ(Read("fullsearch\nnormalframesize 10000\n" + Block("x.tga")), "");
	EXPECT_EQ(params.NormalFrameSize(), 10000);
	ASSERT_EQ(Read("normalframesize 10000\nfullsearch\n" + Block("x.tga")), "");
	EXPECT_EQ(params.NormalFrameSize(), 15000);
	ASSERT_EQ(Read("timecode\n" + Block("x.tga")), "");
	EXPECT_EQ(params.FirstFrameSize(), 12288);
	EXPECT_EQ(params.NormalFrameSize(), 4500);
	// Keywords with arguments and unknown words must not stop the read or turn into frame names.
	// NoAlpha was set by the first text and has to be false again.
	ASSERT_EQ(Read("sound a.wav\nkey_color 1 2 3\nstart_palette p\nbogus words\n" + Block("x.tga")), "");
	EXPECT_TRUE(params.HasSound());
	EXPECT_FALSE(params.NoAlpha());
	EXPECT_EQ(Names(), std::vector<std::string>{"x.tga"});
}

TEST_F(RoqParamsTest, TwentyFourFramesBecomeThirtyByRepeats) {
	ASSERT_EQ(Read("24_fps_in_30_fps_out\n" + Block("f*.tga [0-7]")), "");
	EXPECT_EQ(params.NumberOfFrames(), 10);
	// Every fourth input is shown twice, so 4 inputs fill 5 outputs: 8 become 10, with f3 and f7
	// doubled.
	EXPECT_EQ(Names(), (std::vector<std::string>{"f0.tga", "f1.tga", "f2.tga", "f3.tga", "f3.tga", "f4.tga", "f5.tga",
						   "f6.tga", "f7.tga", "f7.tga"}));
	ASSERT_EQ(Read("24_fps_in_30_fps_out\n" + Block("f*.tga [0-99]")), "");
	EXPECT_EQ(params.NumberOfFrames(), 125);
	// Output 124 is the last of the 25th group of five, which repeats that group's fourth input:
	// 24 * 4 + 3 = 99.
	EXPECT_EQ(std::string(params.GetNthInputFileName(124).Text()), "f99.tga");
}

TEST_F(RoqParamsTest, TimecodesNameAFolderPerMinute) {
	ASSERT_EQ(Read("timecode\n" + Block("clip/*.tga [01000000-01000010]")), "");
	EXPECT_EQ(params.NumberOfFrames(), 11);
	// The folder is the first four digits of the eight-digit timecode, put between the line's own
	// directory and the file name.
	EXPECT_EQ(std::string(params.GetNthInputFileName(0).Text()), "clip/0100/01000000.tga");
	EXPECT_EQ(std::string(params.GetNthInputFileName(10).Text()), "clip/0100/01000010.tga");
}

TEST_F(RoqParamsTest, SeveralLinesAnInputDirectoryAndASecondBlock) {
	ASSERT_EQ(Read("input_dir videos/frames\ninput\nfirst.tga\nf_*.tga [1-2]\nlast.tga\nend_input\n"), "");
	EXPECT_EQ(Names(), (std::vector<std::string>{"videos/frames/first.tga", "videos/frames/f_1.tga",
						   "videos/frames/f_2.tga", "videos/frames/last.tga"}));
	EXPECT_NE(common->printed.find("  + reading a total of 4 frames in videos/frames\n"), std::string::npos);
	// A second input block replaces the first instead of adding to it, and the input_dir of the
	// text before no longer prefixes the names.
	ASSERT_EQ(Read("input\na.tga\nb.tga\nend_input\ninput\nc.tga\nend_input\n"), "");
	EXPECT_EQ(Names(), std::vector<std::string>{"c.tga"});
}

TEST_F(RoqParamsTest, AMissingFileNamesNoFrames) {
	// Called directly, since an exception here would fail the test: a missing file is only printed
	// and leaves an empty frame list.
	params.initFromFile("missing.par");
	EXPECT_EQ(params.NumberOfFrames(), 0);
	EXPECT_FALSE(params.MoreFrames());
	EXPECT_EQ(common->printed, "Error: can't open param file missing.par\n");
}

} // namespace
