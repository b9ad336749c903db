// Bad files: each refused as its reader refuses, with its message, and
// nothing read past the file's end.
#include <functional>
#include <string>

#include "renderer/image/ImageFiles.h"
#include "tests/renderer/image/ImageTest.h"

namespace {

// Writes the low byte first, the byte order of the TGA, BMP and PCX headers patched below: 4000
// (0x0FA0) is stored as A0 0F. It overwrites in place and never grows the string, so at + 1 must
// lie inside it.
void Poke16(std::string &bytes, size_t at, int value) {
	bytes[at] = static_cast<char>(value & 255);
	bytes[at + 1] = static_cast<char>((value >> 8) & 255);
}

// The low half goes first, so 0x7fffffff becomes FF FF FF 7F. Four existing bytes are replaced,
// starting at the given offset.
void Poke32(std::string &bytes, size_t at, uint32_t value) {
	Poke16(bytes, at, static_cast<int>(value & 0xffff));
	Poke16(bytes, at + 2, static_cast<int>(value >> 16));
}

// A well-formed 9 x 4 file for the cases to damage. The fourth picture argument is true for type 3
// alone, the gray type. The expected "20000 x 4" depends on the height here.
std::string TGA(int type, int bits) {
	return MakeTGA(MakeTestPicture(9, 4, 0, type == 3), type, bits, false);
}

// A well-formed 5 x 3 file. At 24 bits a row is 15 bytes padded to 16, so the size is 14 + 40 + 3
// * 16 = 102, the number the BmpFileSize message expects.
std::string BMP(int bits) {
	return MakeBMP(MakeTestPicture(5, 3, bits == 8 ? 6 : 0), bits, 40, false);
}

struct refusalCase_t {
	// Becomes the last part of the test's name, so it must be unique in its table and hold
	// letters, digits and underscores only.
	const char *label;
	const char *name;
	// A function rather than a string, so a file is built inside its own test; for the PNG case
	// that means ImageMagick runs then and not while the table is set up.
	std::function<std::string()> bytes;
	const char *error;
};

class ErrorRefusalTest : public ImageTest, public ::testing::WithParamInterface<refusalCase_t> {};

TEST_P(ErrorRefusalTest, IsAnErrorWithItsMessage) {
	const refusalCase_t &c = GetParam();
	files.AddFile(c.name, c.bytes());
	// The refusal must reach the caller as an exception and also be recorded once. The count is
	// asserted before errors[0] is read, since an empty list has no first element.
	EXPECT_THROW(LoadImage(c.name), axException);
	ASSERT_EQ(1u, recording->errors.size());
	EXPECT_EQ(c.error, recording->errors[0]);
}

// Each case damages one good file so that a particular check stops it. BmpShortHeader also writes
// 30 into the size field at offset 2, or the file size check would refuse it first.
// BmpForgedHeight claims 9 rows of 16 bytes, which with the 54 header bytes needs 198 of the 102
// present. BmpDataOffsetPastEnd starts 48 bytes of pixels at 80, ending at 128.
// TgaIdentificationPastEnd announces 8 bytes that were never inserted, pushing the 36 gray pixels
// past the end.
INSTANTIATE_TEST_SUITE_P(Files, ErrorRefusalTest,
	::testing::Values(
		refusalCase_t{"TgaColourMapped", "a.tga", [] { std::string b = TGA(2, 24); b[2] = 1; return b; },
			"LoadTGA( a.tga ): Only type 2 (RGB), 3 (gray), and 10 (RGB) TGA images supported\n"},
		refusalCase_t{"TgaColourMapField", "a.tga", [] { std::string b = TGA(2, 24); b[1] = 1; return b; },
			"LoadTGA( a.tga ): colormaps not supported\n"},
		refusalCase_t{"Tga16Bits", "a.tga", [] { std::string b = TGA(2, 24); b[16] = 16; return b; },
			"LoadTGA( a.tga ): Only 32 or 24 bit images supported (no colormaps)\n"},
		refusalCase_t{"TgaGrey4Bits", "a.tga", [] { std::string b = TGA(3, 8); b[16] = 4; return b; },
			"LoadTGA( a.tga ): illegal pixel_size '4'\n"},
		refusalCase_t{"TgaOneByteShort", "a.tga", [] { std::string b = TGA(2, 24); b.pop_back(); return b; },
			"LoadTGA( a.tga ): incomplete file\n"},
		refusalCase_t{"TgaIdentificationPastEnd", "a.tga", [] { std::string b = TGA(3, 8); b[0] = 8; return b; },
			"LoadTGA( a.tga ): incomplete file\n"},
		refusalCase_t{"TgaShortHeader", "a.tga", [] { return TGA(2, 24).substr(0, 17); },
			"LoadTGA( a.tga ): incomplete file\n"},
		refusalCase_t{"TgaRunLengthCut", "a.tga", [] { std::string b = TGA(10, 24); b.resize(b.size() - 2); return b; },
			"LoadTGA( a.tga ): incomplete file\n"},
		refusalCase_t{"TgaRunLengthForgedHeight", "a.tga",
			[] { std::string b = TGA(10, 32); Poke16(b, 14, 4000); return b; }, "LoadTGA( a.tga ): incomplete file\n"},
		refusalCase_t{"TgaTooLarge", "a.tga",
			[] { std::string b = TGA(10, 32); Poke16(b, 12, 20000); return b; },
			"LoadTGA( a.tga ): image too large (20000 x 4)\n"},
		refusalCase_t{"BmpSignature", "a.bmp", [] { std::string b = BMP(24); b[0] = 'X'; return b; },
			"LoadBMP: only Windows-style BMP files supported (a.bmp)\n"},
		refusalCase_t{"BmpFileSize", "a.bmp", [] { std::string b = BMP(24); b += "xx"; return b; },
			"LoadBMP: header size does not match file size (102 vs. 104) (a.bmp)\n"},
		refusalCase_t{"BmpCompressed", "a.bmp", [] { std::string b = BMP(24); Poke32(b, 30, 1); return b; },
			"LoadBMP: only uncompressed BMP files supported (a.bmp)\n"},
		refusalCase_t{"Bmp4Bits", "a.bmp", [] { std::string b = BMP(24); Poke16(b, 28, 4); return b; },
			"LoadBMP: monochrome and 4-bit BMP files not supported (a.bmp)\n"},
		refusalCase_t{"Bmp12Bits", "a.bmp", [] { std::string b = BMP(24); Poke16(b, 28, 12); return b; },
			"LoadBMP: illegal pixel_size '12' in file 'a.bmp'\n"},
		refusalCase_t{"BmpShortHeader", "a.bmp",
			[] { std::string b = BMP(24).substr(0, 30); Poke32(b, 2, 30); return b; },
			"LoadBMP: incomplete file (a.bmp)\n"},
		refusalCase_t{"BmpForgedHeight", "a.bmp", [] { std::string b = BMP(24); Poke32(b, 22, 9); return b; },
			"LoadBMP: incomplete file (a.bmp)\n"},
		refusalCase_t{"BmpDataOffsetPastEnd", "a.bmp", [] { std::string b = BMP(24); Poke32(b, 10, 80); return b; },
			"LoadBMP: incomplete file (a.bmp)\n"},
		refusalCase_t{"BmpPalettePastEnd", "a.bmp", [] { std::string b = BMP(8); Poke32(b, 14, 1000); return b; },
			"LoadBMP: incomplete file (a.bmp)\n"},
		refusalCase_t{"BmpTooLarge", "a.bmp",
			[] { std::string b = BMP(24); Poke32(b, 18, 0x7fffffff); return b; },
			"LoadBMP: bad size 2147483647 x 3 (a.bmp)\n"},
		refusalCase_t{"PngCut", "a.png",
			[] { return ImageMagickEncode(MakeTestPicture(20, 20), "", "png:").substr(0, 60); },
			"LoadPNG( a.png ): Read Error"},
		refusalCase_t{"PngNotAPng", "a.png", [] { return std::string("this is no png at all"); },
			"LoadPNG( a.png ): Not a PNG file"}),
	[](const ::testing::TestParamInfo<refusalCase_t> &info) { return std::string(info.param.label); });

struct printedCase_t {
	const char *label;
	const char *name;
	std::function<std::string()> bytes;
	// The start of the expected output, not the whole of it; some readers add details after this
	// text.
	const char *printed;
};

// The counterpart of ErrorRefusalTest for refusals that return normally: no exception, no recorded
// error, just a printed line and no pixels.
class PrintedRefusalTest : public ImageTest, public ::testing::WithParamInterface<printedCase_t> {};

TEST_P(PrintedRefusalTest, PrintsItsLineAndGivesNoPixels) {
	const printedCase_t &c = GetParam();
	files.AddFile(c.name, c.bytes());
	const axLoadedImage image = LoadImage(c.name);
	EXPECT_TRUE(image.rgba.empty());
	EXPECT_TRUE(recording->errors.empty());
	// Cuts the output to the length of the expected text. Output shorter than that is compared
	// whole and fails without substr throwing.
	EXPECT_EQ(c.printed, recording->printed.substr(0, std::string(c.printed).size()));
}

std::string PCX(int width, int height) {
	return MakePCX(MakeTestPicture(width, height, 30));
}

// PCX headers hold the last column and row, so 1024 at offset 8 means 1025 columns, and the
// message shows both pairs. PcxCut keeps the 128-byte header, two bytes of pixel data and the
// 768-byte palette at the end, so the pixels run out while the palette is still there.
// PcxRowsNarrowerThanWidth stores 4 bytes per row for 9 columns. The two bytes in the JpegNotAJpeg
// message are the letters "pl".
INSTANTIATE_TEST_SUITE_P(Files, PrintedRefusalTest,
	::testing::Values(
		printedCase_t{"PcxVersion", "a.pcx", [] { std::string b = PCX(4, 3); b[1] = 3; return b; },
			"Bad pcx file a.pcx (4 x 3) (3 x 2)\n"},
		printedCase_t{"PcxWide", "a.pcx", [] { std::string b = PCX(4, 3); Poke16(b, 8, 1024); return b; },
			"Bad pcx file a.pcx (1025 x 3) (1024 x 2)\n"},
		printedCase_t{"PcxCut", "a.pcx",
			[] { std::string b = PCX(64, 64); b.erase(130, b.size() - 130 - 768); return b; },
			"PCX file a.pcx was malformed"},
		printedCase_t{"PcxShort", "a.pcx", [] { return PCX(4, 3).substr(0, 200); }, "PCX file a.pcx was malformed"},
		printedCase_t{"PcxRowsNarrowerThanWidth", "a.pcx", [] { std::string b = PCX(9, 3); Poke16(b, 66, 4); return b; },
			"PCX file a.pcx was malformed"},
		printedCase_t{"JpegCut", "a.jpg",
			[] { return ImageMagickEncode(MakeTestPicture(40, 40), "", "jpg:").substr(0, 200); }, "LoadJPG( a.jpg ): "},
		printedCase_t{"TgaEmpty", "a.tga", [] { std::string b = TGA(2, 24); Poke16(b, 12, 0); Poke16(b, 14, 0); return b; },
			"LoadTGA( a.tga ): the image is empty (0 x 0)\n"},
		printedCase_t{"JpegNotAJpeg", "a.jpg", [] { return std::string("plain words"); },
			"LoadJPG( a.jpg ): Not a JPEG file: starts with 0x70 0x6c\n"}),
	[](const ::testing::TestParamInfo<printedCase_t> &info) { return std::string(info.param.label); });

// The accepted side of the width limit that PcxWide crosses with 1025 columns. The pixels come to
// 1024 * 2 * 4 = 8192 bytes.
TEST_F(ImageTest, PcxOf1024ColumnsLoads) {
	files.AddFile("a.pcx", PCX(1024, 2));
	const axLoadedImage image = LoadImage("a.pcx");
	EXPECT_EQ(1024, image.width);
	EXPECT_EQ(2, image.height);
	EXPECT_EQ(1024u * 2 * 4, image.rgba.size());
}

} // namespace

