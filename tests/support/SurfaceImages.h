// The slice's surfaces, each painted over one tile in world units.
#ifndef VORN3_TESTS_SUPPORT_SURFACEIMAGES_H
#define VORN3_TESTS_SUPPORT_SURFACEIMAGES_H

#include <string>
#include <vector>

#include "tests/support/SurfacePainter.h"

// The slice's surfaces, each painted over one tile in world units: u across
// and v down the surface as the level's texture axes lay them. The walls,
// floor and ceiling repeat over the rooms at two texels a unit; the trim,
// door, lift and crate, fitted to their faces and seen close up, at four.
struct axSurfaceSpec {
	// The images are textures/slice/<name>_d.tga, _h.tga and _s.tga, and
	// _g.tga for a surface that glows (the ceiling's light fixtures).
	const char *name;
	axSurfaceFunction paint;
	float width, height;
	float texelsPerUnit;
	int glossShrink;
};
std::vector<axSurfaceSpec> SliceSurfaces();

#endif
