// Triangle surfaces: their records, silhouette edges, deform information,
// and the pooled storage and builders that make them.
#ifndef VORN3_RENDERER_TRISURF_TRISURF_H
#define VORN3_RENDERER_TRISURF_TRISURF_H

#include <cstdint>

#include "lib/geometry/Bounds.h"
#include "lib/geometry/DrawVert.h"
#include "lib/math/Plane.h"
#include "lib/math/Vector.h"
#include "lib/simd/Simd.h"

class axWinding;
struct vertCache_t;
struct frameMemorySet_t;

// One silhouette edge, in silhouette-index space, wound as triangle plane1
// winds it; plane2 is the triangle count while the edge has one triangle.
struct silEdge_t {
	int32_t plane1;
	int32_t plane2;
	int32_t vert1;
	int32_t vert2;
};

// The dominant triangle of a vertex, in the form the SIMD processor's
// unsmoothed tangents read: the other two corners and the scales of the two
// tangents and the normal.
using dominantTri_t = axDominantTriangle;

// A homogeneous shadow-volume position.
using shadowCache_t = axVec4;

// The geometry record every renderer-side producer of triangles shares. All
// arrays come from the triangle-surface pools; a new record is all zero.
struct srfTriangles_t {
	axBounds bounds;
	int32_t ambientViewCount;
	bool generateNormals;
	bool tangentsCalculated;
	bool facePlanesCalculated;
	bool perfectHull;
	// The index, silhouette, dominant, mirror and duplicate arrays belong to
	// a deform-info record and are never freed with the surface.
	bool deformedSurface;

	int32_t numVerts;
	axDrawVert *verts;
	int32_t numIndexes;
	int32_t *indexes;
	int32_t *silIndexes;
	int32_t numMirroredVerts;
	int32_t *mirroredVerts;
	int32_t numDupVerts;
	int32_t *dupVerts;
	int32_t numSilEdges;
	silEdge_t *silEdges;
	axPlane *facePlanes;
	dominantTri_t *dominantTris;
	int32_t numShadowIndexesNoFrontCaps;
	int32_t numShadowIndexesNoCaps;
	int32_t shadowCapPlaneBits;
	shadowCache_t *shadowVertexes;
	// A derived surface sharing this surface's vertices and indexes.
	srfTriangles_t *ambientSurface;
	// Non-null exactly while the surface waits on a frame's deferred-free list.
	srfTriangles_t *nextDeferredFree;

	vertCache_t *indexCache;
	vertCache_t *ambientCache;
	vertCache_t *lightingCache;
	vertCache_t *shadowCache;
};

// The topology of a deforming mesh, built once and shared by the surfaces
// skinned from it.
struct deformInfo_t {
	int32_t numSourceVerts;
	int32_t numOutputVerts;
	int32_t numMirroredVerts;
	int32_t *mirroredVerts;
	int32_t numIndexes;
	int32_t *indexes;
	int32_t *silIndexes;
	int32_t numDupVerts;
	int32_t *dupVerts;
	int32_t numSilEdges;
	silEdge_t *silEdges;
	dominantTri_t *dominantTris;
};

// Storage (TriSurfStorage.cpp).
void R_InitTriSurfData();
void R_ShutdownTriSurfData();
void R_PurgeTriSurfData(frameMemorySet_t *frame);

srfTriangles_t *R_AllocStaticTriSurf();
// Queued on the current frame set when there is one, else freed at once.
void R_FreeStaticTriSurf(srfTriangles_t *tri);
void R_ReallyFreeStaticTriSurf(srfTriangles_t *tri);
void R_FreeStaticTriSurfImmediate(srfTriangles_t *tri);
void R_FreeDeferredTriSurfs(frameMemorySet_t *frame);

