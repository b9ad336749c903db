// Matrices of the light projections and shadow maps, and projected bounds.
#ifndef VORN3_RENDERER_VIEW_MATRIXHELPERS_H
#define VORN3_RENDERER_VIEW_MATRIXHELPERS_H

#include "lib/geometry/Bounds.h"
#include "lib/math/Mat3.h"
#include "lib/math/Vector.h"

struct renderLight_t;

// 4 x 4 float matrices of the light projections and shadow maps, stored row
// by row for column vectors: element (r, c) at 4r + c, the translation in
// 3, 7 and 11. Outputs are never one of the inputs.

// out = a * b; the same product serves matrices stored column by column.
void R_MatrixMultiply(const float a[16], const float b[16], float out[16]);
void R_MatrixTranspose(const float in[16], float out[16]);
// Inverse by cofactors; false, with out untouched, for a determinant below
// 1e-16 in magnitude.
bool R_MatrixInverse(const float in[16], float out[16]);

// Maps the axis' local space into the space of the origin.
void R_AxisOriginToMatrix(const axVec3 &origin, const axMat3 &axis, float out[16]);
// World to eye, the eye looking down -z with y up and x to the right.
void R_AxisToViewMatrix(const axVec3 &origin, const axMat3 &axis, float out[16]);

// A point or parallel light's box -lightRadius..lightRadius onto 0..1.
void R_LightProjectTexture(const renderLight_t &light, float out[16]);
// A projected light's frustum: (row 0, row 1) / row 3 are the texture
// coordinates, row 2 / row 3 the depth from start to end.
void R_LightProjectPlanes(const renderLight_t &light, float out[16]);

// The extent the bounds cover after projection by m, in normalised device
// coordinates or, with windowSpace, in 0..1. Corners at or behind the eye make
// x, y and the z minimum infinite.
void R_ProjectedBounds(axBounds &out, const float m[16], const axBounds &bounds, bool windowSpace);
// Leaves out as the caller had it.
void R_ProjectedBoundsNone(axBounds &out, const float m[16], const axBounds &bounds, bool windowSpace);
// As R_ProjectedBounds over the faces clipped to the view volume; a box that
// holds the eye reaches the near plane.
void R_ClippedProjectedBounds(axBounds &out, const float m[16], const axBounds &bounds, bool windowSpace);

// The eye of m: the point the centre of the near plane comes from, and the
// bounds enlarged by the margin that counts it inside them; false for a
// singular matrix, which has none.
bool R_NearPlaneEye(const float m[16], const axBounds &bounds, axVec3 &eye, axBounds &enlarged);

// Clip-space outside bits of m * point: 0 x <= L, 1 x >= w, 2 y <= L,
// 3 y >= w, 4 z <= L, 5 z >= w, with L = 0 when zeroToOne, else -w. True
// when any bit is set.
bool R_CullPointToClip(const float m[16], const axVec3 &point, unsigned int &bits, bool zeroToOne);

#endif
