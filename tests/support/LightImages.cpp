// Writing the square light image that falls from white at its centre to black at the rim.
#include "tests/support/LightImages.h"

#include <cmath>
#include <cstdint>

#include "tests/support/ImageFileWriter.h"

std::string RadialLightTGA(int size) {
	axTestPicture picture;
	picture.width = picture.height = size;
	const float half = size * 0.5f;
	for (int y = 0; y < size; y++) {
		for (int x = 0; x < size; x++) {
			const float dx = (x + 0.5f - half) / half;
			const float dy = (y + 0.5f - half) / half;
			const float v = std::fmax(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
			const uint8_t c = static_cast<uint8_t>(v * 255.0f + 0.5f);
			picture.rgba.insert(picture.rgba.end(), {c, c, c, 255});
		}
	}
	return MakeTGA(picture, 2, 24, false);
}
