// The sound cache: names, amplitude blocks, unusable and short files, 22 kHz and purges.
#include <cmath>

#include "framework/Common.h"
#include "sound/SoundCache.h"
#include "tests/sound/system/SoundSystemTest.h"
#include "tests/support/WaveFileWriter.h"

namespace {

// Registers wave files with the test file system, starts the sound system and asks its cache for
// samples by name, then checks what each sample keeps in memory. Find goes straight to the cache
// of soundSystemLocal, so a test calls it only after StartSound. The files are added before the
// start, and the sampleCount checked here counts values over all channels, not frames. The last
// tests drive level loads and the memory report through soundSystem and watch the samples and the
// pool they leave behind.
class SoundCacheTest : public axSoundSystemTest {
protected:
	axSoundSample *Find(const char *name, bool onDemand = false) {
		return soundSystemLocal.soundCache->FindSample(name, onDemand);
	}
	// Frame f holds 100 * f + c for channel c, interleaved: frame 3 of a stereo file is 300, 301.
	// From frame 328 on the product passes 32767 and the cast wraps, so the long files made here
	// serve for their sizes, not their values.
	static std::vector<int16_t> Frames(int count, int channels) {
		std::vector<int16_t> values;
		for (int f = 0; f < count; f++) {
			for (int c = 0; c < channels; c++) {
				values.push_back(static_cast<int16_t>(100 * f + c));
			}
		}
		return values;
	}
};

TEST_F(SoundCacheTest, NamesAreFoundWithoutRegardToCaseOrSlashes) {
	files.AddFile("sound/a.wav", MakeWaveFile(Frames(10, 1)));
	StartSound(true);
	// The odd spelling comes first, so the name checked below shows that the cache stores the
	// lower-case, forward-slash form and not the name as it was asked for.
	axSoundSample *first = Find("Sound\\A.WAV");
	EXPECT_EQ(first, Find("sound/a.wav"));
	EXPECT_EQ(first->name, "sound/a.wav");
	EXPECT_FALSE(first->isDefault);
	EXPECT_TRUE(first->inALBuffer);
	EXPECT_EQ(first->nonCacheData, nullptr);
	EXPECT_EQ(first->Length44k(), 10);
}

// A wave file's data leaves memory for OpenAL; its level, and so the shake
// of a sound that shakes, is then read from the blocks kept of it.
TEST_F(SoundCacheTest, WaveFilesInOpenAlKeepTheirAmplitudeBlocks) {
	const struct {
		const char *name;
		// The block length is in values over all channels. Mono at 44100 has 44100 / 512 = 86
		// whole blocks in its second of tone; stereo at 22050 also has 44100 values, which make
		// 44100 / 256 = 172.
		int channels, rate, block;
	} cases[] = { { "sound/mono.wav", 1, 44100, 512 }, { "sound/stereo22.wav", 2, 22050, 256 } };
	for (const auto &c : cases) {
		std::vector<int16_t> values;
		const std::vector<int16_t> tone = MakeTone(c.rate, 440.0f, 12000.0f, c.rate);
		for (int16_t v : tone) {
			// Writes each tone value once per channel, so a stereo frame is the same value twice
			// and both channels reach the same peaks.
			values.insert(values.end(), static_cast<size_t>(c.channels), v);
		}
		axWaveSpec spec;
		spec.channels = c.channels;
		spec.rate = c.rate;
		files.AddFile(c.name, MakeWaveFile(values, spec));
	}
	StartSound(true);
	for (const auto &c : cases) {
		axSoundSample *sample = Find(c.name);
		ASSERT_TRUE(sample->inALBuffer) << c.name;
		EXPECT_EQ(sample->nonCacheData, nullptr) << c.name;
		ASSERT_NE(sample->amplitudeBlocks, nullptr) << c.name;
		// Every block holds more than a period of 440 Hz: the tone's peaks.
		const int blocks = sample->sampleCount / c.block;
		// The first, middle and last whole blocks, for the mono file 0, 43 and 85. The division
		// rounds down, so a part block at the end is not read.
		for (int b : { 0, blocks / 2, blocks - 1 }) {
			// Each block is a pair, its lowest value at 2 * b and its highest at 2 * b + 1.
			EXPECT_LT(sample->amplitudeBlocks[2 * b], -11000) << c.name << " block " << b;
			EXPECT_GT(sample->amplitudeBlocks[2 * b + 1], 11000) << c.name << " block " << b;
		}
	}
}

TEST_F(SoundCacheTest, UnusableFilesPlayTheDefaultToneSilently) {
	axWaveSpec rate48k;
	rate48k.rate = 48000;
	axWaveSpec eightBit;
	eightBit.bits = 8;
	axWaveSpec sixChannels;
	sixChannels.channels = 6;
	files.AddFile("sound/48k.wav", MakeWaveFile(Frames(10, 1), rate48k));
	files.AddFile("sound/8bit.wav", MakeWaveFile(Frames(10, 1), eightBit));
	files.AddFile("sound/six.wav", MakeWaveFile(Frames(10, 6), sixChannels));
	files.AddFile("sound/junk.wav", "not a wave");
	StartSound(true);
	// The first four files exist but cannot be used; the last was never added. All five must end
	// the same way.
	for (const char *name : { "sound/48k.wav", "sound/8bit.wav", "sound/six.wav", "sound/junk.wav", "sound/none.wav" }) {
		// Emptied for each file, so that a warning is counted against the name that caused it.
		common->warnings.clear();
		axSoundSample *sample = Find(name);
		EXPECT_TRUE(sample->isDefault) << name;
		EXPECT_TRUE(common->warnings.empty()) << name;
		ASSERT_EQ(sample->sampleCount, 16384);
		// The default tone keeps its data in nonCacheData, unlike a wave file handed to OpenAL, so
		// its values can be read here. They come in equal pairs, left and right alike.
		const int16_t *tone = reinterpret_cast<const int16_t *>(sample->nonCacheData);
		EXPECT_EQ(tone[0], 0);
		EXPECT_EQ(tone[1], 0);
		EXPECT_EQ(tone[2], 1605);
		EXPECT_EQ(tone[3], 1605);
	}
}

TEST_F(SoundCacheTest, ShortFilesPlayWhatTheyHoldInWholeFrames) {
	axWaveSpec truncated;
	truncated.channels = 2;
	// Ten stereo frames are 40 bytes. With 3 cut off, 37 remain, which hold 9 whole frames of 4
	// bytes: 18 values. The torn tenth frame is dropped.
	truncated.truncate = 3;
	files.AddFile("sound/cut.wav", MakeWaveFile(Frames(10, 2), truncated));
	axWaveSpec oversized;
	// The header claims 1 << 30 bytes while the file holds 20, so the count must come from what is
	// there.
	oversized.declaredDataSize = 1 << 30;
	files.AddFile("sound/big.wav", MakeWaveFile(Frames(10, 1), oversized));
	StartSound(true);
	EXPECT_EQ(Find("sound/cut.wav")->sampleCount, 18);
	EXPECT_EQ(Find("sound/big.wav")->sampleCount, 10);
}

TEST_F(SoundCacheTest, Force22kHzKeepsEveryOtherFrame) {
	axWaveSpec stereo;
	stereo.channels = 2;
	files.AddFile("sound/ten.wav", MakeWaveFile(Frames(10, 2), stereo));
	// Of eleven frames five are kept, as of ten: the odd last one is dropped rather than kept as a
	// sixth. Five stereo frames are 10 values, or 20 bytes.
	files.AddFile("sound/eleven.wav", MakeWaveFile(Frames(11, 2), stereo));
	s_force22kHz.SetBool(true);
	StartSound(true);
	for (const char *name : { "sound/ten.wav", "sound/eleven.wav" }) {
		const axSoundSample *sample = Find(name);
		EXPECT_EQ(sample->sampleRate, 22050u) << name;
		EXPECT_EQ(sample->sampleCount, 10) << name;
		EXPECT_EQ(sample->dataBytes, 20) << name;
	}
	s_force22kHz.SetBool(false);
}

TEST_F(SoundCacheTest, LevelLoadsPurgeWhatTheLevelDidNotAskFor) {
	// 1024 mono frames of two bytes are the 2k referenced in the expected text; the 2048 of the
	// other file are the 4k purged.
	files.AddFile("sound/kept.wav", MakeWaveFile(Frames(1024, 1)));
	files.AddFile("sound/dropped.wav", MakeWaveFile(Frames(2048, 1)));
	StartSound(true);
	Find("sound/kept.wav");
	axSoundSample *dropped = Find("sound/dropped.wav");
	soundSystem->BeginLevelLoad();
	// Asking again between the begin and the end of the load is what keeps this sample; the
	// look-up before the load does not count.
	Find("sound/kept.wav");
	common->printed.clear();
	soundSystem->EndLevelLoad("maps/game/alpha.map");
	EXPECT_EQ(common->printed,
		"----- axSoundCache::EndLevelLoad -----\n    2k referenced\n    4k purged\n"
		"----------------------------------------\n");
	// The purged sample is still a valid object that the cache lists, so the pointer taken before
	// the load may be read.
	EXPECT_TRUE(dropped->isPurged);
	EXPECT_NE(Printed("listSounds dropped").find("(PURGED)"), std::string::npos);
	EXPECT_EQ(Printed("listSounds nothing"),
		"       0 total sounds\n       0 total samples loaded\n       0 kB total system memory used\n");
}

TEST_F(SoundCacheTest, LevelLoadsGiveTheEmptyPoolBlocksBack) {
	// A level's peak stays in the pool only until the next level load's
	// start or end: the base blocks that hold nothing return to the heap.
	files.AddFile("sound/dropped.wav", MakeWaveFile(Frames(2048, 1)));
	StartSound(true);
	// An allocation freed at once leaves a base block with nothing in it, which the next line
	// makes sure of before the load is tested.
	soundCacheAllocator.Free(soundCacheAllocator.Alloc(4096));
	ASSERT_GT(soundCacheAllocator.GetNumEmptyBaseBlocks(), 0);
	soundSystem->BeginLevelLoad();
	EXPECT_EQ(soundCacheAllocator.GetNumEmptyBaseBlocks(), 0);
	axSoundSample *dropped = Find("sound/dropped.wav");
	ASSERT_NE(dropped->amplitudeBlocks, nullptr);
	soundSystem->EndLevelLoad("maps/game/alpha.map");
	// The first load asked for the sound and so kept it. This second one does not, so its end
	// purges the sample, and the blocks emptied by that must go too.
	soundSystem->BeginLevelLoad();
	soundSystem->EndLevelLoad("maps/game/beta.map");
	EXPECT_TRUE(dropped->isPurged);
	EXPECT_EQ(soundCacheAllocator.GetNumEmptyBaseBlocks(), 0);
}

TEST_F(SoundCacheTest, TheMemoryReportListsTheLargestFirst) {
	files.AddFile("sound/small.wav", MakeWaveFile(Frames(10, 1)));
	files.AddFile("sound/large.wav", MakeWaveFile(Frames(1000, 1)));
	StartSound(true);
	// The smaller file is looked up first, so the report's order cannot be the order of loading.
	Find("sound/small.wav");
	Find("sound/large.wav");
	axMemInfo info;
	info.mapName = "alpha";
	soundSystem->PrintMemInfo(&info);
	// 1000 and 10 mono frames of two bytes each: 2000 + 20.
	EXPECT_EQ(info.soundBytes, 2020);
	void *report = nullptr;
	ASSERT_GT(files.ReadFile("alpha_sounds.txt", &report), 0);
	EXPECT_STREQ(static_cast<const char *>(report),
		"      2,000 sound/large.wav\r\n         20 sound/small.wav\r\n\r\n"
		"Total sound bytes allocated:       2,020\r\n");
	files.FreeFile(report);
}

}  // namespace
