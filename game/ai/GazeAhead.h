// axGazeAhead, the cached eye targets along a gaze, so a resting head does
// not recompute them every frame.
#ifndef VORN3_GAME_AI_GAZEAHEAD_H
#define VORN3_GAME_AI_GAZEAHEAD_H

#include "game/ai/SameBits.h"
#include "game/anim/JointRotation.h"
#include "lib/math/Angles.h"
#include "lib/math/Mat3.h"
#include "lib/math/Vector.h"

// Where the eyes' targets lie from the eyes: 64 units ahead along a gaze
// (its angles turned by an orientation), and side units along the gaze's
// left axis for the left eye, against it for the right eye. Formed again
// only when the gaze, the orientation or the side change, which a head at
// rest watching a still focus leaves as they were.
class axGazeAhead {
public:
	void Of(const axAngles &gaze, const axMat3 &orientation, float side, axVec3 &left, axVec3 &right) {
		if (!formed || !SameBits(gaze, formedGaze) || !SameBits(side, formedSide) ||
			!SameBits(orientation, formedOrientation)) {
			Form(gaze, orientation, side);
		}
		left = formedLeft;
		right = formedRight;
	}

private:
	void Form(const axAngles &gaze, const axMat3 &orientation, float side);

	bool formed = false;
	axAngles formedGaze;
	float formedSide = 0.0f;
	axMat3 formedOrientation;
	axVec3 formedLeft;
	axVec3 formedRight;
	axJointRotation rotation;
};

#endif
