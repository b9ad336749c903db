// The perpendiculars of a unit vector and a clamped acos for the figures.
#include "game/physics/AFMath.h"

#include <algorithm>
#include <cmath>

#include "lib/math/Math.h"
#include "lib/math/Quat.h"

namespace axAFMath {

// The branch keeps the squared length s well above zero: over 0.49 in the first case, at least
// about 0.51 in the second. For (0.6, 0, 0.8), s is 0.64 and the result (0.8, 0, -0.6).
axVec3 Perpendicular(const axVec3 &v) {
	if (std::fabs(v.z) > 0.7f) {
		const float s = v.y * v.y + v.z * v.z;
		const float g = axMath::InvSqrt(s);
		return axVec3(s * g, -v.x * v.y * g, -v.x * v.z * g);
	}
	const float s = v.x * v.x + v.y * v.y;
	const float g = axMath::InvSqrt(s);
	return axVec3(-v.y * g, v.x * g, 0.0f);
}

// Takes u as Perpendicular does; w is v x u, already of unit length.
void Perpendiculars(const axVec3 &v, axVec3 &u, axVec3 &w) {
	if (std::fabs(v.z) > 0.7f) {
		const float s = v.y * v.y + v.z * v.z;
		const float g = axMath::InvSqrt(s);
		u.Set(s * g, -v.x * v.y * g, -v.x * v.z * g);
		w.Set(0.0f, v.z * g, -v.y * g);
	} else {
		const float s = v.x * v.x + v.y * v.y;
		const float g = axMath::InvSqrt(s);
		u.Set(-v.y * g, v.x * g, 0.0f);
		w.Set(-v.x * v.z * g, -v.y * v.z * g, s * g);
	}
}

axVec3 RotationError(const axMat3 &current, const axMat3 &target) {
	axRotation r = (current.Transpose() * target).ToRotation();
	r.Normalize180();
	return r.vec * (r.angle * axMath::DEG2RAD);
}

// Rounding can push the dot product of unit vectors just past 1, where acos gives NaN.
float ClampedAcos(float f) {
	return std::acos(std::min(1.0f, std::max(-1.0f, f)));
}

axMat3 QuatToMat3(const axVec3 &v, float w) {
	return axQuat(v.x, v.y, v.z, w).ToMat3();
}

}
