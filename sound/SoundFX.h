// SoundFX and its low-pass and comb filters over 44.1 kHz floats.
#ifndef VORN3_SOUND_SOUNDFX_H
#define VORN3_SOUND_SOUNDFX_H

#include <vector>

// A per-sample software filter over float streams at 44.1 kHz. Filters
// read the two values before both pointers, so callers keep two values of
// history in front of the input and the output.
class SoundFX {
public:
	virtual ~SoundFX() = default;

	virtual void Prepare() {}
	virtual void FilterSample(const float *in, float *out) = 0;
};

// A resonant two-pole low-pass.
class SoundFX_LowpassFast : public SoundFX {
public:
	void SetCutoff(float frequency, float resonance);
	void FilterSample(const float *in, float *out) override {
		out[0] = a1 * in[0] + a2 * in[-1] + a3 * in[-2] - b1 * out[-1] - b2 * out[-2];
	}

	float GetA1() const { return a1; }
	float GetA2() const { return a2; }
	float GetA3() const { return a3; }
	float GetB1() const { return b1; }
	float GetB2() const { return b2; }

private:
	float frequency = 0.0f;
	float resonance = 0.0f;
	float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f, b1 = 0.0f, b2 = 0.0f;
};

// The same low-pass with its cut-off and resonance read from
// s_enviroSuitCutoffFreq and s_enviroSuitCutoffQ at every sample. The
// cut-off is kept within 1 ... 22049 Hz: 0 has no tangent to invert and
// half the rate or more folds the filter into NaN.
class SoundFX_Lowpass : public SoundFX {
public:
	void FilterSample(const float *in, float *out) override;
};

// A feedback comb: the input delayed by a gap of s_reverbTime + parameter
// samples, fed back scaled by s_reverbFeedback.
class SoundFX_Comb : public SoundFX {
public:
	static constexpr int BUFFER_LENGTH = 50000;

	void Prepare() override;
	void FilterSample(const float *in, float *out) override;

	void SetParameter(float value) { parameter = value; }

	// The gap the settings and the parameter ask for, kept within
	// 1 ... BUFFER_LENGTH so that the position always wraps inside the buffer.
	int Gap() const;

private:
	std::vector<float> buffer;
	float parameter = 0.0f;
	int position = 0;
};

#endif
