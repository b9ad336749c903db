// axFrustum's projection bounds: the extent of a volume, or of the part of
// it inside a box, in the frustum's projection space.
#include <algorithm>

#include "lib/core/WorkMemory.h"
#include "lib/geometry/Frustum.h"
#include "lib/geometry/Winding.h"

// Extents of volumes in a frustum's projection space, built from the volume's
// edges, where they cross the side planes, and the frustum's corner edges
// where they pass through the volume.

namespace {

// Side values here are negative beyond a side, so a set sign bit means outside.
bool SignBit(float f) {
	return axMath::FloatSignBitSet(f);
}

// Side bits of a local point for projection.
enum { SIDE_LEFT = 1, SIDE_RIGHT = 2, SIDE_UP = 4, SIDE_DOWN = 8 };

// The frustum's corner edges, each revealed when a volume crosses both of
// its sides, with the projected y and z they add.
struct axCornerRay {
	// Both sides must be crossed, since a corner edge is where two side planes meet.
	int bits;
	// y and z are projected coordinates of 1 or -1 and serve as the signs passed to EdgeRay too,
	// so the row and the ray always name the same edge.
	float y;
	float z;
};
const axCornerRay cornerRays[4] = {
	{ SIDE_RIGHT | SIDE_DOWN, -1.0f, -1.0f },
	{ SIDE_RIGHT | SIDE_UP, -1.0f, 1.0f },
	{ SIDE_LEFT | SIDE_DOWN, 1.0f, -1.0f },
	{ SIDE_LEFT | SIDE_UP, 1.0f, 1.0f },
};

// The far corners (display order) bounding each side plane, +y, -y, +z, -z.
const int sideCornerPairs[4][2] = { { 0, 3 }, { 1, 2 }, { 0, 1 }, { 2, 3 } };

// Box faces (1 -x, 2 +x, 4 -y, 8 +y, 16 -z, 32 +z) each box corner lies on.
const int boxCornerFaces[8] = { 0x15, 0x16, 0x1a, 0x19, 0x25, 0x26, 0x2a, 0x29 };

// The twelve box edges: the four along axis 2, then both end faces.
const int boxEdges[12][2] = { { 0, 4 }, { 1, 5 }, { 2, 6 }, { 3, 7 }, { 0, 1 }, { 1, 2 },
							  { 2, 3 }, { 3, 0 }, { 4, 5 }, { 5, 6 }, { 6, 7 }, { 7, 4 } };

// A volume crossing one side only cannot contain a corner edge, so callers skip the ray tests. For
// 0 this is false, and callers check that case separately.
bool SingleSide(int bits) {
	return bits == SIDE_LEFT || bits == SIDE_RIGHT || bits == SIDE_UP || bits == SIDE_DOWN;
}

// The scale is a fraction of the edge ray, whose local x is dFar: 0.25 with dFar 128 gives depth
// 32.
void AddCornerPoint(const axFrustum &f, const axCornerRay &c, float scale, axBounds &bounds) {
	bounds.AddPoint(axVec3(scale * f.dFar, c.y, c.z));
}

// A direction or a point in the box's own axes.
axVec3 InBoxAxes(const axBox &box, const axVec3 &v) {
	// Only rotates. For a point the caller must first subtract the box's centre.
	return axVec3(v * box.axis[0], v * box.axis[1], v * box.axis[2]);
}

// The side values of a local point (negative beyond that side): +y, -y, +z, -z.
void SideValues(const axFrustum &f, const axVec3 &p, float values[4]) {
	// Value i belongs to side bit 1 << i, and the loops that build the bits depend on this order.
	values[0] = f.dLeft * p.x - f.dFar * p.y;
	values[1] = f.dFar * p.y + f.dLeft * p.x;
	values[2] = f.dUp * p.x - f.dFar * p.z;
	values[3] = f.dFar * p.z + f.dUp * p.x;
}

// Adds where the segment crosses side i, when it does so inside the other
// pair of sides and in front of the origin.
void AddSideCrossing(const axFrustum &f, const axVec3 &s, const axVec3 &d, int side, float d1, float d2,
					 axBounds &bounds) {
	// Differing signs with a nonzero d1 also guarantee that d1 - d2 is not 0.
	if (d1 == 0.0f || SignBit(d1) == SignBit(d2)) {
		return;
	}
	const float t = d1 / (d1 - d2);
	const float x = s.x + t * d.x;
	// The side planes continue behind the origin, where the projection does not hold, and x = 0
	// would divide by 0.
	if (x <= 0.0f) {
		return;
	}
	// Sides 0 and 2 are the positive ones, 1 and 3 the negative. The crossing lies on the side
	// plane, so that coordinate is set to exactly 1 or -1 and not computed.
	const float sign = (side & 1) ? -1.0f : 1.0f;
	if (side < 2) {
		const float z = s.z + t * d.z;
		if (std::fabs(z) <= x * (f.invFar * f.dUp)) {
			// With dFar 128 and dUp 32, a crossing at x = 64, z = 8 projects to 1024 / 2048 = 0.5,
			// as the half height at that depth is 16.
			bounds.AddPoint(axVec3(x, sign, f.dFar * z / (f.dUp * x)));
		}
	} else {
		const float y = s.y + t * d.y;
		if (std::fabs(y) <= x * (f.dLeft * f.invFar)) {
			bounds.AddPoint(axVec3(x, f.dFar * y / (f.dLeft * x), sign));
		}
	}
}

// Divides by x, so callers pass only points with x > 0 that are beyond no side.
void AddProjectedPoint(const axFrustum &f, const axVec3 &p, axBounds &bounds) {
	bounds.AddPoint(axVec3(p.x, f.dFar * p.y / (f.dLeft * p.x), f.dFar * p.z / (f.dUp * p.x)));
}

// The depth minimum covers ends outside the sides too, clamped at 0.
void ClampDepth(float x, axBounds &bounds) {
	// Only the minimum moves here. A depth behind the origin is stored as 0, so this step never
	// makes the minimum negative.
	if (x < bounds[0].x) {
		bounds[0].x = x < 0.0f ? 0.0f : x;
	}
}

}

