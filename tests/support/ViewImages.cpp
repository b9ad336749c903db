// Painting the player's screen effects: the splash, the vignette and the rim glow.
#include "tests/support/ViewImages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tests/support/ImageFileWriter.h"

namespace {

// A picture of one colour whose alpha at each pixel centre, given the
// distance from the centre (1 at the middle of an edge), the function gives.
template <class Cover> std::string CoverTGA(int size, uint8_t r, uint8_t g, uint8_t b, Cover cover) {
	axTestPicture picture;
	picture.width = picture.height = size;
	for (int y = 0; y < size; y++) {
		for (int x = 0; x < size; x++) {
			const float s = 2.0f * (x + 0.5f) / size - 1.0f;
			const float t = 2.0f * (y + 0.5f) / size - 1.0f;
			const float a = std::clamp(cover(std::hypot(s, t), s, t), 0.0f, 1.0f);
			picture.rgba.insert(picture.rgba.end(), {r, g, b, static_cast<uint8_t>(a * 255.0f + 0.5f)});
		}
	}
	return MakeTGA(picture, 2, 32, false);
}

float Smooth(float x) {
	x = std::clamp(x, 0.0f, 1.0f);
	return x * x * (3.0f - 2.0f * x);
}

} // namespace

std::string HurtBlobTGA(int size) {
	return CoverTGA(size, 200, 16, 8, [](float r, float s, float t) {
		// A ragged rim: the radius wavers with the angle.
		const float rim = 0.8f + 0.15f * std::sin(7.0f * std::atan2(t, s));
		return 1.0f - Smooth(r / rim);
	});
}

std::string TunnelTGA(int size) {
	return CoverTGA(size, 60, 0, 0, [](float r, float, float) { return Smooth((r - 0.45f) / 0.9f); });
}

std::string ArmorFlashTGA(int size) {
	return CoverTGA(size, 150, 190, 255, [](float, float s, float t) {
		return Smooth((std::max(std::fabs(s), std::fabs(t)) - 0.6f) / 0.4f);
	});
}
