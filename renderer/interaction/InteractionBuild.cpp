// Building an interaction's surfaces: which model surfaces the light reaches
// and which cast shadows, with or without caps.
#include "renderer/FrameCounters.h"
#include "renderer/material/Material.h"
#include "renderer/material/RemapMaterial.h"
#include "renderer/RenderCVars.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/RenderMemory.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/interaction/Interaction.h"
#include "renderer/models/Model.h"
#include "renderer/shadow/ShadowVolume.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/view/ViewCulling.h"
#include "renderer/world/LightDerived.h"
#include "renderer/world/RenderEntityLocal.h"

namespace {

// Models this wide take static volumes: they are level geometry.
constexpr float STATIC_SHADOW_WIDTH = 3000.0f;

bool ReceivesLighting(const axMaterial *material) {
	return material->GetNumStages() != material->GetNumAmbientStages();
}

bool SurfaceCastsShadows(const axMaterial *material) {
	return material->ForceShadows() || !material->NoShadows();
}

} // namespace

bool axInteraction::HasShadows() const {
	return !lightDef->parms.noShadows && !entityDef->parms.noShadow && R_LightCastsShadows(lightDef->lightMaterial);
}

void axInteraction::BuildSurfaces(axRenderModel *model) {
	frameCounters.createInteractions++;
	const axBounds bounds = model->Bounds(&entityDef->parms);
	if (R_CullModelBounds(bounds, entityDef->modelMatrix, 6, lightDef->frustum)) {
		MarkEmpty();
		return;
	}
	const shadowGen_t shadowKind = bounds[1].x - bounds[0].x > STATIC_SHADOW_WIDTH ? SG_STATIC : SG_DYNAMIC;
	// The world's precomputed shadow already covers its area models.
	const bool worldShadowCovers = lightDef->parms.prelightModel != nullptr && model->IsStaticWorldModel() &&
								   r_useOptimizedShadows.GetBool();
	const bool shadows = HasShadows() && !worldShadowCovers;

	numSurfaces = model->NumSurfaces();
	surfaces = static_cast<surfaceInteraction_t *>(
		R_ClearedStaticAlloc(numSurfaces * static_cast<int>(sizeof(surfaceInteraction_t))));

	bool generated = false;
	for (int c = 0; c < numSurfaces; c++) {
		const modelSurface_t *surf = model->Surface(c);
		srfTriangles_t *tri = surf->geometry;
		if (tri == nullptr) {
			continue;
		}
		const axMaterial *material =
			R_RemapMaterialForEntity(surf->material, entityDef->parms.overrideSkin, entityDef->parms.overrideMaterial);
		if (material == nullptr) {
			continue;
		}
		if (R_CullModelBounds(tri->bounds, entityDef->modelMatrix, 6, lightDef->frustum)) {
			continue;
		}
		surfaceInteraction_t &sint = surfaces[c];
		sint.shader = material;
		sint.ambientTris = tri;
		if (lightDef->lightMaterial->Spectrum() != material->Spectrum()) {
			continue;
		}
		if (ReceivesLighting(material)) {
			if (tri->ambientViewCount == renderSystemLocal.viewNumber) {
				sint.lightTris = R_BuildLitTriangles(entityDef->modelMatrix, entityDef->parms, tri, lightDef, material,
					sint.cullInfo);
			} else {
				sint.lightTris = LIGHT_TRIS_DEFERRED;
			}
			generated = true;
		}
		if (shadows && SurfaceCastsShadows(material) && tri->silEdges != nullptr) {
			// No volumes at all while the display's shadows are off.
			if (r_shadows.GetBool()) {
				sint.shadowTris =
					R_CreateShadowVolume(entityDef->modelMatrix, tri, lightDef, shadowKind, sint.cullInfo);
			}
			generated = true;
			// Caps may only be left out where nothing can be seen through the
			// surface or the surface itself may vanish from the view.
			if (sint.shadowTris != nullptr &&
				(material->Coverage() != MC_OPAQUE ||
					(!r_skipSuppress.GetBool() && entityDef->parms.suppressSurfaceInView != 0))) {
				sint.shadowTris->numShadowIndexesNoCaps = sint.shadowTris->numIndexes;
				sint.shadowTris->numShadowIndexesNoFrontCaps = sint.shadowTris->numIndexes;
			}
		}
		if (sint.lightTris != LIGHT_TRIS_DEFERRED) {
			R_FreeCullInfo(sint.cullInfo);
		}
	}
	if (!generated) {
		MarkEmpty();
	}
}
