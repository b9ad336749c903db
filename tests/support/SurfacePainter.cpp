// Painting a surface's tile into its colour, normal, specular and glow images, and its noise.
#include "tests/support/SurfacePainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/support/ImageFileWriter.h"

namespace {

// Each step can be undone, so different inputs never share a result; zero stays zero.
uint32_t Hash(uint32_t x) {
	x ^= x >> 16;
	x *= 0x7feb352du;
	x ^= x >> 15;
	x *= 0x846ca68bu;
	x ^= x >> 16;
	return x;
}

// The remainder takes the sign of i, so a negative one is moved up: -1 of 4 gives 3. n must be
// positive.
int Modulo(int i, int n) {
	const int m = i % n;
	return m < 0 ? m + n : m;
}

// Clamping first keeps the cast in range; the added half rounds to nearest, so 0.5 gives 128.
uint8_t Byte(float v) {
	return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

axSurfaceTexel SurfaceTexel(float r, float g, float b, float height, float gloss, float glow) {
	return axSurfaceTexel{r, g, b, height, gloss, glow};
}

// Hashing again after each coordinate makes (i, j) differ from (j, i). The top 24 bits fit a float
// exactly, giving 0 to 1 with both ends included.
float axTileNoise::Cell(int i, int j, uint32_t salt) const {
	const uint32_t h = Hash(Hash(Hash(seed ^ salt * 0x9e3779b9u) + static_cast<uint32_t>(i)) + static_cast<uint32_t>(j));
	return static_cast<float>(h >> 8) / 16777215.0f;
}

// The cell size is adjusted so that a whole number of cells spans the tile, or the noise would not
// meet itself at the edges: a height of 64 with cells of 12 gives 5 cells of 12.8.
float axTileNoise::At(float u, float v, float cellU, float cellV) const {
	const int nu = std::max(1, static_cast<int>(std::lround(width / cellU)));
	const int nv = std::max(1, static_cast<int>(std::lround(height / cellV)));
	const float x = u / width * static_cast<float>(nu), y = v / height * static_cast<float>(nv);
	const int i = static_cast<int>(std::floor(x)), j = static_cast<int>(std::floor(y));
	const float fx = axPaint::Smooth(0.0f, 1.0f, x - static_cast<float>(i));
	const float fy = axPaint::Smooth(0.0f, 1.0f, y - static_cast<float>(j));
	// The octave's cell size is its salt, so that octaves do not line up.
	const uint32_t salt = static_cast<uint32_t>(nu * 7919 + nv);
	// Wrapping makes the last cell blend into the first, and lets callers pass shifted coordinates
	// beyond the tile.
	const auto corner = [&](int di, int dj) { return Cell(Modulo(i + di, nu), Modulo(j + dj, nv), salt); };
	return axPaint::Mix(axPaint::Mix(corner(0, 0), corner(1, 0), fx), axPaint::Mix(corner(0, 1), corner(1, 1), fx), fy);
}

// Dividing by the summed weights (1.75 for three octaves) keeps the result within 0 to 1. At least
// one octave is needed, or this divides zero by zero.
float axTileNoise::Fractal(float u, float v, float cell, int octaves) const {
	float sum = 0.0f, weight = 1.0f, total = 0.0f;
	for (int o = 0; o < octaves; o++) {
		sum += At(u, v, cell) * weight;
		total += weight;
		weight *= 0.5f;
		cell *= 0.5f;
	}
	return sum / total;
}

axSurfaceImages PaintSurface(
	const axSurfaceFunction &surface, float width, float height, float texelsPerUnit, int glossShrink) {
	const int w = static_cast<int>(std::lround(width * texelsPerUnit));
	const int h = static_cast<int>(std::lround(height * texelsPerUnit));
	axTestPicture diffuse, heights;
	diffuse.width = heights.width = w;
	diffuse.height = heights.height = h;
	std::vector<float> gloss(static_cast<size_t>(w * h));
	std::vector<float> glow(static_cast<size_t>(w * h * 3));
	bool glows = false;
	const float step = 1.0f / texelsPerUnit;
	for (int y = 0; y < h; y++) {
		for (int x = 0; x < w; x++) {
			axSurfaceTexel sum;
			sum.r = sum.g = sum.b = sum.height = sum.gloss = sum.glow = 0.0f;
			for (int s = 0; s < 4; s++) {
				// Four samples lie at the quarter points of the texel: at two texels a unit, texel
				// 0 is sampled at 0.125 and 0.375 each way.
				const float u = (static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(s & 1)) * step;
				const float v = (static_cast<float>(y) + 0.25f + 0.5f * static_cast<float>(s >> 1)) * step;
				const axSurfaceTexel t = surface(u, v);
				sum.r += t.r;
				sum.g += t.g;
				sum.b += t.b;
				sum.height += t.height;
				sum.gloss += t.gloss;
				sum.glow += t.glow;
				// Colour is multiplied by glow per sample, so an unlit sample adds none of its
				// colour to the light.
				glow[static_cast<size_t>((y * w + x) * 3)] += t.r * t.glow / 4;
				glow[static_cast<size_t>((y * w + x) * 3 + 1)] += t.g * t.glow / 4;
				glow[static_cast<size_t>((y * w + x) * 3 + 2)] += t.b * t.glow / 4;
				glows = glows || t.glow > 0.0f;
			}
			diffuse.rgba.insert(diffuse.rgba.end(), {Byte(sum.r / 4), Byte(sum.g / 4), Byte(sum.b / 4), 255});
			const uint8_t level = Byte(sum.height / 4);
			heights.rgba.insert(heights.rgba.end(), {level, level, level, 255});
			gloss[static_cast<size_t>(y * w + x)] = sum.gloss / 4;
		}
	}
	// The specular and glow maps: each texel the mean of its block.
	const auto shrunk = [&](const std::vector<float> &values, int channels) {
		axTestPicture picture;
		// The division drops any remainder, so texels beyond the last whole block are left out. A
		// 512 wide map shrunk by 4 is 128 wide.
		picture.width = w / glossShrink;
		picture.height = h / glossShrink;
		for (int y = 0; y < picture.height; y++) {
			for (int x = 0; x < picture.width; x++) {
				uint8_t texel[3];
				for (int c = 0; c < channels; c++) {
					float sum = 0.0f;
					for (int j = 0; j < glossShrink; j++) {
						for (int i = 0; i < glossShrink; i++) {
							sum += values[static_cast<size_t>(((y * glossShrink + j) * w + x * glossShrink + i) * channels + c)];
						}
					}
					texel[c] = Byte(sum / static_cast<float>(glossShrink * glossShrink));
				}
				// With one channel only texel[0] has been set, so it is repeated for green and
				// blue.
				const uint8_t g = texel[channels > 1 ? 1 : 0], b = texel[channels > 1 ? 2 : 0];
				picture.rgba.insert(picture.rgba.end(), {texel[0], g, b, 255});
			}
		}
		return picture;
	};
	axSurfaceImages images = {MakeTGA(diffuse, 2, 24, true), MakeTGA(heights, 3, 8, true),
		MakeTGA(shrunk(gloss, 1), 3, 8, true), ""};
	// Without a glowing sample the string stays empty, which surface_data takes as no glow file to
	// write.
	if (glows) {
		images.glow = MakeTGA(shrunk(glow, 3), 2, 24, true);
	}
	return images;
}

namespace axPaint {

float Wrap(float u, float period) {
	const float m = std::fmod(u, period);
	return m < 0.0f ? m + period : m;
}

// The distance to the nearest multiple of the period, at most half of it: 127 with period 128
// gives 1.
float ToLine(float u, float period) {
	const float m = Wrap(u, period);
	return std::min(m, period - m);
}

// The edges must differ, as their difference is the divisor. The slope is zero at both ends, so
// ramps join flat areas without a crease.
float Smooth(float edge0, float edge1, float x) {
	const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
	return t * t * (3.0f - 2.0f * t);
}

float Mix(float a, float b, float t) {
	return a + (b - a) * t;
}

// Positive inside, the distance to the nearest side; outside, minus the largest overshoot.
float Inside(float u, float v, float u0, float v0, float u1, float v1) {
	return std::min(std::min(u - u0, u1 - u), std::min(v - v0, v1 - v));
}

// There is a groove at zero as well as at each multiple, so a huge period leaves a single one, as
// Wall does with 1000.
float Grooves(float u, float period, float width, float bevel) {
	return 1.0f - Smooth(width * 0.5f, width * 0.5f + bevel, ToLine(u, period));
}

// The height of a unit hemisphere: 0.87 at half the radius. The rim test also keeps the root's
// argument positive.
float Dome(float u, float v, float cu, float cv, float radius) {
	const float du = (u - cu) / radius, dv = (v - cv) / radius;
	const float r2 = du * du + dv * dv;
	return r2 >= 1.0f ? 0.0f : std::sqrt(1.0f - r2);
}

// u + v is constant along a diagonal. With period 8 and soft 0.04 the value rises from 3.68 to 4,
// holds to 7.68 and is back at 0 by 8, so it meets the next period evenly.
float Stripes(float u, float v, float period, float soft) {
	const float m = Wrap(u + v, period) / period;
	return Smooth(0.5f - soft, 0.5f, m) * (1.0f - Smooth(1.0f - soft, 1.0f, m));
}

}  // namespace axPaint
