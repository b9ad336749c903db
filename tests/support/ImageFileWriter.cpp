// Writing test pictures as image files byte by byte, each header field and row layout chosen.
#include "tests/support/ImageFileWriter.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Makes patterned RGBA pictures and encodes them as TGA, BMP or PCX files in memory. The encoders
// append to a string through small little-endian helpers, taking rows from PictureRow, which
// settles the row order. Palette formats first collect the distinct colours with PictureColours,
// then write each pixel as its position in that list, so the same list must serve both the indices
// and the palette.
void Put16(std::string &out, int value) {
	out += static_cast<char>(value & 255);
	out += static_cast<char>((value >> 8) & 255);
}

void Put32(std::string &out, uint32_t value) {
	Put16(out, static_cast<int>(value & 0xffff));
	Put16(out, static_cast<int>(value >> 16));
}

// Colour goes out as blue, green, red and then alpha at 32 bits; at 8 bits only red is written,
// which stands for the grey level when the channels are equal.
void PutPixel(std::string &out, const uint8_t *p, int bits) {
	if (bits == 8) {
		out += static_cast<char>(p[0]);
		return;
	}
	out += static_cast<char>(p[2]);
	out += static_cast<char>(p[1]);
	out += static_cast<char>(p[0]);
	if (bits == 32) {
		out += static_cast<char>(p[3]);
	}
}

uint32_t RGB(const uint8_t *p) {
	return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
}

// The search is linear, and a colour not in the list gives the list's size, so callers pass the
// list made from the same picture.
int IndexOf(const std::vector<uint32_t> &colours, const uint8_t *p) {
	return static_cast<int>(std::find(colours.begin(), colours.end(), RGB(p)) - colours.begin());
}

// File row r holds picture row r when top-down, else the mirrored one.
const uint8_t *PictureRow(const axTestPicture &picture, int fileRow, bool topDown) {
	// With height 4 and bottom-up order, file row 0 is picture row 3.
	const int row = topDown ? fileRow : picture.height - 1 - fileRow;
	return picture.rgba.data() + static_cast<size_t>(row) * picture.width * 4;
}

} // namespace

axTestPicture MakeTestPicture(int width, int height, int colours, bool grey, bool withAlpha) {
	axTestPicture picture;
	picture.width = width;
	picture.height = height;
	picture.rgba.resize(static_cast<size_t>(width) * height * 4);
	for (int y = 0; y < height; y++) {
		for (int x = 0; x < width; x++) {
			uint8_t *p = &picture.rgba[(static_cast<size_t>(y) * width + x) * 4];
			// Runs of equal texels every few columns, so run-length coders see both kinds.
			const int seed = colours > 0 ? ((x / 3) * 7 + y * 5) % colours : (x / 3) * 37 + y * 91 + (x % 3 == 2 ? x * 13 : 0);
			// The products wrap at 256: seed 5 gives red 282, stored as 26. All channels depend on
			// the seed alone, so limiting the seeds to the range below colours also limits the
			// distinct colours.
			p[0] = static_cast<uint8_t>(seed * 53 + 17);
			p[1] = grey ? p[0] : static_cast<uint8_t>(seed * 29 + 101);
			p[2] = grey ? p[0] : static_cast<uint8_t>(seed * 71 + 3);
			p[3] = withAlpha ? static_cast<uint8_t>(seed * 11 + 40) : 255;
		}
	}
	return picture;
}

// Alpha is ignored, so texels differing only in alpha share one entry.
std::vector<uint32_t> PictureColours(const axTestPicture &picture) {
	std::vector<uint32_t> colours;
	for (size_t i = 0; i < picture.rgba.size(); i += 4) {
		const uint32_t c = RGB(&picture.rgba[i]);
		if (std::find(colours.begin(), colours.end(), c) == colours.end()) {
			colours.push_back(c);
		}
	}
	return colours;
}

