// Arc-length measures of a spline, which the parametric spline moves need
// to keep a steady speed along the path.
#ifndef VORN3_GAME_PHYSICS_SPLINEARCLENGTH_H
#define VORN3_GAME_PHYSICS_SPLINEARCLENGTH_H

#include "lib/geometry/Curve_Spline.h"
#include "lib/math/Vector.h"

// The length of a spline between two curve times: Romberg integration of
// order 5 of its speed, 17 evaluations of the first derivative.
float ArcLength(const axCurve_Spline<axVec3> &curve, float t0, float t1);

// The curve time at which the length measured from the first knot is
// reached, within the tolerance: the knot interval that holds it, then
// Newton steps. The first knot time for a length of 0 or less, the last
// one beyond the whole curve.
float TimeAtArcLength(const axCurve_Spline<axVec3> &curve, float length, float tolerance);

#endif
