// The compilation's planes: snapped when almost axial and found or added.
#include <cmath>

#include "tools/dmap/Dmap.h"

namespace {

// Snaps an almost axial normal exactly onto its axis; the distance follows
// onto a whole number when it lies within 0.01 of one.
bool FixDegeneratePlane(axPlane &p) {
	const axVec3 before = p.Normal();
	axVec3 normal = before;
	normal.FixDegenerateNormal();
	if (normal.x == before.x && normal.y == before.y && normal.z == before.z) {
		return false;
	}
	p.SetNormal(normal);
	const float rounded = std::floor(p.d + 0.5f);
	if (std::fabs(p.d - rounded) < DMAP_DIST_EPSILON) {
		p.d = rounded;
	}
	return true;
}

} // namespace

int dmapPlaneSet::FindMapPlane(const axPlane &plane, bool *fixedDegeneracies) {
	axPlane p = plane;
	if (FixDegeneratePlane(p) && fixedDegeneracies != nullptr) {
		*fixedDegeneracies = true;
	}

	return FindOrAddPlane(p, DMAP_NORMAL_EPSILON, DMAP_DIST_EPSILON);
}
