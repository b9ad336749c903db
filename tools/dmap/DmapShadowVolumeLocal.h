// The shadow optimiser's records and steps, shared by the volume build and
// the fragmentation of its side quads.
#ifndef VORN3_TOOLS_DMAP_DMAPSHADOWVOLUMELOCAL_H
#define VORN3_TOOLS_DMAP_DMAPSHADOWVOLUMELOCAL_H

#include "lib/math/Plane.h"
#include "lib/math/Vector.h"
#include "tools/dmap/DmapShadowVolume.h"

// The shadow optimiser's records, shared by the volume build and the
// fragmentation of its side quads; the renderer's triangle surfaces have a
// silhouette-edge record of their own.
namespace dmapShadow {

constexpr int MAX_SHADOW_TRIS = 32768;
constexpr int MAX_SIL_EDGES = 98304;
constexpr int MAX_SIL_QUADS = 98304;
constexpr int MAX_OPTIMIZED_SHADOW_VERTS = 100000;
constexpr float SHADOW_EPSILON = 0.1f;

// One caster or caster fragment, light-relative.
struct shadowTri_t {
	axVec3 v[3];
	// Planes through the light and each edge; inside edge k when p . edge[k] > 0.
	axVec3 edge[3];
	int index[3];
	axPlane plane;
	int planeNum;
};

struct silEdge_t {
	int vert1;
	int vert2; // in the direction the owning fragment runs
	// The next edge of its silhouette plane.
	silEdge_t *next;
};

// A piece of side wall: v[0], v[1] on the near edge, v[2], v[3] their
// partners on the far edge, all pool numbers.
struct silQuad_t {
	int v[4];
	silQuad_t *next;
};

// A plane through the light holding silhouette edges.
struct silPlane_t {
	axVec3 normal;
	silEdge_t *edges;
	silQuad_t *fragmentedQuads;
};

struct shadowOptState_t {
	int numUniqued;
	axVec3 *uniqued;
	int maxUniqued;
	int numOutputTris;
	shadowTri_t outputTris[MAX_SHADOW_TRIS];
	int numSilEdges;
	silEdge_t silEdges[MAX_SIL_EDGES];
	optShadowVolume_t ret;
	int numRetIndexes;
	int maxRetIndexes;
	int firstProjectedVert;
	int overlaps;
	// The casters of one build, for the recursive clip.
	const shadowTri_t *casters;
	int numCasters;
	// Silhouette planes of one build, and the pieces of their side quads.
	int numSilPlanes;
	silPlane_t *silPlanes;
	int numSilQuads;
	silQuad_t silQuads[MAX_SIL_QUADS];
};

extern shadowOptState_t state;

// The vector divided by its length; a zero vector stays zero.
axVec3 Normalized(const axVec3 &v);
// The pool number of the position, appended when no vertex lies within the
// tolerance on every axis.
int FindUniqueVert(const axVec3 &v);
void AppendRetIndex(int index);

// Silhouette edges sorted into planes through the light, and every edge's
// side quad cut where the other edges of its plane cross it.
void FragmentSilQuads();
// The pieces' triangles appended to the volume's sides, plane by plane;
// frees the planes.
void TriangulateSilPlanes();

} // namespace dmapShadow

#endif
