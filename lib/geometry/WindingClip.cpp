// Cutting windings by planes, removing equal and colinear points, merging
// across a shared edge and growing convex hulls.
#include <cstring>

#include "framework/Common.h"
#include "lib/core/WorkMemory.h"
#include "lib/geometry/Winding.h"

// Cutting windings by planes, merging them and growing hulls.

namespace {

// Cuts, cleans, joins and grows windings, which are closed loops of points. Each cutting method
// first has ClassifyPoints measure the points against the plane, then walks the loop and lets
// EdgeSplitPoint make a point wherever an edge passes from one side to the other. The two hull
// methods pair FindVisibleChain with ReplaceVisibleChain in the same way. Results are gathered in
// scratch memory or a new winding and written back at the end, and the hull code relies on points
// running clockwise about the normal.
const float MERGE_EDGE_EPSILON = 0.1f;
// In MergeAcrossEdge a corner further out than this is concave and refuses the merge, one further
// in than its negative is a real corner, and anything between counts as straight.
const float MERGE_CONTINUOUS_EPSILON = 0.005f;

// How many points lie in front of and behind the plane.
struct axPointCounts {
	int front;
	int back;
};

// Plane distances and sides of every point, the first repeated after the
// last so that each point's successor is the next entry.
axPointCounts ClassifyPoints(const axWinding &w, const axPlane &plane, float epsilon, float *dists, int *sides) {
	// Counted in registers: a count in memory per point stalls the loop.
	int front = 0;
	int back = 0;
	const int n = w.GetNumPoints();
	for (int i = 0; i < n; i++) {
		const float d = plane.Distance(w[i].ToVec3());
		dists[i] = d;
		if (d > epsilon) {
			sides[i] = axPlane::SIDE_FRONT;
			front++;
		} else if (d < -epsilon) {
			sides[i] = axPlane::SIDE_BACK;
			back++;
		} else {
			sides[i] = axPlane::SIDE_ON;
		}
	}
	if (n > 0) {
		// The repeated entry lets a walk read sides[i + 1] on the last edge without wrapping, so
		// both arrays need room for n + 1 entries.
		dists[n] = dists[0];
		sides[n] = sides[0];
	}
	return { front, back };
}

// The point where the edge from a to b meets the plane, interpolated from a;
// a coordinate along an axial normal lands exactly on the plane.
axVec5 EdgeSplitPoint(const axVec5 &a, const axVec5 &b, float distA, float distB, const axPlane &plane) {
	// Callers pass only edges with one end in front and the other behind, so the distances differ
	// in sign and the divisor is not zero. Distances 3 and -1 give t = 0.75, three quarters of the
	// way from a to b.
	const float t = distA / (distA - distB);
	axVec5 mid;
	for (int j = 0; j < 5; j++) {
		mid[j] = a[j] + t * (b[j] - a[j]);
	}
	for (int j = 0; j < 3; j++) {
		// Interpolation can round off the plane. For the normal (0, 0, 1) and d = -8 the z
		// coordinate is set to exactly 8.
		if (plane[j] == 1.0f) {
			mid[j] = -plane.d;
		} else if (plane[j] == -1.0f) {
			mid[j] = plane.d;
		}
	}
	return mid;
}

}

