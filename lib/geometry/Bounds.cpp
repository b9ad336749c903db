// axBounds' tests and constructions: radii, plane sides, line and ray hits,
// corners, and the bounds of points and boxes moved or turned.
#include "lib/geometry/Bounds.h"

#include <algorithm>

#include "lib/math/Rotation.h"
#include "lib/simd/Simd.h"

const axBounds axBounds::zero(axVec3::origin, axVec3::origin);

float axBounds::GetRadius() const {
	if (IsCleared()) {
		return 0.0f;
	}
	float total = 0.0f;
	for (int i = 0; i < 3; i++) {
		const float extent = std::max(std::fabs(b[0][i]), std::fabs(b[1][i]));
		total += extent * extent;
	}
	return axMath::Sqrt(total);
}

float axBounds::GetRadius(const axVec3 &center) const {
	if (IsCleared()) {
		return 0.0f;
	}
	float total = 0.0f;
	for (int i = 0; i < 3; i++) {
		const float extent = std::max(std::fabs(b[1][i] - center[i]), std::fabs(center[i] - b[0][i]));
		total += extent * extent;
	}
	return axMath::Sqrt(total);
}

namespace {

// The plane distance of the centre and the bounds' reach along the normal.
void PlaneRange(const axBounds &b, const axPlane &plane, float &d1, float &d2) {
	const axVec3 center = b.GetCenter();
	const axVec3 extents = b[1] - center;
	d1 = plane.Distance(center);
	d2 = std::fabs(extents.x * plane.a) + std::fabs(extents.y * plane.b) + std::fabs(extents.z * plane.c);
}

}

float axBounds::PlaneDistance(const axPlane &plane) const {
	float d1, d2;
	PlaneRange(*this, plane, d1, d2);
	return VolumePlaneDistance(d1, d2);
}

axPlaneSide axBounds::PlaneSide(const axPlane &plane, float epsilon) const {
	float d1, d2;
	PlaneRange(*this, plane, d1, d2);
	return VolumePlaneSide(d1, d2, epsilon);
}

bool axBounds::LineIntersection(const axVec3 &start, const axVec3 &end) const {
	// Separating axes: the three box axes and their cross products with the segment.
	const axVec3 center = GetCenter();
	const axVec3 extents = b[1] - center;
	const axVec3 lineDir = (end - start) * 0.5f;
	const axVec3 lineCenter = start + lineDir;
	const axVec3 dir = lineCenter - center;
	const axVec3 ld(std::fabs(lineDir.x), std::fabs(lineDir.y), std::fabs(lineDir.z));

	for (int i = 0; i < 3; i++) {
		if (extents[i] + ld[i] < std::fabs(dir[i])) {
			return false;
		}
	}
	const axVec3 cross = lineDir.Cross(dir);
	if (extents.y * ld.z + extents.z * ld.y < std::fabs(cross.x)) {
		return false;
	}
	if (extents.x * ld.z + extents.z * ld.x < std::fabs(cross.y)) {
		return false;
	}
	if (extents.x * ld.y + extents.y * ld.x < std::fabs(cross.z)) {
		return false;
	}
	return true;
}

bool axBounds::RayIntersection(const axVec3 &start, const axVec3 &dir, float &scale) const {
	int ax = -1;
	int inside = 0;
	for (int i = 0; i < 3; i++) {
		int side;
		if (start[i] < b[0][i]) {
			side = 0;
		} else if (start[i] > b[1][i]) {
			side = 1;
		} else {
			inside++;
			continue;
		}
		if (dir[i] == 0.0f) {
			continue;
		}
		// The entry plane is the one with the largest fraction to reach.
		const float f = start[i] - b[side][i];
		if (ax < 0 || std::fabs(f) > std::fabs(scale * dir[i])) {
			scale = -(f / dir[i]);
			ax = i;
		}
	}
	if (ax < 0) {
		scale = 0.0f;
		return inside == 3;
	}
	for (int k = 1; k <= 2; k++) {
		const int j = (ax + k) % 3;
		const float hit = start[j] + scale * dir[j];
		if (hit < b[0][j] || hit > b[1][j]) {
			return false;
		}
	}
	return true;
}

void axBounds::ToPoints(axVec3 points[8]) const {
	for (int i = 0; i < 8; i++) {
		points[i].x = b[(i ^ (i >> 1)) & 1].x;
		points[i].y = b[(i >> 1) & 1].y;
		points[i].z = b[(i >> 2) & 1].z;
	}
}

void axBounds::FromPoints(const axVec3 *points, int numPoints) {
	SIMDProcessor->MinMax(b[0], b[1], points, numPoints);
}

