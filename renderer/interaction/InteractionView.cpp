// An interaction's share of a view: its lit and shadow surfaces added to
// the light, with the vertex caches they draw from.
#include "renderer/material/Material.h"
#include "renderer/material/RemapMaterial.h"
#include "renderer/RenderCVars.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/VertexCache.h"
#include "renderer/ViewDef.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/interaction/Interaction.h"
#include "renderer/interaction/ViewCollection.h"
#include "renderer/models/Model.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/view/ViewCulling.h"
#include "renderer/view/ViewTransforms.h"
#include "renderer/world/RenderEntityLocal.h"

namespace {

// The indexes in the vertex cache when index buffers are on; touched.
void EnsureIndexCache(srfTriangles_t *tri) {
	// The cache is filled once and then reused while tri->indexCache stays set. If the allocation
	// leaves it null, the touch is skipped.
	if (r_useIndexBuffers.GetBool() && tri->indexCache == nullptr) {
		vertexCache.Alloc(tri->indexes, tri->numIndexes * static_cast<int>(sizeof(tri->indexes[0])), &tri->indexCache,
			true);
	}
	if (tri->indexCache != nullptr) {
		vertexCache.Touch(tri->indexCache);
	}
}

// Whether the eye is, or may be, inside the volume the surface casts: its
// bounds widened by twice the near distance contain either end of the
// segment from the light to the eye, or the segment enters them.
bool ViewInsideShadow(const srfTriangles_t *ambient, const axVec3 &localLight, const axVec3 &localView,
	const viewDef_t *view) {
	float znear = r_znear.GetFloat();
	if (view->renderView.quarterNearPlane) {
		znear *= 0.25f;
	}
	// With a near distance of 3 each side moves out by 6; with the quarter near plane it is 0.75
	// and 1.5.
	axBounds b = ambient->bounds;
	b[0] -= axVec3(2.0f * znear, 2.0f * znear, 2.0f * znear);
	b[1] += axVec3(2.0f * znear, 2.0f * znear, 2.0f * znear);
	if (b.ContainsPoint(localView) || b.ContainsPoint(localLight)) {
		return true;
	}
	for (int axis = 0; axis < 3; axis++) {
		for (int side = 0; side < 2; side++) {
			const float face = b[side][axis];
			const bool lightBeyond = side == 0 ? localLight[axis] < face : localLight[axis] > face;
			const bool viewBeyond = side == 0 ? localView[axis] < face : localView[axis] > face;
			// A segment starting outside the box can enter it only through a face that has the
			// light beyond it and the eye not. Such a pair differs on this axis, so the division
			// below cannot be by zero.
			if (!lightBeyond || viewBeyond) {
				continue;
			}
			// With the face at 10, the light at 0 and the eye at 40, frac is 0.25, a quarter of
			// the way to the eye.
			const float frac = (face - localLight[axis]) / (localView[axis] - localLight[axis]);
			axVec3 hit = localLight + frac * (localView - localLight);
			// Rounding could leave the hit just off the face and fail the containment test, so the
			// coordinate is set exactly.
			hit[axis] = face;
			if (b.ContainsPoint(hit)) {
				return true;
			}
		}
	}
	return false;
}

} // namespace

