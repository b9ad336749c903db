// Linking entity and light definitions into the areas their volumes touch,
// and unlinking them.
#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "lib/core/Lib.h"
#include "renderer/FrameCounters.h"
#include "renderer/RenderCVars.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/world/RenderEntityLocal.h"
#include "renderer/world/RenderWorldLocal.h"

void R_ShowBigReference(const char *kind, const axBounds &bounds) {
	const float width = bounds[1].x - bounds[0].x;
	const float depth = bounds[1].y - bounds[0].y;
	// Only the extents along x and y count; a tall, narrow volume is not reported, nor is one of
	// exactly 1024.
	if (r_showUpdates.GetBool() && (width > 1024.0f || depth > 1024.0f)) {
		axLib::common->Printf("big %s: %f,%f\n", kind, width, depth);
	}
}

// The reference joins two lists: the owner's chain, pushed at its front, and the area's circular
// list. UnlinkRefs takes it out of both.
void axRenderWorldLocal::AddEntityRefToArea(axRenderEntityLocal *def, area_t *area) {
	if (def == nullptr) {
		axLib::common->Error("axRenderWorldLocal::AddEntityRefToArea: NULL def");
	}
	areaRef_t *ref = areaReferencePool.Alloc();
	frameCounters.entityReferences++;
	ref->entity = def;
	ref->ownerNext = def->entityRefs;
	def->entityRefs = ref;
	ref->area = area;
	// At the tail of the area's list.
	ref->areaNext = &area->entityRefs;
	// The old tail has to be read before the next line overwrites it. In an empty list the head
	// links to itself, so the same four steps work without a special case.
	ref->areaPrev = area->entityRefs.areaPrev;
	ref->areaNext->areaPrev = ref;
	ref->areaPrev->areaNext = ref;
}

void axRenderWorldLocal::AddLightRefToArea(axRenderLightLocal *light, area_t *area) {
	areaRef_t *ref = areaReferencePool.Alloc();
	frameCounters.lightReferences++;
	ref->light = light;
	ref->ownerNext = light->lightRefs;
	light->lightRefs = ref;
	ref->area = area;
	// At the head of the area's list.
	ref->areaPrev = &area->lightRefs;
	ref->areaNext = area->lightRefs.areaNext;
	ref->areaNext->areaPrev = ref;
	ref->areaPrev->areaNext = ref;
}

// Wraps the points in a sphere about their mean, which lets the tree walk settle most of the clear
// cases without testing every point. The caller must have advanced viewNumber since the last link,
// or areas that already carry the current stamp get no reference.
void axRenderWorldLocal::LinkVolumeToAreas(axRenderEntityLocal *def, axRenderLightLocal *light, int numPoints,
	const axVec3 *points) {
	if (numAreaNodes == 0) {
		return;
	}
	axVec3 centre(0.0f, 0.0f, 0.0f);
	for (int i = 0; i < numPoints; i++) {
		centre += points[i];
	}
	if (numPoints > 0) {
		centre *= 1.0f / static_cast<float>(numPoints);
	}
	float radius = 0.0f;
	for (int i = 0; i < numPoints; i++) {
		// Squared distances are compared so that one square root at the end is enough: points at x
		// = 0 and x = 4 give the centre 2, a largest square of 4 and the radius 2.
		const float d = (points[i] - centre).LengthSqr();
		if (d > radius) {
			radius = d;
		}
	}
	radius = axMath::Sqrt(radius);
	LinkVolumeToAreas_r(def, light, centre, radius, numPoints, points, 0);
}

void axRenderWorldLocal::LinkVolumeToAreas_r(axRenderEntityLocal *def, axRenderLightLocal *light,
	const axVec3 &centre, float radius, int numPoints, const axVec3 *points, int nodeNum) {
	const int viewNumber = renderSystemLocal.viewNumber;
	// The node children were checked at load: each is a later node or an
	// area below numPortalAreas, so the walk ends.
	for (;;) {
		if (nodeNum < 0) {
			area_t *area = &areas[-1 - nodeNum];
			// The stamp keeps a volume that reaches an area through several leaves from being
			// linked to it twice.
			if (area->viewNumber == viewNumber) {
				return;
			}
			area->viewNumber = viewNumber;
			if (def != nullptr) {
				AddEntityRefToArea(def, area);
			}
			if (light != nullptr) {
				AddLightRefToArea(light, area);
			}
			return;
		}
		const areaNode_t &node = nodes[nodeNum];
		// When every leaf below names one area and that area is already stamped, going further
		// down could add nothing.
		if (r_useNodeCommonChildren.GetBool() && node.commonChildrenArea >= 0 &&
			areas[node.commonChildrenArea].viewNumber == viewNumber) {
			return;
		}
		const float d = node.plane.Distance(centre);
		bool front;
		bool back;
		if (d >= radius) {
			front = true;
			back = false;
		} else if (d <= -radius) {
			front = false;
			back = true;
		} else {
			front = back = false;
			// The sphere straddles the plane, so the points decide; the loop stops once both sides
			// are found. A point on the plane counts as front.
			for (int i = 0; i < numPoints && !(front && back); i++) {
				if (node.plane.Distance(points[i]) >= 0.0f) {
					front = true;
				} else {
					back = true;
				}
			}
		}
		if (front && back) {
			// Only the front side recurses; the back side continues in this loop.
			if (node.children[0] != 0) {
				LinkVolumeToAreas_r(def, light, centre, radius, numPoints, points, node.children[0]);
			}
			nodeNum = node.children[1];
		} else {
			nodeNum = front ? node.children[0] : node.children[1];
		}
		if (nodeNum == 0) {
			return;
		}
	}
}

// The chain is taken by reference, so the owner's pointer ends up null. The next link is read
// before the reference is freed, and the circular list with its head lets the neighbours be joined
// without testing for either end.
void axRenderWorldLocal::UnlinkRefs(areaRef_t *&chain) {
	while (chain != nullptr) {
		areaRef_t *ref = chain;
		chain = ref->ownerNext;
		ref->areaNext->areaPrev = ref->areaPrev;
		ref->areaPrev->areaNext = ref->areaNext;
		areaReferencePool.Free(ref);
	}
}
