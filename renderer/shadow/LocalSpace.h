#ifndef VORN3_RENDERER_SHADOW_LOCALSPACE_H
#define VORN3_RENDERER_SHADOW_LOCALSPACE_H

#include "lib/math/Plane.h"
#include "lib/math/Vector.h"

// World to model space through a model matrix whose rows 0 to 2 of the
// rotation are elements 0 to 2, 4 to 6 and 8 to 10 and whose translation is
// elements 12 to 14.
void R_GlobalPointToLocal(const float modelMatrix[16], const axVec3 &in, axVec3 &out);
void R_GlobalVectorToLocal(const float modelMatrix[16], const axVec3 &in, axVec3 &out);
void R_GlobalPlaneToModel(const float modelMatrix[16], const axPlane &in, axPlane &out);

#endif
