// The "roq" command over pictures and parameter files: repeats, caches and bad frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lib/core/Exception.h"
#include "lib/text/CmdArgs.h"
#include "tests/support/ImageFileWriter.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"
#include "tools/roq/RoqEncoder.h"

namespace {

// Refuses to create the codebook caches.
class axNoCacheFileSystem : public axMemoryFileSystem {
public:
	axFile *OpenFileWrite(const char *relativePath, const char *basePath) override {
		// A null return stands for a file that cannot be opened; names with other extensions still
		// reach the memory files, so the video itself is written.
		if (axStr::HasExtension(relativePath, ".cb")) {
			return nullptr;
		}
		return axMemoryFileSystem::OpenFileWrite(relativePath, basePath);
	}
};

// The "roq" command over pictures and parameter files in memory.
class RoqEncoderTest : public testing::Test {
protected:
	// gtest calls this before it destroys the fixture, so the shutdown runs while files and common
	// still exist.
	void TearDown() override { RoQ_Shutdown(); }

	// A 32 x 32 picture, a different one for every seed.
	void Picture(const std::string &name, int seed, int width = 32, int height = 32, int32_t timestamp = 0) {
		axTestPicture picture;
		picture.width = width;
		picture.height = height;
		picture.rgba.resize(static_cast<size_t>(width) * height * 4);
		for (size_t i = 0; i < picture.rgba.size(); i++) {
			// The value depends on the column and the channel alone, which gives vertical stripes
			// whose slope the seed sets. Seed 1, column 10, green: 10 * 4 + 60 = 100. Larger sums
			// wrap in the cast: seed 3, column 31, blue is 306, stored as 50. Alpha stays 255.
			picture.rgba[i] = i % 4 == 3 ? 255 : static_cast<uint8_t>((i / 4 % width) * (seed + 3) + (i % 4) * 60);
		}
		files->AddFile(name, MakeTGA(picture, 2, 24, true), timestamp);
	}
	// Encodes the parameter file of the lines; false when the command ended
	// with an error.
	bool Encode(const std::string &lines, const std::string &output = "out.roq") {
		// end_input follows the lines directly, so they must be empty or end in a newline.
		files->AddFile("clip.par", "filename " + output + "\ninput\n" + lines + "end_input\n");
		return Run("roq clip.par");
	}
	bool Run(const char *command) {
		try {
			RoQFileEncode_f(axCmdArgs(command, false));
		} catch (axException &) {
			return false;
		}
		return true;
	}
	// The kinds of the chunks of a file.
	std::vector<int> Chunks(const std::string &name) {
		// operator[] adds an empty entry for an absent name, and the list then comes back empty; a
		// test for absence has to use count instead.
		const std::string &bytes = files->files[name].bytes;
		std::vector<int> kinds;
		size_t at = 0;
		while (at + 8 <= bytes.size()) {
			auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])); };
			kinds.push_back(static_cast<int>(byte(0) | byte(1) << 8));
			const uint32_t size = byte(2) | byte(3) << 8 | byte(4) << 16 | byte(5) << 24;
			// The size field of the header chunk is no length (the writer fills it with FF bytes),
			// so the walk advances by 8 alone there; adding the field would jump past the end and
			// lose the later chunks.
			at += 8 + (kinds.back() == RoQ_FILE_HEADER ? 0 : size);
		}
		// Fails on a payload cut short or on stray bytes at the end, which the loop alone would
		// pass over.
		EXPECT_EQ(at, bytes.size()) << name;
		return kinds;
	}
	size_t Count(const std::string &text) {
		size_t count = 0;
		for (size_t at = common->printed.find(text); at != std::string::npos; at = common->printed.find(text, at + 1)) {
			count++;
		}
		return count;
	}

	std::unique_ptr<axMemoryFileSystem> files = std::make_unique<axMemoryFileSystem>();
	axCommonRecording common;
};

