// A stage's texture matrix and a light interaction stage's fill.
#ifndef VORN3_RENDERER_VIEW_STAGETEXTURE_H
#define VORN3_RENDERER_VIEW_STAGETEXTURE_H

#include "lib/math/Vector.h"

class axImage;
struct shaderStage_t;
struct textureStage_t;

// A stage's 2 x 3 texture matrix as a GL matrix; far translations keep
// only their fraction.
void RB_StageTextureMatrix(const float *registers, const int matrix[2][3], float out[16]);
// The image, the s and t rows (a, b, 0, c) of the texture matrix and, when
// color is given, the colour of one stage of a light interaction.
void R_FillInteractionStage(const shaderStage_t *stage, const float *registers, axImage **image, axVec4 matrix[2],
	float *color);

#endif
