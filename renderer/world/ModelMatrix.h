#ifndef VORN3_RENDERER_WORLD_MODELMATRIX_H
#define VORN3_RENDERER_WORLD_MODELMATRIX_H

#include "lib/math/Mat3.h"
#include "lib/math/Vector.h"

// The 4 x 4 model matrix of an axis and origin: axis row i in elements
// 4i to 4i + 2, the origin in elements 12 to 14.
inline void R_AxisToModelMatrix(const axMat3 &axis, const axVec3 &origin, float modelMatrix[16]) {
	for (int i = 0; i < 3; i++) {
		modelMatrix[i * 4 + 0] = axis[i][0];
		modelMatrix[i * 4 + 1] = axis[i][1];
		modelMatrix[i * 4 + 2] = axis[i][2];
		modelMatrix[i * 4 + 3] = 0.0f;
	}
	modelMatrix[12] = origin[0];
	modelMatrix[13] = origin[1];
	modelMatrix[14] = origin[2];
	modelMatrix[15] = 1.0f;
}

#endif
