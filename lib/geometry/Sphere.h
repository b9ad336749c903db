// axSphere, the bounding sphere.
#ifndef VORN3_LIB_GEOMETRY_SPHERE_H
#define VORN3_LIB_GEOMETRY_SPHERE_H

#include "lib/geometry/PlaneSide.h"
#include "lib/math/Plane.h"
#include "lib/math/Vector.h"

// A bounding sphere: a centre and a radius.
class axSphere {
public:
	axVec3 origin;
	float radius;

	axSphere() = default;
	constexpr axSphere(const axVec3 &origin, float radius) : origin(origin), radius(radius) {}

	bool Compare(const axSphere &a) const { return origin.Compare(a.origin) && radius == a.radius; }
	bool operator==(const axSphere &a) const { return Compare(a); }
	bool operator!=(const axSphere &a) const { return !Compare(a); }

	// Signed distance of the nearest point, 0 when the sphere crosses the plane.
	float PlaneDistance(const axPlane &plane) const;
	// SIDE_FRONT, SIDE_BACK or SIDE_CROSS; never SIDE_ON.
	axPlaneSide PlaneSide(const axPlane &plane, float epsilon) const;
	// Strict: a segment that only touches the surface does not intersect.
	bool LineIntersection(const axVec3 &start, const axVec3 &end) const;
	// start + dir * scale2 enters and start + dir * scale1 leaves; both may
	// be negative. A miss leaves both untouched. A zero dir meets the sphere
	// only when start lies in it, with both scales 0.
	bool RayIntersection(const axVec3 &start, const axVec3 &dir, float &scale1, float &scale2) const;
	// Centred in the points' bounds; no points give the zero sphere.
	void FromPoints(const axVec3 *points, int numPoints);

	static const axSphere zero;
};

#endif
