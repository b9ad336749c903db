// axFrustum's cull and intersection tests against points, bounds, boxes,
// spheres, frustums, windings and lines.
#include <algorithm>

#include "lib/core/WorkMemory.h"
#include "lib/geometry/Frustum.h"
#include "lib/geometry/Winding.h"

// Cull and intersection tests, all in local coordinates with unnormalised
// side values (positive outside): dFar * y - dLeft * x for the +y side, and
// so on. Divisions happen only where an edge crosses a plane.

namespace {

// Goes by the sign bit and not a comparison with 0, so -0.0f counts as negative and +0.0f as
// positive. The crossing tests below rely on each value falling on exactly one of two sides.
bool SignBit(float f) {
	return axMath::FloatSignBitSet(f);
}

// Point cull bits.
enum {
	CULL_NEAR = 1,
	CULL_FAR = 2,
	CULL_LEFT = 4,
	CULL_RIGHT = 8,
	CULL_UP = 16,
	CULL_DOWN = 32,
	// The union of the six bits. CullLocalWinding starts from it and ands each point's bits in, so
	// a bit survives only when every point has it.
	CULL_ALL = 63
};

// The corners of the sign order brought into cyclic order around each end.
void SignToCyclic(axVec3 points[8]) {
	// Sign order runs (-left, -up), (-left, +up), (+left, -up), (+left, +up), so corners 1 and 2
	// are diagonal. After the swap i and (i + 1) & 3 share an edge, and i and i + 4 still lie on
	// one edge ray.
	std::swap(points[2], points[3]);
	std::swap(points[6], points[7]);
}

// A box in local coordinates: its centre, extents and axis rows.
struct axLocalBox {
	axVec3 center;
	axVec3 extents;
	// Row k is the box's axis k in local components, so axis[k][1] is how far that axis leans
	// along the frustum's left direction.
	axMat3 axis;
};

}

// Comparisons are strict, so a surface point is not culled. With dFar 128 and dLeft 64, a point at
// depth 32 has scale 0.25 and half width 16: y = 16 stays, y = 17 is culled.
bool axFrustum::CullPoint(const axVec3 &point) const {
	const axVec3 p = ToLocal(point);
	if (p.x < dNear || p.x > dFar) {
		return true;
	}
	const float scale = p.x * invFar;
	return std::fabs(p.y) > scale * dLeft || std::fabs(p.z) > scale * dUp;
}

// Mirrors CullPoint with each comparison turned round. The two must change together, since the
// sphere test uses this one and the projection bounds use the other for the same question.
bool axFrustum::ContainsPoint(const axVec3 &point) const {
	const axVec3 p = ToLocal(point);
	if (p.x < dNear || p.x > dFar) {
		return false;
	}
	const float scale = p.x * invFar;
	return std::fabs(p.y) <= scale * dLeft && std::fabs(p.z) <= scale * dUp;
}

bool axFrustum::CullLocalBox(const axVec3 &localOrigin, const axVec3 &extents, const axMat3 &localAxis) const {
	// Near and far planes.
	const float r = std::fabs(extents[0] * localAxis[0].x) + std::fabs(extents[1] * localAxis[1].x) +
					std::fabs(extents[2] * localAxis[2].x);
	// r is half the box's length along the forward axis. The box is out when its centre lies more
	// than r before the near or beyond the far plane; touching is not enough.
	if ((dNear - localOrigin.x) - r > 0.0f || (localOrigin.x - dFar) - r > 0.0f) {
		return true;
	}
	// The side planes, mirrored onto the positive side of the centre.
	for (int c = 1; c <= 2; c++) {
		// Component 1 of the local vectors is y and pairs with dLeft, component 2 is z and pairs
		// with dUp.
		const float side = c == 1 ? dLeft : dUp;
		float o = localOrigin[c];
		float sign = 1.0f;
		if (o < 0.0f) {
			o = -o;
			sign = -1.0f;
		}
		// The centre's unnormalised value, from which the loop takes the box's reach towards the
		// plane. With dFar 128, side 64, centre (64, 60, 0), extents 8 and axes along the local
		// ones, 3584 loses 512 for x and 1024 for y. The remaining 2048 is the value of the
		// nearest corner (72, 52), so the box is culled.
		float d = dFar * o - side * localOrigin.x;
		for (int k = 0; k < 3; k++) {
			// The sign mirrors the box's axes along with its centre. Without it, a turned box on
			// the negative side would get the reach of its mirror image.
			d -= std::fabs((dFar * sign * localAxis[k][c] - side * localAxis[k].x) * extents[k]);
		}
		if (d > 0.0f) {
			return true;
		}
	}
	// No single plane separates the box. It may still be outside, past an edge or corner of the
	// frustum, which is why the exact tests go on from here.
	return false;
}

