// Mip-maps, resampling, border fills, flips and transposes of RGBA images.
#include "renderer/image/ImageProcess.h"

#include <cstring>

#include "framework/Common.h"
#include "renderer/RenderMemory.h"

namespace {

// The count is in texels, and four times it must fit an int, so it has to stay below 536870912.
// Results made with this come from R_StaticAlloc and pass to the caller.
uint8_t *AllocTexels(int64_t count) {
	return static_cast<uint8_t *>(R_StaticAlloc(static_cast<int>(count * 4)));
}

void SetTexel(uint8_t *texel, const uint8_t colour[4]) {
	std::memcpy(texel, colour, 4);
}

} // namespace

// Halves both sides by averaging blocks of 2 x 2 texels into a new buffer. An odd last row or
// column is not read: width 5 gives 2, made from columns 0 to 3. A 1 x 1 image can't be halved and
// is a fatal error.
uint8_t *R_MipMap(const uint8_t *in, int width, int height, bool preserveBorder) {
	if (width < 1 || height < 1 || (width == 1 && height == 1)) {
		axLib::common->FatalError("R_MipMap called with size %i,%i", width, height);
	}
	uint8_t border[4];
	// The first texel stands for the whole border, so preserveBorder expects an image whose edge
	// has a single colour.
	std::memcpy(border, in, 4);

	const int rowBytes = width * 4;
	const int outWidth = width / 2;
	const int outHeight = height / 2;

	// One of the halves is 0 here, so their sum is the length of the result: 8 x 1 gives 4 + 0.
	// The same stepping serves a column, since rows of one texel lie next to each other. With
	// preserveBorder every texel of a line is edge, so all take the border colour.
	if (width == 1 || height == 1) {
		// A line of texels: average neighbouring pairs.
		const int count = outWidth + outHeight;
		uint8_t *out = AllocTexels(count);
		for (int i = 0; i < count; i++) {
			const uint8_t *a = in + i * 8;
			for (int c = 0; c < 4; c++) {
				out[i * 4 + c] = preserveBorder ? border[c] : static_cast<uint8_t>((a[c] + a[c + 4]) >> 1);
			}
		}
		return out;
	}

	uint8_t *out = AllocTexels(static_cast<int64_t>(outWidth) * outHeight);
	uint8_t *o = out;
	for (int y = 0; y < outHeight; y++) {
		const uint8_t *row = in + static_cast<int64_t>(y) * 2 * rowBytes;
		for (int x = 0; x < outWidth; x++, row += 8, o += 4) {
			for (int c = 0; c < 4; c++) {
				// The average is cut, not rounded: 10, 11, 11, 11 add up to 43 and give 10.
				o[c] = static_cast<uint8_t>((row[c] + row[c + 4] + row[rowBytes + c] + row[rowBytes + c + 4]) >> 2);
			}
		}
	}
	// Averaging mixes inner texels into the edge, so the border is put back afterwards.
	if (preserveBorder) {
		R_FillBorderTexels(out, outWidth, outHeight, border);
	}
	return out;
}

