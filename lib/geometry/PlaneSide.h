#ifndef VORN3_LIB_GEOMETRY_PLANESIDE_H
#define VORN3_LIB_GEOMETRY_PLANESIDE_H

#include "lib/math/Plane.h"

// What every plane-side test of the geometry answers: one of the plane's own
// side values, axPlane::SIDE_FRONT, SIDE_BACK, SIDE_ON or SIDE_CROSS.
typedef int axPlaneSide;

#endif