namespace {

axLocalBox LocalBoxOfBounds(const axFrustum &f, const axBounds &bounds) {
	axLocalBox box;
	const axVec3 center = bounds.GetCenter();
	box.center = f.ToLocal(center);
	box.extents = bounds[1] - center;
	// World axis i has the local components axis[0][i], axis[1][i], axis[2][i], a column of the
	// frustum's matrix, so the transpose gives the three rows at once.
	box.axis = f.axis.Transpose();
	return box;
}

axLocalBox LocalBoxOfBox(const axFrustum &f, const axBox &b) {
	axLocalBox box;
	box.center = f.ToLocal(b.center);
	// Extents are lengths along the box's own axes, so changing to local coordinates leaves them
	// alone.
	box.extents = b.extents;
	for (int i = 0; i < 3; i++) {
		box.axis[i] = f.DirToLocal(b.axis[i]);
	}
	return box;
}

}

bool axFrustum::CullBounds(const axBounds &bounds) const {
	const axLocalBox box = LocalBoxOfBounds(*this, bounds);
	return CullLocalBox(box.center, box.extents, box.axis);
}

bool axFrustum::CullBox(const axBox &box) const {
	const axLocalBox local = LocalBoxOfBox(*this, box);
	return CullLocalBox(local.center, local.extents, local.axis);
}

// The value d is the distance times the length of the plane's normal, so squares are compared to
// spare a root. With dFar 4, dLeft 3 and centre (4, 8, 0), d is 20 and the normal's length 5, a
// distance of 4. Radius 3 gives 400 > 225 and is beyond; radius 5 gives 400 against 625 and is
// not.
bool axFrustum::SphereBeyondSides(const axVec3 &localCenter, float radius) const {
	const axVec3 &p = localCenter;
	const float rr = radius * radius;
	float d = dFar * std::fabs(p.y) - dLeft * p.x;
	// The sign is checked before squaring, because a centre deep inside has a large negative d
	// whose square would also pass.
	if (d > 0.0f && d * d > rr * (dLeft * dLeft + dFar * dFar)) {
		return true;
	}
	d = dFar * std::fabs(p.z) - dUp * p.x;
	return d > 0.0f && d * d > rr * (dUp * dUp + dFar * dFar);
}

// Each plane is tried alone, so a sphere just off an edge or corner can pass although it misses
// the volume. IntersectsSphere settles those cases.
bool axFrustum::CullSphere(const axSphere &sphere) const {
	const axVec3 p = ToLocal(sphere.origin);
	const float r = sphere.radius;
	return r < dNear - p.x || r < p.x - dFar || SphereBeyondSides(p, r);
}

// localFrustum is the other frustum in this one's space. The corner arrays must be in sign order,
// because MinCornerIndex returns indices in that order. If the corner deepest inside a plane is
// still outside it, the whole frustum is.
bool axFrustum::CullLocalFrustum(const axFrustum &localFrustum, const axVec3 indexPoints[8],
								 const axVec3 cornerVecs[4]) const {
	// For each plane the corner of the other frustum deepest inside it.
	const axVec3 &nearPoint = indexPoints[localFrustum.MinCornerIndex(cornerVecs, axVec3(-1.0f, 0.0f, 0.0f))];
	if (nearPoint.x < dNear) {
		return true;
	}
	const axVec3 &farPoint = indexPoints[localFrustum.MinCornerIndex(cornerVecs, axVec3(1.0f, 0.0f, 0.0f))];
	if (farPoint.x > dFar) {
		return true;
	}
	const float leftScale = dLeft * invFar;
	// The direction (-dLeft, dFar, 0) is the outward normal of the +y side, unnormalised, so its
	// smallest product picks the corner reaching furthest in.
	const axVec3 &left = indexPoints[localFrustum.MinCornerIndex(cornerVecs, axVec3(-dLeft, dFar, 0.0f))];
	if (left.y > leftScale * left.x) {
		return true;
	}
	const axVec3 &right = indexPoints[localFrustum.MinCornerIndex(cornerVecs, axVec3(-dLeft, -dFar, 0.0f))];
	if (right.y < -leftScale * right.x) {
		return true;
	}
	const float upScale = invFar * dUp;
	const axVec3 &up = indexPoints[localFrustum.MinCornerIndex(cornerVecs, axVec3(-dUp, 0.0f, dFar))];
	if (up.z > upScale * up.x) {
		return true;
	}
	const axVec3 &down = indexPoints[localFrustum.MinCornerIndex(cornerVecs, axVec3(-dUp, 0.0f, -dFar))];
	return down.z < -upScale * down.x;
}

