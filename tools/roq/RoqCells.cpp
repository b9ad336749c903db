// The cell coders of the RoQ codec: fetching cells, their errors, each
// coding tried on a cell (its error kept in the cell's snr), the choice of
// the coding of least error and the split of an 8 x 8 cell.
#include <cmath>
#include <initializer_list>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "tools/roq/RoqCodec.h"
#include "tools/roq/RoqEncoder.h"
#include "tools/roq/RoqImage.h"

namespace {

// Squared differences of all four channels over count pixels; with
// skipClear, pixels transparent in both are left out.
int SquaredDifference(const uint8_t *a, const uint8_t *b, int count, bool skipClear) {
	// An 8 x 8 cell sums to at most 64 * 4 * 255 * 255 = 16,646,400, which fits an int.
	int sum = 0;
	for (int p = 0; p < count; p++, a += 4, b += 4) {
		// The colour of a pixel clear in both pictures is never seen. If only one is clear, the
		// difference still counts.
		if (skipClear && a[3] == 0 && b[3] == 0) {
			continue;
		}
		for (int c = 0; c < 4; c++) {
			const int d = a[c] - b[c];
			sum += d * d;
		}
	}
	return sum;
}

// A codebook entry's pixel as bytes, truncated; RGB entries are opaque.
void EntryPixel(const double *entry, int pixel, int components, uint8_t *out) {
	// Entries are packed with three or four doubles a pixel, and their values must lie in 0 to 255
	// for the casts.
	const double *p = entry + pixel * components;
	out[0] = static_cast<uint8_t>(p[0]);
	out[1] = static_cast<uint8_t>(p[1]);
	out[2] = static_cast<uint8_t>(p[2]);
	out[3] = components == 4 ? static_cast<uint8_t>(p[3]) : 255;
}

// The pixels' components as a search vector (three or four a pixel).
void PixelVector(const uint8_t *pixels, int count, int components, uint8_t *out) {
	for (int p = 0; p < count; p++) {
		for (int c = 0; c < components; c++) {
			*out++ = pixels[p * 4 + c];
		}
	}
}

// Squared differences of the bytes of one row of count pixels.
template <int COUNT>
int RowSquaredDifference(const uint8_t *a, const uint8_t *b, int count = COUNT) {
#if defined(__SSE2__)
	// A row of a multiple of four pixels fills whole 16-byte registers, leaving no remainder.
	// COUNT is 0 when the size is known only at run time, and then the plain loop below does the
	// work.
	if (COUNT % 4 == 0 && COUNT > 0) {
		// Sixteen bytes at a time: widened to 16 bits, subtracted, and each
		// pair of squares summed into 32 bits; integers, so the order of the
		// sums does not matter.
		const __m128i zero = _mm_setzero_si128();
		__m128i sums = zero;
		for (int i = 0; i < COUNT * 4; i += 16) {
			const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i *>(a + i));
			const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b + i));
			const __m128i low = _mm_sub_epi16(_mm_unpacklo_epi8(va, zero), _mm_unpacklo_epi8(vb, zero));
			const __m128i high = _mm_sub_epi16(_mm_unpackhi_epi8(va, zero), _mm_unpackhi_epi8(vb, zero));
			// Differences lie within -255 to 255, so they fit 16 bits, and a pair of squares is at
			// most 130,050.
			sums = _mm_add_epi32(sums, _mm_add_epi32(_mm_madd_epi16(low, low), _mm_madd_epi16(high, high)));
		}
		// The two shuffles fold the four partial sums into the lowest lane.
		sums = _mm_add_epi32(sums, _mm_shuffle_epi32(sums, _MM_SHUFFLE(1, 0, 3, 2)));
		sums = _mm_add_epi32(sums, _mm_shuffle_epi32(sums, _MM_SHUFFLE(2, 3, 0, 1)));
		return _mm_cvtsi128_si32(sums);
	}
#endif
	int sum = 0;
	for (int i = 0; i < count * 4; i++) {
		const int d = a[i] - b[i];
		sum += d * d;
	}
	return sum;
}

