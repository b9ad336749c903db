// A rotation turned into a quaternion, angles and an angular velocity.
#include "lib/math/Rotation.h"

#include "lib/math/Angles.h"
#include "lib/math/Mat4.h"
#include "lib/math/Quat.h"

// Turns an axis and an angle in degrees into other forms, none of which include origin. The 4x4
// matrix and the angles go through ToMat3, which builds its matrix from ToQuat and keeps it until
// axisValid is cleared.
axQuat axRotation::ToQuat() const {
	float s, c;
	axMath::SinCos(angle * axMath::DEG2RAD * 0.5f, s, c);
	return axQuat(vec.x * s, vec.y * s, vec.z * s, c);
}

const axMat3 &axRotation::ToMat3() const {
	// Code that writes vec or angle directly must clear axisValid, or the old matrix is returned.
	if (!axisValid) {
		axis = ToQuat().ToMat3();
		axisValid = true;
	}
	return axis;
}

axMat4 axRotation::ToMat4() const {
	return ToMat3().ToMat4();
}

axAngles axRotation::ToAngles() const {
	return ToMat3().ToAngles();
}

axVec3 axRotation::ToAngularVelocity() const {
	return vec * (angle * axMath::DEG2RAD);
}

axRotation &axRotation::Normalize180() {
	// The floor also lifts negative angles: -90 becomes 270, then -90 again below.
	angle -= std::floor(angle * (1.0f / 360.0f)) * 360.0f;
	if (angle > 180.0f) {
		angle -= 360.0f;
	} else if (angle < -180.0f) {
		angle += 360.0f;
	}
	return *this;
}

axRotation &axRotation::Normalize360() {
	angle -= std::floor(angle * (1.0f / 360.0f)) * 360.0f;
	if (angle > 360.0f) {
		angle -= 360.0f;
	} else if (angle < 0.0f) {
		angle += 360.0f;
	}
	return *this;
}
