// The triangles of a surface a light falls on, clipped to its planes.
#include "lib/simd/Simd.h"
#include "renderer/FrameCounters.h"
#include "renderer/material/Material.h"
#include "renderer/RenderCVars.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/RenderParms.h"
#include "renderer/shadow/InteractionCull.h"
#include "renderer/trisurf/TriSurf.h"

bool R_ClipTriToLightPlanes(const axVec3 &a, const axVec3 &b, const axVec3 &c, int planeBits, const axPlane planes[6]) {
	constexpr int MAX_POINTS = 20;
	axVec3 polys[2][MAX_POINTS] = {{a, b, c}};
	int counts[2] = {3, 0};
	int current = 0;
	for (int i = 0; i < 6; i++) {
		if (!(planeBits & (1 << i))) {
			continue;
		}
		const axVec3 *in = polys[current];
		const int numIn = counts[current];
		float dists[MAX_POINTS];
		bool front[MAX_POINTS];
		bool anyFront = false, allFront = true;
		for (int j = 0; j < numIn; j++) {
			dists[j] = planes[i].Distance(in[j]);
			front[j] = dists[j] >= LIGHT_CLIP_EPSILON;
			anyFront |= dists[j] > LIGHT_CLIP_EPSILON;
			allFront &= front[j];
		}
		if (!anyFront) {
			return false;
		}
		if (allFront) {
			continue;
		}
		axVec3 *out = polys[current ^ 1];
		int numOut = 0;
		for (int j = 0; j < numIn && numOut + 2 <= MAX_POINTS; j++) {
			const int k = (j + 1) % numIn;
			if (front[j]) {
				out[numOut++] = in[j];
			}
			if (front[j] != front[k]) {
				out[numOut++] = in[j] + (in[k] - in[j]) * (dists[j] / (dists[j] - dists[k]));
			}
		}
		counts[current ^ 1] = numOut;
		current ^= 1;
	}
	return counts[current] >= 3;
}

srfTriangles_t *R_BuildLitTriangles(const float modelMatrix[16], const renderEntity_t &entity, srfTriangles_t *tri,
	const axRenderLightLocal *light, const axMaterial *material, interactionCullInfo_t &cullInfo) {
	frameCounters.createLightTris++;
	const axMaterial *lightShader = light->lightMaterial;
	const bool includeBackFaces = r_lightAllBackFaces.GetBool() ||
								  (lightShader && (lightShader->IsFogLight() || lightShader->IsAmbientLight() ||
													  lightShader->IsBlendLight())) ||
								  material->NoShadows() || material->NoSelfShadow() || entity.noSelfShadow ||
								  entity.noShadow;

	srfTriangles_t *newTri = R_AllocStaticTriSurf();
	newTri->ambientSurface = tri;
	newTri->numVerts = tri->numVerts;
	R_ReferenceStaticTriSurfVerts(newTri, tri);
	if (!includeBackFaces) {
		R_CalcInteractionFacing(modelMatrix, tri, light, cullInfo);
	}
	R_CalcLightCullBits(modelMatrix, tri, light, cullInfo);
	const unsigned char *facing = cullInfo.facing;
	const unsigned char *cullBits = cullInfo.cullBits;

	const int numFaces = tri->numIndexes / 3;
	if (cullBits == LIGHT_CULL_ALL_FRONT && includeBackFaces) {
		R_ReferenceStaticTriSurfIndexes(newTri, tri);
		newTri->numIndexes = tri->numIndexes;
		newTri->bounds = tri->bounds;
		return newTri;
	}

	R_AllocStaticTriSurfIndexes(newTri, tri->numIndexes);
	int count = 0;
	const bool precise = r_usePreciseTriangleInteractions.GetBool();
	for (int i = 0; i < numFaces; i++) {
		const int *t = tri->indexes + i * 3;
		if (!includeBackFaces && !facing[i]) {
			continue;
		}
		if (cullBits != LIGHT_CULL_ALL_FRONT) {
			const int c1 = cullBits[t[0]], c2 = cullBits[t[1]], c3 = cullBits[t[2]];
			if (c1 & c2 & c3) {
				continue;
			}
			if (precise && c1 && c2 && c3 &&
				!R_ClipTriToLightPlanes(tri->verts[t[0]].xyz, tri->verts[t[1]].xyz, tri->verts[t[2]].xyz, c1 | c2 | c3,
					cullInfo.localClipPlanes)) {
				continue;
			}
		}
		newTri->indexes[count++] = t[0];
		newTri->indexes[count++] = t[1];
		newTri->indexes[count++] = t[2];
	}
	if (count == 0) {
		R_ReallyFreeStaticTriSurf(newTri);
		return nullptr;
	}
	newTri->numIndexes = count;
	SIMDProcessor->MinMax(newTri->bounds[0], newTri->bounds[1], tri->verts, newTri->indexes, count);
	R_ResizeStaticTriSurfIndexes(newTri, count);
	return newTri;
}
