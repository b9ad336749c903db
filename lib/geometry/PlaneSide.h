// The plane distance and side of a volume or a point set, shared by every
// geometric type.
#ifndef VORN3_LIB_GEOMETRY_PLANESIDE_H
#define VORN3_LIB_GEOMETRY_PLANESIDE_H

#include "lib/math/Math.h"
#include "lib/math/Plane.h"

// What every plane-side test of the geometry answers: one of the plane's own
// side values, axPlane::SIDE_FRONT, SIDE_BACK, SIDE_ON or SIDE_CROSS.
typedef int axPlaneSide;

// The plane distance and side of a volume whose centre lies at d1 from the
// plane and which reaches d2 along the plane's normal both ways: the
// distance of its nearest point (0 when it crosses), and SIDE_FRONT,
// SIDE_BACK or SIDE_CROSS (never SIDE_ON).
inline float VolumePlaneDistance(float d1, float d2) {
	if (d1 - d2 > 0.0f) {
		return d1 - d2;
	}
	if (d1 + d2 < 0.0f) {
		return d1 + d2;
	}
	return 0.0f;
}

inline axPlaneSide VolumePlaneSide(float d1, float d2, float epsilon) {
	if (d1 - d2 > epsilon) {
		return axPlane::SIDE_FRONT;
	}
	if (d1 + d2 < -epsilon) {
		return axPlane::SIDE_BACK;
	}
	return axPlane::SIDE_CROSS;
}

// The plane distance of a set of points, distance(i) giving point i's: 0 as
// soon as the set is seen on both sides, else the distance of the point
// nearest the plane; INFINITY_VALUE for no points. Sign bits decide, so -0
// counts as behind.
template <class Distance> float PointSetPlaneDistance(int numPoints, Distance distance) {
	float min = axMath::INFINITY_VALUE;
	float max = -min;
	for (int i = 0; i < numPoints; i++) {
		const float d = distance(i);
		if (d < min) {
			min = d;
		}
		if (d > max) {
			max = d;
		}
		if (axMath::FloatSignBitSet(min) && !axMath::FloatSignBitSet(max)) {
			return 0.0f;
		}
	}
	if (!axMath::FloatSignBitSet(min)) {
		return min;
	}
	if (axMath::FloatSignBitSet(max)) {
		return max;
	}
	return 0.0f;
}

// The side of a set of points: SIDE_CROSS as soon as points lie beyond
// epsilon on both sides, else SIDE_BACK, SIDE_FRONT or (none beyond it, or
// no points) SIDE_ON.
template <class Distance> axPlaneSide PointSetPlaneSide(int numPoints, float epsilon, Distance distance) {
	bool front = false;
	bool back = false;
	for (int i = 0; i < numPoints; i++) {
		const float d = distance(i);
		if (d < -epsilon) {
			if (front) {
				return axPlane::SIDE_CROSS;
			}
			back = true;
		} else if (d > epsilon) {
			if (back) {
				return axPlane::SIDE_CROSS;
			}
			front = true;
		}
	}
	if (back) {
		return axPlane::SIDE_BACK;
	}
	return front ? axPlane::SIDE_FRONT : axPlane::SIDE_ON;
}

#endif
