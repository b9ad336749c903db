// The world's area queries: the area of a point, the areas a box touches,
// and the portals out of an area.
#include "framework/Common.h"
#include "lib/core/Lib.h"
#include "lib/geometry/Winding.h"
#include "renderer/world/RenderWorldLocal.h"

int axRenderWorldLocal::PointInArea(const axVec3 &point) const {
	if (nodes == nullptr) {
		return -1;
	}
	const areaNode_t *node = &nodes[0];
	for (;;) {
		// A point exactly on the plane goes to the second child.
		const int child = node->children[node->plane.Distance(point) > 0.0f ? 0 : 1];
		if (child == 0) {
			return -1;
		}
		if (child < 0) {
			// Leaves are stored as -1 - area so that area 0 differs from solid space: child -1 is
			// area 0 and child -4 is area 3.
			const int areaNum = -1 - child;
			if (areaNum >= numPortalAreas) {
				axLib::common->Error("axRenderWorld::PointInArea: area out of range");
			}
			return areaNum;
		}
		node = &nodes[child];
	}
}

namespace {

// Appends the areas below the node in leaf order; false once the list is full.
bool BoundsInAreas_r(const areaNode_t *nodes, int nodeNum, const axBounds &bounds, int *areas, int &numAreas,
	int maxAreas) {
	for (;;) {
		if (nodeNum < 0) {
			const int areaNum = -1 - nodeNum;
			// Several leaves can name one area, so the list is searched to keep each area in it
			// once.
			for (int i = 0; i < numAreas; i++) {
				if (areas[i] == areaNum) {
					return numAreas < maxAreas;
				}
			}
			if (numAreas < maxAreas) {
				areas[numAreas++] = areaNum;
			}
			return numAreas < maxAreas;
		}
		const areaNode_t &node = nodes[nodeNum];
		const int side = bounds.PlaneSide(node.plane, 0.1f);
		if (side == axPlane::SIDE_FRONT) {
			nodeNum = node.children[0];
		} else if (side == axPlane::SIDE_BACK) {
			nodeNum = node.children[1];
		} else {
			// A box on both sides recurses into the back child and carries on with the front one
			// in this loop, so areas behind come first. A full list ends the whole walk.
			if (node.children[1] != 0 &&
				!BoundsInAreas_r(nodes, node.children[1], bounds, areas, numAreas, maxAreas)) {
				return false;
			}
			nodeNum = node.children[0];
		}
		// Solid space adds nothing, so the list still has room and the walk goes on.
		if (nodeNum == 0) {
			return true;
		}
	}
}

} // namespace

int axRenderWorldLocal::BoundsInAreas(const axBounds &bounds, int *areaList, int maxAreas) const {
	if (nodes == nullptr || maxAreas <= 0) {
		return 0;
	}
	int numAreas = 0;
	// The full flag is dropped here: a result equal to maxAreas may mean that further areas were
	// left out.
	BoundsInAreas_r(nodes, 0, bounds, areaList, numAreas, maxAreas);
	return numAreas;
}

int axRenderWorldLocal::NumPortalsInArea(int areaNum) {
	if (areaNum < 0 || areaNum >= numPortalAreas) {
		axLib::common->Error("axRenderWorld::NumPortalsInArea: bad areanum %i", areaNum);
	}
	int count = 0;
	for (const areaPortal_t *p = areas[areaNum].portals; p != nullptr; p = p->next) {
		count++;
	}
	return count;
}

areaExitPortal_t axRenderWorldLocal::GetPortal(int areaNum, int portalNum) {
	if (areaNum < 0 || areaNum >= numPortalAreas) {
		axLib::common->Error("axRenderWorld::GetPortal: areaNum > numAreas");
	}
	const areaPortal_t *p = areas[areaNum].portals;
	for (int i = 0; p != nullptr && i < portalNum; i++) {
		p = p->next;
	}
	// Running off the list catches a number that is too high; a negative one skips the loop and
	// needs its own test.
	if (p == nullptr || portalNum < 0) {
		axLib::common->Error("axRenderWorld::GetPortal: portalNum > numPortals");
	}
	areaExitPortal_t exit;
	exit.areas[0] = areaNum;
	exit.areas[1] = p->intoArea;
	exit.w = p->winding;
	exit.blockingBits = p->pair->blockFlags;
	// The position in portalPairs plus one is the handle, so the first portal has 1 and 0 names
	// none.
	exit.portalHandle = static_cast<int>(p->pair - portalPairs) + 1;
	return exit;
}
