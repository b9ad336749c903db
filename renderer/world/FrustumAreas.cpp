// The areas a frustum reaches down the world's area tree.
#include "lib/geometry/Frustum.h"
#include "lib/geometry/Winding.h"
#include "renderer/world/RenderWorldLocal.h"

// Spreads a list of starting areas through the portals a frustum can see, narrowing the visible
// window at each portal. New areas go in front of the list, so this loop, moving towards the tail,
// visits just the starting ones while the recursion handles the rest. The caller must take the
// returned head.
areaListEntry_t *axRenderWorldLocal::CollectFrustumAreas(const axFrustum &frustum, areaListEntry_t *list) {
	// In the frustum's projection space: x the distance, y and z the sides.
	const axBounds bounds(axVec3(frustum.dNear, -1.0f, -1.0f), axVec3(frustum.dFar, 1.0f, 1.0f));
	for (areaListEntry_t *entry = list; entry != nullptr; entry = entry->next) {
		CollectFrustumAreas_r(frustum, entry->areaNum, bounds, list);
	}
	return list;
}

void axRenderWorldLocal::CollectFrustumAreas_r(const axFrustum &frustum, int areaNum, const axBounds &bounds,
	areaListEntry_t *&list) {
	for (const areaPortal_t *p = areas[areaNum].portals; p != nullptr; p = p->next) {
		bool listed = false;
		for (const areaListEntry_t *entry = list; entry != nullptr && !listed; entry = entry->next) {
			listed = entry->areaNum == p->intoArea;
		}
		if (listed) {
			continue;
		}
		if (p->plane.Distance(frustum.origin) < -0.1f || frustum.PlaneSide(p->plane, 0.0f) != axPlane::SIDE_CROSS) {
			continue;
		}
		axBounds narrowed;
		if (!frustum.ProjectionBounds(*p->winding, narrowed)) {
			continue;
		}
		bool empty = false;
		for (int i = 0; i < 3; i++) {
			// Intersects the portal with the window so far: sides 0.5 to 1.5 within -1 to 1 leave
			// 0.5 to 1, and a later portal spanning -0.5 to 0.25 then comes out empty.
			narrowed[0][i] = narrowed[0][i] > bounds[0][i] ? narrowed[0][i] : bounds[0][i];
			narrowed[1][i] = narrowed[1][i] < bounds[1][i] ? narrowed[1][i] : bounds[1][i];
			empty = empty || narrowed[0][i] > narrowed[1][i];
		}
		if (empty) {
			continue;
		}
		// The area behind the portal reaches on past it, so the far distance opens again while the
		// near one stays narrowed.
		narrowed[1].x = frustum.dFar;

		// Listed before the recursion, so portals leading back here are skipped and loops of areas
		// end.
		areaListEntry_t *entry = areaNumberPool.Alloc();
		entry->areaNum = p->intoArea;
		entry->next = list;
		list = entry;
		CollectFrustumAreas_r(frustum, p->intoArea, narrowed, list);
	}
}
