#include <cmath>

#include "renderer/view/DrawView.h"

namespace {

// Texture translations beyond this lose precision when scrolled for long.
constexpr float MAX_TEXTURE_TRANSLATION = 40.0f;

}  // namespace

void RB_StageTextureMatrix(const float *registers, const int matrix[2][3], float out[16]) {
	for (int i = 0; i < 16; i++) {
		out[i] = 0.0f;
	}
	out[0] = registers[matrix[0][0]];
	out[4] = registers[matrix[0][1]];
	out[12] = registers[matrix[0][2]];
	out[1] = registers[matrix[1][0]];
	out[5] = registers[matrix[1][1]];
	out[13] = registers[matrix[1][2]];
	out[10] = 1.0f;
	out[15] = 1.0f;
	for (int i = 12; i <= 13; i++) {
		if (out[i] < -MAX_TEXTURE_TRANSLATION || out[i] > MAX_TEXTURE_TRANSLATION) {
			out[i] -= std::trunc(out[i]);
		}
	}
}
