// The low-pass and comb filters' set-up and their per-sample steps.
#include "sound/SoundFX.h"

#include <algorithm>
#include <cmath>

#include "lib/math/Math.h"
#include "sound/SoundCVars.h"

namespace {

constexpr float PI_OVER_RATE = 3.14159265358979323846f * (1.0f / 44100.0f);
constexpr float LOWEST_CUTOFF = 1.0f;
constexpr float HIGHEST_CUTOFF = 22049.0f;

}  // namespace

void SoundFX_LowpassFast::SetCutoff(float cutoff, float q) {
	frequency = cutoff;
	resonance = q;
	const double c = 1.0 / static_cast<double>(std::tan(PI_OVER_RATE * frequency));
	const double r = resonance;
	const double a = 1.0 / (r * c + c * c + 1.0);
	a1 = static_cast<float>(a);
	a3 = a1;
	a2 = static_cast<float>(2.0 * a);
	b1 = static_cast<float>(2.0 * (1.0 - c * c) * a);
	b2 = static_cast<float>((1.0 - r * c + c * c) * a);
}

void SoundFX_Lowpass::FilterSample(const float *in, float *out) {
	const float frequency = std::clamp(s_enviroSuitCutoffFreq.GetFloat(), LOWEST_CUTOFF, HIGHEST_CUTOFF);
	const float r = s_enviroSuitCutoffQ.GetFloat();
	const float c = 1.0f / axMath::Tan16(PI_OVER_RATE * frequency);
	const float a1 = 1.0f / (r * c + c * c + 1.0f);
	const float b1 = 2.0f * (1.0f - c * c) * a1;
	const float b2 = (1.0f - r * c + c * c) * a1;
	out[0] = a1 * (in[0] + 2.0f * in[-1] + in[-2]) - b1 * out[-1] - b2 * out[-2];
}

void SoundFX_Comb::Prepare() {
	// Cleared, so the comb plays no memory left over from before.
	buffer.assign(BUFFER_LENGTH, 0.0f);
	position = 0;
}

int SoundFX_Comb::Gap() const {
	const float gap = s_reverbTime.GetFloat() + parameter;
	// Bounded as a float first: a huge or NaN value has no int to truncate to.
	if (!(gap >= 1.0f)) {
		return 1;
	}
	if (gap >= static_cast<float>(BUFFER_LENGTH)) {
		return BUFFER_LENGTH;
	}
	return static_cast<int>(gap);
}

void SoundFX_Comb::FilterSample(const float *in, float *out) {
	if (buffer.empty()) {
		Prepare();
	}
	const int gap = Gap();
	const float g = s_reverbFeedback.GetFloat();
	if (position >= gap) {
		// The gap shrank since the last sample.
		position = 0;
	}
	out[0] = buffer[position];
	buffer[position] = buffer[position] * g + in[0];
	position++;
	if (position >= gap) {
		position -= gap;
	}
}
