// Texels uploaded while frames are drawn, video materials reloading and the back end's time.
#include <gtest/gtest.h>

#include <vector>

#include "framework/CVarSystem.h"
#include "framework/decl/DeclManager.h"
#include "platform/Threads.h"
#include "renderer/cinematic/Cinematic.h"
#include "renderer/cinematic/CinematicLocal.h"
#include "renderer/GLConfig.h"
#include "renderer/image/ImageManager.h"
#include "renderer/material/Material.h"
#include "framework/services/RenderSystem.h"
#include "renderer/RenderThread.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/renderer/RendererWindow.h"
#include "tests/support/RoqWriter.h"
#include "tests/support/ImageFileWriter.h"

namespace {

// The render system with materials, on the main thread or the render
// thread, drawing 2-D frames read back before their swap.
class ImageUploadTest : public axEngineTest, public testing::WithParamInterface<bool> {
protected:
	void SetUp() override {
		saved = common;
		common = &*recorded;
		axLib::cvarSystem = cvarSystem;
		axRoqWriter writer(30);
		writer.Info(16, 16);
		std::vector<roqCell2_t> cells2(1, roqCell2_t{90, 90, 90, 90, 128, 128});
		writer.Codebook(cells2, std::vector<roqCell4_t>(1, roqCell4_t{0, 0, 0, 0}));
		for (int k = 0; k < 30; k++) {
			writer.Frame(RoqCellFrame(16, 16, [](int, int) { return 0; }));
		}
		files.AddFile("video/clip.roq", writer.bytes);
		{
			axTestPicture picture;
			picture.width = picture.height = 8;
			for (int i = 0; i < 64; i++) {
				picture.rgba.insert(picture.rgba.end(), {250, 100, 180, 255});
			}
			files.AddFile("textures/pink.tga", MakeTGA(picture, 2, 24, false));
		}
		files.AddFile("materials/upload.mtr", "textures/shown { { map textures/pink.tga linear } }\n"
											  "textures/video { { videomap loop video/clip.roq } }\n"
											  "textures/over { { blend blend map textures/made.tga nearest } }\n");
		axMaterial::InstallParser();
		ASSERT_NO_FATAL_FAILURE(StartRendererWindow(GetParam()));
		declManager->Init();
		imageManager->Startup();
		R_InitTriSurfData();
		R_StartCinematicDecoder();
	}
	void TearDown() override {
		renderSystem->Shutdown();
		declManager->Shutdown();
		common = saved;
	}
	// The materials drawn over the whole screen, one over the other.
	std::vector<unsigned char> Frame(const char *material, const char *over = nullptr) {
		renderSystem->BeginFrame(glConfig.windowWidth, glConfig.windowHeight);
		renderSystem->DrawStretchPic(0, 0, 640, 480, 0, 0, 1, 1, declManager->FindMaterial(material));
		if (over) {
			renderSystem->DrawStretchPic(0, 0, 640, 480, 0, 0, 1, 1, declManager->FindMaterial(over));
		}
		std::vector<unsigned char> rgba(static_cast<size_t>(glConfig.windowWidth) * glConfig.windowHeight * 4);
		renderSystem->EndFrameReadback(rgba.data(), nullptr, nullptr);
		return rgba;
	}

