// Clip-space clipping of polygons against the view volume's planes.
#ifndef VORN3_RENDERER_VIEW_CLIPSPACECLIP_H
#define VORN3_RENDERER_VIEW_CLIPSPACECLIP_H

#include "lib/math/Vector.h"

// Divisions by a denominator at or below this (the smallest normal float)
// are not taken.
extern const float r_divisionGuard;

// Room a quadrilateral needs while it is clipped: four points and one more
// per clip plane.
constexpr int MAX_CLIPPED_QUAD_POINTS = 10;

// Clips a polygon in clip space to side * p[index] < p.w (index 0 to 2, side
// +1 or -1); returns the number of points written to dest.
int R_ClipPolygonToPlane(axVec4 *dest, const axVec4 *src, int count, int index, float side);

// Clips the four points to the view volume in place; points must hold
// MAX_CLIPPED_QUAD_POINTS. Returns the points left, 0 when all are outside.
int R_ClipQuadToView(axVec4 points[MAX_CLIPPED_QUAD_POINTS]);

#endif
