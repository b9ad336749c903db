// The renderer's frames in a window: captures, readbacks, crops and the screen fraction.
#include <gtest/gtest.h>

#include <GL/glx.h>
#include <SDL.h>

#include <string>
#include <vector>

#include "framework/CVarSystem.h"
#include "platform/GLimp.h"
#include "renderer/GLConfig.h"
#include "framework/services/RenderSystem.h"
#include "renderer/RenderThread.h"
#include "renderer/backend/BackEnd.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "tests/renderer/RendererWindow.h"

namespace {

// Frames of the renderer in a window of the virtual X server, cleared blue
// by the set-buffer command, read back by the captures.
using FrameCycleTest = axBlueWindowTest;

// Besides the full 640, the widths include odd ones and a very narrow one, where a wrong row
// length would slant the picture or leave stray pixels.
TEST_P(FrameCycleTest, CapturesReadTheClearedFrameAtEveryCropWidth) {
	for (int width : {640, 637, 301, 2}) {
		SCOPED_TRACE(width);
		renderSystem->BeginFrame(glConfig.windowWidth, glConfig.windowHeight);
		// The crop decides the size of the capture, so it has to be in place before the capture
		// and be taken off before the frame ends.
		renderSystem->CropRenderSize(width, 113, false, true);
		const std::string name = "shots/crop" + std::to_string(width) + ".tga";
		renderSystem->CaptureRenderToFile(name.c_str());
		renderSystem->UnCrop();
		renderSystem->EndFrame(nullptr, nullptr);
		// Checked after EndFrame, once the frame's commands have been handed over.
		ExpectBlueTGA(name, width, 113, 4);
	}
	EXPECT_TRUE(recorded->errors.empty());
}

TEST_P(FrameCycleTest, AReadbackEndsTheFrameWithItsPixelsAndTheWindowsSize) {
	for (int frame = 0; frame < 3; frame++) {
		renderSystem->BeginFrame(glConfig.windowWidth, glConfig.windowHeight);
		renderSystem->CropRenderSize(211, 97, false, true);
		// Filled with 0x55, so a pixel the readback doesn't write can't pass for blue. All 20467
		// pixels have to match; alpha is not looked at.
		std::vector<uint8_t> rgba(211 * 97 * 4, 0x55);
		renderSystem->EndFrameReadback(rgba.data(), nullptr, nullptr);
		// The crop was not undone here, so this also shows that a readback leaves the window's
		// size at 640 x 480 and not 211 x 97.
		EXPECT_EQ(glConfig.windowWidth, 640);
		EXPECT_EQ(glConfig.windowHeight, 480);
		int blue = 0;
		for (size_t i = 0; i < rgba.size(); i += 4) {
			blue += rgba[i] == 0 && rgba[i + 1] == 0 && rgba[i + 2] == 255;
		}
		EXPECT_EQ(blue, 211 * 97) << frame;
	}
	// The back end may run on another thread, so its counter is compared only after that thread
	// has finished.
	R_WaitRenderThreadDone();
	EXPECT_EQ(backEnd.frameCount, renderSystemLocal.frameNumber);
}

TEST_P(FrameCycleTest, CropsFollowTheVirtualScreenAndTheStackHoldsEight) {
	renderSystem->BeginFrame(glConfig.windowWidth, glConfig.windowHeight);
	// With powerOfTwo each side is rounded down, 300 x 200 to 256 x 128. A size beyond the virtual
	// screen is cut to it, 1280 x 960 to 640 x 480.
	struct cropCase_t {
		int width;
		int height;
		bool powerOfTwo;
		int croppedWidth;
		int croppedHeight;
	} cases[] = {
		{300, 200, true, 256, 128},
		{320, 240, false, 320, 240},
		{640, 480, false, 640, 480},
		{1280, 960, false, 640, 480},
	};
	for (const cropCase_t &c : cases) {
		renderSystem->CropRenderSize(c.width, c.height, c.powerOfTwo, false);
		EXPECT_EQ(renderSystemLocal.CurrentCrop().width, c.croppedWidth) << c.width;
		EXPECT_EQ(renderSystemLocal.CurrentCrop().height, c.croppedHeight) << c.width;
		renderSystem->UnCrop();
	}
	// Starts at 1 because the frame's own crop already holds entry 0; these pushes fill the rest
	// of the stack.
	for (int i = 1; i < MAX_RENDER_CROPS; i++) {
		renderSystem->CropRenderSize(640, 480, false, false);
	}
	const struct {
		bool push;
		const char *error;
	} refused[] = {
		{true, "axRenderSystemLocal::CropRenderSize: currentRenderCrop == MAX_RENDER_CROPS"},
		{false, "axRenderSystemLocal::UnCrop: currentRenderCrop < 1"},
	};
	// The order matters: the push is refused while the stack is full, then as many crops are
	// undone as were pushed, and one more undo is refused at the bottom.
	for (const auto &r : refused) {
		if (!r.push) {
			for (int i = 1; i < MAX_RENDER_CROPS; i++) {
				renderSystem->UnCrop();
			}
		}
		try {
			r.push ? renderSystem->CropRenderSize(640, 480, false, false) : renderSystem->UnCrop();
			// Reached only when the call didn't throw.
			ADD_FAILURE() << r.error;
		} catch (const axException &e) {
			EXPECT_STREQ(e.GetError(), r.error);
		}
	}
	// The stack is back at its bottom by now, so the refusal comes from the size and not from a
	// full stack.
	for (const int bad : {0, -3}) {
		try {
			renderSystem->CropRenderSize(bad, 10, false, false);
			ADD_FAILURE();
		} catch (const axException &e) {
			EXPECT_STREQ(e.GetError(), "CropRenderSize: bad sizes");
		}
	}
	// The refused calls leave the frame usable, and it is ended as usual.
	renderSystem->EndFrame(nullptr, nullptr);
}

TEST_P(FrameCycleTest, AScreenFractionCropsEveryFrameAndALockTurnsTheScissorOff) {
	cvarSystem->SetCVarInteger("r_screenFraction", 50);
	renderSystem->BeginFrame(glConfig.windowWidth, glConfig.windowHeight);
	// BeginFrame pushed this crop itself: half of 640 x 480 is 320 x 240. It isn't undone here,
	// and the next frame at 100 starts again from crop 0.
	EXPECT_EQ(renderSystemLocal.currentRenderCrop, 1);
	EXPECT_EQ(renderSystemLocal.CurrentCrop().width, 320);
	EXPECT_EQ(renderSystemLocal.CurrentCrop().height, 240);
	renderSystem->EndFrame(nullptr, nullptr);
	cvarSystem->SetCVarInteger("r_screenFraction", 100);
	// Locked first, unlocked second, so the test also sees the scissor come back on and leaves
	// both settings that way.
	for (const bool lock : {true, false}) {
		cvarSystem->SetCVarBool("r_lockSurfaces", lock);
		renderSystem->BeginFrame(glConfig.windowWidth, glConfig.windowHeight);
		EXPECT_EQ(renderSystemLocal.currentRenderCrop, 0);
		EXPECT_EQ(cvarSystem->GetCVarBool("r_useScissor"), !lock);
		renderSystem->EndFrame(nullptr, nullptr);
	}
}

TEST_P(FrameCycleTest, AScreenFractionOutOfRangeIsClampedWithAMessage) {
	struct fractionCase_t {
		int fraction;
		int clamped;
		int cropWidth;
	};
	// 1 % of the 640 virtual units is 6 of them, 6 pixels of the window.
	for (const fractionCase_t &c : {fractionCase_t{ 0, 1, 6 }, fractionCase_t{ -5, 1, 6 },
			 fractionCase_t{ 100000, 100, 640 }}) {
		recorded->Clear();
		cvarSystem->SetCVarInteger("r_screenFraction", c.fraction);
		renderSystem->BeginFrame(glConfig.windowWidth, glConfig.windowHeight);
		EXPECT_EQ(renderSystemLocal.CurrentCrop().width, c.cropWidth) << c.fraction;
		// Sized from the crop in force, since the readback fills the whole crop at four bytes a
		// pixel.
		std::vector<uint8_t> rgba(static_cast<size_t>(c.cropWidth) * renderSystemLocal.CurrentCrop().height * 4);
		renderSystem->EndFrameReadback(rgba.data(), nullptr, nullptr);
		// Byte 2 is the blue of the first pixel, proof that even the smallest crop was read.
		EXPECT_EQ(rgba[2], 255) << c.fraction;
		// The setting itself is rewritten, not just the value used for the frame.
		EXPECT_EQ(cvarSystem->GetCVarInteger("r_screenFraction"), c.clamped);
		EXPECT_NE(recorded->printed.find("r_screenFraction " + std::to_string(c.fraction) + " is out of range, set to " +
										 std::to_string(c.clamped) + "\n"), std::string::npos);
		EXPECT_TRUE(recorded->errors.empty()) << c.fraction;
	}
	// The settings outlast the loop, so the full size is put back.
	cvarSystem->SetCVarInteger("r_screenFraction", 100);
}

TEST_P(FrameCycleTest, AFramesCommandsAreCountedWhenRenderToTextureIsDebugged) {
	for (const int debug : {0, 1}) {
		recorded->Clear();
		cvarSystem->SetCVarInteger("r_debugRenderToTexture", debug);
		renderSystem->BeginFrame(glConfig.windowWidth, glConfig.windowHeight);
		renderSystem->EndFrame(nullptr, nullptr);
		// The counts can be printed by the render thread, so the text is searched only after it is
		// done.
		R_WaitRenderThreadDone();
		const bool counted =
			recorded->printed.find("3d: 0, 2d: 0, SetBuf: 1, SwpBuf: 1, CpyRenders: 0, CpyFrameBuf: 0\n") != std::string::npos;
		EXPECT_EQ(counted, debug == 1) << recorded->printed;
	}
	cvarSystem->SetCVarInteger("r_debugRenderToTexture", 0);
}

// Raised on the main thread's context: with the render thread the GL is
// that thread's.
TEST_P(FrameCycleTest, TheEndOfAFrameDrainsTheGLsErrorsAndNamesThemOnlyWhenAsked) {
	if (GetParam()) {
		GTEST_SKIP() << "the main thread holds no context";
	}
	for (const bool ignore : {true, false}) {
		recorded->Clear();
		cvarSystem->SetCVarBool("r_ignoreGLErrors", ignore);
		renderSystem->BeginFrame(glConfig.windowWidth, glConfig.windowHeight);
		// 0xffff is no GL capability, so the call raises GL_INVALID_ENUM and changes nothing else.
		glEnable(0xffff);
		renderSystem->EndFrame(nullptr, nullptr);
		// The error is gone in both rounds: ignoring it silences the message but still empties the
		// queue.
		EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << ignore;
		EXPECT_EQ(recorded->printed.find("GL_CheckErrors: GL_INVALID_ENUM\n") != std::string::npos, !ignore)
			<< recorded->printed;
	}
	cvarSystem->SetCVarBool("r_ignoreGLErrors", true);
}

// The parameter selects the thread that runs the GL: false for the main thread, true for the
// render thread.
INSTANTIATE_TEST_SUITE_P(Threads, FrameCycleTest, testing::Values(false, true),
	[](const testing::TestParamInfo<bool> &info) { return info.param ? "RenderThread" : "MainThread"; });

}
