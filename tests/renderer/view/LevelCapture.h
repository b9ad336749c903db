// axCaptureTest: what the captures of rendered levels share, and their pixels.
#ifndef VORN3_TESTS_RENDERER_VIEW_LEVELCAPTURE_H
#define VORN3_TESTS_RENDERER_VIEW_LEVELCAPTURE_H

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/CVarSystem.h"
#include "framework/session/Session.h"
#include "renderer/GLConfig.h"
#include "framework/services/ModelManager.h"
#include "framework/services/RenderSystem.h"
#include "renderer/RenderWorld.h"
#include "tests/framework/EngineTest.h"
#include "tests/renderer/RendererWindow.h"
#include "tests/support/ImageFileWriter.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/QuietSession.h"
#include "tests/support/RecordingCommon.h"

// What the captures of rendered levels share.

// llvmpipe's filtering of a one-colour image rounds within this.
constexpr int CAPTURE_TOLERANCE = 3;

// An 8 x 8 true-colour TGA of one colour (0xRRGGBB).
inline std::string SolidTGA(unsigned int colour) {
	axTestPicture picture;
	picture.width = picture.height = 8;
	for (int i = 0; i < 64; i++) {
		picture.rgba.insert(picture.rgba.end(), { static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
													static_cast<uint8_t>(colour), 255 });
	}
	return MakeTGA(picture, 2, 24, false);
}

// The pixel of a window-sized RGBA capture (rows bottom to top) at the
// fraction of its width and height from the top left, as 0xRRGGBB.
inline unsigned int CapturedPixel(const std::vector<unsigned char> &rgba, float fx, float fy) {
	const int px = static_cast<int>(fx * glConfig.windowWidth);
	const int py = glConfig.windowHeight - 1 - static_cast<int>(fy * glConfig.windowHeight);
	const unsigned char *p = &rgba[(static_cast<size_t>(py) * glConfig.windowWidth + px) * 4];
	return static_cast<unsigned int>(p[0]) << 16 | p[1] << 8 | p[2];
}

// Each channel within the tolerance.
inline bool NearColour(unsigned int got, unsigned int want) {
	for (int shift = 0; shift <= 16; shift += 8) {
		if (std::abs(static_cast<int>((got >> shift) & 255) - static_cast<int>((want >> shift) & 255)) >
			CAPTURE_TOLERANCE) {
			return false;
		}
	}
	return true;
}

// A level of one area: the square z = 0, x and y from -256 to 256, of the
// material, facing up, its texture coordinates 0 to 1 along x and y.
inline std::string OneRoomLevel(const char *material) {
	return std::string("mapProcFile003\n\nmodel { \"_area0\" 1\n{ \"") + material +
		   "\" 4 6\n"
		   "( -256 -256 0 0 0 0 0 1 ) ( 256 -256 0 1 0 0 0 1 ) ( 256 256 0 1 1 0 0 1 ) ( -256 256 0 0 1 0 0 1 )\n"
		   "0 2 1 0 3 2\n}\n}\n\n"
		   "nodes { 1\n( 0 0 1 1000 ) -1 -1\n}\n";
}

// The window, the model manager and a world loaded from the map's "proc"
// file; the world is null when the window did not open.
inline void OpenLevelWindow(const char *mapName, axRenderWorld *&world) {
	ASSERT_NO_FATAL_FAILURE(StartRendererWindow(false));
	renderModelManager->Init();
	world = renderSystem->AllocRenderWorld();
	ASSERT_TRUE(world->InitFromMap(mapName));
}

inline void CloseLevelWindow(axRenderWorld *&world) {
	if (world) {
		renderSystem->FreeRenderWorld(world);
		world = nullptr;
	}
	renderModelManager->Shutdown();
	renderSystem->Shutdown();
}

// A 640 x 480 view of 90 by 73.74 degrees (a 4:3 window) from the origin
// along the axis.
inline renderView_t LevelView(const axVec3 &origin, const axMat3 &axis) {
	renderView_t view = {};
	view.width = 640;
	view.height = 480;
	view.fovX = 90.0f;
	view.fovY = 73.739795f;
	view.viewOrigin = origin;
	view.viewAxis = axis;
	return view;
}

// One frame of the world's view, read back before the frame's swap.
inline std::vector<unsigned char> CaptureLevelView(axRenderWorld *world, const renderView_t &view) {
	renderSystem->BeginFrame(glConfig.windowWidth, glConfig.windowHeight);
	world->RenderScene(&view);
	std::vector<unsigned char> rgba(static_cast<size_t>(glConfig.windowWidth) * glConfig.windowHeight * 4);
	renderSystem->EndFrameReadback(rgba.data(), nullptr, nullptr);
	return rgba;
}

// A capture's engine: the test's file system, its recording common and a
// quiet session in place of the globals from StartCapture to EndCapture,
// frames cleared to the colour ("r g b") in between.
class axCaptureTest : public axEngineTest {
protected:
	void StartCapture(const char *clearColour) {
		saved = common;
		common = &*recorded;
		savedSession = session;
		session = &quietSession;
		axLib::cvarSystem = cvarSystem;
		cvarSystem->SetCVarString("r_clear", clearColour);
	}
	void EndCapture() {
		cvarSystem->SetCVarString("r_clear", "2");
		session = savedSession;
		common = saved;
	}

	axMemoryFileSystem files;
	axCommonRecording recorded;
	axCommon *saved = nullptr;
	axQuietSession quietSession;
	axSession *savedSession = nullptr;
};

#endif
