// axSphere's plane sides, line and ray hits and the sphere of points.
#include "lib/geometry/Sphere.h"

#include "lib/simd/Simd.h"

// Tests a sphere against planes, segments and rays, and fits one around points. The plane tests
// compare signed distances; the segment and ray tests work in squares, so a root is taken only
// once a ray is known to hit. FromPoints overwrites both fields.
const axSphere axSphere::zero(axVec3::origin, 0.0f);

float axSphere::PlaneDistance(const axPlane &plane) const {
	const float d = plane.Distance(origin);
	if (d > radius) {
		return d - radius;
	}
	if (d < -radius) {
		return d + radius;
	}
	return 0.0f;
}

// epsilon widens the crossing band: with radius 2 and epsilon 0.1, a centre at 2.05 gives
// SIDE_CROSS although PlaneDistance returns 0.05.
axPlaneSide axSphere::PlaneSide(const axPlane &plane, float epsilon) const {
	const float d = plane.Distance(origin);
	if (d > radius + epsilon) {
		return axPlane::SIDE_FRONT;
	}
	if (d < -(radius + epsilon)) {
		return axPlane::SIDE_BACK;
	}
	return axPlane::SIDE_CROSS;
}

bool axSphere::LineIntersection(const axVec3 &start, const axVec3 &end) const {
	// The segment's point closest to the centre.
	const axVec3 r = end - start;
	const float t = (origin - start) * r;
	const float radiusSqr = radius * radius;
	// t is still scaled by the squared length, so a zero-length segment returns here and never
	// reaches the division.
	if (t <= 0.0f) {
		return (start - origin).LengthSqr() < radiusSqr;
	}
	const float lengthSqr = r.LengthSqr();
	if (t >= lengthSqr) {
		return (end - origin).LengthSqr() < radiusSqr;
	}
	const axVec3 closest = start + r * (t / lengthSqr);
	return (closest - origin).LengthSqr() < radiusSqr;
}

bool axSphere::RayIntersection(const axVec3 &start, const axVec3 &dir, float &scale1, float &scale2) const {
	const axVec3 p = start - origin;
	const float a = dir * dir;
	const float b = dir * p;
	const float c = p * p - radius * radius;
	if (a == 0.0f) {
		if (c > 0.0f) {
			return false;
		}
		scale1 = scale2 = 0.0f;
		return true;
	}
	// From (-5, 0, 0) along (1, 0, 0) at a unit sphere about the origin, b is -5, c 24 and disc 1:
	// scale1 is 6, scale2 4.
	const float disc = b * b - a * c;
	if (disc < 0.0f) {
		return false;
	}
	const float s = axMath::Sqrt(disc);
	scale1 = (s - b) / a;
	scale2 = -(b + s) / a;
	return true;
}

void axSphere::FromPoints(const axVec3 *points, int numPoints) {
	axVec3 mins, maxs;
	SIMDProcessor->MinMax(mins, maxs, points, numPoints);
	origin = (mins + maxs) * 0.5f;
	float radiusSqr = 0.0f;
	for (int i = 0; i < numPoints; i++) {
		const float d = (points[i] - origin).LengthSqr();
		if (d > radiusSqr) {
			radiusSqr = d;
		}
	}
	radius = axMath::Sqrt(radiusSqr);
}