// Tries only this frustum's planes. A pair separated by one of the other's planes is not culled
// here; IntersectsFrustum runs the test both ways.
bool axFrustum::CullFrustum(const axFrustum &frustum) const {
	const axFrustum local = LocalFrustum(frustum);
	axVec3 points[8], rays[4];
	local.ToSignCornersAndRays(points, rays);
	return CullLocalFrustum(local, points, rays);
}

// The reverse of the plane culls: the bounds' faces are tried against the frustum. Bounds,
// localFrustum and its sign corners must all be in the same space, and touching does not count as
// outside.
bool axFrustum::LocalFrustumOutsideBounds(const axBounds &bounds, const axFrustum &localFrustum,
										  const axVec3 indexPoints[8], const axVec3 cornerVecs[4]) const {
	for (int i = 0; i < 3; i++) {
		axVec3 dir = axVec3::origin;
		dir[i] = 1.0f;
		// With a unit vector along axis i, the product is just coordinate i, so the extreme
		// corners give the frustum's range on that axis.
		if (indexPoints[localFrustum.MaxCornerIndex(cornerVecs, dir)][i] < bounds[0][i]) {
			return true;
		}
		if (indexPoints[localFrustum.MinCornerIndex(cornerVecs, dir)][i] > bounds[1][i]) {
			return true;
		}
	}
	return false;
}

bool axFrustum::CullLocalWinding(const axVec3 *points, int numPoints, int *pointCull) const {
	if (numPoints < 1) {
		// Without points nothing can be inside, and the anded bits would be left at CULL_ALL.
		// pointCull is not written in this case.
		return true;
	}
	const float leftScale = invFar * dLeft;
	const float upScale = invFar * dUp;
	int culled = CULL_ALL;
	for (int i = 0; i < numPoints; i++) {
		const axVec3 &p = points[i];
		int bits = 0;
		if (p.x < dNear) {
			bits |= CULL_NEAR;
		} else if (p.x > dFar) {
			bits |= CULL_FAR;
		}
		// Behind the apex the right side is negative, so even y = 0 gets a side bit. The sign of y
		// then chooses one bit, and the point is truly beyond that plane.
		if (std::fabs(p.y) > leftScale * p.x) {
			bits |= SignBit(p.y) ? CULL_RIGHT : CULL_LEFT;
		}
		if (std::fabs(p.z) > upScale * p.x) {
			bits |= SignBit(p.z) ? CULL_DOWN : CULL_UP;
		}
		pointCull[i] = bits;
		culled &= bits;
	}
	return culled != 0;
}

// The bits are stored because CullLocalWinding writes them; only the combined answer is used here.
bool axFrustum::CullWinding(const axWinding &winding) const {
	const int n = winding.GetNumPoints();
	axWorkScope scope;
	axVec3 *const local = AX_WORK_ARRAY(scope, axVec3, n);
	int *const pointCull = AX_WORK_ARRAY(scope, int, n);
	for (int i = 0; i < n; i++) {
		local[i] = ToLocal(winding[i].ToVec3());
	}
	return CullLocalWinding(local, n, pointCull);
}