// Handles a segment completely: it stores both ends' side bits, adds the side crossings, adds the
// ends that are inside and lowers the depth minimum. Run it so that each corner is covered before
// AddLocalLineUseCull is given the bits.
void axFrustum::AddLocalLineSetCull(const axVec3 &start, const axVec3 &end, int &startCull, int &endCull,
									axBounds &projectionBounds) const {
	const axVec3 d = end - start;
	float d1[4], d2[4];
	SideValues(*this, start, d1);
	SideValues(*this, end, d2);
	startCull = endCull = 0;
	for (int i = 0; i < 4; i++) {
		if (SignBit(d1[i])) {
			startCull |= 1 << i;
		}
		if (SignBit(d2[i])) {
			endCull |= 1 << i;
		}
		AddSideCrossing(*this, start, d, i, d1[i], d2[i], projectionBounds);
	}
	// No bits does not imply a depth above 0: at the origin all four side values are 0, so no bit
	// is set, yet projecting would divide by 0.
	if (startCull == 0 && start.x > 0.0f) {
		AddProjectedPoint(*this, start, projectionBounds);
	}
	if (endCull == 0 && end.x > 0.0f) {
		AddProjectedPoint(*this, end, projectionBounds);
	}
	// An end beyond a side still lowers the minimum, so the near depth can be smaller than that of
	// the visible part.
	ClampDepth(start.x, projectionBounds);
	ClampDepth(end.x, projectionBounds);
}

// Adds side crossings only. The ends and their depths must already have been added by the call
// that set their bits.
void axFrustum::AddLocalLineUseCull(const axVec3 &start, const axVec3 &end, int startCull, int endCull,
									axBounds &projectionBounds) const {
	// Keeps the sides that exactly one end is beyond: bits 1 and 5 give 4, so only the +z side is
	// worked out.
	const int clip = startCull ^ endCull;
	if (clip == 0) {
		return;
	}
	const axVec3 d = end - start;
	float d1[4], d2[4];
	SideValues(*this, start, d1);
	SideValues(*this, end, d2);
	for (int i = 0; i < 4; i++) {
		if (clip & (1 << i)) {
			AddSideCrossing(*this, start, d, i, d1[i], d2[i], projectionBounds);
		}
	}
}

