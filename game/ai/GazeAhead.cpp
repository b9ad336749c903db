// Forming the left and right eye targets ahead of a gaze.
#include "game/ai/GazeAhead.h"

void axGazeAhead::Form(const axAngles &gaze, const axMat3 &orientation, float side) {
	const axMat3 eyeAxis = rotation.Of(gaze.pitch, gaze.yaw, gaze.roll) * orientation;
	formedLeft = eyeAxis[0] * 64.0f + eyeAxis[1] * side;
	formedRight = eyeAxis[0] * 64.0f + eyeAxis[1] * -side;
	formedGaze = gaze;
	formedSide = side;
	formedOrientation = orientation;
	formed = true;
}
