// The quaternions' conversions to angles, rotations and angular velocities,
// their spherical interpolation and text.
#include "lib/math/Quat.h"

#include "lib/core/Str.h"
#include "lib/math/Angles.h"
#include "lib/math/Mat3.h"
#include "lib/math/Mat4.h"
#include "lib/math/Rotation.h"

// Converts quaternions along a few shared routes: angles and the 4x4 matrix go through ToMat3,
// while the rotation and the angular velocity take the arc cosine of w. The axCQuat conversions
// rebuild w with ToQuat and then use those of axQuat. ToMat3 does not normalise, so it needs a
// unit quaternion.
axAngles axQuat::ToAngles() const {
	return ToMat3().ToAngles();
}

axRotation axQuat::ToRotation() const {
	float a;
	// The comparisons keep a w that rounding pushed beyond 1 in magnitude away from acos, which
	// would return NaN.
	if (w <= -1.0f) {
		a = axMath::PI;
	} else if (w >= 1.0f) {
		return axRotation(axVec3::origin, axVec3(0.0f, 0.0f, 1.0f), 0.0f);
	} else {
		a = std::acos(w);
	}
	if (a == 0.0f) {
		return axRotation(axVec3::origin, axVec3(0.0f, 0.0f, 1.0f), 0.0f);
	}
	axVec3 vec(x, y, z);
	vec *= axMath::InvSqrt(vec.LengthSqr());
	vec.FixDegenerateNormal();
	// a is half the rotation angle: w = 0.5 gives 60 degrees here and a rotation by 120.
	return axRotation(axVec3::origin, vec, a * 2.0f * axMath::RAD2DEG);
}

axMat3 axQuat::ToMat3() const {
	const float x2 = x + x;
	const float y2 = y + y;
	const float z2 = z + z;
	const float xx = x * x2;
	const float xy = x * y2;
	const float xz = x * z2;
	const float yy = y * y2;
	const float yz = y * z2;
	const float zz = z * z2;
	const float wx = w * x2;
	const float wy = w * y2;
	const float wz = w * z2;
	return axMat3(1.0f - yy - zz, xy - wz, xz + wy, xy + wz, 1.0f - xx - zz, yz - wx, xz - wy, yz + wx, 1.0f - xx - yy);
}

axMat4 axQuat::ToMat4() const {
	return ToMat3().ToMat4();
}

axCQuat axQuat::ToCQuat() const {
	// ToQuat rebuilds w as non-negative, so a negative w is dropped only after negating the vector
	// part, which keeps the rotation.
	if (w < 0.0f) {
		return axCQuat(-x, -y, -z);
	}
	return axCQuat(x, y, z);
}

axVec3 axQuat::ToAngularVelocity() const {
	axVec3 vec(x, y, z);
	vec *= axMath::InvSqrt(vec.LengthSqr());
	if (w <= -1.0f) {
		return vec * axMath::PI;
	}
	if (w >= 1.0f) {
		return axVec3::origin;
	}
	return vec * std::acos(w);
}

axQuat &axQuat::Slerp(const axQuat &from, const axQuat &to, float t) {
	if (t <= 0.0f) {
		return *this = from;
	}
	if (t >= 1.0f || from == to) {
		return *this = to;
	}
	float cosom = from.x * to.x + from.y * to.y + from.z * to.z + from.w * to.w;
	axQuat temp = to;
	if (cosom < 0.0f) {
		temp = -to;
		cosom = -cosom;
	}
	float scale0 = 1.0f - t;
	float scale1 = t;
	// Nearly parallel quaternions keep the weights 1 - t and t, as the sine to divide by is close
	// to zero. Otherwise each weight is a sine over sin(omega): at omega = 60 degrees and t = 0.5
	// both are about 0.577.
	if (cosom < 0.999999f) {
		const float sinSqr = 1.0f - cosom * cosom;
		const float invSin = axMath::InvSqrt(sinSqr);
		const float omega = axMath::ATan16(sinSqr * invSin, cosom);
		scale0 = axMath::Sin16(scale0 * omega) * invSin;
		scale1 = axMath::Sin16(t * omega) * invSin;
	}
	*this = from * scale0 + temp * scale1;
	return *this;
}

axAngles axCQuat::ToAngles() const {
	return ToQuat().ToAngles();
}

axRotation axCQuat::ToRotation() const {
	return ToQuat().ToRotation();
}

axMat3 axCQuat::ToMat3() const {
	return ToQuat().ToMat3();
}

axMat4 axCQuat::ToMat4() const {
	return ToQuat().ToMat4();
}

const char *axQuat::ToString(int precision) const {
	return axStr::FloatsToText(ToFloatPtr(), GetDimension(), precision);
}

const char *axCQuat::ToString(int precision) const {
	return axStr::FloatsToText(ToFloatPtr(), GetDimension(), precision);
}
