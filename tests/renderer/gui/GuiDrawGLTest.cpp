// 2-D drawing through the GUI model into a window: pictures, console text, fades and lights.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glx.h>
#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "framework/CVarSystem.h"
#include "framework/decl/DeclManager.h"
#include "platform/GLimp.h"
#include "renderer/FrameData.h"
#include "renderer/GLConfig.h"
#include "renderer/image/ImageManager.h"
#include "renderer/material/Material.h"
#include "framework/services/RenderSystem.h"
#include "renderer/ViewDef.h"
#include "renderer/backend/BackEnd.h"
#include "renderer/backend/passes/DrawView.h"
#include "renderer/frontend/BackEndSelect.h"
#include "renderer/frontend/RenderCommands.h"
#include "renderer/gui/GuiModel.h"
#include "tests/framework/EngineTest.h"
#include "tests/renderer/RendererWindow.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"
#include "tests/support/ShippedData.h"

namespace {

// 2-D drawing through the GUI model and the back end's stage passes into a
// window of the virtual X server, read back after the frame.
class GuiDrawGLTest : public axEngineTest {
protected:
	// The order matters: the recorder takes over before anything can print, the font and material
	// files and the material parser are in place before the declarations start, and the window
	// comes last because the renderer draws on all of them.
	void SetUp() override {
		saved = common;
		common = &*recorded;
		axLib::cvarSystem = cvarSystem;
		const std::string font = ShippedSourceFile("textures/bigchars.tga");
		// A TGA header is 18 bytes long, so a file no longer than that holds no picture.
		ASSERT_GT(font.size(), 18u);
		files.AddFile("textures/bigchars.tga", font);
		// The session's white, black fill and fades as they ship.
		files.AddFile("materials/session.mtr", ShippedSourceFile("materials/session.mtr"));
		// Clears each frame to blue, which the tests read back as 0x0000ff wherever nothing was
		// drawn.
		cvarSystem->SetCVarString("r_clear", "0 0 1");
		axMaterial::InstallParser();
		declManager->Init();
		imageManager->Startup();
		// A failed ASSERT inside a called function leaves only that function; the wrapper makes
		// SetUp stop too, so the test body does not run without a window.
		ASSERT_NO_FATAL_FAILURE(StartRendererWindow(false));
	}
	// The recorder stays in place until both shutdowns are done, since it must catch what they
	// print and the fixture destroys it afterwards.
	void TearDown() override {
		renderSystem->Shutdown();
		declManager->Shutdown();
		cvarSystem->SetCVarString("r_clear", "2");
		common = saved;
	}

	// One frame of the drawing, read back as RGBA rows bottom to top.
	template <class Draw> std::vector<unsigned char> Frame(Draw draw) {
		renderSystem->BeginFrame(glConfig.windowWidth, glConfig.windowHeight);
		draw();
		// Sized in full before the frame ends, as the readback writes through the bare pointer:
		// four bytes for each window pixel.
		std::vector<unsigned char> rgba(static_cast<size_t>(glConfig.windowWidth) * glConfig.windowHeight * 4);
		renderSystem->EndFrameReadback(rgba.data(), nullptr, nullptr);
		return rgba;
	}
	// The pixel under the virtual screen point, as 0xRRGGBB.
	static unsigned int Pixel(const std::vector<unsigned char> &rgba, float x, float y) {
		// Scales from the virtual screen to the window and turns y over, because the rows start at
		// the bottom. In a 640 x 480 window the point (100, 100) is column 100 of row 479 - 100 =
		// 379. The point must lie inside the virtual screen, so 639 and 479 are the last whole
		// values; 640 or 480 would index outside the picture.
		const int px = static_cast<int>(x * glConfig.windowWidth / SCREEN_WIDTH);
		const int py = glConfig.windowHeight - 1 - static_cast<int>(y * glConfig.windowHeight / SCREEN_HEIGHT);
		const unsigned char *p = &rgba[(static_cast<size_t>(py) * glConfig.windowWidth + px) * 4];
		return static_cast<unsigned int>(p[0]) << 16 | p[1] << 8 | p[2];
	}

