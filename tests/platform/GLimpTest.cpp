// The window's fall-back through the sixteen pixel formats.
#include <gtest/gtest.h>

#include "platform/GLimp.h"

// The fall-back through pixel formats: bits per pixel of the mode, channel
// size, depth and stencil asked of GL, and the colour bits recorded.
TEST(GLimpModeAttempt, FallsBackThroughTheSixteenFormats) {
	const glimpModeAttempt_t expected[GLIMP_MODE_ATTEMPTS] = {
		{24, 8, 24, 8, 24}, {24, 8, 24, 0, 24}, {24, 8, 16, 8, 24}, {24, 4, 24, 8, 16},
		{24, 8, 16, 8, 24}, {24, 8, 16, 0, 24}, {24, 8, 8, 8, 24}, {24, 4, 16, 8, 16},
		{16, 4, 16, 8, 16}, {16, 4, 16, 0, 16}, {16, 4, 8, 8, 16}, {16, 4, 16, 8, 16},
		{16, 4, 16, 8, 16}, {16, 4, 16, 0, 16}, {16, 4, 8, 8, 16}, {16, 4, 16, 8, 16},
	};
	for (int i = 0; i < GLIMP_MODE_ATTEMPTS; i++) {
		const glimpModeAttempt_t mode = GLimp_ModeAttempt(i);
		SCOPED_TRACE(i);
		EXPECT_EQ(mode.bitsPerPixel, expected[i].bitsPerPixel);
		EXPECT_EQ(mode.channelBits, expected[i].channelBits);
		EXPECT_EQ(mode.depthBits, expected[i].depthBits);
		EXPECT_EQ(mode.stencilBits, expected[i].stencilBits);
		EXPECT_EQ(mode.colorBits, expected[i].colorBits);
	}
}
