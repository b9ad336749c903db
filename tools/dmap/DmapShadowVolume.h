#ifndef VORN3_TOOLS_DMAP_DMAPSHADOWVOLUME_H
#define VORN3_TOOLS_DMAP_DMAPSHADOWVOLUME_H

#include "lib/math/Plane.h"
#include "lib/math/Vector.h"

struct srfTriangles_t;

// One optimised shadow-volume piece, handed from the map compiler to the
// renderer's shadow builder, which frees both arrays with Mem_Free.
struct optShadowVolume_t {
	axVec3 *verts; // in the caller's space
	int numVerts;
	// Front caps, then rear caps, then sides.
	int *indexes;
	int numFrontCapIndexes;
	int numRearCapIndexes;
	int numSilIndexes;
	int totalIndexes;
};

// The casters (three indexes each into four-float vertices) of one light
// frustum, built into a volume whose rear cap lies on projectionPlane.
optShadowVolume_t &BuildOptimizedShadowVolume(optShadowVolume_t &result, const axVec4 *verts, const int *indexes,
	int numIndexes, const axPlane &projectionPlane, const axVec3 &lightOrigin);
// Merges a finished shadow surface's vertices, cancels twin side quads and
// drops degenerate triangles.
void CleanupOptimizedShadowTris(srfTriangles_t *tri);

#endif
