#ifndef VORN3_RENDERER_RENDERWORLD_H
#define VORN3_RENDERER_RENDERWORLD_H

#include "lib/math/Mat3.h"
#include "lib/math/Vector.h"

constexpr int MAX_ENTITY_SHADER_PARMS = 12;
constexpr int MAX_GLOBAL_SHADER_PARMS = 12;

// Shader parameters 0 to 3 of an entity are its colour.
enum {
	SHADERPARM_RED = 0,
	SHADERPARM_GREEN = 1,
	SHADERPARM_BLUE = 2,
	SHADERPARM_ALPHA = 3,
};

// An entity of a render world as its owner describes it.
struct renderEntity_t {
	axVec3 origin = axVec3(0.0f, 0.0f, 0.0f);
	axMat3 axis = axMat3::identity;
	float shaderParms[MAX_ENTITY_SHADER_PARMS] = {};
};

// One view to render.
struct renderView_t {
	axVec3 vieworg = axVec3(0.0f, 0.0f, 0.0f);
	// Forward, left and up.
	axMat3 viewaxis = axMat3::identity;
	int time = 0;
	float shaderParms[MAX_GLOBAL_SHADER_PARMS] = {};
};

#endif
