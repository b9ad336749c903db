// axMat3, the 3x3 matrix of orientations and inertia tensors.
#ifndef VORN3_LIB_MATH_MAT3_H
#define VORN3_LIB_MATH_MAT3_H

#include "lib/math/Vector.h"

class axAngles;
class axCQuat;
class axMat4;
class axQuat;
class axRotation;

// A 3x3 float matrix of three rows, stored row-major. As an orientation it
// holds the local axes as rows (forward, left, up; right-handed), and a
// local point p becomes p * m in the parent frame. Also the inertia tensor
// of the physics.
class axMat3 {
public:
	axMat3() = default;
	constexpr axMat3(const axVec3 &x, const axVec3 &y, const axVec3 &z) : mat{ x, y, z } {}
	constexpr axMat3(float xx, float xy, float xz, float yx, float yy, float yz, float zx, float zy, float zz)
		: mat{ axVec3(xx, xy, xz), axVec3(yx, yy, yz), axVec3(zx, zy, zz) } {}

	const axVec3 &operator[](int index) const { return mat[index]; }
	axVec3 &operator[](int index) { return mat[index]; }
	axMat3 operator-() const { return axMat3(-mat[0], -mat[1], -mat[2]); }
	axMat3 operator*(float a) const { return axMat3(mat[0] * a, mat[1] * a, mat[2] * a); }
	// The ordinary product: result[r][c] = sum over k of this[r][k] * a[k][c].
	axMat3 operator*(const axMat3 &a) const {
		axMat3 r;
		for (int i = 0; i < 3; i++) {
			for (int j = 0; j < 3; j++) {
				r[i][j] = mat[i][0] * a[0][j] + mat[i][1] * a[1][j] + mat[i][2] * a[2][j];
			}
		}
		return r;
	}
	axMat3 operator+(const axMat3 &a) const { return axMat3(mat[0] + a[0], mat[1] + a[1], mat[2] + a[2]); }
	axMat3 operator-(const axMat3 &a) const { return axMat3(mat[0] - a[0], mat[1] - a[1], mat[2] - a[2]); }
	axMat3 &operator*=(const axMat3 &a) { return *this = *this * a; }
	axMat3 &operator+=(const axMat3 &a) { return *this = *this + a; }
	axMat3 &operator-=(const axMat3 &a) { return *this = *this - a; }

	bool Compare(const axMat3 &a) const { return mat[0].Compare(a[0]) && mat[1].Compare(a[1]) && mat[2].Compare(a[2]); }
	bool Compare(const axMat3 &a, float epsilon) const {
		return mat[0].Compare(a[0], epsilon) && mat[1].Compare(a[1], epsilon) && mat[2].Compare(a[2], epsilon);
	}
	bool operator==(const axMat3 &a) const { return Compare(a); }
	bool operator!=(const axMat3 &a) const { return !Compare(a); }

	void Zero() { *this = zero; }
	void Identity() { *this = identity; }
	// Every element within epsilon of the identity's.
	bool IsIdentity(float epsilon = 1e-6f) const { return Compare(identity, epsilon); }

	float Trace() const { return mat[0].x + mat[1].y + mat[2].z; }
	float Determinant() const;
	axMat3 Transpose() const {
		return axMat3(mat[0].x, mat[1].x, mat[2].x, mat[0].y, mat[1].y, mat[2].y, mat[0].z, mat[1].z, mat[2].z);
	}
	axMat3 &TransposeSelf() {
		*this = Transpose();
		return *this;
	}
	// False, leaving the matrix unchanged, when |determinant| < 1e-14.
	bool InverseSelf();
	bool InverseFastSelf();

	// The inertia tensor of a body of the given mass and centre of mass moved
	// by translation, and the tensor seen from a rotated frame (R^T I R).
	axMat3 InertiaTranslate(float mass, const axVec3 &centerOfMass, const axVec3 &translation) const;
	axMat3 &InertiaTranslateSelf(float mass, const axVec3 &centerOfMass, const axVec3 &translation);
	axMat3 InertiaRotate(const axMat3 &rotation) const;
	axMat3 &InertiaRotateSelf(const axMat3 &rotation);

	int GetDimension() const { return 9; }
	const float *ToFloatPtr() const { return mat[0].ToFloatPtr(); }
	float *ToFloatPtr() { return mat[0].ToFloatPtr(); }
	// The elements in storage order as text.
	const char *ToString(int precision = 2) const;

	// The angles are not normalised: yaw and roll lie in (-180, 180].
	axAngles ToAngles() const;
	axQuat ToQuat() const;
	axCQuat ToCQuat() const;
	axRotation ToRotation() const;
	axVec3 ToAngularVelocity() const;
	// The transpose in the upper left of a 4x4, 1 in the corner.
	axMat4 ToMat4() const;

	static const axMat3 zero;
	static const axMat3 identity;

private:
	axVec3 mat[3];
};

// A row vector times the matrix.
inline axVec3 operator*(const axVec3 &v, const axMat3 &m) {
	return axVec3(v.x * m[0].x + v.y * m[1].x + v.z * m[2].x, v.x * m[0].y + v.y * m[1].y + v.z * m[2].y,
				  v.x * m[0].z + v.y * m[1].z + v.z * m[2].z);
}

inline axVec3 &operator*=(axVec3 &v, const axMat3 &m) {
	return v = v * m;
}

static_assert(sizeof(axMat3) == 9 * sizeof(float), "axMat3 is nine floats");

#endif