// The line has no ends, so the fractions may be negative or above 1. A miss leaves scale1 >
// scale2, as in LocalRayIntersection, and callers test for that.
void axFrustum::RayBoundsScales(const axBounds &bounds, const axVec3 &start, const axVec3 &dir, float &scale1,
								float &scale2) {
	const axVec3 end = start + dir;
	scale1 = axMath::INFINITY_VALUE;
	scale2 = -axMath::INFINITY_VALUE;
	for (int i = 0; i < 6; i++) {
		// The first three rounds take the minimum faces of x, y, z and the last three the maximum
		// ones; i = 4 is the maximum y face.
		const int ax = i % 3;
		const float face = bounds[i / 3][ax];
		const float d1 = start[ax] - face;
		const float d2 = end[ax] - face;
		// The line runs parallel to this face, and the division would be by 0.
		if (d1 == d2) {
			continue;
		}
		const float f = i == 0 ? (face - start[ax]) / dir[ax] : d1 / (start[ax] - end[ax]);
		// The two axes that span the face; for ax = 2 they are 0 and 1.
		const int a1 = (ax + 1) % 3;
		const int a2 = (ax + 2) % 3;
		const float h1 = start[a1] + f * dir[a1];
		const float h2 = start[a2] + f * dir[a2];
		// The limits are included, so a line through an edge of the bounds is accepted by the
		// faces meeting there.
		if (h1 >= bounds[0][a1] && h1 <= bounds[1][a1] && h2 >= bounds[0][a2] && h2 <= bounds[1][a2]) {
			scale1 = std::min(scale1, f);
			scale2 = std::max(scale2, f);
		}
	}
}

namespace {

// The edges of a volume given by eight local corners: the long edges
// (i, i + 4) with their ends' side bits, then, when they cross sides, the
// edges of both end faces (the first one only when asked). False when one
// side plane has every corner beyond it; outside gathers the sides crossed.
bool AddVolumeEdges(const axFrustum &f, const axVec3 points[8], bool firstFace, int &outside,
					axBounds &projectionBounds) {
	int bits[8];
	// Every bit set, so that anding leaves only the sides that all eight corners are beyond.
	int culled = -1;
	outside = 0;
	for (int i = 0; i < 4; i++) {
		// The four long edges touch each corner exactly once, so after this loop every entry of
		// bits is set for the face edges.
		f.AddLocalLineSetCull(points[i], points[i + 4], bits[i], bits[i + 4], projectionBounds);
		culled &= bits[i] & bits[i + 4];
		outside |= bits[i] | bits[i + 4];
	}
	if (culled) {
		// The depth minimum may already have been moved, so callers must go by the result and not
		// by the bounds.
		return false;
	}
	// With no corner beyond a side, no face edge can cross one, and the corners themselves are
	// already in.
	if (outside) {
		for (int i = 0; i < 4; i++) {
			const int j = (i + 1) & 3;
			if (firstFace) {
				f.AddLocalLineUseCull(points[i], points[j], bits[i], bits[j], projectionBounds);
			}
			f.AddLocalLineUseCull(points[4 + i], points[4 + j], bits[4 + i], bits[4 + j], projectionBounds);
		}
	}
	return true;
}

}