constexpr int H = RoQ_FILE_HEADER;
constexpr int I = RoQ_INFO;
constexpr int C = RoQ_QUAD_CODEBOOK;
constexpr int V = RoQ_QUAD_VQ;
constexpr int R = RoQ_QUAD_REPEAT;

TEST_F(RoqEncoderTest, TheUsageForOtherArgumentCountsAndNothingForNoFrames) {
	for (const char *command : {"roq", "roq a.par b.par"}) {
		ASSERT_TRUE(Run(command));
		EXPECT_EQ(common->printed, "Usage: roq <paramfile>\n");
		EXPECT_EQ(roqEncoder, nullptr);
		common->Clear();
	}
	// An empty input block is no error, yet the video is not even created.
	ASSERT_TRUE(Encode(""));
	EXPECT_EQ(files->files.count("out.roq"), 0u);
	EXPECT_NE(common->printed.find("total encoding time: 0 second\n"), std::string::npos);
	ASSERT_TRUE(Run("roq missing.par"));
	EXPECT_NE(common->printed.find("Error: can't open param file missing.par\n"), std::string::npos);
	EXPECT_EQ(files->files.count("out.roq"), 0u);
}

TEST_F(RoqEncoderTest, APictureShownAgainForOneFrameIsARepeat) {
	Picture("p.tga", 1);
	Picture("q.tga", 2);
	Picture("r.tga", 3);
	struct case_t {
		const char *lines;
		std::vector<int> chunks;
	};
	// The lists fit one rule: a frame is a repeat when its name equals the one before and differs
	// from the one after. In p q q q r the third frame is followed by another q and is coded; the
	// fourth is followed by r and becomes R.
	const std::vector<case_t> cases = {
		{"p.tga\nq.tga\nr.tga\n", {H, I, C, V, C, V, C, V}},
		{"p.tga\nq.tga\nq.tga\nr.tga\n", {H, I, C, V, C, V, R, C, V}},
		{"p.tga\nq.tga\nq.tga\nq.tga\nr.tga\n", {H, I, C, V, C, V, C, V, R, C, V}},
		// The last frame's next name is still its own: it is coded (all kept).
		{"p.tga\np.tga\n", {H, I, C, V, V}},
	};
	for (const case_t &c : cases) {
		SCOPED_TRACE(c.lines);
		common->Clear();
		ASSERT_TRUE(Encode(c.lines));
		EXPECT_EQ(Chunks("out.roq"), c.chunks);
		EXPECT_EQ(files->openFiles, 0);
		EXPECT_EQ(Count(std::string(67, '*') + "\n"), static_cast<size_t>(std::count(c.chunks.begin(), c.chunks.end(), R)));
		EXPECT_EQ(Count("closeRoQFile: closing RoQ file\n"), 1u);
	}
}

TEST_F(RoqEncoderTest, TwoRunsWriteTwoWholeFilesAndTheSecondReusesTheCaches) {
	Picture("p.tga", 1);
	Picture("q.tga", 2);
	ASSERT_TRUE(Encode("p.tga\nq.tga\n", "one.roq"));
	EXPECT_EQ(Count("segment: making "), 2u);
	EXPECT_EQ(files->files.count("p.tga.cb"), 1u);
	// A cache holds one whole codebook: 256 entries of 6 bytes for 2 x 2 and 256 of 4 bytes for 4
	// x 4, 1536 + 1024 = 2560.
	EXPECT_EQ(files->files["q.tga.cb"].bytes.size(), 2560u);
	common->Clear();
	ASSERT_TRUE(Encode("p.tga\nq.tga\n", "two.roq"));
	EXPECT_EQ(Count("segment: making "), 0u);
	EXPECT_EQ(Count("trying "), 2u);
	EXPECT_EQ(Chunks("one.roq"), (std::vector<int>{H, I, C, V, C, V}));
	EXPECT_EQ(files->files["one.roq"].bytes, files->files["two.roq"].bytes);

	// A picture newer than its cache, and a cut cache, are made again.
	Picture("q.tga", 2, 32, 32, 5);
	// The same seed gives q the same pixels under a later timestamp, so the rebuilt codebooks must
	// lead to the bytes of one.roq again.
	files->files["p.tga.cb"].bytes.resize(100);
	common->Clear();
	ASSERT_TRUE(Encode("p.tga\nq.tga\n", "three.roq"));
	EXPECT_EQ(Count("failed....\n"), 2u);
	EXPECT_EQ(Count("segment: making "), 2u);
	EXPECT_EQ(files->files["p.tga.cb"].bytes.size(), 2560u);
	EXPECT_EQ(files->files["one.roq"].bytes, files->files["three.roq"].bytes);
}

