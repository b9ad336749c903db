// The readers against ImageMagick's decoding of the same bytes.
#include <cctype>
#include <cstdlib>
#include <string>

#include "renderer/image/ImageFiles.h"
#include "tests/renderer/image/ImageTest.h"

namespace {

// Builds small image files in memory, loads them through LoadImage and compares the pixels with
// ImageMagick's decoding of the same bytes. Each format has a fixture run over a table of cases,
// and the size is asserted before the pixels. TGA, BMP and PCX results must also equal the source
// picture. JPEG and PNG files are written by ImageMagick and compared only with its decoding,
// within a tolerance set by the case.
struct tgaCase_t {
	int type;
	int bits;
	bool topDown;
};

class TGAReaderTest : public ImageTest, public ::testing::WithParamInterface<tgaCase_t> {};

TEST_P(TGAReaderTest, GivesImageMagicksPixels) {
	const tgaCase_t c = GetParam();
	// 45 x 7: run-length packets run across row ends.
	const axTestPicture picture = MakeTestPicture(45, 7, 0, c.type == 3, c.bits == 32);
	const std::string bytes = MakeTGA(picture, c.type, c.bits, c.topDown);
	files.AddFile("textures/a.tga", bytes);
	// Asked for without an extension; the loader has to find the .tga itself.
	const axLoadedImage image = LoadImage("textures/a");
	ASSERT_EQ(45, image.width);
	ASSERT_EQ(7, image.height);
	EXPECT_EQ(ImageMagickRGBA(bytes, "tga"), image.rgba);
	// The second comparison ties the result to the source, so an error in MakeTGA cannot pass
	// merely because both decoders agree.
	EXPECT_EQ(picture.rgba, image.rgba);
}

// Type 2 is true colour, 3 is grey and 10 is run-length coded true colour. Both row orders are
// covered for each type and depth.
INSTANTIATE_TEST_SUITE_P(Kinds, TGAReaderTest,
	::testing::Values(tgaCase_t{2, 24, false}, tgaCase_t{2, 24, true}, tgaCase_t{2, 32, false}, tgaCase_t{2, 32, true},
		tgaCase_t{3, 8, false}, tgaCase_t{3, 8, true}, tgaCase_t{10, 24, false}, tgaCase_t{10, 24, true},
		tgaCase_t{10, 32, false}, tgaCase_t{10, 32, true}),
	[](const ::testing::TestParamInfo<tgaCase_t> &info) {
		// Test names may hold only letters, digits and underscores, and must differ: {10, 32,
		// true} gives Type10_32Bits_TopDown.
		return "Type" + std::to_string(info.param.type) + "_" + std::to_string(info.param.bits) + "Bits" +
			(info.param.topDown ? "_TopDown" : "_BottomUp");
	});

// paletteEntries counts only for 8 bits; the other depths have no palette and pass 0.
struct bmpCase_t {
	int bits;
	int headerSize;
	bool topDown;
	int width;
	int paletteEntries;
};

class BMPReaderTest : public ImageTest, public ::testing::WithParamInterface<bmpCase_t> {};

TEST_P(BMPReaderTest, GivesImageMagicksPixels) {
	const bmpCase_t c = GetParam();
	// 8-bit pictures are held to 12 colours, so that they fit the smallest palette among the
	// cases.
	const axTestPicture picture = MakeTestPicture(c.width, 6, c.bits == 8 ? 12 : 0);
	// BMP rows are filled up to a multiple of four bytes: a width of 5 takes 5 + 3 bytes at 8 bits
	// and 15 + 1 at 24.
	const std::string bytes = MakeBMP(picture, c.bits, c.headerSize, c.topDown, c.paletteEntries);
	files.AddFile("a.bmp", bytes);
	const axLoadedImage image = LoadImage("a.bmp");
	ASSERT_EQ(c.width, image.width);
	ASSERT_EQ(6, image.height);
	EXPECT_EQ(ImageMagickRGBA(bytes, "bmp"), image.rgba);
	EXPECT_EQ(picture.rgba, image.rgba);
}

// Widths of 5 and 7 pad their rows.
INSTANTIATE_TEST_SUITE_P(Kinds, BMPReaderTest,
	::testing::Values(bmpCase_t{8, 40, false, 8, 256}, bmpCase_t{8, 108, false, 5, 256},
		bmpCase_t{8, 124, false, 7, 256}, bmpCase_t{8, 40, false, 5, 12}, bmpCase_t{8, 40, true, 7, 16},
		bmpCase_t{24, 40, false, 5, 0}, bmpCase_t{24, 40, true, 7, 0}, bmpCase_t{24, 124, false, 6, 0},
		bmpCase_t{32, 40, false, 5, 0}, bmpCase_t{32, 40, true, 3, 0}),
	[](const ::testing::TestParamInfo<bmpCase_t> &info) {
		const bmpCase_t &c = info.param;
		return std::to_string(c.bits) + "Bits_Header" + std::to_string(c.headerSize) + "_Width" +
			std::to_string(c.width) + (c.bits == 8 ? "_Palette" + std::to_string(c.paletteEntries) : "") +
			(c.topDown ? "_TopDown" : "");
	});

class PCXReaderTest : public ImageTest, public ::testing::WithParamInterface<int> {};

TEST_P(PCXReaderTest, GivesImageMagicksPixels) {
	const int width = GetParam();
	const axTestPicture picture = MakeTestPicture(width, 5, 40);
	const std::string bytes = MakePCX(picture);
	files.AddFile("a.pcx", bytes);
	const axLoadedImage image = LoadImage("a.pcx");
	ASSERT_EQ(width, image.width);
	ASSERT_EQ(5, image.height);
	EXPECT_EQ(ImageMagickRGBA(bytes, "pcx"), image.rgba);
	EXPECT_EQ(picture.rgba, image.rgba);
}

// PCX rows hold an even number of bytes, so widths 9 and 1 carry a filler byte that must not reach
// the pixels.
INSTANTIATE_TEST_SUITE_P(EvenAndOddWidths, PCXReaderTest, ::testing::Values(10, 9, 1),
	[](const ::testing::TestParamInfo<int> &info) { return "Width" + std::to_string(info.param); });

// options and output go to ImageMagick's encoder, and tolerance is the largest difference allowed
// in a channel.
struct encodedCase_t {
	const char *label;
	const char *options;
	const char *output;
	bool grey;
	bool alpha;
	int tolerance;
};

class EncodedReaderTest : public ImageTest, public ::testing::WithParamInterface<encodedCase_t> {};

TEST_P(EncodedReaderTest, GivesImageMagicksPixels) {
	const encodedCase_t c = GetParam();
	const axTestPicture picture = MakeTestPicture(33, 17, c.alpha ? 20 : 0, c.grey, c.alpha);
	const std::string bytes = ImageMagickEncode(picture, c.options, c.output);
	// rfind from position 0 tests for a prefix: "jpg:" matches and "png8:" does not.
	const bool jpeg = std::string(c.output).rfind("jpg", 0) == 0;
	const char *name = jpeg ? "a.jpg" : "a.png";
	files.AddFile(name, bytes);
	const axLoadedImage image = LoadImage(name);
	ASSERT_EQ(33, image.width);
	ASSERT_EQ(17, image.height);
	const std::vector<uint8_t> expected = ImageMagickRGBA(bytes, jpeg ? "jpg" : "png");
	// Asserted, because the loop below uses one index for both vectors.
	ASSERT_EQ(expected.size(), image.rgba.size());
	int worst = 0;
	for (size_t i = 0; i < expected.size(); i++) {
		worst = std::max(worst, std::abs(expected[i] - image.rgba[i]));
	}
	// JPEG decoders may round differently, so those cases allow 2. The 16-bit PNG allows 1 for the
	// step down to 8 bits, and the other PNGs must match exactly.
	EXPECT_LE(worst, c.tolerance) << c.label;
	// A good file must load without a message.
	EXPECT_TRUE(recording->printed.empty()) << recording->printed;
}

INSTANTIATE_TEST_SUITE_P(Kinds, EncodedReaderTest,
	::testing::Values(encodedCase_t{"jpeg grey", "-colorspace Gray -quality 90", "jpg:", true, false, 2},
		encodedCase_t{"jpeg 4:2:0", "-sampling-factor 2x2 -quality 90", "jpg:", false, false, 2},
		encodedCase_t{"jpeg progressive", "-interlace JPEG -quality 90", "jpg:", false, false, 2},
		encodedCase_t{"png palette", "", "png8:", false, false, 0},
		encodedCase_t{"png grey", "-colorspace Gray -define png:color-type=0", "png:", true, false, 0},
		encodedCase_t{"png 16-bit", "-depth 16", "png64:", false, true, 1},
		encodedCase_t{"png tRNS", "", "png8:", false, true, 0},
		encodedCase_t{"png interlaced", "-interlace PNG", "png32:", false, true, 0}),
	[](const ::testing::TestParamInfo<encodedCase_t> &info) {
		std::string name;
		for (const char *p = info.param.label; *p; p++) {
			// Other characters become underscores, so "jpeg 4:2:0" is named jpeg_4_2_0. The cast
			// is needed because isalnum is undefined for negative values.
			name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
		}
		return name;
	});

} // namespace
