// Which entities a decal or overlay lands on; the decal and overlay models
// cut and keep the pieces.
#include "framework/Common.h"
#include "lib/core/Lib.h"
#include "lib/geometry/Winding.h"
#include "renderer/material/Material.h"
#include "renderer/models/Model.h"
#include "renderer/models/ModelDecal.h"
#include "renderer/models/ModelOverlay.h"
#include "renderer/scene/ViewCollection.h"
#include "renderer/world/EntityDerived.h"
#include "renderer/world/RenderEntityLocal.h"
#include "renderer/world/RenderWorldLocal.h"

namespace {

// The most areas a decal projected onto the world reaches.
constexpr int MAX_DECAL_AREAS = 10;

// A static model without a callback, placed where the projection reaches.
bool TakesDecals(const axRenderEntityLocal *def, const decalProjection_t &info) {
	// The null model test comes before IsDynamicModel, which is called through that pointer. An
	// entity with a callback is refused even when its model is static.
	if (def == nullptr || def->parms.hModel == nullptr || def->parms.callback != nullptr ||
		def->parms.hModel->IsDynamicModel() != DM_STATIC) {
		return false;
	}
	axBounds bounds;
	// The model's box is turned and moved with the entity, then boxed again along the world axes.
	// A rotated entity can therefore pass although the projection misses its triangles.
	bounds.FromTransformedBounds(def->parms.hModel->Bounds(&def->parms), def->parms.origin, def->parms.axis);
	return bounds.IntersectsBounds(info.projectionBounds);
}

// Callers run TakesDecals first, since hModel is used here without a null check. The projection is
// moved into entity space to match the model's own geometry.
void ProjectOntoEntity(axRenderEntityLocal *def, const decalProjection_t &info) {
	decalProjection_t localInfo;
	axRenderModelDecal::GlobalProjectionToLocal(localInfo, info, def->parms.origin, def->parms.axis);
	// Set after the conversion, which fills localInfo as its output.
	localInfo.force = def->parms.overrideMaterial != nullptr;
	// The decal object is made at the first mark and stays on the entity, so later projections go
	// into the same one.
	if (def->decals == nullptr) {
		def->decals = axRenderModelDecal::Alloc();
	}
	def->decals->ProjectOntoModel(def->parms.hModel, localInfo);
}

// Callers index entityDefs straight after this, so they rely on Error not returning. With 8
// definitions the handles 0 to 7 pass; such a handle can still name a null slot, which each caller
// tests itself.
void CheckDecalHandle(int entityHandle, int numDefs) {
	if (entityHandle < 0 || entityHandle >= numDefs) {
		axLib::common->Error("axRenderWorld::ProjectOverlay: index = %i", entityHandle);
	}
}

}  // namespace

void axRenderWorldLocal::ProjectDecalOntoWorld(const axFixedWinding &winding, const axVec3 &projectionOrigin,
	bool parallel, float fadeDepth, const axMaterial *material, int startTime) {
	decalProjection_t info;
	if (!axRenderModelDecal::CreateProjectionInfo(info, winding, projectionOrigin, parallel, fadeDepth, material,
			startTime)) {
		return;
	}
	int areaList[MAX_DECAL_AREAS];
	const int numAreas = BoundsInAreas(info.projectionBounds, areaList, MAX_DECAL_AREAS);
	// An entity in several of the areas takes the mark once.
	axList<const axRenderEntityLocal *> projected;
	for (int a = 0; a < numAreas; a++) {
		const area_t &area = areas[areaList[a]];
		for (const areaRef_t *ref = area.entityRefs.areaNext; ref != &area.entityRefs; ref = ref->areaNext) {
			axRenderEntityLocal *def = ref->entity;
			if (!TakesDecals(def, info) || projected.FindIndex(def) != -1) {
				continue;
			}
			const axMaterial *overrideMaterial = def->parms.overrideMaterial;
			if (overrideMaterial != nullptr && !overrideMaterial->AllowOverlays()) {
				continue;
			}
			projected.Append(def);
			ProjectOntoEntity(def, info);
		}
	}
}

void axRenderWorldLocal::ProjectDecal(int entityHandle, const axFixedWinding &winding, const axVec3 &projectionOrigin,
	bool parallel, float fadeDepth, const axMaterial *material, int startTime) {
	CheckDecalHandle(entityHandle, entityDefs.Num());
	axRenderEntityLocal *def = entityDefs[entityHandle];
	// These tests repeat those of TakesDecals so that an unsuitable entity costs no projection
	// setup. The bounds test has to wait, as it needs info.projectionBounds.
	if (def == nullptr || def->parms.hModel == nullptr || def->parms.hModel->IsDynamicModel() != DM_STATIC ||
		def->parms.callback != nullptr) {
		return;
	}
	decalProjection_t info;
	if (!axRenderModelDecal::CreateProjectionInfo(info, winding, projectionOrigin, parallel, fadeDepth, material,
			startTime)) {
		return;
	}
	if (TakesDecals(def, info)) {
		ProjectOntoEntity(def, info);
	}
}

void axRenderWorldLocal::ProjectOverlay(int entityHandle, const axPlane localTextureAxis[2],
	const axMaterial *material) {
	CheckDecalHandle(entityHandle, entityDefs.Num());
	axRenderEntityLocal *def = entityDefs[entityHandle];
	if (def == nullptr || def->parms.hModel == nullptr || def->parms.hModel->IsDynamicModel() != DM_CACHED) {
		return;
	}
	// The overlay is projected onto the model returned here, not onto hModel. Asking before the
	// allocation means a null result leaves no empty overlay on the entity.
	const axRenderModel *model = R_EntityDefDynamicModel(def);
	if (model == nullptr) {
		return;
	}
	if (def->overlay == nullptr) {
		def->overlay = axRenderModelOverlay::Alloc();
	}
	def->overlay->ProjectOntoModel(model, localTextureAxis, material);
}

void axRenderWorldLocal::RemoveDecals(int entityHandle) {
	CheckDecalHandle(entityHandle, entityDefs.Num());
	axRenderEntityLocal *def = entityDefs[entityHandle];
	if (def == nullptr) {
		return;
	}
	// Static models collect decals and cached ones overlays, so freeing both serves either kind of
	// entity.
	R_FreeEntityDecals(def);
	R_FreeEntityOverlay(def);
}