namespace {

// The six outside values of a local point in the order near, far, +y, -y,
// +z, -z.
void OutsideValues(const axFrustum &f, const axVec3 &p, float values[6]) {
	// Positive is outside. The first two values are plain distances and the rest are scaled by the
	// length of the plane's normal, so compare values of one plane only, never of two.
	values[0] = f.dNear - p.x;
	values[1] = p.x - f.dFar;
	values[2] = f.dFar * p.y - f.dLeft * p.x;
	values[3] = -f.dFar * p.y - f.dLeft * p.x;
	values[4] = f.dFar * p.z - f.dUp * p.x;
	values[5] = -f.dFar * p.z - f.dUp * p.x;
}

// Whether the point lies inside every plane by the sign bits, the near plane
// passed when the frustum has none.
bool InsideBySigns(const axFrustum &f, const float values[6]) {
	// With dNear 0 the sides suffice: for x < 0 the +y and -y values add up to -2 * dLeft * x,
	// which is positive, so one of them is outside.
	if (f.dNear > 0.0f && !SignBit(values[0])) {
		return false;
	}
	for (int i = 1; i < 6; i++) {
		if (!SignBit(values[i])) {
			return false;
		}
	}
	return true;
}

}

// Looks for a point where the segment passes through a face of the volume. Failing that, the
// segment is taken to lie wholly on one side of the surface, and its start decides.
bool axFrustum::LocalLineIntersection(const axVec3 &start, const axVec3 &end) const {
	const axVec3 dir = end - start;
	float d1[6], d2[6];
	OutsideValues(*this, start, d1);
	OutsideValues(*this, end, d2);
	// A nonzero first value and differing signs also keep d1 - d2 from being 0 in the divisions
	// below.
	auto crossed = [&](int i) { return d1[i] != 0.0f && SignBit(d1[i]) != SignBit(d2[i]); };
	const float leftScale = dLeft * invFar;
	const float upScale = invFar * dUp;

	if (dNear > 0.0f && crossed(0)) {
		const float f = (dNear - start.x) / dir.x;
		// The near rectangle's half sides are the far ones scaled by dNear / dFar; the crossing
		// must fall within them.
		if (std::fabs(start.y + f * dir.y) <= dNear * leftScale && std::fabs(start.z + f * dir.z) <= dNear * upScale) {
			return true;
		}
	}
	if (crossed(1)) {
		const float f = (start.x - dFar) / (start.x - end.x);
		if (std::fabs(start.y + f * dir.y) <= dFar * leftScale && std::fabs(start.z + f * dir.z) <= dFar * upScale) {
			return true;
		}
	}
	for (int i = 2; i < 6; i++) {
		if (!crossed(i)) {
			continue;
		}
		// Values change linearly along the segment, so the crossing follows from the ends: -30 and
		// 10 give -30 / -40 = 0.75.
		const float f = d1[i] / (d1[i] - d2[i]);
		const float x = start.x + f * dir.x;
		// The side planes run on past both ends of the volume, so a crossing counts only at a
		// depth between near and far.
		if (x < dNear || x > dFar) {
			continue;
		}
		// The +-y planes check z against the up side, the +-z planes y against the left.
		if (i < 4) {
			if (std::fabs(start.z + f * dir.z) <= x * upScale) {
				return true;
			}
		} else if (std::fabs(start.y + f * dir.y) <= x * leftScale) {
			return true;
		}
	}
	return InsideBySigns(*this, d1);
}

