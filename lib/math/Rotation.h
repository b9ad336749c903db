// axRotation, an angle about an axis through a point.
#ifndef VORN3_LIB_MATH_ROTATION_H
#define VORN3_LIB_MATH_ROTATION_H

#include "lib/math/Mat3.h"
#include "lib/math/Vector.h"

class axAngles;
class axMat4;
class axQuat;

// A rotation by angle degrees about the unit axis vec through origin. It
// caches its rotation matrix: axisValid tells whether axis matches vec and
// angle, and the members that change either clear it.
class axRotation {
public:
	axVec3 origin;
	axVec3 vec;
	float angle;
	mutable axMat3 axis;
	mutable bool axisValid = false;

	axRotation() = default;
	axRotation(const axVec3 &origin, const axVec3 &vec, float angle)
		: origin(origin), vec(vec), angle(angle), axis(), axisValid(false) {}

	void Set(const axVec3 &rotationOrigin, const axVec3 &rotationVec, float rotationAngle) {
		origin = rotationOrigin;
		vec = rotationVec;
		angle = rotationAngle;
		axisValid = false;
	}
	void SetOrigin(const axVec3 &rotationOrigin) { origin = rotationOrigin; }
	void SetVec(const axVec3 &rotationVec) {
		vec = rotationVec;
		axisValid = false;
	}
	void SetAngle(float rotationAngle) {
		angle = rotationAngle;
		axisValid = false;
	}
	void Scale(float s) {
		angle *= s;
		axisValid = false;
	}

	// The cached matrix, computed when it is not valid.
	const axMat3 &ToMat3() const;
	axMat4 ToMat4() const;
	axQuat ToQuat() const;
	axAngles ToAngles() const;
	axVec3 ToAngularVelocity() const;

	// Wrap the angle; the rotation itself is unchanged, so the cache stays.
	axRotation &Normalize180();
	axRotation &Normalize360();
};

#endif
