// The map compiler's optimiser view in Mesa's GL context: there only while
// the main thread holds the context, drawing over the whole window.
#include <gtest/gtest.h>

#include <vector>

#include "lib/geometry/Bounds.h"
#include "lib/math/Vector.h"
#include "renderer/GLConfig.h"
#include "renderer/backend/BackEnd.h"
#include "tests/renderer/RendererWindow.h"

namespace {

using OptimizerViewWindowTest = axBlueWindowTest;

TEST_P(OptimizerViewWindowTest, TheViewDrawsOnlyFromTheThreadThatHoldsTheContext) {
	if (GetParam()) {
		EXPECT_EQ(optimizerView, nullptr);
		return;
	}
	ASSERT_NE(optimizerView, nullptr);
	// A red triangle over the lower left half of the area.
	optimizerView->Clear(axBounds(axVec3(0, 0, 0), axVec3(4, 4, 0)));
	optimizerView->Triangle(axVec3(0, 0, 0), axVec3(4, 0, 0), axVec3(0, 4, 0), axVec4(1, 0, 0, 1));
	optimizerView->Line(axVec3(0, 4, 0), axVec3(4, 4, 0), axVec4(0, 1, 0, 1));
	optimizerView->Point(axVec3(4, 4, 0), axVec4(0, 0, 1, 1));
	optimizerView->Flush();
	const int w = glConfig.windowWidth, h = glConfig.windowHeight;
	std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
	const int rect[4] = {0, 0, w, h};
	RB_ReadPixelsRGBA(rect, pixels.data());
	auto at = [&](int x, int y) {
		const unsigned char *p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
		return std::vector<int>{p[0], p[1], p[2]};
	};
	EXPECT_EQ(at(w / 8, h / 8), (std::vector<int>{255, 0, 0}));
	EXPECT_EQ(at(w * 7 / 8, h * 7 / 8 - 2), (std::vector<int>{0, 0, 0}));
	// The window was cleared black over its blue.
	EXPECT_EQ(at(w - 1, h / 2), (std::vector<int>{0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Threads, OptimizerViewWindowTest, testing::Values(false, true),
	[](const testing::TestParamInfo<bool> &info) { return info.param ? "RenderThread" : "MainThread"; });

} // namespace
