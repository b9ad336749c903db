// axFrustum's shape: its far distance, corners and planes, the frustum of
// a projection and its fit to bounds, boxes, spheres and other frustums.
#include "lib/geometry/Frustum.h"

#include <algorithm>

namespace {

// Projection origins closer than this to a volume give no frustum.
const float PROJECTION_MARGIN = 1.0f;

bool SignBit(float f) {
	return axMath::FloatSignBitSet(f);
}

// The signs of left and up of the corners in display order.
const float displayLeft[4] = { 1.0f, -1.0f, -1.0f, 1.0f };
// Read with displayLeft, the pairs run round the rectangle: (1,1), (-1,1), (-1,-1), (1,-1).
// ToPlanes relies on entries i and (i + 1) & 3 being neighbours.
const float displayUp[4] = { 1.0f, 1.0f, -1.0f, -1.0f };

}

// dLeft and dUp are half sizes at the far plane, so they scale with it to keep the view angles:
// dFar 100 with dLeft 50 moved to 200 gives dLeft 100. A distance of 0 or less changes nothing,
// and a frustum without a far distance takes the new one with its half sizes as they are.
void axFrustum::MoveFarDistance(float farDistance) {
	if (farDistance <= 0.0f) {
		return;
	}
	if (dFar > 0.0f) {
		const float scale = farDistance / dFar;
		dLeft *= scale;
		dUp *= scale;
	}
	dFar = farDistance;
	invFar = 1.0f / farDistance;
}

axFrustum axFrustum::LocalFrustum(const axFrustum &frustum) const {
	axFrustum local = frustum;
	// The origin moves as a point and the axis rows as directions; the distances and half sizes
	// are copied, as a change of frame leaves lengths alone.
	local.origin = ToLocal(frustum.origin);
	for (int i = 0; i < 3; i++) {
		local.axis[i] = DirToLocal(frustum.axis[i]);
	}
	return local;
}

void axFrustum::ToPoints(axVec3 points[8]) const {
	// Similar triangles from the apex: dNear 10, dFar 100 and dLeft 50 give a near half width of
	// 5. Points i and 4 + i lie on the same edge.
	const float nearLeft = dNear * dLeft * invFar;
	const float nearUp = dNear * invFar * dUp;
	const axVec3 nearCenter = origin + axis[0] * dNear;
	const axVec3 farCenter = origin + axis[0] * dFar;
	for (int i = 0; i < 4; i++) {
		points[i] = nearCenter + axis[1] * (displayLeft[i] * nearLeft) + axis[2] * (displayUp[i] * nearUp);
		points[4 + i] = farCenter + axis[1] * (displayLeft[i] * dLeft) + axis[2] * (displayUp[i] * dUp);
	}
}

void axFrustum::ToClippedPoints(const float fractions[4], axVec3 points[8]) const {
	const float nearLeft = dNear * dLeft * invFar;
	const float nearUp = dNear * invFar * dUp;
	const axVec3 nearCenter = origin + axis[0] * dNear;
	for (int i = 0; i < 4; i++) {
		points[i] = nearCenter + axis[1] * (displayLeft[i] * nearLeft) + axis[2] * (displayUp[i] * nearUp);
		// Each fraction runs along its own edge from the apex, not from the near plane: 0 gives
		// the origin and 1 the far corner. The fractions follow the display order.
		points[4 + i] = origin + EdgeRay(displayLeft[i], displayUp[i]) * fractions[i];
	}
}

void axFrustum::ToSignCornersAndRays(axVec3 points[8], axVec3 rays[4]) const {
	const float nearLeft = dNear * dLeft * invFar;
	const float nearUp = dNear * invFar * dUp;
	const axVec3 nearCenter = origin + axis[0] * dNear;
	for (int k = 0; k < 4; k++) {
		// Here the index itself holds the signs: bit 2 for left, bit 1 for up and bit 4 for far.
		// MinCornerIndex and MaxCornerIndex build such indices, so points in display order would
		// give them wrong corners.
		const float left = (k & 2) ? 1.0f : -1.0f;
		const float up = (k & 1) ? 1.0f : -1.0f;
		rays[k] = EdgeRay(left, up);
		points[k] = nearCenter + axis[1] * (left * nearLeft) + axis[2] * (up * nearUp);
		points[4 + k] = origin + rays[k];
	}
}