// Counts of 0 or less set the array to null; counts whose bytes do not fit
// an int raise an Error.
void R_AllocStaticTriSurfVerts(srfTriangles_t *tri, int numVerts);
void R_AllocStaticTriSurfIndexes(srfTriangles_t *tri, int numIndexes);
void R_AllocStaticTriSurfShadowVerts(srfTriangles_t *tri, int numVerts);
void R_AllocStaticTriSurfPlanes(srfTriangles_t *tri, int numIndexes);
void R_ResizeStaticTriSurfVerts(srfTriangles_t *tri, int numVerts);
void R_ResizeStaticTriSurfIndexes(srfTriangles_t *tri, int numIndexes);
void R_ResizeStaticTriSurfShadowVerts(srfTriangles_t *tri, int numVerts);
void R_ReferenceStaticTriSurfVerts(srfTriangles_t *tri, const srfTriangles_t *reference);
void R_ReferenceStaticTriSurfIndexes(srfTriangles_t *tri, const srfTriangles_t *reference);
void R_FreeStaticTriSurfSilIndexes(srfTriangles_t *tri);
void R_FreeStaticTriSurfVertexCaches(srfTriangles_t *tri);
int R_TriSurfMemory(const srfTriangles_t *tri);

// The pooled arrays of the builders.
int32_t *R_AllocIndexes(int count);
void R_FreeIndexes(int32_t *indexes);
int32_t *R_AllocSilIndexes(int count);
void R_FreeSilIndexes(int32_t *indexes);
silEdge_t *R_AllocSilEdges(int count);
void R_FreeSilEdges(silEdge_t *edges);
dominantTri_t *R_AllocDominantTris(int count);
void R_FreeDominantTris(dominantTri_t *tris);
int32_t *R_AllocMirroredVerts(int count);
void R_FreeMirroredVerts(int32_t *verts);
int32_t *R_AllocDupVerts(int count);
void R_FreeDupVerts(int32_t *verts);
axDrawVert *R_AllocVerts(int count);
void R_FreeVerts(axDrawVert *verts);

// The silhouette-edge scratch table of R_BuildSilEdges.
silEdge_t *R_SilEdgeScratch();
constexpr int MAX_SIL_EDGES = 0x10000;

// Derived data and clean-up (TriSurfDerive.cpp, TriSurfTangents.cpp).
void R_RangeCheckIndexes(const srfTriangles_t *tri);
void R_BoundTriSurf(srfTriangles_t *tri);
void R_CreateSilIndexes(srfTriangles_t *tri);
void R_RemoveDegenerateTriangles(srfTriangles_t *tri);
void R_BuildSilEdges(srfTriangles_t *tri);
void R_BuildDominantTris(srfTriangles_t *tri);
void R_DuplicateMirroredVerts(srfTriangles_t *tri);
void R_BuildDupVerts(srfTriangles_t *tri);
void R_DeriveFacePlanes(srfTriangles_t *tri);
void R_DeriveTangents(srfTriangles_t *tri, bool allocFacePlanes = true);
void R_DeriveTangentsKeepingNormals(srfTriangles_t *tri);
void R_CleanupTriangles(srfTriangles_t *tri, bool createNormals, bool identifySilEdges, bool useUnsmoothedTangents);
void R_ReverseTriangles(srfTriangles_t *tri);
srfTriangles_t *R_CopyStaticTriSurf(const srfTriangles_t *tri);
srfTriangles_t *R_MergeTriangles(const srfTriangles_t *first, const srfTriangles_t *second);
deformInfo_t *R_BuildDeformInfo(int numVerts, const axDrawVert *verts, int numIndexes, const int *indexes,
	bool useUnsmoothedTangents);
void R_FreeDeformInfo(deformInfo_t *deform);
int R_DeformInfoMemory(const deformInfo_t *deform);

// A closed surface of the convex volume behind up to six planes; windings,
// when given, receives one new winding per plane.
constexpr int MAX_POLYTOPE_PLANES = 6;
srfTriangles_t *R_PolytopeSurface(int numPlanes, const axPlane *planes, axWinding **windings);

// Counters the pool report reads.
struct triSurfPoolReport_t {
	const char *name;
	int baseBlockMemory;
	int freeBlockMemory;
	int numFreeBlocks;
	int numEmptyBaseBlocks;
};
constexpr int NUM_TRISURF_POOLS = 9;
void R_TriSurfPoolReport(triSurfPoolReport_t report[NUM_TRISURF_POOLS]);
int R_NumLiveTriSurfs();

#endif
