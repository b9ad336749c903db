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

bool PlaneMatches(const axPlane &stored, const axPlane &p) {
	return std::fabs(stored.d - p.d) <= DMAP_DIST_EPSILON && std::fabs(stored.a - p.a) <= DMAP_NORMAL_EPSILON &&
		   std::fabs(stored.b - p.b) <= DMAP_NORMAL_EPSILON && std::fabs(stored.c - p.c) <= DMAP_NORMAL_EPSILON;
}

} // namespace

int dmapPlaneSet::FindMapPlane(const axPlane &plane, bool *fixedDegeneracies) {
	axPlane p = plane;
	if (FixDegeneratePlane(p) && fixedDegeneracies != nullptr) {
		*fixedDegeneracies = true;
	}

	const int key = static_cast<int>(std::fabs(p.d) * 0.125f);
	for (int k = key - 1; k <= key + 1; k++) {
		for (int i = hash.First(k); i >= 0; i = hash.Next(i)) {
			if (PlaneMatches((*this)[i], p)) {
				return i;
			}
		}
	}

	// Pairs are stored front first, except that an axial pair keeps the
	// plane facing along +axis at the even index.
	const bool negativeAxial = (p.a == -1.0f && p.b == 0.0f && p.c == 0.0f) ||
							   (p.a == 0.0f && p.b == -1.0f && p.c == 0.0f) ||
							   (p.a == 0.0f && p.b == 0.0f && p.c == -1.0f);
	const int first = Num();
	if (negativeAxial) {
		Append(-p);
		Append(p);
	} else {
		Append(p);
		Append(-p);
	}
	hash.Add(key, first);
	hash.Add(key, first + 1);
	return negativeAxial ? first + 1 : first;
}

void dmapPlaneSet::ClearPlanes() {
	Clear();
	hash.Free();
}