	axMemoryFileSystem files;
	axCommonRecording recorded;
	axCommon *saved = nullptr;
};

TEST_F(GuiDrawGLTest, PicturesTakeTheirColourOverTheClearedFrame) {
	const axMaterial *white = declManager->FindMaterial("_white");
	const std::vector<unsigned char> rgba = Frame([&] {
		renderSystem->SetColor4(1, 0, 0, 1);
		// The two pictures fill opposite quarters, upper left and lower right, so a frame mirrored
		// along one axis would put blue where red is expected.
		renderSystem->DrawStretchPic(0, 0, 320, 240, 0, 0, 1, 1, white);
		renderSystem->SetColor4(0, 1, 0, 1);
		renderSystem->DrawStretchPic(320, 240, 320, 240, 0, 0, 1, 1, white);
	});
	EXPECT_EQ(Pixel(rgba, 100, 100), 0xff0000u);
	EXPECT_EQ(Pixel(rgba, 500, 400), 0x00ff00u);
	// Untouched: the clear colour.
	EXPECT_EQ(Pixel(rgba, 500, 100), 0x0000ffu);
	EXPECT_EQ(Pixel(rgba, 100, 400), 0x0000ffu);
}

TEST_F(GuiDrawGLTest, AHundredThousandPicturesOutgrowAFrameBlockAndAllShow) {
	// One batch whose indexes (2.4 MB) and vertices (24 MB) each take more
	// than a frame-memory block.
	const axMaterial *white = declManager->FindMaterial("_white");
	constexpr int COLUMNS = 400;
	constexpr int ROWS = 250;
	// A picture is 1.6 wide and 1.92 high. With 400 x 250 of them they cover the screen without
	// gaps, each with four vertices and six indexes: 600,000 indexes of 4 bytes make the 2.4 MB.
	const float w = static_cast<float>(SCREEN_WIDTH) / COLUMNS;
	const float h = static_cast<float>(SCREEN_HEIGHT) / ROWS;
	// Drawn twice, so that the frame following one of this size is checked as well.
	for (int frame = 0; frame < 2; frame++) {
		const std::vector<unsigned char> rgba = Frame([&] {
			renderSystem->SetColor4(1, 0, 0, 1);
			for (int y = 0; y < ROWS; y++) {
				for (int x = 0; x < COLUMNS; x++) {
					renderSystem->DrawStretchPic(x * w, y * h, w, h, 0, 0, 1, 1, white);
				}
			}
		});
		// The corners, edges and middle stand for the whole batch. The last picture spans 638.4 to
		// 640 across and 478.08 to 480 down, so the point (639, 479) shows that the end of the
		// batch arrived.
		for (const float x : { 1.0f, 320.0f, 639.0f }) {
			for (const float y : { 1.0f, 240.0f, 479.0f }) {
				EXPECT_EQ(Pixel(rgba, x, y), 0xff0000u) << frame << ": " << x << ", " << y;
			}
		}
	}
	EXPECT_TRUE(recorded->errors.empty());
}

TEST_F(GuiDrawGLTest, DrawingFromBeforeTheFrameIsDroppedEvenByAScreenFractionsCrop) {
	const axMaterial *white = declManager->FindMaterial("_white");
	// Below 100 the frame starts with a crop, the step that could turn leftover drawing into a
	// view. The value is set before BeginFrame, which has to see it, and put back straight after.
	cvarSystem->SetCVarInteger("r_screenFraction", 50);
	renderSystem->DrawStretchPic(0, 0, 640, 480, 0, 0, 1, 1, white);
	renderSystem->BeginFrame(glConfig.windowWidth, glConfig.windowHeight);
	cvarSystem->SetCVarInteger("r_screenFraction", 100);
	// Behind the RC_NOP head there must be the buffer command and nothing else; the early picture
	// would show up as an RC_DRAW_VIEW.
	EXPECT_EQ(frameData->commandHead->next->commandId, RC_SET_BUFFER);
	EXPECT_EQ(frameData->commandHead->next->next, nullptr);
	// Finishes the frame that was begun, so that TearDown does not shut the renderer down in the
	// middle of one.
	renderSystem->EndFrame(nullptr, nullptr);
}

TEST_F(GuiDrawGLTest, TwoDViewsDrawUnderSkipRender) {
	const axMaterial *white = declManager->FindMaterial("_white");
	cvarSystem->SetCVarBool("r_skipRender", true);
	const std::vector<unsigned char> rgba = Frame([&] {
		renderSystem->SetColor4(1, 1, 1, 1);
		renderSystem->DrawStretchPic(0, 0, 640, 480, 0, 0, 1, 1, white);
	});
	// Reset only after Frame has returned, because the queued drawing is carried out when the
	// frame ends and the setting must still hold then.
	cvarSystem->SetCVarBool("r_skipRender", false);
	EXPECT_EQ(Pixel(rgba, 320, 240), 0xffffffu);
}

TEST_F(GuiDrawGLTest, ConsoleTextShowsInTheBigCharsFont) {
	const axMaterial *font = declManager->FindMaterial("textures/bigchars");
	const float yellow[4] = { 1, 1, 0, 1 };
	const std::vector<unsigned char> rgba = Frame([&] {
		renderSystem->DrawBigStringExt(0, 0, "IIII", yellow, true, font);
	});
	// The I's stem runs down the middle of each 16 x 16 cell; beside it
	// the frame stays clear.
	int lit = 0;
	int clear = 0;
	for (int cell = 0; cell < 4; cell++) {
		// A comparison adds 1 when it holds, so four hits mean that all four letters were drawn.
		// Cell 3, for example, is sampled at x 56.5 for the stem and 49 for the background.
		lit += Pixel(rgba, cell * 16 + 8.5f, 8) == 0xffff00u;
		clear += Pixel(rgba, cell * 16 + 1, 8) == 0x0000ffu;
	}
	EXPECT_EQ(lit, 4);
	EXPECT_EQ(clear, 4);
	EXPECT_EQ(Pixel(rgba, 200, 200), 0x0000ffu);
}

// Each channel within llvmpipe's rounding of a blend.
bool Near(unsigned int got, unsigned int want) {
	// Takes blue, green and red in turn. The channels become signed before the subtraction, since
	// 0x7f - 0x80 would wrap around as unsigned; here it is -1 and passes.
	for (int shift = 0; shift <= 16; shift += 8) {
		if (std::abs(static_cast<int>((got >> shift) & 255) - static_cast<int>((want >> shift) & 255)) > 2) {
			return false;
		}
	}
	return true;
}

TEST_F(GuiDrawGLTest, TheSessionsBlackFillHidesWhatWasDrawnBefore) {
	const axMaterial *white = declManager->FindMaterial("_white");
	const axMaterial *font = declManager->FindMaterial("textures/bigchars");
	const float yellow[4] = { 1, 1, 0, 1 };
	const std::vector<unsigned char> rgba = Frame([&] {
		renderSystem->DrawBigStringExt(0, 0, "IIII", yellow, true, font);
		renderSystem->SetColor4(1, 0, 0, 1);
		renderSystem->DrawStretchPic(320, 240, 320, 240, 0, 0, 1, 1, white);
		// The same white material with a black colour. It comes after text and a picture in other
		// materials, so the fill hides them only if the draws keep the order in which they were
		// made.
		renderSystem->SetColor4(0, 0, 0, 1);
		renderSystem->DrawStretchPic(0, 0, 640, 480, 0, 0, 1, 1, white);
	});
	// Samples a grid of 16 by 12 points and stops at the first that is not black, to avoid a flood
	// of repeated failures.
	for (float y = 4; y < 480; y += 40) {
		for (float x = 4; x < 640; x += 40) {
			ASSERT_EQ(Pixel(rgba, x, y), 0u) << x << " " << y;
		}
	}
	// The grid misses the letters' stems, so the points where yellow would show through are
	// checked on their own.
	for (int cell = 0; cell < 4; cell++) {
		EXPECT_EQ(Pixel(rgba, cell * 16 + 8.5f, 8), 0u) << cell;
	}
}

// A fade's material and value, and the colours it leaves at the top and
// the bottom of a screen that was white, with a capture of red over green
// in "_scratch".
struct wipeCase_t {
	const char *material;
	float fade;
	unsigned int top;
	unsigned int bottom;
};

// Inherits the whole fixture, so each fade starts its own window and makes its own capture, and no
// case sees the picture of another.
class SessionWipeTest : public GuiDrawGLTest, public ::testing::WithParamInterface<wipeCase_t> {};

TEST_P(SessionWipeTest, TheFadeCoversTheScreenByItsAlpha) {
	const axMaterial *white = declManager->FindMaterial("_white");
	// As a map change captures the old screen: cropped, drawn, copied.
	Frame([&] {
		renderSystem->CropRenderSize(640, 480, true);
		renderSystem->SetColor4(1, 0, 0, 1);
		renderSystem->DrawStretchPic(0, 0, 640, 240, 0, 0, 1, 1, white);
		renderSystem->SetColor4(0, 1, 0, 1);
		renderSystem->DrawStretchPic(0, 240, 640, 240, 0, 0, 1, 1, white);
		// Copied while the crop is still in force and both halves are drawn; UnCrop then closes
		// the crop within the same frame.
		renderSystem->CaptureRenderToImage("_scratch");
		renderSystem->UnCrop();
	});
	const axMaterial *wipe = declManager->FindMaterial(GetParam().material, false);
	// Stops here when the material is missing, as the pointer goes straight into DrawStretchPic
	// below.
	ASSERT_NE(wipe, nullptr);
	const std::vector<unsigned char> rgba = Frame([&] {
		renderSystem->SetColor4(1, 1, 1, 1);
		renderSystem->DrawStretchPic(0, 0, 640, 480, 0, 0, 1, 1, white);
		// The fade value travels as the colour's alpha, and the two materials use it in opposite
		// ways. At 0.5 wipeMaterial darkens white to 0x80 in each channel. wipe2Material shows the
		// capture in full at 0 and loses it as alpha rises: at 0.5 half red and half white make
		// 0xff8080.
		renderSystem->SetColor4(1, 1, 1, GetParam().fade);
		renderSystem->DrawStretchPic(0, 0, 640, 480, 0, 0, 1, 1, wipe);
	});
	// The points lie in the middle of the upper and the lower half, so a capture drawn upside down
	// would swap red and green.
	EXPECT_PRED2(Near, Pixel(rgba, 320, 120), GetParam().top) << std::hex << Pixel(rgba, 320, 120);
	EXPECT_PRED2(Near, Pixel(rgba, 320, 360), GetParam().bottom) << std::hex << Pixel(rgba, 320, 360);
}

INSTANTIATE_TEST_SUITE_P(Fades, SessionWipeTest,
	::testing::Values(wipeCase_t{ "wipeMaterial", 0.0f, 0xffffffu, 0xffffffu },
		wipeCase_t{ "wipeMaterial", 0.5f, 0x808080u, 0x808080u }, wipeCase_t{ "wipeMaterial", 1.0f, 0, 0 },
		// A held fade runs past its end and stays black.
		wipeCase_t{ "wipeMaterial", 1.5f, 0, 0 }, wipeCase_t{ "wipe2Material", 0.0f, 0xff0000u, 0x00ff00u },
		wipeCase_t{ "wipe2Material", 0.5f, 0xff8080u, 0x80ff80u },
		wipeCase_t{ "wipe2Material", 1.0f, 0xffffffu, 0xffffffu }));

// Calls RB_ComputeLightScale directly on a hand-made view with one light and compares the scale
// and overbright factors. No frame is drawn.
TEST_F(GuiDrawGLTest, LightsBrighterThanTheLimitAreScaledDownAndTheFrameUp) {
	const axMaterial *light = declManager->FindMaterial("_white");
	// The brightness is taken from the material's stages, so one without stages would leave
	// nothing to measure.
	ASSERT_GT(light->GetNumStages(), 0);
	// With 3 in every register, whichever ones a stage names for its colour give 3; times the
	// light scale of 2 that makes the 6 expected below.
	std::vector<float> registers(light->GetNumRegisters(), 3.0f);
	drawSurface_t lit = {};
	// Zeroed, so the list ends after this light and the surface chain set below is its only one.
	visibleLight_t vLight = {};
	vLight.material = light;
	vLight.registers = registers.data();
	vLight.litGlobal = &lit;
	viewDef_t view = {};
	view.lightList = &vLight;
	backEnd.viewDef = &view;
	const float savedLimit = backEndLightLimit;

	// Far above 6, so nothing is reduced: the scale stays 2 and the overbright factor 1.
	backEndLightLimit = 999.0f;
	RB_ComputeLightScale();
	EXPECT_EQ(backEnd.pc.maxLightValue, 6.0f);
	EXPECT_EQ(backEnd.lightScale, 2.0f);
	EXPECT_EQ(backEnd.overBright, 1.0f);

	// Now 6 exceeds the limit by a factor of 6. The light scale is divided by it and overBright
	// takes it up, so their product is still 2 and the final brightness is kept.
	backEndLightLimit = 1.0f;
	RB_ComputeLightScale();
	EXPECT_FLOAT_EQ(backEnd.overBright, 6.0f);
	EXPECT_FLOAT_EQ(backEnd.lightScale, 2.0f / 6.0f);

	// A light that lights nothing counts for nothing.
	vLight.litGlobal = nullptr;
	RB_ComputeLightScale();
	EXPECT_EQ(backEnd.pc.maxLightValue, 1.0f);
	EXPECT_EQ(backEnd.overBright, 1.0f);
	backEndLightLimit = savedLimit;
	// The view lives on this function's stack, so the global back end must not keep pointing at
	// it.
	backEnd.viewDef = nullptr;
}

}  // namespace
