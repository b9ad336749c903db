// Painting the pulse rifle's texture and glow map region by region.
#include "tests/support/PulseRifleSkin.h"

#include <algorithm>
#include <cmath>

#include "tests/support/PulseRifle.h"

using namespace axPaint;

namespace {

// The body at (a, b) units into its region: gunmetal panels between
// grooves, a row of vents, a yellow mark, bolts at the panels' corners.
axSurfaceTexel Body(const axTileNoise &n, float a, float b) {
	const float wear = Smooth(0.70f, 0.74f, n.Fractal(a, b, 1.5f, 4));
	const float grain = n.At(a, b, 0.08f, 1.5f) - 0.5f;
	float r = Mix(0.15f, 0.45f, wear) + 0.04f * grain, g = Mix(0.16f, 0.45f, wear) + 0.04f * grain,
		  bl = Mix(0.18f, 0.46f, wear) + 0.04f * grain;
	float h = 0.7f, gloss = Mix(0.4f, 0.8f, wear);
	const float groove = std::max(Grooves(a, 4.0f, 0.12f, 0.08f), 1.0f - Smooth(0.06f, 0.14f, std::fabs(b - 2.2f)));
	// Vents: slots 1.2 long, every 0.5.
	const float vent = (a > 8.6f && a < 11.4f && b > 0.4f && b < 1.6f)
						   ? 1.0f - Smooth(0.08f, 0.14f, std::min(std::fabs(Wrap(a - 8.6f, 0.5f) - 0.25f), 0.25f))
						   : 0.0f;
	const bool mark = a > 5.0f && a < 7.0f && b > 2.7f && b < 3.0f;
	if (mark) {
		r = 0.8f;
		g = 0.6f;
		bl = 0.1f;
		gloss = 0.3f;
	}
	const float bolt = Dome(Wrap(a, 4.0f), b, 0.45f, 0.45f, 0.18f);
	if (bolt > 0.0f) {
		r = g = bl = 0.35f + 0.25f * bolt;
		h = 0.7f + 0.2f * bolt;
		gloss = 0.8f;
	}
	const float dark = std::max(groove, vent);
	return SurfaceTexel(r * (1.0f - 0.8f * dark), g * (1.0f - 0.8f * dark), bl * (1.0f - 0.8f * dark), h - 0.4f * dark,
		gloss * (1.0f - dark));
}

// The coils' shroud: dark ribs every 1.5 units, blue-white coils glowing
// between them.
axSurfaceTexel Coils(const axTileNoise &n, float a, float b) {
	const float rib = 1.0f - Smooth(0.35f, 0.45f, std::fabs(Wrap(a, 1.5f) - 0.75f));
	const float pulse = 0.8f + 0.2f * n.At(a, b, 0.5f);
	const float core = 1.0f - Smooth(0.0f, 0.35f, std::fabs(Wrap(a, 1.5f) - 0.75f));
	if (rib < 0.5f) {
		return SurfaceTexel(0.12f, 0.13f, 0.15f, 0.9f, 0.6f);
	}
	return SurfaceTexel(0.25f + 0.5f * core, 0.65f + 0.3f * core, 1.0f, 0.55f, 0.9f, pulse * (0.6f + 0.4f * core));
}

// Knurled black polymer: a fine diamond grid.
axSurfaceTexel Grip(const axTileNoise &n, float a, float b) {
	const float knurl = std::max(Grooves(a + b, 0.6f, 0.08f, 0.06f), Grooves(a - b, 0.6f, 0.08f, 0.06f));
	const float tone = 0.07f + 0.03f * n.Fractal(a, b, 1.5f, 3);
	return SurfaceTexel(tone * (1.0f - 0.6f * knurl), tone * (1.0f - 0.6f * knurl), tone * 1.1f * (1.0f - 0.6f * knurl),
		0.6f - 0.3f * knurl, 0.15f);
}

// Brushed steel, a groove every 3 units.
axSurfaceTexel Steel(const axTileNoise &n, float a, float b) {
	const float brushed = n.At(a, b, 2.0f, 0.06f) - 0.5f;
	const float groove = Grooves(a, 3.0f, 0.1f, 0.06f);
	const float v = (0.55f + 0.12f * brushed) * (1.0f - 0.7f * groove);
	return SurfaceTexel(v, v, v * 1.03f, 0.7f - 0.4f * groove, 0.85f * (1.0f - groove));
}

// The energy cell: a dark frame round a glowing core with bars across.
axSurfaceTexel Cell(const axTileNoise &n, float a, float b) {
	const float frame = 1.0f - Smooth(0.0f, 0.1f, Inside(a, b, 0.3f, 0.3f, 5.7f, 1.7f));
	const float bar = Grooves(a - 0.3f, 1.35f, 0.15f, 0.05f);
	const float core = 1.0f - Smooth(0.0f, 0.7f, std::fabs(b - 1.0f));
	const float shade = std::max(frame, bar);
	const float glow = (1.0f - shade) * (0.5f + 0.5f * core) * (0.9f + 0.1f * n.At(a, b, 0.4f));
	return SurfaceTexel(Mix(0.3f + 0.6f * core, 0.14f, shade), Mix(0.8f + 0.2f * core, 0.15f, shade), Mix(1.0f, 0.17f, shade),
		Mix(0.5f, 0.8f, shade), Mix(0.9f, 0.6f, shade), glow);
}

}  // namespace

axSurfaceImages PulseRifleSkin() {
	const axTileNoise noise(31, RIFLE_REGION_UNITS * 2.0f, RIFLE_REGION_UNITS * 2.0f);
	const auto paint = [noise](float s, float t) {
		for (int r = 0; r < RIFLE_REGIONS; r++) {
			const axRifleRegion region = PulseRifleRegion(static_cast<rifleRegion_t>(r));
			if (s < region.s0 || s >= region.s1 || t < region.t0 || t >= region.t1) {
				continue;
			}
			// The place in rifle units from the region's corner.
			const float units = RIFLE_REGION_UNITS / 0.5f;
			const float a = (s - region.s0) * units, b = (t - region.t0) * units;
			switch (static_cast<rifleRegion_t>(r)) {
			case RIFLE_BODY:
				return Body(noise, a, b);
			case RIFLE_COILS:
				return Coils(noise, a, b);
			case RIFLE_GRIP:
				return Grip(noise, a, b);
			case RIFLE_STEEL:
				return Steel(noise, a, b);
			default:
				return Cell(noise, a, b);
			}
		}
		return SurfaceTexel(0.0f, 0.0f, 0.0f, 0.5f, 0.0f);
	};
	return PaintSurface(paint, 1.0f, 1.0f, 256.0f, 2);
}
