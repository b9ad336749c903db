// A ledge and the volume beside it, and the lookup of ledges by position.

#include "tools/aas/Ledge.h"

#include <algorithm>
#include <cmath>

#include "lib/geometry/Winding.h"

namespace {

// Ledge planes sit exactly on an axis where they nearly do.
axPlane PlaneThrough(const axVec3 &direction, const axVec3 &point) {
	axVec3 normal = direction;
	normal.Normalize();
	normal.FixDegenerateNormal();
	return axPlane(normal.x, normal.y, normal.z, -(normal * point));
}

// The plane across the axis through the point, facing along the axis with
// the sign.
axPlane AxialPlaneThrough(int axis, float sign, const axVec3 &point) {
	axVec3 normal(0.0f, 0.0f, 0.0f);
	normal[axis] = sign;
	return axPlane(normal.x, normal.y, normal.z, -(normal * point));
}

void MovePlaneThrough(axPlane &plane, const axVec3 &point) {
	plane.d = -(plane.Normal() * point);
}

// Points within this of a ledge's stretch of its line: more than the 0.1 of
// the join test across and along the line together.
constexpr float LOOKUP_EPSILON = 2.0f;
constexpr float LOOKUP_CELL_SIZE = 128.0f;

// The ends taken onto the ledge's line, where its first two planes meet:
// ends that joined ledges brought may lie off it, but the points the join
// test takes lie near the stretch between these.
axBounds LineBounds(const axLedge &ledge) {
	auto onLine = [&ledge](const axVec3 &p) {
		return p - ledge.planes[0].Normal() * ledge.planes[0].Distance(p) -
			   ledge.planes[1].Normal() * ledge.planes[1].Distance(p);
	};
	axBounds bounds(onLine(ledge.start));
	bounds.AddPoint(onLine(ledge.end));
	return bounds;
}

} // namespace

axLedge::axLedge() : node(nullptr), numExpandedPlanes(0), numSplitPlanes(0), numPlanes(0) {}

axLedge::axLedge(const axVec3 &s, const axVec3 &e, const axVec3 &gravityDir, axBrushBSPNode *leaf)
	: start(s), end(e), node(leaf), numExpandedPlanes(0), numSplitPlanes(0), numPlanes(4) {
	planes[0] = PlaneThrough((s - e).Cross(gravityDir), s);
	planes[1] = PlaneThrough((s - e).Cross(planes[0].Normal()), s);
	planes[2] = PlaneThrough(s - e, s);
	planes[3] = PlaneThrough(e - s, e);
}

void axLedge::AddPoint(const axVec3 &point) {
	if (planes[2].Distance(point) > 0.0f) {
		start = point;
		MovePlaneThrough(planes[2], point);
	}
	if (planes[3].Distance(point) > 0.0f) {
		end = point;
		MovePlaneThrough(planes[3], point);
	}
}

bool axLedge::PointBetweenEnds(const axVec3 &point) const {
	return planes[2].Distance(point) < 0.1f && planes[3].Distance(point) < 0.1f;
}

void axLedge::BuildVolumePlanes(const axVec3 &gravityDir) {
	const axVec3 s = start;
	const axVec3 e = end;
	const float ex = std::fabs(s.x - e.x);
	const float ey = std::fabs(s.y - e.y);
	const int mainAxis = ex < ey ? 1 : 0;
	const int otherAxis = mainAxis ^ 1;

	planes[0] = PlaneThrough((s - e).Cross(gravityDir), s);
	// Across an axis the plane through each end faces away from the other
	// end; ends level on it face the positive axis at the start.
	auto ends = [&](int axis, int first) {
		planes[first] = AxialPlaneThrough(axis, s[axis] >= e[axis] ? 1.0f : -1.0f, s);
		planes[first + 1] = AxialPlaneThrough(axis, e[axis] > s[axis] ? 1.0f : -1.0f, e);
	};
	ends(mainAxis, 1);
	numExpandedPlanes = 3;
	int k = 3;
	if ((otherAxis == 0 ? ex : ey) > 0.01f) {
		ends(otherAxis, 3);
		numExpandedPlanes = 5;
		k = 5;
	}
	planes[k] = -planes[0];
	numSplitPlanes = k + 1;
	planes[k + 1] = PlaneThrough((s - e).Cross(planes[0].Normal()), s);
	planes[k + 2] = -planes[k + 1];
	numPlanes = k + 3;
}

void axLedge::ExpandForBox(const axBounds &bounds, float stepHeight) {
	for (int i = 0; i < numExpandedPlanes; i++) {
		for (int axis = 0; axis < 3; axis++) {
			const float n = planes[i][axis];
			planes[i].d += n * (n > 0.0f ? bounds[0][axis] : bounds[1][axis]);
		}
	}
	planes[numSplitPlanes].d -= stepHeight;
	planes[numSplitPlanes + 1].d -= 1.0f;
}

axWinding *axLedge::ChopWinding(const axWinding *winding) const {
	axWinding *w = winding->Copy();
	for (int i = 0; i < numPlanes && w; i++) {
		w = w->Clip(-planes[i], 0.1f, true);
	}
	return w;
}

axLedgeLookup::axLedgeLookup() : index(LOOKUP_CELL_SIZE, 3) {}

void axLedgeLookup::Candidates(const axVec3 &p1, const axVec3 &p2, std::vector<int> &positions) {
	positions.clear();
	for (const axVec3 *p : {&p1, &p2}) {
		index.Near(axBounds(*p), LOOKUP_EPSILON, found);
		for (int id : found) {
			positions.push_back(static_cast<int>(std::lower_bound(ids.begin(), ids.end(), id) - ids.begin()));
		}
	}
	std::sort(positions.begin(), positions.end());
	positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
}

void axLedgeLookup::Append(const axLedge &ledge) {
	ids.push_back(index.Add(LineBounds(ledge)));
}

void axLedgeLookup::Grew(int position, const axLedge &ledge) {
	index.Update(ids[position], LineBounds(ledge));
}

void axLedgeLookup::Remove(int position) {
	index.Remove(ids[position]);
	ids.erase(ids.begin() + position);
}
