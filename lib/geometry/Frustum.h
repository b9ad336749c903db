// axFrustum, the truncated pyramid of views, lights and shadows.
#ifndef VORN3_LIB_GEOMETRY_FRUSTUM_H
#define VORN3_LIB_GEOMETRY_FRUSTUM_H

#include "lib/geometry/Bounds.h"
#include "lib/geometry/Box.h"
#include "lib/geometry/PlaneSide.h"
#include "lib/geometry/Sphere.h"
#include "lib/math/Mat3.h"
#include "lib/math/Plane.h"
#include "lib/math/Vector.h"

class axWinding;

// A four-sided pyramid cut by a near and a far plane: apex at origin, axis[0]
// forward, axis[1] left, axis[2] up. In local coordinates x, y, z (along the
// axis rows, from the origin) the solid is dNear <= x <= dFar,
// |y| <= x * dLeft / dFar and |z| <= x * dUp / dFar; dLeft and dUp are half
// the far rectangle, and whoever writes dFar keeps invFar = 1 / dFar.
//
// Corners in display order: 0 to 3 on the near rectangle, 4 to 7 on the far
// one, each (+left, +up), (-left, +up), (-left, -up), (+left, -up). In sign
// order corner k is on the far rectangle with bit 2, to the left with bit 1
// and up with bit 0. Edge ray k (0 to 3) runs from the origin to far sign
// corner 4 + k. No test has a tolerance: sides are exact comparisons or sign
// bits.
class axFrustum {
public:
	axVec3 origin;
	axMat3 axis;
	float dNear;
	float dFar;
	float dLeft;
	float dUp;
	float invFar;

	void SetSize(float nearDistance, float farDistance, float left, float up) {
		dNear = nearDistance;
		dFar = farDistance;
		dLeft = left;
		dUp = up;
		invFar = 1.0f / farDistance;
	}
	// A new far distance with the same angular size. A distance of 0 or less
	// is refused; an old far distance of 0 leaves the sides as they are.
	void MoveFarDistance(float farDistance);

	void ToPoints(axVec3 points[8]) const;
	// The far corners moved along their edges to fractions[i] (1 the far corner).
	void ToClippedPoints(const float fractions[4], axVec3 points[8]) const;
	void ToSignCorners(axVec3 points[8]) const;
	void ToSignCornersAndRays(axVec3 points[8], axVec3 rays[4]) const;
	// Near, far and the four sides, normals out of the volume, relative to
	// the origin.
	void ToPlanes(axPlane planes[6]) const;

	// Smallest and largest dir * p over the volume, from sign bits alone.
	void AxisProjection(const axVec3 &dir, float &min, float &max) const;
	void AxisProjection(const axVec3 points[8], const axVec3 rays[4], const axVec3 &dir, float &min,
						float &max) const;
	void AxisProjection(const axMat3 &ax, axBounds &bounds) const;
	float PlaneDistance(const axPlane &plane) const;
	// SIDE_FRONT, SIDE_BACK or SIDE_CROSS; both tests use +epsilon.
	axPlaneSide PlaneSide(const axPlane &plane, float epsilon) const;

	// Encloses the volume as seen from projectionOrigin; false, with dNear,
	// dFar and invFar 0, when it reaches within a unit of that origin or the
	// far distance is not positive.
	bool FromProjection(const axBox &box, const axVec3 &projectionOrigin, float farDistance);
	bool FromProjection(const axBounds &bounds, const axVec3 &projectionOrigin, float farDistance);
	bool FromProjection(const axSphere &sphere, const axVec3 &projectionOrigin, float farDistance);

	// Pull the far plane to the far end of the volume; false, with the far
	// plane a unit past the near plane, when the volume ends before it.
	bool ConstrainToBounds(const axBounds &bounds);
	bool ConstrainToBox(const axBox &box);
	bool ConstrainToSphere(const axSphere &sphere);
	bool ConstrainToFrustum(const axFrustum &frustum);

	// Cull tests: true means certainly outside, false possibly inside.
	bool CullPoint(const axVec3 &point) const;
	bool CullBounds(const axBounds &bounds) const;
	bool CullBox(const axBox &box) const;
	bool CullSphere(const axSphere &sphere) const;
	bool CullFrustum(const axFrustum &frustum) const;
	bool CullWinding(const axWinding &winding) const;
	// Inside or on the surface: the exact complement of CullPoint.
	bool ContainsPoint(const axVec3 &point) const;

	// Exact intersection tests.
	bool IntersectsBounds(const axBounds &bounds) const;
	bool IntersectsBox(const axBox &box) const;
	bool IntersectsSphere(const axSphere &sphere) const;
	bool IntersectsFrustum(const axFrustum &frustum) const;
	bool IntersectsWinding(const axWinding &winding) const;
	bool LineIntersection(const axVec3 &start, const axVec3 &end) const;
	// Fractions of dir where the line enters and leaves; a miss leaves
	// scale1 = INFINITY_VALUE and scale2 = -INFINITY_VALUE.
	bool RayIntersection(const axVec3 &start, const axVec3 &dir, float &scale1, float &scale2) const;

