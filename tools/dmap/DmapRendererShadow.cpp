/*
 * Turns a surface into the shadow surface one light casts from it, in the map compiler's offline
 * mode only. A surface wholly outside one of the light's frustum planes is dropped early;
 * otherwise BuildOptimizedShadowVolume computes the volume, its indexes are regrouped and
 * CleanupOptimizedShadowTris welds the result. The volume's arrays are freed here on each path,
 * and the surface returned belongs to the caller.
 */
#include "tools/dmap/DmapRendererShadow.h"

#include "framework/Common.h"
#include "lib/core/Heap.h"
#include "lib/core/Lib.h"
#include "lib/core/WorkMemory.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/trisurf/TriSurf.h"
#include "tools/dmap/DmapShadowVolume.h"

namespace {

constexpr float FRUSTUM_CULL_EPSILON = 0.1f;

// True only if all eight corners lie more than 0.1 in front of the plane, so a box that touches it
// is kept. The bits of corner pick the coordinates: corner 5 takes high x, low y, high z.
bool BoundsOutsidePlane(const axBounds &bounds, const axPlane &plane) {
	const axVec3 &lo = bounds[0];
	const axVec3 &hi = bounds[1];
	for (int corner = 0; corner < 8; corner++) {
		const axVec3 p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
		if (plane.Distance(p) <= FRUSTUM_CULL_EPSILON) {
			return false;
		}
	}
	return true;
}

// The light's one frustum round trip: the optimised piece becomes a shadow
// surface listing sides, rear caps and front caps.
srfTriangles_t *CreateOfflineShadow(const srfTriangles_t *tri, const axRenderLightLocal *light) {
	axBounds bounds;
	bounds.Clear();
	for (int i = 0; i < tri->numVerts; i++) {
		bounds.AddPoint(tri->verts[i].xyz);
	}
	for (const axPlane &plane : light->frustum) {
		if (BoundsOutsidePlane(bounds, plane)) {
			return nullptr;
		}
	}
	axWorkScope scope;
	axVec4 *shadowVerts = AX_WORK_ARRAY(scope, axVec4, tri->numVerts);
	for (int i = 0; i < tri->numVerts; i++) {
		const axVec3 &p = tri->verts[i].xyz;
		shadowVerts[i] = axVec4(p.x, p.y, p.z, 1.0f);
	}
	optShadowVolume_t opt;
	// The sixth frustum plane is the one the rear caps are projected onto.
	BuildOptimizedShadowVolume(opt, shadowVerts, tri->indexes, tri->numIndexes, light->frustum[5],
		light->globalLightOrigin);
	if (opt.totalIndexes == 0) {
		Mem_Free(opt.verts);
		Mem_Free(opt.indexes);
		return nullptr;
	}
	for (int i = 0; i < opt.totalIndexes; i++) {
		if (opt.indexes[i] < 0 || opt.indexes[i] >= opt.numVerts) {
			Mem_Free(opt.verts);
			Mem_Free(opt.indexes);
			axLib::Error("optimized shadow index out of range");
		}
	}
	srfTriangles_t *shadow = R_AllocStaticTriSurf();
	R_AllocStaticTriSurfShadowVerts(shadow, opt.numVerts);
	shadow->numVerts = opt.numVerts;
	for (int i = 0; i < opt.numVerts; i++) {
		shadow->shadowVertexes[i] = axVec4(opt.verts[i].x, opt.verts[i].y, opt.verts[i].z, 1.0f);
	}
	R_AllocStaticTriSurfIndexes(shadow, opt.totalIndexes);
	shadow->numIndexes = opt.totalIndexes;
	// The volume arrives as front caps, rear caps, sides. With 6, 6 and 24 indexes, the rear caps
	// start at 6 and the sides at 12.
	const int *front = opt.indexes;
	const int *rear = front + opt.numFrontCapIndexes;
	const int *sides = rear + opt.numRearCapIndexes;
	int n = 0;
	for (int i = 0; i < opt.numSilIndexes; i++) {
		shadow->indexes[n++] = sides[i];
	}
	for (int i = 0; i < opt.numRearCapIndexes; i++) {
		shadow->indexes[n++] = rear[i];
	}
	for (int i = 0; i < opt.numFrontCapIndexes; i++) {
		shadow->indexes[n++] = front[i];
	}
	// In the new order the counts are prefix lengths: for 24 side, 6 rear and 6 front indexes they
	// are 24 and 30 out of 36. They must be set before the cleanup, which lowers them as it
	// removes triangles.
	shadow->numShadowIndexesNoCaps = opt.numSilIndexes;
	shadow->numShadowIndexesNoFrontCaps = opt.numSilIndexes + opt.numRearCapIndexes;
	Mem_Free(opt.verts);
	Mem_Free(opt.indexes);
	CleanupOptimizedShadowTris(shadow);
	// Taken after the cleanup, which may have merged vertices and lowered numVerts.
	shadow->bounds.Clear();
	for (int i = 0; i < shadow->numVerts; i++) {
		shadow->bounds.AddPoint(shadow->shadowVertexes[i].ToVec3());
	}
	return shadow;
}

} // namespace

srfTriangles_t *R_CreateShadowVolume(const axRenderEntityLocal *, const srfTriangles_t *tri,
	const axRenderLightLocal *light, shadowGen_t optimize, shadowCullInfo_t &) {
	// Only the offline round trip is built here; the other modes are the
	// renderer's, and cast nothing until it provides them.
	if (optimize != SG_OFFLINE || tri->numIndexes < 3) {
		return nullptr;
	}
	return CreateOfflineShadow(tri, light);
}

void R_ReleaseShadowCullInfo(shadowCullInfo_t &cullInfo) {
	Mem_Free(cullInfo.facing);
	// An all-ones pointer is a marker and not an allocation, so it must not reach Mem_Free.
	if (cullInfo.cullBits != reinterpret_cast<unsigned char *>(-1)) {
		Mem_Free(cullInfo.cullBits);
	}
	cullInfo.facing = nullptr;
	cullInfo.cullBits = nullptr;
}