namespace {

// Every reader over cut and scrambled copies of a good file, rounded to
// powers of two as textures are: refused, or read, never past an end.
TEST_F(ImageTest, CutAndScrambledPicturesNeverCrashAReader) {
	// Neither 7 nor 5 is a power of two, so an intact load has rounding to do in both directions.
	const axTestPicture picture = MakeTestPicture(7, 5, 6);
	const struct {
		const char *name;
		std::string bytes;
	} fixtures[] = {
		{"a.tga", MakeTGA(picture, 2, 24, false)},
		{"a.tga", MakeTGA(picture, 10, 32, true)},
		{"a.bmp", MakeBMP(picture, 8, 40, false)},
		{"a.bmp", MakeBMP(picture, 24, 40, true)},
		{"a.pcx", MakePCX(picture)},
		{"a.jpg", ImageMagickEncode(picture, "", "jpg:")},
		{"a.png", ImageMagickEncode(picture, "", "png24:")},
	};
	for (const auto &fixture : fixtures) {
		const size_t size = fixture.bytes.size();
		std::vector<std::string> variants;
		// The step keeps this to at most 53 cuts whatever the size: 102 bytes give a step of 2 and
		// 51 cuts. The first cut is the empty file.
		for (size_t cut = 0; cut < size; cut += 1 + size / 53) {
			variants.push_back(fixture.bytes.substr(0, cut));
		}
		// At most 71 positions, three variants each. A file under 71 bytes has every byte changed
		// in turn.
		for (size_t at = 0; at < size; at += 1 + size / 71) {
			// Mixed bits, the top bit alone and all bits. A byte of 7 becomes 162, 135 and 248,
			// which turns small header fields into large ones.
			for (const int flip : {0xA5, 0x80, 0xFF}) {
				std::string scrambled = fixture.bytes;
				scrambled[at] = static_cast<char>(scrambled[at] ^ flip);
				variants.push_back(scrambled);
			}
		}
		for (const std::string &bytes : variants) {
			files.AddFile(fixture.name, bytes);
			try {
				const axLoadedImage image = LoadImage(fixture.name, true);
				// Also holds for a printed refusal: without pixels, the width or the height must
				// have come back as 0. The cast comes first so that a large forged size is
				// multiplied as size_t and not as int.
				EXPECT_EQ(static_cast<size_t>(image.width) * image.height * 4, image.rgba.size()) << fixture.name;
			} catch (const axException &) {
				// A refusal.
			}
		}
	}
}

}
