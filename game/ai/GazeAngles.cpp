// Forming the gaze's pitch and yaw toward a focus point.
#include "game/ai/GazeAngles.h"

#include <cmath>

namespace {

float Wrap180(float angle) {
	// Above 0 and up to 180 the wrap leaves the angle as it is.
	if (angle > 0.0f && angle <= 180.0f) {
		return angle;
	}
	angle -= 360.0f * std::floor(angle / 360.0f);
	return angle > 180.0f ? angle - 360.0f : angle;
}

}  // namespace

void axGazeAngles::Form(const axVec3 &focus, const axVec3 &eye, const axVec3 &origin, const axMat3 &axis,
	float originYaw) {
	formed = true;
	formedFocus = focus;
	formedEye = eye;
	formedOrigin = origin;
	formedOriginYaw = originYaw;
	formedAxis = axis;
	axVec3 dir = focus - eye;
	hasDirection = dir.Normalize() > 0.0f;
	if (hasDirection) {
		formedYaw = Wrap180((focus - origin).ToYaw() - originYaw);
		const axVec3 localDir(dir * axis[0], dir * axis[1], dir * axis[2]);
		formedPitch = -Wrap180(localDir.ToPitch());
	}
}
