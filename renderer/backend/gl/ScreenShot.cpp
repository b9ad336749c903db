// Screenshots: redraws read tile by tile, blended, and written as TGA.
#include "renderer/backend/gl/ScreenShot.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/Console.h"
#include "framework/filesystem/FileSystem.h"
#include "framework/session/Session.h"
#include "lib/text/CmdArgs.h"
#include "renderer/GLConfig.h"
#include "renderer/RenderMemory.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/world/RenderWorldLocal.h"

namespace {

// Shared by every numbered capture; it only grows.
int lastScreenshotNumber = 0;
constexpr int MAX_SCREENSHOT_NUMBER = 99999;
// The 16-bit accumulator of a blend holds 256 full bytes.
constexpr int MAX_BLENDS = 256;

// One redraw: the view in the main world, or the session's screen.
void Redraw(const renderView_t *ref) {
	if (!ref) {
		session->UpdateScreen(false);
		return;
	}
	renderSystemLocal.BeginFrame(glConfig.windowWidth, glConfig.windowHeight);
	if (renderSystemLocal.mainWorld) {
		renderSystemLocal.mainWorld->RenderScene(ref);
	}
	renderSystemLocal.EndFrame(nullptr, nullptr);
}

// The render system's capture state for the length of a tiled read; put
// back however the read ends, as an error abandons its redraw.
struct tiledCapture_t {
	tiledCapture_t(int width, int height) {
		renderSystemLocal.forcedViewSize[0] = width;
		renderSystemLocal.forcedViewSize[1] = height;
		cvarSystem->SetCVarBool("r_useScissor", false);
	}
	~tiledCapture_t() {
		renderSystemLocal.captureRect = nullptr;
		renderSystemLocal.captureBuffer = nullptr;
		renderSystemLocal.viewportShift[0] = renderSystemLocal.viewportShift[1] = 0;
		renderSystemLocal.forcedViewSize[0] = renderSystemLocal.forcedViewSize[1] = 0;
		cvarSystem->SetCVarBool("r_useScissor", true);
		glConfig.windowWidth = windowWidth;
		glConfig.windowHeight = windowHeight;
	}
	tiledCapture_t(const tiledCapture_t &) = delete;
	tiledCapture_t &operator=(const tiledCapture_t &) = delete;

	const int windowWidth = glConfig.windowWidth;
	const int windowHeight = glConfig.windowHeight;
};

// Redraws once per window-sized tile, each read before its swap, into a
// w x h RGB image with rows of w pixels.
void ReadTiledPixels(int width, int height, unsigned char *rgb, const renderView_t *ref) {
	const tiledCapture_t capture(width, height);
	const int tileWidth = capture.windowWidth;
	const int tileHeight = capture.windowHeight;
	std::vector<unsigned char> tile(static_cast<size_t>(tileWidth) * tileHeight * 4);
	for (int x = 0; x < width; x += tileWidth) {
		for (int y = 0; y < height; y += tileHeight) {
			const int w = width - x < tileWidth ? width - x : tileWidth;
			const int h = height - y < tileHeight ? height - y : tileHeight;
			const int rect[4] = {0, 0, w, h};
			renderSystemLocal.viewportShift[0] = -x;
			renderSystemLocal.viewportShift[1] = -y;
			renderSystemLocal.captureRect = rect;
			renderSystemLocal.captureBuffer = tile.data();
			Redraw(ref);
			// A redraw that drew no frame leaves the tile as it was.
			renderSystemLocal.captureRect = nullptr;
			renderSystemLocal.captureBuffer = nullptr;
			for (int row = 0; row < h; row++) {
				const unsigned char *from = tile.data() + static_cast<size_t>(row) * w * 4;
				unsigned char *to = rgb + (static_cast<size_t>(y + row) * width + x) * 3;
				for (int i = 0; i < w; i++) {
					to[i * 3 + 0] = from[i * 4 + 0];
					to[i * 3 + 1] = from[i * 4 + 1];
					to[i * 3 + 2] = from[i * 4 + 2];
				}
			}
		}
	}
}

// A capture is read in window-sized tiles: without a window there is
// nothing to read, and no tile would ever cover the capture.
bool WindowToCapture() {
	if (glConfig.windowWidth > 0 && glConfig.windowHeight > 0) {
		return true;
	}
	common->Printf("screenshot: no window to capture\n");
	return false;
}

// The capture's file buffer, and the flags a capture sets, released
// however it ends.
struct screenshotScope_t {
	explicit screenshotScope_t(int size) : buffer(static_cast<unsigned char *>(R_StaticAlloc(size))) {
		renderSystemLocal.screenshotActive = true;
	}
	~screenshotScope_t() {
		R_StaticFree(buffer);
		renderSystemLocal.screenshotActive = false;
		if (jittered) {
			cvarSystem->SetCVarBool("r_jitter", false);
		}
	}
	screenshotScope_t(const screenshotScope_t &) = delete;
	screenshotScope_t &operator=(const screenshotScope_t &) = delete;

