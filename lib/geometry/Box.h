// axBox, the oriented box.
#ifndef VORN3_LIB_GEOMETRY_BOX_H
#define VORN3_LIB_GEOMETRY_BOX_H

#include "lib/geometry/Bounds.h"
#include "lib/geometry/PlaneSide.h"
#include "lib/math/Mat3.h"
#include "lib/math/Plane.h"
#include "lib/math/Vector.h"

// An oriented box: a centre, half sizes along its own axes and those axes as
// the unit rows of axis. A negative first extent means empty. Corner k takes
// the signs (-,-,-), (+,-,-), (+,+,-), (-,+,-) and then the same with +
// along axis[2], like the corners of axBounds.
class axBox {
public:
	axVec3 center;
	axVec3 extents;
	axMat3 axis;

	axBox() = default;
	constexpr axBox(const axVec3 &center, const axVec3 &extents, const axMat3 &axis)
		: center(center), extents(extents), axis(axis) {}
	// Bounds placed by a rotation and a translation.
	axBox(const axBounds &bounds, const axVec3 &origin, const axMat3 &axis)
		: center(bounds.GetCenter() * axis + origin), extents(bounds[1] - bounds.GetCenter()), axis(axis) {}

	void Clear() {
		center.Zero();
		extents.Set(-axMath::INFINITY_VALUE, -axMath::INFINITY_VALUE, -axMath::INFINITY_VALUE);
		axis = axMat3::identity;
	}
	bool IsCleared() const { return extents.x < 0.0f; }

	// Grow to hold the point or the box; true when the box changed. The new
	// box keeps its axes or turns toward the added part, whichever is smaller.
	bool AddPoint(const axVec3 &v);
	bool AddBox(const axBox &a);

	float PlaneDistance(const axPlane &plane) const;
	// SIDE_FRONT, SIDE_BACK or SIDE_CROSS; never SIDE_ON.
	axPlaneSide PlaneSide(const axPlane &plane, float epsilon) const;
	// Separating axes without tolerance: touching boxes intersect.
	bool IntersectsBox(const axBox &a) const;
	bool LineIntersection(const axVec3 &start, const axVec3 &end) const;
	// Entry and exit fractions of dir; scale1 is negative from inside.
	bool RayIntersection(const axVec3 &start, const axVec3 &dir, float &scale1, float &scale2) const;
	void ToPoints(axVec3 points[8]) const;
	// The outline of the box seen from a point or along a direction: 0, 4 or
	// 6 corners in order.
	int SilhouetteCorners(const axVec3 &eye, axVec3 silPoints[6]) const;
	int ParallelSilhouetteCorners(const axVec3 &dir, axVec3 silPoints[6]) const;

	// The box along the principal axes of the points (the eigenvectors of
	// their covariance, by increasing eigenvalue); no points give the empty
	// box, and a solver that does not converge the world axes.
	void FromPoints(const axVec3 *points, int numPoints);

	// Range of the box along each unit row of ax.
	axBounds AxisProjection(const axMat3 &ax) const;

	static const axBox zero;
};

#endif
