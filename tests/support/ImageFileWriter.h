// Test pictures and the image files made from them, written byte by byte.
#ifndef VORN3_TESTS_SUPPORT_IMAGEFILEWRITER_H
#define VORN3_TESTS_SUPPORT_IMAGEFILEWRITER_H

#include <cstdint>
#include <string>
#include <vector>

// Test pictures and the image files made from them, written byte by byte
// so each header field and row layout is the test's own choice. Pictures
// are RGBA, rows top to bottom.
struct axTestPicture {
	int width = 0;
	int height = 0;
	std::vector<uint8_t> rgba;
};

// A picture of varied colours; with colours > 0 it uses at most that many
// distinct ones (for palette files); grey gives equal red, green and blue;
// withAlpha varies the alpha as well.
axTestPicture MakeTestPicture(int width, int height, int colours = 0, bool grey = false, bool withAlpha = false);

// TGA of type 2 (true colour, 24 or 32 bits), 3 (grey, 8 bits) or 10
// (run-length true colour, packets running across row ends).
std::string MakeTGA(const axTestPicture &picture, int type, int bits, bool topDown);

// BMP of 8 bits (palette of the picture's colours, paletteEntries written,
// 0 in the header's count when it is 256), 24 or 32 bits, with an
// information header of headerSize bytes (40, 108 or 124).
std::string MakeBMP(const axTestPicture &picture, int bits, int headerSize, bool topDown, int paletteEntries = 256);

// Version-5 run-length PCX with rows of an even byte count.
std::string MakePCX(const axTestPicture &picture);

// The distinct colours of a picture (RGB), in order of first use.
std::vector<uint32_t> PictureColours(const axTestPicture &picture);

#endif
