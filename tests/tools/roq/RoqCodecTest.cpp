// The RoQ encoder's codec: frame budgets, cells, motion search, quantiser and codebook search.
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "lib/core/Exception.h"
#include "tools/roq/RoqEntrySearch.h"
#include "tests/tools/roq/RoqTest.h"

namespace {

// A codec of its own on the encoder, with the parameters of a text and a
// current picture.
class RoqCodecTest : public axRoqTest {
protected:
	void Stream(const axTestPicture &picture, int frames, const std::string &paramText = "") {
		files.AddFile("codec.par", paramText + "\ninput\nx.tga\nend_input\n");
		axRoqParams *params = new axRoqParams;
		params->initFromFile("codec.par");
		codec = new axRoqCodec;
		encoder->setStream(codec, params, Image(picture), frames);
	}
	static axRoqImage *Image(const axTestPicture &picture) {
		axRoqImage *image = new axRoqImage;
		image->allocate(picture.width, picture.height);
		std::memcpy(image->bitmapData(), picture.rgba.data(), picture.rgba.size());
		return image;
	}
	// The previous frame's reconstruction, with its luminance plane.
	void Previous(const axTestPicture &picture) {
		std::unique_ptr<axRoqImage> image(Image(picture));
		codec->setPreviousImage("previous", image.get());
		codec->startFrame();
		codec->initImage();
	}

