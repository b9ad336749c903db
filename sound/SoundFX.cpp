#include "sound/SoundFX.h"

#include <cmath>

void SoundFX_LowpassFast::SetCutoff(float cutoff, float q) {
	frequency = cutoff;
	resonance = q;
	const float piOverRate = 3.14159265358979323846f * (1.0f / 44100.0f);
	const double c = 1.0 / static_cast<double>(std::tan(piOverRate * frequency));
	const double r = resonance;
	const double a = 1.0 / (r * c + c * c + 1.0);
	a1 = static_cast<float>(a);
	a3 = a1;
	a2 = static_cast<float>(2.0 * a);
	b1 = static_cast<float>(2.0 * (1.0 - c * c) * a);
	b2 = static_cast<float>((1.0 - r * c + c * c) * a);
}
