// Screen shots of a view in window-sized tiles, abandoned captures, environment shots and timing.
#include <gtest/gtest.h>

#include <string>

#include "framework/CVarSystem.h"
#include "lib/core/Exception.h"
#include "lib/text/CmdArgs.h"
#include "renderer/GLConfig.h"
#include "framework/services/RenderSystem.h"
#include "renderer/RenderWorld.h"
#include "renderer/backend/debug/Benchmark.h"
#include "renderer/backend/bake/EnvShot.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/world/RenderWorldLocal.h"
#include "tests/renderer/RendererWindow.h"

namespace {

// Captures of a view in a 640 x 480 window cleared blue, on either thread.
class ScreenShotTest : public axBlueWindowTest {
protected:
	// The window comes first, then a view for the captures to redraw. Its field of view must not
	// be 0, which the scene treats as an error. The system points at the fixture's view but holds
	// its own copy of the parameters.
	void SetUp() override {
		axBlueWindowTest::SetUp();
		primary.renderView.width = SCREEN_WIDTH;
		primary.renderView.height = SCREEN_HEIGHT;
		primary.renderView.fovX = primary.renderView.fovY = 60.0f;
		renderSystemLocal.primaryView = &primary;
		renderSystemLocal.primaryViewParameters = primary.renderView;
	}
	void TearDown() override {
		// The view belongs to the fixture, so the pointer to it is taken away before the renderer
		// shuts down.
		renderSystemLocal.primaryView = nullptr;
		axBlueWindowTest::TearDown();
	}

