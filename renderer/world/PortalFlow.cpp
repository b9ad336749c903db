// A light's flow through the portals into the areas it reaches, each
// portal clipped to the levels before it.
#include "lib/geometry/Winding.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/world/PortalFlow.h"
#include "renderer/world/RenderWorldLocal.h"

namespace {

// Edges whose plane normal is shorter than this before normalising give no
// plane.
constexpr float MIN_EDGE_NORMAL = 0.01f;

} // namespace

bool R_PortalInChain(const flowStack_t *level, const areaPortal_t *p) {
	for (; level != nullptr; level = level->next) {
		if (level->portal == p) {
			return true;
		}
	}
	return false;
}

bool R_ClipPortalToLevels(const areaPortal_t *p, const flowStack_t *level, const flowStack_t *root,
	axFixedWinding &w) {
	static_cast<axWinding &>(w) = *p->winding;
	for (const flowStack_t *clip : {level, root}) {
		if (clip == nullptr) {
			continue;
		}
		for (int i = 0; i < clip->numPlanes && w.GetNumPoints() > 0; i++) {
			w.ClipInPlace(-clip->planes[i], 0.0f, false);
		}
	}
	return w.GetNumPoints() > 0;
}

void R_FlowPlanesFromWinding(const axVec3 &origin, const axWinding &w, flowStack_t *level) {
	const int n = w.GetNumPoints();
	level->numPlanes = 0;
	for (int i = 0; i < n && i < MAX_PORTAL_PLANES; i++) {
		const int j = i + 1 == n ? 0 : i + 1;
		const axVec3 a = origin - w[i].ToVec3();
		const axVec3 b = origin - w[j].ToVec3();
		const axVec3 normal = b.Cross(a);
		axPlane plane(normal.x, normal.y, normal.z, 0.0f);
		if (plane.Normalize() < MIN_EDGE_NORMAL) {
			continue;
		}
		plane.FitThroughPoint(origin);
		level->planes[level->numPlanes++] = plane;
	}
}

void axRenderWorldLocal::FlowLightIntoAreas(axRenderLightLocal *light) {
	if (light->areaNum == -1) {
		return;
	}
	flowStack_t root{};
	root.numPlanes = 6;
	for (int i = 0; i < 6; i++) {
		root.planes[i] = light->frustum[i];
	}
	FloodLightArea_r(light, light->areaNum, &root, &root);
}

void axRenderWorldLocal::FloodLightArea_r(axRenderLightLocal *light, int areaNum, const flowStack_t *level,
	const flowStack_t *root) {
	AddLightRefToArea(light, &areas[areaNum]);
	if (level->depth >= MAX_PORTAL_FLOW_DEPTH) {
		return;
	}
	// Blocking bits don't stop light.
	for (const areaPortal_t *p = areas[areaNum].portals; p != nullptr; p = p->next) {
		const float d = p->plane.Distance(light->globalLightOrigin);
		if (d < PORTAL_BEHIND || R_PortalInChain(level, p)) {
			continue;
		}
		flowStack_t next;
		if (d < PORTAL_NEAR) {
			next = *level;
		} else {
			axFixedWinding w;
			if (!R_ClipPortalToLevels(p, level, root, w)) {
				continue;
			}
			next.rect = level->rect;
			R_FlowPlanesFromWinding(light->globalLightOrigin, w, &next);
		}
		next.portal = p;
		next.next = level;
		next.depth = level->depth + 1;
		// The flow goes on through clipped portals whatever back end is in
		// use: lights with precomputed shadows must reach every area they
		// light.
		FloodLightArea_r(light, p->intoArea, &next, root);
	}
}