// Three cases: an origin inside the box takes the full rectangle, a box with every corner beyond
// one side gives false, and otherwise the bounds grow from the box's edges. Where two or more
// sides are crossed, the frustum's corner edges through the box are added, as the box's own edges
// miss those extremes.
bool axFrustum::ProjectionBounds(const axBox &box, axBounds &projectionBounds) const {
	const axVec3 o = InBoxAxes(box, origin - box.center);
	const axVec3 &e = box.extents;
	if (o.x >= -e.x && o.x <= e.x && o.y >= -e.y && o.y <= e.y && o.z >= -e.z && o.z <= e.z) {
		// From inside the box everything around is seen.
		const float m = (box.center - origin) * axis[0];
		const float r = std::fabs((box.axis[0] * axis[0]) * e[0]) + std::fabs((box.axis[1] * axis[0]) * e[1]) +
						std::fabs((box.axis[2] * axis[0]) * e[2]);
		projectionBounds[0].Set(m - r, -1.0f, -1.0f);
		projectionBounds[1].Set(m + r, 1.0f, 1.0f);
		return true;
	}

	// The steps below only extend the bounds, so they must start empty.
	projectionBounds.Clear();
	axMat3 localAxis;
	for (int i = 0; i < 3; i++) {
		localAxis[i] = DirToLocal(box.axis[i]);
	}
	axVec3 points[8];
	axBox(ToLocal(box.center), e, localAxis).ToPoints(points);
	int outside;
	if (!AddVolumeEdges(*this, points, true, outside, projectionBounds)) {
		return false;
	}
	if (!outside || SingleSide(outside)) {
		return true;
	}
	const axBounds boxBounds(-e, e);
	for (const axCornerRay &c : cornerRays) {
		// The corner edge can run through the volume only if the volume reaches beyond both sides
		// that meet in it.
		if ((outside & c.bits) != c.bits) {
			continue;
		}
		float scale1, scale2;
		// The ray is turned into the box's axes without rescaling, so the fractions still count in
		// lengths of the edge ray.
		RayBoundsScales(boxBounds, o, InBoxAxes(box, EdgeRay(c.y, c.z)), scale1, scale2);
		// The origin is outside the box here, so the box lies wholly ahead of it or wholly behind
		// it on this line; scale1 >= 0 keeps the box ahead.
		if (scale1 <= scale2 && scale1 >= 0.0f) {
			AddCornerPoint(*this, c, scale1, projectionBounds);
			AddCornerPoint(*this, c, scale2, projectionBounds);
		}
	}
	return true;
}

bool axFrustum::ProjectionBounds(const axBounds &bounds, axBounds &projectionBounds) const {
	return ProjectionBounds(axBox(bounds, axVec3::origin, axMat3::identity), projectionBounds);
}

// Coarse by design of its result: any sphere not wholly beyond a side gets the whole rectangle and
// depths 0 to dFar, whatever its size or depth. On false the bounds stay cleared.
bool axFrustum::ProjectionBounds(const axSphere &sphere, axBounds &projectionBounds) const {
	projectionBounds.Clear();
	if (SphereBeyondSides(ToLocal(sphere.origin), sphere.radius)) {
		return false;
	}
	projectionBounds[0].Set(0.0f, -1.0f, -1.0f);
	projectionBounds[1].Set(dFar, 1.0f, 1.0f);
	return true;
}

bool axFrustum::ProjectionBounds(const axFrustum &frustum, axBounds &projectionBounds) const {
	if (!frustum.CullPoint(origin)) {
		// AxisProjection measures from the world's zero, so the origin's own projection is
		// subtracted to get depths.
		const float base = origin * axis[0];
		float min, max;
		frustum.AxisProjection(axis[0], min, max);
		projectionBounds[0].Set(min - base, -1.0f, -1.0f);
		projectionBounds[1].Set(max - base, 1.0f, 1.0f);
		return true;
	}

	projectionBounds.Clear();
	const axFrustum local = LocalFrustum(frustum);
	axVec3 points[8];
	// Display order goes round each rectangle, which the face edges in AddVolumeEdges need; sign
	// order would join diagonals.
	local.ToPoints(points);
	int outside;
	if (!AddVolumeEdges(*this, points, local.dNear > 0.0f, outside, projectionBounds)) {
		return false;
	}
	if (!outside || SingleSide(outside)) {
		return true;
	}
	const axVec3 start = frustum.ToLocal(origin);
	for (const axCornerRay &c : cornerRays) {
		if ((outside & c.bits) != c.bits) {
			continue;
		}
		float scale1, scale2;
		// The result only tells whether the start is inside and is not used; the fractions carry
		// the hit.
		frustum.LocalRayIntersection(start, frustum.DirToLocal(EdgeRay(c.y, c.z)), scale1, scale2);
		if (scale1 <= scale2 && scale1 >= 0.0f) {
			AddCornerPoint(*this, c, scale1, projectionBounds);
			AddCornerPoint(*this, c, scale2, projectionBounds);
		}
	}
	return true;
}

