// The PCX reader.
#include "framework/Common.h"
#include "renderer/image/ImageReaders.h"

namespace {

constexpr int PCX_HEADER_SIZE = 128;
constexpr int PCX_PALETTE_SIZE = 768;

} // namespace

// Output parameters are written here only once the whole picture has been decoded, so each early
// return leaves them as this function found them. With a null pic the file is opened without
// asking for its contents.
void LoadPCX(const char *name, uint8_t **pic, int *width, int *height, int32_t *timestamp) {
	axImageFileBuffer file(name, pic != nullptr, timestamp);
	if (!file.bytes) {
		return;
	}
	const uint8_t *bytes = file.bytes;
	if (file.length < PCX_HEADER_SIZE + PCX_PALETTE_SIZE) {
		axLib::common->Printf("PCX file %s was malformed", name);
		return;
	}
	const int xmax = ReadLittle16(bytes + 8);
	const int ymax = ReadLittle16(bytes + 10);
	const int bytesPerLine = ReadLittle16(bytes + 66);
	if (bytes[0] != 0x0a || bytes[1] != 5 || bytes[2] != 1 || bytes[3] != 8 || xmax >= 1024 || ymax >= 1024) {
		axLib::common->Printf("Bad pcx file %s (%i x %i) (%i x %i)\n", name, xmax + 1, ymax + 1, xmax, ymax);
		return;
	}
	// The header gives the last column and row, counted from zero: 639 and 479 mean 640 x 480. The
	// limit above therefore allows up to 1024 either way.
	const int columns = xmax + 1;
	const int rows = ymax + 1;
	// Rows hold bytesPerLine bytes (even for an odd width); the pad is dropped.
	if (bytesPerLine < columns) {
		axLib::common->Printf("PCX file %s was malformed", name);
		return;
	}

	const uint8_t *in = bytes + PCX_HEADER_SIZE;
	const uint8_t *end = bytes + file.length;
	// The palette is taken as the last 768 bytes of the file, three for each of 256 colours. The
	// length test above guarantees that it starts no earlier than the end of the header.
	const uint8_t *palette = end - PCX_PALETTE_SIZE;
	axPixelBuffer pixels(static_cast<int64_t>(columns) * rows * 4);
	uint8_t *out = pixels.data;
	for (int y = 0; y < rows; y++) {
		for (int x = 0; x < bytesPerLine;) {
			if (in >= end) {
				axLib::common->Printf("PCX file %s was malformed", name);
				return;
			}
			int value = *in++;
			int run = 1;
			// A byte with both top bits set is a run: 197 means the next byte repeated 5 times.
			// Lower bytes are a single pixel.
			if (value >= 192) {
				if (in >= end) {
					axLib::common->Printf("PCX file %s was malformed", name);
					return;
				}
				run = value & 0x3f;
				value = *in++;
			}
			// A run stops at the end of its row and what is left of it is dropped. x also counts
			// the pad bytes, but out moves only for real columns.
			for (; run > 0 && x < bytesPerLine; run--, x++) {
				if (x < columns) {
					const uint8_t *entry = palette + value * 3;
					out[0] = entry[0];
					out[1] = entry[1];
					out[2] = entry[2];
					out[3] = 255;
					out += 4;
				}
			}
		}
	}
	*width = columns;
	*height = rows;
	*pic = pixels.Release();
}
