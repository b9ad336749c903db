// The winding tests' unit square and regular polygons.
#ifndef VORN3_TESTS_LIB_GEOMETRY_WINDINGFIXTURES_H
#define VORN3_TESTS_LIB_GEOMETRY_WINDINGFIXTURES_H

#include <cmath>

#include "lib/geometry/Winding.h"

// The unit square in z = 0, clockwise seen from +z, with s and t equal to x and y.
inline axWinding UnitSquare() {
	axWinding w;
	w.AddPoint(axVec5(0, 0, 0, 0, 0));
	w.AddPoint(axVec5(0, 1, 0, 0, 1));
	w.AddPoint(axVec5(1, 1, 0, 1, 1));
	w.AddPoint(axVec5(1, 0, 0, 1, 0));
	return w;
}

// A regular polygon in z = 0 facing +z, its first point on the +x side.
inline void RegularPolygon(axWinding &w, int n, float radius, const axVec3 &center) {
	w.SetNumPoints(0);
	for (int i = 0; i < n; i++) {
		const float a = -axMath::TWO_PI * static_cast<float>(i) / static_cast<float>(n);
		w.AddPoint(center + axVec3(std::cos(a), std::sin(a), 0) * radius);
	}
}

#endif
