// The generic processor's sound: up-sampling to 44100 Hz and the mixing of
// mono and stereo into two and six speakers.
#include "lib/simd/SimdGeneric.h"

namespace {

constexpr float OGG_SCALE = 32768.0f;

// Writes each of the frames of channels values repeat times, so a lower rate
// becomes 44100 Hz by repetition; value(frame, channel) reads the input.
template <typename Value> inline void Repeat(float *dest, int frames, int channels, int repeat, Value value) {
	for (int f = 0; f < frames; f++) {
		for (int r = 0; r < repeat; r++) {
			for (int c = 0; c < channels; c++) {
				*dest++ = value(f, c);
			}
		}
	}
}

// The repetition of a rate, 0 for a rate that is not converted.
inline int RepeatOfRate(int rate) {
	switch (rate) {
	case 11025:
		return 4;
	case 22050:
		return 2;
	case 44100:
		return 1;
	default:
		return 0;
	}
}

// Adds frames of the source into the mix buffer, output channel c taking
// source channel sourceOf[c], its volume stepping linearly from start toward
// end so that the next block starts at end.
template <int OUT, int IN>
inline void Mix(float *mixBuffer, const float *samples, int frames, const float *startVolumes,
	const float *endVolumes, const int (&sourceOf)[OUT]) {
	if (frames <= 0) {
		return;
	}
	float volume[OUT];
	float step[OUT];
	for (int c = 0; c < OUT; c++) {
		volume[c] = startVolumes[c];
		step[c] = (endVolumes[c] - startVolumes[c]) / static_cast<float>(frames);
	}
	for (int j = 0; j < frames; j++) {
		for (int c = 0; c < OUT; c++) {
			mixBuffer[j * OUT + c] += samples[j * IN + sourceOf[c]] * volume[c];
			volume[c] += step[c];
		}
	}
}

}

void axSIMD_Generic::UpSamplePCMTo44kHz(float *dest, const int16_t *pcm, int numSamples, int rate, int numChannels) {
	const int repeat = RepeatOfRate(rate);
	if (repeat == 0 || numSamples <= 0) {
		return;
	}
	if (repeat == 1) {
		// 44100 Hz needs no frames, whatever the channel count.
		Repeat(dest, numSamples, 1, 1, [=](int i, int) { return static_cast<float>(pcm[i]); });
		return;
	}
	const int channels = numChannels == 1 ? 1 : 2;
	Repeat(dest, numSamples / channels, channels, repeat,
		[=](int f, int c) { return static_cast<float>(pcm[f * channels + c]); });
}

void axSIMD_Generic::UpSampleOGGTo44kHz(float *dest, const float *const *channelArrays, int numSamples, int rate,
	int numChannels) {
	const int repeat = RepeatOfRate(rate);
	if (repeat == 0 || numSamples <= 0) {
		return;
	}
	if (numChannels == 1) {
		const float *mono = channelArrays[0];
		Repeat(dest, numSamples, 1, repeat, [=](int f, int) { return mono[f] * OGG_SCALE; });
		return;
	}
	Repeat(dest, numSamples / 2, 2, repeat, [=](int f, int c) { return channelArrays[c][f] * OGG_SCALE; });
}

void axSIMD_Generic::MixSoundTwoSpeakerMono(float *mixBuffer, const float *samples, int numSamples,
	const float startVolumes[2], const float endVolumes[2]) {
	Mix<2, 1>(mixBuffer, samples, numSamples, startVolumes, endVolumes, {0, 0});
}

void axSIMD_Generic::MixSoundTwoSpeakerStereo(float *mixBuffer, const float *samples, int numSamples,
	const float startVolumes[2], const float endVolumes[2]) {
	Mix<2, 2>(mixBuffer, samples, numSamples, startVolumes, endVolumes, {0, 1});
}

void axSIMD_Generic::MixSoundSixSpeakerMono(float *mixBuffer, const float *samples, int numSamples,
	const float startVolumes[6], const float endVolumes[6]) {
	Mix<6, 1>(mixBuffer, samples, numSamples, startVolumes, endVolumes, {0, 0, 0, 0, 0, 0});
}

void axSIMD_Generic::MixSoundSixSpeakerStereo(float *mixBuffer, const float *samples, int numSamples,
	const float startVolumes[6], const float endVolumes[6]) {
	// Left feeds channels 0, 2, 3 and 4, right channels 1 and 5.
	Mix<6, 2>(mixBuffer, samples, numSamples, startVolumes, endVolumes, {0, 1, 0, 0, 0, 1});
}

void axSIMD_Generic::MixedSoundToSamples(int16_t *samples, const float *mixBuffer, int numSamples) {
	for (int i = 0; i < numSamples; i++) {
		const float m = mixBuffer[i];
		// Written so that a NaN takes the lowest value instead of an
		// undefined conversion.
		if (m >= 32767.0f) {
			samples[i] = 32767;
		} else if (m > -32768.0f) {
			samples[i] = static_cast<int16_t>(m);
		} else {
			samples[i] = -32768;
		}
	}
}
