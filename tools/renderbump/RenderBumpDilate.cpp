// The dilation of baked maps past the edges of their texture islands:
// texels still at the untouched grey take their filled neighbours' values.
#include <cstring>
#include <vector>

#include "lib/math/Vector.h"
#include "tools/renderbump/RenderBump.h"

namespace {

bool Untouched(const uint8_t *texel) {
	return texel[0] == 128 && texel[1] == 128 && texel[2] == 128;
}

// Calls fill(texel, neighbours, count) for every untouched texel with the
// filled ones of its eight neighbours (wrapping by the size masks), read
// from a copy so that a pass reaches one texel further.
template <typename Fill>
void DilateMap(uint8_t *data, int width, int height, Fill fill) {
	const std::vector<uint8_t> original(data, data + static_cast<size_t>(width) * height * 4);
	for (int y = 0; y < height; y++) {
		for (int x = 0; x < width; x++) {
			uint8_t *texel = data + (static_cast<size_t>(y) * width + x) * 4;
			if (!Untouched(texel)) {
				continue;
			}
			const uint8_t *neighbours[8];
			int count = 0;
			for (int dy = -1; dy <= 1; dy++) {
				for (int dx = -1; dx <= 1; dx++) {
					if (dx == 0 && dy == 0) {
						continue;
					}
					const int nx = (x + dx) & (width - 1);
					const int ny = (y + dy) & (height - 1);
					const uint8_t *neighbour = original.data() + (static_cast<size_t>(ny) * width + nx) * 4;
					if (!Untouched(neighbour)) {
						neighbours[count++] = neighbour;
					}
				}
			}
			fill(texel, neighbours, count);
		}
	}
}

} // namespace

void DilateNormalMap(uint8_t *data, int width, int height) {
	DilateMap(data, width, height, [](uint8_t *texel, const uint8_t *const *neighbours, int count) {
		axVec3 sum(0.0f, 0.0f, 0.0f);
		for (int i = 0; i < count; i++) {
			for (int c = 0; c < 3; c++) {
				sum[c] += neighbours[i][c] - 128.0f;
			}
		}
		if (sum.Length() < 0.5f) {
			return;
		}
		sum.Normalize();
		for (int c = 0; c < 3; c++) {
			texel[c] = static_cast<uint8_t>(sum[c] * 127.0f + 128.0f);
		}
	});
}

void DilateColorMap(uint8_t *data, int width, int height) {
	DilateMap(data, width, height, [](uint8_t *texel, const uint8_t *const *neighbours, int count) {
		if (count == 0) {
			return;
		}
		for (int c = 0; c < 3; c++) {
			int sum = 0;
			for (int i = 0; i < count; i++) {
				sum += neighbours[i][c];
			}
			texel[c] = static_cast<uint8_t>(sum / count);
		}
	});
}
