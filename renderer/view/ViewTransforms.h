// Transforms between a model's space, the world and clip space.
#ifndef VORN3_RENDERER_VIEW_VIEWTRANSFORMS_H
#define VORN3_RENDERER_VIEW_VIEWTRANSFORMS_H

#include "lib/math/Mat3.h"
#include "lib/math/Plane.h"
#include "lib/math/Vector.h"
#include "renderer/view/MatrixHelpers.h"

// Transforms between a model's space and the world through its 16-float
// model matrix, stored column by column: element c * 4 + r is column c,
// row r, the translation in 12 to 14.

void R_AxisToModelMatrix(const axMat3 &axis, const axVec3 &origin, float modelMatrix[16]);
void R_ModelPointToGlobal(const float modelMatrix[16], const axVec3 &in, axVec3 &out);
void R_GlobalPointToLocal(const float modelMatrix[16], const axVec3 &in, axVec3 &out);
void R_GlobalVectorToLocal(const float modelMatrix[16], const axVec3 &in, axVec3 &out);
void R_GlobalPlaneToModel(const float modelMatrix[16], const axPlane &in, axPlane &out);
void R_ModelPlaneToGlobal(const float modelMatrix[16], const axPlane &in, axPlane &out);
// eye = modelMatrix x (point, 1); clip = projection x eye.
void R_ModelPointToClip(const axVec3 &point, const float modelMatrix[16], const float projectionMatrix[16],
	axVec4 &eye, axVec4 &clip);
void R_ClipToNormalizedDevice(const axVec4 &clip, axVec3 &out);
inline void R_TransposeMatrix4(const float in[16], float out[16]) {
	R_MatrixTranspose(in, out);
}

#endif