// Settles the shadow scissor first, then brings the model and the surfaces up to date, then adds
// each surface's lit triangles and shadow volume on their own terms. The light and the entity must
// already have their view records.
void axInteraction::AddToView() {
	viewDef_t *view = renderSystemLocal.currentView;
	visibleLight_t *vLight = lightDef->visibleLight;
	visibleEntity_t *vEntity = entityDef->visibleEntity;
	const renderEntity_t &parms = entityDef->parms;

	axScreenRect shadowScissor;
	if (!HasShadows()) {
		// Without shadows only the lit surfaces matter, and they show no further than the entity
		// itself.
		shadowScissor = vEntity->scissor;
	} else if (parms.hModel != nullptr && parms.hModel->IsStaticWorldModel()) {
		shadowScissor = vLight->scissor;
	} else {
		// This call also builds the frustum that ShadowScissorRect reads, so it has to come first.
		if (r_useInteractionCulling.GetBool() && IsOutsideView(view->frustumVolume)) {
			return;
		}
		shadowScissor = ShadowScissorRect(view->frustumVolume);
	}
	// Nothing of it can show: no dynamic model is made for it.
	if (shadowScissor.IsEmpty()) {
		return;
	}

	axRenderModel *model = R_EntityDefDynamicModel(entityDef);
	if (model == nullptr || model->NumSurfaces() <= 0) {
		return;
	}
	// Surfaces built from another frame's instance of a dynamic model are stale. Static models
	// keep frame number 0, so theirs survive. ReleaseSurfaces leaves the interaction unbuilt,
	// which leads into BuildSurfaces below.
	if (numSurfaces > 0 && dynamicModelFrameCount != entityDef->dynamicModelFrameNum) {
		ReleaseSurfaces();
	}
	dynamicModelFrameCount = entityDef->dynamicModelFrameNum;
	if (numSurfaces == -1) {
		BuildSurfaces(model);
	}

	axVec3 localLightOrigin;
	axVec3 localViewOrigin;
	R_GlobalPointToLocal(vEntity->modelMatrix, lightDef->globalLightOrigin, localLightOrigin);
	R_GlobalPointToLocal(vEntity->modelMatrix, view->renderView.viewOrigin, localViewOrigin);
	axScreenRect lightScissor = vLight->scissor;
	lightScissor.Intersect(vEntity->scissor);
	// BuildSurfaces may have found nothing and marked the interaction empty.
	if (numSurfaces < 1) {
		return;
	}

	for (int i = 0; i < numSurfaces; i++) {
		surfaceInteraction_t &sint = surfaces[i];
		srfTriangles_t *ambient = sint.ambientTris;
		if (ambient == nullptr) {
			continue;
		}

		// An entity that only shadows the view has an empty scissor, so its lit part is skipped
		// here while its volumes are still considered.
		if (!lightScissor.IsEmpty() && ambient->ambientViewCount == renderSystemLocal.viewNumber) {
			// BuildSurfaces kept the cull info for this moment; once the triangles exist it is
			// freed.
			if (sint.lightTris == LIGHT_TRIS_DEFERRED) {
				sint.lightTris = R_BuildLitTriangles(vEntity->modelMatrix, vEntity->definition->parms, ambient,
					vLight->definition, sint.shader, sint.cullInfo);
				R_FreeCullInfo(sint.cullInfo);
			}
			srfTriangles_t *lit = sint.lightTris;
			if (lit != nullptr && !R_CullModelBounds(lit->bounds, vEntity->modelMatrix, 5, view->frustumPlanes)) {
				const bool needsLighting = sint.shader->GetNumStages() != sint.shader->GetNumAmbientStages();
				if (R_EnsureAmbientCache(ambient, needsLighting)) {
					// The lit triangles index the ambient surface's vertices, so they borrow its
					// cache instead of filling one.
					lit->ambientCache = ambient->ambientCache;
					vertexCache.Touch(lit->ambientCache);
					bool cached = true;
					if (lit->lightingCache == nullptr) {
						cached = R_BuildLightVectorCache(entityDef, lightDef, lit);
					}
					if (cached) {
						if (lit->lightingCache != nullptr) {
							vertexCache.Touch(lit->lightingCache);
						}
						EnsureIndexCache(lit);
						const axMaterial *material = sint.shader;
						R_ApplyViewMaterialOverride(material);
						// The list follows the surface's own shader, not the overridden material.
						// Translucent surfaces go to their own list first; a surface without
						// self-shadowing goes to the local list, matching its volume's list below,
						// unless the light casts no shadows.
						drawSurface_t **list = &vLight->litGlobal;
						if (sint.shader->Coverage() == MC_TRANSLUCENT) {
							list = &vLight->litTranslucent;
						} else if (!lightDef->parms.noShadows && sint.shader->NoSelfShadow()) {
							list = &vLight->litLocal;
						}
						R_AddLightSurfToList(list, lit, vEntity, lightDef, material, lightScissor, false);
					}
				}
			}
		}

		srfTriangles_t *shadow = sint.shadowTris;
		if (shadow == nullptr) {
			continue;
		}
		// GatherLightInteractions applies this rule only to entities outside the view; one that is
		// seen is still lit, and loses just its volumes here.
		if (!r_skipSuppress.GetBool() &&
			((parms.suppressShadowInView != 0 && parms.suppressShadowInView == view->renderView.viewId) ||
				(parms.suppressShadowForLight != 0 && parms.suppressShadowForLight == lightDef->parms.lightNumber))) {
			continue;
		}
		// Volumes reaching infinity keep cleared bounds.
		if (r_useShadowCulling.GetBool() && shadow->bounds[0][0] <= shadow->bounds[1][0] &&
			R_CullModelBounds(shadow->bounds, vEntity->modelMatrix, 5, view->frustumPlanes)) {
			continue;
		}
		// A volume without vertices of its own indexes the surface's
		// projected pairs.
		const bool projectedHere = shadow->shadowVertexes == nullptr && !R_ShadowsUseVertexProgram();
		// Three sources of vertices: pairs projected from this light and rebuilt on each call, the
		// ambient surface's pairs shared by its volumes, or the volume's own vertices, uploaded
		// once.
		if (projectedHere) {
			shadow->shadowCache = R_BuildLightProjectedShadowCache(ambient, localLightOrigin);
		} else if (shadow->shadowVertexes == nullptr) {
			if (ambient->shadowCache == nullptr) {
				R_BuildProjectedShadowCache(ambient);
			}
			shadow->shadowCache = ambient->shadowCache;
		} else if (shadow->shadowCache == nullptr) {
			R_UploadShadowVertexes(shadow);
		}
		// No cache could be made, so this volume is dropped while the remaining surfaces go on.
		if (shadow->shadowCache == nullptr) {
			continue;
		}
		if (!projectedHere) {
			vertexCache.Touch(shadow->shadowCache);
		}
		if (r_useIndexBuffers.GetBool()) {
			EnsureIndexCache(shadow);
		}
		const bool inside = ViewInsideShadow(ambient, localLightOrigin, localViewOrigin, view);
		drawSurface_t **list = sint.shader->NoSelfShadow() ? &vLight->shadowsLocal : &vLight->shadowsGlobal;
		// Volumes carry no material, so no registers are evaluated for them.
		R_AddLightSurfToList(list, shadow, vEntity, lightDef, nullptr, shadowScissor, inside);
	}
}
