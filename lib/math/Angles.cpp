// Euler angles turned into direction vectors, quaternions, rotations,
// angular velocities and text.
#include "lib/math/Angles.h"

#include "lib/core/Str.h"
#include "lib/math/Mat3.h"
#include "lib/math/Mat4.h"
#include "lib/math/Quat.h"
#include "lib/math/Rotation.h"

// Converts pitch, yaw and roll in degrees to other forms of the same orientation. Vectors, matrix
// and quaternion are built directly from the sines and cosines in axAngleTrig, while the remaining
// forms chain through these: ToMat4 through ToMat3, and ToAngularVelocity through ToRotation.
// Signs must agree between the formulas, so a change to one has to be carried to the others.
const axAngles axAngles::zero(0.0f, 0.0f, 0.0f);

axAngles &axAngles::Normalize360() {
	pitch = axMath::AngleNormalize360(pitch);
	yaw = axMath::AngleNormalize360(yaw);
	roll = axMath::AngleNormalize360(roll);
	return *this;
}

axAngles &axAngles::Normalize180() {
	pitch = axMath::AngleNormalize180(pitch);
	yaw = axMath::AngleNormalize180(yaw);
	roll = axMath::AngleNormalize180(roll);
	return *this;
}

namespace {

// The sines and cosines of pitch, yaw and roll scaled by factor.
struct axAngleTrig {
	float sp, cp, sy, cy, sr, cr;

	axAngleTrig(const axAngles &a, float factor) {
		axMath::SinCos(a.pitch * factor, sp, cp);
		axMath::SinCos(a.yaw * factor, sy, cy);
		axMath::SinCos(a.roll * factor, sr, cr);
	}
};

}

void axAngles::ToVectors(axVec3 *forward, axVec3 *right, axVec3 *up) const {
	const axAngleTrig t(*this, axMath::DEG2RAD);
	if (forward) {
		forward->Set(t.cp * t.cy, t.cp * t.sy, -t.sp);
	}
	if (right) {
		// The negated second row of ToMat3. At yaw 90 forward is (0, 1, 0) and right is (1, 0, 0).
		right->Set(t.cr * t.sy - t.sr * t.sp * t.cy, -t.sr * t.sp * t.sy - t.cr * t.cy, -t.sr * t.cp);
	}
	if (up) {
		up->Set(t.cr * t.sp * t.cy + t.sr * t.sy, t.cr * t.sp * t.sy - t.sr * t.cy, t.cr * t.cp);
	}
}

axVec3 axAngles::ToForward() const {
	axVec3 forward;
	ToVectors(&forward);
	return forward;
}

axMat3 axAngles::ToMat3() const {
	const axAngleTrig t(*this, axMath::DEG2RAD);
	return axMat3(t.cp * t.cy, t.cp * t.sy, -t.sp, t.sr * t.sp * t.cy - t.cr * t.sy, t.sr * t.sp * t.sy + t.cr * t.cy,
				  t.sr * t.cp, t.cr * t.sp * t.cy + t.sr * t.sy, t.cr * t.sp * t.sy - t.sr * t.cy, t.cr * t.cp);
}

axMat4 axAngles::ToMat4() const {
	return ToMat3().ToMat4();
}

axQuat axAngles::ToQuat() const {
	// A quaternion holds half the angle of its rotation, hence the halved factor. Yaw 90 gives z
	// of about -0.707 and w of about 0.707.
	const axAngleTrig t(*this, axMath::DEG2RAD * 0.5f);
	const float srXcp = t.sr * t.cp;
	const float crXsp = t.cr * t.sp;
	const float crXcp = t.cr * t.cp;
	const float srXsp = t.sr * t.sp;
	return axQuat(crXsp * t.sy - srXcp * t.cy, -crXsp * t.cy - srXcp * t.sy, srXsp * t.cy - crXcp * t.sy,
				  crXcp * t.cy + srXsp * t.sy);
}

axRotation axAngles::ToRotation() const {
	// A turn about a single axis keeps its angle exactly as stored, so a yaw of 270 stays 270. The
	// negative axes match the signs of ToQuat, which handles the mixed cases.
	if (pitch == 0.0f) {
		if (yaw == 0.0f) {
			return axRotation(axVec3::origin, axVec3(-1.0f, 0.0f, 0.0f), roll);
		}
		if (roll == 0.0f) {
			return axRotation(axVec3::origin, axVec3(0.0f, 0.0f, -1.0f), yaw);
		}
	} else if (yaw == 0.0f && roll == 0.0f) {
		return axRotation(axVec3::origin, axVec3(0.0f, -1.0f, 0.0f), pitch);
	}
	return ToQuat().ToRotation();
}

axVec3 axAngles::ToAngularVelocity() const {
	return ToRotation().ToAngularVelocity();
}

const char *axAngles::ToString(int precision) const {
	return axStr::FloatsToText(ToFloatPtr(), GetDimension(), precision);
}
