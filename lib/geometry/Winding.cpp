// axWinding's storage and measures: copies, reversal, the base winding of a
// plane, area, centre, bounds, plane, sides and ray hits.
#include "lib/geometry/Winding.h"

#include <algorithm>
#include <cstring>

#include "framework/Common.h"

namespace {

// Base winding half-size and the world coordinate limit.
const float BASE_WINDING_SIZE = 262144.0f;
// Half of BASE_WINDING_SIZE, so a base winding that has not been clipped reaches past it and
// counts as huge in IsHuge.
const float WORLD_LIMIT = 131072.0f;
// Check uses this one tolerance three ways: distance off the plane, shortest allowed edge, and how
// far a point may lie outside another edge.
const float CHECK_EPSILON = 0.1f;
const float CHECK_MIN_AREA = 1.0f;
const float TINY_EDGE_LENGTH = 0.2f;
const float CONCAVE_EPSILON = 0.2f;
// Compared with the difference of two plane distances, not with an angle.
const float PARALLEL_EPSILON = 0.0001f;

}

axWinding::axWinding(const axVec3 *verts, int n) : axWinding() {
	if (n > 0 && ReAllocate(n, false)) {
		for (int i = 0; i < n; i++) {
			p[i] = verts[i];
		}
		numPoints = n;
	}
}

// Delegating first gives the assignment a null pointer and zero capacity to start from; without it
// EnsureAlloced would read unset members.
axWinding::axWinding(const axWinding &other) : axWinding() {
	*this = other;
}

// Old points need not survive, hence keep is false. When the target cannot hold the source, as
// with more than 64 points into an axFixedWinding, it keeps its former contents.
axWinding &axWinding::operator=(const axWinding &other) {
	if (this != &other && EnsureAlloced(other.numPoints, false)) {
		for (int i = 0; i < other.numPoints; i++) {
			p[i] = other.p[i];
		}
		numPoints = other.numPoints;
	}
	return *this;
}

// ~axFixedWinding sets p to null before this runs, so its inline array never reaches delete[].
axWinding::~axWinding() {
	delete[] p;
}

// Capacity must drop to zero along with the pointer, or the next EnsureAlloced would accept a null
// array as large enough.
void axWinding::Clear() {
	numPoints = 0;
	delete[] p;
	p = nullptr;
	allocedSize = 0;
}

// A request for 5 points allocates (5 + 3) & ~3 = 8; zero or less releases the storage. Without
// keep the old points are dropped, yet numPoints still counts them up to the new size, so the
// caller has to write the points and set the count itself.
bool axWinding::ReAllocate(int n, bool keep) {
	const int size = n > 0 ? (n + 3) & ~3 : 0;
	axVec5 *old = p;
	p = size > 0 ? new axVec5[size] : nullptr;
	// A smaller capacity holds only the points that fit.
	if (numPoints > size) {
		numPoints = size;
	}
	if (old && keep) {
		for (int i = 0; i < numPoints; i++) {
			p[i] = old[i];
		}
	}
	delete[] old;
	allocedSize = size;
	return true;
}

// Reached through EnsureAlloced only when more than the inline capacity is asked for. Callers must
// test the result, since p cannot grow.
bool axFixedWinding::ReAllocate(int n, bool) {
	if (n > MAX_POINTS_ON_WINDING) {
		axLib::common->Printf("WARNING: axFixedWinding -> MAX_POINTS_ON_WINDING overflowed\n");
		return false;
	}
	return true;
}

// The result is a plain heap axWinding even when this is an axFixedWinding, so it can grow past 64
// points.
axWinding *axWinding::Copy() const {
	return new axWinding(*this);
}

axWinding *axWinding::Reverse() const {
	axWinding *w = new axWinding(numPoints);
	for (int i = 0; i < numPoints; i++) {
		w->p[i] = p[numPoints - 1 - i];
	}
	w->numPoints = numPoints;
	return w;
}

// Reversing the order turns the facing round, so GetPlane then yields the opposite normal. With an
// odd count the middle point stays put: 5 points swap 0 with 4 and 1 with 3.
void axWinding::ReverseSelf() {
	for (int i = 0; i < numPoints / 2; i++) {
		std::swap(p[i], p[numPoints - 1 - i]);
	}
}

