// The self-test of up-sampling and sound mixing.
#include "lib/simd/SimdTest.h"

#include <vector>

namespace axSIMDTest {

namespace {

// The frames of one mixer block.
constexpr int MIX_FRAMES = 8192;
// Room for six channels per frame, the widest mix tested.
constexpr int MIX_VALUES = MIX_FRAMES * 6;
// Room for two channels per frame, the largest output of the up-sampling tests.
constexpr int UPSAMPLE_ENTRIES = MIX_FRAMES * 2;

void TestUpSample() {
	axLinearRandom random(TEST_SEED);
	std::vector<int16_t> pcm(UPSAMPLE_ENTRIES);
	std::vector<float> left(UPSAMPLE_ENTRIES), right(UPSAMPLE_ENTRIES);
	for (int i = 0; i < UPSAMPLE_ENTRIES; i++) {
		// The subtraction maps a draw of 0 to -32768, the lowest int16_t.
		pcm[i] = static_cast<int16_t>(random.NextInt() - 32768);
		left[i] = random.NextFloat();
		right[i] = random.NextFloat();
	}
	const float *const channelArrays[2] = {left.data(), right.data()};
	std::vector<float> dest[2] = {std::vector<float>(UPSAMPLE_ENTRIES), std::vector<float>(UPSAMPLE_ENTRIES)};
	const int rates[3] = {11025, 22050, 44100};
	for (int form = 0; form < 2; form++) {
		for (int channels = 1; channels <= 2; channels++) {
			for (const int rate : rates) {
				// The input count that fills MIX_FRAMES output frames, summed over the channels:
				// 11025 Hz mono gives 2048, 44100 Hz stereo 16384. Multiplying first keeps the
				// division exact, and the largest product, 722534400, still fits an int.
				const int numSamples = rate * channels * MIX_FRAMES / 44100;
				const char *text = form == 0 ? "UpSamplePCMTo44kHz( %d, %d )" : "UpSampleOGGTo44kHz( %d, %d )";
				TestOperation(
					axStr::FormatRotating(text, rate, channels), numSamples,
					[&](axSIMDProcessor *p, int r) {
						if (form == 0) {
							p->UpSamplePCMTo44kHz(dest[r].data(), pcm.data(), numSamples, rate, channels);
						} else {
							p->UpSampleOGGTo44kHz(dest[r].data(), channelArrays, numSamples, rate, channels);
						}
					},
					[&]() { return AllNear(dest[0].data(), dest[1].data(), channels * MIX_FRAMES, 1.0f); });
			}
		}
	}
}

using Mixer = void (axSIMDProcessor::*)(float *, const float *, int, const float *, const float *);

void TestSoundMixing() {
	axLinearRandom random(TEST_SEED);
	float startVolumes[6], endVolumes[6];
	for (int c = 0; c < 6; c++) {
		startVolumes[c] = SignedRandom(random, 1.0f);
		endVolumes[c] = SignedRandom(random, 1.0f);
	}
	std::vector<float> samples(MIX_VALUES), initial(MIX_VALUES);
	for (int i = 0; i < MIX_VALUES; i++) {
		samples[i] = SignedRandom(random, 1.0f);
		// The mix starts from non-zero contents, so a mixer that adds to its buffer is told apart
		// from one that overwrites it.
		initial[i] = static_cast<float>(random.NextInt() - 32768);
	}
	struct axMixerTest {
		const char *text;
		Mixer mixer;
	};
	// One table serves all four mixers because they share a signature. The check compares all
	// MIX_VALUES even for two speakers, so it also covers the part of the buffer beyond two
	// channels.
	const axMixerTest mixers[] = {
		{"MixSoundTwoSpeakerMono()", &axSIMDProcessor::MixSoundTwoSpeakerMono},
		{"MixSoundTwoSpeakerStereo()", &axSIMDProcessor::MixSoundTwoSpeakerStereo},
		{"MixSoundSixSpeakerMono()", &axSIMDProcessor::MixSoundSixSpeakerMono},
		{"MixSoundSixSpeakerStereo()", &axSIMDProcessor::MixSoundSixSpeakerStereo},
	};
	std::vector<float> mix[2];
	for (const axMixerTest &m : mixers) {
		TestOperation(
			m.text, MIX_FRAMES,
			[&](axSIMDProcessor *p, int r) {
				// Mixing changes the buffer, so each run starts from the same contents.
				mix[r] = initial;
				(p->*m.mixer)(mix[r].data(), samples.data(), MIX_FRAMES, startVolumes, endVolumes);
			},
			[&]() { return AllNear(mix[0].data(), mix[1].data(), MIX_VALUES, 2.0f); });
	}

	// Every value lies below the 16-bit range, so every sample clamps.
	for (float &value : initial) {
		// A draw of 0 gives -65536 and one of 32767 gives -32769, just under the int16_t minimum
		// of -32768.
		value = static_cast<float>(random.NextInt() - 65536);
	}
	std::vector<int16_t> converted[2] = {std::vector<int16_t>(MIX_VALUES), std::vector<int16_t>(MIX_VALUES)};
	// The results are integers, so they must match exactly, with no tolerance.
	TestOperation(
		"MixedSoundToSamples()", MIX_FRAMES,
		[&](axSIMDProcessor *p, int r) {
			mix[r] = initial;
			p->MixedSoundToSamples(converted[r].data(), mix[r].data(), MIX_VALUES);
		},
		[&]() { return converted[0] == converted[1]; });
}

}

void TestSound() {
	TestUpSample();
	TestSoundMixing();
}

}
