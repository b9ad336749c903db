// The heightmap's preview image seen through ImageMagick, and a terrain too
// large for the triangle surface's counts.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "renderer/models/Model.h"
#include "tests/renderer/models/import/ImportTest.h"
#include "tests/support/MeshFileWriters.h"

namespace {

// Loads heightmaps built in memory: an 8 x 8 grid with one peak, and a grid of 36 million samples.
// The first grid's preview goes through the temporary directory and ImageMagick's convert, and the
// resulting grey image is scanned for its brightest pixel. The second must give the default model
// together with a message.
class FltPreviewTest : public ImportTest {};

TEST_F(FltPreviewTest, ThePreviewIsBrightestWhereTheHeightsAreHighest) {
	std::vector<float> heights(8 * 8, 2.0f);
	heights[2 * 8 + 5] = 40.0f;
	Load("models/peak.flt", WriteFLT(heights));
	const std::string tga = testing::TempDir() + "peak.tga";
	const std::string pgm = testing::TempDir() + "peak.pgm";
	std::ofstream(tga, std::ios::binary) << files.files["models/peak.tga"].bytes;
	// With -compress none the PGM is plain text, with the magic P2, so the stream extractions
	// below can read its numbers.
	ASSERT_EQ(0, std::system(("convert " + tga + " -auto-orient -colorspace Gray -compress none " + pgm).c_str()));
	std::ifstream in(pgm);
	std::string magic;
	int width, height, maximum;
	in >> magic >> width >> height >> maximum;
	ASSERT_EQ("P2", magic);
	ASSERT_EQ(8, width);
	ASSERT_EQ(8, height);
	int brightest = -1, at = -1;
	for (int i = 0; i < width * height; i++) {
		int grey;
		in >> grey;
		// The strict comparison keeps the first of equal maxima, so an equally bright pixel before
		// index 21 would move the result and fail the test.
		if (grey > brightest) {
			brightest = grey;
			at = i;
		}
	}
	EXPECT_EQ(2 * 8 + 5, at);
	EXPECT_EQ(maximum, brightest);
}

TEST_F(FltPreviewTest, ATerrainTooLargeForItsCountsIsRefused) {
	// 6000 x 6000 samples: 36 million vertices of 60 bytes pass an int.
	const std::vector<float> heights(6000 * 6000, 2.0f);
	axRenderModel *model = Load("models/huge.flt", WriteFLT(heights));
	EXPECT_TRUE(model->IsDefaultModel());
	EXPECT_TRUE(Reported("ImportFLTHeightmap: models/huge.flt is too large"));
}

}  // namespace