	// The same in local coordinates. A local box is its centre, extents and
	// axis rows in local coordinates; a local frustum comes with its sign
	// corners and rays.
	bool CullLocalBox(const axVec3 &localOrigin, const axVec3 &extents, const axMat3 &localAxis) const;
	bool CullLocalFrustum(const axFrustum &localFrustum, const axVec3 indexPoints[8],
						  const axVec3 cornerVecs[4]) const;
	// Stores each point's cull bits: 1 before the near plane, 2 beyond the
	// far one, 4 and 8 beyond the +y and -y sides, 16 and 32 beyond +z, -z.
	bool CullLocalWinding(const axVec3 *points, int numPoints, int *pointCull) const;
	bool LocalFrustumOutsideBounds(const axBounds &bounds, const axFrustum &localFrustum, const axVec3 indexPoints[8],
								   const axVec3 cornerVecs[4]) const;
	bool LocalLineIntersection(const axVec3 &start, const axVec3 &end) const;
	bool LocalRayIntersection(const axVec3 &start, const axVec3 &dir, float &scale1, float &scale2) const;
	// Edges of a volume given by eight corners in this frustum's space:
	// (i, i + 4), then the first end face when asked, then the second.
	bool LocalEdgesIntersect(const axVec3 points[8], bool testFirstSide) const;
	// This frustum's edges, corners in cyclic order, against bounds.
	bool EdgesIntersectBounds(const axVec3 points[8], const axBounds &bounds) const;

	// Extents in projection space, where local (x, y, z) maps to
	// (x, dFar * y / (dLeft * x), dFar * z / (dUp * x)); false when the
	// volume lies wholly beyond one side plane.
	bool ProjectionBounds(const axBox &box, axBounds &projectionBounds) const;
	bool ProjectionBounds(const axBounds &bounds, axBounds &projectionBounds) const;
	bool ProjectionBounds(const axSphere &sphere, axBounds &projectionBounds) const;
	bool ProjectionBounds(const axFrustum &frustum, axBounds &projectionBounds) const;
	bool ProjectionBounds(const axWinding &winding, axBounds &projectionBounds) const;
	// Of the other frustum cut off where its edges leave clipBox.
	bool ClippedProjectionBounds(const axFrustum &frustum, const axBox &clipBox, axBounds &projectionBounds) const;

	// Where the edge rays leave the box (fractions, never closer than a unit
	// past the near plane) and through which face (box face bits 1 -x, 2 +x,
	// 4 -y, 8 +y, 16 -z, 32 +z).
	void ClipEdgesToBox(const axBox &box, float fractions[4], int clipFaces[4]) const;
	// The segment localPoints1[i1] to [i2] clipped to the side planes, given
	// back in the space of localPoints2; startClip and endClip name the side
	// (0 +y, 1 -y, 2 +z, 3 -z) that cut each end, -1 for none.
	bool ClipLineToSides(const axVec3 localPoints1[8], const axVec3 localPoints2[8], int i1, int i2, axVec3 &start,
						 axVec3 &end, int &startClip, int &endClip) const;
	// Adds a local segment to projection bounds, storing or using its ends'
	// side bits (1 beyond +y, 2 beyond -y, 4 beyond +z, 8 beyond -z).
	void AddLocalLineSetCull(const axVec3 &start, const axVec3 &end, int &startCull, int &endCull,
							 axBounds &projectionBounds) const;
	void AddLocalLineUseCull(const axVec3 &start, const axVec3 &end, int startCull, int endCull,
							 axBounds &projectionBounds) const;
	void AddLocalCaps(const axVec3 farCorners[4], const int farCull[4], const axVec3 &point, int pointCull,
					  int pointClip, axBounds &projectionBounds) const;
	// Line parameters where the unbounded line meets the bounds' faces.
	static void RayBoundsScales(const axBounds &bounds, const axVec3 &start, const axVec3 &dir, float &scale1,
								float &scale2);

	// Local coordinates of a point and of a direction.
	axVec3 ToLocal(const axVec3 &point) const {
		const axVec3 d = point - origin;
		return axVec3(d * axis[0], d * axis[1], d * axis[2]);
	}
	axVec3 DirToLocal(const axVec3 &dir) const { return axVec3(dir * axis[0], dir * axis[1], dir * axis[2]); }
	// Another frustum expressed in this frustum's space.
	axFrustum LocalFrustum(const axFrustum &frustum) const;

private:
	// The edge ray to the far corner on the side of the signs left and up.
	axVec3 EdgeRay(float left, float up) const {
		return axis[0] * dFar + axis[1] * (left * dLeft) + axis[2] * (up * dUp);
	}
	// Whether a sphere at a local centre lies wholly beyond one of the side
	// planes.
	bool SphereBeyondSides(const axVec3 &localCenter, float radius) const;
	// Sign corners of this frustum (with its edge rays) where dir * p is
	// smallest and largest.
	int MinCornerIndex(const axVec3 rays[4], const axVec3 &dir) const;
	int MaxCornerIndex(const axVec3 rays[4], const axVec3 &dir) const;
};

#endif
