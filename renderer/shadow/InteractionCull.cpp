// Per surface and light: which triangles face the light, the cull bits of
// the vertexes, and distances of bounds from a point.
#include "renderer/shadow/InteractionCull.h"

#include <cmath>

#include "lib/core/WorkMemory.h"
#include "lib/simd/Simd.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/RenderMemory.h"
#include "renderer/view/ViewTransforms.h"
#include "renderer/trisurf/TriSurf.h"

float R_BoundsMinDistance(const axBounds &bounds, const axPlane &plane) {
	const axVec3 centre = (bounds[0] + bounds[1]) * 0.5f;
	const axVec3 extents = bounds[1] - centre;
	return plane.Distance(centre) -
		   (std::fabs(extents.x * plane.a) + std::fabs(extents.y * plane.b) + std::fabs(extents.z * plane.c));
}

float R_BoundsMaxDistance(const axBounds &bounds, const axPlane &plane) {
	const axVec3 centre = (bounds[0] + bounds[1]) * 0.5f;
	const axVec3 extents = bounds[1] - centre;
	return plane.Distance(centre) +
		   (std::fabs(extents.x * plane.a) + std::fabs(extents.y * plane.b) + std::fabs(extents.z * plane.c));
}

void R_CalcInteractionFacing(const float modelMatrix[16], srfTriangles_t *tri, const axRenderLightLocal *light,
	interactionCullInfo_t &cullInfo) {
	if (cullInfo.facing) {
		return;
	}
	axVec3 localLightOrigin;
	R_GlobalPointToLocal(modelMatrix, light->globalLightOrigin, localLightOrigin);
	if (!tri->facePlanes || !tri->facePlanesCalculated) {
		R_DeriveFacePlanes(tri);
	}
	const int numFaces = tri->numIndexes / 3;
	cullInfo.facing = static_cast<unsigned char *>(R_StaticAlloc(numFaces + 1));
	axWorkScope scope;
	float *planeSide = AX_WORK_FLOATS(scope, numFaces);
	SIMDProcessor->Dot(planeSide, localLightOrigin, tri->facePlanes, numFaces);
	SIMDProcessor->CmpGE(cullInfo.facing, planeSide, 0.0f, numFaces);
	cullInfo.facing[numFaces] = 1;
}

void R_CalcLightCullBits(const float modelMatrix[16], const srfTriangles_t *tri, const axRenderLightLocal *light,
	interactionCullInfo_t &cullInfo) {
	if (cullInfo.cullBits) {
		return;
	}
	int frontBits = 0;
	for (int i = 0; i < 6; i++) {
		R_GlobalPlaneToModel(modelMatrix, -light->frustum[i], cullInfo.localClipPlanes[i]);
		if (R_BoundsMinDistance(tri->bounds, cullInfo.localClipPlanes[i]) >= LIGHT_CLIP_EPSILON) {
			frontBits |= 1 << i;
		}
	}
	if (frontBits == 63) {
		cullInfo.cullBits = LIGHT_CULL_ALL_FRONT;
		return;
	}
	cullInfo.cullBits = static_cast<unsigned char *>(R_ClearedStaticAlloc(tri->numVerts));
	axWorkScope scope;
	float *planeSide = AX_WORK_FLOATS(scope, tri->numVerts);
	for (int i = 0; i < 6; i++) {
		if (frontBits & (1 << i)) {
			continue;
		}
		SIMDProcessor->Dot(planeSide, cullInfo.localClipPlanes[i], tri->verts, tri->numVerts);
		SIMDProcessor->CmpLT(cullInfo.cullBits, static_cast<unsigned char>(i), planeSide, LIGHT_CLIP_EPSILON,
			tri->numVerts);
	}
}

void R_FreeCullInfo(interactionCullInfo_t &cullInfo) {
	if (cullInfo.facing) {
		R_StaticFree(cullInfo.facing);
		cullInfo.facing = nullptr;
	}
	if (cullInfo.cullBits) {
		if (cullInfo.cullBits != LIGHT_CULL_ALL_FRONT) {
			R_StaticFree(cullInfo.cullBits);
		}
		cullInfo.cullBits = nullptr;
	}
}
