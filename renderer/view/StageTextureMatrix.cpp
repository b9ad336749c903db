// A stage's texture matrix for GL, and one interaction stage filled in.
#include <cmath>

#include "renderer/material/Material.h"
#include "renderer/view/StageTexture.h"

namespace {

// Texture translations beyond this lose precision when scrolled for long.
constexpr float MAX_TEXTURE_TRANSLATION = 40.0f;

float NearTranslation(float value) {
	if (value < -MAX_TEXTURE_TRANSLATION || value > MAX_TEXTURE_TRANSLATION) {
		return value - std::trunc(value);
	}
	return value;
}

}  // namespace

void RB_StageTextureMatrix(const float *registers, const int matrix[2][3], float out[16]) {
	for (int i = 0; i < 16; i++) {
		out[i] = 0.0f;
	}
	// The matrix holds register indices, not values. The output is stored column by column, so the
	// s row lands in 0, 4 and 12 and the t row in 1, 5 and 13.
	out[0] = registers[matrix[0][0]];
	out[4] = registers[matrix[0][1]];
	out[12] = NearTranslation(registers[matrix[0][2]]);
	out[1] = registers[matrix[1][0]];
	out[5] = registers[matrix[1][1]];
	out[13] = NearTranslation(registers[matrix[1][2]]);
	out[10] = 1.0f;
	out[15] = 1.0f;
}

void R_FillInteractionStage(const shaderStage_t *stage, const float *registers, axImage **image, axVec4 matrix[2],
	float *color) {
	const textureStage_t &texture = stage->texture;
	*image = texture.image;
	if (texture.hasMatrix) {
		for (int row = 0; row < 2; row++) {
			matrix[row].Set(registers[texture.matrix[row][0]], registers[texture.matrix[row][1]], 0.0f,
				NearTranslation(registers[texture.matrix[row][2]]));
		}
	} else {
		// Without a matrix the rows are the identity, which passes s and t through unchanged.
		matrix[0].Set(1.0f, 0.0f, 0.0f, 0.0f);
		matrix[1].Set(0.0f, 1.0f, 0.0f, 0.0f);
	}
	if (color) {
		for (int i = 0; i < 4; i++) {
			color[i] = registers[stage->color[i]];
		}
	}
}