// The normal must have unit length, as it places the centre and scales vright. vup is the normal's
// horizontal part turned a quarter, hence perpendicular to it; a vertical normal has no such part,
// so the x axis stands in and InvSqrt never sees zero.
void axWinding::BaseForPlane(const axVec3 &normal, float dist) {
	const axVec3 org = normal * dist;
	axVec3 vup;
	const float d = normal.x * normal.x + normal.y * normal.y;
	if (d == 0.0f) {
		vup.Set(1.0f, 0.0f, 0.0f);
	} else {
		const float inv = axMath::InvSqrt(d);
		vup.Set(-normal.y * inv, normal.x * inv, 0.0f);
	}
	axVec3 vright = vup.Cross(normal);
	vup *= BASE_WINDING_SIZE;
	vright *= BASE_WINDING_SIZE;

	EnsureAlloced(4, false);
	numPoints = 4;
	// This corner order runs clockwise seen from the side the normal points to, which GetPlane and
	// PointInside rely on.
	p[0] = org - vright + vup;
	p[1] = org + vright + vup;
	p[2] = org + vright - vup;
	p[3] = org - vright - vup;
}

// A spot equal to numPoints appends.
void axWinding::insertPoint(const axVec3 &point, int spot) {
	if (spot > numPoints) {
		axLib::common->FatalError("axWinding::insertPoint: spot > numPoints");
	}
	if (spot < 0) {
		axLib::common->FatalError("axWinding::insertPoint: spot < 0");
	}
	if (!EnsureAlloced(numPoints + 1, true)) {
		return;
	}
	// Runs from the end down so that no point is overwritten before it has moved.
	for (int i = numPoints; i > spot; i--) {
		p[i] = p[i - 1];
	}
	p[spot] = point;
	numPoints++;
}

void axWinding::removePoint(int index) {
	if (index < 0 || index >= numPoints) {
		axLib::common->FatalError("axWinding::removePoint: point out of range");
	}
	// The ranges overlap, which memmove permits and memcpy does not. Removing index 1 of 5 moves
	// three points down.
	if (index < numPoints - 1) {
		std::memmove(&p[index], &p[index + 1], static_cast<size_t>(numPoints - index - 1) * sizeof(p[0]));
	}
	numPoints--;
}

// Sums a fan of triangles from p[0]; each cross product is twice a triangle's area. A unit square
// adds 1 + 1 and halves to 1. Fewer than three points give 0, and the result does not depend on
// the winding's direction.
float axWinding::GetArea() const {
	float total = 0.0f;
	for (int i = 2; i < numPoints; i++) {
		const axVec3 d1 = p[i - 1].ToVec3() - p[0].ToVec3();
		const axVec3 d2 = p[i].ToVec3() - p[0].ToVec3();
		total += d1.Cross(d2).Length();
	}
	return total * 0.5f;
}

// The mean of the corners, not the centroid of the area: extra points along one edge pull it
// toward that edge.
axVec3 axWinding::GetCenter() const {
	axVec3 center = axVec3::origin;
	if (numPoints == 0) {
		return center;
	}
	for (int i = 0; i < numPoints; i++) {
		center += p[i].ToVec3();
	}
	return center * (1.0f / static_cast<float>(numPoints));
}

float axWinding::GetRadius(const axVec3 &center) const {
	float radiusSqr = 0.0f;
	for (int i = 0; i < numPoints; i++) {
		radiusSqr = std::max(radiusSqr, (p[i].ToVec3() - center).LengthSqr());
	}
	return axMath::Sqrt(radiusSqr);
}

void axWinding::GetPlane(axVec3 &normal, float &dist) const {
	if (numPoints < 3) {
		normal.Zero();
		dist = 0.0f;
		return;
	}
	// The centre of a convex polygon lies off its edges, so the cross product holds up even when
	// the first three corners are in line. Taking v2 before v1 makes the normal face the side from
	// which the points run clockwise.
	const axVec3 center = GetCenter();
	const axVec3 v1 = p[0].ToVec3() - center;
	const axVec3 v2 = p[1].ToVec3() - center;
	normal = v2.Cross(v1);
	normal.Normalize();
	dist = p[0].ToVec3() * normal;
}

