#ifndef VORN3_RENDERER_RENDERWORLD_H
#define VORN3_RENDERER_RENDERWORLD_H

#include "lib/math/Mat3.h"
#include "lib/math/Vector.h"

class axMaterial;

const int MAX_GLOBAL_SHADER_PARMS = 12;

// A view of a render world: where it is drawn on the screen and from where.
struct renderView_t {
	// Numbers the view for its subviews' and mirrors' bookkeeping.
	int viewID;
	// The rectangle on the 640x480 virtual screen.
	int x, y, width, height;
	float fov_x, fov_y;
	axVec3 vieworg;
	axMat3 viewaxis;
	// Pulls the near plane in for views close to walls.
	bool cramZNear;
	// Draws even when nothing in the view changed.
	bool forceUpdate;
	// Time in milliseconds for shader effects and animated materials.
	int time;
	float shaderParms[MAX_GLOBAL_SHADER_PARMS];
	const axMaterial *globalMaterial;
};

#endif
