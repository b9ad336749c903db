// axMat2, the 2x2 matrix.
#ifndef VORN3_LIB_MATH_MAT2_H
#define VORN3_LIB_MATH_MAT2_H

#include "lib/math/Vector.h"

// A 2x2 float matrix of two rows, stored row-major; the small solver of
// plane fitting and the constraint solver.
class axMat2 {
public:
	axMat2() = default;
	constexpr axMat2(const axVec2 &x, const axVec2 &y) : mat{ x, y } {}
	constexpr axMat2(float xx, float xy, float yx, float yy) : mat{ axVec2(xx, xy), axVec2(yx, yy) } {}

	// The index picks a row, 0 or 1, and is not range-checked.
	const axVec2 &operator[](int index) const { return mat[index]; }
	axVec2 &operator[](int index) { return mat[index]; }
	axMat2 operator-() const { return axMat2(-mat[0], -mat[1]); }
	axMat2 operator*(float a) const { return axMat2(mat[0] * a, mat[1] * a); }
	// Rows of this times columns of a, so with row vectors v * (A * B) applies A first, then B.
	axMat2 operator*(const axMat2 &a) const {
		return axMat2(mat[0].x * a[0].x + mat[0].y * a[1].x, mat[0].x * a[0].y + mat[0].y * a[1].y,
					  mat[1].x * a[0].x + mat[1].y * a[1].x, mat[1].x * a[0].y + mat[1].y * a[1].y);
	}
	axMat2 operator+(const axMat2 &a) const { return axMat2(mat[0] + a[0], mat[1] + a[1]); }
	axMat2 operator-(const axMat2 &a) const { return axMat2(mat[0] - a[0], mat[1] - a[1]); }

	bool Compare(const axMat2 &a) const { return mat[0].Compare(a[0]) && mat[1].Compare(a[1]); }
	bool Compare(const axMat2 &a, float epsilon) const {
		return mat[0].Compare(a[0], epsilon) && mat[1].Compare(a[1], epsilon);
	}
	bool operator==(const axMat2 &a) const { return Compare(a); }
	bool operator!=(const axMat2 &a) const { return !Compare(a); }

	void Zero() { *this = zero; }
	void Identity() { *this = identity; }
	bool IsIdentity(float epsilon = 1e-6f) const { return Compare(identity, epsilon); }

	// Rows (1, 2) and (3, 4) give 1 * 4 - 2 * 3 = -2. The result is a float, and InverseSelf tests
	// that rounded value.
	float Determinant() const { return mat[0].x * mat[1].y - mat[0].y * mat[1].x; }
	axMat2 Transpose() const { return axMat2(mat[0].x, mat[1].x, mat[0].y, mat[1].y); }
	// False, leaving the matrix unchanged, when |determinant| < 1e-14.
	bool InverseSelf();
	// Gives the same result and the same failure return as InverseSelf, which it calls.
	bool InverseFastSelf();

	// Counts floats, not rows; ToString passes it on as the number of elements to print.
	int GetDimension() const { return 4; }
	const float *ToFloatPtr() const { return mat[0].ToFloatPtr(); }
	float *ToFloatPtr() { return mat[0].ToFloatPtr(); }
	// The elements in storage order as text.
	const char *ToString(int precision = 2) const;

	static const axMat2 zero;
	static const axMat2 identity;

private:
	// Row r, column c is mat[r].x for c = 0 and mat[r].y for c = 1.
	axVec2 mat[2];
};

// v is a row vector, so (1, 0) yields row 0 and (0, 1) yields row 1.
inline axVec2 operator*(const axVec2 &v, const axMat2 &m) {
	return axVec2(v.x * m[0].x + v.y * m[1].x, v.x * m[0].y + v.y * m[1].y);
}

// ToString reaches the second row through a pointer to the first, which needs the rows packed
// without padding.
static_assert(sizeof(axMat2) == 4 * sizeof(float), "axMat2 is four floats");

#endif
