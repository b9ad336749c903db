// The corners and faces of a box as the matrix helpers walk them, and a
// point through a 4 x 4 matrix.
#ifndef VORN3_RENDERER_VIEW_BOXCORNERS_H
#define VORN3_RENDERER_VIEW_BOXCORNERS_H

#include "lib/geometry/Bounds.h"
#include "lib/math/Vector.h"

// Corners around the faces: 0 (-x, -y, -z), 1 (+x, -y, -z), 2 (+x, +y, -z),
// 3 (-x, +y, -z), 4 to 7 the same at +z.
constexpr int R_BOX_FACES[6][4] = {
	{ 0, 3, 7, 4 }, { 0, 1, 5, 4 }, { 0, 1, 2, 3 }, { 1, 2, 6, 5 }, { 2, 3, 7, 6 }, { 4, 5, 6, 7 },
};
// The twelve edges, by the same corners.
constexpr int R_BOX_EDGES[12][2] = {
	{ 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 0 }, { 4, 5 }, { 5, 6 }, { 6, 7 }, { 7, 4 }, { 0, 4 }, { 1, 5 }, { 2, 6 }, { 3, 7 },
};

inline axVec3 R_BoxFaceCorner(const axBounds &bounds, int corner) {
	const int xMax = (corner ^ (corner >> 1)) & 1;
	const int yMax = (corner >> 1) & 1;
	const int zMax = (corner >> 2) & 1;
	return axVec3(bounds[xMax].x, bounds[yMax].y, bounds[zMax].z);
}

// The corner whose bit 0 selects the maximum x, bit 1 y, bit 2 z.
inline axVec3 R_BoxBitCorner(const axBounds &bounds, int corner) {
	return axVec3(bounds[corner & 1].x, bounds[(corner >> 1) & 1].y, bounds[(corner >> 2) & 1].z);
}

// m (row by row, for column vectors) times (p, w).
inline axVec4 R_TransformPoint4(const float m[16], const axVec3 &p, float w = 1.0f) {
	axVec4 r;
	for (int row = 0; row < 4; row++) {
		const float *e = m + row * 4;
		r[row] = e[0] * p.x + e[1] * p.y + e[2] * p.z + e[3] * w;
	}
	return r;
}

#endif