void axFrustum::ToSignCorners(axVec3 points[8]) const {
	axVec3 rays[4];
	ToSignCornersAndRays(points, rays);
}

void axFrustum::ToPlanes(axPlane planes[6]) const {
	// The planes are relative to the apex and leave origin out, so a world point needs origin
	// subtracted before it is tested. Near and far are positive outside the volume, like the
	// sides.
	planes[0] = axPlane(-axis[0].x, -axis[0].y, -axis[0].z, dNear);
	planes[1] = axPlane(axis[0].x, axis[0].y, axis[0].z, -dFar);
	// Each side plane holds the apex and the edge rays of two neighbouring
	// corners, turned so that its normal points out of the volume.
	axVec3 rays[4];
	for (int i = 0; i < 4; i++) {
		rays[i] = EdgeRay(displayLeft[i], displayUp[i]);
	}
	for (int i = 0; i < 4; i++) {
		// For i = 0 this crosses the ray (-left, +up) with (+left, +up), which points up and out.
		// The sides follow as up, right, down, left.
		planes[2 + i].SetNormal(rays[(i + 1) & 3].Cross(rays[i]));
		planes[2 + i].Normalize(true);
		// Every side plane passes through the apex, which is zero in these coordinates.
		planes[2 + i].d = 0.0f;
	}
}

// The signs of dir against the left and up rows pick the lowest edge, and the ray of that edge
// tells whether its far end lies lower still. With dir at -1 along left and 0.5 along up, the edge
// is 2 and its ray projects below 0, so the answer is corner 6; MaxCornerIndex gives the opposite
// edge, corner 5.
int axFrustum::MinCornerIndex(const axVec3 rays[4], const axVec3 &dir) const {
	int index = (SignBit(dir * axis[1]) ? 2 : 0) | (SignBit(dir * axis[2]) ? 1 : 0);
	if (SignBit(dir * rays[index])) {
		index |= 4;
	}
	return index;
}

int axFrustum::MaxCornerIndex(const axVec3 rays[4], const axVec3 &dir) const {
	int index = (SignBit(dir * axis[1]) ? 0 : 2) | (SignBit(dir * axis[2]) ? 0 : 1);
	if (SignBit(-(dir * rays[index]))) {
		index |= 4;
	}
	return index;
}

void axFrustum::AxisProjection(const axVec3 points[8], const axVec3 rays[4], const axVec3 &dir, float &min,
							   float &max) const {
	min = dir * points[MinCornerIndex(rays, dir)];
	max = dir * points[MaxCornerIndex(rays, dir)];
}

void axFrustum::AxisProjection(const axVec3 &dir, float &min, float &max) const {
	axVec3 points[8], rays[4];
	ToSignCornersAndRays(points, rays);
	AxisProjection(points, rays, dir, min, max);
}

void axFrustum::AxisProjection(const axMat3 &ax, axBounds &bounds) const {
	axVec3 points[8], rays[4];
	ToSignCornersAndRays(points, rays);
	// One set of corners and rays serves all three directions, as neither depends on the row.
	for (int i = 0; i < 3; i++) {
		AxisProjection(points, rays, ax[i], bounds[0][i], bounds[1][i]);
	}
}

float axFrustum::PlaneDistance(const axPlane &plane) const {
	float min, max;
	AxisProjection(plane.Normal(), min, max);
	min += plane.d;
	max += plane.d;
	// A frustum wholly on one side answers its nearest corner's signed distance: a range of 3 to 8
	// gives 3, and -8 to -3 gives -3.
	if (min > 0.0f) {
		return min;
	}
	if (max < 0.0f) {
		return max;
	}
	return 0.0f;
}

axPlaneSide axFrustum::PlaneSide(const axPlane &plane, float epsilon) const {
	float min, max;
	AxisProjection(plane.Normal(), min, max);
	min += plane.d;
	max += plane.d;
	if (min > epsilon) {
		return axPlane::SIDE_FRONT;
	}
	if (max < epsilon) {
		return axPlane::SIDE_BACK;
	}
	return axPlane::SIDE_CROSS;
}

