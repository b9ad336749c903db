// Stage texture matrices: far translations keep their fraction, and interaction stages.
#include <gtest/gtest.h>

#include "renderer/material/Material.h"
#include "renderer/view/StageTexture.h"

namespace {

// The matrix holds register indexes, not values: each row names the registers for its s scale, t
// scale and translation. The output is column-major, so the first row lands in out[0], out[4] and
// out[12].
TEST(StageTextureMatrixTest, FarTranslationsKeepTheirFraction) {
	const float registers[] = { 1.0f, 2.0f, 41.25f, 3.0f, 4.0f, -40.0f };
	const int matrix[2][3] = { { 0, 1, 2 }, { 3, 4, 5 } };
	float out[16];
	RB_StageTextureMatrix(registers, matrix, out);
	EXPECT_EQ(out[0], 1.0f);
	EXPECT_EQ(out[4], 2.0f);
	// 41.25 loses its whole part, while -40 below is near enough to pass through unchanged.
	EXPECT_EQ(out[12], 0.25f);
	EXPECT_EQ(out[1], 3.0f);
	EXPECT_EQ(out[5], 4.0f);
	EXPECT_EQ(out[13], -40.0f);
	EXPECT_EQ(out[10], 1.0f);
	EXPECT_EQ(out[15], 1.0f);
	EXPECT_EQ(out[2], 0.0f);

	// Whole parts drop toward zero, so the sign survives: -41.5 leaves -0.5, not 0.5, and 100
	// leaves 0.
	const float far[] = { 0, 0, -41.5f, 0, 0, 100.0f };
	RB_StageTextureMatrix(far, matrix, out);
	EXPECT_EQ(out[12], -0.5f);
	EXPECT_EQ(out[13], 0.0f);
}

TEST(StageTextureMatrixTest, InteractionStagesGiveTheirRowsImageAndColour) {
	const float registers[] = { 1.0f, 2.0f, 41.25f, 3.0f, 4.0f, 5.0f, 0.5f };
	shaderStage_t stage = {};
	stage.texture.hasMatrix = true;
	stage.texture.matrix[0][0] = 0;
	stage.texture.matrix[0][1] = 1;
	stage.texture.matrix[0][2] = 2;
	stage.texture.matrix[1][0] = 3;
	stage.texture.matrix[1][1] = 4;
	stage.texture.matrix[1][2] = 5;
	for (int i = 0; i < 4; i++) {
		stage.color[i] = 6;
	}
	// Only the address is compared; no axImage lies behind it, so nothing may dereference it.
	axImage *image = reinterpret_cast<axImage *>(&stage);
	stage.texture.image = image;
	axImage *out = nullptr;
	axVec4 rows[2];
	float color[4] = {};
	R_FillInteractionStage(&stage, registers, &out, rows, color);
	EXPECT_EQ(out, image);
	// The translation sits in w, with z zero, and 41.25 is reduced here too.
	EXPECT_EQ(rows[0], axVec4(1.0f, 2.0f, 0.0f, 0.25f));
	EXPECT_EQ(rows[1], axVec4(3.0f, 4.0f, 0.0f, 5.0f));
	EXPECT_EQ(color[3], 0.5f);

	// The indexes stay set, so the identity rows come from the flag alone.
	stage.texture.hasMatrix = false;
	R_FillInteractionStage(&stage, registers, &out, rows, nullptr);
	EXPECT_EQ(rows[0], axVec4(1.0f, 0.0f, 0.0f, 0.0f));
	EXPECT_EQ(rows[1], axVec4(0.0f, 1.0f, 0.0f, 0.0f));
}

}  // namespace
