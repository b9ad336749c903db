// The sample decoder: Ogg and MP3 streams, rates, channels, refused lengths and broken files.
#include <climits>
#include <cmath>
#include <cstring>
#include <random>

#include "framework/Common.h"
#include "lib/core/Heap.h"
#include "sound/OggStream.h"
#include "sound/SampleDecoder.h"
#include "sound/SoundCVars.h"
#include "sound/SoundCache.h"
#include "sound/WaveFile.h"
#include "tests/sound/system/SoundSystemTest.h"
#include "tests/support/CompressedSoundWriter.h"
#include "tests/support/WaveFileWriter.h"

namespace {

// Channels interleaved: each channel its own frequency.
std::vector<int16_t> Tone(int frames, int channels, int rate) {
	std::vector<int16_t> values;
	std::vector<std::vector<int16_t>> tones;
	// Channel 0 gets 440 Hz, channel 1 880 Hz and channel 2 1320 Hz, so swapped or mixed channels
	// cannot match the reference.
	for (int c = 0; c < channels; c++) {
		tones.push_back(MakeTone(frames, 440.0f * static_cast<float>(c + 1), 12000.0f, rate));
	}
	for (int f = 0; f < frames; f++) {
		for (int c = 0; c < channels; c++) {
			values.push_back(tones[static_cast<size_t>(c)][static_cast<size_t>(f)]);
		}
	}
	return values;
}

// Compares the decoder's output with a reference decode of the same file. Tests that need
// compressed samples call StartCompressed before Find, because whether a sample stays compressed
// is settled when it is loaded.
class SampleDecoderTest : public axSoundSystemTest {
protected:
	void TearDown() override {
		// The decoder goes before the base class takes down the sound system. The two settings are
		// global and are put back here, or they would carry over into the tests that follow.
		if (decoder) {
			axSampleDecoder::Free(decoder);
		}
		s_realTimeDecoding.SetBool(true);
		s_decompressionLimit.SetInteger(6);
		axSoundSystemTest::TearDown();
	}
	axSoundSample *Find(const char *name) { return soundSystemLocal.soundCache->FindSample(name, false); }
	// Every sample kept compressed and decoded while it plays.
	void StartCompressed() {
		// With a limit of 0 no sample is short enough to be decoded at load, so each one goes
		// through the decoder.
		s_decompressionLimit.SetInteger(0);
		StartSound(true);
		decoder = axSampleDecoder::Alloc();
	}
	std::vector<float> Decode(axSoundSample *sample, int offset, int count) {
		// The odd fill value marks what the decoder left untouched, which zeros would hide, since
		// silence is also zeros.
		std::vector<float> out(static_cast<size_t>(count), 12345.0f);
		decoder->Decode(sample, offset, count, out.data());
		return out;
	}
	// The reference decode as the mixer scales it.
	std::vector<float> Reference(const std::string &image) {
		int channels = 0;
		std::vector<float> values = DecodeOggReference(image, channels);
		for (float &v : values) {
			v *= 32768.0f;
		}
		return values;
	}