namespace {

// The forward row dir and the left row made of a box axis: its part across
// dir. A box axis along dir has none; the orthonormal axis of dir stands in.
void AxisFromDirection(const axVec3 &dir, const axVec3 &boxAxis, axMat3 &axis) {
	axis[0] = dir;
	// Subtracting the part along dir needs a unit dir; the cross product below then has unit
	// length without normalizing.
	axis[1] = boxAxis - (boxAxis * dir) * dir;
	if (axis[1].Normalize() == 0.0f) {
		axis = dir.ToMat3();
		return;
	}
	axis[2] = axis[0].Cross(axis[1]);
}

}

bool axFrustum::FromProjection(const axBox &box, const axVec3 &projectionOrigin, float farDistance) {
	// A failed call leaves these three at 0. The origin and half sizes keep their old values, but
	// axis may already be overwritten.
	dNear = dFar = invFar = 0.0f;
	axVec3 dir = box.center - projectionOrigin;
	if (dir.Normalize() == 0.0f || farDistance <= 0.0f) {
		return false;
	}

	// The box axis most nearly across the view, weighted by the extents.
	int bestAxis = 0;
	float bestValue = std::fabs(box.axis[0] * dir);
	for (int i = 1; i < 3; i++) {
		const float value = std::fabs(box.axis[i] * dir);
		// Compares value / extent² without dividing, so a flat box with a zero extent does no
		// harm. A dot of 0.8 with extent 2 beats 0.6 with extent 1, as 0.8 * 1 < 0.6 * 4.
		if (value * box.extents[bestAxis] * box.extents[bestAxis] < bestValue * box.extents[i] * box.extents[i]) {
			bestValue = value;
			bestAxis = i;
		}
	}

	axVec3 points[8];
	int minX = 0, minY = 0, maxY = 0, minZ = 0, maxZ = 0;
	// The first pass looks at the box centre and corrects dir; the second measures the corners
	// again in the final axis, and the distances below come from those.
	for (int pass = 0; pass < 2; pass++) {
		AxisFromDirection(dir, box.axis[bestAxis], axis);
		const axVec3 d = box.center - projectionOrigin;
		const axVec3 localCenter(d * axis[0], d * axis[1], d * axis[2]);
		axMat3 localAxis;
		for (int i = 0; i < 3; i++) {
			localAxis[i].Set(box.axis[i] * axis[0], box.axis[i] * axis[1], box.axis[i] * axis[2]);
		}
		axBox(localCenter, box.extents, localAxis).ToPoints(points);

		for (const axVec3 &p : points) {
			// Beyond rejecting an origin too near the box, this keeps every x positive, which the
			// cross-multiplied comparisons below depend on.
			if (p.x <= PROJECTION_MARGIN) {
				return false;
			}
		}
		minX = minY = maxY = minZ = maxZ = 0;
		for (int i = 1; i < 8; i++) {
			const axVec3 &p = points[i];
			if (p.x < points[minX].x) {
				minX = i;
			}
			// Compares the slopes y / x: (4,1) against a minimum of (2,1) tests 2 * 1 < 4 * 1,
			// that is 0.25 < 0.5. A corner that lowers the minimum cannot also raise the maximum,
			// hence the else.
			if (points[minY].x * p.y < p.x * points[minY].y) {
				minY = i;
			} else if (points[maxY].x * p.y > p.x * points[maxY].y) {
				maxY = i;
			}
			if (points[minZ].x * p.z < p.x * points[minZ].z) {
				minZ = i;
			} else if (points[maxZ].x * p.z > p.x * points[maxZ].z) {
				maxZ = i;
			}
		}
		if (pass == 0) {
			// Turn the view toward the middle of the box's angular extent.
			const float angleY = axMath::ATan16(points[minY].y, points[minY].x) +
								 axMath::ATan16(points[maxY].y, points[maxY].x);
			const float angleZ = axMath::ATan16(points[minZ].z, points[minZ].x) +
								 axMath::ATan16(points[maxZ].z, points[maxZ].x);
			// The sum of both edge angles is halved to get the middle: -10 and 30 degrees turn the
			// view by 10. Both rows are units across dir, so adding the tangent gives that angle.
			dir += axis[1] * axMath::Tan16(0.5f * angleY) + axis[2] * axMath::Tan16(0.5f * angleZ);
			dir.Normalize();
		}
	}

	origin = projectionOrigin;
	dNear = points[minX].x;
	dFar = farDistance;
	// The frustum is symmetric, so the steeper side decides: slopes of -0.2 and 0.3 at a far
	// distance of 100 give 30.
	dLeft = std::max(std::fabs(points[minY].y / points[minY].x), std::fabs(points[maxY].y / points[maxY].x)) *
			farDistance;
	dUp = std::max(std::fabs(points[minZ].z / points[minZ].x), std::fabs(points[maxZ].z / points[maxZ].x)) *
		  farDistance;
	invFar = 1.0f / farDistance;
	return true;
}

