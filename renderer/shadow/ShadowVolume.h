// Stencil shadow volumes and their optimized forms.
#ifndef VORN3_RENDERER_SHADOW_SHADOWVOLUME_H
#define VORN3_RENDERER_SHADOW_SHADOWVOLUME_H

#include <cstdint>

#include "lib/math/Plane.h"
#include "lib/math/Vector.h"

class axRenderLightLocal;
struct interactionCullInfo_t;
struct srfTriangles_t;

// Stencil shadow volumes: the surface's shadow-casting triangles and
// silhouette extruded away from a light. Indexes come as silhouette quads,
// then rear caps, then front caps, so that a prefix of them draws the volume
// without front caps or without caps at all. The entity is given by its
// model matrix (translation in elements 12 to 14).

enum shadowGen_t {
	SG_DYNAMIC = 0,
	SG_STATIC = 1,
	// The map compiler's, through its occluder optimiser.
	SG_OFFLINE = 2,
};

// One optimised shadow-volume piece, handed from the occluder optimiser to
// the shadow builder, which frees both arrays with Mem_Free.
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

// The occluder optimiser of the offline kind, which the map compiler owns
// and sets when it starts a compile (it reads its own "shadowOpt" level).
struct offlineShadowOptimizer_t {
	// The casters (three indexes each into four-float vertices) of one light
	// frustum, built into a volume whose rear cap lies on projectionPlane.
	optShadowVolume_t &(*buildVolume)(optShadowVolume_t &result, const axVec4 *verts, const int *indexes, int numIndexes,
		const axPlane &projectionPlane, const axVec3 &lightOrigin);
	// Tidies the finished surface.
	void (*cleanupTris)(srfTriangles_t *tri);
};

// Without one the offline kind is built as the static one.
void R_SetOfflineShadowOptimizer(const offlineShadowOptimizer_t *optimizer);

// The working tables of the precise builder.
constexpr int MAX_SHADOW_VERTS = 98304;
constexpr int MAX_SHADOW_INDEXES = 98304;
constexpr int MAX_CLIP_SIL_EDGES = 2048;
constexpr float SHADOW_CLIP_EPSILON = 0.1f;

// Null when the surface casts nothing, or the working tables overflow.
// Built whatever "r_shadows" says: the map compiler's static volumes go into
// the level file, so the display's callers check the setting themselves.
srfTriangles_t *R_CreateShadowVolume(const float modelMatrix[16], srfTriangles_t *tri,
	const axRenderLightLocal *light, shadowGen_t kind, interactionCullInfo_t &cullInfo);

// A dynamic entity's volume over the surface's projected shadow cache (two
// entries per vertex, w 1 and w 0): no clipping, no vertices of its own.
srfTriangles_t *R_TurboShadowVolumeShared(const float modelMatrix[16], srfTriangles_t *tri,
	const axRenderLightLocal *light, interactionCullInfo_t &cullInfo);
// The same volume with shadow vertexes of its own: a pair, (p, 1) and
// (p - light, 0), for each silhouette vertex of a casting triangle.
srfTriangles_t *R_TurboShadowVolumePrivate(const float modelMatrix[16], srfTriangles_t *tri,
	const axRenderLightLocal *light, interactionCullInfo_t &cullInfo);

// Row-major: projects points from the origin onto the plane.
void R_ShadowProjectionMatrix(const axVec3 &origin, const axPlane &plane, float m[16]);
void R_BuildShadowFrustums(axRenderLightLocal *light);

// Bit i (0 to 5) of a vertex set when it is less than 0.1 inside plane i,
// bit 6 + i when it is not more than 0.1 outside.
void R_CalcShadowPointCull(const srfTriangles_t *tri, const axPlane planes[6], uint16_t *pointCull);
// Appends the part of the triangle inside the planes named by the bits as
// front caps; false when nothing is left or the tables are full.
bool R_ClipShadowTriangle(const axVec3 &a, const axVec3 &b, const axVec3 &c, int planeBits, const axPlane planes[6]);

#endif