bool axFrustum::ProjectionBounds(const axWinding &winding, axBounds &projectionBounds) const {
	projectionBounds.Clear();
	const int n = winding.GetNumPoints();
	if (n < 1) {
		return false;
	}
	axWorkScope scope;
	axVec3 *const local = AX_WORK_ARRAY(scope, axVec3, n);
	int *const bits = AX_WORK_ARRAY(scope, int, n);
	for (int i = 0; i < n; i++) {
		local[i] = ToLocal(winding[i].ToVec3());
	}
	// Every other edge sets the side bits of both its ends; the edges between
	// them use those bits.
	int culled = -1;
	int outside = 0;
	// With 5 points this takes edges 0-1, 2-3 and 4-0, and the second loop 1-2 and 3-4. Point 0 is
	// then set twice, to the same bits. With 4 points the loops take two edges each.
	for (int i = 0; i < n; i += 2) {
		const int j = (i + 1) % n;
		AddLocalLineSetCull(local[i], local[j], bits[i], bits[j], projectionBounds);
		culled &= bits[i] & bits[j];
		outside |= bits[i] | bits[j];
	}
	if (culled) {
		return false;
	}
	if (!outside) {
		return true;
	}
	// Runs after the first loop because it needs the bits of both ends. These edges add only their
	// side crossings, as their ends are already in.
	for (int i = 1; i < n; i += 2) {
		const int j = (i + 1) % n;
		AddLocalLineUseCull(local[i], local[j], bits[i], bits[j], projectionBounds);
	}
	if (!SingleSide(outside)) {
		axPlane plane;
		winding.GetPlane(plane);
		for (const axCornerRay &c : cornerRays) {
			float scale;
			// A winding is flat, so a corner edge meets it at one depth, not over a range. The
			// test is in world space and accepts only hits ahead of the origin.
			if ((outside & c.bits) == c.bits && winding.IntersectRay(plane, origin, EdgeRay(c.y, c.z), scale, false) &&
				scale >= 0.0f) {
				AddCornerPoint(*this, c, scale, projectionBounds);
			}
		}
	}
	return true;
}

void axFrustum::ClipEdgesToBox(const axBox &box, float fractions[4], int clipFaces[4]) const {
	const axVec3 o = InBoxAxes(box, origin - box.center);
	const float signLeft[4] = { 1.0f, -1.0f, -1.0f, 1.0f };
	const float signUp[4] = { 1.0f, 1.0f, -1.0f, -1.0f };
	// The least fraction, one unit past the near plane: dNear 7 and dFar 128 give 8 / 128 =
	// 0.0625.
	const float nearest = (dNear + 1.0f) * invFar;
	for (int k = 0; k < 4; k++) {
		const axVec3 r = InBoxAxes(box, EdgeRay(signLeft[k], signUp[k]));
		float fraction = axMath::INFINITY_VALUE;
		int face = 0;
		for (int i = 0; i < 3; i++) {
			// An edge parallel to a pair of faces never leaves through them.
			if (r[i] == 0.0f) {
				continue;
			}
			const bool positive = !SignBit(r[i]);
			// For each axis only the face the ray heads towards can be the exit; the nearest of
			// the three is where the edge leaves.
			const float t = ((positive ? box.extents[i] : -box.extents[i]) - o[i]) / r[i];
			if (i == 0 || t < fraction) {
				fraction = t;
				// Each axis has two bits, the lower for its negative face: for axis 1 that is 4
				// for -y and 8 for +y.
				face = positive ? 2 << (2 * i) : 1 << (2 * i);
			}
		}
		// When the fraction is raised to the least one, the face stays the one found above.
		fractions[k] = std::max(fraction, nearest);
		clipFaces[k] = face;
	}
}

