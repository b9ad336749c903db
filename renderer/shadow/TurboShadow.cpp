// The fast shadow volume of a surface sharing its vertexes with the model.
#include "renderer/shadow/InteractionCull.h"
#include "renderer/RenderCVars.h"
#include "renderer/shadow/ShadowVolume.h"
#include "renderer/trisurf/TriSurf.h"

// The caps are on no light-frustum plane.
constexpr int TURBO_CAP_PLANE_BITS = 64;

srfTriangles_t *R_TurboShadowVolumeShared(const float modelMatrix[16], srfTriangles_t *tri,
	const axRenderLightLocal *light, interactionCullInfo_t &cullInfo) {
	R_CalcInteractionFacing(modelMatrix, tri, light, cullInfo);
	unsigned char *facing = cullInfo.facing;
	const int numFaces = tri->numIndexes / 3;
	int numCasting = 0;
	if (r_useShadowProjectedCull.GetBool()) {
		R_CalcLightCullBits(modelMatrix, tri, light, cullInfo);
	}
	if (r_useShadowProjectedCull.GetBool() && cullInfo.cullBits != LIGHT_CULL_ALL_FRONT) {
		// Triangles wholly outside one light plane neither cast nor make
		// silhouettes.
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
	if (numCasting == 0) {
		return nullptr;
	}

	srfTriangles_t *shadow = R_AllocStaticTriSurf();
	shadow->numVerts = tri->numVerts * 2;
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
		const int a = sil.vert1 * 2;
		const int b = sil.vert2 * 2;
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

	for (int i = 0; i < numFaces; i++) {
		if (facing[i]) {
			continue;
		}
		const int a = tri->indexes[i * 3] * 2;
		const int b = tri->indexes[i * 3 + 1] * 2;
		const int c = tri->indexes[i * 3 + 2] * 2;
		out[count++] = c;
		out[count++] = b;
		out[count++] = a;
		out[count++] = a + 1;
		out[count++] = b + 1;
		out[count++] = c + 1;
	}
	return shadow;
}
