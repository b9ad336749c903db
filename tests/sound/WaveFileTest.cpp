// The wave file reader: headers and their data, refused files, odd byte counts and seeks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sound/WaveFile.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"
#include "tests/support/WaveFileWriter.h"

namespace {

// One row of the table: the spec shapes the file that is written, and result is what Open must
// return, 0 or -1. For a refused file the test stops there, so its dataSize of 0 is not compared.
struct waveCase_t {
	const char *what;
	axWaveSpec spec;
	int frames;
	int result;
	// Bytes of data the reader reports.
	int dataSize;
};

class WaveFileTest : public ::testing::TestWithParam<waveCase_t> {
protected:
	axMemoryFileSystem files;
	axCommonRecording recording;
};

// A step of 257 changes both bytes of the value each time (-3000, -2743, -2486), so swapped bytes
// or a shifted read position show up in the comparison. The largest table case has 72 values,
// which stays well inside int16_t.
std::vector<int16_t> Values(int count) {
	std::vector<int16_t> values(static_cast<size_t>(count));
	for (int i = 0; i < count; i++) {
		values[static_cast<size_t>(i)] = static_cast<int16_t>(i * 257 - 3000);
	}
	return values;
}

axWaveSpec Spec(int channels, int rate, int bits = 16) {
	axWaveSpec spec;
	spec.channels = channels;
	spec.rate = rate;
	spec.bits = bits;
	return spec;
}

// The spec is taken by value, so a row can alter one field inside the table's initialiser. The
// lambdas must capture nothing, or they would not convert to the function pointer.
axWaveSpec With(axWaveSpec spec, void (*change)(axWaveSpec &)) {
	change(spec);
	return spec;
}

// dataSize is frames * channels * bytes per value, limited to whole frames the file really holds.
// Stereo with 10 frames gives 40; with 3 bytes cut off, 37 remain and round down to 36, nine
// frames of 4 bytes. A declared size of 1 << 30 is cut back to the 40 present.
const waveCase_t waveCases[] = {
	{ "mono44", Spec(1, 44100), 10, 0, 20 },
	{ "stereo44", Spec(2, 44100), 10, 0, 40 },
	{ "mono22", Spec(1, 22050), 10, 0, 20 },
	{ "stereo11", Spec(2, 11025), 10, 0, 40 },
	{ "rate48k", Spec(1, 48000), 10, 0, 20 },
	{ "eightBit", Spec(1, 44100, 8), 10, 0, 10 },
	{ "sixChannels", Spec(6, 44100), 12, 0, 144 },
	{ "fmt18", With(Spec(1, 44100), [](axWaveSpec &s) { s.fmtSize = 18; }), 10, 0, 20 },
	{ "listFirst", With(Spec(2, 44100), [](axWaveSpec &s) { s.listFirst = true; }), 10, 0, 40 },
	{ "oddByte", With(Spec(1, 44100), [](axWaveSpec &s) { s.oddByte = true; }), 10, 0, 20 },
	{ "oversized", With(Spec(2, 44100), [](axWaveSpec &s) { s.declaredDataSize = 1 << 30; }), 10, 0, 40 },
	{ "truncatedMidFrame", With(Spec(2, 44100), [](axWaveSpec &s) { s.truncate = 3; }), 10, 0, 36 },
	{ "floatFormat", With(Spec(1, 44100), [](axWaveSpec &s) { s.formatTag = 3; }), 10, -1, 0 },
	{ "noChannels", Spec(0, 44100), 10, -1, 0 },
	{ "sizeMarker", With(Spec(1, 44100), [](axWaveSpec &s) { s.declaredDataSize = 0xFFFFFFFFll; }), 10, -1, 0 },
	{ "headerOnly", With(Spec(1, 44100), [](axWaveSpec &s) { s.truncate = 28; }), 0, -1, 0 },
};

TEST_P(WaveFileTest, OpensAsTheHeaderSaysWithinWhatTheFileHolds) {
	const waveCase_t &c = GetParam();
	// The case without channels still gets data to write, so only the channel count in its header
	// can cause the refusal.
	const std::vector<int16_t> values = Values(c.frames * (c.spec.channels ? c.spec.channels : 1));
	files.AddFile("sound/x.wav", MakeWaveFile(values, c.spec));
	axWaveFile reader;
	waveFormat_t format = {};
	ASSERT_EQ(reader.Open("sound/x.wav", &format), c.result);
	if (c.result != 0) {
		return;
	}
	EXPECT_EQ(format.channels, c.spec.channels);
	EXPECT_EQ(static_cast<int>(format.samplesPerSec), c.spec.rate);
	EXPECT_EQ(format.bitsPerSample, c.spec.bits);
	EXPECT_EQ(format.extraSize, 0);
	EXPECT_EQ(static_cast<int>(reader.GetDataSize()), c.dataSize);
	// The count is of 16-bit values over all channels, not of frames: 10 stereo frames give 20. It
	// halves the bytes for 8-bit data too, so that case reports 5.
	EXPECT_EQ(static_cast<int>(reader.GetSampleCount()), c.dataSize / 2);
	if (c.spec.bits == 16) {
		std::vector<int16_t> read(values.size() + 4, 0);
		const int got = reader.Read(read.data(), c.dataSize);
		ASSERT_EQ(got, c.dataSize);
		for (int i = 0; i < got / 2; i++) {
			EXPECT_EQ(read[static_cast<size_t>(i)], values[static_cast<size_t>(i)]) << i;
		}
	}
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Files, WaveFileTest, ::testing::ValuesIn(waveCases),
	[](const ::testing::TestParamInfo<waveCase_t> &info) { return std::string(info.param.what); });

class WaveFileOpenTest : public ::testing::Test {
protected:
	axMemoryFileSystem files;
	axCommonRecording recording;
};

TEST_F(WaveFileOpenTest, RefusesFilesThatAreNoWaves) {
	files.AddFile("sound/empty.wav", "");
	files.AddFile("sound/text.wav", "RIFX....WAVEfmt ");
	// A RIFF header with no chunk after it. The explicit length keeps the zero bytes of the size
	// field.
	files.AddFile("sound/nofmt.wav", std::string("RIFF\x04\0\0\0WAVE", 12));
	axWaveFile reader;
	EXPECT_EQ(reader.Open(nullptr), -1);
	EXPECT_EQ(reader.Open(""), -1);
	EXPECT_EQ(reader.Open("sound/missing.wav"), -1);
	EXPECT_EQ(reader.Open("sound/empty.wav"), -1);
	EXPECT_EQ(reader.Open("sound/text.wav"), -1);
	EXPECT_EQ(reader.Open("sound/nofmt.wav"), -1);
	// No open has succeeded, so the reader has no file and both calls report -1.
	EXPECT_EQ(reader.Read(nullptr, 4), -1);
	EXPECT_EQ(reader.Seek(0), -1);
}

// Which of ".ogg", ".wav" and ".mp3" is chosen: tests/sound/system.
TEST_F(WaveFileOpenTest, OpensTheNameItselfWhenAWaveExists) {
	// The two files differ in length, so the sample count of 4 tells which one was opened.
	files.AddFile("sound/y", MakeWaveFile(Values(4)));
	files.AddFile("sound/y.wav", MakeWaveFile(Values(5)));
	axWaveFile reader;
	EXPECT_EQ(reader.Open("sound/y"), 0);
	EXPECT_EQ(reader.GetSampleCount(), 4u);
}

TEST_F(WaveFileOpenTest, ReadsOddByteCountsAndSeeksWithinTheData) {
	const std::vector<int16_t> values = { 0x1234, -2, 0x0506 };
	files.AddFile("sound/x.wav", MakeWaveFile(values));
	axWaveFile reader;
	ASSERT_EQ(reader.Open("sound/x.wav"), 0);
	int16_t read[3] = { 0, 0, 0 };
	int count = 0;
	// Five bytes are two whole values and half of the third, so only the first two are compared.
	EXPECT_EQ(reader.Read(read, 5, &count), 5);
	EXPECT_EQ(count, 5);
	EXPECT_EQ(read[0], 0x1234);
	EXPECT_EQ(read[1], -2);
	// The offset is in bytes from the start of the data: 2 lands on the second value, -2. Counted
	// in values it would land on 0x0506.
	EXPECT_EQ(reader.Seek(2), 0);
	EXPECT_EQ(reader.Read(read, 2), 2);
	EXPECT_EQ(read[0], -2);
}

}  // namespace
