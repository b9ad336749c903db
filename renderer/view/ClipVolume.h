// Boxes and their shadows against a clip-space volume: culling, depth
// ranges, and the frustum's planes and corners taken from a matrix.
#ifndef VORN3_RENDERER_VIEW_CLIPVOLUME_H
#define VORN3_RENDERER_VIEW_CLIPVOLUME_H

#include "lib/geometry/Bounds.h"
#include "lib/math/Plane.h"
#include "lib/math/Vector.h"

// Matrices in the order of the matrix helpers: row by row for column
// vectors. zeroToOne puts the near clip plane at z = 0 instead of -w.

// The bits of R_CullPointToClip that all eight corners share: true when the
// box lies wholly outside one plane.
bool R_CullBoundsToClip(const float m[16], const axBounds &bounds, unsigned int &bits, bool zeroToOne);
// The same for the box with every corner also moved along the direction
// onto the plane. A direction that never meets the plane extrudes without
// end: nothing is culled.
bool R_CullExtrudedBoundsToClip(const float m[16], const axBounds &bounds, const axVec3 &direction,
	const axPlane &plane, unsigned int &bits, bool zeroToOne);

// The depth range z / w of the corners, a corner at or behind the eye
// counting as -1e30. Only in window space are the outputs written: as 0..1,
// the minimum raised to 0 and the maximum lowered to 1 (a box wholly behind
// the eye ends with the maximum below the minimum).
void R_DepthBoundsOfBox(float &min, float &max, const float m[16], const axBounds &bounds, bool windowSpace);
// The same with the corners moved along the direction onto the plane; one
// that never meets the plane spans every depth.
void R_DepthBoundsOfExtrudedBox(float &min, float &max, const float m[16], const axBounds &bounds,
	const axVec3 &direction, const axPlane &plane, bool windowSpace);
// The depth range of the shadow the box casts away from the point to
// infinity, clipped to the view volume; it reaches the near plane when the
// eye is in the box or in its shadow. Window space maps both to 0..1.
void R_ShadowVolumeDepthBounds(float &min, float &max, const float m[16], const axBounds &bounds,
	const axVec3 &point, bool windowSpace);

// The six planes of the clip volume of m, facing in: -x, +x, -y, +y, -z, +z;
// with normalise their normals are unit length.
void R_FrustumPlanesFromMatrix(axPlane planes[6], const float m[16], bool zeroToOne, bool normalise);

// Eight corners, bit 0 of the index selecting the maximum x, bit 1 y, bit 2 z.
struct frustumCorners_t {
	float x[8];
	float y[8];
	float z[8];
};
// The corners of the bounds through m, divided by w (R_HomogeneousToPoint).
void R_FrustumCornersFromMatrix(frustumCorners_t &corners, const float m[16], const axBounds &bounds);
// 1 all corners on the plane's front or on it, 2 all behind, 3 both.
int R_FrustumCornersPlaneSide(const frustumCorners_t &corners, const axPlane &plane);

#endif
