// Height-map import: a square grid of heights turned into a mesh and a
// grey preview image.
#include <climits>
#include <cmath>
#include <cstring>

#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/core/Swap.h"
#include "lib/math/Math.h"
#include "renderer/image/ImageFiles.h"
#include "renderer/RenderMemory.h"
#include "renderer/models/ModelStatic.h"
#include "renderer/models/import/ImportFile.h"
#include "renderer/trisurf/TriSurf.h"

namespace {

// A grey pixel per sample, the lowest black and the highest white; equal
// samples are all black.
void WritePreview(const char *fileName, const float *samples, int numSamples, int size, float min, float max) {
	const float scale = max > min ? 255.0f / (max - min) : 0.0f;
	uint8_t *pixels = static_cast<uint8_t *>(R_StaticAlloc(numSamples * 4 + 4));
	for (int i = 0; i < numSamples; i++) {
		const uint8_t grey = static_cast<uint8_t>(axMath::TruncateToInt((samples[i] - min) * scale));
		pixels[i * 4 + 0] = grey;
		pixels[i * 4 + 1] = grey;
		pixels[i * 4 + 2] = grey;
		pixels[i * 4 + 3] = 255;
	}
	axStr imageName = fileName;
	imageName.StripFileExtension();
	imageName += ".tga";
	R_WriteTGA(imageName.Text(), pixels, size, size, false);
	R_StaticFree(pixels);
}

}  // namespace

// A square grid of big-endian heights: the part rising above 1.0 becomes one
// regular mesh, and the whole grid a grey preview image.
bool axRenderModelStatic::ImportFLTHeightmap(const char *fileName) {
	const importFile_t file(fileName);
	if (!file.Read()) {
		return false;
	}
	const int length = file.length;
	const int size = axMath::TruncateToInt(std::sqrt(length * 0.25f));
	const int numSamples = length / 4;
	float *samples = static_cast<float *>(file.data);
	float min = 9999999.0f, max = -9999999.0f;
	for (int i = 0; i < numSamples; i++) {
		// Swapped as bits: a swapped float need not be a number.
		int32_t bits;
		std::memcpy(&bits, &samples[i], 4);
		bits = SwapBigLong(bits);
		float h;
		std::memcpy(&h, &bits, 4);
		if (h == -9999.0f) {
			h = 0.0f;
		}
		samples[i] = h;
		min = h < min ? h : min;
		max = h > max ? h : max;
	}
	WritePreview(fileName, samples, numSamples, size, min, max);

	const auto counts = [&](int row, int col) { return samples[row * size + col] > 1.0f; };
	int left = size, right = 0, top = size, bottom = 0;
	for (int r = 0; r < size; r++) {
		for (int c = 0; c < size; c++) {
			if (counts(r, c)) {
				left = c < left ? c : left;
				top = r < top ? r : top;
				if (c >= 1) {
					right = c > right ? c : right;
				}
				if (r >= 1) {
					bottom = r > bottom ? r : bottom;
				}
			}
		}
	}
	if (left >= size) {
		axLib::common->Printf("ImportFLTHeightmap: %s has no height above 1.0\n", fileName);
		return false;
	}
	const int cols = right - left + 1;
	const int rows = bottom - top + 1;
	const int64_t numVerts = static_cast<int64_t>(cols) * rows;
	const int64_t numIndexes = static_cast<int64_t>(cols - 1) * (rows - 1) * 6;
	if (numIndexes * static_cast<int64_t>(sizeof(int32_t)) > INT_MAX ||
		numVerts * static_cast<int64_t>(sizeof(axDrawVert)) > INT_MAX) {
		axLib::common->Printf("ImportFLTHeightmap: %s is too large\n", fileName);
		return false;
	}
	srfTriangles_t *tri = R_AllocStaticTriSurf();
	R_AllocStaticTriSurfVerts(tri, static_cast<int>(numVerts));
	R_AllocStaticTriSurfIndexes(tri, static_cast<int>(numIndexes));
	fastLoad = true;
	// A strip one sample wide has texture coordinate 0 across it.
	const float sStep = cols > 1 ? 1.0f / (cols - 1) : 0.0f;
	const float tStep = rows > 1 ? 1.0f / (rows - 1) : 0.0f;
	for (int j = 0; j < rows; j++) {
		for (int i = 0; i < cols; i++) {
			axDrawVert &v = tri->verts[j * cols + i];
			std::memset(static_cast<void *>(&v), 0, sizeof(v));
			v.xyz = axVec3(10.0f * i, -10.0f * j, samples[(top + j) * size + left + i]);
			v.st.x = i * sStep;
			v.st.y = rows > 1 ? 1.0f - j * tStep : 0.0f;
		}
	}
	tri->numVerts = static_cast<int>(numVerts);
	for (int j = 0; j < rows - 1; j++) {
		for (int i = 0; i < cols - 1; i++) {
			const int v = j * cols + i;
			const int order[6] = {v, v + 1, v + cols + 1, v, v + cols + 1, v + cols};
			for (int k : order) {
				tri->indexes[tri->numIndexes++] = k;
			}
		}
	}
	AddSurface({0, declManager->FindMaterial("_default"), tri});
	return true;
}
