// axMat4, the 4x4 matrix of projections and render transforms.
#ifndef VORN3_LIB_MATH_MAT4_H
#define VORN3_LIB_MATH_MAT4_H

#include "lib/math/SquareMatrix.h"
#include "lib/math/Vector.h"

// A 4x4 float matrix of four rows, stored row-major: light projections and
// the render transforms of rotations, which hold the transposed 3x3 in the
// upper left. Its block inverse splits 2 + 2.
class axMat4 : public axSquareMat<axMat4, 4, axVec4, 2> {
public:
	axMat4() = default;
	constexpr axMat4(const axVec4 &x, const axVec4 &y, const axVec4 &z, const axVec4 &w) : axSquareMat(x, y, z, w) {}
	constexpr axMat4(float xx, float xy, float xz, float xw, float yx, float yy, float yz, float yw, float zx, float zy,
					 float zz, float zw, float wx, float wy, float wz, float ww)
		: axSquareMat(axVec4(xx, xy, xz, xw), axVec4(yx, yy, yz, yw), axVec4(zx, zy, zz, zw), axVec4(wx, wy, wz, ww)) {}

	using axSquareMat::operator*;
	axMat4 operator*(float a) const { return axMat4(mat[0] * a, mat[1] * a, mat[2] * a, mat[3] * a); }
	axMat4 operator+(const axMat4 &a) const {
		return axMat4(mat[0] + a[0], mat[1] + a[1], mat[2] + a[2], mat[3] + a[3]);
	}
	axMat4 operator-(const axMat4 &a) const {
		return axMat4(mat[0] - a[0], mat[1] - a[1], mat[2] - a[2], mat[3] - a[3]);
	}

	static const axMat4 zero;
	static const axMat4 identity;
};

// A row vector times the matrix.
inline axVec4 operator*(const axVec4 &v, const axMat4 &m) {
	axVec4 r;
	axSquareMatrix::Multiply<1, 4, 4>(v.ToFloatPtr(), m.ToFloatPtr(), r.ToFloatPtr());
	return r;
}

static_assert(sizeof(axMat4) == 16 * sizeof(float), "axMat4 is sixteen floats");

#endif