// The cut is decided in this frustum's space and applied to the same two points in the other
// space. The fraction carries over because both arrays describe the same segment. Near and far
// planes play no part.
bool axFrustum::ClipLineToSides(const axVec3 localPoints1[8], const axVec3 localPoints2[8], int i1, int i2,
								axVec3 &start, axVec3 &end, int &startClip, int &endClip) const {
	const axVec3 &s = localPoints1[i1];
	const axVec3 &e = localPoints1[i2];
	startClip = endClip = -1;
	float scale1 = axMath::INFINITY_VALUE;
	float scale2 = -axMath::INFINITY_VALUE;
	float d1[4], d2[4];
	SideValues(*this, s, d1);
	SideValues(*this, e, d2);
	int startCull = 0;
	int endCull = 0;
	for (int i = 0; i < 4; i++) {
		startCull |= SignBit(d1[i]) << i;
		endCull |= SignBit(d2[i]) << i;
		if (d1[i] == 0.0f || SignBit(d1[i]) == SignBit(d2[i])) {
			continue;
		}
		const float f = d1[i] / (d1[i] - d2[i]);
		const float x = s.x + f * (e.x - s.x);
		if (x < 0.0f) {
			continue;
		}
		const bool within = i < 2 ? std::fabs(s.z + f * (e.z - s.z)) <= x * (invFar * dUp)
								  : std::fabs(s.y + f * (e.y - s.y)) <= x * (invFar * dLeft);
		if (!within) {
			continue;
		}
		// A lone crossing becomes both the first and the last, so both clips name its side until
		// the ends are sorted out below.
		if (f < scale1) {
			scale1 = f;
			startClip = i;
		}
		if (f > scale2) {
			scale2 = f;
			endClip = i;
		}
	}
	const axVec3 &s2 = localPoints2[i1];
	const axVec3 &e2 = localPoints2[i2];
	if (!startCull && !endCull) {
		start = s2;
		end = e2;
		return true;
	}
	// At least one end is outside and no crossing was accepted, so no part of the segment is kept.
	if (scale1 > scale2) {
		return false;
	}
	if (startCull) {
		start = s2 + (e2 - s2) * scale1;
	} else {
		start = s2;
		// The start is inside and uncut, so the side recorded above was really where the segment
		// leaves. For a start inside and an end beyond +y, startClip goes back to -1 and endClip
		// stays 0.
		startClip = -1;
	}
	if (endCull) {
		end = s2 + (e2 - s2) * scale2;
	} else {
		end = e2;
		endClip = -1;
	}
	return true;
}

// Joins a point cut on one side of the other frustum to the two far corners bounding that side.
// Only the crossings with this frustum's sides are added, so the corners and the point need to
// have been added before.
void axFrustum::AddLocalCaps(const axVec3 farCorners[4], const int farCull[4], const axVec3 &point, int pointCull,
							 int pointClip, axBounds &projectionBounds) const {
	if (pointClip < 0) {
		return;
	}
	// A cut on side 0 (+y) uses corners 0 and 3, the two on the left of the display order.
	for (const int k : sideCornerPairs[pointClip]) {
		AddLocalLineUseCull(farCorners[k], point, farCull[k], pointCull, projectionBounds);
	}
}

