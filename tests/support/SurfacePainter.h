// Surfaces painted as functions of the place on them, and the images made from them.
#ifndef VORN3_TESTS_SUPPORT_SURFACEPAINTER_H
#define VORN3_TESTS_SUPPORT_SURFACEPAINTER_H

#include <cstdint>
#include <functional>
#include <string>

// What a surface is at one point: its colour (0 to 1 a channel), its height
// (0 deep to 1 high, for the height map the normals are made from), its
// gloss (0 dull to 1 mirror-bright, for the specular map) and how much of
// its colour it gives off unlit.
struct axSurfaceTexel {
	float r = 0.5f, g = 0.5f, b = 0.5f;
	float height = 0.5f;
	float gloss = 0.0f;
	float glow = 0.0f;
};
axSurfaceTexel SurfaceTexel(float r, float g, float b, float height, float gloss, float glow = 0.0f);

// A surface painted as a function of the place on it, in the surface's own
// units across a tile that repeats; every pattern built from the helpers
// below repeats with the tile, so the images tile without seams.
using axSurfaceFunction = std::function<axSurfaceTexel(float u, float v)>;

// Tiling value noise of a fixed seed: smooth noise from 0 to 1 over cells of
// the given size, the tile's sides whole numbers of cells.
class axTileNoise {
public:
	axTileNoise(uint32_t seed, float width, float height) : seed(seed), width(width), height(height) {}
	// One octave: cells of the size, or of one size along u and another
	// along v (streaks and grain).
	float At(float u, float v, float cell) const { return At(u, v, cell, cell); }
	float At(float u, float v, float cellU, float cellV) const;
	// Octaves of halving cells, each half as strong, from 0 to 1.
	float Fractal(float u, float v, float cell, int octaves) const;
	// A hash of a whole-numbered place, from 0 to 1: one value per panel,
	// rivet or spot.
	float Cell(int i, int j, uint32_t salt = 0) const;

private:
	uint32_t seed;
	float width, height;
};

// The images of a surface: the diffuse map (24-bit colour), the height map
// and the specular map (8-bit grey), each TGA, and the glow map (24-bit)
// when some of it glows, empty otherwise. The tile of `width` by `height`
// units is sampled at `texelsPerUnit`, four samples a texel; the specular
// and glow maps are shrunk `glossShrink` times along each side (they change
// slowly).
struct axSurfaceImages {
	std::string diffuse;
	std::string height;
	std::string specular;
	std::string glow;
};
axSurfaceImages PaintSurface(
	const axSurfaceFunction &surface, float width, float height, float texelsPerUnit, int glossShrink = 1);

// Shapes, each a weight from 0 to 1 across its edge.
namespace axPaint {
// u wrapped into [0, period).
float Wrap(float u, float period);
// The distance from u to the nearest multiple of the period.
float ToLine(float u, float period);
// 0 below edge0, 1 above edge1, smooth between.
float Smooth(float edge0, float edge1, float x);
float Mix(float a, float b, float t);
// How far inside a box (u0, v0) - (u1, v1) the point lies: negative
// outside, the distance to its nearest edge inside.
float Inside(float u, float v, float u0, float v0, float u1, float v1);
// A groove of the width along lines every period: 1 in its middle, 0 off
// it, softened over the bevel on each side.
float Grooves(float u, float period, float width, float bevel);
// A dome of the radius about (cu, cv): 1 at the middle, 0 at the rim and out.
float Dome(float u, float v, float cu, float cv, float radius);
// Diagonal stripes of the period, half of each light: 1 on a stripe.
float Stripes(float u, float v, float period, float soft);
}  // namespace axPaint

#endif
