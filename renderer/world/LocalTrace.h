// The trace of a segment through a surface's triangles.
#ifndef VORN3_RENDERER_WORLD_LOCALTRACE_H
#define VORN3_RENDERER_WORLD_LOCALTRACE_H

#include "lib/math/Vector.h"

struct srfTriangles_t;

// The nearest triangle a segment crosses from its front to its back, in the
// surface's own space.
struct localTraceResult_t {
	// 1 for no hit.
	float fraction;
	axVec3 point;
	axVec3 normal;
	int indexes[3];
};

// A radius widens every triangle in its own plane by that much, with
// rounded corners; the segment itself is not swept. A segment of no length
// hits nothing. Derives the face planes when they are missing or stale.
localTraceResult_t R_TraceLocalTriangles(const axVec3 &start, const axVec3 &end, float radius, srfTriangles_t *tri);

#endif
