// The BMP reader.
#include <cstdlib>

#include "framework/Common.h"
#include "renderer/image/ImageReaders.h"

namespace {

// Reads an uncompressed BMP of 8, 16, 24 or 32 bits per pixel into RGBA rows ordered from the top.
// The header fields, palette range and pixel range are checked against the file length before any
// pixel is touched, and the decoding loop has no bounds checks of its own beyond the palette
// index. The checks end in Error with no return after it, so the code relies on Error not coming
// back.
constexpr int BMP_FILE_HEADER_SIZE = 14;
// The smallest information header (Windows 3).
constexpr int BMP_INFO_HEADER_SIZE = 40;

} // namespace

void LoadBMP(const char *name, uint8_t **pic, int *width, int *height, int32_t *timestamp) {
	// The contents are asked for only when pic is given. Without bytes the outputs pic, width and
	// height stay untouched; past this point all three are written through.
	axImageFileBuffer file(name, pic != nullptr, timestamp);
	if (!file.bytes) {
		return;
	}
	const uint8_t *bytes = file.bytes;
	if (file.length < 2 || bytes[0] != 'B' || bytes[1] != 'M') {
		axLib::common->Error("LoadBMP: only Windows-style BMP files supported (%s)\n", name);
	}
	// The fixed fields below reach up to byte 49, so 54 bytes cover them all.
	if (file.length < BMP_FILE_HEADER_SIZE + BMP_INFO_HEADER_SIZE) {
		axLib::common->Error("LoadBMP: incomplete file (%s)\n", name);
	}
	const uint32_t fileSize = ReadLittle32(bytes + 2);
	// The match must be exact, so a file with extra bytes at its end is refused too.
	if (fileSize != file.length) {
		axLib::common->Error("LoadBMP: header size does not match file size (%u vs. %d) (%s)\n", fileSize,
			static_cast<int>(file.length), name);
	}
	const uint32_t dataOffset = ReadLittle32(bytes + 10);
	const uint32_t headerSize = ReadLittle32(bytes + 14);
	const int32_t headerWidth = static_cast<int32_t>(ReadLittle32(bytes + 18));
	const int32_t headerHeight = static_cast<int32_t>(ReadLittle32(bytes + 22));
	const int bitsPerPixel = ReadLittle16(bytes + 28);
	const uint32_t compression = ReadLittle32(bytes + 30);
	const uint32_t colorsUsed = ReadLittle32(bytes + 46);

	if (compression != 0) {
		axLib::common->Error("LoadBMP: only uncompressed BMP files supported (%s)\n", name);
	}
	if (bitsPerPixel < 8) {
		axLib::common->Error("LoadBMP: monochrome and 4-bit BMP files not supported (%s)\n", name);
	}
	if (bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32) {
		axLib::common->Error("LoadBMP: illegal pixel_size '%d' in file '%s'\n", bitsPerPixel, name);
	}

	const int64_t columns = headerWidth;
	// Widened before the sign is dropped, because the lowest 32-bit height has no positive 32-bit
	// counterpart.
	const int64_t rows = std::llabs(static_cast<long long>(headerHeight));
	if (columns < 0 || columns > MAX_IMAGE_SIDE || rows > MAX_IMAGE_SIDE) {
		axLib::common->Error("LoadBMP: bad size %lld x %lld (%s)\n", static_cast<long long>(columns),
			static_cast<long long>(headerHeight), name);
	}

	// The palette follows the information header, whatever its size.
	const uint8_t *palette = nullptr;
	int64_t paletteEntries = 0;
	if (bitsPerPixel == 8) {
		// A count of 0 stands for the full 256 entries, and larger counts are cut to 256. With a
		// 40-byte header the palette then runs from byte 54 to 1078.
		paletteEntries = colorsUsed == 0 || colorsUsed > 256 ? 256 : colorsUsed;
		const int64_t paletteStart = BMP_FILE_HEADER_SIZE + static_cast<int64_t>(headerSize);
		if (headerSize < BMP_INFO_HEADER_SIZE || paletteStart + paletteEntries * 4 > file.length) {
			axLib::common->Error("LoadBMP: incomplete file (%s)\n", name);
		}
		palette = bytes + paletteStart;
	}

	// Rows are padded to four bytes.
	const int64_t rowStride = (columns * bitsPerPixel / 8 + 3) & ~int64_t(3);
	// The last row must have its padding as well: 5 pixels of 24 bits are 15 bytes but take 16.
	// The 64-bit sum cannot wrap for a huge offset.
	if (static_cast<int64_t>(dataOffset) + rowStride * rows > file.length) {
		axLib::common->Error("LoadBMP: incomplete file (%s)\n", name);
	}

	*width = static_cast<int>(columns);
	*height = static_cast<int>(rows);
	// An empty picture still reports its size, but pic is not set.
	if (columns == 0 || rows == 0) {
		return;
	}

	// Bottom-up unless the height is negative.
	const bool topDown = headerHeight < 0;
	const int64_t outRowBytes = columns * 4;
	axPixelBuffer pixels(outRowBytes * rows);
	for (int64_t fileRow = 0; fileRow < rows; fileRow++) {
		const uint8_t *in = bytes + dataOffset + fileRow * rowStride;
		// With 4 rows stored bottom-up, file row 0 goes to output row 3.
		uint8_t *out = pixels.data + (topDown ? fileRow : rows - 1 - fileRow) * outRowBytes;
		for (int64_t column = 0; column < columns; column++, out += 4) {
			switch (bitsPerPixel) {
			case 8: {
				const int index = *in++;
				// A short palette can be overrun by the pixels: with 16 entries, index 20 gives
				// black instead of a read past the palette.
				if (index < paletteEntries) {
					const uint8_t *entry = palette + index * 4;
					out[0] = entry[2];
					out[1] = entry[1];
					out[2] = entry[0];
				} else {
					out[0] = out[1] = out[2] = 0;
				}
				out[3] = 255;
				break;
			}
			case 16: {
				// Five bits per channel, red highest, moved to the top of each byte with the low
				// three bits left zero: 0x7fff gives 248, 248, 248 and 0x7c00 gives 248, 0, 0.
				const int p = ReadLittle16(in);
				in += 2;
				out[0] = static_cast<uint8_t>((p >> 7) & 0xf8);
				out[1] = static_cast<uint8_t>((p >> 2) & 0xf8);
				out[2] = static_cast<uint8_t>((p << 3) & 0xf8);
				out[3] = 255;
				break;
			}
			case 24:
				out[0] = in[2];
				out[1] = in[1];
				out[2] = in[0];
				out[3] = 255;
				in += 3;
				break;
			// Just 32 bits is left here, as other depths were refused above. The file's fourth
			// byte becomes alpha as it stands.
			default:
				out[0] = in[2];
				out[1] = in[1];
				out[2] = in[0];
				out[3] = in[3];
				in += 4;
				break;
			}
		}
	}
	*pic = pixels.Release();
}
