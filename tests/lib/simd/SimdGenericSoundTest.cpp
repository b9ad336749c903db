// The generic SIMD processor's sound work: upsampling, the mixers and the clamp to samples.
#include "lib/simd/SimdGeneric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Drives one shared processor object through its sound calls on small hand-made buffers. The
// upsampling tests fill the destination with a marker, make one call, then compare the written
// front part and, in nearly all cases, the element after it. The mixer tests share one table of
// member pointers, so each mixer passes the same three checks: a constant volume, a volume ramp
// and a frame count. The last test covers the step back from float mix to 16-bit samples.
axSIMD_Generic generic;

// A value that no expected output holds, so finding it again proves the element was not written.
constexpr float UNTOUCHED = -99.0f;

std::vector<float> UpSamplePCM(const std::vector<int16_t> &pcm, int rate, int channels) {
	// The largest expansion is four floats per sample, at 11025 Hz, so at least two markers remain
	// behind any result.
	std::vector<float> dest(pcm.size() * 4 + 2, UNTOUCHED);
	// The count is of samples over all channels, not of frames: four samples in stereo are two
	// frames.
	generic.UpSamplePCMTo44kHz(dest.data(), pcm.data(), static_cast<int>(pcm.size()), rate, channels);
	return dest;
}

TEST(SimdGenericSound, UpSamplePCMRepeatsFrames) {
	const std::vector<int16_t> pcm = {-32768, 100, 32767, -1};
	struct Case {
		int rate;
		int channels;
		std::vector<float> written;
	};
	// Mono repeats single samples and stereo repeats whole pairs, twice at 22050 and four times at
	// 11025. A rate outside these and 44100 writes nothing.
	const Case cases[] = {
		{22050, 2, {-32768, 100, -32768, 100, 32767, -1, 32767, -1}},
		{22050, 1, {-32768, -32768, 100, 100, 32767, 32767, -1, -1}},
		{11025, 2, {-32768, 100, -32768, 100, -32768, 100, -32768, 100, 32767, -1, 32767, -1, 32767, -1, 32767, -1}},
		{44100, 1, {-32768, 100, 32767, -1}},
		{44100, 2, {-32768, 100, 32767, -1}},
		// Any count other than one channel is read as two.
		{22050, 6, {-32768, 100, -32768, 100, 32767, -1, 32767, -1}},
		{8000, 1, {}},
		{48000, 2, {}},
	};
	for (const Case &c : cases) {
		const std::vector<float> dest = UpSamplePCM(pcm, c.rate, c.channels);
		EXPECT_EQ(std::vector<float>(dest.begin(), dest.begin() + c.written.size()), c.written) << c.rate;
		// For a rate with an empty expected list this looks at dest[0], so a single stray write
		// fails.
		EXPECT_EQ(dest[c.written.size()], UNTOUCHED) << c.rate << " " << c.channels;
	}
	const std::vector<int16_t> two = {7, -7};
	const std::vector<float> mono = UpSamplePCM(two, 11025, 1);
	EXPECT_EQ(std::vector<float>(mono.begin(), mono.begin() + 9),
		(std::vector<float>{7, 7, 7, 7, -7, -7, -7, -7, UNTOUCHED}));
}

TEST(SimdGenericSound, UpSampleOGGScalesToTheSixteenBitRange) {
	const float left[2] = {1.0f, -1.0f};
	const float right[2] = {0.5f, 0.0f};
	// Unlike the interleaved PCM input, each channel has its own array here, and the call
	// interleaves them.
	const float *const channels[2] = {left, right};
	std::vector<float> dest(20, UNTOUCHED);
	// The count again covers both channels: 4 means two samples from each. Each pair is written
	// four times, giving 16 floats, and 0.5 becomes 0.5 * 32768 = 16384.
	generic.UpSampleOGGTo44kHz(dest.data(), channels, 4, 11025, 2);
	const std::vector<float> stereo = {32768, 16384, 32768, 16384, 32768, 16384, 32768, 16384, -32768, 0, -32768, 0,
		-32768, 0, -32768, 0};
	EXPECT_EQ(std::vector<float>(dest.begin(), dest.begin() + 16), stereo);
	EXPECT_EQ(dest[16], UNTOUCHED);

	std::fill(dest.begin(), dest.end(), UNTOUCHED);
	generic.UpSampleOGGTo44kHz(dest.data(), channels, 2, 22050, 1);
	EXPECT_EQ(std::vector<float>(dest.begin(), dest.begin() + 5),
		(std::vector<float>{32768, 32768, -32768, -32768, UNTOUCHED}));
	generic.UpSampleOGGTo44kHz(dest.data(), channels, 4, 44100, 2);
	EXPECT_EQ(std::vector<float>(dest.begin(), dest.begin() + 4), (std::vector<float>{32768, 16384, -32768, 0}));

	std::fill(dest.begin(), dest.end(), UNTOUCHED);
	generic.UpSampleOGGTo44kHz(dest.data(), channels, 2, 32000, 1);
	EXPECT_EQ(dest[0], UNTOUCHED);
}

using Mixer = void (axSIMDProcessor::*)(float *, const float *, int, const float *, const float *);

// Output channel c of each mixer takes the source channel sourceOf[c].
struct MixerCase {
	Mixer mixer;
	int outputs;
	int inputs;
	// Holds one entry per output. In the six-speaker stereo row {0, 1, 0, 0, 0, 1}, outputs 1 and
	// 5 take the right channel and the other four the left.
	std::vector<int> sourceOf;
};