// Works on the unbounded line, so the fractions may be negative or above 1. The result tells
// whether the start is inside, not whether the line hits; for that the caller compares scale1 with
// scale2.
bool axFrustum::LocalRayIntersection(const axVec3 &start, const axVec3 &dir, float &scale1, float &scale2) const {
	const axVec3 end = start + dir;
	// The inverted range lets the first accepted crossing set both fractions and leaves scale1 >
	// scale2 on a miss.
	scale1 = axMath::INFINITY_VALUE;
	scale2 = -axMath::INFINITY_VALUE;
	float d1[6], d2[6];
	OutsideValues(*this, start, d1);
	OutsideValues(*this, end, d2);
	auto accept = [&](float f) {
		scale1 = std::min(scale1, f);
		scale2 = std::max(scale2, f);
	};

	// Equal values mean the line runs parallel to the plane, where the division would be by 0.
	// Signs don't matter here, as crossings outside the segment count too.
	if (dNear > 0.0f && d1[0] != d2[0]) {
		const float f = (dNear - start.x) / (end.x - start.x);
		if (std::fabs(start.y + f * dir.y) <= dNear * invFar * dLeft &&
			std::fabs(start.z + f * dir.z) <= dNear * invFar * dUp) {
			accept(f);
		}
	}
	if (d1[1] != d2[1]) {
		const float f = (start.x - dFar) / (start.x - end.x);
		if (std::fabs(start.y + f * dir.y) <= dFar * invFar * dLeft &&
			std::fabs(start.z + f * dir.z) <= dFar * invFar * dUp) {
			accept(f);
		}
	}
	for (int i = 2; i < 6; i++) {
		if (d1[i] == d2[i]) {
			continue;
		}
		// Values 10 and 20 give 10 / -10 = -1: the plane lies one length of dir behind the start.
		const float f = d1[i] / (d1[i] - d2[i]);
		const float x = start.x + f * dir.x;
		if (x < dNear || x > dFar) {
			continue;
		}
		if (i < 4) {
			if (std::fabs(start.z + f * dir.z) <= invFar * dUp * x) {
				accept(f);
			}
		} else if (std::fabs(start.y + f * dir.y) <= invFar * dLeft * x) {
			accept(f);
		}
	}
	return InsideBySigns(*this, d1);
}

bool axFrustum::LineIntersection(const axVec3 &start, const axVec3 &end) const {
	return LocalLineIntersection(ToLocal(start), ToLocal(end));
}

bool axFrustum::RayIntersection(const axVec3 &start, const axVec3 &dir, float &scale1, float &scale2) const {
	// The local call comes first and fills both fractions before they are compared. A line that
	// hits only behind the start also counts.
	return LocalRayIntersection(ToLocal(start), DirToLocal(dir), scale1, scale2) || scale1 <= scale2;
}

namespace {

// Whether hit(a, b) holds for an edge of a volume of eight corners: the long
// edges (i, i + 4), then the first end face when asked, then the second.
template <class Hit> bool AnyVolumeEdge(const axVec3 points[8], bool firstFace, Hit hit) {
	for (int i = 0; i < 4; i++) {
		if (hit(points[i], points[i + 4])) {
			return true;
		}
	}
	// Callers pass false for a frustum with dNear 0, whose four near corners coincide at the apex
	// and have no edges between them.
	if (firstFace) {
		for (int i = 0; i < 4; i++) {
			if (hit(points[i], points[(i + 1) & 3])) {
				return true;
			}
		}
	}
	for (int i = 0; i < 4; i++) {
		if (hit(points[4 + i], points[4 + ((i + 1) & 3)])) {
			return true;
		}
	}
	return false;
}

}

bool axFrustum::LocalEdgesIntersect(const axVec3 points[8], bool testFirstSide) const {
	return AnyVolumeEdge(points, testFirstSide,
						 [this](const axVec3 &a, const axVec3 &b) { return LocalLineIntersection(a, b); });
}

bool axFrustum::EdgesIntersectBounds(const axVec3 points[8], const axBounds &bounds) const {
	// The points must be this frustum's own corners, in the space of the bounds, because dNear
	// decides whether the near face has edges.
	return AnyVolumeEdge(points, dNear > 0.0f,
						 [&bounds](const axVec3 &a, const axVec3 &b) { return bounds.LineIntersection(a, b); });
}

// Runs the cheap separations first, by the frustum's planes and then by the bounds' faces. After
// that it looks for an edge of either solid that meets the other. Both directions are needed,
// since a thin solid can pierce a face of the other without being touched by its edges.
bool axFrustum::IntersectsBounds(const axBounds &bounds) const {
	const axLocalBox box = LocalBoxOfBounds(*this, bounds);
	if (CullLocalBox(box.center, box.extents, box.axis)) {
		return false;
	}
	axVec3 points[8], rays[4];
	ToSignCornersAndRays(points, rays);
	if (LocalFrustumOutsideBounds(bounds, *this, points, rays)) {
		return false;
	}
	// Must follow the separation test, which needs sign order, and precede the edge test, which
	// needs cyclic order.
	SignToCyclic(points);
	if (EdgesIntersectBounds(points, bounds)) {
		return true;
	}
	axVec3 boxPoints[8];
	axBox(box.center, box.extents, box.axis).ToPoints(boxPoints);
	return LocalEdgesIntersect(boxPoints, true);
}

