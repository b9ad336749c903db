#include <gtest/gtest.h>

#include "renderer/view/StageTexture.h"

namespace {

TEST(StageTextureMatrixTest, FarTranslationsKeepTheirFraction) {
	const float registers[] = { 1.0f, 2.0f, 41.25f, 3.0f, 4.0f, -40.0f };
	const int matrix[2][3] = { { 0, 1, 2 }, { 3, 4, 5 } };
	float out[16];
	RB_StageTextureMatrix(registers, matrix, out);
	EXPECT_EQ(out[0], 1.0f);
	EXPECT_EQ(out[4], 2.0f);
	EXPECT_EQ(out[12], 0.25f);
	EXPECT_EQ(out[1], 3.0f);
	EXPECT_EQ(out[5], 4.0f);
	EXPECT_EQ(out[13], -40.0f);
	EXPECT_EQ(out[10], 1.0f);
	EXPECT_EQ(out[15], 1.0f);
	EXPECT_EQ(out[2], 0.0f);

	const float far[] = { 0, 0, -41.5f, 0, 0, 100.0f };
	RB_StageTextureMatrix(far, matrix, out);
	EXPECT_EQ(out[12], -0.5f);
	EXPECT_EQ(out[13], 0.0f);
}

}  // namespace
