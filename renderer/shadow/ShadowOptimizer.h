#ifndef VORN3_RENDERER_SHADOW_SHADOWOPTIMIZER_H
#define VORN3_RENDERER_SHADOW_SHADOWOPTIMIZER_H

#include "lib/math/Plane.h"
#include "lib/math/Vector.h"

struct srfTriangles_t;

// What the map compiler's occluder optimiser makes of one frustum's caps:
// vertices and indexes from Mem_Alloc, which the caller frees with Mem_Free;
// indexes in three runs, front caps, rear caps, silhouettes.
struct optimizedShadow_t {
	axVec3 *verts;
	int numVerts;
	int *indexes;
	int numFrontCapIndexes;
	int numRearCapIndexes;
	int numSilIndexes;
	int totalIndexes;
};

// The map compiler's side of the offline shadow kind, in entity space: the
// working shadow vertices (pairs, the odd one the projection of the even
// one), the cap triangles among them, and the plane and origin they are
// projected from.
optimizedShadow_t R_OptimizeShadowOccluders(const axVec4 *verts, const int *indexes, int numIndexes,
	const axPlane &projectionPlane, const axVec3 &projectionOrigin);
// Drops the degenerate triangles of an optimised volume in place.
void CleanupOptimizedShadowTris(srfTriangles_t *tri);

#endif