// The same stages as for bounds, in two spaces: the frustum's edges are tested in the box's space
// and the box's edges in the frustum's.
bool axFrustum::IntersectsBox(const axBox &box) const {
	const axLocalBox local = LocalBoxOfBox(*this, box);
	if (CullLocalBox(local.center, local.extents, local.axis)) {
		return false;
	}
	// This frustum in the box's own space, against the box as bounds there.
	axFrustum inBox = *this;
	// Only origin and axis are re-expressed; the copied distances and sides stay valid because the
	// change of space is rigid.
	const axVec3 d = origin - box.center;
	inBox.origin.Set(d * box.axis[0], d * box.axis[1], d * box.axis[2]);
	for (int i = 0; i < 3; i++) {
		inBox.axis[i].Set(axis[i] * box.axis[0], axis[i] * box.axis[1], axis[i] * box.axis[2]);
	}
	const axBounds bounds(-box.extents, box.extents);
	axVec3 points[8], rays[4];
	inBox.ToSignCornersAndRays(points, rays);
	if (LocalFrustumOutsideBounds(bounds, inBox, points, rays)) {
		return false;
	}
	SignToCyclic(points);
	if (inBox.EdgesIntersectBounds(points, bounds)) {
		return true;
	}
	axVec3 boxPoints[8];
	axBox(local.center, local.extents, local.axis).ToPoints(boxPoints);
	return LocalEdgesIntersect(boxPoints, true);
}

// Each frustum is put into the other's space, for two culls and then two edge tests. The corners
// stay in sign order for the culls and are reordered only afterwards.
bool axFrustum::IntersectsFrustum(const axFrustum &frustum) const {
	const axFrustum local2 = LocalFrustum(frustum);
	axVec3 points2[8], rays2[4];
	local2.ToSignCornersAndRays(points2, rays2);
	if (CullLocalFrustum(local2, points2, rays2)) {
		return false;
	}
	const axFrustum local1 = frustum.LocalFrustum(*this);
	axVec3 points1[8], rays1[4];
	local1.ToSignCornersAndRays(points1, rays1);
	if (frustum.CullLocalFrustum(local1, points1, rays1)) {
		return false;
	}
	SignToCyclic(points2);
	if (LocalEdgesIntersect(points2, local2.dNear > 0.0f)) {
		return true;
	}
	SignToCyclic(points1);
	return frustum.LocalEdgesIntersect(points1, local1.dNear > 0.0f);
}

bool axFrustum::IntersectsWinding(const axWinding &winding) const {
	const int n = winding.GetNumPoints();
	axWorkScope scope;
	axVec3 *const local = AX_WORK_ARRAY(scope, axVec3, n);
	int *const pointCull = AX_WORK_ARRAY(scope, int, n);
	for (int i = 0; i < n; i++) {
		local[i] = ToLocal(winding[i].ToVec3());
	}
	// Also fills pointCull for the edge loop and takes care of an empty winding.
	if (CullLocalWinding(local, n, pointCull)) {
		return false;
	}

	axPlane plane;
	winding.GetPlane(plane);
	axVec3 points[8], rays[4];
	ToSignCornersAndRays(points, rays);
	float min, max;
	AxisProjection(points, rays, plane.Normal(), min, max);
	// The frustum spans min + d to max + d along the winding's normal. If that range leaves out 0,
	// the volume lies wholly on one side of the winding's plane.
	if (min + plane.d > 0.0f || max + plane.d < 0.0f) {
		return false;
	}

	// Winding edges that may pass through the frustum.
	for (int i = 0; i < n; i++) {
		const int j = (i + 1) % n;
		// Two ends sharing a bit are both beyond the same plane, and so is the edge between them.
		if (!(pointCull[i] & pointCull[j]) && LocalLineIntersection(local[i], local[j])) {
			return true;
		}
	}
	// Frustum edges through the winding.
	SignToCyclic(points);
	// Needed for a large winding that the frustum pierces in the middle, clear of the winding's
	// edges. This step is in world space, as are the points and the plane.
	return AnyVolumeEdge(points, dNear > 0.0f, [&](const axVec3 &a, const axVec3 &b) {
		return winding.SegmentIntersects(plane, a, b, false);
	});
}

