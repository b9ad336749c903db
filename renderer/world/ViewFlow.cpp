// A view's flow through the open portals: the areas it reaches, with the
// entities and lights in them and the screen rectangle of each portal.
#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "lib/core/Lib.h"
#include "lib/geometry/Winding.h"
#include "renderer/BackEndChoice.h"
#include "renderer/FrameCounters.h"
#include "renderer/FrameData.h"
#include "renderer/material/Material.h"
#include "renderer/backend/BackEndCVars.h"
#include "renderer/RenderCVars.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/ViewDef.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/scene/ViewCollection.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/view/ViewCulling.h"
#include "renderer/world/LightDerived.h"
#include "renderer/world/PortalFlow.h"
#include "renderer/world/EntityDerived.h"
#include "renderer/world/RenderEntityLocal.h"
#include "renderer/world/RenderWorldLocal.h"

namespace {

// Screen coordinates stay inside what a rectangle's 16-bit corners hold.
constexpr float MAX_SCREEN_COORD = 32000.0f;

int16_t ScreenCoord(float v) {
	// Written as a negated comparison so that a NaN, which fails every comparison, also ends at
	// the lower limit instead of reaching the integer cast. A value of 40000 becomes 32000.
	if (!(v > -MAX_SCREEN_COORD)) {
		return static_cast<int16_t>(-MAX_SCREEN_COORD);
	}
	return static_cast<int16_t>(v < MAX_SCREEN_COORD ? v : MAX_SCREEN_COORD);
}

} // namespace

axScreenRect R_ScreenRectOfWinding(const viewDef_t *view, const axWinding &w) {
	axScreenRect rect;
	rect.Clear();
	// The world's points go to the eye and on through the projection.
	const float *m = view->worldEntity.modelViewMatrix;
	const float *p = view->projection;
	const float width = static_cast<float>(view->viewport.x2 - view->viewport.x1);
	const float height = static_cast<float>(view->viewport.y2 - view->viewport.y1);
	for (int i = 0; i < w.GetNumPoints(); i++) {
		const axVec3 v = w[i].ToVec3();
		float eye[4];
		for (int r = 0; r < 4; r++) {
			// Both matrices are stored by columns, so a row's terms lie four apart and the
			// translation is in m[12] to m[14].
			eye[r] = v.x * m[r] + v.y * m[4 + r] + v.z * m[8 + r] + m[12 + r];
		}
		float clip[4];
		for (int r = 0; r < 4; r++) {
			clip[r] = eye[0] * p[r] + eye[1] * p[4 + r] + eye[2] * p[8 + r] + eye[3] * p[12 + r];
		}
		const float x = clip[0] / clip[3];
		const float y = clip[1] / clip[3];
		// Maps -1..1 to 0..width: x = 0 in a viewport 640 wide gives 320. The viewport's corner is
		// not added, so the rectangle is relative to it.
		const int16_t sx = ScreenCoord(width * (x + 1.0f) * 0.5f);
		const int16_t sy = ScreenCoord(height * (y + 1.0f) * 0.5f);
		rect.x1 = sx < rect.x1 ? sx : rect.x1;
		rect.x2 = sx > rect.x2 ? sx : rect.x2;
		rect.y1 = sy < rect.y1 ? sy : rect.y1;
		rect.y2 = sy > rect.y2 ? sy : rect.y2;
	}
	// The casts cut off fractions, so 100.9 became 100; one pixel more on each side keeps the
	// rectangle around the whole winding. The coordinate limit leaves room for this step in 16
	// bits.
	rect.x1--;
	rect.y1--;
	rect.x2++;
	rect.y2++;
	return rect;
}

bool axRenderWorldLocal::PortalBeyondFog(const areaPortal_t *p) const {
	const axRenderLightLocal *fog = p->pair->fogLight;
	if (fog == nullptr) {
		return false;
	}
	const viewDef_t *view = renderSystemLocal.currentView;
	const axMaterial *material = fog->lightMaterial;
	// Stage 0 is read below, so a material without stages has to leave first.
	if (material->GetNumStages() == 0) {
		return false;
	}
	float *registers = static_cast<float *>(R_FrameAlloc(material->GetNumRegisters() * static_cast<int>(sizeof(float))));
	material->EvaluateRegisters(registers, fog->parms.shaderParms, &view->renderView, fog->parms.soundEmitter);
	const float a = registers[material->GetStage(0)->color[3]];
	// The scale makes a point at eye depth a come out at 0.5: for a = 1000 it is -0.0005, and a
	// depth of 1000 is an eye z of -1000. When a is 1 or less, 0.5 is reached at depth 500.
	const float s = a > 1.0f ? -0.5f / a : -0.001f;
	const float *m = view->worldEntity.modelViewMatrix;
	for (int i = 0; i < p->winding->GetNumPoints(); i++) {
		const axVec3 x = (*p->winding)[i].ToVec3();
		// One point nearer than that depth keeps the whole portal open.
		if (s * (m[2] * x.x + m[6] * x.y + m[10] * x.z + m[14]) < 0.5f) {
			return false;
		}
	}
	return true;
}

