// axAngles, an orientation as pitch, yaw and roll in degrees.
#ifndef VORN3_LIB_MATH_ANGLES_H
#define VORN3_LIB_MATH_ANGLES_H

#include "lib/math/Vector.h"

class axMat3;
class axMat4;
class axQuat;
class axRotation;

// An orientation as Euler angles in degrees. Pitch turns about the left
// axis and is positive looking down; yaw turns about +z, counter-clockwise
// seen from above (yaw 90 looks along +y); roll turns about forward.
class axAngles {
public:
	float pitch;
	float yaw;
	float roll;

	axAngles() = default;
	constexpr axAngles(float pitch, float yaw, float roll) : pitch(pitch), yaw(yaw), roll(roll) {}

	void Set(float pitch_, float yaw_, float roll_) {
		pitch = pitch_;
		yaw = yaw_;
		roll = roll_;
	}
	void Zero() { pitch = yaw = roll = 0.0f; }

	float operator[](int index) const { return (&pitch)[index]; }
	float &operator[](int index) { return (&pitch)[index]; }
	axAngles operator-() const { return axAngles(-pitch, -yaw, -roll); }
	axAngles operator+(const axAngles &a) const { return axAngles(pitch + a.pitch, yaw + a.yaw, roll + a.roll); }
	axAngles operator-(const axAngles &a) const { return axAngles(pitch - a.pitch, yaw - a.yaw, roll - a.roll); }
	axAngles operator*(float a) const { return axAngles(pitch * a, yaw * a, roll * a); }
	axAngles &operator+=(const axAngles &a) { return *this = *this + a; }
	axAngles &operator-=(const axAngles &a) { return *this = *this - a; }
	axAngles &operator*=(float a) { return *this = *this * a; }
	friend axAngles operator*(float a, const axAngles &b) { return b * a; }

	bool Compare(const axAngles &a) const { return pitch == a.pitch && yaw == a.yaw && roll == a.roll; }
	bool Compare(const axAngles &a, float epsilon) const {
		return std::fabs(pitch - a.pitch) <= epsilon && std::fabs(yaw - a.yaw) <= epsilon &&
			   std::fabs(roll - a.roll) <= epsilon;
	}
	bool operator==(const axAngles &a) const { return Compare(a); }
	bool operator!=(const axAngles &a) const { return !Compare(a); }

	// Each angle into [0, 360) or (-180, 180].
	axAngles &Normalize360();
	axAngles &Normalize180();

	// Any of the three may be null and is then skipped; right is the negated
	// left axis.
	void ToVectors(axVec3 *forward, axVec3 *right = nullptr, axVec3 *up = nullptr) const;
	axVec3 ToForward() const;
	axQuat ToQuat() const;
	axRotation ToRotation() const;
	// Rows forward, left, up.
	axMat3 ToMat3() const;
	axMat4 ToMat4() const;
	// The rotation axis scaled by its angle in radians.
	axVec3 ToAngularVelocity() const;

	int GetDimension() const { return 3; }
	const float *ToFloatPtr() const { return &pitch; }
	float *ToFloatPtr() { return &pitch; }
	// Pitch, yaw and roll as text.
	const char *ToString(int precision = 2) const;

	static const axAngles zero;
};

static_assert(sizeof(axAngles) == 3 * sizeof(float), "axAngles is three floats");

#endif