bool axFrustum::ClippedProjectionBounds(const axFrustum &frustum, const axBox &clipBox,
										axBounds &projectionBounds) const {
	if (!frustum.CullPoint(origin)) {
		const float base = origin * axis[0];
		const float c = clipBox.center * axis[0];
		const float r = std::fabs((clipBox.axis[0] * axis[0]) * clipBox.extents[0]) +
						std::fabs((clipBox.axis[1] * axis[0]) * clipBox.extents[1]) +
						std::fabs((clipBox.axis[2] * axis[0]) * clipBox.extents[2]);
		float min, max;
		frustum.AxisProjection(axis[0], min, max);
		// The depth range is the overlap of the frustum's and the box's ranges along the forward
		// axis, taken relative to the origin.
		projectionBounds[0].Set(std::max(min, c - r) - base, -1.0f, -1.0f);
		projectionBounds[1].Set(std::min(max, c + r) - base, 1.0f, 1.0f);
		return true;
	}

	projectionBounds.Clear();
	float fractions[4];
	int clipFaces[4];
	frustum.ClipEdgesToBox(clipBox, fractions, clipFaces);
	const int usedFaces = clipFaces[0] | clipFaces[1] | clipFaces[2] | clipFaces[3];

	const axFrustum local = LocalFrustum(frustum);
	axVec3 clipped[8];
	// The fractions were found in world space but count along the edges, so they hold for the
	// local copy too.
	local.ToClippedPoints(fractions, clipped);
	int bits[8];
	for (int i = 0; i < 4; i++) {
		AddLocalLineSetCull(clipped[i], clipped[i + 4], bits[i], bits[i + 4], projectionBounds);
	}
	int outside = 0;
	for (const int b : bits) {
		outside |= b;
	}
	// Nonzero when the four near corners share a side they are beyond; their edges then stay
	// outside and are skipped below.
	const int nearCull = bits[0] & bits[1] & bits[2] & bits[3];
	const int farCull = bits[4] & bits[5] & bits[6] & bits[7];

	if (outside) {
		for (int i = 0; i < 4; i++) {
			const int j = (i + 1) & 3;
			if (!nearCull && local.dNear > 0.0f) {
				AddLocalLineUseCull(clipped[i], clipped[j], bits[i], bits[j], projectionBounds);
			}
			if (!farCull) {
				AddLocalLineUseCull(clipped[4 + i], clipped[4 + j], bits[4 + i], bits[4 + j], projectionBounds);
			}
		}
	}

	// The edges of the clip box inside the other frustum's sides.
	const bool allSameFace = clipFaces[0] == clipFaces[1] && clipFaces[1] == clipFaces[2] &&
							 clipFaces[2] == clipFaces[3];
	// When the four edges leave through the same face, the cut end is flat and its corners
	// describe it fully. With different faces, box edges run across the cut end and have to be
	// added.
	if (!(farCull && !(nearCull & farCull)) && !allSameFace) {
		axVec3 corners[8];
		clipBox.ToPoints(corners);
		axVec3 inOther[8], inThis[8];
		int cornerBits[8];
		const float leftScale = frustum.invFar * frustum.dLeft;
		const float upScale = frustum.invFar * frustum.dUp;
		for (int k = 0; k < 8; k++) {
			inOther[k] = frustum.ToLocal(corners[k]);
			inThis[k] = ToLocal(corners[k]);
			const axVec3 &p = inOther[k];
			if (!(boxCornerFaces[k] & usedFaces) || p.x <= 0.0f) {
				// The full mask drops an edge whose other end has any bit at all, but an edge to a
				// corner inside the sides is still clipped.
				cornerBits[k] = 15;
				continue;
			}
			cornerBits[k] = 0;
			if (std::fabs(p.y) > p.x * leftScale) {
				cornerBits[k] |= SignBit(p.y) ? 2 : 1;
			}
			if (std::fabs(p.z) > p.x * upScale) {
				cornerBits[k] |= SignBit(p.z) ? 8 : 4;
			}
		}
		for (const int *edge : boxEdges) {
			if (cornerBits[edge[0]] & cornerBits[edge[1]]) {
				continue;
			}
			axVec3 start, end;
			int startClip, endClip;
			// The other frustum does the clipping in its own space and hands the piece back in
			// this one's, ready for the projection.
			if (!frustum.ClipLineToSides(inOther, inThis, edge[0], edge[1], start, end, startClip, endClip)) {
				continue;
			}
			int startCull, endCull;
			AddLocalLineSetCull(start, end, startCull, endCull, projectionBounds);
			// Must follow the line above, which sets startCull and endCull.
			AddLocalCaps(clipped + 4, bits + 4, start, startCull, startClip, projectionBounds);
			AddLocalCaps(clipped + 4, bits + 4, end, endCull, endClip, projectionBounds);
			// Box edges can reach beyond sides that the clipped corners do not, which may bring
			// further corner edges into the test below.
			outside |= startCull | endCull;
		}
	}

	if (outside && !SingleSide(outside)) {
		const axVec3 start = frustum.ToLocal(origin);
		const axVec3 boxStart = InBoxAxes(clipBox, origin - clipBox.center);
		const axBounds boxBounds(-clipBox.extents, clipBox.extents);
		for (const axCornerRay &c : cornerRays) {
			if ((outside & c.bits) != c.bits) {
				continue;
			}
			const axVec3 ray = EdgeRay(c.y, c.z);
			float scale1, scale2;
			frustum.LocalRayIntersection(start, frustum.DirToLocal(ray), scale1, scale2);
			if (scale1 > scale2 || scale1 < 0.0f) {
				continue;
			}
			float t1, t2;
			RayBoundsScales(boxBounds, boxStart, InBoxAxes(clipBox, ray), t1, t2);
			// Both ranges are fractions of the same ray and can be compared directly. The box only
			// decides whether the edge counts; the depths added are those of the other frustum's
			// range.
			if (t1 <= t2 && scale1 < t2 && t1 < scale2) {
				AddCornerPoint(*this, c, scale1, projectionBounds);
				AddCornerPoint(*this, c, scale2, projectionBounds);
			}
		}
	}
	return true;
}
