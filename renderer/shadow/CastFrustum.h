// The light frustums shadow volumes are built in.
#ifndef VORN3_RENDERER_SHADOW_CASTFRUSTUM_H
#define VORN3_RENDERER_SHADOW_CASTFRUSTUM_H

#include "lib/math/Plane.h"

// One light frustum shadow volumes are built in: world-space planes facing
// into it, 0 to 3 the sides, 5 the far plane the volume is projected onto
// (4 repeats it).
struct castFrustum_t {
	int planeCount;
	axPlane planes[6];
	// Silhouette quads also along the edges that clipping to it makes.
	bool addClipSilhouettes;
};

// A point light's box sides; one frustum for every other light.
constexpr int MAX_CAST_FRUSTUMS = 6;

#endif
