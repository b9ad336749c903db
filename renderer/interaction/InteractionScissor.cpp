// Whether an interaction can be seen at all, and the scissor its shadow
// needs on the view.
#include "lib/core/Color.h"
#include "lib/geometry/Box.h"
#include "renderer/RenderCVars.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/ViewDef.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/interaction/Interaction.h"
#include "renderer/shadow/ShadowScissor.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/view/ViewCulling.h"
#include "renderer/world/RenderEntityLocal.h"
#include "renderer/world/RenderWorldLocal.h"

namespace {

// How far an interaction frustum reaches from the light.
constexpr float INTERACTION_FRUSTUM_FAR = 262144.0f;

// The light's box: a point light's radius, else its volume's bounds.
axBox LightBox(const axRenderLightLocal *light) {
	if (light->parms.pointLight) {
		return axBox(light->parms.origin, light->parms.lightRadius, light->parms.axis);
	}
	// The bounds are used as they stand: a zero origin and identity axes neither move nor turn
	// them.
	return axBox(light->frustumTris->bounds, axVec3(0.0f, 0.0f, 0.0f), axMat3::identity);
}

} // namespace

// Builds the interaction's frustum on first use and keeps it in frustumState for later calls.
// False means it may be visible, which is also the answer when culling is off or no usable frustum
// exists.
bool axInteraction::IsOutsideView(const axFrustum &viewFrustum) {
	if (!r_useInteractionCulling.GetBool() || frustumState == FRUSTUM_INVALID) {
		return false;
	}
	if (frustumState == FRUSTUM_UNINITIALIZED) {
		const axBox entityBox(entityDef->referenceBounds, entityDef->parms.origin, entityDef->parms.axis);
		frustum.FromProjection(entityBox, lightDef->globalLightOrigin, INTERACTION_FRUSTUM_FAR);
		// Without a depth range there is nothing to test, so the state is remembered as invalid
		// and the interaction is never culled by it.
		if (frustum.dFar <= frustum.dNear) {
			frustumState = FRUSTUM_INVALID;
			return false;
		}
		frustum.ConstrainToBox(LightBox(lightDef));
		frustumState = FRUSTUM_VALID;
	}
	const int show = r_showInteractionFrustums.GetInteger();
	if (show > 0) {
		axRenderWorldLocal *world = renderSystemLocal.currentView->renderWorld;
		world->DebugFrustum(R_DebugColor(lightDef->index), frustum, show >= 2, 0);
		if (show >= 3) {
			world->DebugBox(kColorWhite,
				axBox(entityDef->referenceBounds, entityDef->parms.origin, entityDef->parms.axis), 0);
		}
	}
	return !viewFrustum.IntersectsFrustum(frustum);
}

// Relies on IsOutsideView having built the frustum; until then, or when it is invalid, the light's
// whole scissor is returned. The cvar picks the method: negative for the polyhedron, 1 for the
// frustum within the light's scissor, 2 and up for the frustum within the areas it reaches too.
axScreenRect axInteraction::ShadowScissorRect(const axFrustum &viewFrustum) {
	const viewDef_t *view = renderSystemLocal.currentView;
	const visibleLight_t *vLight = lightDef->visibleLight;
	const int s = r_useInteractionScissors.GetInteger();
	if (s == 0 || frustumState == FRUSTUM_UNINITIALIZED || frustumState == FRUSTUM_INVALID) {
		return vLight->scissor;
	}
	if (s < 0) {
		return R_PolyhedronShadowScissor(lightDef, entityDef, view);
	}

	axScreenRect portalRect;
	if (s == 1) {
		portalRect = vLight->scissor;
	} else {
		axRenderWorldLocal *world = entityDef->world;
		// The area list is gathered once, the entity's own areas first, and then kept with the
		// interaction. Only the union of screen rectangles below is redone on each call.
		if (frustumState == FRUSTUM_VALID) {
			for (const areaRef_t *ref = entityDef->entityRefs; ref != nullptr; ref = ref->ownerNext) {
				areaListEntry_t *entry = world->areaNumberPool.Alloc();
				entry->areaNum = ref->area->areaNum;
				entry->next = frustumAreas;
				frustumAreas = entry;
			}
			frustumAreas = view->renderWorld->CollectFrustumAreas(frustum, frustumAreas);
			frustumState = FRUSTUM_VALIDAREAS;
		}
		portalRect.Clear();
		for (const areaListEntry_t *entry = frustumAreas; entry != nullptr; entry = entry->next) {
			portalRect.Union(world->areaScreenRects[entry->areaNum]);
		}
		portalRect.Intersect(vLight->scissor);
	}
	if (portalRect.IsEmpty()) {
		return portalRect;
	}

	axBounds projectionBounds;
	viewFrustum.ClippedProjectionBounds(frustum, LightBox(lightDef), projectionBounds);
	// Reversed bounds mean the projection came out empty, so the wider rectangle is returned
	// rather than a wrong narrow one.
	if (projectionBounds[0][0] > projectionBounds[1][0]) {
		return portalRect;
	}
	axScreenRect rect;
	R_ScreenRectFromFrustumSpaceBounds(projectionBounds, rect);
	rect.Intersect(portalRect);
	if (r_showInteractionScissors.GetInteger() > 0) {
		R_DrawScreenRectDebug(rect, lightDef->index);
	}
	return rect;
}