void axWinding::GetPlane(axPlane &plane) const {
	if (numPoints < 3) {
		plane.Zero();
		return;
	}
	const axVec3 center = GetCenter();
	const axVec3 v1 = p[0].ToVec3() - center;
	const axVec3 v2 = p[1].ToVec3() - center;
	axVec3 normal = v2.Cross(v1);
	// A degenerate winding keeps its zero normal: snapping would invent an axis.
	if (normal.Normalize() != 0.0f) {
		normal.FixDegenerateNormal();
	}
	plane.SetNormal(normal);
	// Must follow the snapping, because the distance depends on the final normal.
	plane.FitThroughPoint(p[0].ToVec3());
}

void axWinding::GetBounds(axBounds &bounds) const {
	if (numPoints == 0) {
		bounds.Clear();
		return;
	}
	bounds[0] = bounds[1] = p[0].ToVec3();
	for (int i = 1; i < numPoints; i++) {
		bounds.AddPoint(p[i].ToVec3());
	}
}

float axWinding::PlaneDistance(const axPlane &plane) const {
	return PointSetPlaneDistance(numPoints, [&](int i) { return plane.Distance(p[i].ToVec3()); });
}

axPlaneSide axWinding::PlaneSide(const axPlane &plane, float epsilon) const {
	return PointSetPlaneSide(numPoints, epsilon, [&](int i) { return plane.Distance(p[i].ToVec3()); });
}

// normal1 and dist1 describe this winding's plane, normal2 and dist2 the other's; each winding's
// points are tested against the opposite plane.
bool axWinding::IsConcaveWith(const axWinding &other, const axVec3 &normal1, const axVec3 &normal2, float dist1,
							  float dist2) const {
	for (int i = 0; i < numPoints; i++) {
		if (normal2 * p[i].ToVec3() - dist2 > CONCAVE_EPSILON) {
			return true;
		}
	}
	for (int i = 0; i < other.numPoints; i++) {
		if (normal1 * other.p[i].ToVec3() - dist1 > CONCAVE_EPSILON) {
			return true;
		}
	}
	return false;
}

// For clockwise points each edgeNormal points inward. It is not normalized, so epsilon scales with
// edge length: over an edge 10 long, an epsilon of 1 admits points up to 0.1 outside. An empty
// winding contains every point.
bool axWinding::PointInside(const axVec3 &normal, const axVec3 &point, float epsilon) const {
	for (int i = 0; i < numPoints; i++) {
		const axVec3 a = p[i].ToVec3();
		const axVec3 b = p[(i + 1) % numPoints].ToVec3();
		const axVec3 edgeNormal = (b - a).Cross(normal);
		if ((point - a) * edgeNormal < -epsilon) {
			return false;
		}
	}
	return true;
}

bool axWinding::SegmentIntersects(const axPlane &windingPlane, const axVec3 &start, const axVec3 &end,
								  bool backFaceCull) const {
	const float front = windingPlane.Distance(start);
	const float back = windingPlane.Distance(end);
	if (front < 0.0f && back < 0.0f) {
		return false;
	}
	if (front > 0.0f && back > 0.0f) {
		return false;
	}
	if (backFaceCull && front < 0.0f) {
		return false;
	}
	axVec3 mid;
	// The ends are not both in front or both behind here, so nearly equal distances mean both lie
	// almost on the plane. The division would be unstable, and end serves as the hit.
	if (std::fabs(front - back) < PARALLEL_EPSILON) {
		mid = end;
	} else {
		// With front 3 and back -1 the hit lies 3 / 4 of the way along.
		mid = start + (end - start) * (front / (front - back));
	}
	return PointInside(windingPlane.Normal(), mid, 0.0f);
}

