// Freeing what a world derived from an entity: interactions, models,
// decals and overlays, and relinking it to its areas.
#include "renderer/world/EntityDerived.h"

#include "framework/Common.h"
#include "lib/core/Lib.h"
#include "framework/services/ModelManager.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/interaction/Interaction.h"
#include "renderer/models/Model.h"
#include "renderer/models/ModelDecal.h"
#include "renderer/models/ModelOverlay.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/world/RenderEntityLocal.h"
#include "renderer/world/RenderWorldLocal.h"

// Tears down what was built from an entity and, further down, links it to its areas again.
// Interactions, the frame's model, decals, the overlay and area references all hang off the one
// definition, so each release resets the pointer it empties. Decals, overlay and cached model can
// outlive a call through the two keep flags.
void R_FreeEntityDerived(axRenderEntityLocal *def, bool keepDecals, bool keepCachedModel) {
	while (def->firstInteraction != nullptr) {
		def->firstInteraction->UnlinkAndFree();
	}
	R_ClearEntityDynamicModel(def);
	if (!keepDecals) {
		R_FreeEntityDecals(def);
		R_FreeEntityOverlay(def);
	}
	if (!keepCachedModel) {
		delete def->cachedDynamicModel;
		def->cachedDynamicModel = nullptr;
	}
	def->world->UnlinkRefs(def->entityRefs);
}

void R_FreeEntityDecals(axRenderEntityLocal *def) {
	// The head moves on before the decal is freed, since Next() can't be asked of a freed one.
	while (axRenderModelDecal *decal = def->decals) {
		def->decals = decal->Next();
		axRenderModelDecal::Free(decal);
	}
}

void R_FreeEntityOverlay(axRenderEntityLocal *def) {
	axRenderModelOverlay::Free(def->overlay);
	def->overlay = nullptr;
}

void R_RemoveFadedEntityDecals(axRenderEntityLocal *def, int time) {
	// The first decal may itself have expired, so the returned head replaces the old one.
	def->decals = axRenderModelDecal::RemoveExpired(def->decals, time);
}

void R_ClearEntityDynamicModel(axRenderEntityLocal *def) {
	// Empty interactions sit at the end and hold no surfaces.
	for (axInteraction *inter = def->firstInteraction; inter != nullptr && !inter->IsEmpty(); inter = inter->entityNext) {
		inter->ReleaseSurfaces();
	}
	def->dynamicModel = nullptr;
	def->dynamicModelFrameNum = -1;
}

void R_LinkEntityDefToAreas(axRenderEntityLocal *def) {
	if (def->parms.hModel == nullptr) {
		def->parms.hModel = renderModelManager->DefaultModel();
	}
	def->referenceBounds = def->parms.callback != nullptr ? def->parms.bounds : def->parms.hModel->Bounds(&def->parms);
	// A minimum above the maximum marks empty bounds; such an entity gets no area links.
	if (def->referenceBounds[0].x > def->referenceBounds[1].x) {
		return;
	}
	R_ShowBigReference("entityRef", def->referenceBounds);
	axVec3 corners[8];
	for (int k = 0; k < 8; k++) {
		// The bits of k choose the minimum or maximum per axis: k = 5 (binary 101) takes maximum
		// x, minimum y, maximum z.
		const axVec3 p(def->referenceBounds[k & 1].x, def->referenceBounds[(k >> 1) & 1].y,
			def->referenceBounds[(k >> 2) & 1].z);
		const float *m = def->modelMatrix;
		corners[k].Set(p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
			p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]);
	}
	renderSystemLocal.viewNumber++;
	def->world->LinkVolumeToAreas(def, nullptr, 8, corners);
}
