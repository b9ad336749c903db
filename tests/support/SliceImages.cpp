// Painting the slice's light images: the round and square projections and the falloff.
#include "tests/support/SliceImages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tests/support/ImageFileWriter.h"

namespace {

// A grey picture whose value at each pixel centre, from 0 to 1 across the
// picture, the function gives.
template <class Shade> std::string ShadedTGA(int width, int height, Shade shade) {
	axTestPicture picture;
	picture.width = width;
	picture.height = height;
	for (int y = 0; y < height; y++) {
		for (int x = 0; x < width; x++) {
			const float v = std::clamp(shade((x + 0.5f) / width, (y + 0.5f) / height), 0.0f, 1.0f);
			const uint8_t c = static_cast<uint8_t>(v * 255.0f + 0.5f);
			picture.rgba.insert(picture.rgba.end(), {c, c, c, 255});
		}
	}
	return MakeTGA(picture, 2, 24, false);
}

// 1 inside, falling to 0 at 0 and 1 over the margin.
float Edge(float s, float margin) {
	return std::min(s, 1.0f - s) / margin;
}

}

std::string RoundLightTGA(int size) {
	return ShadedTGA(size, size, [](float s, float t) {
		const float r = std::hypot(2.0f * s - 1.0f, 2.0f * t - 1.0f);
		return 1.0f - r * r * r;
	});
}

std::string SquareLightTGA(int size) {
	return ShadedTGA(size, size, [](float s, float t) { return std::min(Edge(s, 0.125f), Edge(t, 0.125f)); });
}

std::string LightFalloffTGA(int width) {
	return ShadedTGA(width, 1, [](float s, float) { return Edge(s, 0.25f); });
}