bool axFrustum::FromProjection(const axBounds &bounds, const axVec3 &projectionOrigin, float farDistance) {
	return FromProjection(axBox(bounds, axVec3::origin, axMat3::identity), projectionOrigin, farDistance);
}

bool axFrustum::FromProjection(const axSphere &sphere, const axVec3 &projectionOrigin, float farDistance) {
	axVec3 dir = sphere.origin - projectionOrigin;
	const float dSqr = dir.LengthSqr();
	const float invD = axMath::InvSqrt(dSqr);
	const float d = dSqr * invD;
	const float r = sphere.radius;
	if (d <= r + PROJECTION_MARGIN || farDistance <= 0.0f) {
		dNear = dFar = invFar = 0.0f;
		return false;
	}
	dir *= invD;
	origin = projectionOrigin;
	axis = dir.ToMat3();

	// Tangent length, radius of the tangent circle and its distance along the view.
	const float s = axMath::Sqrt(dSqr - r * r);
	// With r = 3 and d = 5, s is 4, h is 2.4 and a is 3.2, so the slope h / a is 0.75 and a far
	// distance of 100 gives half sizes of 75. The distance check above keeps the root's argument
	// positive.
	const float h = (r / d) * s;
	const float a = axMath::Sqrt(s * s - h * h);

	invFar = 1.0f / farDistance;
	dNear = d - r;
	dFar = farDistance;
	dLeft = dUp = (h / a) * farDistance;
	return true;
}

namespace {

// The far plane at reach along the view (or a unit past the near plane when
// the volume ends before it), with the angular size kept.
bool ConstrainFar(axFrustum &f, float reach) {
	const bool beyondNear = reach > f.dNear;
	// MoveFarDistance ignores distances of 0 or less, so a volume behind the view still needs a
	// usable one. With dNear 4 and reach 2 the far plane goes to 5 and the answer is false.
	f.MoveFarDistance(beyondNear ? reach : f.dNear + PROJECTION_MARGIN);
	return beyondNear;
}

}

bool axFrustum::ConstrainToBounds(const axBounds &bounds) {
	const axVec3 center = bounds.GetCenter();
	const axVec3 extents = bounds[1] - center;
	// The absolute values choose the corner farthest along the view. The sides are not tested, so
	// bounds beside the frustum count too.
	const float reach = (center - origin) * axis[0] + std::fabs(extents.x * axis[0].x) +
						std::fabs(extents.y * axis[0].y) + std::fabs(extents.z * axis[0].z);
	return ConstrainFar(*this, reach);
}

bool axFrustum::ConstrainToBox(const axBox &box) {
	const float reach = (box.center - origin) * axis[0] + std::fabs((box.axis[0] * axis[0]) * box.extents[0]) +
						std::fabs((box.axis[1] * axis[0]) * box.extents[1]) +
						std::fabs((box.axis[2] * axis[0]) * box.extents[2]);
	return ConstrainFar(*this, reach);
}

bool axFrustum::ConstrainToSphere(const axSphere &sphere) {
	return ConstrainFar(*this, (sphere.origin - origin) * axis[0] + sphere.radius);
}

bool axFrustum::ConstrainToFrustum(const axFrustum &frustum) {
	float min, max;
	frustum.AxisProjection(axis[0], min, max);
	// The projection is measured from the world origin, so the apex's own is taken off to get a
	// distance along the view.
	return ConstrainFar(*this, max - origin * axis[0]);
}