bool axRenderWorldLocal::CullLightByFlowPlanes(const axRenderLightLocal *light, const flowStack_t *level) const {
	// The last plane is left out. On a level entered through a clipped portal, that is the
	// portal's own plane, which FloodViewArea_r appends last.
	const int numPlanes = level->numPlanes - 1;
	switch (r_useLightCulling.GetInteger()) {
	case 0:
		return false;
	case 1: {
		const srfTriangles_t *tri = light->frustumTris;
		for (int i = 0; i < numPlanes; i++) {
			int j = 0;
			// Flow planes have their positive side outside, so the light is culled when one plane
			// has all its vertices at distance 0 or more.
			while (j < tri->numVerts && level->planes[i].Distance(tri->verts[j].xyz) >= 0.0f) {
				j++;
			}
			if (j == tri->numVerts) {
				frameCounters.boxCullOut++;
				return true;
			}
		}
		return false;
	}
	default: {
		const axVec3 &eye = renderSystemLocal.currentView->renderView.viewOrigin;
		for (int i = 0; i < 6; i++) {
			const axWinding *face = light->frustumWindings[i];
			if (face == nullptr || light->frustum[i].Distance(eye) >= 0.0f) {
				continue;
			}
			axFixedWinding w;
			// Clipping works on a copy, as the light's own winding is needed again for other
			// levels and views.
			static_cast<axWinding &>(w) = *face;
			for (int j = 0; j < numPlanes && w.GetNumPoints() > 0; j++) {
				// The plane is negated because the inside is its negative side, and clipping keeps
				// what lies in front. One face with a piece left inside all planes is enough to
				// keep the light.
				w.ClipInPlace(-level->planes[j], LIGHT_CLIP_EPSILON, false);
			}
			if (w.GetNumPoints() > 0) {
				return false;
			}
		}
		return true;
	}
	}
}

void axRenderWorldLocal::AddAreaEntities(int areaNum, const flowStack_t *level) {
	viewDef_t *view = renderSystemLocal.currentView;
	const areaRef_t *head = &areas[areaNum].entityRefs;
	for (const areaRef_t *ref = head->areaNext; ref != head; ref = ref->areaNext) {
		axRenderEntityLocal *def = ref->entity;
		if (r_singleEntity.GetInteger() >= 0 && r_singleEntity.GetInteger() != def->index) {
			continue;
		}
		// Done before the suppression and culling tests, so an entity hidden from this view still
		// loses its faded decals.
		R_RemoveFadedEntityDecals(def, view->renderView.time);
		if (!r_skipSuppress.GetBool()) {
			const int viewId = view->renderView.viewId;
			// Zero means no restriction in both fields. In view 2, an entity suppressed in 2 is
			// skipped, and so is one allowed in 1.
			if (def->parms.suppressSurfaceInView != 0 && def->parms.suppressSurfaceInView == viewId) {
				continue;
			}
			if (def->parms.allowSurfaceInView != 0 && def->parms.allowSurfaceInView != viewId) {
				continue;
			}
		}
		if (r_useEntityCulling.GetBool() &&
			R_CullModelBounds(def->referenceBounds, def->modelMatrix, level->numPlanes, level->planes)) {
			continue;
		}
		// An entity can be reached through several areas or portals, so its scissor grows to cover
		// each rectangle it was seen through.
		R_GetViewEntity(def)->scissor.Union(level->rect);
	}
}

void axRenderWorldLocal::AddAreaLights(int areaNum, const flowStack_t *level) {
	viewDef_t *view = renderSystemLocal.currentView;
	const areaRef_t *head = &areas[areaNum].lightRefs;
	for (const areaRef_t *ref = head->areaNext; ref != head; ref = ref->areaNext) {
		axRenderLightLocal *light = ref->light;
		if (r_singleLight.GetInteger() >= 0 && r_singleLight.GetInteger() != light->index) {
			continue;
		}
		// A shadowing light in an area the view can't reach through open
		// portals can't cast into it, whatever back end is chosen.
		if (r_useLightCulling.GetInteger() > 2 && !light->parms.noShadows &&
			R_LightCastsShadows(light->lightMaterial) && light->areaNum != -1 &&
			!view->areaConnected[light->areaNum]) {
			continue;
		}
		if (CullLightByFlowPlanes(light, level)) {
			continue;
		}
		R_GetViewLight(light)->scissor.Union(level->rect);
	}
}