// Keeps the part in front of the plane. The points change only on the CLIPPED path, and EMPTIED
// leaves them as they were: Clip and ClipInPlace each decide what an emptied winding becomes.
axWinding::ClipResult axWinding::ClipPoints(const axPlane &plane, float epsilon, bool keepOn) {
	axWorkScope scope;
	float *const dists = AX_WORK_ARRAY(scope, float, numPoints + 4);
	int *const sides = AX_WORK_ARRAY(scope, int, numPoints + 4);
	const auto [front, back] = ClassifyPoints(*this, plane, epsilon, dists, sides);

	// Only keepOn saves a winding that lies wholly in the plane; without it the next test finds no
	// front points and reports it emptied.
	if (keepOn && front == 0 && back == 0) {
		return ClipResult::KEPT;
	}
	if (front == 0) {
		return ClipResult::EMPTIED;
	}
	if (back == 0) {
		return ClipResult::KEPT;
	}

	// Cutting a convex winding adds two points at most. A winding that would outgrow this limit is
	// left uncut and reported as KEPT.
	const int maxPoints = numPoints + 4;
	axVec5 *const newPoints = AX_WORK_ARRAY(scope, axVec5, maxPoints);
	int count = 0;
	for (int i = 0; i < numPoints; i++) {
		if (count >= maxPoints) {
			return ClipResult::KEPT;
		}
		if (sides[i] == axPlane::SIDE_ON) {
			newPoints[count++] = p[i];
			continue;
		}
		if (sides[i] == axPlane::SIDE_FRONT) {
			newPoints[count++] = p[i];
		}
		// An edge needs a new point only when it runs from front to back or back to front. A next
		// point on the plane is itself the crossing and is added on its own turn. A square with
		// two corners on each side yields two front corners and two crossings, four points.
		if (sides[i + 1] == axPlane::SIDE_ON || sides[i + 1] == sides[i]) {
			continue;
		}
		if (count >= maxPoints) {
			return ClipResult::KEPT;
		}
		newPoints[count++] = EdgeSplitPoint(p[i], p[(i + 1) % numPoints], dists[i], dists[i + 1], plane);
	}

	// The result is already complete in newPoints, so the old points need not survive the
	// reallocation.
	if (count > allocedSize && !ReAllocate(count, false)) {
		return ClipResult::KEPT;
	}
	numPoints = count;
	std::memcpy(p, newPoints, static_cast<size_t>(count) * sizeof(p[0]));
	return ClipResult::CLIPPED;
}

// May delete the winding it is called on, so the object must come from new and the caller must go
// on with the returned pointer, which is null when nothing is left.
axWinding *axWinding::Clip(const axPlane &plane, float epsilon, bool keepOn) {
	if (numPoints == 0 || ClipPoints(plane, epsilon, keepOn) == ClipResult::EMPTIED) {
		delete this;
		return nullptr;
	}
	return this;
}

// For windings that must not be deleted: an emptied one stays alive with no points and the result
// is false.
bool axWinding::ClipInPlace(const axPlane &plane, float epsilon, bool keepOn) {
	if (ClipPoints(plane, epsilon, keepOn) == ClipResult::EMPTIED) {
		numPoints = 0;
		return false;
	}
	return true;
}

// Leaves this winding alone and hands out new ones that the caller owns. SIDE_CROSS sets both
// pointers; SIDE_FRONT and SIDE_BACK set just the matching one and leave the other null.
axPlaneSide axWinding::Split(const axPlane &plane, float epsilon, axWinding **front, axWinding **back) const {
	axWorkScope scope;
	float *const dists = AX_WORK_ARRAY(scope, float, numPoints + 4);
	int *const sides = AX_WORK_ARRAY(scope, int, numPoints + 4);
	const auto [numFront, numBack] = ClassifyPoints(*this, plane, epsilon, dists, sides);
	*front = *back = nullptr;

	if (numFront == 0 && numBack == 0) {
		// In the plane: the side the winding faces decides.
		axPlane windingPlane;
		GetPlane(windingPlane);
		// A winding of fewer than three points has no facing and goes to the back, as does one
		// that faces against the plane.
		if (numPoints >= 3 && windingPlane.Normal() * plane.Normal() > 0.0f) {
			*front = Copy();
			return axPlane::SIDE_FRONT;
		}
		*back = Copy();
		return axPlane::SIDE_BACK;
	}
	if (numFront == 0) {
		*back = Copy();
		return axPlane::SIDE_BACK;
	}
	if (numBack == 0) {
		*front = Copy();
		return axPlane::SIDE_FRONT;
	}

	const int maxPoints = numPoints + 4;
	axWinding *f = new axWinding(maxPoints);
	axWinding *b = new axWinding(maxPoints);
	// Only a non-convex winding can need more points than that.
	auto add = [&](axWinding *w, const axVec5 &v) {
		if (w->numPoints >= maxPoints) {
			delete f;
			delete b;
			axLib::common->FatalError("axWinding::Split: points exceeded estimate.");
		}
		w->p[w->numPoints++] = v;
	};
	for (int i = 0; i < numPoints; i++) {
		const axVec5 &p1 = p[i];
		if (sides[i] == axPlane::SIDE_ON) {
			add(f, p1);
			add(b, p1);
			continue;
		}
		add(sides[i] == axPlane::SIDE_FRONT ? f : b, p1);
		if (sides[i + 1] == axPlane::SIDE_ON || sides[i + 1] == sides[i]) {
			continue;
		}
		// Always from the front point toward the back one, so the neighbour
		// that walks this edge the other way computes the same point.
		const axVec5 &p2 = p[(i + 1) % numPoints];
		const axVec5 mid = sides[i] == axPlane::SIDE_FRONT
							   ? EdgeSplitPoint(p1, p2, dists[i], dists[i + 1], plane)
							   : EdgeSplitPoint(p2, p1, dists[i + 1], dists[i], plane);
		// Both halves take the identical point, so they meet along the cut without a gap.
		add(f, mid);
		add(b, mid);
	}
	*front = f;
	*back = b;
	return axPlane::SIDE_CROSS;
}