bool axWinding::IntersectRay(const axPlane &windingPlane, const axVec3 &start, const axVec3 &dir, float &scale,
							 bool backFaceCull) const {
	scale = 0.0f;
	bool lastSide = false;
	for (int i = 0; i < numPoints; i++) {
		const axVec3 a = p[i].ToVec3();
		const axVec3 b = p[(i + 1) % numPoints].ToVec3();
		const bool side = dir * (start - a).Cross(b - a) > 0.0f;
		if (i > 0 && side != lastSide) {
			return false;
		}
		lastSide = side;
	}
	// Every edge turns the same way about the ray, to one side for a ray
	// that meets the face from behind and to the other from in front.
	if (backFaceCull && (numPoints == 0 || lastSide)) {
		return false;
	}
	// The hit is start + dir * scale: a distance of 8 with k = -2 gives 4. A negative scale means
	// the plane lies behind start, and a ray parallel to the plane leaves scale at 0.
	const float k = windingPlane.Normal() * dir;
	if (k != 0.0f) {
		scale = -windingPlane.Distance(start) / k;
	}
	return true;
}

bool axWinding::IsTiny() const {
	int edges = 0;
	for (int i = 0; i < numPoints; i++) {
		const axVec3 delta = p[(i + 1) % numPoints].ToVec3() - p[i].ToVec3();
		if (delta.Length() > TINY_EDGE_LENGTH) {
			if (++edges == 3) {
				return false;
			}
		}
	}
	return true;
}

bool axWinding::IsHuge() const {
	for (int i = 0; i < numPoints; i++) {
		for (int j = 0; j < 3; j++) {
			if (p[i][j] <= -WORLD_LIMIT || p[i][j] >= WORLD_LIMIT) {
				return true;
			}
		}
	}
	return false;
}

// The tests run from cheap to costly and build on each other: the count and area tests come first
// because GetPlane needs a real polygon to yield a usable normal.
bool axWinding::Check(bool print) const {
	if (numPoints < 3) {
		if (print) {
			axLib::common->Printf("axWinding::Check: only %i points.", numPoints);
		}
		return false;
	}
	const float area = GetArea();
	if (area < CHECK_MIN_AREA) {
		if (print) {
			axLib::common->Printf("axWinding::Check: tiny area: %f", area);
		}
		return false;
	}
	axPlane plane;
	GetPlane(plane);
	for (int i = 0; i < numPoints; i++) {
		const axVec3 p1 = p[i].ToVec3();
		for (int j = 0; j < 3; j++) {
			if (p1[j] >= WORLD_LIMIT || p1[j] <= -WORLD_LIMIT) {
				if (print) {
					axLib::common->Printf("axWinding::Check: point %d outside world %c-axis: %f", i, 'X' + j, p1[j]);
				}
				return false;
			}
		}
		const float d = plane.Distance(p1);
		if (d < -CHECK_EPSILON || d > CHECK_EPSILON) {
			if (print) {
				axLib::common->Printf("axWinding::Check: point %d off plane.", i);
			}
			return false;
		}
		// Rejecting short edges here ensures that edgeNormal below comes from a direction of
		// usable length.
		const axVec3 p2 = p[(i + 1) % numPoints].ToVec3();
		axVec3 dir = p2 - p1;
		if (dir.Length() < CHECK_EPSILON) {
			if (print) {
				axLib::common->Printf("axWinding::Check: edge %d is degenerate.", i);
			}
			return false;
		}
		// Points out of the polygon, the opposite of PointInside's edge normal. Unit length makes
		// CHECK_EPSILON a true distance in the convexity test.
		axVec3 edgeNormal = plane.Normal().Cross(dir);
		edgeNormal.Normalize();
		const float edgeDist = edgeNormal * p1 + CHECK_EPSILON;
		for (int j = 0; j < numPoints; j++) {
			if (j != i && edgeNormal * p[j].ToVec3() > edgeDist) {
				if (print) {
					axLib::common->Printf("axWinding::Check: non-convex.");
				}
				return false;
			}
		}
	}
	return true;
}

void axWinding::Print() const {
	for (int i = 0; i < numPoints; i++) {
		axLib::common->Printf("(%5.1f, %5.1f, %5.1f)\n", p[i].x, p[i].y, p[i].z);
	}
}

float axWinding::TriangleArea(const axVec3 &a, const axVec3 &b, const axVec3 &c) {
	return 0.5f * (b - a).Cross(c - a).Length();
}