void axRenderWorldLocal::AddAreaDefs(int areaNum, const flowStack_t *level) {
	// Marks the area as reached by this view; FindVisibleDefs has advanced the number before any
	// area is added.
	areas[areaNum].viewNumber = renderSystemLocal.viewNumber;
	AddAreaEntities(areaNum, level);
	if (!r_noLight.GetInteger()) {
		AddAreaLights(areaNum, level);
	}
}

void axRenderWorldLocal::FloodViewArea_r(const axVec3 &origin, int areaNum, const flowStack_t *level) {
	AddAreaDefs(areaNum, level);
	axScreenRect &areaRect = areaScreenRects[areaNum];
	if (areaRect.IsEmpty()) {
		areaRect = level->rect;
	} else {
		areaRect.Union(level->rect);
	}
	// The area at the depth limit has had its entities and lights added already; the flow just
	// goes no further.
	if (level->depth >= MAX_PORTAL_FLOW_DEPTH) {
		return;
	}

	for (const areaPortal_t *p = areas[areaNum].portals; p != nullptr; p = p->next) {
		if (p->pair->blockFlags & PS_BLOCK_VIEW) {
			continue;
		}
		const float d = p->plane.Distance(origin);
		// Skipping portals already in the chain stops the flow from circling. An area may still be
		// entered again by another route, with other planes.
		if (d < PORTAL_BEHIND || R_PortalInChain(level, p)) {
			continue;
		}
		flowStack_t next;
		// With the eye this close to the portal its winding is not projected, and the level's
		// planes and rectangle carry over unchanged.
		if (d < PORTAL_NEAR) {
			next = *level;
		} else {
			axFixedWinding w;
			if (!R_ClipPortalToLevels(p, level, nullptr, w) || PortalBeyondFog(p)) {
				continue;
			}
			next.rect = R_ScreenRectOfWinding(renderSystemLocal.currentView, w);
			next.rect.Intersect(level->rect);
			R_FlowPlanesFromWinding(origin, w, &next);
			next.planes[next.numPlanes++] = p->plane;
		}
		// Set after either branch, since the copy above brings the old level's values along. The
		// link points into the caller's stack frame, which outlives the recursive call.
		next.portal = p;
		next.next = level;
		next.depth = level->depth + 1;
		FloodViewArea_r(origin, p->intoArea, &next);
	}
}

void axRenderWorldLocal::FindVisibleDefs() {
	viewDef_t *view = renderSystemLocal.currentView;
	view->lightList = nullptr;
	view->entityList = nullptr;
	// An origin area of -1, from portals being off or the point lying in no area, makes the code
	// below take every area.
	view->originArea = r_usePortals.GetBool() ? PointInArea(view->flowOrigin) : -1;

	view->areaConnected = static_cast<bool *>(R_ClearedFrameAlloc(numPortalAreas * static_cast<int>(sizeof(bool))));
	if (view->originArea == -1) {
		for (int i = 0; i < numPortalAreas; i++) {
			view->areaConnected[i] = true;
		}
	} else {
		axList<int> pending(64);
		pending.Append(view->originArea);
		while (pending.Num() > 0) {
			const int areaNum = pending[pending.Num() - 1];
			pending.SetNum(pending.Num() - 1);
			// An area can be pending more than once, so it is checked when taken off the list;
			// this also ends the walk on loops of portals.
			if (view->areaConnected[areaNum]) {
				continue;
			}
			view->areaConnected[areaNum] = true;
			for (const areaPortal_t *p = areas[areaNum].portals; p != nullptr; p = p->next) {
				if (!(p->pair->blockFlags & PS_BLOCK_VIEW)) {
					pending.Append(p->intoArea);
				}
			}
		}
	}

	// Must come before any AddAreaDefs call, which stamps areas with the new number.
	renderSystemLocal.viewNumber++;

	// Zero-initialised, so the chain starts with no portal, no parent level and depth 0.
	flowStack_t root{};
	root.rect = view->scissor;
	root.numPlanes = 5;
	for (int i = 0; i < 5; i++) {
		root.planes[i] = view->frustumPlanes[i];
	}

	if (r_singleArea.GetBool()) {
		if (view->originArea < 0) {
			return;
		}
		if (view->originArea != lastPrintedArea) {
			lastPrintedArea = view->originArea;
			axLib::common->Printf("entering portal area %i\n", view->originArea);
		}
		AddAreaDefs(view->originArea, &root);
		return;
	}

	if (view->originArea == -1) {
		for (int i = 0; i < numPortalAreas; i++) {
			areaScreenRects[i] = view->scissor;
			AddAreaDefs(i, &root);
		}
		return;
	}
	// Cleared for each view, because the flood takes an empty rectangle as the sign of a first
	// visit.
	for (int i = 0; i < numPortalAreas; i++) {
		areaScreenRects[i].Clear();
	}
	// Portal distances are measured from viewOrigin, while the starting area was found from
	// flowOrigin.
	FloodViewArea_r(view->renderView.viewOrigin, view->originArea, &root);
}
