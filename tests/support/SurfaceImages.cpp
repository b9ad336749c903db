// Painting the slice's surfaces: walls, floor, ceiling, trim, door, lift and crate.
#include "tests/support/SurfaceImages.h"

#include <algorithm>
#include <cmath>

using namespace axPaint;

namespace {

// A colour scaled, and two mixed.
struct rgb_t {
	float r, g, b;
};
rgb_t operator*(const rgb_t &c, float s) {
	return {c.r * s, c.g * s, c.b * s};
}
rgb_t Blend(const rgb_t &a, const rgb_t &b, float t) {
	return {axPaint::Mix(a.r, b.r, t), axPaint::Mix(a.g, b.g, t), axPaint::Mix(a.b, b.b, t)};
}

axSurfaceTexel Texel(const rgb_t &c, float height, float gloss) {
	return SurfaceTexel(c.r, c.g, c.b, height, gloss);
}

const rgb_t HAZARD_YELLOW = {0.80f, 0.52f, 0.08f};
const rgb_t HAZARD_BLACK = {0.07f, 0.07f, 0.07f};

// Amber and black diagonal stripes, the paint worn through to the metal
// where the wear noise is high.
rgb_t Hazard(float u, float v, float period, float worn) {
	const rgb_t paint = Blend(HAZARD_BLACK, HAZARD_YELLOW, Stripes(u, v, period, 0.04f));
	return Blend(paint, {0.50f, 0.50f, 0.49f}, worn);
}

// Paint chipped off in small flakes, more of them near an edge (the
// distance to it given; far from any edge, a large number).
float Chips(const axTileNoise &n, float u, float v, float cell, float edge) {
	const float threshold = 0.72f - 0.12f * (1.0f - Smooth(0.0f, 4.0f, edge));
	return Smooth(threshold, threshold + 0.03f, n.Fractal(u + 17.0f, v + 29.0f, cell, 4));
}

// A bolt or rivet head of the dome's shape (from 0 off it to 1 at its top)
// laid over the surface: bare metal of the grey, brighter towards its top,
// rising from the base height.
void Bolt(float dome, float grey, float base, float rise, float shine, rgb_t &c, float &h, float &gloss) {
	if (dome > 0.0f) {
		c = rgb_t{grey, grey, grey} * (0.8f + 0.4f * dome);
		h = base + rise * dome;
		gloss = shine;
	}
}

// Domes of the radius at the four corners of a square face, inset.
float CornerDomes(float u, float v, float size, float inset, float radius) {
	const float a = inset, b = size - inset;
	return std::max(std::max(Dome(u, v, a, a, radius), Dome(u, v, b, a, radius)),
		std::max(Dome(u, v, a, b, radius), Dome(u, v, b, b, radius)));
}

// A row of domes every period along a line, the first half a period in.
float Rivets(float along, float across, float period, float radius) {
	const float centre = std::floor(along / period) * period + period * 0.5f;
	return Dome(along, across, centre, 0.0f, radius);
}

// Concrete panels between grooves, bolted at the corners and streaked below
// the seams, over a painted metal skirting, under a dark cap at the ceiling.
axSurfaceTexel Wall(const axTileNoise &n, float u, float v) {
	const float blotch = n.Fractal(u, v, 64.0f, 4);
	if (v >= 228.0f) {
		// The skirting: its lip, a groove, bolts and scuffed paint.
		const float scuff = 0.8f * Chips(n, u, v, 8.0f, std::min(v - 228.0f, 256.0f - v));
		rgb_t c = Blend(rgb_t{0.25f, 0.26f, 0.27f} * (0.9f + 0.2f * blotch), {0.52f, 0.52f, 0.51f}, scuff);
		float h = 0.85f, gloss = Mix(0.25f, 0.6f, scuff);
		const float lip = 1.0f - Smooth(230.0f, 232.0f, v);
		const float stripe = Smooth(232.0f, 232.5f, v) * (1.0f - Smooth(234.0f, 234.5f, v));
		c = Blend(c, HAZARD_YELLOW * 0.85f, stripe * (1.0f - scuff));
		h += 0.08f * lip;
		const float groove = Grooves(v - 244.0f, 1000.0f, 1.5f, 0.8f);
		const float bolt = Rivets(u, v - 238.0f, 32.0f, 2.0f);
		c = Blend(c, c * 0.4f, groove);
		h -= 0.25f * groove;
		Bolt(bolt, 0.46f, 0.85f, 0.12f, 0.55f, c, h, gloss);
		// The seam against the panels above.
		const float seam = 1.0f - Smooth(0.0f, 1.5f, std::fabs(v - 228.0f));
		return Texel(Blend(c, c * 0.3f, seam), h - 0.5f * seam, gloss * (1.0f - seam));
	}
	// The panels: rows from 10 to 118 and 118 to 228, columns of 128.
	const float top = v < 118.0f ? 10.0f : 118.0f;
	const float bottom = v < 118.0f ? 118.0f : 228.0f;
	const int column = static_cast<int>(std::floor(u / 128.0f));
	const float left = static_cast<float>(column) * 128.0f;
	const float seam = std::min(ToLine(u, 128.0f), std::min(std::fabs(v - top), std::fabs(v - bottom)));
	const float groove = 1.0f - Smooth(1.0f, 2.5f, seam);
	const float tone = 0.92f + 0.1f * (n.Cell(column, v < 118.0f ? 0 : 1, 7) - 0.5f);
	const float grain = n.At(u, v, 1.0f) - 0.5f;
	const float pit = Smooth(0.88f, 0.93f, n.At(u, v, 1.0f));
	// Water run down from each panel's top seam and from its bolts.
	const float streak = Smooth(0.55f, 0.85f, n.At(u, v, 2.0f, 32.0f)) * std::exp(-(v - top) / 60.0f);
	rgb_t c = rgb_t{0.60f, 0.58f, 0.54f} * (tone * (0.80f + 0.35f * blotch) + 0.10f * grain);
	c = c * (1.0f - 0.30f * streak - 0.15f * pit);
	float h = 0.72f + 0.06f * (blotch - 0.5f) + 0.04f * grain - 0.08f * pit;
	float gloss = 0.02f + 0.02f * blotch;
	if (v < 10.0f) {
		// The cap under the ceiling, in shadow of its own.
		c = c * 0.7f;
		h = 0.6f + 0.05f * grain;
	}
	// Bolts at the panel's corners, each in a ring of its own.
	const float bu = u - left < 64.0f ? left + 7.0f : left + 121.0f;
	const float bv = v - top < (bottom - top) * 0.5f ? top + 7.0f : bottom - 7.0f;
	const float r = std::hypot(u - bu, v - bv);
	if (v >= 10.0f && r < 3.2f) {
		c = c * 0.55f;
		h = 0.62f;
		Bolt(Dome(u, v, bu, bv, 2.4f), 0.44f, 0.74f, 0.18f, 0.5f, c, h, gloss);
	}
	c = Blend(c, c * 0.35f, groove);
	h = Mix(h, 0.25f, groove);
	return Texel(c, h, gloss * (1.0f - groove));
}

// Steel plates of 128 with diamond tread, riveted along their edges, the
// paint worn to bright metal where feet go and grime in the seams.
axSurfaceTexel Floor(const axTileNoise &n, float u, float v) {
	const float pu = Wrap(u, 128.0f), pv = Wrap(v, 128.0f);
	const float seam = std::min(ToLine(u, 128.0f), ToLine(v, 128.0f));
	const float groove = 1.0f - Smooth(0.8f, 1.8f, seam);
	const int i = static_cast<int>(std::floor(u / 128.0f)), j = static_cast<int>(std::floor(v / 128.0f));
	// The tread: a bar on each 8-unit cell, turned one way or the other in
	// a checker.
	const int ci = static_cast<int>(std::floor(pu / 8.0f)), cj = static_cast<int>(std::floor(pv / 8.0f));
	const float cu = Wrap(pu, 8.0f) - 4.0f, cv = Wrap(pv, 8.0f) - 4.0f;
	const float sign = ((ci + cj) & 1) ? 1.0f : -1.0f;
	const float along = (cu + sign * cv) * 0.7071f, across = (cu - sign * cv) * 0.7071f;
	const float barDistance = std::hypot(std::max(std::fabs(along) - 1.6f, 0.0f), across);
	const float inner = Inside(pu, pv, 10.0f, 10.0f, 118.0f, 118.0f);
	const float tread = (1.0f - Smooth(0.5f, 1.1f, barDistance)) * Smooth(0.0f, 1.0f, inner);
	// Wear where the plates are walked on, grime where they are not.
	const float wearNoise = n.Fractal(u, v, 64.0f, 5);
	const float worn = std::clamp(0.6f * Smooth(0.50f, 0.75f, wearNoise) + 0.6f * tread * Smooth(0.35f, 0.65f, wearNoise),
		0.0f, 1.0f);
	const float grime = Smooth(0.45f, 0.8f, n.Fractal(u + 37.0f, v + 11.0f, 32.0f, 3)) * (1.0f - worn);
	const float scratch = n.At(u, v, 0.5f, 16.0f) - 0.5f;
	const float tone = 0.94f + 0.12f * (n.Cell(i, j, 3) - 0.5f);
	rgb_t c = Blend(rgb_t{0.27f, 0.27f, 0.26f} * tone, rgb_t{0.47f, 0.47f, 0.46f} * (1.0f + 0.3f * scratch), worn);
	c = c * (1.0f - 0.35f * grime);
	float h = 0.62f + 0.14f * tread + 0.02f * scratch;
	float gloss = Mix(0.25f, 0.65f, worn) * (1.0f - 0.6f * grime);
	// Rivets five in from each edge, every 16 along it.
	const float rivet = std::max(std::max(Rivets(pu, pv - 5.0f, 16.0f, 1.8f), Rivets(pu, pv - 123.0f, 16.0f, 1.8f)),
		std::max(Rivets(pv, pu - 5.0f, 16.0f, 1.8f), Rivets(pv, pu - 123.0f, 16.0f, 1.8f)));
	Bolt(rivet, 0.50f, 0.64f, 0.22f, 0.7f, c, h, gloss);
	c = Blend(c, {0.05f, 0.05f, 0.05f}, groove);
	h = Mix(h, 0.15f, groove);
	// Dirt gathered along the seams.
	const float edgeDirt = (1.0f - Smooth(1.8f, 6.0f, seam)) * (1.0f - groove);
	return Texel(c * (1.0f - 0.35f * edgeDirt), h, Mix(gloss, 0.0f, std::max(groove, 0.6f * edgeDirt)));
}

// Acoustic tiles of 64 in a bar grid; one tile in four of each 128 a
// light fixture: a housing, its bright slatted diffuser glowing.
axSurfaceTexel Ceiling(const axTileNoise &n, float u, float v) {
	const float bar = 1.0f - Smooth(1.0f, 1.6f, std::min(ToLine(u, 64.0f), ToLine(v, 64.0f)));
	const float pu = Wrap(u, 128.0f), pv = Wrap(v, 128.0f);
	const bool fixture = pu < 64.0f && pv < 64.0f;
	const float speck = n.At(u, v, 0.75f);
	rgb_t c = rgb_t{0.62f, 0.62f, 0.60f} * (0.9f + 0.15f * n.Fractal(u, v, 32.0f, 3) - 0.15f * Smooth(0.7f, 0.8f, speck));
	float h = 0.5f - 0.08f * Smooth(0.7f, 0.8f, speck);
	float gloss = 0.03f, glow = 0.0f;
	if (fixture) {
		const float in = Inside(pu, pv, 0.0f, 0.0f, 64.0f, 64.0f);
		if (in > 4.0f) {
			// The housing's frame, then the diffuser between slats.
			const float frame = 1.0f - Smooth(7.0f, 7.8f, in);
			const float slat = Grooves(pu, 6.0f, 0.8f, 0.4f) * Smooth(8.0f, 9.0f, in);
			c = Blend(Blend(rgb_t{0.95f, 0.94f, 0.88f}, rgb_t{0.40f, 0.40f, 0.41f}, slat), rgb_t{0.36f, 0.36f, 0.37f}, frame);
			h = Mix(Mix(0.35f, 0.45f, slat), 0.7f, frame);
			gloss = Mix(Mix(0.2f, 0.5f, slat), 0.45f, frame);
			glow = (1.0f - frame) * (1.0f - 0.8f * slat);
		}
	}
	c = Blend(c, {0.42f, 0.42f, 0.43f}, bar);
	h = Mix(h, 0.8f, bar);
	axSurfaceTexel t = Texel(c, h, Mix(gloss, 0.4f, bar));
	t.glow = glow * (1.0f - bar);
	return t;
}

// A door frame's face along its length (v): bevelled gunmetal faces either
// side of a channel of hazard stripes, bolted every 16.
axSurfaceTexel Trim(const axTileNoise &n, float u, float v) {
	const float edge = std::min(u, 32.0f - u);
	const float brushed = n.At(u, v, 0.35f, 12.0f) - 0.5f;
	const float worn = Chips(n, u, v, 6.0f, edge);
	rgb_t c = Blend(rgb_t{0.30f, 0.31f, 0.33f} * (1.0f + 0.25f * brushed), rgb_t{0.55f, 0.55f, 0.56f}, 0.5f * worn);
	float h = 0.8f + 0.03f * brushed;
	float gloss = Mix(0.22f, 0.5f, worn);
	// The outer bevel, worn bright.
	if (edge < 2.0f) {
		const float ramp = Smooth(0.0f, 2.0f, edge);
		c = Blend(rgb_t{0.44f, 0.44f, 0.45f}, c, ramp);
		h = 0.35f + 0.45f * ramp;
		gloss = 0.5f;
	}
	// The channel from 10 to 22, its walls stepping down.
	const float channel = Smooth(9.5f, 10.5f, u) * (1.0f - Smooth(21.5f, 22.5f, u));
	if (channel > 0.0f) {
		const float chip = Chips(n, u, v, 4.0f, std::min(u - 10.0f, 22.0f - u));
		c = Blend(c, Hazard(u, v, 8.0f, chip) * (0.9f + 0.2f * brushed), channel);
		h = Mix(h, 0.55f, channel);
		gloss = Mix(gloss, Mix(0.12f, 0.4f, chip), channel);
	}
	// Bolts on both faces.
	const float bolt = std::max(Rivets(v, u - 5.5f, 16.0f, 1.6f), Rivets(v, u - 26.5f, 16.0f, 1.6f));
	Bolt(bolt, 0.50f, 0.8f, 0.15f, 0.7f, c, h, gloss);
	return Texel(c, h, gloss);
}

// The door between the rooms, 64 wide and 128 high: a bevelled rim of
// rivets, a ribbed upper panel, a plain lower one, and a hazard band along
// its foot over the rubber seal.
axSurfaceTexel Door(const axTileNoise &n, float u, float v) {
	const float rim = Inside(u, v, 0.0f, 0.0f, 64.0f, 128.0f);
	const float chip = 0.5f * Chips(n, u, v, 6.0f, rim - 3.0f + 4.0f * n.At(u, v, 8.0f));
	const float grain = n.At(u, v, 0.5f) - 0.5f;
	rgb_t c = Blend(rgb_t{0.30f, 0.31f, 0.28f} * (0.92f + 0.15f * n.Fractal(u, v, 32.0f, 3) + 0.05f * grain),
		rgb_t{0.48f, 0.48f, 0.47f}, chip);
	float h = 0.7f;
	float gloss = Mix(0.08f, 0.4f, chip);
	// Panels recessed from the face, the upper one ribbed.
	const float upper = Inside(u, v, 8.0f, 8.0f, 56.0f, 60.0f), lower = Inside(u, v, 8.0f, 68.0f, 56.0f, 100.0f);
	const float panel = std::max(upper, lower);
	if (panel > -1.0f) {
		const float step = Smooth(-1.0f, 1.0f, panel);
		h = Mix(0.7f, 0.5f, step);
		c = c * Mix(1.0f, 0.85f, step);
		if (upper > 1.0f) {
			const float rib = 1.0f - Smooth(1.0f, 2.0f, ToLine(u - 8.0f, 6.0f));
			h += 0.15f * rib;
			c = c * (1.0f + 0.15f * rib);
		}
	}
	// The hazard band and the seal.
	if (v > 106.0f && v < 124.0f && rim > 4.0f) {
		const float band = Smooth(106.0f, 107.0f, v) * (1.0f - Smooth(123.0f, 124.0f, v));
		c = Blend(c, Hazard(u, v, 10.0f, chip), band);
		gloss = Mix(gloss, Mix(0.12f, 0.45f, chip), band);
	}
	if (v >= 124.0f) {
		c = rgb_t{0.08f, 0.08f, 0.08f} * (1.0f + grain);
		h = 0.6f;
		gloss = 0.1f;
	}
	// The rim bevel and its rivets.
	if (rim < 3.0f) {
		const float ramp = Smooth(0.0f, 3.0f, rim);
		c = Blend(rgb_t{0.50f, 0.50f, 0.50f}, c, ramp);
		h = 0.3f + 0.4f * ramp;
		gloss = 0.5f;
	}
	const float rivet = std::max(std::max(Rivets(u, v - 5.0f, 8.0f, 1.2f), Rivets(u, v - 104.0f, 8.0f, 1.2f)),
		std::max(Rivets(v, u - 4.5f, 8.0f, 1.2f), Rivets(v, u - 59.5f, 8.0f, 1.2f)));
	Bolt(v < 104.5f ? rivet : 0.0f, 0.52f, 0.7f, 0.15f, 0.7f, c, h, gloss);
	return Texel(c, h, gloss);
}

// The lift's platform, 64 square: a border of hazard stripes round a steel
// grating, bolted at the corners.
axSurfaceTexel Lift(const axTileNoise &n, float u, float v) {
	const float in = Inside(u, v, 0.0f, 0.0f, 64.0f, 64.0f);
	const float worn = Chips(n, u, v, 5.0f, std::min(in, std::fabs(in - 8.5f)));
	const float grain = n.At(u, v, 0.5f) - 0.5f;
	rgb_t c = Hazard(u, v, 8.0f, worn) * (0.95f + 0.1f * grain);
	float h = 0.7f + 0.02f * grain;
	float gloss = Mix(0.25f, 0.7f, worn);
	if (in > 9.0f) {
		// The grating: bars round dark slots.
		const float su = Wrap(u - 9.0f, 5.0f), sv = Wrap(v - 9.0f, 11.5f);
		const float slot = Smooth(0.0f, 0.6f, std::min(std::min(su - 1.2f, 3.8f - su), std::min(sv - 1.2f, 10.3f - sv)));
		c = Blend(rgb_t{0.50f, 0.50f, 0.50f} * (0.9f + 0.3f * worn + 0.1f * grain), rgb_t{0.03f, 0.03f, 0.03f}, slot);
		h = Mix(0.75f, 0.2f, slot);
		gloss = Mix(0.7f, 0.0f, slot);
	}
	// The lip between the border and the grating.
	const float lip = 1.0f - Smooth(0.0f, 1.0f, std::fabs(in - 8.5f));
	c = Blend(c, {0.60f, 0.60f, 0.60f}, lip);
	h = Mix(h, 0.85f, lip);
	if (in < 1.5f) {
		h = Mix(0.4f, h, Smooth(0.0f, 1.5f, in));
	}
	Bolt(CornerDomes(u, v, 64.0f, 4.0f, 2.0f), 0.55f, 0.7f, 0.2f, 0.8f, c, h, gloss);
	return Texel(c, h, gloss);
}

// A crate's face, 32 square: an olive box in a steel frame, braced
// corner to corner, a label on it.
axSurfaceTexel Crate(const axTileNoise &n, float u, float v) {
	const float in = Inside(u, v, 0.0f, 0.0f, 32.0f, 32.0f);
	const float chip = Chips(n, u, v, 3.0f, in - 3.0f);
	const float grain = n.At(u, v, 0.25f) - 0.5f;
	rgb_t c = Blend(rgb_t{0.30f, 0.33f, 0.19f} * (0.9f + 0.2f * n.Fractal(u, v, 16.0f, 3) + 0.06f * grain),
		rgb_t{0.52f, 0.52f, 0.50f}, chip);
	float h = 0.55f + 0.02f * grain;
	float gloss = Mix(0.15f, 0.6f, chip);
	// The brace: two bars along the diagonals.
	const float diagonal = std::min(std::fabs(u - v), std::fabs(u + v - 32.0f)) * 0.7071f;
	const float brace = (1.0f - Smooth(1.6f, 2.2f, diagonal)) * Smooth(3.0f, 4.0f, in);
	c = Blend(c, rgb_t{0.36f, 0.37f, 0.36f} * (0.9f + 0.2f * grain), brace);
	h = Mix(h, 0.72f, brace);
	gloss = Mix(gloss, 0.55f, brace);
	// A pale label with dark bars under the top edge.
	const float label = Inside(u, v, 9.0f, 5.5f, 23.0f, 10.5f);
	if (label > 0.0f) {
		const float bars = Grooves(u, 1.3f, 0.5f, 0.1f) * (v > 8.5f ? 1.0f : 0.0f);
		c = Blend(rgb_t{0.78f, 0.76f, 0.66f} * (1.0f - 0.3f * chip), rgb_t{0.1f, 0.1f, 0.1f}, bars);
		h = 0.74f;
		gloss = 0.1f;
	}
	// The frame round the edge.
	if (in < 3.0f) {
		const float bevel = Smooth(0.0f, 1.0f, in) * (1.0f - Smooth(2.4f, 3.0f, in));
		c = rgb_t{0.34f, 0.35f, 0.36f} * (0.8f + 0.5f * bevel + 0.2f * grain);
		h = 0.6f + 0.3f * bevel;
		gloss = 0.65f;
	}
	Bolt(CornerDomes(u, v, 32.0f, 1.6f, 1.0f), 0.6f, 0.9f, 0.1f, gloss, c, h, gloss);
	return Texel(c, h, gloss);
}

// Each surface's own noise, its seed fixed.
template <class Paint> axSurfaceFunction Painted(uint32_t seed, float width, float height, Paint paint) {
	const axTileNoise noise(seed, width, height);
	return [noise, paint](float u, float v) { return paint(noise, u, v); };
}

}  // namespace

std::vector<axSurfaceSpec> SliceSurfaces() {
	return {
		{"wall", Painted(11, 256, 256, Wall), 256, 256, 2, 2},
		{"floor", Painted(12, 256, 256, Floor), 256, 256, 2, 2},
		{"ceiling", Painted(13, 256, 256, Ceiling), 256, 256, 2, 4},
		{"trim", Painted(14, 32, 64, Trim), 32, 64, 4, 2},
		{"door", Painted(15, 64, 128, Door), 64, 128, 4, 2},
		{"lift", Painted(16, 64, 64, Lift), 64, 64, 4, 2},
		{"crate", Painted(17, 32, 32, Crate), 32, 32, 4, 1},
	};
}