std::string MakeTGA(const axTestPicture &picture, int type, int bits, bool topDown) {
	std::string out(18, '\0');
	out[2] = static_cast<char>(type);
	out[12] = static_cast<char>(picture.width & 255);
	out[13] = static_cast<char>(picture.width >> 8);
	out[14] = static_cast<char>(picture.height & 255);
	out[15] = static_cast<char>(picture.height >> 8);
	out[16] = static_cast<char>(bits);
	// Bit 0x20 marks the first row as the top one and must agree with the order PictureRow
	// delivers; the low bits give the count of alpha bits.
	out[17] = static_cast<char>((topDown ? 0x20 : 0) | (bits == 32 ? 8 : 0));

	// Pixels are gathered in file order as pointers into the picture, which lets a packet run on
	// past a row's end without special handling.
	std::vector<const uint8_t *> pixels;
	for (int r = 0; r < picture.height; r++) {
		const uint8_t *row = PictureRow(picture, r, topDown);
		for (int x = 0; x < picture.width; x++) {
			pixels.push_back(row + x * 4);
		}
	}
	if (type != 10) {
		for (const uint8_t *p : pixels) {
			PutPixel(out, p, bits);
		}
		return out;
	}
	// Packets over the whole pixel stream: runs of equal pixels, raw
	// stretches otherwise, up to 128 each.
	const int bytes = bits / 8;
	// Only the bytes that the pixel size covers are compared, so at 24 bits a difference in alpha
	// does not break a run.
	auto same = [&](size_t a, size_t b) { return std::equal(pixels[a], pixels[a] + bytes, pixels[b]); };
	size_t i = 0;
	while (i < pixels.size()) {
		size_t run = 1;
		while (i + run < pixels.size() && run < 128 && same(i, i + run)) {
			run++;
		}
		if (run > 1) {
			// The top bit marks a run and the rest holds its length less one: three equal pixels
			// give 0x82 and one pixel.
			out += static_cast<char>(0x80 | (run - 1));
			PutPixel(out, pixels[i], bits);
			i += run;
			continue;
		}
		size_t raw = 1;
		// A raw stretch stops before a pixel that equals its successor, leaving the pair to a run
		// packet. For A B B, raw stays 1: the output is 0x00 A, then 0x81 B. The inner bounds
		// check lets the last pixel of the picture join the stretch.
		while (i + raw < pixels.size() && raw < 128 && !(i + raw + 1 < pixels.size() && same(i + raw, i + raw + 1))) {
			raw++;
		}
		out += static_cast<char>(raw - 1);
		for (size_t k = 0; k < raw; k++) {
			PutPixel(out, pixels[i + k], bits);
		}
		i += raw;
	}
	return out;
}

