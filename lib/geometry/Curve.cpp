// The curves compiled once for the spline paths and the swept surface.
#include "lib/geometry/Curve.h"

#include "lib/geometry/Curve_BSpline.h"
#include "lib/geometry/Curve_CatmullRomSpline.h"
#include "lib/geometry/Curve_NURBS.h"
#include "lib/geometry/Curve_NonUniformBSpline.h"
#include "lib/geometry/Curve_Spline.h"

// The curves of spline paths (axVec3) and of the swept surface (axVec4, the
// texture coordinate riding in w), compiled once here.

template class axCurve<axVec3>;
template class axCurve<axVec4>;
template class axCurve_Spline<axVec3>;
template class axCurve_Spline<axVec4>;
template class axCurve_CatmullRomSpline<axVec3>;
template class axCurve_CatmullRomSpline<axVec4>;
template class axCurve_BSpline<axVec3>;
template class axCurve_BSpline<axVec4>;
template class axCurve_NonUniformBSpline<axVec3>;
template class axCurve_NonUniformBSpline<axVec4>;
template class axCurve_NURBS<axVec3>;
template class axCurve_NURBS<axVec4>;
