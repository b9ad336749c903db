// axSurface_SweptSpline, a profile curve swept along a path curve.
#ifndef VORN3_LIB_GEOMETRY_SURFACE_SWEPTSPLINE_H
#define VORN3_LIB_GEOMETRY_SURFACE_SWEPTSPLINE_H

#include "lib/geometry/Curve_Spline.h"
#include "lib/geometry/Surface.h"
#include "lib/math/Mat3.h"

// A tube, pipe or ribbon: a profile curve swept along a path curve. Both
// are 4-vector curves whose fourth component is a texture coordinate (s from
// the profile, t from the path). The profile is given in its own x, y plane;
// a frame carried along the path turns it no more than the path bends. The
// surface owns both curves.
class axSurface_SweptSpline : public axSurface {
public:
	axSurface_SweptSpline() : path(nullptr), profile(nullptr) {}
	~axSurface_SweptSpline();
	axSurface_SweptSpline(const axSurface_SweptSpline &) = delete;
	axSurface_SweptSpline &operator=(const axSurface_SweptSpline &) = delete;

	// Each deletes the curve it replaces.
	void SetPath(axCurve_Spline<axVec4> *newPath);
	void SetProfile(axCurve_Spline<axVec4> *newProfile);
	// A closed order-4 NURBS over the corners of the square of half size
	// radius: a rounded loop inside it.
	void SetProfileCircle(float radius);

	// Rebuilds the vertices, triangles and edges: pathSubdivisions rings of
	// profileSubdivisions vertices; counts below 2 count as 2. Without both
	// curves the surface is emptied.
	void Tessellate(int pathSubdivisions, int profileSubdivisions);

	// The rotation-minimising step of the frame (rows: profile x, profile y,
	// path direction) to a new path direction; no direction keeps the frame.
	static axMat3 AdvanceFrame(const axMat3 &frame, const axVec3 &dir);

protected:
	axCurve_Spline<axVec4> *path;
	axCurve_Spline<axVec4> *profile;
};

#endif