TEST_F(RoqEncoderTest, ACacheThatCannotBeWrittenLeavesTheFrameItsCodebook) {
	// The old file system is destroyed before the new one is built; a plain assignment would build
	// the new one first and have both alive at once.
	files.reset();
	files = std::make_unique<axNoCacheFileSystem>();
	Picture("p.tga", 1);
	ASSERT_TRUE(Encode("p.tga\n", "uncached.roq"));
	EXPECT_NE(common->printed.find("segment: cannot write p.tga.cb\n"), std::string::npos);
	EXPECT_EQ(Chunks("uncached.roq"), (std::vector<int>{H, I, C, V}));
}

// The memory file holds what the encode wrote up to the error; on disk the
// unfinished video is dropped (RoqEncodeTest).
TEST_F(RoqEncoderTest, BadFramesEndTheCommandAndCloseTheFile) {
	Picture("p.tga", 1);
	Picture("wide.tga", 2, 48, 32);
	Picture("small.tga", 2, 15, 32);
	files->AddFile("broken.tga", "not a picture at all, just some bytes");
	struct case_t {
		const char *second;
		std::string error;
	};
	// 15 x 32 differs from the stream's 32 x 32 as well, yet the text on the minimum is expected,
	// so that check has to come before the comparison with the stream.
	const std::vector<case_t> cases = {
		{"missing.tga", "roqvq: unable to load image missing.tga\n"},
		// The reader refuses it in its own words.
		{"broken.tga", "LoadTGA( broken.tga ): Only type 2 (RGB), 3 (gray), and 10 (RGB) TGA images supported\n"},
		{"../p.tga", "roqvq: unable to load image ../p.tga\n"},
		{"wide.tga", "roqvq: image wide.tga is 48 x 32, the stream is 32 x 32\n"},
		{"small.tga", "roqvq: image small.tga is smaller than 16 x 16\n"},
	};
	for (const case_t &c : cases) {
		SCOPED_TRACE(c.second);
		// Without this, chunks left by the case before could satisfy the check below.
		files->files.erase("out.roq");
		common->Clear();
		EXPECT_FALSE(Encode(std::string("p.tga\n") + c.second + "\n"));
		ASSERT_FALSE(common->errors.empty());
		EXPECT_EQ(common->errors.back(), c.error);
		EXPECT_EQ(files->openFiles, 0);
		EXPECT_EQ(Chunks("out.roq"), (std::vector<int>{H, I, C, V}));
	}
	EXPECT_FALSE(Encode("p.tga\n", "../out.roq"));
	EXPECT_EQ(common->errors.back(), "Unable to open output file ../out.roq.\n");
	EXPECT_FALSE(Encode("small.tga\n"));
	EXPECT_EQ(common->errors.back(), "roqvq: image small.tga is smaller than 16 x 16\n");
	// The header is there from the opening, but the information chunk needs the size of an
	// accepted picture, so a refused first picture leaves the header alone.
	EXPECT_EQ(Chunks("out.roq"), std::vector<int>{H});
	EXPECT_EQ(files->openFiles, 0);
}

} // namespace