void axBounds::FromTransformedBounds(const axBounds &bounds, const axVec3 &origin, const axMat3 &axis) {
	// An empty box stays empty wherever it is placed.
	if (bounds.IsCleared()) {
		Clear();
		return;
	}
	const axVec3 center = bounds.GetCenter();
	const axVec3 extents = bounds[1] - center;
	// Worked out whole before the store: the box may be its own source.
	axVec3 low;
	axVec3 high;
	for (int i = 0; i < 3; i++) {
		const float rotatedExtent = std::fabs(extents[0] * axis[0][i]) + std::fabs(extents[1] * axis[1][i]) +
									std::fabs(extents[2] * axis[2][i]);
		const float rotatedCenter = center[0] * axis[0][i] + center[1] * axis[1][i] + center[2] * axis[2][i];
		low[i] = rotatedCenter - rotatedExtent + origin[i];
		high[i] = rotatedCenter + rotatedExtent + origin[i];
	}
	b[0] = low;
	b[1] = high;
}

void axBounds::FromPointTranslation(const axVec3 &point, const axVec3 &translation) {
	for (int i = 0; i < 3; i++) {
		if (translation[i] < 0.0f) {
			b[0][i] = point[i] + translation[i];
			b[1][i] = point[i];
		} else {
			b[0][i] = point[i];
			b[1][i] = point[i] + translation[i];
		}
	}
}

void axBounds::FromBoundsTranslation(const axBounds &bounds, const axVec3 &origin, const axMat3 &axis,
									 const axVec3 &translation) {
	if (bounds.IsCleared()) {
		Clear();
		return;
	}
	if (axis.Compare(axMat3::identity)) {
		b[0] = bounds[0] + origin;
		b[1] = bounds[1] + origin;
	} else {
		FromTransformedBounds(bounds, origin, axis);
	}
	for (int i = 0; i < 3; i++) {
		if (translation[i] < 0.0f) {
			b[0][i] += translation[i];
		} else {
			b[1][i] += translation[i];
		}
	}
}

namespace {

// Bounds of the arc a point runs through during a rotation of less than half
// a turn: the range of its ends, widened to the circle's extreme on every
// axis where the arc turns around.
axBounds PointRotationBounds(const axVec3 &start, const axRotation &rotation) {
	const axMat3 &matrix = rotation.ToMat3();
	const axVec3 &origin = rotation.origin;
	const axVec3 &vec = rotation.vec;
	const axVec3 end = (start - origin) * matrix + origin;

	const axVec3 center = origin + vec * (vec * (start - origin));
	const float radiusSqr = (start - center).LengthSqr();
	const axVec3 v1 = (start - center).Cross(vec);
	const axVec3 v2 = (end - center).Cross(vec);

	axBounds bounds;
	for (int i = 0; i < 3; i++) {
		if ((v1[i] > 0.0f && v2[i] < 0.0f) || (v1[i] < 0.0f && v2[i] > 0.0f)) {
			// Rounding can leave 1 - vec[i]^2 a hair below zero.
			const float reach = axMath::Sqrt(std::max(0.0f, radiusSqr * (1.0f - vec[i] * vec[i])));
			if ((start[i] + end[i]) * 0.5f - center[i] > 0.0f) {
				bounds[0][i] = std::min(start[i], end[i]);
				bounds[1][i] = center[i] + reach;
			} else {
				bounds[0][i] = center[i] - reach;
				bounds[1][i] = std::max(start[i], end[i]);
			}
		} else {
			bounds[0][i] = std::min(start[i], end[i]);
			bounds[1][i] = std::max(start[i], end[i]);
		}
	}
	return bounds;
}

// The cube about the rotation's origin that holds the sphere it sweeps.
axBounds RotationCube(const axVec3 &origin, float radius) {
	const axVec3 r(radius, radius, radius);
	return axBounds(origin - r, origin + r);
}

}

void axBounds::FromPointRotation(const axVec3 &point, const axRotation &rotation) {
	if (std::fabs(rotation.angle) < 180.0f) {
		*this = PointRotationBounds(point, rotation);
	} else {
		*this = RotationCube(rotation.origin, (point - rotation.origin).Length());
	}
}

void axBounds::FromBoundsRotation(const axBounds &bounds, const axVec3 &origin, const axMat3 &axis,
								  const axRotation &rotation) {
	if (bounds.IsCleared()) {
		Clear();
		return;
	}
	if (std::fabs(rotation.angle) < 180.0f) {
		axVec3 corners[8];
		bounds.ToPoints(corners);
		*this = PointRotationBounds(corners[0] * axis + origin, rotation);
		for (int i = 1; i < 8; i++) {
			AddBounds(PointRotationBounds(corners[i] * axis + origin, rotation));
		}
	} else {
		// Every point of the placed bounds lies within its half diagonal of the
		// placed centre.
		const axVec3 center = bounds.GetCenter() * axis + origin;
		const float radius = (center - rotation.origin).Length() + (bounds[1] - bounds.GetCenter()).Length();
		*this = RotationCube(rotation.origin, radius);
	}
}
