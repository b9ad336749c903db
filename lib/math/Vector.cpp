// The vectors' constants, interpolation, angles, polar form, bases,
// projections and text.
#include "lib/math/Vector.h"

#include "lib/core/Str.h"
#include "lib/math/Angles.h"
#include "lib/math/Mat3.h"

// Defines the shared constants and the vector operations too long for the header. Angles are in
// degrees and build on ToYaw and ToPitch, which ToAngles and ToPolar reuse with the pitch negated.
// ToMat3 supplies the turning axis SLerp needs for opposite vectors. The text methods pass the
// components as a plain float array.
const axVec2 axVec2::origin(0.0f, 0.0f);
const axVec3 axVec3::origin(0.0f, 0.0f, 0.0f);
const axVec4 axVec4::origin(0.0f, 0.0f, 0.0f, 0.0f);
const axVec5 axVec5::origin(0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
const axVec6 axVec6::origin(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
const axVec6 axVec6::infinity(axMath::INFINITY_VALUE, axMath::INFINITY_VALUE, axMath::INFINITY_VALUE,
							  axMath::INFINITY_VALUE, axMath::INFINITY_VALUE, axMath::INFINITY_VALUE);

namespace {

// The end cases copy a or b whole, so the ends are exact and l never extrapolates. Halfway cases
// work per component: from 2 to 6 at 0.25 gives 3. Each component reads only its own index, so out
// may be a or b.
template <typename V> void LerpVector(V &out, const V &a, const V &b, float l) {
	if (l <= 0.0f) {
		out = a;
	} else if (l >= 1.0f) {
		out = b;
	} else {
		for (int i = 0; i < out.GetDimension(); i++) {
			out[i] = a[i] + l * (b[i] - a[i]);
		}
	}
}

}

void axVec2::Lerp(const axVec2 &a, const axVec2 &b, float l) {
	LerpVector(*this, a, b, l);
}

void axVec3::Lerp(const axVec3 &a, const axVec3 &b, float l) {
	LerpVector(*this, a, b, l);
}

void axVec4::Lerp(const axVec4 &a, const axVec4 &b, float l) {
	LerpVector(*this, a, b, l);
}

void axVec5::Lerp(const axVec5 &a, const axVec5 &b, float l) {
	LerpVector(*this, a, b, l);
}

float axVec3::ToYaw() const {
	if (x == 0.0f && y == 0.0f) {
		return 0.0f;
	}
	float yaw = std::atan2(y, x) * axMath::RAD2DEG;
	// atan2 gives -180 to 180, so (0, -1) yields -90 and becomes 270.
	if (yaw < 0.0f) {
		yaw += 360.0f;
	}
	return yaw;
}

float axVec3::ToPitch() const {
	if (x == 0.0f && y == 0.0f) {
		// The zero vector also lands here and gives 270.
		return z > 0.0f ? 90.0f : 270.0f;
	}
	const float forward = axMath::Sqrt(x * x + y * y);
	float pitch = std::atan2(z, forward) * axMath::RAD2DEG;
	if (pitch < 0.0f) {
		pitch += 360.0f;
	}
	return pitch;
}

axAngles axVec3::ToAngles() const {
	// The pitch is wrapped into [0, 360) before it is negated, so looking
	// down 45 degrees gives -315, not 45.
	if (x == 0.0f && y == 0.0f) {
		// These are the negated ToPitch values for a vertical vector.
		return axAngles(z > 0.0f ? -90.0f : -270.0f, 0.0f, 0.0f);
	}
	return axAngles(-ToPitch(), ToYaw(), 0.0f);
}

axPolar3 axVec3::ToPolar() const {
	const float radius = axMath::Sqrt(x * x + y * y + z * z);
	if (x == 0.0f && y == 0.0f) {
		// A zero vector gives radius 0 and phi -270.
		return axPolar3(radius, 0.0f, z > 0.0f ? -90.0f : -270.0f);
	}
	return axPolar3(radius, ToYaw(), -ToPitch());
}

axMat3 axVec3::ToMat3() const {
	const float d = x * x + y * y;
	if (d == 0.0f) {
		// With no horizontal part there is no yaw to derive the left row from, so +x is used; (0,
		// 0, 1) gets the up row (0, 1, 0).
		return axMat3(*this, axVec3(1.0f, 0.0f, 0.0f), axVec3(0.0f, z, -y));
	}
	const float s = axMath::InvSqrt(d);
	// The left row is the horizontal perpendicular scaled to unit length, and the up row is
	// forward cross left.
	return axMat3(*this, axVec3(-y * s, x * s, 0.0f), axVec3(-x * z * s, -y * z * s, d * s));
}

void axVec3::OrthogonalBasis(axVec3 &left, axVec3 &up) const {
	// For a unit vector the chosen pair of squares sums to more than 0.49, so the inverse root
	// never meets a value near zero. Neither output may be this vector, because its components are
	// still read after the first Set.
	if (std::fabs(z) > 0.7f) {
		const float l = y * y + z * z;
		const float s = axMath::InvSqrt(l);
		up.Set(0.0f, z * s, -y * s);
		left.Set(l * s, x * up.z, -x * up.y);
	} else {
		const float l = x * x + y * y;
		const float s = axMath::InvSqrt(l);
		left.Set(-y * s, x * s, 0.0f);
		up.Set(-z * left.y, z * left.x, l * s);
	}
}

void axVec3::SLerp(const axVec3 &a, const axVec3 &b, float t) {
	if (t <= 0.0f) {
		*this = a;
		return;
	}
	if (t >= 1.0f) {
		*this = b;
		return;
	}
	// Rounding can carry the cosine of unit vectors past 1 or -1.
	float cosom = a * b;
	cosom = cosom > 1.0f ? 1.0f : (cosom < -1.0f ? -1.0f : cosom);
	// This must come before the sine division below, since the sine is close to zero for opposite
	// vectors as well.
	if (1.0 + static_cast<double>(cosom) < 1e-6) {
		// Opposite vectors span no plane: half a turn from a through its left
		// axis (horizontal, or +x for a vertical a), that is about its up axis.
		const axVec3 left = a.ToMat3()[1];
		const float omega = t * axMath::PI;
		*this = a * std::cos(omega) + left * std::sin(omega);
		return;
	}
	float scale0 = 1.0f - t;
	float scale1 = t;
	// Nearly equal vectors keep the linear weights, because dividing by a sine near zero would
	// lose all precision. At 90 degrees and t 0.5 both weights become about 0.707.
	if (1.0 - static_cast<double>(cosom) > 1e-6) {
		const float omega = std::acos(cosom);
		const float sinom = std::sin(omega);
		scale0 = std::sin(scale0 * omega) / sinom;
		scale1 = std::sin(t * omega) / sinom;
	}
	*this = a * scale0 + b * scale1;
}

void axVec3::ProjectSelfOntoSphere(float radius) {
	const float rsqr = radius * radius;
	const float len = Length();
	if (len < rsqr * 0.5f) {
		z = std::sqrt(rsqr - len);
	} else {
		z = rsqr * 0.5f / std::sqrt(len);
	}
}

const char *axVec2::ToString(int precision) const {
	return axStr::FloatsToText(ToFloatPtr(), GetDimension(), precision);
}

const char *axVec3::ToString(int precision) const {
	return axStr::FloatsToText(ToFloatPtr(), GetDimension(), precision);
}

const char *axVec4::ToString(int precision) const {
	return axStr::FloatsToText(ToFloatPtr(), GetDimension(), precision);
}

const char *axVec5::ToString(int precision) const {
	return axStr::FloatsToText(ToFloatPtr(), GetDimension(), precision);
}

const char *axVec6::ToString(int precision) const {
	return axStr::FloatsToText(ToFloatPtr(), GetDimension(), precision);
}
