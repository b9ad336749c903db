// axQuat, the rotation quaternion, and axCQuat, its three-float form.
#ifndef VORN3_LIB_MATH_QUAT_H
#define VORN3_LIB_MATH_QUAT_H

#include "lib/math/Vector.h"

class axAngles;
class axCQuat;
class axMat3;
class axMat4;
class axRotation;

// A quaternion x, y, z, w with the scalar part last; a unit quaternion is a
// rotation, and its negation the same rotation. A rotation by angle a about
// the unit axis v is (v * sin(a / 2), cos(a / 2)).
class axQuat {
public:
	float x;
	float y;
	float z;
	float w;

	axQuat() = default;
	constexpr axQuat(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

	void Set(float x_, float y_, float z_, float w_) {
		x = x_;
		y = y_;
		z = z_;
		w = w_;
	}

	float operator[](int index) const { return (&x)[index]; }
	float &operator[](int index) { return (&x)[index]; }
	axQuat operator-() const { return axQuat(-x, -y, -z, -w); }
	axQuat operator+(const axQuat &a) const { return axQuat(x + a.x, y + a.y, z + a.z, w + a.w); }
	axQuat operator-(const axQuat &a) const { return axQuat(x - a.x, y - a.y, z - a.z, w - a.w); }
	axQuat operator*(float a) const { return axQuat(x * a, y * a, z * a, w * a); }
	// The Hamilton product.
	axQuat operator*(const axQuat &a) const {
		return axQuat(w * a.x + x * a.w + y * a.z - z * a.y, w * a.y + y * a.w + z * a.x - x * a.z,
					  w * a.z + z * a.w + x * a.y - y * a.x, w * a.w - x * a.x - y * a.y - z * a.z);
	}
	axQuat &operator*=(const axQuat &a) { return *this = *this * a; }
	friend axQuat operator*(float a, const axQuat &b) { return b * a; }

	bool Compare(const axQuat &a) const { return x == a.x && y == a.y && z == a.z && w == a.w; }
	bool Compare(const axQuat &a, float epsilon) const {
		return std::fabs(x - a.x) <= epsilon && std::fabs(y - a.y) <= epsilon && std::fabs(z - a.z) <= epsilon &&
			   std::fabs(w - a.w) <= epsilon;
	}
	bool operator==(const axQuat &a) const { return Compare(a); }
	bool operator!=(const axQuat &a) const { return !Compare(a); }

	// The conjugate, the inverse of a unit quaternion.
	axQuat Inverse() const { return axQuat(-x, -y, -z, w); }
	float Length() const { return axMath::Sqrt(x * x + y * y + z * z + w * w); }
	// Divides by the length; a zero quaternion stays as it is.
	axQuat &Normalize() {
		const float len = Length();
		if (len != 0.0f) {
			const float inv = 1.0f / len;
			x *= inv;
			y *= inv;
			z *= inv;
			w *= inv;
		}
		return *this;
	}

	axAngles ToAngles() const;
	axRotation ToRotation() const;
	axMat3 ToMat3() const;
	// The transposed ToMat3 in the upper left of an identity.
	axMat4 ToMat4() const;
	axCQuat ToCQuat() const;
	// The axis scaled by half the rotation angle in radians.
	axVec3 ToAngularVelocity() const;
	// Spherical interpolation by the fast approximations, along the shorter
	// arc; nearly equal quaternions are mixed linearly and not normalised.
	axQuat &Slerp(const axQuat &from, const axQuat &to, float t);

	int GetDimension() const { return 4; }
	const float *ToFloatPtr() const { return &x; }
	float *ToFloatPtr() { return &x; }
	// x, y, z and w as text.
	const char *ToString(int precision = 2) const;
};

// The vector part of a unit quaternion whose w is taken as non-negative.
class axCQuat {
public:
	float x;
	float y;
	float z;

	axCQuat() = default;
	constexpr axCQuat(float x, float y, float z) : x(x), y(y), z(z) {}

	void Set(float x_, float y_, float z_) {
		x = x_;
		y = y_;
		z = z_;
	}

	float operator[](int index) const { return (&x)[index]; }
	float &operator[](int index) { return (&x)[index]; }

	bool Compare(const axCQuat &a) const { return x == a.x && y == a.y && z == a.z; }
	bool Compare(const axCQuat &a, float epsilon) const {
		return std::fabs(x - a.x) <= epsilon && std::fabs(y - a.y) <= epsilon && std::fabs(z - a.z) <= epsilon;
	}
	bool operator==(const axCQuat &a) const { return Compare(a); }
	bool operator!=(const axCQuat &a) const { return !Compare(a); }

	// The absolute value keeps slightly denormalised data from giving NaN.
	axQuat ToQuat() const { return axQuat(x, y, z, std::sqrt(std::fabs(1.0f - x * x - y * y - z * z))); }
	axAngles ToAngles() const;
	axRotation ToRotation() const;
	axMat3 ToMat3() const;
	axMat4 ToMat4() const;

	int GetDimension() const { return 3; }
	const float *ToFloatPtr() const { return &x; }
	float *ToFloatPtr() { return &x; }
	// x, y and z as text.
	const char *ToString(int precision) const;
};

static_assert(sizeof(axQuat) == 4 * sizeof(float), "axQuat is four floats");
static_assert(sizeof(axCQuat) == 3 * sizeof(float), "axCQuat is three floats");

#endif
