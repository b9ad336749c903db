// axJointQuat and axJointMat, the two forms of a skeletal joint.
#ifndef VORN3_LIB_MATH_JOINTTRANSFORM_H
#define VORN3_LIB_MATH_JOINTTRANSFORM_H

#include "lib/math/Mat3.h"
#include "lib/math/Quat.h"
#include "lib/math/Vector.h"

// A skeletal joint as a rotation quaternion and a translation: the form in
// which animations store and blend poses. Arrays step by 28 bytes.
class axJointQuat {
public:
	axQuat q;
	axVec3 t;
};

static_assert(sizeof(axJointQuat) == 7 * sizeof(float), "axJointQuat is seven floats");

// A skeletal joint as a 3x4 matrix, stored row by row: row r holds R[r][0],
// R[r][1], R[r][2] and T[r], and a point p (a column) becomes R p + T. R is
// the transpose of the orientation axMat3 of the same rotation, so that
// skinning is three row dot products. Arrays step by 48 bytes.
class axJointMat {
public:
	float mat[3 * 4];

	// R becomes the transpose of the orientation m.
	void SetRotation(const axMat3 &m) {
		for (int r = 0; r < 3; r++) {
			for (int c = 0; c < 3; c++) {
				mat[r * 4 + c] = m[c][r];
			}
		}
	}
	void SetTranslation(const axVec3 &t) {
		mat[0 * 4 + 3] = t.x;
		mat[1 * 4 + 3] = t.y;
		mat[2 * 4 + 3] = t.z;
	}
	// The orientation, the transpose of R.
	axMat3 ToMat3() const {
		return axMat3(mat[0 * 4 + 0], mat[1 * 4 + 0], mat[2 * 4 + 0], mat[0 * 4 + 1], mat[1 * 4 + 1], mat[2 * 4 + 1],
					  mat[0 * 4 + 2], mat[1 * 4 + 2], mat[2 * 4 + 2]);
	}
	axVec3 ToVec3() const { return axVec3(mat[0 * 4 + 3], mat[1 * 4 + 3], mat[2 * 4 + 3]); }
	// The rotation as a quaternion and the translation column. A matrix that
	// is no rotation gives a quaternion that is not of unit length.
	axJointQuat ToJointQuat() const;

	const float *ToFloatPtr() const { return mat; }
	float *ToFloatPtr() { return mat; }
};

static_assert(sizeof(axJointMat) == 12 * sizeof(float), "axJointMat is twelve floats");

#endif
