// Inverses, projections, box scalings and row forms of 4 x 4 matrices.
#ifndef VORN3_RENDERER_VIEW_MATRIXBUILDERS_H
#define VORN3_RENDERER_VIEW_MATRIXBUILDERS_H

#include "lib/geometry/Bounds.h"
#include "lib/math/Mat3.h"
#include "lib/math/Vector.h"

// Matrices in the order of the matrix helpers: row by row for column
// vectors, the translation in 3, 7 and 11; outputs are never inputs.

// Inverse by cofactors in double precision; false, with out untouched, only
// for a determinant of exactly 0, which has no inverse to round.
bool R_MatrixFullInverse(const float in[16], float out[16]);
// Inverse of a rotation with a translation.
void R_MatrixAffineInverse(const float in[16], float out[16]);
// For a matrix stored the other way (translation in 12 to 14); an error
// ends the operation when it has no inverse.
void R_InvertMatrixOrError(const float in[16], float out[16]);

// As R_AxisOriginToMatrix, axis row j scaled by scale[j].
void R_ScaledAxisToMatrix(const axVec3 &origin, const axMat3 &axis, const axVec3 &scale, float out[16]);

// Perspective projections onto -1..1, the eye looking down -z; a far plane
// not beyond the near one gives none. False, with out untouched, for an
// empty rectangle or field of view, or a near plane not in front of the eye.
bool R_OffCenterProjection(float out[16], float left, float right, float bottom, float top, float zNear, float zFar);
// Fields of view in degrees, below 180; the offsets shift the centre by
// offset / near.
bool R_FovProjection(float out[16], float fovX, float fovY, float zNear, float zFar, float offsetX, float offsetY);

// dst = src x the matrix that takes -1..1 onto the bounds.
void R_BoundsScaleMatrix(const float src[16], const axBounds &bounds, float dst[16]);
// dst = the matrix that takes the bounds onto -1..1 x src; a flat axis goes
// to 0.
void R_BoundsInverseScaleMatrix(const float src[16], const axBounds &bounds, float dst[16]);

// The four rows, and whether the matrix turns space inside out (a negative
// determinant).
void R_MatrixToRows(const float m[16], axVec4 rows[4]);
void R_RowsDeterminantSign(bool &negative, const axVec4 rows[4]);
void R_MatrixToRowsDeterminantSign(const float m[16], axVec4 rows[4], bool &negative);
// Of m x the bounds' scaling, and of a x b.
void R_BoundsMatrixToRows(const float m[16], const axBounds &bounds, axVec4 rows[4], bool &negative);
void R_ProductToRows(const float a[16], const float b[16], axVec4 rows[4], bool &negative);

// (x, y, z) / w; a w of no magnitude (a point at infinity) gives the
// direction at the helpers' infinity, 1e30, and (0, 0, 0, 0) the origin.
void R_HomogeneousToPoint(const axVec4 &v, axVec3 &point);

#endif