// Halves all three sides by averaging blocks of 2 x 2 x 2 texels. A single slice goes to R_MipMap;
// while there are more, width and height must both be above 1.
uint8_t *R_MipMap3D(const uint8_t *in, int width, int height, int depth, bool preserveBorder) {
	if (depth == 1) {
		return R_MipMap(in, width, height, preserveBorder);
	}
	if (width <= 1 || height <= 1) {
		axLib::common->FatalError("R_MipMap3D called with size %i,%i,%i", width, height, depth);
	}
	uint8_t border[4];
	std::memcpy(border, in, 4);

	const int64_t rowBytes = static_cast<int64_t>(width) * 4;
	const int64_t planeBytes = rowBytes * height;
	const int outWidth = width / 2;
	const int outHeight = height / 2;
	const int outDepth = depth / 2;
	uint8_t *out = AllocTexels(static_cast<int64_t>(outWidth) * outHeight * outDepth);
	uint8_t *o = out;
	for (int z = 0; z < outDepth; z++) {
		for (int y = 0; y < outHeight; y++) {
			const uint8_t *t = in + z * 2 * planeBytes + y * 2 * rowBytes;
			for (int x = 0; x < outWidth; x++, t += 8, o += 4) {
				for (int c = 0; c < 4; c++) {
					const uint8_t *p = t + c;
					o[c] = static_cast<uint8_t>((p[0] + p[4] + p[rowBytes] + p[rowBytes + 4] + p[planeBytes] +
						p[planeBytes + 4] + p[planeBytes + rowBytes] + p[planeBytes + rowBytes + 4]) >> 3);
				}
			}
		}
	}
	if (preserveBorder) {
		R_FillBorderTexels3D(out, outWidth, outHeight, outDepth, border);
	}
	return out;
}

// Each output texel is the mean of four source texels, taken at a quarter and three quarters of
// its span in both directions. Sizes over RESAMPLE_MAX_SIZE are cut without notice, and the buffer
// has the cut size, so the caller must apply the same limit to know its dimensions.
uint8_t *R_ResampleTexture(const uint8_t *in, int inWidth, int inHeight, int outWidth, int outHeight) {
	if (outWidth > RESAMPLE_MAX_SIZE) {
		outWidth = RESAMPLE_MAX_SIZE;
	}
	if (outHeight > RESAMPLE_MAX_SIZE) {
		outHeight = RESAMPLE_MAX_SIZE;
	}
	int p1[RESAMPLE_MAX_SIZE];
	int p2[RESAMPLE_MAX_SIZE];
	// Column positions are 16.16 fixed point, with a 64-bit product so that wide images don't
	// overflow. From 4 to 2 columns the step is 131072: p1 gets columns 0 and 2, p2 gets 1 and 3,
	// each stored as a byte offset.
	const uint32_t step = static_cast<uint32_t>(static_cast<uint64_t>(inWidth) * 65536 / outWidth);
	uint32_t frac = step >> 2;
	for (int i = 0; i < outWidth; i++, frac += step) {
		p1[i] = static_cast<int>(frac >> 16) * 4;
	}
	frac = 3 * (step >> 2);
	for (int i = 0; i < outWidth; i++, frac += step) {
		p2[i] = static_cast<int>(frac >> 16) * 4;
	}

	uint8_t *out = AllocTexels(static_cast<int64_t>(outWidth) * outHeight);
	uint8_t *o = out;
	const float ratio = static_cast<float>(inHeight) / static_cast<float>(outHeight);
	const int64_t rowBytes = static_cast<int64_t>(inWidth) * 4;
	for (int i = 0; i < outHeight; i++) {
		// Rows follow the same pattern in floating point: from 4 to 2 rows, output row 0 reads
		// rows 0 and 1, and output row 1 reads rows 2 and 3.
		const uint8_t *row1 = in + rowBytes * static_cast<int>((i + 0.25f) * ratio);
		const uint8_t *row2 = in + rowBytes * static_cast<int>((i + 0.75f) * ratio);
		for (int j = 0; j < outWidth; j++, o += 4) {
			const uint8_t *a = row1 + p1[j];
			const uint8_t *b = row1 + p2[j];
			const uint8_t *c = row2 + p1[j];
			const uint8_t *d = row2 + p2[j];
			for (int k = 0; k < 4; k++) {
				o[k] = static_cast<uint8_t>((a[k] + b[k] + c[k] + d[k]) >> 2);
			}
		}
	}
	return out;
}