const MixerCase mixers[] = {
	{&axSIMDProcessor::MixSoundTwoSpeakerMono, 2, 1, {0, 0}},
	{&axSIMDProcessor::MixSoundTwoSpeakerStereo, 2, 2, {0, 1}},
	{&axSIMDProcessor::MixSoundSixSpeakerMono, 6, 1, {0, 0, 0, 0, 0, 0}},
	{&axSIMDProcessor::MixSoundSixSpeakerStereo, 6, 2, {0, 1, 0, 0, 0, 1}},
};

TEST(SimdGenericSound, MixersAddWithAConstantVolume) {
	const int frames = 8192;
	for (const MixerCase &m : mixers) {
		std::vector<float> samples(frames * m.inputs);
		for (size_t i = 0; i < samples.size(); i++) {
			// Odd indexes get 100 more, and in stereo those are the right channel, so swapped
			// channels give clearly different sums.
			samples[i] = static_cast<float>(i % 7) + (i % 2 ? 100.0f : 0.0f);
		}
		// Starting from 1 rather than 0 tells adding to the mix from overwriting it.
		std::vector<float> mix(frames * m.outputs, 1.0f);
		// Each output has its own power of two, so a mixed-up speaker shows and the products stay
		// exact enough for EXPECT_EQ. Passing the same array as start and end makes the ramp flat.
		const float volumes[6] = {0.5f, 2.0f, 0.25f, 1.0f, 4.0f, 0.125f};
		(generic.*m.mixer)(mix.data(), samples.data(), frames, volumes, volumes);
		// A step of 1111 visits eight frames whose positions cover each remainder modulo 8, so an
		// error tied to a place within a group of four or eight is met.
		for (int j = 0; j < frames; j += 1111) {
			for (int c = 0; c < m.outputs; c++) {
				EXPECT_EQ(mix[j * m.outputs + c], 1.0f + samples[j * m.inputs + m.sourceOf[c]] * volumes[c])
					<< j << " " << c;
			}
		}
	}
}

TEST(SimdGenericSound, MixersRampTheVolumeOverTheBlock) {
	const int frames = 8192;
	for (const MixerCase &m : mixers) {
		// With samples of 1 and an empty mix, the result is the volume itself.
		const std::vector<float> samples(frames * m.inputs, 1.0f);
		std::vector<float> mix(frames * m.outputs, 0.0f);
		const float start[6] = {0, 0, 0, 0, 0, 0};
		const float end[6] = {1, 1, 1, 1, 1, 1};
		(generic.*m.mixer)(mix.data(), samples.data(), frames, start, end);
		// Frame j adds j / 8192; the last frame stops one step short of the end.
		EXPECT_EQ(mix[0], 0.0f);
		EXPECT_EQ(mix[m.outputs - 1], 0.0f);
		EXPECT_FLOAT_EQ(mix[4096 * m.outputs], 0.5f);
		// One ramp step is about 1.2e-4, so the tolerance of 1e-5 allows rounding but not a ramp
		// that is off by one frame.
		EXPECT_NEAR(mix[(frames - 1) * m.outputs], 8191.0f / 8192.0f, 1e-5f);
	}
}

TEST(SimdGenericSound, MixersHonourTheirCount) {
	for (const MixerCase &m : mixers) {
		const std::vector<float> samples(16 * m.inputs, 2.0f);
		std::vector<float> mix(16 * m.outputs, UNTOUCHED);
		const float start[6] = {0, 0, 0, 0, 0, 0};
		const float end[6] = {1, 1, 1, 1, 1, 1};
		(generic.*m.mixer)(mix.data(), samples.data(), 4, start, end);
		// Four frames ramp in steps of a quarter, and nothing past them changes.
		EXPECT_EQ(mix[0], UNTOUCHED);
		// Frame 3 has volume 3/4, so it adds 2 * 0.75 = 1.5. The same check after the counts 0 and
		// -1 shows that nothing was mixed in again.
		EXPECT_EQ(mix[3 * m.outputs], UNTOUCHED + 1.5f);
		EXPECT_EQ(mix[4 * m.outputs], UNTOUCHED);
		(generic.*m.mixer)(mix.data(), samples.data(), 0, start, end);
		(generic.*m.mixer)(mix.data(), samples.data(), -1, start, end);
		EXPECT_EQ(mix[3 * m.outputs], UNTOUCHED + 1.5f);
	}
}

TEST(SimdGenericSound, MixedSoundToSamplesClampsAndTruncates) {
	// The values lie on and around both limits. -32767.5 gives -32767 and -1.9 gives -1, so the
	// fraction is cut toward zero, not rounded down. A NaN has to come out as -32768.
	const float mix[] = {32767.5f, 40000.0f, -32768.0f, -32767.5f, 1.9f, -1.9f, -40000.0f, 0.0f, std::nanf("")};
	const int16_t expected[] = {32767, 32767, -32768, -32767, 1, -1, -32768, 0, -32768};
	const int count = static_cast<int>(sizeof(mix) / sizeof(mix[0]));
	int16_t samples[count + 1];
	// A guard behind the last sample, which shows a write beyond the count.
	samples[count] = 123;
	generic.MixedSoundToSamples(samples, mix, count);
	for (int i = 0; i < count; i++) {
		EXPECT_EQ(samples[i], expected[i]) << mix[i];
	}
	EXPECT_EQ(samples[count], 123);
	generic.MixedSoundToSamples(samples, mix, 0);
	generic.MixedSoundToSamples(samples, mix, -5);
	EXPECT_EQ(samples[0], 32767);
}

}
