// The two codebooks of a RoQ frame: built from the badly coded cells (or
// read from the cache beside the picture), quantised to the file's YCbCr
// block and turned back into what a player draws from that block.
#include <cstring>
#include <vector>

#include "framework/Common.h"
#include "framework/filesystem/File.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/core/Lib.h"
#include "lib/core/SafePath.h"
#include "tools/roq/RoqEncoder.h"
#include "tools/roq/RoqImage.h"

namespace {

uint8_t LumaByte(float y) {
	if (y < -0.5f) {
		return 0;
	}
	const float rounded = y + 0.5f;
	return static_cast<uint8_t>(rounded < 255.0f ? rounded : 255.0f);
}

// One chroma byte from a sum over four pixels.
uint8_t ChromaByte(float sum) {
	if (sum < -514.0f) {
		return 0;
	}
	if (sum > 506.0f) {
		return 255;
	}
	return static_cast<uint8_t>(sum * 0.25f + 128.5f);
}

double Clamp255(double value) {
	return value < 0.0 ? 0.0 : (value > 255.0 ? 255.0 : value);
}

// The quadrant q of a 4 x 4 entry as a 2 x 2 vector: its four pixels in
// row order, components per pixel as the entry has them.
void QuadrantPixels(const double *entry4, int q, int components, double *out) {
	const int x0 = (q & 1) * 2;
	const int y0 = (q >> 1) * 2;
	for (int p = 0; p < 4; p++) {
		const double *pixel = entry4 + ((y0 + (p >> 1)) * 4 + x0 + (p & 1)) * components;
		for (int c = 0; c < components; c++) {
			out[p * components + c] = pixel[c];
		}
	}
}

// The cache, when it is as new as the picture and whole.
bool ReadCache(const char *name, int32_t pictureTime, uint8_t *block, int bytes) {
	if (!IsSafeRelativePath(name)) {
		return false;
	}
	axFile *file = axLib::fileSystem->OpenFileRead(name, true, nullptr);
	if (!file) {
		return false;
	}
	const bool current = file->Timestamp() >= pictureTime;
	const bool whole = current && file->Read(block, bytes) == bytes;
	axLib::fileSystem->CloseFile(file);
	return whole;
}

void WriteCache(const char *name, const uint8_t *block) {
	axFile *file = IsSafeRelativePath(name) ? axLib::fileSystem->OpenFileWrite(name, "fs_savepath") : nullptr;
	if (!file) {
		axLib::common->Printf("segment: cannot write %s\n", name);
		return;
	}
	axLib::common->Printf("made up %d entries\n", ROQ_CODEBOOK_BYTES);
	file->Write(block, ROQ_CODEBOOK_BYTES);
	axLib::fileSystem->CloseFile(file);
	axLib::common->Printf("finished write\n");
}

} // namespace

void axRoqCodec::quantiseCodebooks(uint8_t *block) const {
	const int components = dim2 / 4;
	for (int e = 0; e < 256; e++) {
		const double *entry = codebook2[e];
		uint8_t *out = block + e * 6;
		float rs = 0.0f, gs = 0.0f, bs = 0.0f;
		for (int p = 0; p < 4; p++) {
			const float r = static_cast<float>(entry[p * components]);
			const float g = static_cast<float>(entry[p * components + 1]);
			const float b = static_cast<float>(entry[p * components + 2]);
			out[p] = LumaByte(0.299f * r + 0.587f * g + 0.114f * b);
			rs += r;
			gs += g;
			bs += b;
		}
		out[4] = ChromaByte(-0.16874f * rs - 0.33126f * gs + 0.5f * bs);
		out[5] = ChromaByte(0.5f * rs - 0.41869f * gs - 0.08131f * bs);
	}
	// Each quadrant of a 4 x 4 entry names its nearest 2 x 2 entry.
	const int components4 = dim4 / 16;
	for (int e = 0; e < 256; e++) {
		for (int q = 0; q < 4; q++) {
			double quadrant[16];
			QuadrantPixels(codebook4[e], q, components4, quadrant);
			uint8_t vector[16];
			for (int c = 0; c < dim2; c++) {
				vector[c] = static_cast<uint8_t>(quadrant[c] + 0.5);
			}
			block[ROQ_CODEBOOK4_OFFSET + e * 4 + q] = static_cast<uint8_t>(nearestEntry(vector, dim2, codebook2));
		}
	}
}

