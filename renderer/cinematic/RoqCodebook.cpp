// The RoQ decoder's shared state: read buffer, codebooks and colour tables.
#include <cstring>

#include "lib/core/Heap.h"
#include "renderer/cinematic/CinematicLocal.h"

// Keeps the one decoder state shared by the RoQ players and turns codebook chunks into finished
// pixels, so that drawing a block is a plain copy. The start function must run first, since it
// allocates the buffers and fills the colour tables that RoQ_YUVToPixel reads. Codebooks persist
// between chunks: a chunk overwrites only the entries it carries.
roqDecoder_t roqDecoder;

namespace {

int Clamp255(int value) {
	return value < 0 ? 0 : (value > 255 ? 255 : value);
}

uint32_t PackPixel(int red, int green, int blue) {
	const uint8_t bytes[4] = {static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue), 0};
	uint32_t pixel;
	memcpy(&pixel, bytes, 4);
	return pixel;
}

} // namespace

void R_StartCinematicDecoder() {
	if (roqDecoder.readBuffer) {
		return;
	}
	roqDecoder.readBuffer = static_cast<uint8_t *>(Mem_Alloc(ROQ_READ_BUFFER));
	roqDecoder.codebook2 = static_cast<uint32_t *>(Mem_AllocZeroed(256 * 4 * 4));
	roqDecoder.codebook4 = static_cast<uint32_t *>(Mem_AllocZeroed(256 * 16 * 4));
	roqDecoder.codebook8 = static_cast<uint32_t *>(Mem_AllocZeroed(256 * 64 * 4));
	for (int i = 0; i < 256; i++) {
		const double x = 2 * i - 255;
		// Values are scaled by 64, and the 32 rounds to nearest when the sum is shifted down by 6.
		// Green adds two tables, so only one of them carries the 32.
		roqDecoder.ubTable[i] = static_cast<int>(57.204 * x + 32);
		roqDecoder.vrTable[i] = static_cast<int>(45.364 * x + 32);
		roqDecoder.ugTable[i] = static_cast<int>(-11.51248 * x);
		roqDecoder.vgTable[i] = static_cast<int>(-23.35248 * x + 32);
		roqDecoder.yTable[i] = (i << 6) | (i >> 2);
	}
}

void R_StopCinematicDecoder() {
	Mem_Free(roqDecoder.readBuffer);
	Mem_Free(roqDecoder.codebook2);
	Mem_Free(roqDecoder.codebook4);
	Mem_Free(roqDecoder.codebook8);
	roqDecoder.readBuffer = nullptr;
	roqDecoder.codebook2 = nullptr;
	roqDecoder.codebook4 = nullptr;
	roqDecoder.codebook8 = nullptr;
}

uint32_t RoQ_YUVToPixel(int y, int u, int v) {
	const int yt = roqDecoder.yTable[y];
	return PackPixel(Clamp255((yt + roqDecoder.vrTable[v]) >> 6),
		Clamp255((yt + roqDecoder.ugTable[u] + roqDecoder.vgTable[v]) >> 6),
		Clamp255((yt + roqDecoder.ubTable[u]) >> 6));
}

bool RoQ_ReadCodebook(const uint8_t *body, int size, int argument) {
	int count2 = (argument >> 8) & 0xff;
	int count4 = argument & 0xff;
	if (count2 == 0) {
		// A byte cannot hold 256, so 0 stands for it. For the 4 x 4 cells that holds only when the
		// whole argument is 0: 0x0500 means five 2 x 2 cells and no 4 x 4 ones.
		count2 = 256;
	}
	if (argument == 0) {
		count4 = 256;
	}
	if (count2 * 6 + count4 * 4 > size) {
		return false;
	}
	const uint8_t *in = body;
	for (int i = 0; i < count2; i++, in += 6) {
		uint32_t *cell = roqDecoder.codebook2 + i * 4;
		for (int p = 0; p < 4; p++) {
			cell[p] = RoQ_YUVToPixel(in[p], in[4], in[5]);
		}
	}
	for (int i = 0; i < count4; i++, in += 4) {
		uint32_t *cell = roqDecoder.codebook4 + i * 16;
		for (int q = 0; q < 4; q++) {
			// Needs the 2 x 2 cells above already rebuilt, as each 4 x 4 cell is put together from
			// four of them. Quarter 3 starts at pixel 10, row 2 and column 2.
			const uint32_t *src = roqDecoder.codebook2 + in[q] * 4;
			uint32_t *dst = cell + (q >> 1) * 8 + (q & 1) * 2;
			dst[0] = src[0];
			dst[1] = src[1];
			dst[4] = src[2];
			dst[5] = src[3];
		}
		uint32_t *doubled = roqDecoder.codebook8 + i * 64;
		for (int y = 0; y < 8; y++) {
			for (int x = 0; x < 8; x++) {
				doubled[y * 8 + x] = cell[(y >> 1) * 4 + (x >> 1)];
			}
		}
	}
	return true;
}
