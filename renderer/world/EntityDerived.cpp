#include "renderer/world/EntityDerived.h"

#include "framework/Common.h"
#include "lib/core/Lib.h"
#include "renderer/ModelManager.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/models/Model.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/world/RenderEntityLocal.h"
#include "renderer/world/RenderWorldLocal.h"

namespace {

// The most corners a light volume may have.
constexpr int MAX_LIGHT_VOLUME_POINTS = 40;

// Takes every reference of the chain out of its area's list and back to
// the pool.
void UnlinkRefs(axRenderWorldLocal *world, areaRef_t *&chain) {
	while (chain != nullptr) {
		areaRef_t *ref = chain;
		chain = ref->ownerNext;
		ref->areaNext->areaPrev = ref->areaPrev;
		ref->areaPrev->areaNext = ref->areaNext;
		world->areaReferencePool.Free(ref);
	}
}

} // namespace

void R_FreeEntityDerived(axRenderEntityLocal *def, bool, bool keepCachedModel) {
	R_ClearEntityDynamicModel(def);
	if (!keepCachedModel) {
		delete def->cachedDynamicModel;
		def->cachedDynamicModel = nullptr;
	}
	UnlinkRefs(def->world, def->entityRefs);
}

void R_ClearEntityDynamicModel(axRenderEntityLocal *def) {
	def->dynamicModel = nullptr;
}

void R_FreeLightDerived(axRenderLightLocal *light) {
	UnlinkRefs(light->world, light->lightRefs);
	R_ReleaseLightDefDerived(light);
}

void R_LinkEntityDefToAreas(axRenderEntityLocal *def) {
	if (def->parms.hModel == nullptr) {
		def->parms.hModel = renderModelManager->DefaultModel();
	}
	def->referenceBounds = def->parms.hModel->Bounds(&def->parms);
	if (def->referenceBounds[0].x > def->referenceBounds[1].x) {
		return;
	}
	axVec3 corners[8];
	for (int k = 0; k < 8; k++) {
		const axVec3 p(def->referenceBounds[k & 1].x, def->referenceBounds[(k >> 1) & 1].y,
			def->referenceBounds[(k >> 2) & 1].z);
		const float *m = def->modelMatrix;
		corners[k].Set(p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
			p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]);
	}
	renderSystemLocal.viewNumber++;
	def->world->LinkVolumeToAreas(def, nullptr, 8, corners);
}

void R_CreateLightRefs(axRenderLightLocal *light) {
	const srfTriangles_t *tri = light->frustumTris;
	if (tri->numVerts > MAX_LIGHT_VOLUME_POINTS) {
		axLib::common->Error("R_CreateLightRefs: %i points in frustumTris!", tri->numVerts);
	}
	axVec3 points[MAX_LIGHT_VOLUME_POINTS];
	for (int i = 0; i < tri->numVerts; i++) {
		points[i] = tri->verts[i].xyz;
	}
	axRenderWorldLocal *world = light->world;
	light->areaNum = world->PointInArea(light->globalLightOrigin);
	if (light->areaNum == -1) {
		light->areaNum = world->PointInArea(light->parms.origin);
	}
	renderSystemLocal.viewNumber++;
	world->LinkVolumeToAreas(nullptr, light, tri->numVerts, points);
}