std::string MakeBMP(const axTestPicture &picture, int bits, int headerSize, bool topDown, int paletteEntries) {
	const std::vector<uint32_t> colours = bits == 8 ? PictureColours(picture) : std::vector<uint32_t>();
	// The list is empty for 24 and 32 bits, so the limit matters only for palette files.
	if (static_cast<int>(colours.size()) > paletteEntries) {
		throw std::runtime_error("MakeBMP: more colours than palette entries");
	}
	// Rows are padded to a multiple of four bytes: 5 pixels at 24 bits take 15 bytes, stored as
	// 16.
	const int rowStride = (picture.width * bits / 8 + 3) & ~3;
	const int paletteBytes = bits == 8 ? paletteEntries * 4 : 0;
	// The offset counts on exactly headerSize bytes being written below. An 8-bit file with a
	// 40-byte header and 256 entries has its pixels at 14 + 40 + 1024 = 1078.
	const uint32_t dataOffset = 14 + headerSize + paletteBytes;
	const uint32_t fileSize = dataOffset + rowStride * picture.height;

	std::string out = "BM";
	Put32(out, fileSize);
	Put32(out, 0);
	Put32(out, dataOffset);
	Put32(out, headerSize);
	Put32(out, static_cast<uint32_t>(picture.width));
	// A negative height is how BMP marks rows stored top to bottom.
	Put32(out, static_cast<uint32_t>(topDown ? -picture.height : picture.height));
	Put16(out, 1);
	Put16(out, bits);
	Put32(out, 0);  // no compression, no bit fields
	Put32(out, rowStride * picture.height);
	Put32(out, 2835);
	Put32(out, 2835);
	Put32(out, bits == 8 && paletteEntries != 256 ? paletteEntries : 0);
	Put32(out, 0);
	if (headerSize >= 108) {
		// Masks, colour space "sRGB" and its unused end points and gammas.
		Put32(out, 0x00ff0000);
		Put32(out, 0x0000ff00);
		Put32(out, 0x000000ff);
		Put32(out, bits == 32 ? 0xff000000 : 0);
		out += "BGRs";
		// With the 40 basic bytes, 16 of masks and 4 of colour space, these 48 complete the
		// 108-byte header.
		out.append(36 + 12, '\0');
	}
	if (headerSize >= 124) {
		Put32(out, 4);  // perceptual intent
		out.append(12, '\0');
	}
	// Entries past the picture's own colours are filled with black, so the palette keeps the size
	// the data offset was computed from.
	for (int i = 0; i < paletteEntries && bits == 8; i++) {
		const uint32_t c = i < static_cast<int>(colours.size()) ? colours[i] : 0;
		out += static_cast<char>(c & 255);
		out += static_cast<char>((c >> 8) & 255);
		out += static_cast<char>((c >> 16) & 255);
		out += '\0';
	}
	for (int r = 0; r < picture.height; r++) {
		const uint8_t *row = PictureRow(picture, r, topDown);
		std::string line;
		for (int x = 0; x < picture.width; x++) {
			if (bits == 8) {
				line += static_cast<char>(IndexOf(colours, row + x * 4));
			} else {
				PutPixel(line, row + x * 4, bits);
			}
		}
		line.resize(rowStride, '\0');
		out += line;
	}
	return out;
}

std::string MakePCX(const axTestPicture &picture) {
	const std::vector<uint32_t> colours = PictureColours(picture);
	if (colours.size() > 256) {
		throw std::runtime_error("MakePCX: more than 256 colours");
	}
	// An odd width gains one padding byte: 5 pixels make a 6-byte line.
	const int bytesPerLine = (picture.width + 1) & ~1;
	std::string out(128, '\0');
	out[0] = 0x0a;
	out[1] = 5;
	out[2] = 1;
	out[3] = 8;
	// The header holds the last column and row, counted from 0, not the width and height.
	out[8] = static_cast<char>((picture.width - 1) & 255);
	out[9] = static_cast<char>((picture.width - 1) >> 8);
	out[10] = static_cast<char>((picture.height - 1) & 255);
	out[11] = static_cast<char>((picture.height - 1) >> 8);
	out[65] = 1;
	out[66] = static_cast<char>(bytesPerLine & 255);
	out[67] = static_cast<char>(bytesPerLine >> 8);
	out[68] = 1;
	for (int y = 0; y < picture.height; y++) {
		// The padding byte stays 0, the index of the picture's first colour, and is run-length
		// coded with the rest of the line.
		std::vector<int> line(bytesPerLine, 0);
		for (int x = 0; x < picture.width; x++) {
			line[x] = IndexOf(colours, PictureRow(picture, y, true) + x * 4);
		}
		for (int x = 0; x < bytesPerLine;) {
			int run = 1;
			// Runs end with the line, and 63 is the largest count that fits in the six low bits.
			while (x + run < bytesPerLine && run < 63 && line[x + run] == line[x]) {
				run++;
			}
			// A byte with its top two bits set is read as a count, so even a single index from 192
			// up needs a count before it: index 200 becomes 0xc1 0xc8, while a lone 5 stays one
			// byte.
			if (run > 1 || line[x] >= 192) {
				out += static_cast<char>(0xc0 | run);
			}
			out += static_cast<char>(line[x]);
			x += run;
		}
	}
	// The marker byte and 768 palette bytes, in red, green, blue order, end the file.
	out += '\x0c';
	for (int i = 0; i < 256; i++) {
		const uint32_t c = i < static_cast<int>(colours.size()) ? colours[i] : 0;
		out += static_cast<char>((c >> 16) & 255);
		out += static_cast<char>((c >> 8) & 255);
		out += static_cast<char>(c & 255);
	}
	return out;
}
