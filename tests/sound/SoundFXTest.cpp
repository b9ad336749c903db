#include <gtest/gtest.h>

#include <cmath>

#include "sound/SoundFX.h"

namespace {

TEST(SoundFXTest, SlowMotionCutoffFollowsTheFormulas) {
	SoundFX_LowpassFast filter;
	filter.SetCutoff(15000.0f, 1.2f);
	const double c = 1.0 / static_cast<double>(std::tan(3.14159265358979323846f * (1.0f / 44100.0f) * 15000.0f));
	const double a = 1.0 / (1.2 * c + c * c + 1.0);
	EXPECT_FLOAT_EQ(filter.GetA1(), static_cast<float>(a));
	EXPECT_FLOAT_EQ(filter.GetA2(), static_cast<float>(2.0 * a));
	EXPECT_FLOAT_EQ(filter.GetA3(), static_cast<float>(a));
	EXPECT_FLOAT_EQ(filter.GetB1(), static_cast<float>(2.0 * (1.0 - c * c) * a));
	EXPECT_FLOAT_EQ(filter.GetB2(), static_cast<float>((1.0 - 1.2 * c + c * c) * a));
}

TEST(SoundFXTest, ConstantInputPassesAtUnityGain) {
	SoundFX_LowpassFast filter;
	filter.SetCutoff(2000.0f, 1.2f);
	float in[2002], out[2002] = {};
	for (float &v : in) {
		v = 1.0f;
	}
	for (int i = 2; i < 2002; i++) {
		filter.FilterSample(in + i, out + i);
	}
	EXPECT_NEAR(out[2001], 1.0f, 1e-4f);
}

}  // namespace