	unsigned char *const buffer;
	bool jittered = false;
};

}

bool R_TakeScreenshot(int width, int height, const char *fileName, int blends, const renderView_t *ref) {
	if (!WindowToCapture()) {
		return false;
	}
	// The 16-bit accumulator of a blend is the largest buffer; the file
	// holds 16-bit sizes.
	const int64_t pixels = static_cast<int64_t>(width) * height;
	if (width <= 0 || height <= 0 || width > 65535 || height > 65535 || 18 + pixels * 3 * 2 > INT_MAX) {
		common->Printf("screenshot: bad size %i x %i\n", width, height);
		return false;
	}
	const int bytes = static_cast<int>(pixels * 3);
	if (blends > MAX_BLENDS) {
		blends = MAX_BLENDS;
	}
	screenshotScope_t scope(18 + bytes);
	unsigned char *buffer = scope.buffer;
	std::memset(buffer, 0, 18);
	unsigned char *rgb = buffer + 18;
	if (blends <= 1) {
		ReadTiledPixels(width, height, rgb, ref);
	} else {
		std::vector<uint16_t> sum(static_cast<size_t>(bytes), 0);
		// Each redraw shifts the projection by a fraction of a pixel.
		cvarSystem->SetCVarBool("r_jitter", true);
		scope.jittered = true;
		for (int i = 0; i < blends; i++) {
			ReadTiledPixels(width, height, rgb, ref);
			for (int j = 0; j < bytes; j++) {
				sum[j] = static_cast<uint16_t>(sum[j] + rgb[j]);
			}
		}
		for (int j = 0; j < bytes; j++) {
			rgb[j] = static_cast<unsigned char>(sum[j] / blends);
		}
	}
	buffer[2] = 2;
	buffer[12] = static_cast<unsigned char>(width & 255);
	buffer[13] = static_cast<unsigned char>(width >> 8);
	buffer[14] = static_cast<unsigned char>(height & 255);
	buffer[15] = static_cast<unsigned char>(height >> 8);
	buffer[16] = 24;
	for (int j = 0; j < bytes; j += 3) {
		const unsigned char red = rgb[j];
		rgb[j] = rgb[j + 2];
		rgb[j + 2] = red;
	}
	// Note screenshots too go below the save path, beside their notes.
	return axLib::fileSystem->WriteFile(fileName, buffer, 18 + bytes, "fs_savepath") == 18 + bytes;
}

void axRenderSystemLocal::TakeScreenshot(int width, int height, const char *fileName, int blends,
	const renderView_t *ref) {
	R_TakeScreenshot(width, height, fileName, blends, ref);
}

bool R_ScreenshotFilename(const char *base, char *fileName, int size) {
	const bool wasRestricted = cvarSystem->GetCVarBool("fs_restrict");
	cvarSystem->SetCVarBool("fs_restrict", false);
	bool found = false;
	while (lastScreenshotNumber < MAX_SCREENSHOT_NUMBER) {
		lastScreenshotNumber++;
		const int n = lastScreenshotNumber;
		std::snprintf(fileName, size, "%s%i%i%i%i%i.tga", base, n / 10000, n / 1000 % 10, n / 100 % 10, n / 10 % 10,
			n % 10);
		if (lastScreenshotNumber == MAX_SCREENSHOT_NUMBER) {
			break;
		}
		if (axLib::fileSystem->ReadFile(fileName, nullptr) <= 0) {
			found = true;
			break;
		}
	}
	cvarSystem->SetCVarBool("fs_restrict", wasRestricted);
	return found;
}

void R_ScreenShot_f(const axCmdArgs &args) {
	char fileName[1024];
	int width = glConfig.windowWidth;
	int height = glConfig.windowHeight;
	int blends = 1;
	bool named = false;
	switch (args.Argc()) {
	case 1:
		break;
	case 2:
		std::snprintf(fileName, sizeof(fileName), "%s", args.Argv(1));
		named = true;
		break;
	case 3:
		width = std::atoi(args.Argv(1));
		height = std::atoi(args.Argv(2));
		break;
	case 4:
		width = std::atoi(args.Argv(1));
		height = std::atoi(args.Argv(2));
		blends = std::atoi(args.Argv(3));
		blends = blends < 1 ? 1 : blends > MAX_BLENDS ? MAX_BLENDS : blends;
		break;
	default:
		common->Printf("usage: screenshot\n       screenshot <filename>\n       screenshot <width> <height>\n       "
					   "screenshot <width> <height> <blends>\n");
		return;
	}
	// Refused before a number is taken.
	if (!WindowToCapture()) {
		return;
	}
	if (!named && !R_ScreenshotFilename("screenshots/shot", fileName, sizeof(fileName))) {
		return;
	}
	console->Close();
	if (R_TakeScreenshot(width, height, fileName, blends, nullptr)) {
		common->Printf("Wrote %s\n", fileName);
	}
}