// Keeps the front part in this winding and writes the back part to back, which must be another
// winding because its count is cleared before the points are read. Only SIDE_CROSS changes this
// winding; the results for an uncut winding leave back untouched too, so on SIDE_BACK the caller
// still finds the whole winding here.
axPlaneSide axFixedWinding::Split(axWinding *back, const axPlane &plane, float epsilon) {
	if (numPoints == 0) {
		return axPlane::SIDE_ON;
	}
	float dists[MAX_POINTS_ON_WINDING + 1];
	int sides[MAX_POINTS_ON_WINDING + 1];
	const auto [numFront, numBack] = ClassifyPoints(*this, plane, epsilon, dists, sides);
	if (numBack == 0) {
		return numFront == 0 ? axPlane::SIDE_ON : axPlane::SIDE_FRONT;
	}
	if (numFront == 0) {
		return axPlane::SIDE_BACK;
	}

	back->SetNumPoints(0);
	axFixedWinding out;
	for (int i = 0; i < numPoints; i++) {
		const axVec5 &p1 = p[i];
		// Room is checked in both pieces before each add. If either cannot grow, the split is
		// given up with this winding still whole, as the front piece is built in out, while back
		// may already hold some points.
		if (!out.EnsureAlloced(out.numPoints + 1, true) || !back->EnsureAlloced(back->GetNumPoints() + 1, true)) {
			return axPlane::SIDE_FRONT;
		}
		if (sides[i] == axPlane::SIDE_ON) {
			out.p[out.numPoints++] = p1;
			back->AddPoint(p1);
			continue;
		}
		if (sides[i] == axPlane::SIDE_FRONT) {
			out.p[out.numPoints++] = p1;
		} else {
			back->AddPoint(p1);
		}
		if (sides[i + 1] == axPlane::SIDE_ON || sides[i + 1] == sides[i]) {
			continue;
		}
		if (!out.EnsureAlloced(out.numPoints + 1, true) || !back->EnsureAlloced(back->GetNumPoints() + 1, true)) {
			return axPlane::SIDE_FRONT;
		}
		const axVec5 mid = EdgeSplitPoint(p1, p[(i + 1) % numPoints], dists[i], dists[i + 1], plane);
		out.p[out.numPoints++] = mid;
		back->AddPoint(mid);
	}
	*this = out;
	return axPlane::SIDE_CROSS;
}