namespace {

// Squared distance of a point from a segment.
float SegmentDistanceSqr(const axVec3 &p, const axVec3 &a, const axVec3 &b) {
	const axVec3 ab = b - a;
	const float lengthSqr = ab.LengthSqr();
	// A segment without length, such as a near edge when dNear is 0, is measured as its point a.
	float t = lengthSqr > 0.0f ? ((p - a) * ab) / lengthSqr : 0.0f;
	// Holding t within 0 to 1 makes an end the nearest point when the foot falls outside: for a =
	// 0, b = 4 on a line and p = 6, t is 1.5 and becomes 1.
	t = std::min(1.0f, std::max(0.0f, t));
	return (a + ab * t - p).LengthSqr();
}

}

bool axFrustum::IntersectsSphere(const axSphere &sphere) const {
	const axVec3 p = ToLocal(sphere.origin);
	const float r = sphere.radius;
	if (CullSphere(sphere)) {
		return false;
	}
	const float rr = r * r;
	// The distances below are to the surface only, so a centre deep inside a large volume would
	// otherwise look like a miss.
	if (ContainsPoint(sphere.origin)) {
		return true;
	}

	// The nearest point of the surface lies inside a face or on an edge
	// (corners included); the sphere meets the volume when that point is
	// within its radius.
	const float nearLeft = dNear * dLeft * invFar;
	const float nearUp = dNear * invFar * dUp;
	const float signLeft[4] = { 1.0f, -1.0f, -1.0f, 1.0f };
	const float signUp[4] = { 1.0f, 1.0f, -1.0f, -1.0f };
	axVec3 c[8];
	for (int i = 0; i < 4; i++) {
		c[i].Set(dNear, signLeft[i] * nearLeft, signUp[i] * nearUp);
		c[4 + i].Set(dFar, signLeft[i] * dLeft, signUp[i] * dUp);
	}
	float best = axMath::INFINITY_VALUE;
	for (int i = 0; i < 4; i++) {
		const int j = (i + 1) & 3;
		best = std::min(best, SegmentDistanceSqr(p, c[i], c[i + 4]));
		best = std::min(best, SegmentDistanceSqr(p, c[i], c[j]));
		best = std::min(best, SegmentDistanceSqr(p, c[4 + i], c[4 + j]));
	}
	const int faces[6][4] = { { 0, 1, 2, 3 }, { 4, 7, 6, 5 }, { 0, 4, 5, 1 },
							  { 1, 5, 6, 2 }, { 2, 6, 7, 3 }, { 3, 7, 4, 0 } };
	// A point on the axis halfway between near and far, used to turn each face normal outwards
	// whatever order the face lists its corners in.
	const axVec3 inside((dNear + dFar) * 0.5f, 0.0f, 0.0f);
	for (const int *face : faces) {
		// The diagonals span the face even where two corners meet at the apex.
		axVec3 normal = (c[face[2]] - c[face[0]]).Cross(c[face[3]] - c[face[1]]);
		// A face without area has no normal, as the near one when dNear is 0; its corners are
		// covered by the edge distances.
		if (normal.Normalize() == 0.0f) {
			continue;
		}
		const axVec3 &a = c[face[0]];
		if (normal * (inside - a) > 0.0f) {
			normal = -normal;
		}
		const float dist = normal * (p - a);
		// Only a face that the centre lies in front of can hold the nearest point.
		if (dist <= 0.0f) {
			continue;
		}
		// The foot of the perpendicular must lie on the inner side of every
		// edge, the side of the face's centre.
		const axVec3 foot = p - normal * dist;
		const axVec3 center = (c[face[0]] + c[face[1]] + c[face[2]] + c[face[3]]) * 0.25f;
		bool within = true;
		for (int k = 0; k < 4 && within; k++) {
			const axVec3 &e0 = c[face[k]];
			const axVec3 edgeNormal = (c[face[(k + 1) & 3]] - e0).Cross(normal);
			// Both products having the same sign puts the foot on the centre's side of the edge.
			// An edge of no length gives 0 and so rejects nothing.
			within = (edgeNormal * (foot - e0)) * (edgeNormal * (center - e0)) >= 0.0f;
		}
		if (within) {
			best = std::min(best, dist * dist);
		}
	}
	// Touching counts as meeting, as in the cull tests.
	return best <= rr;
}
