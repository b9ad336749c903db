// The fast shadow volumes of a surface, extruded to infinity: over the
// model's shared shadow cache, or with shadow vertexes of their own.
#include "lib/core/WorkMemory.h"
#include "lib/simd/Simd.h"
#include "renderer/RenderCVars.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/shadow/InteractionCull.h"
#include "renderer/shadow/ShadowVolume.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/view/ViewTransforms.h"

namespace {

// The caps are on no light-frustum plane.
constexpr int TURBO_CAP_PLANE_BITS = 64;

// The facing bytes, with those of triangles wholly outside one light plane
// set too, so they neither cast nor make silhouettes; the count of the
// triangles that cast.
int CastingTriangles(const float modelMatrix[16], srfTriangles_t *tri, const axRenderLightLocal *light,
	interactionCullInfo_t &cullInfo) {
	R_CalcInteractionFacing(modelMatrix, tri, light, cullInfo);
	unsigned char *facing = cullInfo.facing;
	const int numFaces = tri->numIndexes / 3;
	int numCasting = 0;
	if (r_useShadowProjectedCull.GetBool()) {
		R_CalcLightCullBits(modelMatrix, tri, light, cullInfo);
	}
	if (r_useShadowProjectedCull.GetBool() && cullInfo.cullBits != LIGHT_CULL_ALL_FRONT) {
		const unsigned char *cullBits = cullInfo.cullBits;
		for (int i = 0; i < numFaces; i++) {
			if (facing[i]) {
				continue;
			}
			const int *t = tri->indexes + i * 3;
			if (cullBits[t[0]] & cullBits[t[1]] & cullBits[t[2]]) {
				facing[i] = 1;
			} else {
				numCasting++;
			}
		}
	} else {
		for (int i = 0; i < numFaces; i++) {
			numCasting += 1 - facing[i];
		}
	}
	return numCasting;
}

// The silhouette quads, then a front and a rear cap per casting triangle.
// pairOf gives a vertex's first record (w 1; w 0 follows it); the caps take
// their corners from capCorners.
template <class PairOf>
void TurboIndexes(srfTriangles_t *shadow, const srfTriangles_t *tri, const unsigned char *facing, int numCasting,
	const int *capCorners, PairOf pairOf) {
	R_AllocStaticTriSurfIndexes(shadow, (numCasting + tri->numSilEdges) * 6);
	int32_t *out = shadow->indexes;
	int count = 0;
	for (int i = 0; i < tri->numSilEdges; i++) {
		const silEdge_t &sil = tri->silEdges[i];
		const int f1 = facing[sil.plane1];
		const int f2 = facing[sil.plane2];
		if (f1 == f2) {
			continue;
		}
		const int a = pairOf(sil.vert1);
		const int b = pairOf(sil.vert2);
		out[count++] = a;
		out[count++] = b ^ f1;
		out[count++] = b ^ f2;
		out[count++] = a ^ f2;
		out[count++] = a ^ f1;
		out[count++] = b ^ 1;
	}
	shadow->numShadowIndexesNoCaps = count;
	const int total = count + numCasting * 6;
	shadow->numShadowIndexesNoFrontCaps = total;
	shadow->numIndexes = total;
	R_ResizeStaticTriSurfIndexes(shadow, total);
	out = shadow->indexes;
	shadow->shadowCapPlaneBits = TURBO_CAP_PLANE_BITS;
	shadow->bounds.Clear();

	const int numFaces = tri->numIndexes / 3;
	for (int i = 0; i < numFaces; i++) {
		if (facing[i]) {
			continue;
		}
		const int a = pairOf(capCorners[i * 3]);
		const int b = pairOf(capCorners[i * 3 + 1]);
		const int c = pairOf(capCorners[i * 3 + 2]);
		out[count++] = c;
		out[count++] = b;
		out[count++] = a;
		out[count++] = a + 1;
		out[count++] = b + 1;
		out[count++] = c + 1;
	}
}

}

srfTriangles_t *R_TurboShadowVolumeShared(const float modelMatrix[16], srfTriangles_t *tri,
	const axRenderLightLocal *light, interactionCullInfo_t &cullInfo) {
	const int numCasting = CastingTriangles(modelMatrix, tri, light, cullInfo);
	if (numCasting == 0) {
		return nullptr;
	}
	srfTriangles_t *shadow = R_AllocStaticTriSurf();
	shadow->numVerts = tri->numVerts * 2;
	TurboIndexes(shadow, tri, cullInfo.facing, numCasting, tri->indexes, [](int v) { return v * 2; });
	return shadow;
}

srfTriangles_t *R_TurboShadowVolumePrivate(const float modelMatrix[16], srfTriangles_t *tri,
	const axRenderLightLocal *light, interactionCullInfo_t &cullInfo) {
	if (!tri->silIndexes) {
		return nullptr;
	}
	const int numCasting = CastingTriangles(modelMatrix, tri, light, cullInfo);
	if (numCasting == 0) {
		return nullptr;
	}
	const unsigned char *facing = cullInfo.facing;
	// Only the corners of casting triangles get a pair of records.
	axWorkScope scope;
	int *remap = AX_WORK_INTS(scope, tri->numVerts);
	SIMDProcessor->Memset(remap, -1, tri->numVerts * static_cast<int>(sizeof(int)));
	const int numFaces = tri->numIndexes / 3;
	for (int i = 0; i < numFaces; i++) {
		if (!facing[i]) {
			remap[tri->silIndexes[i * 3]] = 0;
			remap[tri->silIndexes[i * 3 + 1]] = 0;
			remap[tri->silIndexes[i * 3 + 2]] = 0;
		}
	}
	axVec3 localLightOrigin;
	R_GlobalPointToLocal(modelMatrix, light->globalLightOrigin, localLightOrigin);

	srfTriangles_t *shadow = R_AllocStaticTriSurf();
	R_AllocStaticTriSurfShadowVerts(shadow, tri->numVerts * 2);
	shadow->numVerts =
		SIMDProcessor->CreateShadowCache(shadow->shadowVertexes, remap, localLightOrigin, tri->verts, tri->numVerts);
	R_ResizeStaticTriSurfShadowVerts(shadow, shadow->numVerts);
	TurboIndexes(shadow, tri, facing, numCasting, tri->silIndexes, [remap](int v) { return remap[v]; });
	return shadow;
}