	viewDef_t primary{};
};

TEST_P(ScreenShotTest, AViewIsCapturedInWindowSizedTilesAtAnySize) {
	// 700 x 500 takes four tiles, the last column 60 pixels wide and the last
	// row 20 high. More blends than the accumulator holds take as many as it
	// holds.
	const struct {
		int width;
		int height;
		int blends;
	} cases[] = {{700, 500, 1}, {301, 7, 1}, {64, 48, 3}, {8, 8, 300}};
	// The widths differ, so each case writes a file of its own.
	for (const auto &c : cases) {
		const std::string name = "shots/view" + std::to_string(c.width) + ".tga";
		renderSystem->TakeScreenshot(c.width, c.height, name.c_str(), c.blends, &renderSystemLocal.primaryViewParameters);
		// Every pixel has to be exactly blue, so a gap between tiles, a misplaced tile or a shade
		// lost while averaging the blends would show up.
		ExpectBlueTGA(name, c.width, c.height, 3);
	}
	// Settings a capture may change for its tiles and blends must be back at their normal values,
	// and the window must still be 640 x 480 after a 700 x 500 picture.
	EXPECT_FALSE(cvarSystem->GetCVarBool("r_jitter"));
	EXPECT_TRUE(cvarSystem->GetCVarBool("r_useScissor"));
	EXPECT_EQ(0, renderSystemLocal.forcedViewSize[0]);
	EXPECT_EQ(0, renderSystemLocal.viewportShift[0]);
	EXPECT_EQ(640, glConfig.windowWidth);
	EXPECT_EQ(480, glConfig.windowHeight);
	EXPECT_TRUE(recorded->errors.empty());
}

TEST_P(ScreenShotTest, ACaptureAbandonedByAnErrorLeavesNothingSet) {
	// A view without a field of view is an error in the redraw's scene.
	axRenderWorld *world = renderSystem->AllocRenderWorld();
	// The redraw needs a world to render the view in, otherwise the missing field of view would
	// not be noticed.
	renderSystemLocal.mainWorld = static_cast<axRenderWorldLocal *>(world);
	renderView_t blind = renderSystemLocal.primaryViewParameters;
	blind.fovX = 0.0f;
	// The size and the two blends make this a capture with several tiles and passes, so the
	// exception leaves while tile and blend settings are in use.
	EXPECT_THROW(renderSystem->TakeScreenshot(700, 500, "shots/abandoned.tga", 2, &blind), axException);
	renderSystem->FreeRenderWorld(world);
	EXPECT_EQ(1u, recorded->errors.size());
	// The file is written only from a complete picture, so an abandoned capture leaves not even a
	// partial one.
	EXPECT_EQ(0u, files.files.count("shots/abandoned.tga"));
	EXPECT_FALSE(renderSystemLocal.screenshotActive);
	EXPECT_EQ(nullptr, renderSystemLocal.captureRect);
	EXPECT_EQ(nullptr, renderSystemLocal.captureBuffer);
	EXPECT_EQ(0, renderSystemLocal.forcedViewSize[0]);
	EXPECT_EQ(0, renderSystemLocal.viewportShift[0] + renderSystemLocal.viewportShift[1]);
	EXPECT_FALSE(cvarSystem->GetCVarBool("r_jitter"));
	EXPECT_TRUE(cvarSystem->GetCVarBool("r_useScissor"));
	EXPECT_EQ(640, glConfig.windowWidth);
	EXPECT_EQ(480, glConfig.windowHeight);
	// A capture that succeeds afterwards shows the renderer still works, beyond the single values
	// checked above.
	renderSystem->TakeScreenshot(64, 48, "shots/after.tga", 1, &renderSystemLocal.primaryViewParameters);
	ExpectBlueTGA("shots/after.tga", 64, 48, 3);
}

TEST_P(ScreenShotTest, AnEnvironmentShotWritesTheSixFacesOfThePrimaryView) {
	recorded->printed.clear();
	R_EnvShot_f(axCmdArgs("envshot room 96 2", false));
	for (const cubeFace_t &face : cubeFaces) {
		ExpectBlueTGA(std::string("env/room") + face.suffix, 96, 96, 3);
	}
	// The render thread's start is reported as well.
	EXPECT_NE(std::string::npos, recorded->printed.find("Wrote env/room_nz.tga, etc\n")) << recorded->printed;
	// One line stands for all six files, so a line for another face would mean they are reported
	// one by one.
	EXPECT_EQ(std::string::npos, recorded->printed.find("Wrote env/room_px")) << recorded->printed;
	recorded->printed.clear();
	// A size of 0 is refused before anything is drawn, and the message is all that is printed.
	R_EnvShot_f(axCmdArgs("envshot room 0", false));
	EXPECT_EQ("screenshot: bad size 0 x 0\n", recorded->printed);
}

TEST_P(ScreenShotTest, TheBenchmarkMeasuresTenFractionsThenOneTriangleThenNoContext) {
	recorded->printed.clear();
	R_Benchmark_f(axCmdArgs("benchmark", false));
	const std::string &printed = recorded->printed;
	// The search position only moves forward, so the results have to appear in the order they are
	// measured.
	size_t at = 0;
	for (int fraction = 100; fraction >= 10; fraction -= 10) {
		at = printed.find("kpix: ", at);
		ASSERT_NE(std::string::npos, at) << fraction;
		// The number starts after the six characters of "kpix: " and fills up to four; std::stoi
		// skips the padding in front. At 100 percent 307200 * 10000 * 0.0000001 = 307.2 gives 307,
		// at 10 percent 3.072 gives 3.
		const int kpix = std::stoi(printed.substr(at + 6, 4));
		EXPECT_EQ(static_cast<int>(640.0 * 480 * fraction * fraction * 0.0000001), kpix) << fraction;
		// One step past this match, or the next search would find it again.
		at++;
	}
	EXPECT_NE(std::string::npos, printed.find("\nsingle tri  msec:", at));
	EXPECT_NE(std::string::npos, printed.find("\nno context  msec:", at));
	// Neither of the last two measurements prints a pixel count, so there is no eleventh.
	EXPECT_EQ(std::string::npos, printed.find("kpix: ", at)) << printed;
	// The benchmark changes these cvars as it goes and must leave them at their defaults, or later
	// frames would be drawn reduced or not at all.
	EXPECT_EQ(100, cvarSystem->GetCVarInteger("r_screenFraction"));
	EXPECT_FALSE(cvarSystem->GetCVarBool("r_singleTriangle"));
	EXPECT_FALSE(cvarSystem->GetCVarBool("r_skipRenderContext"));
}

// Each test runs twice, with false on the main thread and true on the render thread, and the names
// in the report tell the runs apart.
INSTANTIATE_TEST_SUITE_P(Threads, ScreenShotTest, testing::Values(false, true),
	[](const testing::TestParamInfo<bool> &info) { return info.param ? "RenderThread" : "MainThread"; });

} // namespace
