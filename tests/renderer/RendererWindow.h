// The renderer's window in the virtual X server for tests, and frames cleared blue in it.
#ifndef VORN3_TESTS_RENDERER_RENDERERWINDOW_H
#define VORN3_TESTS_RENDERER_RENDERERWINDOW_H

#include <gtest/gtest.h>

#include <GL/glx.h>
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "platform/GLimp.h"
#include "framework/services/RenderSystem.h"
#include "renderer/gui/GuiModel.h"
#include "tests/framework/EngineTest.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"
#include "tests/support/ShippedData.h"

// Opens the renderer's window in the virtual X server, without
// multisampling, the render-thread switch read as start-up reads it.
inline void StartRendererWindow(bool multithread) {
	XInitThreads();
	ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
	cvarSystem->SetCVarBool("r_multithread", multithread);
	cvarSystem->SetCVarInteger("r_multiSamples", 0);
	GLimp_InitMultithread();
	// The 2-D drawing of each frame goes into the GUI model Init makes.
	R_InitGuiModels();
	renderSystem->InitOpenGL();
	ASSERT_TRUE(renderSystem->IsOpenGLRunning());
}

// Every ARB program the game ships, under "glprogs/" in the test's files.
inline void AddShippedPrograms(axMemoryFileSystem &files) {
	for (const auto &entry : std::filesystem::directory_iterator(ProjectSourceDirectory() + "/data/base/glprogs")) {
		const std::string path = "glprogs/" + entry.path().filename().string();
		files.AddFile(path, ShippedSourceFile(path));
	}
}

// Frames of the renderer's window cleared blue by the set-buffer command,
// on the main thread (false) or the render thread (true); what the
// captures write stays in memory.
class axBlueWindowTest : public axEngineTest, public testing::WithParamInterface<bool> {
protected:
	void SetUp() override {
		saved = common;
		common = &*recorded;
		cvarSystem->SetCVarString("r_clear", "0 0 1");
		ASSERT_NO_FATAL_FAILURE(StartRendererWindow(GetParam()));
	}
	void TearDown() override {
		renderSystem->Shutdown();
		cvarSystem->SetCVarString("r_clear", "2");
		common = saved;
	}

	// A true-colour TGA of the size, every pixel opaque blue; 4 bytes a
	// pixel carry alpha.
	void ExpectBlueTGA(const std::string &name, int width, int height, int bytesPerPixel) {
		ASSERT_EQ(files.files.count(name), 1u) << name;
		const std::string &tga = files.files[name].bytes;
		ASSERT_EQ(tga.size(), 18u + static_cast<size_t>(width) * height * bytesPerPixel) << name;
		EXPECT_EQ(2, tga[2]) << name;
		EXPECT_EQ(static_cast<uint8_t>(tga[12]) | static_cast<uint8_t>(tga[13]) << 8, width) << name;
		EXPECT_EQ(static_cast<uint8_t>(tga[14]) | static_cast<uint8_t>(tga[15]) << 8, height) << name;
		EXPECT_EQ(bytesPerPixel * 8, tga[16]) << name;
		int blue = 0;
		for (size_t i = 18; i < tga.size(); i += bytesPerPixel) {
			// Stored as blue, green, red (, alpha).
			blue += tga[i] == '\xff' && tga[i + 1] == 0 && tga[i + 2] == 0 && (bytesPerPixel == 3 || tga[i + 3] == '\xff');
		}
		EXPECT_EQ(blue, width * height) << name;
	}

	axMemoryFileSystem files;
	axCommonRecording recorded;
	axCommon *saved = nullptr;
};

#endif