void axRoqCodec::decodeCodebooks(const uint8_t *block) {
	dropSearches();
	const int components = dim2 / 4;
	for (int e = 0; e < 256; e++) {
		const uint8_t *in = block + e * 6;
		const double u = in[4] - 128.0;
		const double v = in[5] - 128.0;
		double *entry = codebook2[e];
		for (int p = 0; p < 4; p++) {
			const double y = in[p];
			entry[p * components] = Clamp255(y + 1.402 * v);
			entry[p * components + 1] = Clamp255(y - (0.34414 * u + 0.71414 * v));
			entry[p * components + 2] = Clamp255(y + 1.772 * u);
			if (components == 4) {
				entry[p * components + 3] = 255.0;
			}
		}
	}
	const int components4 = dim4 / 16;
	for (int e = 0; e < 256; e++) {
		double *entry4 = codebook4[e];
		for (int q = 0; q < 4; q++) {
			const double *entry2 = codebook2[block[ROQ_CODEBOOK4_OFFSET + e * 4 + q]];
			const int x0 = (q & 1) * 2;
			const int y0 = (q >> 1) * 2;
			for (int p = 0; p < 4; p++) {
				double *pixel = entry4 + ((y0 + (p >> 1)) * 4 + x0 + (p & 1)) * components4;
				for (int c = 0; c < components4; c++) {
					pixel[c] = entry2[p * components + c];
				}
			}
		}
	}
}

void axRoqCodec::segment() {
	axStr cacheName;
	axStr::Format(cacheName, "%s.cb", roqEncoder->currentFilename());
	std::vector<uint8_t> block(ROQ_CODEBOOK_BLOCK, 0);
	axLib::common->Printf("trying %s\n", cacheName.Text());

	const int cacheBytes = inRGBMode() ? ROQ_CODEBOOK_BYTES : 3584;
	dropSearches();
	if (!ReadCache(cacheName.Text(), currentImage->getTimestamp(), block.data(), cacheBytes)) {
		axLib::common->Printf("failed....\n");
		std::fill(block.begin(), block.end(), 0);
		axLib::common->Printf("segment: making %s\n", cacheName.Text());
		for (int e = 0; e < 256; e++) {
			std::memset(codebook2[e], 0, 16 * sizeof(double));
			std::memset(codebook4[e], 0, 64 * sizeof(double));
		}

		// The 4 x 4 blocks of the 8 x 8 cells coded worst, weighted by their error.
		const int components = dim4 / 16;
		std::vector<uint8_t> vectors;
		std::vector<float> weights;
		uint8_t pixels[8 * 8 * 4];
		for (int i = 0; i < numQuadCels; i++) {
			const roqQuadCel_t &cel = cels[i];
			if (cel.size != 8 || cel.rmse < 12.0f) {
				continue;
			}
			getCelPixels(pixels, 8, cel.xat, cel.yat, currentImage);
			for (int q = 0; q < 4; q++) {
				for (int y = 0; y < 4; y++) {
					for (int x = 0; x < 4; x++) {
						const uint8_t *pixel = pixels + (((q >> 1) * 4 + y) * 8 + (q & 1) * 4 + x) * 4;
						vectors.insert(vectors.end(), pixel, pixel + components);
					}
				}
				weights.push_back(cel.rmse == ROQ_UNTRIED ? 1.0f : cel.rmse);
			}
		}
		const int count4 = static_cast<int>(weights.size());
		axLib::common->Printf("segment: %d 4x4 cels to vq\n", count4);
		VQ(count4, dim4, vectors.data(), weights.data(), codebook4, true);

		// The quadrants of the 4 x 4 entries train the 2 x 2 codebook.
		std::vector<uint8_t> quadrants(static_cast<size_t>(1024 * dim2));
		std::vector<float> quadrantWeights(1024, 1.0f);
		for (int e = 0; e < 256; e++) {
			for (int q = 0; q < 4; q++) {
				double quadrant[16];
				QuadrantPixels(codebook4[e], q, components, quadrant);
				for (int c = 0; c < dim2; c++) {
					quadrants[static_cast<size_t>((e * 4 + q) * dim2 + c)] = static_cast<uint8_t>(quadrant[c]);
				}
			}
		}
		axLib::common->Printf("segment: %d 2x2 cels to vq\n", 1024);
		VQ(1024, dim2, quadrants.data(), quadrantWeights.data(), codebook2, false);

		quantiseCodebooks(block.data());
		// Without the cache the next encode builds again; this frame has its block.
		WriteCache(cacheName.Text(), block.data());
	}
	decodeCodebooks(block.data());
	// The codebooks stay as decoded for the rest of the frame.
	search2.Build(codebook2, dim2, dim2 / 4);
	search4.Build(codebook4, dim4, dim4 / 16);
	roqEncoder->copyCodebook(block.data());
}
