#ifndef VORN3_TESTS_RENDERER_VIEW_LEVELCAPTURE_H
#define VORN3_TESTS_RENDERER_VIEW_LEVELCAPTURE_H

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "renderer/GLConfig.h"
#include "tests/support/ImageFileWriter.h"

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

#endif