void axWinding::RemoveEqualPoints(float epsilon) {
	const float epsilonSqr = epsilon * epsilon;
	// The index stays put after a removal, because the following point has moved into the slot and
	// must be tested against the same predecessor. The first point is compared with the last.
	for (int i = 0; i < numPoints;) {
		const axVec3 prev = p[(i + numPoints - 1) % numPoints].ToVec3();
		// The comparison is strict, so an epsilon of 0 removes nothing. With a larger one, a
		// single remaining point is its own predecessor and is removed as well.
		if ((p[i].ToVec3() - prev).LengthSqr() < epsilonSqr) {
			removePoint(i);
		} else {
			i++;
		}
	}
}

void axWinding::RemoveColinearPoints(const axVec3 &normal, float epsilon) {
	if (numPoints <= 3) {
		return;
	}
	for (int i = 0; i < numPoints;) {
		const axVec3 prev = p[(i + numPoints - 1) % numPoints].ToVec3();
		const axVec3 next = p[(i + 1) % numPoints].ToVec3();
		const axVec3 cur = p[i].ToVec3();
		axVec3 edgeNormal = (cur - prev).Cross(normal);
		edgeNormal.Normalize();
		// The edge normal lies in the winding's plane, square to the edge from prev to cur, so the
		// difference is how far next strays from that line. For (0, 0), (4, 0) and (8, 0.05) it is
		// 0.05, and an epsilon of 0.1 drops the middle point.
		if (std::fabs(edgeNormal * next - edgeNormal * cur) <= epsilon) {
			removePoint(i);
		} else {
			i++;
		}
	}
}

namespace {

// Marks the hull edges that the point sees from outside (or nearly on) and
// finds the first corner where the seen chain begins; -1 when the point is
// not outside or no chain begins. hullDirs are the outward edge normals.
int FindVisibleChain(const axVec5 *hull, int n, const axVec3 *hullDirs, const axVec3 &point, float epsilon,
					 bool *hullSide) {
	bool outside = false;
	for (int j = 0; j < n; j++) {
		const float d = (point - hull[j].ToVec3()) * hullDirs[j];
		if (d >= epsilon) {
			outside = true;
		}
		// Being outside takes at least epsilon on some edge, but an edge counts as seen from
		// -epsilon on. An edge almost in line with the point is thus absorbed instead of leaving a
		// nearly straight corner.
		hullSide[j] = d >= -epsilon;
	}
	if (!outside) {
		return -1;
	}
	for (int j = 0; j < n; j++) {
		if (!hullSide[j] && hullSide[(j + 1) % n]) {
			return j;
		}
	}
	return -1;
}

// The hull with the point put in place of the corners between seen edges.
int ReplaceVisibleChain(const axVec5 *hull, int n, const bool *hullSide, int j, const axVec5 &point,
						axVec5 *newHull) {
	int count = 0;
	newHull[count++] = point;
	// Starting at the corner where the seen chain begins keeps the loop order. On a square with
	// only edge 1 seen, j is 0 and the result is the point, then corners 2, 3, 0, 1. With edges 1
	// and 2 seen, corner 2 lies between them and drops out.
	const int first = j + 1;
	for (int k = 0; k < n; k++) {
		if (hullSide[(first + k) % n] && hullSide[(first + k + 1) % n]) {
			continue;
		}
		newHull[count++] = hull[(first + k + 1) % n];
	}
	return count;
}

}

