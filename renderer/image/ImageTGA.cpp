// The TGA reader, run-length packets included.
#include "framework/Common.h"
#include "renderer/image/ImageReaders.h"

namespace {

// Decodes a true colour or grey TGA file into a four byte RGBA buffer. The header is checked in
// full before memory is taken for the pixels; then raw rows are converted by StoreRow and
// run-length packets one pixel at a time, both through StorePixel. The checks rely on Error
// leaving the function, with the file and pixel buffers freed by their destructors on the way out.
// The caller owns the pixels once they are released at the end.
constexpr int TGA_HEADER_SIZE = 18;

// One stored pixel (blue, green, red[, alpha]) as RGBA.
inline void StorePixel(uint8_t *out, const uint8_t *in, int bytesPerPixel) {
	if (bytesPerPixel == 1) {
		out[0] = out[1] = out[2] = in[0];
		out[3] = 255;
		return;
	}
	out[0] = in[2];
	out[1] = in[1];
	out[2] = in[0];
	out[3] = bytesPerPixel == 4 ? in[3] : 255;
}

// One stored row of an uncompressed file as RGBA, the pixel size a constant
// so that each pixel is the same few moves.
template <int BYTES> void StoreRow(uint8_t *out, const uint8_t *in, int columns) {
	for (int column = 0; column < columns; column++, out += 4, in += BYTES) {
		StorePixel(out, in, BYTES);
	}
}

} // namespace

void LoadTGA(const char *name, uint8_t **pic, int *width, int *height, int32_t *timestamp) {
	axImageFileBuffer file(name, pic != nullptr, timestamp);
	if (!file.bytes) {
		return;
	}
	const uint8_t *header = file.bytes;
	if (file.length < TGA_HEADER_SIZE) {
		axLib::common->Error("LoadTGA( %s ): incomplete file\n", name);
	}
	const int idLength = header[0];
	const int colorMapType = header[1];
	const int imageType = header[2];
	const int columns = ReadLittle16(header + 12);
	const int rows = ReadLittle16(header + 14);
	const int pixelSize = header[16];
	const int attributes = header[17];

	if (imageType != 2 && imageType != 10 && imageType != 3) {
		axLib::common->Error("LoadTGA( %s ): Only type 2 (RGB), 3 (gray), and 10 (RGB) TGA images supported\n", name);
	}
	if (colorMapType != 0) {
		axLib::common->Error("LoadTGA( %s ): colormaps not supported\n", name);
	}
	if ((pixelSize != 32 && pixelSize != 24) && imageType != 3) {
		axLib::common->Error("LoadTGA( %s ): Only 32 or 24 bit images supported (no colormaps)\n", name);
	}
	// An id field longer than the rest of the file makes this negative, which is refused further
	// down before any pixel is read.
	const int64_t dataLength = file.length - TGA_HEADER_SIZE - idLength;
	if (imageType == 2 || imageType == 3) {
		// Raw pixel data has a known size, so it is checked once here: 64 × 64 at 24 bits needs
		// 12288 bytes. Packed files are checked packet by packet instead.
		if (static_cast<int64_t>(columns) * rows * (pixelSize / 8) > dataLength) {
			axLib::common->Error("LoadTGA( %s ): incomplete file\n", name);
		}
	}
	if (pixelSize != 8 && pixelSize != 24 && pixelSize != 32) {
		axLib::common->Error("LoadTGA( %s ): illegal pixel_size '%d'\n", name, pixelSize);
	}
	if (dataLength < 0) {
		axLib::common->Error("LoadTGA( %s ): incomplete file\n", name);
	}

	// The limit keeps the buffer at 16384 × 16384 × 4 bytes, or 1 GiB, at most.
	if (columns > MAX_IMAGE_SIDE || rows > MAX_IMAGE_SIDE) {
		axLib::common->Error("LoadTGA( %s ): image too large (%i x %i)\n", name, columns, rows);
	}

	*width = columns;
	*height = rows;
	// An empty image must stop here: with 0 columns the packet loop would never see a row end. The
	// sizes are set but pic is left as it was.
	if (columns == 0 || rows == 0) {
		axLib::common->Printf("LoadTGA( %s ): the image is empty (%i x %i)\n", name, columns, rows);
		return;
	}

	const int bytesPerPixel = pixelSize / 8;
	const int64_t rowBytes = static_cast<int64_t>(columns) * 4;
	axPixelBuffer pixels(rowBytes * rows);
	const uint8_t *in = header + TGA_HEADER_SIZE + idLength;
	const uint8_t *end = in + dataLength;
	// The file's rows run from the bottom up unless attribute bit 5 says from
	// the top down: each stored row is written once, in its place.
	const bool topDown = (attributes & 0x20) != 0;
	// In a bottom-up file of 4 rows, stored row 0 goes to output row 3.
	const auto rowStart = [&](int stored) { return pixels.data + (topDown ? stored : rows - 1 - stored) * rowBytes; };

	if (imageType == 2 || imageType == 3) {
		const int64_t inRowBytes = static_cast<int64_t>(columns) * bytesPerPixel;
		for (int stored = 0; stored < rows; stored++, in += inRowBytes) {
			uint8_t *out = rowStart(stored);
			if (bytesPerPixel == 4) {
				StoreRow<4>(out, in, columns);
			} else if (bytesPerPixel == 3) {
				StoreRow<3>(out, in, columns);
			} else {
				StoreRow<1>(out, in, columns);
			}
		}
	} else {
		// Run-length packets may run across row ends; every packet is checked
		// against the data left.
		uint8_t colour[4] = {0, 0, 0, 255};
		int stored = 0;
		int column = 0;
		uint8_t *out = rowStart(stored);
		while (stored < rows) {
			if (in >= end) {
				axLib::common->Error("LoadTGA( %s ): incomplete file\n", name);
			}
			const int packetHeader = *in++;
			// The low seven bits hold the count less one and the top bit marks a run: 0x83 repeats
			// one pixel 4 times, while 0x03 is followed by 4 separate pixels.
			const int count = (packetHeader & 0x7f) + 1;
			const bool run = (packetHeader & 0x80) != 0;
			const int64_t needed = run ? bytesPerPixel : static_cast<int64_t>(count) * bytesPerPixel;
			if (end - in < needed) {
				axLib::common->Error("LoadTGA( %s ): incomplete file\n", name);
			}
			if (run) {
				StorePixel(colour, in, bytesPerPixel);
				in += bytesPerPixel;
			}
			// The second condition drops whatever part of the last packet reaches past the final
			// row.
			for (int i = 0; i < count && stored < rows; i++) {
				if (run) {
					out[0] = colour[0];
					out[1] = colour[1];
					out[2] = colour[2];
					out[3] = colour[3];
				} else {
					StorePixel(out, in, bytesPerPixel);
					in += bytesPerPixel;
				}
				out += 4;
				if (++column == columns) {
					column = 0;
					// The row start is recomputed for rows that exist only, since one past the
					// last would point outside the buffer.
					if (++stored < rows) {
						out = rowStart(stored);
					}
				}
			}
		}
	}

	*pic = pixels.Release();
}
