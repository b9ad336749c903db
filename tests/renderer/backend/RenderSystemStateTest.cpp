// The render system's state after a reset, and the GL settings of the window's size.
#include <gtest/gtest.h>

#include "renderer/BackEndChoice.h"
#include "renderer/FrameCounters.h"
#include "renderer/GLConfig.h"
#include "renderer/backend/gl/GLProbe.h"
#include "renderer/frontend/BackEndSelect.h"
#include "renderer/frontend/RenderSystemLocal.h"

namespace {

// Fills the render system and the back-end globals with values unlike their reset state, calls
// ResetState once and checks what is left, then checks that the GL settings report the window size
// held in glConfig. Both tests work on process-wide objects, so whatever they change outlasts them
// unless it is put back.
TEST(RenderSystemStateTest, AResetLeavesNoBackEndViewsCountersOrModels) {
	axRenderSystemLocal &rs = renderSystemLocal;
	rs.screenshotActive = true;
	rs.frameNumber = 7;
	rs.viewNumber = 9;
	rs.forcedViewSize[0] = 30;
	rs.viewportShift[1] = -480;
	rs.sortBias = 2.0f;
	rs.primaryViewParameters.width = 640;
	rs.testVideoStartTime = 3.0f;
	rs.identityViewEntity.modelMatrix[0] = 1.0f;
	rs.cropStack[3] = {1, 2, 3, 4};
	rs.currentRenderCrop = 3;
	rs.guiNestingDepth = 2;
	rs.savedVidWidth = 640;
	backEndChoice = BE_ARB2;
	backEndUsesPrograms = true;
	backEndLightLimit = 999.0f;
	frameCounters.viewsCount = 5;
	stencilIncrOp = 0x8507;
	rs.ResetState();
	EXPECT_FALSE(rs.screenshotActive);
	// One sum checks four fields: left alone they would give 7 + 9 + 30 - 480 = -434.
	EXPECT_EQ(0, rs.frameNumber + rs.viewNumber + rs.forcedViewSize[0] + rs.viewportShift[1]);
	EXPECT_EQ(0.0f, rs.sortBias + rs.testVideoStartTime + rs.identityViewEntity.modelMatrix[0]);
	EXPECT_EQ(0, rs.primaryViewParameters.width);
	EXPECT_EQ(0, rs.cropStack[3].width + rs.currentRenderCrop + rs.guiNestingDepth + rs.savedVidWidth);
	EXPECT_EQ(BE_NONE, backEndChoice);
	EXPECT_FALSE(backEndUsesPrograms);
	// The light limit goes back to 1, not to 0 like the counters.
	EXPECT_EQ(1.0f, backEndLightLimit);
	EXPECT_EQ(0, frameCounters.viewsCount + stencilIncrOp + stencilDecrOp);
	EXPECT_EQ(0, rs.worldList.Num());
	EXPECT_EQ(nullptr, rs.mainWorld);
	EXPECT_EQ(nullptr, rs.primaryView);
	EXPECT_EQ(nullptr, rs.guiDrawModel);
	EXPECT_EQ(nullptr, rs.testImageRef);
	EXPECT_EQ(nullptr, rs.testVideoRef);
}

TEST(RenderSystemStateTest, TheGLSettingsAreTheWindowsSize) {
	glConfig.windowWidth = 1366;
	glConfig.windowHeight = 768;
	int width = 0;
	int height = 0;
	renderSystem->GetGLSettings(&width, &height);
	EXPECT_EQ(1366, width);
	EXPECT_EQ(768, height);
	// glConfig is global, so the made-up window size is replaced by a default-constructed
	// configuration before another test can read it.
	glConfig = axGLConfig();
}

} // namespace
