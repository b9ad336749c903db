// Packing colours into 32 bits and back, and the named colours.
#include "lib/core/Color.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// x lands in the top byte and w in the lowest. 0.5 * 255 = 127.5 is cut to 0x7f, while 2.0 gives
// 510 = 0x1fe and keeps 0xfe, so values above one wrap instead of clamping. Negatives, NaN,
// infinity and 1e30 expect 0.
TEST(Color, PackTakesTheLowByteOfEachScaledComponent) {
	struct Case {
		axVec4 color;
		uint32_t packed;
	};
	const Case cases[] = {
		{ axVec4(1.0f, 0.5f, 0.0f, 1.0f), 0xff7f00ffu },
		{ axVec4(-0.2f, 2.0f, 0.5f, 1.0f), 0x00fe7fffu },
		{ axVec4(-0.0f, 1.5f, 0.0f, 0.0f), 0x007e0000u },
		{ axVec4(1e30f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 0.0f), 0 },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(PackColor(c.color), c.packed);
	}
	EXPECT_EQ(PackColor(axVec3(1.0f, 0.5f, 0.0f)), 0x00ff7f00u);
}

TEST(Color, UnpackScalesBytesBack) {
	axVec3 rgb;
	UnpackColor(0x00ff7f00u, rgb);
	EXPECT_EQ(rgb.x, 1.0f);
	// 0x7f comes back as 127 / 255 = 0.49804, not as the 0.5 that was packed.
	EXPECT_NEAR(rgb.y, 0.498f, 0.0005f);
	EXPECT_EQ(rgb.z, 0.0f);
	// Every byte value survives the way back, in every position.
	axVec4 rgba;
	for (uint32_t b = 0; b < 256; b++) {
		const uint32_t packed3 = (b << 16) | ((255 - b) << 8) | (b ^ 0x5a);
		UnpackColor(packed3, rgb);
		EXPECT_EQ(PackColor(rgb), packed3);
		// packed3 stays below 1 << 24, so the top byte is free for b. The low byte becomes b ^
		// 0x5a ^ 0xa5 = 255 - b.
		const uint32_t packed4 = (b << 24) | (packed3 ^ 0xa5);
		UnpackColor(packed4, rgba);
		EXPECT_EQ(PackColor(rgba), packed4);
	}
}

TEST(Color, NamedColors) {
	EXPECT_EQ(PackColor(kColorBlack), 0x000000ffu);
	EXPECT_EQ(PackColor(kColorWhite), 0xffffffffu);
	EXPECT_EQ(PackColor(kColorOrange), 0xff7f00ffu);
	EXPECT_EQ(kColorPink, axVec4(0.73f, 0.4f, 0.48f, 1.0f));
	EXPECT_EQ(kColorBrown, axVec4(0.4f, 0.35f, 0.08f, 1.0f));
	EXPECT_EQ(kColorDarkGrey, axVec4(0.25f, 0.25f, 0.25f, 1.0f));
}

}
