// The path a sound takes through the area portals to the listener.
#include "sound/SoundTravel.h"

#include "lib/geometry/Winding.h"
#include "lib/math/Math.h"
#include "lib/math/Plane.h"
#include "renderer/RenderWorld.h"

// One area on the path so far; the chain keeps the search from entering an
// area twice.
struct soundPathStep_t {
	int area;
	const soundPathStep_t *prev;
};

namespace {

float FastLength(const axVec3 &v) {
	const float sqr = v.LengthSqr();
	return sqr * axMath::RSqrt(sqr);
}

bool OnPath(const soundPathStep_t *step, int area) {
	for (; step; step = step->prev) {
		if (step->area == area) {
			return true;
		}
	}
	return false;
}

// The point of the portal nearest to the straight line from p towards the
// listener: where the line meets the portal's plane, pulled back onto each
// edge it lies outside of.
axVec3 CrossingPoint(const axWinding &w, const axVec3 &p, const axVec3 &listenerOrigin) {
	axPlane plane;
	w.GetPlane(plane);
	const axVec3 normal = plane.Normal();
	const float den = (listenerOrigin - p) * normal;
	if (den == 0.0f) {
		return w.GetCenter();
	}
	axVec3 point = p + (p - listenerOrigin) * ((p * normal + plane.d) / den);
	const int n = w.GetNumPoints();
	for (int i = 0; i < n; i++) {
		const axVec3 start = w[i].ToVec3();
		const axVec3 end = w[(i + 1) % n].ToVec3();
		axVec3 edgeNormal = normal.Cross(end - start);
		const float sqr = edgeNormal.LengthSqr();
		if (sqr == 0.0f) {
			continue;
		}
		edgeNormal *= axMath::InvSqrt(sqr);
		const float outside = (point - end) * edgeNormal;
		if (outside > 0.0f) {
			point -= edgeNormal * outside;
		}
	}
	return point;
}

}  // namespace

void FindPortalPath(const soundListener_t &listener, int depth, const soundPathStep_t *prev, int area,
	float distance, const axVec3 &point, soundLocation_t &location) {
	if (distance >= location.distance) {
		return;
	}
	// No way on is shorter than the straight line (doors only add); the
	// margin covers the fast root's error, so no path that would win is cut.
	const float straight = FastLength(point - listener.origin);
	if (listener.doorDistanceAdd >= 0.0f && distance + 0.99f * straight >= location.distance) {
		return;
	}
	if (area == listener.area) {
		const float total = distance + straight;
		if (total < location.distance) {
			location.distance = total;
			location.heardFrom = point;
		}
		return;
	}
	if (depth == SOUND_MAX_PORTAL_DEPTH) {
		return;
	}
	const soundPathStep_t step = { area, prev };
	axRenderWorld *world = listener.renderWorld;
	const int numPortals = world->NumPortalsInArea(area);
	for (int i = 0; i < numPortals; i++) {
		const areaExitPortal_t portal = world->GetPortal(area, i);
		const float extra = (portal.blockingBits & (PS_BLOCK_VIEW | PS_BLOCK_AIR)) ? listener.doorDistanceAdd : 0.0f;
		const int next = portal.areas[0] == area ? portal.areas[1] : portal.areas[0];
		if (OnPath(&step, next) || !portal.w) {
			continue;
		}
		const axVec3 crossing = CrossingPoint(*portal.w, point, listener.origin);
		FindPortalPath(listener, depth + 1, &step, next, distance + extra + FastLength(crossing - point), crossing,
			location);
	}
}

void LocateEmitterPath(const axVec3 &origin, const soundListener_t &listener, soundLocation_t &location) {
	location.directDistance = FastLength(origin * SOUND_METRES_PER_UNIT - listener.position);
	if (location.directDistance >= location.maxDistance) {
		location.distance = location.directDistance;
		return;
	}
	location.distance = location.maxDistance * SOUND_UNITS_PER_METRE;
	if (listener.area == -1) {
		return;
	}
	if (listener.renderWorld) {
		int area = listener.renderWorld->PointInArea(origin);
		if (area == -1) {
			area = location.lastArea;
		}
		if (area != -1) {
			location.lastArea = area;
			if (area != listener.area) {
				FindPortalPath(listener, 0, nullptr, area, 0.0f, origin, location);
				location.distance *= SOUND_METRES_PER_UNIT;
				return;
			}
		}
	}
	location.distance = location.directDistance;
	location.heardFrom = origin;
}
