// Painting the vorn's hide of scales and its amber eyes.
#include "tests/support/VornSkin.h"

#include <algorithm>
#include <cmath>

using namespace axPaint;

namespace {

const float PI = 3.14159265f;
// Scales along each side of a face.
const int SCALES = 9;

// The nearest and second nearest of the jittered points of a grid of cells
// over the tile (one point a cell), wrapping at the edges; the nearest's
// cell in `cell`.
void Cells(const axTileNoise &n, float u, float v, float &first, float &second, int cell[2]) {
	const float size = 1.0f / SCALES;
	const int ci = static_cast<int>(std::floor(u / size)), cj = static_cast<int>(std::floor(v / size));
	first = second = 10.0f;
	for (int dj = -1; dj <= 1; dj++) {
		for (int di = -1; di <= 1; di++) {
			const int i = ci + di, j = cj + dj;
			const int wi = (i % SCALES + SCALES) % SCALES, wj = (j % SCALES + SCALES) % SCALES;
			// Rows offset by half a scale, as scales lie.
			const float pu = (static_cast<float>(i) + 0.5f * static_cast<float>(wj & 1) + 0.25f + 0.5f * n.Cell(wi, wj, 1)) * size;
			const float pv = (static_cast<float>(j) + 0.25f + 0.5f * n.Cell(wi, wj, 2)) * size;
			const float d = std::hypot(u - pu, (v - pv) * 1.2f);
			if (d < first) {
				second = first;
				first = d;
				cell[0] = wi;
				cell[1] = wj;
			} else if (d < second) {
				second = d;
			}
		}
	}
}

axSurfaceTexel Hide(const axTileNoise &n, float u, float v) {
	float first, second;
	int cell[2] = {0, 0};
	Cells(n, u, v, first, second, cell);
	const float size = 1.0f / SCALES;
	// Between scales a dark crease; each scale domed, lighter at its middle.
	const float crease = 1.0f - Smooth(0.0f, 0.006f, second - first);
	const float dome = 1.0f - Smooth(0.0f, 0.7f * size, first);
	const float tint = n.Cell(cell[0], cell[1], 3);
	// Bands across the face, wavering.
	const float wave = 0.08f * (n.Fractal(u, v, 0.25f, 3) - 0.5f);
	// A few scales in each band keep the hide's olive.
	const float band = Smooth(0.45f, 0.65f, std::sin(2.0f * PI * (v * 2.0f + wave))) * Smooth(0.15f, 0.25f, tint);
	float r = 0.27f + 0.14f * dome + 0.05f * tint, g = 0.36f + 0.14f * dome + 0.05f * tint, b = 0.17f + 0.06f * dome;
	r = Mix(r, 0.66f + 0.1f * dome, band);
	g = Mix(g, 0.38f + 0.08f * dome, band);
	b = Mix(b, 0.08f, band);
	const float shade = 1.0f - 0.55f * crease;
	float height = 0.4f + 0.4f * dome - 0.3f * crease;
	float gloss = (0.25f + 0.3f * dome) * (1.0f - crease);
	// The seam along the face's edges: the plates of the hide meet there.
	const float edge = std::min(std::min(u, 1.0f - u), std::min(v, 1.0f - v));
	const float seam = 1.0f - Smooth(0.015f, 0.05f, edge);
	const float dark = shade * (1.0f - 0.7f * seam);
	return SurfaceTexel(r * dark, g * dark, b * dark, Mix(height, 0.1f, seam), gloss * (1.0f - seam));
}

// An amber eye round a black slit, glassy all over.
axSurfaceTexel Eye(float u, float v) {
	const float du = u - 0.5f, dv = v - 0.5f;
	const float r = std::hypot(du, dv) / 0.5f;
	const float slit = 1.0f - Smooth(0.05f, 0.09f, std::fabs(du) / std::max(0.05f, 1.0f - 4.0f * dv * dv));
	const float rim = Smooth(0.75f, 1.0f, r);
	const float dark = std::max(slit, rim);
	return SurfaceTexel(Mix(Mix(1.0f, 0.55f, r * r), 0.02f, dark), Mix(Mix(0.78f, 0.30f, r * r), 0.02f, dark),
		Mix(0.10f, 0.02f, dark), 0.8f - 0.3f * rim, 0.9f);
}

}  // namespace

axSurfaceImages VornSkin() {
	const axTileNoise noise(21, 1.0f, 1.0f);
	return PaintSurface([noise](float u, float v) { return Hide(noise, u, v); }, 1.0f, 1.0f, 256.0f, 2);
}

axSurfaceImages VornEyes() {
	return PaintSurface(Eye, 1.0f, 1.0f, 64.0f, 1);
}
