// axJointRotation, a joint's rotation matrix cached with its angles.
#ifndef VORN3_GAME_ANIM_JOINTROTATION_H
#define VORN3_GAME_ANIM_JOINTROTATION_H

#include <cstring>

#include "lib/math/Mat3.h"
#include "lib/math/Math.h"

// The rotation of (pitch, yaw, roll) in degrees, to the bit as
// axAngles::ToMat3 forms it, kept for the angles it was formed from: a joint
// turned by the same angles again, as a head at rest is, costs no
// trigonometry. A zero angle, the usual roll, needs none either.
class axJointRotation {
public:
	const axMat3 &Of(float pitch, float yaw, float roll) {
		const float angles[3] = {pitch, yaw, roll};
		if (!formed || std::memcmp(angles, formedAngles, sizeof(angles)) != 0) {
			float sp, cp, sy, cy, sr, cr;
			SinCos(pitch, sp, cp);
			SinCos(yaw, sy, cy);
			SinCos(roll, sr, cr);
			axis = axMat3(cp * cy, cp * sy, -sp, sr * sp * cy - cr * sy, sr * sp * sy + cr * cy, sr * cp,
				cr * sp * cy + sr * sy, cr * sp * sy - sr * cy, cr * cp);
			std::memcpy(formedAngles, angles, sizeof(angles));
			formed = true;
		}
		return axis;
	}

private:
	// sin(+-0) is +-0 and cos(+-0) is 1 exactly.
	static void SinCos(float degrees, float &s, float &c) {
		const float radians = degrees * axMath::DEG2RAD;
		if (radians == 0.0f) {
			s = radians;
			c = 1.0f;
		} else {
			axMath::SinCos(radians, s, c);
		}
	}

	bool formed = false;
	float formedAngles[3] = {};
	axMat3 axis;
};

#endif
