// Render crops: virtual rectangles scaled into the crop, power-of-two sizes and buffer clears.
#include <gtest/gtest.h>

#include "framework/CVarSystem.h"
#include "renderer/backend/passes/ClearColor.h"
#include "renderer/frontend/RenderCrop.h"

namespace {

// Checks the arithmetic behind render crops and buffer clears through three free functions, with
// tables of inputs and expected values. Nothing is drawn, so no window is needed; the clear
// settings reach their function through cvars.
TEST(RenderCropTest, VirtualRectanglesScaleIntoTheCropWithYUpward) {
	const struct {
		renderCrop_t crop;
		int x, y, width, height;
		int x1, y1, x2, y2;
	} cases[] = {
		{{0, 0, 640, 480}, 0, 0, 640, 480, 0, 0, 639, 479},
		{{0, 0, 1280, 960}, 0, 0, 320, 240, 0, 480, 639, 959},
		{{0, 0, 640, 480}, 10, 20, 100, 50, 10, 410, 109, 459},
		{{0, 0, 301, 113}, 0, 0, 640, 480, 0, 0, 300, 112},
	};
	for (const auto &c : cases) {
		// Virtual y runs down and the result runs up, with inclusive corners. At 640 x 480, y 20
		// and height 50 give y1 = 480 - 70 = 410 and y2 = 410 + 50 - 1 = 459.
		const axScreenRect rect = R_ViewportForRect(c.crop, c.x, c.y, c.width, c.height);
		EXPECT_EQ(rect.x1, c.x1) << c.crop.width << " " << c.x;
		EXPECT_EQ(rect.y1, c.y1) << c.crop.width << " " << c.x;
		EXPECT_EQ(rect.x2, c.x2) << c.crop.width << " " << c.x;
		EXPECT_EQ(rect.y2, c.y2) << c.crop.width << " " << c.x;
	}
}

TEST(RenderCropTest, PowerOfTwoSizesRoundDownButVeryLargeOnesStopAt2To20) {
	// Exact powers come back unchanged, even 1 << 21. Other sizes round down, as 300 to 256, until
	// they pass 1 << 19; from there the answer is 1 << 20, which is more than (1 << 19) + 1 and
	// less than (1 << 21) + 5.
	const int cases[][2] = {{1, 1}, {2, 2}, {3, 2}, {300, 256}, {200, 128}, {512, 512}, {(1 << 19) + 1, 1 << 20},
		{1 << 20, 1 << 20}, {1 << 21, 1 << 21}, {(1 << 21) + 5, 1 << 20}};
	for (const auto &c : cases) {
		EXPECT_EQ(R_PowerOfTwoCropSize(c[0]), c[1]) << c[0];
	}
}

TEST(RenderCropTest, SetBufferClearsOnlyWhenAskedAndPicksItsColour) {
	const struct {
		const char *clear;
		const char *lock;
		const char *overDraw;
		bool clears;
		float r, g, b;
	} cases[] = {
		{"2", "0", "0", false, 0, 0, 0},
		{"1", "0", "0", true, 0.4f, 0.0f, 0.25f},
		{"0 0 1", "0", "0", true, 0, 0, 1},
		{"2", "1", "0", true, 0, 0, 0},
		{"0", "0", "2", true, 1, 1, 1},
		{"", "0", "0", true, 0.4f, 0.0f, 0.25f},
	};
	for (const auto &c : cases) {
		cvarSystem->SetCVarString("r_clear", c.clear);
		cvarSystem->SetCVarString("r_lockSurfaces", c.lock);
		cvarSystem->SetCVarString("r_showOverDraw", c.overDraw);
		// No expected channel is negative, so one left unwritten cannot pass as a match.
		float rgba[4] = {-1, -1, -1, -1};
		ASSERT_EQ(RB_SetBufferClearColor(rgba), c.clears) << c.clear;
		if (c.clears) {
			EXPECT_FLOAT_EQ(rgba[0], c.r) << c.clear;
			EXPECT_FLOAT_EQ(rgba[1], c.g) << c.clear;
			EXPECT_FLOAT_EQ(rgba[2], c.b) << c.clear;
			EXPECT_FLOAT_EQ(rgba[3], 1.0f) << c.clear;
		}
	}
	// The cvars are shared with other tests, so they are set back to a state that clears nothing.
	cvarSystem->SetCVarString("r_clear", "2");
	cvarSystem->SetCVarString("r_lockSurfaces", "0");
	cvarSystem->SetCVarString("r_showOverDraw", "0");
}

}