	axSampleDecoder *decoder = nullptr;
};

// Maps each output value to the stored value it came from; from and value count single values, not
// frames. With 2 channels and repeat 4, output 9 is in output frame 4, which is stored frame 1,
// and is its right channel: value 1 * 2 + 1 = 3. The tolerance of 2 is on the 16-bit scale.
void ExpectNear(const std::vector<float> &got, const std::vector<float> &want, size_t from, int repeat = 1,
	int channels = 1) {
	for (size_t i = 0; i < got.size(); i++) {
		const size_t frame = i / static_cast<size_t>(channels) / static_cast<size_t>(repeat);
		const size_t value = from + frame * static_cast<size_t>(channels) + i % static_cast<size_t>(channels);
		ASSERT_LT(value, want.size());
		ASSERT_NEAR(got[i], want[value], 2.0f) << "value " << i;
	}
}

TEST_F(SampleDecoderTest, OggDecodingFollowsTheReferenceDecoderAcrossBlocksAndSeeks) {
	const std::string image = MakeOggFile(Tone(44100, 1, 44100), 1, 44100);
	files.AddFile("sound/tone.ogg", image);
	StartCompressed();
	axSoundSample *sample = Find("sound/tone.ogg");
	ASSERT_EQ(sample->formatTag, WAVE_FORMAT_TAG_OGG);
	EXPECT_FALSE(sample->inALBuffer);
	EXPECT_EQ(sample->sampleCount, 44100);
	const std::vector<float> want = Reference(image);
	// The second block carries on where the first ended, so a lost or doubled value at the join
	// would shift everything after it.
	ExpectNear(Decode(sample, 0, 8192), want, 0);
	ExpectNear(Decode(sample, 8192, 8192), want, 8192);
	// Back to the start: the stream seeks.
	ExpectNear(Decode(sample, 0, 8192), want, 0);
	// A jump forward past data that has not been decoded yet.
	ExpectNear(Decode(sample, 30000, 1000), want, 30000);
	EXPECT_EQ(decoder->GetSample(), sample);
}

TEST_F(SampleDecoderTest, LowerRatesRepeatEachFrame) {
	const std::string mono = MakeOggFile(Tone(22050, 1, 22050), 1, 22050);
	const std::string stereo = MakeOggFile(Tone(11025, 2, 11025), 2, 11025);
	files.AddFile("sound/half.ogg", mono);
	files.AddFile("sound/quarter.ogg", stereo);
	StartCompressed();
	// Offset and count are in output values at 44100 Hz. 8192 of them take 4096 stored values at
	// 22050 Hz, and for the stereo file at 11025 Hz 1024 frames, each played four times.
	const std::vector<float> halfValues = Decode(Find("sound/half.ogg"), 0, 8192);
	ExpectNear(halfValues, Reference(mono), 0, 2);
	EXPECT_EQ(halfValues[100], halfValues[101]);
	ExpectNear(Decode(Find("sound/quarter.ogg"), 0, 8192), Reference(stereo), 0, 4, 2);
}

TEST_F(SampleDecoderTest, ARequestOfLessThanAFrameCountsAsDelivered) {
	files.AddFile("sound/stereo.ogg", MakeOggFile(Tone(4096, 2, 44100), 2, 44100));
	StartCompressed();
	common->devPrinted.clear();
	// One value of a stereo sample is 1 / 2 = 0 whole frames. The decoder logs this and leaves the
	// buffer alone, so the fill value is still there.
	const std::vector<float> one = Decode(Find("sound/stereo.ogg"), 0, 1);
	EXPECT_NE(common->devPrinted.find("axSampleDecoderLocal::DecodeOGG() reqSamples == 0\n  for sound/stereo.ogg ?!\n"),
		std::string::npos)
		<< common->devPrinted;
	EXPECT_EQ(one[0], 12345.0f);
}

TEST_F(SampleDecoderTest, StreamsEndingEarlyAreForgivenOnlyAFewFrames) {
	const std::string image = MakeOggFile(Tone(20000, 1, 44100), 1, 44100);
	// All three files hold the same audio; two of them claim a length 3 or 5 frames beyond it.
	std::string three = image, five = image;
	ClaimFramesPastEnd(three, 3);
	ClaimFramesPastEnd(five, 5);
	files.AddFile("sound/three.ogg", three);
	files.AddFile("sound/five.ogg", five);
	files.AddFile("sound/other.ogg", image);
	StartCompressed();
	const std::vector<float> want = Reference(image);

	axSoundSample *short3 = Find("sound/three.ogg");
	// The length is taken from the sample and not assumed to be 20003, so the checks below hold
	// even if the stream carries more than the 20000 frames put in.
	const int length3 = short3->sampleCount;
	ASSERT_GE(length3, 20003);
	common->devPrinted.clear();
	// Asks for everything up to the claimed end, so the stream runs out 3 values before the
	// request is filled.
	std::vector<float> tail = Decode(short3, 16384, length3 - 16384);
	EXPECT_NE(common->devPrinted.find("IGNORING stb_vorbis_get_samples_float() dropping 3 (3) samples\n  for "
		"sound/three.ogg\n"), std::string::npos)
		<< common->devPrinted;
	const std::vector<float> held = Reference(three);
	ASSERT_EQ(held.size(), static_cast<size_t>(length3 - 3));
	// The last 3 values have no counterpart in the reference and are left out of the comparison.
	ExpectNear(std::vector<float>(tail.begin(), tail.end() - 3), held, 16384);
	// Not failed: the start still plays.
	ExpectNear(Decode(short3, 0, 4096), want, 0);

	axSoundSample *short5 = Find("sound/five.ogg");
	ASSERT_EQ(short5->sampleCount, length3 + 2);
	tail = Decode(short5, 16384, length3 + 2 - 16384);
	ExpectNear(std::vector<float>(tail.begin(), tail.end() - 5), held, 16384);
	// Five missing frames are too many to forgive: what was decoded is still delivered, the
	// missing values are zero and the decoder counts as failed.
	for (int i = 0; i < 5; i++) {
		EXPECT_EQ(tail[tail.size() - 1 - static_cast<size_t>(i)], 0.0f);
	}
	// Failed: silence until another sample is given.
	for (float v : Decode(short5, 0, 4096)) {
		ASSERT_EQ(v, 0.0f);
	}
	// Giving the decoder another sample clears the failure, so the short file plays from its start
	// again afterwards.
	ExpectNear(Decode(Find("sound/other.ogg"), 0, 4096), want, 0);
	ExpectNear(Decode(short5, 0, 4096), want, 0);
}

TEST_F(SampleDecoderTest, MoreThanTwoChannelsPlayTheDefaultToneOrSilence) {
	const std::string image = MakeOggFile(Tone(4096, 3, 44100), 3, 44100);
	files.AddFile("sound/three.ogg", image);
	StartCompressed();
	EXPECT_TRUE(Find("sound/three.ogg")->isDefault);
	// A sample that claims three channels anyway fails the decoder at once.
	axSoundSample forged;
	forged.name = "forged";
	forged.formatTag = WAVE_FORMAT_TAG_OGG;
	forged.channels = 3;
	forged.sampleRate = 44100;
	// The count covers all channels: 3 * 4096 values for 4096 frames.
	forged.sampleCount = 3 * 4096;
	forged.dataBytes = static_cast<int32_t>(image.size());
	forged.nonCacheData = static_cast<uint8_t *>(soundCacheAllocator.Alloc(forged.dataBytes));
	std::memcpy(forged.nonCacheData, image.data(), image.size());
	for (float v : Decode(&forged, 0, 300)) {
		ASSERT_EQ(v, 0.0f);
	}
	// The decoder may still refer to the forged sample, a local that is gone before TearDown runs,
	// so it is freed here. Setting the pointer to null keeps TearDown from freeing it a second
	// time.
	axSampleDecoder::Free(decoder);
	decoder = nullptr;
}

TEST_F(SampleDecoderTest, LengthsThatLeaveInt32AreRefused) {
	std::string image = MakeOggFile(Tone(4096, 1, 11025), 1, 11025);
	// At 11025 Hz each frame is played four times to reach 44100 Hz. 0x20000000 * 4 is 2147483648,
	// one more than an int32_t can hold, although the stored count itself would fit.
	SetLastGranule(image, 0x20000000);
	files.AddFile("sound/huge.ogg", image);
	StartCompressed();
	EXPECT_TRUE(Find("sound/huge.ogg")->isDefault);
}

// The decoder would allocate and terminate the strings by these lengths:
// any one past the comment packet, or a packet cut inside them, is refused.
TEST_F(SampleDecoderTest, CommentLengthsPastTheirPacketAreRefused) {
	const std::string good = MakeOggFile(Tone(4096, 1, 11025), 1, 11025);
	// The comment packet starts with a type byte of 3 and "vorbis", 7 bytes in all. The vendor
	// string's length follows at offset 7, its text at 11, and the number of comments right after
	// the text.
	const size_t comments = good.find("\x03vorbis");
	ASSERT_NE(comments, std::string::npos);
	// Only the low two bytes of the length are read, which is enough for a vendor string under
	// 65536 bytes.
	const uint32_t vendor = static_cast<uint8_t>(good[comments + 7]) | static_cast<uint8_t>(good[comments + 8]) << 8;
	const size_t count = comments + 11 + vendor;
	struct forgery_t { size_t at; uint32_t value; };
	// Each field gets values that overflow or turn negative in 32-bit arithmetic, and one modest
	// value that is simply larger than the packet.
	const forgery_t forgeries[] = {
		{ comments + 7, 0xFFFFFFFFu }, { comments + 7, 0x7FFFFFF8u }, { comments + 7, 100000 },
		{ count, 0xFFFFFFFFu }, { count, 0x40000000u }, { count, 1000 },
	};
	for (const forgery_t &forgery : forgeries) {
		std::string image = good;
		for (int b = 0; b < 4; b++) {
			// The lengths are stored low byte first, whatever the host's byte order.
			image[forgery.at + b] = static_cast<char>(forgery.value >> (8 * b));
		}
		axOggStream ogg;
		EXPECT_FALSE(ogg.Open(reinterpret_cast<const uint8_t *>(image.data()), static_cast<int>(image.size())))
			<< forgery.at << " " << forgery.value;
	}
	axOggStream ogg;
	// This cut falls in the middle of the four bytes of the comment count.
	EXPECT_FALSE(ogg.Open(reinterpret_cast<const uint8_t *>(good.data()), static_cast<int>(count + 2)));
	// The unchanged file has to open, or the refusals above would prove nothing about the lengths.
	ASSERT_TRUE(ogg.Open(reinterpret_cast<const uint8_t *>(good.data()), static_cast<int>(good.size())));
	ogg.Close();
}

TEST_F(SampleDecoderTest, PurgingClosesTheStreamsOverTheSample) {
	files.AddFile("sound/tone.ogg", MakeOggFile(Tone(8192, 1, 44100), 1, 44100));
	StartCompressed();
	axSoundSample *sample = Find("sound/tone.ogg");
	Decode(sample, 0, 1024);
	ASSERT_EQ(decoder->GetSample(), sample);
	// The stream reads directly from the sample's compressed data, so the decoder must let go of
	// it when the sample gives that data up.
	sample->Purge();
	EXPECT_EQ(decoder->GetSample(), nullptr);
}

// Damaged images load as the default tone or decode to what they hold.
TEST_F(SampleDecoderTest, MutatedCompressedFilesAreReadSafely) {
	const std::string ogg = MakeOggFile(Tone(6000, 2, 22050), 2, 22050);
	const std::string mp3 = MakeMp3File(Tone(6000, 1, 22050), 1, 22050);
	StartCompressed();
	std::mt19937 random(30);
	for (int round = 0; round < 120; round++) {
		const bool isOgg = round % 2 == 0;
		std::string mutated = isOgg ? ogg : mp3;
		for (int c = 0; c < 4; c++) {
			mutated[random() % mutated.size()] = static_cast<char>(random());
		}
		if (random() % 3 == 0) {
			mutated.resize(random() % mutated.size());
		}
		// Each round needs a new name, or the cache could hand back the sample of an earlier
		// round.
		const std::string name = "sound/m" + std::to_string(round) + (isOgg ? ".ogg" : ".mp3");
		files.AddFile(name, mutated);
		axSoundSample *sample = Find(name.c_str());
		Decode(sample, 0, 8192);
		// An undamaged Ogg file here gives 6000 * 2 * 2 = 24000 output values and the MP3 file
		// 12000. This request therefore runs over the end of the first and starts beyond the end
		// of the second; the next one goes back. The output is not compared.
		Decode(sample, 20000, 8192);
		Decode(sample, 4096, 100);
		sample->Purge();
	}
}

// ---- loading compressed samples

TEST_F(SampleDecoderTest, ShortCompressedSamplesAreDecodedAtLoad) {
	// The limit of 6 seconds is measured in values, not playing time: at 22050 Hz it is 132300.
	// Five seconds of mono are 110250 and get decoded; seven are 154350, and four seconds of
	// stereo 176400, so both stay compressed.
	const std::string fiveMono = MakeOggFile(Tone(5 * 22050, 1, 22050), 1, 22050);
	files.AddFile("sound/five.ogg", fiveMono);
	files.AddFile("sound/seven.ogg", MakeOggFile(Tone(7 * 22050, 1, 22050), 1, 22050));
	files.AddFile("sound/fourstereo.ogg", MakeOggFile(Tone(4 * 22050, 2, 22050), 2, 22050));
	StartSound(true);
	axSoundSample *five = Find("sound/five.ogg");
	EXPECT_EQ(five->formatTag, WAVE_FORMAT_TAG_OGG);
	EXPECT_TRUE(five->inALBuffer);
	// Once decoded into the OpenAL buffer the compressed bytes are no longer kept, though the
	// format tag still says Ogg.
	EXPECT_EQ(five->nonCacheData, nullptr);
	ASSERT_NE(five->amplitudeBlocks, nullptr);
	// 256-value blocks at 22050 Hz; the tone's amplitude is 12000.
	EXPECT_LT(five->amplitudeBlocks[20], -11000);
	EXPECT_GT(five->amplitudeBlocks[21], 11000);
	for (const char *name : { "sound/seven.ogg", "sound/fourstereo.ogg" }) {
		axSoundSample *kept = Find(name);
		EXPECT_EQ(kept->formatTag, WAVE_FORMAT_TAG_OGG) << name;
		EXPECT_FALSE(kept->inALBuffer) << name;
		EXPECT_NE(kept->nonCacheData, nullptr) << name;
	}
}

TEST_F(SampleDecoderTest, StereoDecodedAtLoadKeepsLeftAndRight) {
	const std::string image = MakeOggFile(Tone(22050, 2, 22050), 2, 22050);
	files.AddFile("sound/stereo.ogg", image);
	StartSound(true);
	axSoundSample *sample = Find("sound/stereo.ogg");
	ASSERT_TRUE(sample->inALBuffer);
	ALint bits = 0, channels = 0, size = 0;
	alGetBufferi(sample->alBuffer, AL_BITS, &bits);
	alGetBufferi(sample->alBuffer, AL_CHANNELS, &channels);
	alGetBufferi(sample->alBuffer, AL_SIZE, &size);
	EXPECT_EQ(channels, 2);
	// 22050 frames of two 16-bit values each.
	EXPECT_EQ(size, 22050 * 4);
	// The amplitude blocks span both channels; the reference's left and
	// right tones show as 440 Hz and 880 Hz in the decoder's output.
	const std::vector<float> want = Reference(image);
	decoder = axSampleDecoder::Alloc();
	axWaveFile reader;
	// Turned off only after the sample above was loaded. From here the reader decodes the Ogg file
	// itself and reports PCM.
	s_realTimeDecoding.SetBool(false);
	waveFormat_t format = {};
	ASSERT_EQ(reader.Open("sound/stereo.ogg", &format), 0);
	EXPECT_EQ(format.formatTag, WAVE_FORMAT_TAG_PCM);
	std::vector<int16_t> pcm(2000);
	// 4000 bytes are 2000 values, or 1000 stereo frames, in the same interleaved order as the
	// reference.
	ASSERT_EQ(reader.Read(pcm.data(), 4000), 4000);
	for (size_t i = 0; i < pcm.size(); i++) {
		ASSERT_NEAR(pcm[i], want[i], 2.0f) << i;
	}
}

TEST_F(SampleDecoderTest, WithoutRealTimeDecodingEveryCompressedFileLoadsAsPCM) {
	s_realTimeDecoding.SetBool(false);
	// Ten seconds is over the limit for decoding at load, so with real-time decoding on, this file
	// would have stayed compressed.
	files.AddFile("sound/long.ogg", MakeOggFile(Tone(10 * 22050, 1, 22050), 1, 22050));
	// A name of its own: beside "long.ogg" the reader would open the Ogg file.
	files.AddFile("sound/longmp3.mp3", MakeMp3File(Tone(10 * 22050, 1, 22050), 1, 22050));
	StartSound(true);
	for (const char *name : { "sound/long.ogg", "sound/longmp3.mp3" }) {
		axSoundSample *sample = Find(name);
		EXPECT_EQ(sample->formatTag, WAVE_FORMAT_TAG_PCM) << name;
		EXPECT_TRUE(sample->inALBuffer) << name;
		EXPECT_FALSE(sample->isDefault) << name;
	}
}

TEST_F(SampleDecoderTest, AStreamDecodedAsItIsReadCannotSeek) {
	s_realTimeDecoding.SetBool(false);
	files.AddFile("sound/x.ogg", MakeOggFile(Tone(1000, 1, 22050), 1, 22050));
	files.AddFile("sound/z.mp3", MakeMp3File(Tone(2000, 1, 11025), 1, 11025));
	StartSound(true);
	const struct {
		const char *name, *message;
	} cases[] = {
		{ "sound/x.ogg", "axWaveFile::Seek: cannot seek on an OGG file\n" },
		{ "sound/z.mp3", "axWaveFile::Seek: cannot seek on an MP3 file\n" },
	};
	for (const auto &c : cases) {
		axWaveFile reader;
		ASSERT_EQ(reader.Open(c.name), 0) << c.name;
		// The recording common throws on a fatal error, which lets the test go on and look at the
		// message.
		EXPECT_THROW(reader.Seek(0), axRecordedFatalError) << c.name;
		ASSERT_FALSE(common->fatalErrors.empty());
		EXPECT_EQ(common->fatalErrors.back(), c.message);
	}
}

TEST_F(SampleDecoderTest, TheReaderPrefersOggThenWaveThenMp3) {
	files.AddFile("sound/x.ogg", MakeOggFile(Tone(1000, 2, 22050), 2, 22050));
	files.AddFile("sound/x.wav", MakeWaveFile(Tone(10, 1, 44100)));
	files.AddFile("sound/z.mp3", MakeMp3File(Tone(2000, 1, 11025), 1, 11025));
	files.AddFile("sound/bad.ogg", "OggS");
	files.AddFile("sound/bad.wav", MakeWaveFile(Tone(10, 1, 44100)));
	StartSound(true);
	axWaveFile reader;
	waveFormat_t format = {};
	// The name asks for the wave file, but the Ogg file beside it is opened. The format tag and
	// the count show it: 1000 frames of 2 channels are 2000 values, against 10 in the wave file.
	ASSERT_EQ(reader.Open("sound/x.wav", &format), 0);
	EXPECT_EQ(format.formatTag, WAVE_FORMAT_TAG_OGG);
	EXPECT_EQ(format.channels, 2u);
	EXPECT_EQ(reader.GetSampleCount(), 2000u);
	ASSERT_EQ(reader.Open("sound/z", &format), 0);
	EXPECT_EQ(format.formatTag, WAVE_FORMAT_TAG_MP3);
	EXPECT_EQ(format.samplesPerSec, 11025u);
	EXPECT_EQ(reader.GetSampleCount(), 2000u);
	// The choice is made by which file exists, not by which can be read: the broken Ogg file is
	// refused and the good wave file beside it is not tried.
	EXPECT_EQ(reader.Open("sound/bad.wav", &format), -1);
}

// ---- MP3

// How far the decode strays from the tone it was made of, over the middle.
float LargestError(const std::vector<float> &got, const std::vector<int16_t> &tone, int repeat) {
	float worst = 0.0f;
	// The first and last 2048 values are skipped, where a lossy codec strays most. Writing i +
	// 2048 < size avoids the unsigned wrap that size - 2048 would give for short output; such
	// output returns 0.
	for (size_t i = 2048; i + 2048 < got.size(); i++) {
		worst = std::fmax(worst, std::fabs(got[i] - tone[i / static_cast<size_t>(repeat)]));
	}
	return worst;
}

TEST_F(SampleDecoderTest, Mp3DecodesToItsToneAcrossBlocksAndSeeks) {
	const std::vector<int16_t> tone = Tone(44100, 1, 44100);
	files.AddFile("sound/tone.mp3", MakeMp3File(tone, 1, 44100));
	StartCompressed();
	axSoundSample *sample = Find("sound/tone.mp3");
	ASSERT_EQ(sample->formatTag, WAVE_FORMAT_TAG_MP3);
	EXPECT_EQ(sample->sampleCount, 44100);
	std::vector<float> first = Decode(sample, 0, 16384);
	// MP3 is lossy, so the tone of amplitude 12000 may be off by up to 1500. A second decode of
	// the same stretch, below, is held to 2, which shows that seeking back lands on the same
	// values.
	EXPECT_LT(LargestError(first, tone, 1), 1500.0f);
	std::vector<float> next = Decode(sample, 16384, 8192);
	std::vector<float> back = Decode(sample, 0, 16384);
	for (size_t i = 0; i < back.size(); i++) {
		ASSERT_NEAR(back[i], first[i], 2.0f) << i;
	}
	// The tone is cut at 16384 so that its first value lines up with the first of this block.
	EXPECT_LT(LargestError(next, std::vector<int16_t>(tone.begin() + 16384, tone.end()), 1), 1500.0f);
}

TEST_F(SampleDecoderTest, Mp3ReaderReadsInPiecesAndGivesTheSameValues) {
	const std::vector<int16_t> tone = Tone(22050, 1, 22050);
	files.AddFile("sound/tone.mp3", MakeMp3File(tone, 1, 22050));
	StartSound(true);
	s_realTimeDecoding.SetBool(false);
	axWaveFile whole, pieces;
	waveFormat_t format = {};
	ASSERT_EQ(whole.Open("sound/tone.mp3", &format), 0);
	ASSERT_EQ(pieces.Open("sound/tone.mp3", nullptr), 0);
	EXPECT_EQ(format.formatTag, WAVE_FORMAT_TAG_PCM);
	EXPECT_EQ(format.samplesPerSec, 22050u);
	EXPECT_EQ(whole.GetSampleCount(), 22050u);
	std::vector<int16_t> all(22050), parts(22050);
	ASSERT_EQ(whole.Read(all.data(), 44100), 44100);
	int bytesRead = 0;
	// 5000 bytes are 2500 values, so the next piece is stored from there. It goes through Read,
	// which must carry on in the same stream.
	ASSERT_EQ(pieces.ReadMP3(parts.data(), 5000, &bytesRead), 5000);
	EXPECT_EQ(bytesRead, 5000);
	ASSERT_EQ(pieces.Read(parts.data() + 2500, 44100 - 5000), 44100 - 5000);
	EXPECT_EQ(all, parts);
	// At the end of the data a read returns 0, not the -1 of a reader without a file.
	EXPECT_EQ(pieces.Read(parts.data(), 100), 0);
	EXPECT_EQ(whole.CloseMP3(), 0);
	// The first close released the stream, so there is nothing left to close.
	EXPECT_EQ(whole.CloseMP3(), -1);
}

TEST_F(SampleDecoderTest, BrokenMp3FilesPlayTheDefaultTone) {
	std::string image = MakeMp3File(Tone(4096, 1, 44100), 1, 44100);
	// An MP3 frame starts with a byte of 0xff, which never occurs in this run of 0x55. The other
	// file ends after 10 bytes, too early to hold a whole frame.
	files.AddFile("sound/junk.mp3", std::string(4000, '\x55'));
	files.AddFile("sound/cut.mp3", image.substr(0, 10));
	StartSound(true);
	common->warnings.clear();
	EXPECT_TRUE(Find("sound/junk.mp3")->isDefault);
	EXPECT_TRUE(Find("sound/cut.mp3")->isDefault);
}

}  // namespace