	axRoqCodec *codec = nullptr;
};

// A picture whose every 8 x 8 block differs from every other and from its
// shifted copies: a hash of the position in each channel.
axTestPicture Pattern(int width, int height, int seed = 0) {
	axTestPicture picture = FlatPicture(width, height, 0, 0, 0);
	for (int y = 0; y < height; y++) {
		for (int x = 0; x < width; x++) {
			uint8_t *p = &picture.rgba[(static_cast<size_t>(y) * width + x) * 4];
			const uint32_t h = static_cast<uint32_t>((x + seed) * 73856093u) ^ static_cast<uint32_t>(y * 19349663u);
			p[0] = static_cast<uint8_t>(h >> 3);
			p[1] = static_cast<uint8_t>(h >> 11);
			p[2] = static_cast<uint8_t>(h >> 19);
		}
	}
	return picture;
}

// The picture's block at (x, y) as the cell buffer of that size.
std::vector<uint8_t> Block(const axTestPicture &picture, int x, int y, int size) {
	std::vector<uint8_t> block;
	for (int row = 0; row < size; row++) {
		const uint8_t *p = &picture.rgba[(static_cast<size_t>(y + row) * picture.width + x) * 4];
		block.insert(block.end(), p, p + size * 4);
	}
	return block;
}

TEST_F(RoqCodecTest, TheFrameBudgetFollowsTheStreamItsSoundAndTheSurplus) {
	struct case_t {
		int frames;
		const char *params;
		bool previous;
		int slop;
		int target;
	};
	const std::vector<case_t> cases = {
		{1, "", false, 0, 57344},
		{2, "firstframesize 100", false, 500, 57354},
		{2, "", true, 0, 40000},
		{1, "", false, 500000, 64000},
		{10, "", false, 0, 57344},
		{10, "firstframesize 30000", false, -5000, 29900},
		{10, "", true, 0, 20000},
		{10, "", true, -5000, 19900},
		{10, "", true, -49, 20000},
		{10, "", true, 5000000, 40000},
		{10, "normalframesize 40000", true, 2000000, 64000},
		{10, "has_sound", true, 1000, 6020},
		{10, "has_sound", false, 1000, 57364},
		{10, "has_sound\nnormalframesize 5000", true, 1000, 5020},
		{10, "has_sound\nnormalframesize 20000", true, -100000, 4000},
	};
	for (const case_t &c : cases) {
		SCOPED_TRACE(std::string(c.params) + " frames " + std::to_string(c.frames) + " slop " +
			std::to_string(c.slop));
		Stream(FlatPicture(16, 16, 9, 9, 9), c.frames, c.params);
		if (c.previous) {
			Previous(FlatPicture(16, 16, 9, 9, 9));
		}
		codec->setSlop(c.slop);
		EXPECT_EQ(codec->frameTarget(), c.target);
	}
}

TEST_F(RoqCodecTest, CellsCoverTheLargestSixteenAlignedArea) {
	EXPECT_EQ(RoQ_NumQuadCels(100, 70), 6 * 4 * 21);
	EXPECT_EQ(RoQ_NumQuadCels(15, 100), 0);
	EXPECT_EQ(RoQ_EstimatedSize(nullptr, 0), 2);
	Stream(Pattern(100, 70), 1);
	encoder->initRoQFile("out.roq");
	codec->sparseEncode();
	ASSERT_EQ(codec->numCells(), 504);
	int maxX = 0;
	int maxY = 0;
	for (int i = 0; i < codec->numCells(); i++) {
		const roqQuadCel_t &cel = codec->cells()[i];
		if (cel.size == 16) {
			maxX = std::max(maxX, cel.xat + 16);
			maxY = std::max(maxY, cel.yat + 16);
		}
	}
	EXPECT_EQ(maxX, 96);
	EXPECT_EQ(maxY, 64);
	EXPECT_EQ(codec->reconstruction(0)->getWidth(), 96);
	EXPECT_EQ(codec->reconstruction(1)->getHeight(), 64);
	EXPECT_NE(common->printed.find("sparseEncode: sparsely encoding a 100,70 image\n"), std::string::npos);
}

TEST_F(RoqCodecTest, ACellLikeTheReconstructionIsLeftAndNeverSplit) {
	const axTestPicture picture = Pattern(32, 32);
	Stream(picture, 10);
	encoder->initRoQFile("out.roq");
	codec->sparseEncode();
	// The same picture again, as the reconstruction of frame 0 shows it.
	axRoqImage *shown = new axRoqImage;
	*shown = *codec->reconstruction(0);
	encoder->setStream(codec, nullptr, shown, 10);
	codec->sparseEncode();
	int eight = 0;
	for (int i = 0; i < codec->numCells(); i++) {
		const roqQuadCel_t &cel = codec->cells()[i];
		EXPECT_NE(cel.size, 4) << i;
		if (cel.size == 8) {
			eight++;
			EXPECT_EQ(cel.type, MOT) << i;
			EXPECT_EQ(cel.rmse, 0.0f) << i;
		}
	}
	EXPECT_EQ(eight, 16);
}

TEST_F(RoqCodecTest, TiesGoToTheCodingTriedFirstAndUnchangedCellsStay) {
	struct case_t {
		float mot, fcc, ccc, sld, pat;
		bool unchanged;
		int type;
		float rmse;
	};
	const std::vector<case_t> cases = {
		{5, 5, 5, 5, 5, false, MOT, 5},
		{99999, 3, 3, 3, 3, false, PAT, 3},
		{99999, 2, 2, 2, 9999, false, SLD, 2},
		{99999, 1, 1, 9999, 9999, false, CCC, 1},
		{99999, 0.5f, 1, 9999, 9999, false, FCC, 0.5f},
		{9999, 9999, 9999, 9999, 9999, false, MOT, 9999},
		{7, 9999, 9999, 9999, 2, true, MOT, 2},
	};
	Stream(FlatPicture(16, 16, 0, 0, 0), 1);
	for (const case_t &c : cases) {
		roqQuadCel_t cel = {};
		cel.snr[MOT] = c.mot;
		cel.snr[FCC] = c.fcc;
		cel.snr[CCC] = c.ccc;
		cel.snr[SLD] = c.sld;
		cel.snr[PAT] = c.pat;
		cel.unchanged = c.unchanged;
		codec->chooseCoding(cel);
		EXPECT_EQ(cel.type, c.type) << c.mot << " " << c.pat;
		EXPECT_EQ(cel.rmse, c.rmse) << c.mot << " " << c.pat;
	}
}

TEST_F(RoqCodecTest, ASplitKeepsAParentWhoseChildrenAreAllUnchanged) {
	for (const bool same : {true, false}) {
		SCOPED_TRACE(same);
		const axTestPicture picture = FlatPicture(16, 16, 20, 20, 20);
		Stream(picture, 10);
		Previous(same ? picture : FlatPicture(16, 16, 255, 255, 255));
		roqQuadCel_t *cels = codec->cells();
		// Slot 1 is the first 8 x 8 cell (slots 2 ... 5 its children, untried
		// as a frame's first pass leaves them); its own best coding errs by 5.
		for (int c = 1; c <= 5; c++) {
			for (float &error : cels[c].snr) {
				error = ROQ_UNTRIED;
			}
		}
		cels[1].snr[SLD] = 5.0f;
		codec->splitCel(cels, 1);
		if (same) {
			EXPECT_EQ(cels[1].type, MOT);
			for (int c = 2; c <= 5; c++) {
				EXPECT_EQ(cels[c].unchanged, 1) << c;
				EXPECT_EQ(cels[c].type, SPLIT) << c;
				EXPECT_EQ(cels[c].size, 0) << c;
			}
		} else {
			// Zero codebooks and a white previous picture: the children err
			// by far more than 5, so the parent stays as it chose.
			EXPECT_EQ(cels[1].type, SLD);
			EXPECT_EQ(cels[2].size, 0);
		}
	}
}

TEST_F(RoqCodecTest, TheMotionSearchTakesTheFirstExactBlockInsideThePicture) {
	const axTestPicture previous = Pattern(48, 48);
	struct case_t {
		int xat, yat, size;
		int sourceX, sourceY; // where the cell's pixels come from
		uint16_t mot;
	};
	const std::vector<case_t> cases = {
		{16, 16, 8, 16, 16, 0x8080},
		{16, 16, 8, 9, 24, 0x8778},
		{0, 0, 8, 3, 2, 0x7D7E},
		{0, 0, 4, 8, 8, 0x7878},
		{40, 40, 8, 33, 33, 0x8787},
	};
	Stream(previous, 10);
	Previous(previous);
	for (const case_t &c : cases) {
		roqQuadCel_t cel = {};
		const std::vector<uint8_t> pixels = Block(previous, c.sourceX, c.sourceY, c.size);
		codec->motionSearch(pixels.data(), c.size, c.xat, c.yat, cel);
		EXPECT_EQ(cel.snr[FCC], 0.0f) << c.xat << "," << c.yat;
		EXPECT_EQ(cel.mot, c.mot) << c.xat << "," << c.yat;
	}
	// A flat picture matches everywhere: the first candidate inside wins,
	// at the left and top borders the cell's own place.
	Stream(FlatPicture(48, 48, 50, 60, 70), 10);
	Previous(FlatPicture(48, 48, 50, 60, 70));
	const std::vector<uint8_t> flat = Block(FlatPicture(8, 8, 50, 60, 70), 0, 0, 8);
	for (const auto &at : {std::pair<int, uint16_t>{0, 0x8080}, {16, 0x8787}, {40, 0x8787}}) {
		roqQuadCel_t cel = {};
		codec->motionSearch(flat.data(), 8, at.first, at.first, cel);
		EXPECT_EQ(cel.mot, at.second) << at.first;
		EXPECT_EQ(cel.snr[FCC], 0.0f);
	}
	// Without the luminance plane the search is not tried.
	Stream(previous, 10);
	std::unique_ptr<axRoqImage> image(Image(previous));
	codec->setPreviousImage("again", image.get());
	roqQuadCel_t cel = {};
	cel.snr[FCC] = 1.0f;
	codec->motionSearch(flat.data(), 8, 8, 8, cel);
	EXPECT_EQ(cel.mot, 0x8080);
	EXPECT_EQ(cel.snr[FCC], ROQ_UNTRIED);
}

TEST_F(RoqCodecTest, PicturesFourTimesAsWideAsHighSearchAndDrawDoubledOffsets) {
	const axTestPicture previous = Pattern(64, 16);
	Stream(previous, 10);
	Previous(previous);
	roqQuadCel_t *cels = codec->cells();
	// The 8 x 8 cell at (16, 0) found at (22, 2): three and one steps of two.
	const int slot = 21 + 1;
	ASSERT_EQ(cels[slot].xat, 16);
	ASSERT_EQ(cels[slot].yat, 0);
	const std::vector<uint8_t> pixels = Block(previous, 22, 2, 8);
	codec->motionSearch(pixels.data(), 8, 16, 0, cels[slot]);
	EXPECT_EQ(cels[slot].snr[FCC], 0.0f);
	EXPECT_EQ(cels[slot].mot, (125 << 8) | 127);
	for (int i = 0; i < codec->numCells(); i++) {
		cels[i].type = cels[i].size == 16 ? SPLIT : MOT;
		cels[i].size = cels[i].size == 4 ? 0 : cels[i].size;
	}
	cels[slot].type = FCC;
	codec->drawImage(cels);
	// Drawn into the other buffer from the previous one at the doubled offset.
	const axRoqImage *drawn = codec->reconstruction(1);
	for (int row = 0; row < 8; row++) {
		EXPECT_EQ(std::memcmp(drawn->bitmapData() + (row * 64 + 16) * 4, pixels.data() + row * 32, 32), 0) << row;
	}
}

TEST_F(RoqCodecTest, ScaleableStreamsAreDrawnFromTheOffsetTheFileHolds) {
	const axTestPicture previous = Pattern(32, 32);
	Stream(previous, 10, "scaleable");
	EXPECT_TRUE(encoder->isScaleable());
	Previous(previous);
	roqQuadCel_t *cels = codec->cells();
	for (int i = 0; i < codec->numCells(); i++) {
		cels[i].type = cels[i].size == 16 ? SPLIT : MOT;
		cels[i].size = cels[i].size == 4 ? 0 : cels[i].size;
	}
	// The cell at (8, 0): offset nibbles say 3 right and 5 down.
	cels[6].type = FCC;
	cels[6].mot = ((128 - 3) << 8) | (128 - 5);
	codec->drawImage(cels);
	const std::vector<uint8_t> source = Block(previous, 11, 5, 8);
	for (int row = 0; row < 8; row++) {
		EXPECT_EQ(std::memcmp(codec->reconstruction(1)->bitmapData() + (row * 32 + 8) * 4, source.data() + row * 32, 32),
			0)
			<< row;
	}
	cels[6].type = DEAD;
	EXPECT_THROW(codec->drawImage(cels), axException);
	EXPECT_EQ(common->errors.back(), "bad code!!\n");
}

TEST_F(RoqCodecTest, TheQuantiserCopiesDropsDuplicatesAndMergesTheClosest) {
	Stream(FlatPicture(16, 16, 0, 0, 0), 1);
	double **book = codec->codebook2Entries();
	auto fill = [&](double value) {
		for (int e = 0; e < 256; e++) {
			for (int c = 0; c < 12; c++) {
				book[e][c] = value;
			}
		}
	};
	// Vectors of 12 components hashed from their number modulo distinct.
	auto vectors = [](int count, int distinct) {
		std::vector<uint8_t> v(static_cast<size_t>(count) * 12);
		for (int i = 0; i < count; i++) {
			const uint32_t k = static_cast<uint32_t>(i % distinct);
			for (uint32_t c = 0; c < 12; c++) {
				v[i * 12 + c] = static_cast<uint8_t>(((k + 1) * 2654435761u + c * 40503u * (k + 7)) >> 13);
			}
		}
		return v;
	};

	// No vectors, and 256: copied, the rest left, nothing printed.
	for (const int count : {0, 3, 256}) {
		common->Clear();
		fill(7.0);
		std::vector<uint8_t> v = vectors(count, 256);
		std::vector<float> w(static_cast<size_t>(count), 1.0f);
		codec->VQ(count, 12, v.data(), w.data(), book, false);
		EXPECT_EQ(common->printed, "") << count;
		for (int e = 0; e < 256; e++) {
			EXPECT_EQ(book[e][5], e < count ? v[static_cast<size_t>(e) * 12 + 5] : 7.0) << count << " " << e;
		}
	}

	// 300 of which the last 100 repeat the first: 200 in list order.
	fill(0.0);
	std::vector<uint8_t> v = vectors(300, 200);
	std::vector<float> w(300, 1.0f);
	common->Clear();
	codec->VQ(300, 12, v.data(), w.data(), book, true);
	EXPECT_NE(common->printed.find("VQ: has 200 entries to process\n"), std::string::npos);
	EXPECT_NE(common->printed.find("First vq = 0\n "), std::string::npos);
	EXPECT_EQ(common->printed.find("last vq"), std::string::npos);
	for (int e = 0; e < 256; e++) {
		EXPECT_EQ(book[e][3], e < 200 ? v[static_cast<size_t>(e) * 12 + 3] : 0.0) << e;
	}
	EXPECT_EQ(w[0], 2.0f);
	EXPECT_EQ(w[150], 1.0f);

	// 258 distinct vectors, 40 and 41 one apart and 90 and 91 two apart:
	// those pairs merge, the earlier of each going; both ways of searching.
	for (const bool windowed : {true, false}) {
		v = vectors(258, 258);
		for (int c = 0; c < 12; c++) {
			v[41 * 12 + c] = v[40 * 12 + c];
			v[91 * 12 + c] = v[90 * 12 + c];
		}
		v[41 * 12] ^= 1;
		v[91 * 12] ^= 2;
		w.assign(258, 1.0f);
		common->Clear();
		codec->VQ(258, 12, v.data(), w.data(), book, windowed);
		std::vector<int> kept;
		for (int i = 0; i < 258; i++) {
			if (i != 40 && i != 90) {
				kept.push_back(i);
			}
		}
		for (int e = 0; e < 256; e++) {
			ASSERT_EQ(book[e][1], v[static_cast<size_t>(kept[e]) * 12 + 1]) << windowed << " " << e;
		}
		EXPECT_EQ(w[41], 2.0f);
		EXPECT_NE(common->printed.find("First vq = 0\n last vq = 257\n"), std::string::npos);
		EXPECT_NE(common->printed.find("VQ took"), std::string::npos);
	}
}

TEST_F(RoqCodecTest, TheNearestEntryIsTheLowestOfEqualDistances) {
	Stream(FlatPicture(16, 16, 0, 0, 0), 1);
	double **book = codec->codebook2Entries();
	for (int e = 0; e < 256; e++) {
		for (int c = 0; c < 12; c++) {
			book[e][c] = 200.0;
		}
	}
	uint8_t vector[12];
	std::memset(vector, 10, sizeof(vector));
	for (const int e : {9, 3, 200}) {
		for (int c = 0; c < 12; c++) {
			book[e][c] = 12.0;
		}
	}
	book[1][0] = 8.0;
	EXPECT_EQ(codec->nearestEntry(vector, 12, book), 3);
	// One component 10 + 2 and one 10 - 2 at equal distance: the lower number.
	for (int c = 0; c < 12; c++) {
		book[3][c] = book[9][c] = book[200][c] = 10.0;
	}
	book[3][4] = 14.0;
	book[9][4] = 6.0;
	book[200][4] = 8.0;
	EXPECT_EQ(codec->nearestEntry(vector, 12, book), 200);
	book[200][4] = 6.0;
	EXPECT_EQ(codec->nearestEntry(vector, 12, book), 3);
}

// The ordered search answers what the plain search answers, ties to the
// lowest number included: over spread, clustered, repeated and equal
// entries, and vectors on and between them.
TEST_F(RoqCodecTest, TheOrderedSearchFindsThePlainSearchsEntry) {
	Stream(FlatPicture(16, 16, 0, 0, 0), 1);
	std::mt19937 random(83);
	auto component = [&](int spread) { return static_cast<double>(random() % static_cast<unsigned>(spread)); };
	for (const int dim : {12, 48}) {
		double **book = dim == 12 ? codec->codebook2Entries() : codec->codebook4Entries();
		for (int kind = 0; kind < 4; kind++) {
			SCOPED_TRACE(dim * 10 + kind);
			for (int e = 0; e < 256; e++) {
				for (int c = 0; c < dim; c++) {
					// Spread over the range; clustered near grey with fractions
					// as decoded entries have them; every fourth a repeat; all equal.
					book[e][c] = kind == 0	 ? component(256)
								 : kind == 1 ? 120.0 + component(16) + 0.402 * component(3)
								 : kind == 2 ? (e % 4 ? book[e - e % 4][c] : component(256))
											 : 77.5;
				}
			}
			axRoqEntrySearch search;
			search.Build(book, dim, 3);
			for (int i = 0; i < 3000; i++) {
				uint8_t vector[48];
				const double *near = book[random() % 256];
				for (int c = 0; c < dim; c++) {
					const int value = i % 3 == 0 ? static_cast<int>(near[c])
									: i % 3 == 1 ? static_cast<int>(near[c]) + static_cast<int>(random() % 9) - 4
												 : static_cast<int>(random() % 256);
					vector[c] = static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
				}
				ASSERT_EQ(codec->nearestEntry(vector, dim, book), search.Nearest(vector)) << i;
			}
		}
	}
}

TEST_F(RoqCodecTest, TheBlockSaturatesLumaAndChromaAtTheirLimits) {
	Stream(FlatPicture(16, 16, 0, 0, 0), 1);
	double **book2 = codec->codebook2Entries();
	struct case_t {
		double r, g, b;
		int y, u, v;
	};
	// Four equal pixels: chroma sums are four times a pixel's.
	const std::vector<case_t> cases = {
		{-0.6, -0.6, -0.6, 0, 128, 128},
		{-0.4, -0.4, -0.4, 0, 128, 128},
		{255.4, 255.4, 255.4, 255, 128, 128},
		{0, 0, 253.0, 29, 255, 107},
		{0, 0, 252.9, 29, 254, 107},
		{0, 0, 253.5, 29, 255, 107},
		{257.1, 257.1, 0, 228, 0, 149},
		{254, 254, 0, 225, 1, 149},
		{255, 0, 0, 76, 85, 255},
		{0, 254, 254, 178, 171, 1},
	};
	for (size_t i = 0; i < cases.size(); i++) {
		for (int p = 0; p < 4; p++) {
			book2[i][p * 3] = cases[i].r;
			book2[i][p * 3 + 1] = cases[i].g;
			book2[i][p * 3 + 2] = cases[i].b;
		}
	}
	uint8_t block[ROQ_CODEBOOK_BLOCK] = {};
	codec->quantiseCodebooks(block);
	for (size_t i = 0; i < cases.size(); i++) {
		EXPECT_EQ(block[i * 6], cases[i].y) << i;
		EXPECT_EQ(block[i * 6 + 3], cases[i].y) << i;
		EXPECT_EQ(block[i * 6 + 4], cases[i].u) << i;
		EXPECT_EQ(block[i * 6 + 5], cases[i].v) << i;
	}
	// Decoding clamps each channel to 0 ... 255.
	block[0] = 0;
	block[4] = 0;
	block[5] = 255;
	codec->decodeCodebooks(block);
	EXPECT_NEAR(book2[0][0], 1.402 * 127, 1e-9);
	EXPECT_EQ(book2[0][1], 0.0);
	EXPECT_EQ(book2[0][2], 0.0);
}

} // namespace