	axMemoryFileSystem files;
	axCommonRecording recorded;
	axCommon *saved = nullptr;
};

TEST_P(ImageUploadTest, UploadedTexelsAreDrawnInTheNextFrame) {
	std::vector<unsigned char> texels(8 * 8 * 4);
	for (size_t i = 0; i < texels.size(); i += 4) {
		texels[i] = 200;
		texels[i + 1] = 40;
		texels[i + 2] = 120;
		texels[i + 3] = 255;
	}
	// The picture drawn once, then its texels replaced; a linear filter
	// needs no mip levels.
	const std::vector<unsigned char> before = Frame("textures/shown");
	EXPECT_FALSE(renderSystem->UploadImage("_nothingCalledThis", texels.data(), 8, 8));
	ASSERT_TRUE(renderSystem->UploadImage("textures/pink", texels.data(), 8, 8));
	// The caller's pixels may change at once: the upload took its copy.
	std::fill(texels.begin(), texels.end(), 0);
	const std::vector<unsigned char> rgba = Frame("textures/shown");
	const size_t middle = (static_cast<size_t>(glConfig.windowHeight / 2) * glConfig.windowWidth + glConfig.windowWidth / 2) * 4;

	EXPECT_NEAR(200, rgba[middle], 3);
	EXPECT_NEAR(40, rgba[middle + 1], 3);
	EXPECT_NEAR(120, rgba[middle + 2], 3);
	EXPECT_NEAR(250, before[middle], 3);
}

TEST_P(ImageUploadTest, UploadedAlphaBlendsThePictureBelow) {
	// Blue texels, the left half of them transparent, over the pink picture.
	std::vector<unsigned char> texels(8 * 8 * 4);
	for (size_t i = 0; i < texels.size(); i += 4) {
		texels[i + 2] = 255;
		texels[i + 3] = (i / 4) % 8 < 4 ? 0 : 255;
	}
	Frame("textures/shown", "textures/over");
	ASSERT_TRUE(renderSystem->UploadImage("textures/made", texels.data(), 8, 8));
	const std::vector<unsigned char> rgba = Frame("textures/shown", "textures/over");
	const size_t row = static_cast<size_t>(glConfig.windowHeight / 2) * glConfig.windowWidth;
	const unsigned char *left = &rgba[(row + glConfig.windowWidth / 4) * 4];
	const unsigned char *right = &rgba[(row + glConfig.windowWidth * 3 / 4) * 4];

	EXPECT_NEAR(250, left[0], 3);
	EXPECT_NEAR(100, left[1], 3);
	EXPECT_NEAR(180, left[2], 3);
	EXPECT_NEAR(0, right[0], 3);
	EXPECT_NEAR(0, right[1], 3);
	EXPECT_NEAR(255, right[2], 3);
}

TEST_P(ImageUploadTest, AVideoMaterialReloadsWhileItsFramesAreDrawn) {
	const axMaterial *video = declManager->FindMaterial("textures/video");
	for (int i = 0; i < 6; i++) {
		renderSystem->BeginFrame(glConfig.windowWidth, glConfig.windowHeight);
		renderSystem->DrawStretchPic(0, 0, 640, 480, 0, 0, 1, 1, video);
		renderSystem->EndFrame(nullptr, nullptr);
		// The back end may be drawing the video on its thread now.
		const_cast<axMaterial *>(video)->Reload();
	}
	Frame("textures/video");
	EXPECT_TRUE(recorded->errors.empty());
}

TEST_P(ImageUploadTest, TheBackEndsMillisecondsAreTheTimeItSpentOnTheFrame) {
	// A hundred full-screen quads keep a software rasteriser busy for
	// tens of milliseconds. The render thread's time of a frame comes with
	// the next hand-off, so a frame with nothing to draw follows.
	const axMaterial *shown = declManager->FindMaterial("textures/shown");
	int reported[2] = {-1, -1};
	const uint32_t start = Sys_Milliseconds();
	for (int frame = 0; frame < 2; frame++) {
		renderSystem->BeginFrame(glConfig.windowWidth, glConfig.windowHeight);
		for (int quad = 0; frame == 0 && quad < 100; quad++) {
			renderSystem->SetColor4(1.0f, 1.0f, 1.0f, 0.01f);
			renderSystem->DrawStretchPic(0, 0, 640, 480, 0, 0, 1, 1, shown);
		}
		int frontEnd = -1;
		renderSystem->EndFrame(&frontEnd, &reported[frame]);
		EXPECT_GE(frontEnd, 0);
	}
	R_WaitRenderThreadDone();
	const int elapsed = static_cast<int>(Sys_Milliseconds() - start);
	const int busy = GetParam() ? reported[1] : reported[0];
	EXPECT_GT(busy, 0);
	EXPECT_LE(reported[0] + reported[1], elapsed);
	// A list with nothing to run took no time.
	cvarSystem->SetCVarBool("r_skipBackEnd", true);
	for (int frame = 0; frame < 2; frame++) {
		renderSystem->BeginFrame(glConfig.windowWidth, glConfig.windowHeight);
		renderSystem->EndFrame(nullptr, &reported[frame]);
	}
	cvarSystem->SetCVarBool("r_skipBackEnd", false);
	EXPECT_EQ(reported[1], 0);
}

INSTANTIATE_TEST_SUITE_P(Threads, ImageUploadTest, testing::Values(false, true),
	[](const testing::TestParamInfo<bool> &info) { return info.param ? "RenderThread" : "MainThread"; });

}  // namespace