// Squared differences of all four channels between a size x size cell and
// the block of a picture stride pixels wide, row by row, given up after a
// row that leaves the sum above the limit.
template <int SIZE>
int BlockSquaredDifference(const uint8_t *cell, const uint8_t *block, int stride, int limit, int size = SIZE) {
	int sum = 0;
	// A sum given up early is incomplete but already above the limit, so a caller testing for less
	// than the limit rejects it correctly.
	for (int row = 0; row < size && sum <= limit; row++) {
		sum += RowSquaredDifference<SIZE>(cell + row * size * 4, block + row * stride * 4, size);
	}
	return sum;
}

int BlockSquaredDifference(const uint8_t *cell, const uint8_t *block, int stride, int limit, int size) {
	// Sizes 4 and 8 get their row length at compile time and with it the vector loop; other sizes
	// pass it as an argument.
	switch (size) {
	case 4:
		return BlockSquaredDifference<4>(cell, block, stride, limit);
	case 8:
		return BlockSquaredDifference<8>(cell, block, stride, limit);
	default:
		return BlockSquaredDifference<0>(cell, block, stride, limit, size);
	}
}

} // namespace

// Copies a cell as RGBA, with alpha forced to 255 for a picture without it. The cell must lie
// inside the picture for the buffer to hold size pixels a row: parts past the right or bottom edge
// are not written.
void axRoqCodec::getCelPixels(uint8_t *buffer, int size, int x, int y, const axRoqImage *image) const {
	const int w = image->getWidth();
	const int h = image->getHeight();
	if (y > h) {
		return;
	}
	const int right = x + size < w ? x + size : w;
	const int bottom = y + size < h ? y + size : h;
	const uint8_t *pixels = image->bitmapData();
	const bool alpha = image->hasAlpha();
	for (int row = y; row < bottom; row++) {
		for (int column = x; column < right; column++) {
			const uint8_t *in = pixels + (row * w + column) * 4;
			buffer[0] = in[0];
			buffer[1] = in[1];
			buffer[2] = in[2];
			buffer[3] = alpha ? in[3] : 255;
			buffer += 4;
		}
	}
}

// The mean is taken over pixels, not channels: a cell off by 10 in all four channels has 400 a
// pixel and an error of 20.
float axRoqCodec::celRmse(const uint8_t *a, const uint8_t *b, int n) const {
	const int sum = SquaredDifference(a, b, n * n, true);
	return std::sqrt(static_cast<float>(sum) / static_cast<float>(n * n));
}

// The same measure as celRmse for n = 4, with 0.0625 as 1 / 16.
float axRoqCodec::rmse4x4(const uint8_t *a, const uint8_t *b) const {
	return std::sqrt(static_cast<float>(SquaredDifference(a, b, 16, true)) * 0.0625f);
}

// Clear pixels count here too. The division is whole, so a 4 x 4 cell passes with a sum up to 31
// (31 / 16 = 1) and fails from 32.
bool axRoqCodec::isUnchanged(const uint8_t *a, const uint8_t *b, int n) const {
	if (!inRGBMode()) {
		return false;
	}
	if (n <= 0) {
		return true;
	}
	return SquaredDifference(a, b, n * n, false) / (n * n) <= 1;
}

// Tries 16 x 16 offsets around the cell's place, less the mean motion, and keeps the block of
// least error in snr[FCC] and mot. Without a reconstructed picture, or outside RGB mode, the cell
// is left as it was.
void axRoqCodec::motionSearch(const uint8_t *pixels, int size, int xat, int yat, roqQuadCel_t &cel) {
	if (!recon[0] || !inRGBMode()) {
		return;
	}
	if (!lutImage) {
		// Each byte of mot is an offset biased by 128, so 0x8080 means no movement.
		cel.mot = 0x8080;
		cel.snr[FCC] = ROQ_UNTRIED;
		return;
	}
	// The other of the two reconstructed pictures from the one splitCel compares in place.
	const axRoqImage *reference = recon[(frameCount + 1) % 2];
	const int w = reference->getWidth();
	const int h = reference->getHeight();
	const int x0 = xat - motionMeanX;
	const int y0 = yat - motionMeanY;
	// At a scale of 1, no offset in the search range could bring the block inside the picture.
	if (x0 < -8 || x0 - 7 + size > w || y0 < -8 || y0 - 7 + size > h) {
		cel.snr[FCC] = ROQ_UNTRIED;
		return;
	}
	// A picture four times as wide as high is played with doubled offsets.
	const int scale = (w == 4 * h) ? 2 : 1;
	const uint8_t *ref = reference->bitmapData();
	// Higher than any sum an 8 x 8 cell can reach, so the first block inside the picture is taken.
	int best = 99999999;
	int bestX = 0;
	int bestY = 0;
	bool found = false;
	// An exact match cannot be bettered, so both loops end at 0.
	for (int dx = -7; dx <= 8 && best != 0; dx++) {
		const int x = x0 + dx * scale;
		for (int dy = -7; dy <= 8 && best != 0; dy++) {
			const int y = y0 + dy * scale;
			if (x < 0 || y < 0 || x + size > w || y + size > h) {
				continue;
			}
			// The best sum so far is the limit, so poor blocks are dropped after a few rows. Among
			// equal blocks the first one found stays.
			const int sum = BlockSquaredDifference(pixels, ref + (y * w + x) * 4, w, best, size);
			if (sum < best) {
				best = sum;
				bestX = x;
				bestY = y;
				found = true;
			}
		}
	}
	if (found) {
		cel.snr[FCC] = std::sqrt(static_cast<float>(best) / static_cast<float>(size * size));
		// With scale 1, a cell at (64, 32) matched at (60, 34) stores 132 in the high byte and 126
		// in the low one: 0x847E.
		cel.mot = static_cast<uint16_t>((128 + (xat - bestX) / scale) * 256 + (128 + (yat - bestY) / scale));
	}
}

