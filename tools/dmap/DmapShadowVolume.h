// The optimised shadow volume's build and clean-up.
#ifndef VORN3_TOOLS_DMAP_DMAPSHADOWVOLUME_H
#define VORN3_TOOLS_DMAP_DMAPSHADOWVOLUME_H

#include "lib/math/Plane.h"
#include "lib/math/Vector.h"
#include "renderer/shadow/ShadowVolume.h"

struct srfTriangles_t;

// The casters (three indexes each into four-float vertices) of one light
// frustum, built into a volume whose rear cap lies on projectionPlane.
optShadowVolume_t &BuildOptimizedShadowVolume(optShadowVolume_t &result, const axVec4 *verts, const int *indexes,
	int numIndexes, const axPlane &projectionPlane, const axVec3 &lightOrigin);
// Merges a finished shadow surface's vertices, cancels twin side quads and
// drops degenerate triangles.
void CleanupOptimizedShadowTris(srfTriangles_t *tri);

// The two above, as the renderer's offline shadow kind calls them.
extern const offlineShadowOptimizer_t dmapShadowOptimizer;

#endif