// Copies one source texel for each output texel without blending, so no new colours appear.
uint8_t *R_PointSampleResize(const uint8_t *in, int inWidth, int inHeight, int outWidth, int outHeight) {
	uint8_t *out = AllocTexels(static_cast<int64_t>(outWidth) * outHeight);
	const int64_t rowBytes = static_cast<int64_t>(inWidth) * 4;
	uint8_t *o = out;
	for (int i = 0; i < outHeight; i++) {
		const int sourceRow = static_cast<int>((1.0 / outHeight) * inHeight * (i + 0.25));
		const uint8_t *row = in + rowBytes * sourceRow;
		for (int j = 0; j < outWidth; j++, o += 4) {
			// The division comes before the factor 4, so the offset always falls on a whole texel:
			// from 4 to 8 columns, j = 5 gives 20 / 8 = 2 and byte 8.
			std::memcpy(o, row + static_cast<int64_t>(j) * inWidth / outWidth * 4, 4);
		}
	}
	return out;
}

// Corners are written twice with the same colour, and images one texel wide or high work, their
// opposite edges being the same texels.
void R_FillBorderTexels(uint8_t *data, int width, int height, const uint8_t colour[4]) {
	const int64_t rowBytes = static_cast<int64_t>(width) * 4;
	for (int y = 0; y < height; y++) {
		SetTexel(data + y * rowBytes, colour);
		SetTexel(data + y * rowBytes + (width - 1) * 4, colour);
	}
	for (int x = 0; x < width; x++) {
		SetTexel(data + x * 4, colour);
		SetTexel(data + (height - 1) * rowBytes + x * 4, colour);
	}
}

void R_FillBorderTexels3D(uint8_t *data, int width, int height, int depth, const uint8_t colour[4]) {
	const int64_t planeTexels = static_cast<int64_t>(width) * height;
	for (int z = 0; z < depth; z++) {
		uint8_t *plane = data + z * planeTexels * 4;
		// The first and last slices are faces of the volume and are filled completely; slices
		// between them only get their outline.
		if (z == 0 || z == depth - 1) {
			for (int64_t t = 0; t < planeTexels; t++) {
				SetTexel(plane + t * 4, colour);
			}
		} else {
			R_FillBorderTexels(plane, width, height, colour);
		}
	}
}

// Swaps whole texels as 32-bit values in place, so data must be aligned for that. The middle
// column of an odd width stays where it is.
void R_HorizontalFlip(uint8_t *data, int width, int height) {
	uint32_t *texels = reinterpret_cast<uint32_t *>(data);
	for (int y = 0; y < height; y++) {
		uint32_t *row = texels + static_cast<int64_t>(y) * width;
		for (int x = 0; x < width / 2; x++) {
			const uint32_t t = row[x];
			row[x] = row[width - 1 - x];
			row[width - 1 - x] = t;
		}
	}
}

// Rows trade places from the outside in; stopping at half the height keeps them from being swapped
// back.
void R_VerticalFlip(uint8_t *data, int width, int height) {
	uint32_t *texels = reinterpret_cast<uint32_t *>(data);
	for (int y = 0; y < height / 2; y++) {
		uint32_t *top = texels + static_cast<int64_t>(y) * width;
		uint32_t *bottom = texels + static_cast<int64_t>(height - 1 - y) * width;
		for (int x = 0; x < width; x++) {
			const uint32_t t = top[x];
			top[x] = bottom[x];
			bottom[x] = t;
		}
	}
}

// The image must be square, as rows and columns trade places within the same buffer. Texels A B /
// C D become A C / B D. Reading from a copy keeps the loop from fetching texels it has already
// overwritten.
void R_TransposePixels(uint8_t *data, int size) {
	const int64_t count = static_cast<int64_t>(size) * size;
	uint32_t *copy = static_cast<uint32_t *>(R_StaticAlloc(static_cast<int>(count * 4)));
	std::memcpy(copy, data, count * 4);
	uint32_t *texels = reinterpret_cast<uint32_t *>(data);
	for (int y = 0; y < size; y++) {
		for (int x = 0; x < size; x++) {
			texels[y * size + x] = copy[x * size + y];
		}
	}
	R_StaticFree(copy);
}
