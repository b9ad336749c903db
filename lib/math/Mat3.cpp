// axMat3's inverses, inertia tensor moves and turns, and its conversions to
// angles, quaternions, rotations and text.
#include "lib/math/Mat3.h"

#include "lib/core/Str.h"
#include "lib/math/Angles.h"
#include "lib/math/Mat4.h"
#include "lib/math/Quat.h"
#include "lib/math/Rotation.h"

// Inverts 3x3 matrices, moves and turns inertia tensors, and converts orientations to other forms.
// ToQuat is the base of several conversions: ToCQuat and ToRotation start from its result, and
// ToAngularVelocity goes through ToRotation. ToAngles and ToMat4 read the elements directly. The
// conversions to angles and quaternions expect orthonormal rows and do not check for them.
const axMat3 axMat3::zero(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
const axMat3 axMat3::identity(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);

// Expands along the first row, with the same three cofactors that InverseSelf computes.
float axMat3::Determinant() const {
	const float c00 = mat[1][1] * mat[2][2] - mat[1][2] * mat[2][1];
	const float c10 = mat[1][2] * mat[2][0] - mat[1][0] * mat[2][2];
	const float c20 = mat[1][0] * mat[2][1] - mat[1][1] * mat[2][0];
	return mat[0][0] * c00 + mat[0][1] * c10 + mat[0][2] * c20;
}

bool axMat3::InverseSelf() {
	// These cofactors serve twice: they give the determinant and form the first column of the
	// adjugate. For a diagonal of 2, 4, 5, c00 is 20 and det is 40, so the inverse starts with 20
	// / 40 = 0.5.
	const float c00 = mat[1][1] * mat[2][2] - mat[1][2] * mat[2][1];
	const float c10 = mat[1][2] * mat[2][0] - mat[1][0] * mat[2][2];
	const float c20 = mat[1][0] * mat[2][1] - mat[1][1] * mat[2][0];
	const float det = mat[0][0] * c00 + mat[0][1] * c10 + mat[0][2] * c20;
	if (std::fabs(det) < 1e-14) {
		return false;
	}
	const double invDet = 1.0 / det;
	// The adjugate, each element rounded once after its scaling.
	const float adjugate[3][3] = {
		{ c00, mat[0][2] * mat[2][1] - mat[0][1] * mat[2][2], mat[0][1] * mat[1][2] - mat[0][2] * mat[1][1] },
		{ c10, mat[0][0] * mat[2][2] - mat[0][2] * mat[2][0], mat[0][2] * mat[1][0] - mat[0][0] * mat[1][2] },
		{ c20, mat[0][1] * mat[2][0] - mat[0][0] * mat[2][1], mat[0][0] * mat[1][1] - mat[0][1] * mat[1][0] },
	};
	// mat is written only once the whole adjugate is known, since each of its elements is built
	// from the old values.
	for (int r = 0; r < 3; r++) {
		for (int c = 0; c < 3; c++) {
			mat[r][c] = static_cast<float>(adjugate[r][c] * invDet);
		}
	}
	return true;
}

bool axMat3::InverseFastSelf() {
	return InverseSelf();
}

axMat3 axMat3::InertiaTranslate(float mass, const axVec3 &centerOfMass, const axVec3 &translation) const {
	axMat3 m(*this);
	return m.InertiaTranslateSelf(mass, centerOfMass, translation);
}

axMat3 &axMat3::InertiaTranslateSelf(float mass, const axVec3 &centerOfMass, const axVec3 &translation) {
	const axVec3 &c = centerOfMass;
	const axVec3 n = centerOfMass + translation;
	// Each cross term is added to both mirrored elements, so a symmetric tensor stays symmetric.
	const float xy = mass * (n.x * n.y - c.x * c.y);
	const float xz = mass * (n.x * n.z - c.x * c.z);
	const float yz = mass * (n.y * n.z - c.y * c.z);
	mat[0][0] += mass * ((c.y * c.y + c.z * c.z) - (n.y * n.y + n.z * n.z));
	mat[0][1] += xy;
	mat[0][2] += xz;
	mat[1][0] += xy;
	mat[1][1] += mass * ((c.x * c.x + c.z * c.z) - (n.x * n.x + n.z * n.z));
	mat[1][2] += yz;
	mat[2][0] += xz;
	mat[2][1] += yz;
	mat[2][2] += mass * ((c.x * c.x + c.y * c.y) - (n.x * n.x + n.y * n.y));
	return *this;
}

axMat3 axMat3::InertiaRotate(const axMat3 &rotation) const {
	return rotation.Transpose() * *this * rotation;
}

axMat3 &axMat3::InertiaRotateSelf(const axMat3 &rotation) {
	*this = InertiaRotate(rotation);
	return *this;
}

axAngles axMat3::ToAngles() const {
	float s = mat[0][2];
	// Rounding can push the element slightly past 1, where asin would return NaN.
	s = s > 1.0f ? 1.0f : (s < -1.0f ? -1.0f : s);
	const float pitch = -std::asin(s);
	// Both atan2 calls below divide out a common factor cos(pitch). Near zero that factor leaves
	// only rounding noise in their arguments, so yaw and roll can't be told apart.
	if (std::cos(pitch) > 8192.0f * axMath::FLOAT_EPSILON) {
		return axAngles(pitch * axMath::RAD2DEG, std::atan2(mat[0][1], mat[0][0]) * axMath::RAD2DEG,
						std::atan2(mat[1][2], mat[2][2]) * axMath::RAD2DEG);
	}
	// Looking straight up or down: yaw and roll turn about the same axis, so
	// the whole turn goes into yaw.
	return axAngles(pitch * axMath::RAD2DEG, -std::atan2(mat[1][0], mat[1][1]) * axMath::RAD2DEG, 0.0f);
}

axQuat axMat3::ToQuat() const {
	axQuat q;
	const float trace = mat[0][0] + mat[1][1] + mat[2][2];
	// For a rotation t equals 4 * w * w. The identity has trace 3, so t = 4, s = 0.25 and w = 1.
	if (trace > 0.0f) {
		const float t = trace + 1.0f;
		const float s = 0.5f * axMath::InvSqrt(t);
		q.w = s * t;
		q.x = (mat[2][1] - mat[1][2]) * s;
		q.y = (mat[0][2] - mat[2][0]) * s;
		q.z = (mat[1][0] - mat[0][1]) * s;
		return q;
	}
	// The largest diagonal element keeps the square root away from zero.
	static const int next[3] = { 1, 2, 0 };
	int i = 0;
	if (mat[1][1] > mat[0][0]) {
		i = 1;
	}
	if (mat[2][2] > mat[i][i]) {
		i = 2;
	}
	// i, j, k run in cyclic order from the largest diagonal element. A half turn about x has the
	// diagonal 1, -1, -1, so i = 0, t = 4 and s = 0.25, giving x = 1 and w = 0.
	const int j = next[i];
	const int k = next[j];
	const float t = (1.0f - mat[j][j] + mat[i][i]) - mat[k][k];
	const float s = 0.5f * axMath::InvSqrt(t);
	q[i] = s * t;
	q.w = (mat[k][j] - mat[j][k]) * s;
	q[j] = (mat[i][j] + mat[j][i]) * s;
	q[k] = (mat[i][k] + mat[k][i]) * s;
	return q;
}

axCQuat axMat3::ToCQuat() const {
	const axQuat q = ToQuat();
	// q and -q are the same rotation. Choosing the one with w >= 0 lets w be recovered from the
	// three stored components without its sign.
	if (q.w < 0.0f) {
		return axCQuat(-q.x, -q.y, -q.z);
	}
	return axCQuat(q.x, q.y, q.z);
}

axRotation axMat3::ToRotation() const {
	// acos of a float below 1 is never below 1e-10, so the quaternion's test
	// for an angle of exactly 0 is the same one.
	axRotation r = ToQuat().ToRotation();
	// The matrix is already known, so it is stored with the rotation and flagged as valid.
	r.axis = *this;
	r.axisValid = true;
	return r;
}

axVec3 axMat3::ToAngularVelocity() const {
	return ToRotation().ToAngularVelocity();
}

axMat4 axMat3::ToMat4() const {
	return axMat4(mat[0][0], mat[1][0], mat[2][0], 0.0f, mat[0][1], mat[1][1], mat[2][1], 0.0f, mat[0][2], mat[1][2],
				  mat[2][2], 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
}

const char *axMat3::ToString(int precision) const {
	return axStr::FloatsToText(ToFloatPtr(), GetDimension(), precision);
}
