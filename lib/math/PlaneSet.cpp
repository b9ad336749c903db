// Finding a plane in the set, or adding it with its opposite.
#include "lib/math/PlaneSet.h"

#include <cmath>

int axPlaneSet::FindOrAddPlane(const axPlane &plane, float normalEpsilon, float distEpsilon) {
	// Planes within the distance epsilon may fall into a neighbouring bucket.
	const int key = static_cast<int>(std::fabs(plane.d) * 0.125f);
	for (int k = key - 1; k <= key + 1; k++) {
		for (int i = hash.First(k); i >= 0; i = hash.Next(i)) {
			const axPlane &stored = (*this)[i];
			if (std::fabs(stored.d - plane.d) <= distEpsilon && std::fabs(stored.a - plane.a) <= normalEpsilon &&
				std::fabs(stored.b - plane.b) <= normalEpsilon && std::fabs(stored.c - plane.c) <= normalEpsilon) {
				return i;
			}
		}
	}
	const int type = plane.Type();
	const bool negativeAxial = type >= axPlane::TYPE_NEGX && type <= axPlane::TYPE_NEGZ;
	const int first = Num();
	if (negativeAxial) {
		Append(-plane);
		Append(plane);
	} else {
		Append(plane);
		Append(-plane);
	}
	hash.Add(key, first);
	hash.Add(key, first + 1);
	return negativeAxial ? first + 1 : first;
}

void axPlaneSet::ClearPlanes() {
	Clear();
	hash.Free();
}