void axWinding::ExtendConvexHull(const axWinding *other, const axVec3 &normal, float epsilon) {
	if (!other) {
		return;
	}
	// Each added point grows the hull by one corner at most, so this bounds the winding and the
	// scratch arrays for the whole loop.
	const int maxPoints = numPoints + other->numPoints;
	if (!EnsureAlloced(maxPoints, true)) {
		return;
	}
	axWorkScope scope;
	axVec5 *const newHull = AX_WORK_ARRAY(scope, axVec5, maxPoints);
	axVec3 *const hullDirs = AX_WORK_ARRAY(scope, axVec3, maxPoints);
	bool *const hullSide = AX_WORK_ARRAY(scope, bool, maxPoints);

	for (int i = 0; i < other->numPoints; i++) {
		const axVec3 point = other->p[i].ToVec3();
		// The edge normals are worked out afresh for each point, since the previous one may have
		// changed the hull.
		for (int j = 0; j < numPoints; j++) {
			axVec3 dir = p[(j + 1) % numPoints].ToVec3() - p[j].ToVec3();
			dir.Normalize();
			// Points outward only for a clockwise winding: with the normal along +z, an edge going
			// along +y gives -x, and the inside lies toward +x.
			hullDirs[j] = normal.Cross(dir);
		}
		const int j = FindVisibleChain(p, numPoints, hullDirs, point, epsilon, hullSide);
		if (j < 0) {
			continue;
		}
		numPoints = ReplaceVisibleChain(p, numPoints, hullSide, j, other->p[i], newHull);
		std::memcpy(p, newHull, static_cast<size_t>(numPoints) * sizeof(p[0]));
	}
}

// Can start from an empty winding: the first three points are placed by hand, and from then on the
// point is handled as a hull extension.
void axWinding::ExtendConvexHull(const axVec3 &point, const axVec3 &normal, float epsilon) {
	if (numPoints < 3) {
		if (!EnsureAlloced(numPoints + 1, true)) {
			return;
		}
		if (numPoints == 0) {
			p[numPoints++] = point;
			return;
		}
		if (numPoints == 1) {
			if (!p[0].ToVec3().Compare(point, epsilon)) {
				p[numPoints++] = point;
			}
			return;
		}
		if (p[0].ToVec3().Compare(point, epsilon) || p[1].ToVec3().Compare(point, epsilon)) {
			return;
		}
		// The third point goes where it keeps the winding clockwise about the normal.
		const axVec3 cross = (point - p[0].ToVec3()).Cross(p[1].ToVec3() - p[0].ToVec3());
		// A point exactly in line with the first two gives no triangle, so the winding stays at
		// two points.
		if (cross.x == 0.0f && cross.y == 0.0f && cross.z == 0.0f) {
			return;
		}
		// With the normal along +z, p[0] at the origin, p[1] at (0, 1, 0) and the point at (1, 0,
		// 0), the product points along +z and the point goes last.
		if (cross * normal > 0.0f) {
			p[2] = point;
		} else {
			p[2] = p[1];
			p[1] = point;
		}
		numPoints = 3;
		return;
	}

	axWorkScope scope;
	axVec5 *const newHull = AX_WORK_ARRAY(scope, axVec5, numPoints + 1);
	axVec3 *const hullDirs = AX_WORK_ARRAY(scope, axVec3, numPoints);
	bool *const hullSide = AX_WORK_ARRAY(scope, bool, numPoints);
	for (int j = 0; j < numPoints; j++) {
		hullDirs[j] = normal.Cross(p[(j + 1) % numPoints].ToVec3() - p[j].ToVec3());
	}
	const int j = FindVisibleChain(p, numPoints, hullDirs, point, epsilon, hullSide);
	if (j < 0) {
		return;
	}
	const int count = ReplaceVisibleChain(p, numPoints, hullSide, j, axVec5(point.x, point.y, point.z, 0.0f, 0.0f),
										  newHull);
	if (!EnsureAlloced(count, false)) {
		return;
	}
	numPoints = count;
	std::memcpy(p, newHull, static_cast<size_t>(count) * sizeof(p[0]));
}

