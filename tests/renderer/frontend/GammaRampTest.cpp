// The gamma ramp, scaled by the brightness and curved by the gamma.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "renderer/backend/gl/GammaRamp.h"

namespace {

TEST(GammaRampTest, BrightnessScalesAndGammaCurvesTheRamp) {
	const struct {
		float brightness;
		float gamma;
		int index;
		int entry;
	} cases[] = {
		{1.0f, 1.0f, 0, 0},
		{1.0f, 1.0f, 1, 257},
		{1.0f, 1.0f, 255, 65535},
		{2.0f, 1.0f, 127, 254 * 257},
		{2.0f, 1.0f, 128, 65535},
		{2.0f, 1.0f, 255, 65535},
		{0.5f, 1.0f, 255, 127 * 257},
		{1.0f, 2.0f, 64, static_cast<int>(std::pow(64 / 255.0f, 0.5f) * 65535.0f + 0.5f)},
		{1.0f, 0.5f, 255, 65535},
	};
	for (const auto &c : cases) {
		uint16_t ramp[256];
		R_GammaRamp(c.brightness, c.gamma, ramp);
		EXPECT_EQ(ramp[c.index], c.entry) << c.brightness << " " << c.gamma << " " << c.index;
	}
	uint16_t identity[256];
	R_GammaRamp(1.0f, 1.0f, identity);
	for (int i = 0; i < 256; i++) {
		EXPECT_EQ(identity[i], i * 257);
	}
}

}
