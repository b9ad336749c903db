// The debug tools that draw over the whole window: the gamma charts, the
// depth buffer, the intensity view and the test image or video.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/CVarSystem.h"
#include "renderer/cinematic/Cinematic.h"
#include "renderer/DrawStateBits.h"
#include "renderer/GLConfig.h"
#include "renderer/image/Image.h"
#include "renderer/RenderCVars.h"
#include "renderer/ViewDef.h"
#include "renderer/backend/BackEnd.h"
#include "renderer/backend/debug/DebugTools.h"
#include "renderer/frontend/RenderSystemLocal.h"

namespace {

// The chart functions rely on this size: eight bands of 64 rows and four steps of 128 columns both
// make 512. Their loops use those numbers directly, so a change here means changing them too.
constexpr int CHART_SIZE = 512;

// A unit orthographic projection over the window.
void BeginUnitProjection() {
	// Both matrices are pushed, so a call must be paired with EndUnitProjection or the stacks fill
	// up. In between, 0 to 1 spans the viewport in x and y, with the origin at the lower left.
	glMatrixMode(GL_PROJECTION);
	glPushMatrix();
	glLoadIdentity();
	glOrtho(0, 1, 0, 1, -1, 1);
	glMatrixMode(GL_MODELVIEW);
	glPushMatrix();
	glLoadIdentity();
	GL_State(GLS_DEPTHFUNC_ALWAYS);
	glColor3f(1.0f, 1.0f, 1.0f);
	GL_UnbindCurrentTexture();
}

void EndUnitProjection() {
	glMatrixMode(GL_PROJECTION);
	glPopMatrix();
	glMatrixMode(GL_MODELVIEW);
	glPopMatrix();
	// With no current space, the next surface setup has to load its own matrix again instead of
	// relying on the one from before.
	backEnd.currentSpace = nullptr;
}

void DrawChart(const std::vector<unsigned char> &image) {
	BeginUnitProjection();
	// The raster position goes through the matrices, so this is one percent in from the lower left
	// corner. Pixel rows are drawn upward, which puts row 0 of the chart at the bottom.
	glRasterPos2f(0.01f, 0.01f);
	glDrawPixels(CHART_SIZE, CHART_SIZE, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
	EndUnitProjection();
}

// Writes level into the channels whose bits are set: 1 is red, 2 green and 4 blue, so 5 gives
// magenta. Alpha is left alone. The level must lie in 0 to 255, as the cast would cut off higher
// bits.
void SetPixel(std::vector<unsigned char> &image, int x, int y, int level, int channels) {
	unsigned char *p = &image[(static_cast<size_t>(y) * CHART_SIZE + x) * 4];
	for (int c = 0; c < 3; c++) {
		if (channels & (1 << c)) {
			p[c] = static_cast<unsigned char>(level);
		}
	}
}

// The window's pixels of the format, replaced by what change makes of them.
template <class Pixel, class Change> void RewriteWindow(GLenum format, GLenum type, Change change) {
	// Pixel must fit the format and type: GL_RGBA takes four elements per pixel, other formats
	// one. The change function gets the pixel count and must return four bytes per pixel, since
	// the result is drawn as RGBA whatever was read.
	const int count = glConfig.windowWidth * glConfig.windowHeight;
	std::vector<Pixel> pixels(static_cast<size_t>(count) * (format == GL_RGBA ? 4 : 1));
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadPixels(0, 0, glConfig.windowWidth, glConfig.windowHeight, format, type, pixels.data());
	std::vector<unsigned char> out = change(pixels, count);
	BeginUnitProjection();
	glRasterPos2f(0.0f, 0.0f);
	glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
	glDrawPixels(glConfig.windowWidth, glConfig.windowHeight, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
	EndUnitProjection();
}

}  // namespace

// Builds a chart whose band number is also its channel mask, so band 3 is yellow and band 7 grey.
// Each step sets a flat patch beside a fine checkerboard of nearly the same mean. At step 1 the
// patch is 96 and the checkerboard alternates 127 and 64, a mean of 95.5, so the halves match in
// brightness where the display's response is linear.
void RB_TestGamma() {
	std::vector<unsigned char> image(static_cast<size_t>(CHART_SIZE) * CHART_SIZE * 4, 0);
	for (int band = 0; band < 8; band++) {
		for (int y = band * 64; y < band * 64 + 64; y++) {
			for (int step = 0; step < 4; step++) {
				for (int x = step * 128; x < step * 128 + 128; x++) {
					int level;
					if (x - step * 128 < 64) {
						level = 64 * step + 32;
					} else {
						level = ((x + y) & 1) ? 64 * step + 63 : 64 * step;
					}
					SetPixel(image, x, y, level, band);
				}
			}
		}
	}
	// Band 0 has no channel bits and would stay black, so its rows hold four greys instead, each
	// 1.5 times the one before.
	static const int greys[4] = {64, 96, 144, 216};
	for (int y = 0; y < 64; y++) {
		for (int x = 0; x < CHART_SIZE; x++) {
			SetPixel(image, x, y, greys[x / 128], 7);
		}
	}
	DrawChart(image);
}

void RB_TestGammaBias() {
	std::vector<unsigned char> image(static_cast<size_t>(CHART_SIZE) * CHART_SIZE * 4, 0);
	for (int band = 0; band < 8; band++) {
		// The bias runs from -40 in the bottom band to 30 in the top one. Band 4 has bias 0 and
		// shows 64, 96, 144 and 216; the extremes are 24 at band 0, step 0 and 246 at band 7, step
		// 3.
		const float bias = -40.0f + 10.0f * static_cast<float>(band);
		for (int step = 0; step < 4; step++) {
			const float v = bias + 64.0f * std::pow(1.5f, static_cast<float>(step));
			const int level = static_cast<int>(std::clamp(v, 0.0f, 255.0f));
			for (int y = band * 64; y < band * 64 + 64; y++) {
				for (int x = step * 128; x < step * 128 + 128; x++) {
					SetPixel(image, x, y, level, 7);
				}
			}
		}
	}
	DrawChart(image);
}

void RB_ShowDepthBuffer() {
	RewriteWindow<float>(GL_DEPTH_COMPONENT, GL_FLOAT, [](const std::vector<float> &depth, int count) {
		// The depth's float bytes written back as they are.
		std::vector<unsigned char> out(static_cast<size_t>(count) * 4);
		for (int i = 0; i < count; i++) {
			// The result is not a grey ramp, because the four bytes of the float become red,
			// green, blue and alpha. On a little-endian machine a depth of 1.0 has the bytes 0, 0,
			// 128, 63 and shows as half blue.
			const unsigned char *bytes = reinterpret_cast<const unsigned char *>(&depth[i]);
			std::copy(bytes, bytes + 4, &out[static_cast<size_t>(i) * 4]);
		}
		return out;
	});
}

void RB_ShowIntensity() {
	RewriteWindow<unsigned char>(GL_RGBA, GL_UNSIGNED_BYTE, [](const std::vector<unsigned char> &rgba, int count) {
		std::vector<unsigned char> out(rgba);
		for (int i = 0; i < count; i++) {
			unsigned char *p = &out[static_cast<size_t>(i) * 4];
			// The brightest channel picks a colour on a ramp from red through green to blue. A
			// value of 64 gives red 128 and green 128; 200 gives green 110 and blue 144.
			const int m = std::max({p[0], p[1], p[2]});
			if (m < 128) {
				// At 0 the sum is 256, which the mask turns into 0, so a black pixel stays black
				// instead of becoming full red.
				p[0] = static_cast<unsigned char>((256 - 2 * m) & 255);
				p[1] = static_cast<unsigned char>((2 * m) & 255);
				p[2] = 0;
			} else {
				p[0] = 0;
				p[1] = static_cast<unsigned char>((2 * (255 - m)) & 255);
				p[2] = static_cast<unsigned char>((2 * m) & 255);
			}
		}
		return out;
	});
}

// Draws the test image centred in the window. While a test video is set, its frame for the current
// view time is uploaded into that image first, so the image must exist whenever this tool runs.
void RB_TestImage() {
	axImage *image = renderSystemLocal.testImageRef;
	if (axCinematic *video = renderSystemLocal.testVideoRef) {
		const float seconds = backEnd.viewDef->timeSeconds - renderSystemLocal.testVideoStartTime;
		// ImageForTime is given milliseconds since the video's start: 1.5 seconds become 1500.
		const cinFrame_t frame = video->ImageForTime(static_cast<int>(seconds * 1000.0f));
		if (frame.pixels == nullptr || frame.status == CIN_ENDED) {
			// The video ended: nothing is shown any more.
			delete video;
			// Both references are cleared along with the deletion, so no later frame can reach the
			// deleted video.
			renderSystemLocal.testVideoRef = nullptr;
			renderSystemLocal.testImageRef = nullptr;
			return;
		}
		image->UploadScratch(frame.pixels, frame.width, frame.height);
	}
	const float width = static_cast<float>(image->uploadWidth);
	const float height = static_cast<float>(image->uploadHeight);
	// These are half sizes, so the longer side spans half the window and the other shrinks in
	// proportion. A 512 by 256 image gets h = 0.125 and covers 0.25 to 0.75 across and 0.375 to
	// 0.625 up. An image without a size keeps the square.
	float w = 0.25f, h = 0.25f;
	if (width > 0.0f && height > 0.0f) {
		if (width > height) {
			h = w * height / width;
		} else {
			w = h * width / height;
		}
	}
	BeginUnitProjection();
	image->Bind();
	glBegin(GL_QUADS);
	// The t coordinate is 1 at the bottom, so the first row of the image appears at the top.
	glTexCoord2f(0.0f, 1.0f);
	glVertex2f(0.5f - w, 0.5f - h);
	glTexCoord2f(0.0f, 0.0f);
	glVertex2f(0.5f - w, 0.5f + h);
	glTexCoord2f(1.0f, 0.0f);
	glVertex2f(0.5f + w, 0.5f + h);
	glTexCoord2f(1.0f, 1.0f);
	glVertex2f(0.5f + w, 0.5f - h);
	glEnd();
	EndUnitProjection();
}