// Returns a new winding owned by the caller, or null when no edge is shared or a joined corner
// would be concave. Neither source changes. With keep set, corners that became straight stay in
// the result.
axWinding *axWinding::MergeAcrossEdge(const axWinding *other, const axVec3 &planeNormal, bool keep) const {
	const int n = numPoints;
	const int m = other->numPoints;
	int i = 0;
	int j = 0;
	auto sharedEdge = [&]() {
		for (i = 0; i < n; i++) {
			const axVec3 p1 = p[i].ToVec3();
			const axVec3 p2 = p[(i + 1) % n].ToVec3();
			for (j = 0; j < m; j++) {
				// Neighbours of the same facing walk a shared edge in opposite directions, so the
				// start of one is matched with the end of the other. On success i and j stay at
				// the matching edges for the code below.
				if (p1.Compare(other->p[(j + 1) % m].ToVec3(), MERGE_EDGE_EPSILON) &&
					p2.Compare(other->p[j].ToVec3(), MERGE_EDGE_EPSILON)) {
					return true;
				}
			}
		}
		return false;
	};
	if (!sharedEdge()) {
		return nullptr;
	}

	// Both corners of the shared edge must stay convex.
	const axVec3 p1 = p[i].ToVec3();
	const axVec3 back = p[(i + n - 1) % n].ToVec3();
	axVec3 normal = planeNormal.Cross(p1 - back);
	normal.Normalize();
	// The sign tells on which side of this winding's incoming edge the other winding goes on after
	// p1; positive is outside, which would make the corner concave.
	const float dot1 = (other->p[(j + 2) % m].ToVec3() - p1) * normal;
	if (dot1 > MERGE_CONTINUOUS_EPSILON) {
		return nullptr;
	}
	const bool keep1 = dot1 < -MERGE_CONTINUOUS_EPSILON;

	const axVec3 p2 = p[(i + 1) % n].ToVec3();
	const axVec3 next = p[(i + 2) % n].ToVec3();
	normal = planeNormal.Cross(next - p2);
	normal.Normalize();
	const float dot2 = (other->p[(j + m - 1) % m].ToVec3() - p2) * normal;
	if (dot2 > MERGE_CONTINUOUS_EPSILON) {
		return nullptr;
	}
	const bool keep2 = dot2 < -MERGE_CONTINUOUS_EPSILON;

	axWinding *merged = new axWinding(n + m);
	// Runs from p2 round to the point before p1, and the second loop from p1 to the point before
	// p2, so each shared corner enters once. Two equal squares side by side give 4 points, or 6
	// with keep.
	for (int k = (i + 1) % n; k != i; k = (k + 1) % n) {
		if (k == (i + 1) % n && !keep && !keep2) {
			continue;
		}
		merged->p[merged->numPoints++] = p[k];
	}
	for (int k = (j + 1) % m; k != j; k = (k + 1) % m) {
		if (k == (j + 1) % m && !keep && !keep1) {
			continue;
		}
		merged->p[merged->numPoints++] = other->p[k];
	}
	return merged;
}

// Returns true only if a point was inserted; a point off the plane, off the edges or already at a
// corner changes nothing.
bool axWinding::SplitEdgeAtPoint(const axVec3 &point, const axPlane &plane, float epsilon) {
	if (std::fabs(plane.Distance(point)) > epsilon) {
		return false;
	}
	const axVec3 normal = plane.Normal();
	for (int i = 0; i < numPoints; i++) {
		const axVec3 a = p[i].ToVec3();
		const axVec3 b = p[(i + 1) % numPoints].ToVec3();
		axVec3 edgeNormal = (b - a).Cross(normal);
		edgeNormal.Normalize();
		if (std::fabs(edgeNormal * point - edgeNormal * a) > epsilon) {
			continue;
		}
		// Crossing back with the normal gives the unit direction from a to b, so along and beyond
		// are signed distances past each end.
		const axVec3 edgeDir = normal.Cross(edgeNormal);
		const float along = edgeDir * (point - a);
		if (along <= -epsilon) {
			continue;
		}
		if (std::fabs(along) < epsilon) {
			return false;
		}
		const float beyond = edgeDir * (point - b);
		// On an edge 10 long with the point 4 from a, along is 4 and beyond is -6, so the point
		// goes between the two ends.
		if (beyond <= -epsilon) {
			insertPoint(point, i + 1);
			return true;
		}
		if (std::fabs(beyond) < epsilon) {
			return false;
		}
	}
	return false;
}
