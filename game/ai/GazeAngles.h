// axGazeAngles, the gaze angles toward a focus kept with their inputs so a
// still watcher skips the trigonometry.
#ifndef VORN3_GAME_AI_GAZEANGLES_H
#define VORN3_GAME_AI_GAZEANGLES_H

#include "game/ai/SameBits.h"
#include "lib/math/Mat3.h"
#include "lib/math/Vector.h"

// Where a monster's gaze should point relative to its orientation: the yaw
// toward the focus point from the orientation's origin, less the
// orientation's yaw, and the pitch of the direction from the eyes to the
// focus in the orientation's frame, both within -180..180. The angles are
// kept with the points and orientation they came from, so a monster that
// stands watching a still focus, as most do, finds them without
// trigonometry.
class axGazeAngles {
public:
	// False, the angles untouched, for a focus at the eyes: it gives no
	// direction.
	bool Toward(const axVec3 &focus, const axVec3 &eye, const axVec3 &origin, const axMat3 &axis, float originYaw,
		float &pitch, float &yaw) {
		if (!formed || !SameBits(focus, formedFocus) || !SameBits(eye, formedEye) || !SameBits(origin, formedOrigin) ||
			!SameBits(originYaw, formedOriginYaw) || !SameBits(axis, formedAxis)) {
			Form(focus, eye, origin, axis, originYaw);
		}
		if (hasDirection) {
			pitch = formedPitch;
			yaw = formedYaw;
		}
		return hasDirection;
	}

private:
	void Form(const axVec3 &focus, const axVec3 &eye, const axVec3 &origin, const axMat3 &axis, float originYaw);

	bool formed = false;
	bool hasDirection = false;
	axVec3 formedFocus;
	axVec3 formedEye;
	axVec3 formedOrigin;
	float formedOriginYaw = 0.0f;
	axMat3 formedAxis;
	float formedPitch = 0.0f;
	float formedYaw = 0.0f;
};

#endif