// Uses the prepared search once it is built and otherwise goes through the codebook with
// nearestEntry; nearest4 does the same for 4 x 4 entries.
int axRoqCodec::nearest2(const uint8_t *vector) const {
	return search2.Built() ? search2.Nearest(vector) : nearestEntry(vector, dim2, codebook2);
}

int axRoqCodec::nearest4(const uint8_t *vector) const {
	return search4.Built() ? search4.Nearest(vector) : nearestEntry(vector, dim4, codebook4);
}

// Codes an 8 x 8 cell by a 4 x 4 entry drawn at double size: the cell is halved, the nearest entry
// looked up, and the enlarged entry compared with the full cell, so the loss from halving counts
// in the error.
void axRoqCodec::evalSLD(const uint8_t *pixels, roqQuadCel_t &cel) {
	const int components = dim4 / 16;
	uint8_t reduced[16 * 4];
	for (int y = 0; y < 4; y++) {
		for (int x = 0; x < 4; x++) {
			const uint8_t *p = pixels + (y * 2 * 8 + x * 2) * 4;
			for (int c = 0; c < 4; c++) {
				// The four pixels of a 2 x 2 block: a pixel is 4 bytes and a row of the cell 32.
				// The shift truncates, so 10, 11, 11 and 11 give 10.
				reduced[(y * 4 + x) * 4 + c] = static_cast<uint8_t>((p[c] + p[4 + c] + p[32 + c] + p[36 + c]) >> 2);
			}
		}
	}
	uint8_t vector[64];
	PixelVector(reduced, 16, components, vector);
	cel.cb4Index = static_cast<uint16_t>(nearest4(vector));
	uint8_t drawn[8 * 8 * 4];
	for (int y = 0; y < 8; y++) {
		for (int x = 0; x < 8; x++) {
			EntryPixel(codebook4[cel.cb4Index], (y / 2) * 4 + x / 2, components, drawn + (y * 8 + x) * 4);
		}
	}
	// The added 1 is a handicap: SLD is chosen only when it beats the others by more than that.
	cel.snr[SLD] = std::sqrt(static_cast<float>(SquaredDifference(pixels, drawn, 64, true)) / 64.0f) + 1.0f;
}

// Looks up a 4 x 4 cell directly. It writes the same cb4Index as evalSLD, so the later call on a
// cell decides the index.
void axRoqCodec::evalPAT(const uint8_t *pixels, roqQuadCel_t &cel) {
	const int components = dim4 / 16;
	uint8_t vector[64];
	PixelVector(pixels, 16, components, vector);
	cel.cb4Index = static_cast<uint16_t>(nearest4(vector));
	uint8_t drawn[16 * 4];
	for (int p = 0; p < 16; p++) {
		EntryPixel(codebook4[cel.cb4Index], p, components, drawn + p * 4);
	}
	cel.snr[PAT] = rmse4x4(pixels, drawn);
}

