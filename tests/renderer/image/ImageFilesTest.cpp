// Loading by name, power-of-two sizes, cube faces and the TGA writers.
#include <string>

#include "renderer/image/ImageCVars.h"
#include "renderer/image/ImageFiles.h"
#include "renderer/RenderMemory.h"
#include "tests/renderer/image/ImageTest.h"

namespace {

std::string SmallTGA(int width, int height) {
	return MakeTGA(MakeTestPicture(width, height), 2, 24, true);
}

// The files are added from the least preferred kind to the most: each new one takes over the same
// bare name, which shows the order TGA, JPEG, PNG. Different widths (4, 6 and 3) and times tell
// which file was read.
TEST_F(ImageTest, ANameWithoutExtensionFallsBackToJpegThenPng) {
	const axTestPicture picture = MakeTestPicture(4, 2);
	files.AddFile("pics/a.png", ImageMagickEncode(picture, "", "png24:"), 7);
	// The name is asked for in mixed case and still finds the lower-case file.
	axLoadedImage image = LoadImage("Pics/A");
	EXPECT_EQ(picture.rgba, image.rgba);
	EXPECT_EQ(7, image.timestamp);

	files.AddFile("pics/a.jpg", ImageMagickEncode(MakeTestPicture(6, 2), "", "jpg:"), 8);
	image = LoadImage("pics/a");
	// JPEG loses detail, so the size stands in for the comparison of pixels that the PNG allows.
	EXPECT_EQ(6, image.width);
	EXPECT_EQ(8, image.timestamp);

	files.AddFile("pics/a.tga", SmallTGA(3, 1), 9);
	image = LoadImage("pics/a");
	EXPECT_EQ(3, image.width);
	EXPECT_EQ(9, image.timestamp);
}

TEST_F(ImageTest, ShortNamesAndUnknownExtensionsLoadNothing) {
	files.AddFile("a.tga", SmallTGA(2, 2));
	files.AddFile("b.gif", "GIF89a");
	// Shows that the bare name does load, so the empty result for "a.tg" comes from its ending and
	// not from a missing file.
	EXPECT_EQ(2, LoadImage("a").width);
	EXPECT_TRUE(LoadImage("a.tg").rgba.empty());
	const axLoadedImage unknown = LoadImage("b.gif");
	EXPECT_TRUE(unknown.rgba.empty());
	EXPECT_EQ(-1, unknown.timestamp);
}

TEST_F(ImageTest, OnlyTheTimeIsFetchedWithoutAPictureBuffer) {
	files.AddFile("a.tga", SmallTGA(2, 2), 1234);
	int32_t timestamp = 0;
	int width = 5;
	R_LoadImageFile("a.tga", nullptr, &width, nullptr, &timestamp, false);
	EXPECT_EQ(1234, timestamp);
	// A missing file overwrites the time with -1, so the 1234 of the earlier call can't be
	// mistaken for its own.
	R_LoadImageFile("missing.tga", nullptr, nullptr, nullptr, &timestamp, false);
	EXPECT_EQ(-1, timestamp);
}

// One picture size and rounding direction, with the size that the loaded picture should have.
struct powerCase_t {
	int width;
	int height;
	bool roundDown;
	int scaledWidth;
	int scaledHeight;
};

class PowerOfTwoTest : public ImageTest, public ::testing::WithParamInterface<powerCase_t> {};

TEST_P(PowerOfTwoTest, ResamplesToPowersOfTwo) {
	const powerCase_t c = GetParam();
	files.AddFile("a.tga", SmallTGA(c.width, c.height));
	image_roundDown.SetBool(c.roundDown);
	const axLoadedImage image = LoadImage("a.tga", true);
	// The cvar is global, so it is put back right after the load, before any check is made.
	image_roundDown.SetBool(true);
	EXPECT_EQ(c.scaledWidth, image.width);
	EXPECT_EQ(c.scaledHeight, image.height);
	// The buffer must match the size that is reported, or a caller walking it by width and height
	// would run past its end.
	EXPECT_EQ(static_cast<size_t>(c.scaledWidth) * c.scaledHeight * 4, image.rgba.size());
}

// 300 x 200 rounds down to 256 x 128 and up to 512 x 256, while a side that is already a power of
// two stays. 8193 down and 4097 up both come to 8192, which is then held to 4096.
INSTANTIATE_TEST_SUITE_P(Sizes, PowerOfTwoTest,
	::testing::Values(powerCase_t{300, 200, true, 256, 128}, powerCase_t{300, 200, false, 512, 256},
		powerCase_t{256, 200, true, 256, 128}, powerCase_t{256, 200, false, 256, 256},
		powerCase_t{64, 32, true, 64, 32},
		// The resampler's widest output is 4096 texels, and the size given
		// back is the one the pixels have.
		powerCase_t{8193, 1, true, 4096, 1}, powerCase_t{4097, 2, false, 4096, 2}));

TEST_F(ImageTest, ACameraCubeMapWithoutItsBackFaceFreesTheFrontAndFails) {
	files.AddFile("env/sky_forward.tga", SmallTGA(4, 4), 3);
	// Left uninitialised on purpose of the check below: on failure the loader itself has to set
	// all six pointers to null, including the front face it had already read.
	uint8_t *pics[6];
	int size = -1;
	int32_t timestamp = -1;
	EXPECT_FALSE(R_LoadCubeFaces("env/sky", 2, pics, &size, &timestamp));
	// The time of the face that did load, 3, must not leak out of a failed call.
	EXPECT_EQ(0, timestamp);
	for (uint8_t *pic : pics) {
		EXPECT_EQ(nullptr, pic);
	}
	EXPECT_TRUE(recording->warnings.empty());
}

TEST_F(ImageTest, CubeFacesOfDifferentSizesAreWarnedOf) {
	const char *sides[6] = {"px", "nx", "py", "ny", "pz", "nz"};
	for (int i = 0; i < 6; i++) {
		// Only the fourth face, ny, is 4 x 2; the others are 4 x 4.
		files.AddFile(std::string("env/box_") + sides[i] + ".tga", SmallTGA(4, i == 3 ? 2 : 4));
	}
	uint8_t *pics[6];
	EXPECT_FALSE(R_LoadCubeFaces("env/box", 0, pics, nullptr, nullptr));
	ASSERT_EQ(1u, recording->warnings.size());
	EXPECT_EQ("Mismatched sizes on cube map 'env/box'", recording->warnings[0]);
}

TEST_F(ImageTest, CameraCubeFacesAreTurnedIntoAxisFaces) {
	const char *sides[6] = {"forward", "back", "left", "right", "up", "down"};
	constexpr int N = 4;
	const axTestPicture picture = MakeTestPicture(N, N);
	// All six files hold the same picture, so differences between the faces come only from the way
	// each is turned. Their times run from 10 to 15, and the newest is the one reported.
	for (int i = 0; i < 6; i++) {
		files.AddFile(std::string("env/cam_") + sides[i] + ".tga", MakeTGA(picture, 2, 32, true), 10 + i);
	}
	uint8_t *pics[6];
	int size = 0;
	int32_t timestamp = 0;
	ASSERT_TRUE(R_LoadCubeFaces("env/cam", 2, pics, &size, &timestamp));
	EXPECT_EQ(N, size);
	EXPECT_EQ(15, timestamp);
	// Copies the four RGBA bytes at column x and row y of a face, with rows stored one after
	// another.
	auto texel = [&](int face, int x, int y) {
		return std::vector<uint8_t>(pics[face] + (y * N + x) * 4, pics[face] + (y * N + x) * 4 + 4);
	};
	auto source = [&](int x, int y) {
		return std::vector<uint8_t>(&picture.rgba[(y * N + x) * 4], &picture.rgba[(y * N + x) * 4] + 4);
	};
	// Transposing swaps column and row: the texel at (0, 3) moves to (3, 0). The corners and edge
	// texels checked here are enough to tell the turns apart.
	EXPECT_EQ(source(0, N - 1), texel(0, N - 1, 0));  // transposed
	EXPECT_EQ(source(0, 0), texel(1, N - 1, N - 1));  // transposed, both flips
	EXPECT_EQ(source(0, 0), texel(2, 0, N - 1));  // vertical flip
	EXPECT_EQ(source(0, 0), texel(3, N - 1, 0));  // horizontal flip
	// Transposed like face 0, with (1, 0) landing on (0, 1).
	EXPECT_EQ(source(1, 0), texel(4, 0, 1));
	// After a successful load the six buffers belong to the caller, who has to free them.
	for (uint8_t *pic : pics) {
		R_StaticFree(pic);
	}
}

// Faces are read with power-of-two rounding, as every picture a texture is
// made of: a cube texture of another size has no mip chain on GL ES.
TEST_F(ImageTest, CubeFacesAreRoundedToPowersOfTwo) {
	const char *sides[6] = {"px", "nx", "py", "ny", "pz", "nz"};
	for (int i = 0; i < 6; i++) {
		files.AddFile(std::string("env/odd_") + sides[i] + ".tga", SmallTGA(5, 5));
	}
	uint8_t *pics[6];
	int size = 0;
	// 5 rounds down to 4. The time is not wanted here, and a null pointer is accepted for it.
	ASSERT_TRUE(R_LoadCubeFaces("env/odd", 0, pics, &size, nullptr));
	EXPECT_EQ(4, size);
	for (uint8_t *pic : pics) {
		R_StaticFree(pic);
	}
}

TEST_F(ImageTest, TheTGAOfATwoByOnePictureIs26Bytes) {
	const uint8_t pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
	R_WriteTGA("shots/a.tga", pixels, 2, 1);
	// The 18-byte header is zero but for the picture type, the low bytes of width and height, the
	// 32 bits per texel and the descriptor, whose 0x20 means that the top row comes first.
	std::string expected(18, '\0');
	expected[2] = 2;
	expected[12] = 2;
	expected[14] = 1;
	expected[16] = 32;
	expected[17] = 0x20;
	// Red and blue change places, so 1 2 3 4 is stored as 3 2 1 4. The length is passed explicitly
	// so that the string holds exactly eight bytes.
	expected += std::string("\x03\x02\x01\x04\x07\x06\x05\x08", 8);
	EXPECT_EQ(expected, files.files.at("shots/a.tga").bytes);
	ASSERT_EQ(1u, files.writeBasePaths.size());
	EXPECT_EQ("fs_savepath", files.writeBasePaths[0]);
}

TEST_F(ImageTest, WrittenTGAsReadBackByteForByte) {
	// The odd, unequal sides would bring out a mistake in the row length or a mix-up of width and
	// height.
	const axTestPicture picture = MakeTestPicture(37, 11, 0, false, true);
	for (bool flip : {false, true}) {
		R_WriteTGA("a.tga", picture.rgba.data(), picture.width, picture.height, flip);
		axLoadedImage image = LoadImage("a.tga");
		if (flip) {
			// Bottom-up rows read back upside down.
			std::vector<uint8_t> flipped;
			for (int y = picture.height - 1; y >= 0; y--) {
				flipped.insert(flipped.end(), &picture.rgba[y * 37 * 4], &picture.rgba[(y + 1) * 37 * 4]);
			}
			EXPECT_EQ(flipped, image.rgba);
		} else {
			EXPECT_EQ(picture.rgba, image.rgba);
		}
	}
}

TEST_F(ImageTest, PaletteTGAsHoldTheirPaletteAndIndexes) {
	uint8_t palette[768];
	for (int i = 0; i < 768; i++) {
		palette[i] = static_cast<uint8_t>(i * 7);
	}
	// Includes 254 and 255 so that the far end of the palette is used as well.
	const uint8_t indexes[6] = {0, 1, 2, 255, 254, 3};
	R_WritePaletteTGA("p.tga", indexes, palette, 3, 2, true);
	const std::string &bytes = files.files.at("p.tga").bytes;
	ASSERT_EQ(18u + 768 + 6, bytes.size());
	// The length has to be given because the text contains zero bytes. They say: no identification
	// field, a palette present, palette picture type, first entry 0, 256 entries (00 01, low byte
	// first) of 24 bits.
	EXPECT_EQ(std::string("\x00\x01\x01\x00\x00\x00\x01\x18", 8), bytes.substr(0, 8));
	EXPECT_EQ(3, bytes[12]);
	EXPECT_EQ(2, bytes[14]);
	EXPECT_EQ(8, bytes[16]);
	EXPECT_EQ(0, bytes[17]);
	// Entry 1 stored blue, green, red.
	EXPECT_EQ(static_cast<char>(palette[5]), bytes[18 + 3]);
	EXPECT_EQ(static_cast<char>(palette[3]), bytes[18 + 5]);
	EXPECT_EQ(std::string(reinterpret_cast<const char *>(indexes), 6), bytes.substr(18 + 768));
	// ImageMagick reads it as the colours the indexes name.
	const std::vector<uint8_t> rgba = ImageMagickRGBA(bytes, "tga");
	ASSERT_EQ(24u, rgba.size());
	EXPECT_EQ(palette[255 * 3], rgba[0]);  // bottom-up: the last row comes first
	// Twelve bytes are one row of three RGBA texels, so this is the start of the second row shown,
	// which is the first row of indexes.
	EXPECT_EQ(palette[0], rgba[12]);
}

} // namespace
