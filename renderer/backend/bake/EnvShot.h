// Environment cube captures and ambient maps.
#ifndef VORN3_RENDERER_BACKEND_BAKE_ENVSHOT_H
#define VORN3_RENDERER_BACKEND_BAKE_ENVSHOT_H

#include <cstdint>

#include "lib/math/Vector.h"

class axCmdArgs;

// One face of an environment cube: its file suffix and view axis.
struct cubeFace_t {
	const char *suffix;
	axVec3 forward;
	axVec3 left;
	axVec3 up;
};

constexpr int NUM_CUBE_FACES = 6;
extern const cubeFace_t cubeFaces[NUM_CUBE_FACES];

// The texel (four bytes) of six n x n RGBA faces, in face order, seen in
// the direction.
const uint8_t *R_CubeLookup(const axVec3 &direction, const uint8_t *const faces[NUM_CUBE_FACES], int size);

// "envshot <basename> [size] [blends]": the six faces of the primary view's
// position as "env/<basename>_px.tga" etc.
void R_EnvShot_f(const axCmdArgs &args);
// "makeAmbientMap <basename> [size]": from the six shots, the cube maps of
// the light arriving around each direction: "env/<basename>_amb_px.tga"
// etc. (wide) and "env/<basename>_spec_px.tga" etc. (narrow).
void R_MakeAmbientMap_f(const axCmdArgs &args);

#endif