// Codes a 4 x 4 cell as four 2 x 2 entries in the order top left, top right, bottom left, bottom
// right, and measures the error over the reassembled cell.
void axRoqCodec::evalCCC(const uint8_t *pixels, roqQuadCel_t &cel) {
	const int components = dim2 / 4;
	uint8_t drawn[16 * 4];
	for (int q = 0; q < 4; q++) {
		const int x0 = (q & 1) * 2;
		const int y0 = (q >> 1) * 2;
		uint8_t quadrant[4 * 4];
		for (int p = 0; p < 4; p++) {
			// Quadrant 3 starts at (2, 2), so its pixel 1 is pixel 2 * 4 + 3 = 11 of the cell.
			const uint8_t *in = pixels + ((y0 + (p >> 1)) * 4 + x0 + (p & 1)) * 4;
			for (int c = 0; c < 4; c++) {
				quadrant[p * 4 + c] = in[c];
			}
		}
		uint8_t vector[16];
		PixelVector(quadrant, 4, components, vector);
		cel.cb2Index[q] = static_cast<uint16_t>(nearest2(vector));
		for (int p = 0; p < 4; p++) {
			EntryPixel(codebook2[cel.cb2Index[q]], p, components, drawn + ((y0 + (p >> 1)) * 4 + x0 + (p & 1)) * 4);
		}
	}
	cel.snr[CCC] = rmse4x4(pixels, drawn);
}

// The least error wins; equal errors go to the coding tried first.
void axRoqCodec::chooseCoding(roqQuadCel_t &cel) const {
	// MOT sets the mark first and the others must be strictly better. If no error is below 99999,
	// type and rmse keep their earlier values.
	float best = 99999.0f;
	if (cel.snr[MOT] < 99999.0f) {
		cel.type = MOT;
		cel.rmse = cel.snr[MOT];
		best = cel.snr[MOT];
	}
	for (const int type : {PAT, SLD, CCC, FCC}) {
		if (best > cel.snr[type]) {
			cel.type = type;
			cel.rmse = cel.snr[type];
			best = cel.snr[type];
		}
	}
	// An unchanged cell becomes MOT whatever won, while rmse keeps the winner's error.
	if (cel.unchanged) {
		cel.type = MOT;
	}
	roqEncoder->markQuadx(cel.xat, cel.yat, cel.size, cel.type);
}

// Decides between coding the cell at i whole and as its four children at i + 1 to i + 4. The
// children's positions and the parent's errors must already be set.
void axRoqCodec::splitCel(roqQuadCel_t *cells, int i) {
	uint8_t pixels[4 * 4 * 4];
	uint8_t previous[4 * 4 * 4];
	bool allMotion = true;
	float sum = 0.0f;
	for (int c = i + 1; c <= i + 4; c++) {
		roqQuadCel_t &child = cells[c];
		child.size = 4;
		getCelPixels(pixels, 4, child.xat, child.yat, currentImage);
		evalPAT(pixels, child);
		evalCCC(pixels, child);
		if (recon[0]) {
			motionSearch(pixels, 4, child.xat, child.yat, child);
			getCelPixels(previous, 4, child.xat, child.yat, recon[frameCount % 2]);
			child.snr[MOT] = celRmse(pixels, previous, 4);
			if (inRGBMode() && isUnchanged(pixels, previous, 4) && !noUnchangedMarking) {
				child.unchanged = 1;
			}
		}
		// Comes after all errors and the unchanged mark are set, since it reads them.
		chooseCoding(child);
		allMotion = allMotion && child.type == MOT;
		sum += child.rmse;
	}
	float childrenError = sum * 0.25f;
	roqQuadCel_t &parent = cells[i];
	// Sets parent.rmse, which the comparison below needs.
	chooseCoding(parent);
	// Four motion children say the same as one motion parent, so the children's mean is replaced
	// to favour the parent.
	if (allMotion) {
		parent.type = MOT;
		childrenError = ROQ_UNTRIED;
	}
	// A tie keeps the parent: children with 2, 4, 6 and 4 average 4, and a parent with 4 stays
	// whole. The children are then marked SPLIT with size 0.
	if (parent.rmse <= childrenError) {
		for (int c = i + 1; c <= i + 4; c++) {
			cells[c].type = SPLIT;
			cells[c].size = 0;
		}
	} else {
		parent.type = SPLIT;
		// A split parent carries no error of its own; the error lies with the children.
		parent.rmse = 0.0f;
	}
}
