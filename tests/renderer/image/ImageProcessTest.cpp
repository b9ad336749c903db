// Image processing: mip maps, resampling, point samples, borders, flips and transposes.
#include <cstring>
#include <vector>

#include "renderer/image/ImageProcess.h"
#include "renderer/RenderMemory.h"
#include "tests/renderer/image/ImageTest.h"

namespace {

using texels_t = std::vector<uint8_t>;

// Texels of equal channels: value v is the texel (v, v, v, v).
texels_t Grey(std::initializer_list<int> values) {
	texels_t out;
	for (int v : values) {
		// Four copies, one for each channel; the cast keeps only the low 8 bits of a value.
		out.insert(out.end(), 4, static_cast<uint8_t>(v));
	}
	return out;
}

// Texel i carries its index in every channel.
texels_t Indexed(int count) {
	texels_t out;
	for (int i = 0; i < count; i++) {
		out.insert(out.end(), 4, static_cast<uint8_t>(i));
	}
	return out;
}

// Copies a result out and frees it, so that tests can compare it without owning it. The count must
// fit the buffer, as nothing checks it here.
texels_t Take(uint8_t *image, int texels) {
	texels_t out(image, image + texels * 4);
	R_StaticFree(image);
	return out;
}

TEST_F(ImageTest, MipMapAveragesTwoByTwoBlocksTruncating) {
	// The sum is 5, and 5 / 4 gives 1. With a depth of 1 the 3-D version averages the same four
	// texels.
	const texels_t in = Grey({0, 3, 0, 2});
	EXPECT_EQ(Grey({1}), Take(R_MipMap(in.data(), 2, 2, false), 1));
	EXPECT_EQ(Grey({1}), Take(R_MipMap3D(in.data(), 2, 2, 1, false), 1));
}

TEST_F(ImageTest, MipMapOfALineAveragesPairsOrKeepsTheBorder) {
	// Pairs give 30 / 2 = 15 and 71 / 2 = 35, the half dropped. With the border kept, both outputs
	// are ends of the line and take the first texel's 10.
	const texels_t in = Grey({10, 20, 31, 40});
	EXPECT_EQ(Grey({15, 35}), Take(R_MipMap(in.data(), 4, 1, false), 2));
	EXPECT_EQ(Grey({10, 10}), Take(R_MipMap(in.data(), 4, 1, true), 2));
	EXPECT_EQ(Grey({15, 35}), Take(R_MipMap(in.data(), 1, 4, false), 2));
}

TEST_F(ImageTest, MipMapKeepsTheBorderColourOnEveryEdge) {
	// Texel 0 is the border colour, hence the 0 expected on the edges. Inside, block (1, 1) sums
	// 18 + 19 + 26 + 27 = 90, and 90 >> 2 is 22.
	texels_t in = Indexed(64);
	const texels_t out = Take(R_MipMap(in.data(), 8, 8, true), 16);
	for (int y = 0; y < 4; y++) {
		for (int x = 0; x < 4; x++) {
			const bool border = x == 0 || y == 0 || x == 3 || y == 3;
			// Block (x, y) averages texels 16y + 2x, +1, +8 and +9: (4 (16y + 2x) + 18) >> 2.
			EXPECT_EQ(border ? 0 : 16 * y + 2 * x + 4, out[(y * 4 + x) * 4]) << x << "," << y;
		}
	}
}

TEST_F(ImageTest, MipMapOfOneTexelIsFatal) {
	const texels_t in = Grey({1});
	EXPECT_THROW(R_MipMap(in.data(), 1, 1, false), axRecordedFatalError);
	// Asserted, since the next line reads the first entry.
	ASSERT_EQ(1u, recording->fatalErrors.size());
	EXPECT_EQ("R_MipMap called with size 1,1", recording->fatalErrors[0]);
	// A width of 1 is refused even though height and depth could still be halved.
	EXPECT_THROW(R_MipMap3D(in.data(), 1, 2, 2, false), axRecordedFatalError);
	EXPECT_EQ("R_MipMap3D called with size 1,2,2", recording->fatalErrors[1]);
}

TEST_F(ImageTest, MipMap3DAveragesEightTexels) {
	// The sum is 37, and 37 / 8 = 4.625 is cut to 4.
	const texels_t in = Grey({1, 2, 3, 4, 5, 6, 7, 9});
	EXPECT_EQ(Grey({4}), Take(R_MipMap3D(in.data(), 2, 2, 2, false), 1));
}

TEST_F(ImageTest, ResampleThreeByThreeToTwoByTwoSamplesOverlappingBlocks) {
	const texels_t in = Indexed(9);
	// Output (0,0): texels 0,1,3,4; (1,0): 1,2,4,5; (0,1): 3,4,6,7; (1,1): 4,5,7,8.
	EXPECT_EQ(Grey({2, 3, 5, 6}), Take(R_ResampleTexture(in.data(), 3, 3, 2, 2), 4));
}

TEST_F(ImageTest, PointSampleKeepsEveryOtherTexel) {
	// Columns 0 and 2 of rows 0 and 2 are kept, without averaging.
	const texels_t in = Indexed(16);
	EXPECT_EQ(Grey({0, 2, 8, 10}), Take(R_PointSampleResize(in.data(), 4, 4, 2, 2), 4));
}

TEST_F(ImageTest, BorderFillOfOneTexelSetsIt) {
	texels_t in = Grey({0});
	const uint8_t colour[4] = {1, 2, 3, 4};
	R_FillBorderTexels(in.data(), 1, 1, colour);
	EXPECT_EQ(texels_t({1, 2, 3, 4}), in);
}

TEST_F(ImageTest, FlipsAndTransposeMoveWholeTexels) {
	texels_t in = Indexed(6);
	// The flips work in place, so the second one starts from the result of the first.
	R_HorizontalFlip(in.data(), 3, 2);
	EXPECT_EQ(Grey({2, 1, 0, 5, 4, 3}), in);
	R_VerticalFlip(in.data(), 3, 2);
	EXPECT_EQ(Grey({5, 4, 3, 2, 1, 0}), in);
	texels_t square = Indexed(4);
	// One size is enough, as the picture is square.
	R_TransposePixels(square.data(), 2);
	EXPECT_EQ(Grey({0, 2, 1, 3}), square);
}

} // namespace
