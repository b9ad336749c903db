// Where points and boxes lie in the plane tree, traces through it, and the
// centres and bounds of edges, faces and areas.

#include <cmath>
#include <cstdlib>

#include "framework/Common.h"
#include "framework/aas/AASFileLocal.h"

namespace {

// The plane tree starts at node 1; a file without it is all solid.
constexpr int ROOT_NODE = 1;

} // namespace

// The filter behind the reachable-area searches: one of the wanted flags is enough, while a single
// excluded travel flag rules the area out. With areaFlags 0 no area passes.
bool axAASFileLocal::AreaPasses(int areaNum, int areaFlags, int excludeTravelFlags) const {
	const aasArea_t &area = areas[areaNum];
	return (area.flags & areaFlags) != 0 && (area.travelFlags & excludeTravelFlags) == 0;
}

// Walks down from the root, taking child 0 in front of or on each plane and child 1 behind it. The
// walk stops at the first number that is not positive: -12 returns area 12, and 0 returns 0 for
// solid.
int axAASFileLocal::PointAreaNum(const axVec3 &origin) const {
	if (nodes.Num() <= ROOT_NODE) {
		return 0;
	}
	int nodeNum = ROOT_NODE;
	while (nodeNum > 0) {
		const aasNode_t &node = nodes[nodeNum];
		nodeNum = node.children[planeList[node.planeNum].Distance(origin) >= 0.0f ? 0 : 1];
	}
	return -nodeNum;
}

// Returns the first passing area the box touches in tree order, which need not be the nearest. One
// child is followed in the loop and a call is made only where a plane cuts the box.
int axAASFileLocal::BoundsReachableAreaNum_r(int nodeNum, const axBounds &bounds, int areaFlags,
	int excludeTravelFlags) const {
	while (nodeNum != 0) {
		if (nodeNum < 0) {
			return AreaPasses(-nodeNum, areaFlags, excludeTravelFlags) ? -nodeNum : 0;
		}
		const aasNode_t &node = nodes[nodeNum];
		const int side = bounds.PlaneSide(planeList[node.planeNum], 0.1f);
		if (side == axPlane::SIDE_FRONT) {
			nodeNum = node.children[0];
		} else if (side == axPlane::SIDE_BACK) {
			nodeNum = node.children[1];
		} else {
			// The back side is searched first. The front side is entered only if nothing was found
			// there, so the order decides which of several passing areas is returned.
			const int found = BoundsReachableAreaNum_r(node.children[1], bounds, areaFlags, excludeTravelFlags);
			if (found) {
				return found;
			}
			nodeNum = node.children[0];
		}
	}
	return 0;
}

int axAASFileLocal::BoundsReachableAreaNum(const axBounds &bounds, int areaFlags, int excludeTravelFlags) const {
	if (nodes.Num() <= ROOT_NODE) {
		return 0;
	}
	return BoundsReachableAreaNum_r(ROOT_NODE, bounds, areaFlags, excludeTravelFlags);
}

// Tries ever wider guesses: the area holding the point, then a drop to the ground below it, then
// boxes growing around it. Returns 0 when none of them meets a passing area.
int axAASFileLocal::PointReachableAreaNum(const axVec3 &origin, const axBounds &searchBounds, int areaFlags,
	int excludeTravelFlags) const {
	int areaNum = PointAreaNum(origin);
	if (areaNum && AreaPasses(areaNum, areaFlags, excludeTravelFlags)) {
		return areaNum;
	}
	constexpr int MAX_TRACE_AREAS = 32;
	int areaList[MAX_TRACE_AREAS];
	axVec3 pointList[MAX_TRACE_AREAS];
	aasTrace_t trace;
	// Lets a trace that begins in solid run on to the first area instead of ending at once.
	trace.getOutOfSolid = 1;
	trace.maxAreas = MAX_TRACE_AREAS;
	trace.areas = areaList;
	trace.points = pointList;

	axVec3 start = origin;
	if (areaNum == 0) {
		// A point in solid may have sunk slightly into the floor, so the first area within 32
		// units above it is tried.
		Trace(trace, start, start + axVec3(0.0f, 0.0f, 32.0f));
		if (trace.numAreas >= 1) {
			if (AreaPasses(areaList[0], areaFlags, excludeTravelFlags)) {
				return areaList[0];
			}
			// Trace records a point 0.125 short of the plane it crossed. Coming up through a level
			// floor, that is still below it; adding 1 puts the start 0.875 above, so the drop that
			// follows begins inside the area.
			start = pointList[0] + axVec3(0.0f, 0.0f, 1.0f);
		}
	}
	// Drops 32 units and takes the last area passed through, the one nearest the ground.
	Trace(trace, start, start - axVec3(0.0f, 0.0f, 32.0f));
	if (trace.lastAreaNum && AreaPasses(trace.lastAreaNum, areaFlags, excludeTravelFlags)) {
		return trace.lastAreaNum;
	}

	const float twelfth = 1.0f / 12.0f;
	for (int i = 1; i <= 12; i++) {
		// Twelve boxes from a twelfth of the search bounds up to their full size, so closer areas
		// tend to be met first. Bounds reaching 24 units to a side grow by 2 units a step.
		const float scale = i * twelfth;
		const axBounds bounds(origin + searchBounds[0] * scale, origin + searchBounds[1] * scale);
		areaNum = BoundsReachableAreaNum(bounds, areaFlags, excludeTravelFlags);
		if (areaNum && AreaPasses(areaNum, areaFlags, excludeTravelFlags)) {
			return areaNum;
		}
	}
	return 0;
}

// Moves the point onto each face plane it lies behind, in a single pass over the faces. Each push
// starts from where the previous one left the point.
void axAASFileLocal::PushPointIntoAreaNum(int areaNum, axVec3 &point) const {
	const aasArea_t &area = areas[areaNum];
	for (int i = 0; i < area.numFaces; i++) {
		const int faceNum = faceIndex[area.firstFace + i];
		// A negative face number means the area lies behind the face, so the other plane of the
		// pair is taken and the normal points into the area.
		const axPlane &plane = planeList[faces[std::abs(faceNum)].planeNum ^ (faceNum < 0 ? 1 : 0)];
		const float d = plane.Distance(point);
		if (d < 0.0f) {
			// The distance is negative here, so subtracting moves the point along the normal: at
			// -3 it moves 3 units forward, onto the plane.
			point -= plane.Normal() * d;
		}
	}
}

// Cuts the line at the tree's planes and visits the pieces from start to end. Returns true when a
// blocking area or solid stops it, with the stopping piece left on top of the stack. Returns false
// when every piece was used up.
bool axAASFileLocal::Trace(aasTrace_t &trace, const axVec3 &start, const axVec3 &end) const {
	struct traceStack_t {
		axVec3 start;
		axVec3 end;
		int planeNum;
		int nodeNum;
	};
	// One entry per tree level and the root's: a tree the loader accepts
	// cannot overflow it.
	traceStack_t stack[AAS_TRACE_STACK_DEPTH + 1];
	int top = 0;

	trace.numAreas = 0;
	trace.lastAreaNum = 0;
	trace.blockingAreaNum = 0;
	// The first piece has no plane behind it, so a trace blocked right at its start reports plane
	// 0. A file without a tree starts on solid.
	stack[0] = {start, end, 0, nodes.Num() > ROOT_NODE ? ROOT_NODE : 0};

	while (top >= 0) {
		traceStack_t &entry = stack[top];
		const int nodeNum = entry.nodeNum;
		if (nodeNum < 0) {
			const int areaNum = -nodeNum;
			const aasArea_t &area = areas[areaNum];
			if ((area.flags & trace.flags) || (area.travelFlags & trace.travelFlags)) {
				trace.blockingAreaNum = areaNum;
				break;
			}
			trace.lastAreaNum = areaNum;
			// A full list does not stop the trace; later areas still update lastAreaNum.
			if (trace.numAreas < trace.maxAreas) {
				if (trace.areas) {
					trace.areas[trace.numAreas] = areaNum;
				}
				if (trace.points) {
					trace.points[trace.numAreas] = entry.start;
				}
				trace.numAreas++;
			}
			top--;
			continue;
		}
		if (nodeNum == 0) {
			// Solid is skipped only until the first area has been entered. After that it stops the
			// line as usual.
			if (!trace.lastAreaNum && trace.getOutOfSolid) {
				top--;
				continue;
			}
			break;
		}
		const aasNode_t &node = nodes[nodeNum];
		const axPlane &plane = planeList[node.planeNum];
		const float front = plane.Distance(entry.start);
		const float back = plane.Distance(entry.end);
		// A piece within 0.1 of the plane is not cut but sent down one side whole. Past both tests
		// the ends lie at least 0.1 to either side, so the division below never meets a zero.
		if (front >= -0.1f && back >= -0.1f) {
			entry.nodeNum = node.children[0];
			continue;
		}
		if (front < 0.1f && back < 0.1f) {
			entry.nodeNum = node.children[1];
			continue;
		}
		if (top + 1 > AAS_TRACE_STACK_DEPTH) {
			axLib::common->Error("axAASFileLocal::Trace: stack overflow\n");
		}
		// Cuts 0.125 short of the plane, on the side the piece starts from. With front 10 and back
		// -10 the fraction is 9.875 / 20 = 0.49375, leaving the cut 0.125 in front.
		float fraction = front < 0.0f ? (front + 0.125f) / (front - back) : (front - 0.125f) / (front - back);
		// A start nearer than 0.125 would put the cut before the piece itself: front 0.11 and back
		// -5 give a negative fraction, replaced by 0.001.
		if (fraction < 0.0f) {
			fraction = 0.001f;
		} else if (fraction > 1.0f) {
			fraction = 0.999f;
		}
		const axVec3 mid = entry.start + (entry.end - entry.start) * fraction;
		const int side = front < 0.0f ? 1 : 0;
		// Built before entry is overwritten, as it needs the old start and plane. The far piece
		// then takes the current slot and remembers the plane it is entered through, and the near
		// piece goes on top to be visited first.
		const traceStack_t nearPart = {entry.start, mid, entry.planeNum, node.children[side]};
		entry = {mid, entry.end, node.planeNum, node.children[side ^ 1]};
		stack[++top] = nearPart;
	}

	// An empty stack means nothing stopped the line. If it met no area at all, having skipped
	// solid throughout, it still counts as not having moved.
	if (top < 0) {
		if (trace.lastAreaNum) {
			trace.fraction = 1.0f;
			trace.endpos = end;
		} else {
			trace.fraction = 0.0f;
			trace.endpos = start;
		}
		trace.planeNum = 0;
		return false;
	}
	const traceStack_t &stopped = stack[top];
	trace.endpos = stopped.start;
	trace.planeNum = stopped.planeNum;
	if (trace.lastAreaNum) {
		const axVec3 dir = end - start;
		trace.fraction = (stopped.start - start).Length() / dir.Length();
		// Of the two planes in a pair, the one facing against the movement is reported.
		if (planeList.Num() > 0 && planeList[stopped.planeNum].Normal() * dir > 0.0f) {
			trace.planeNum ^= 1;
		}
	} else {
		trace.fraction = 0.0f;
	}
	return true;
}

axVec3 axAASFileLocal::EdgeCenter(int edgeNum) const {
	const aasEdge_t &edge = edges[std::abs(edgeNum)];
	return (vertices[edge.vertexNum[0]] + vertices[edge.vertexNum[1]]) * 0.5f;
}

namespace {

// The corners of a face: the first vertex of each directed edge of its loop.
template <typename Visit> void ForFaceCorners(const axAASFileLocal &file, int faceNum, Visit visit) {
	// The sign of a face number tells only which side it is seen from, so it is dropped here.
	const aasFace_t &face = file.faces[std::abs(faceNum)];
	for (int i = 0; i < face.numEdges; i++) {
		const int edgeNum = file.edgeIndex[face.firstEdge + i];
		const aasEdge_t &edge = file.edges[std::abs(edgeNum)];
		// A negative edge is walked backwards and begins at its second vertex. Taking just the
		// beginning of each edge visits every corner of the closed loop once.
		visit(file.vertices[edge.vertexNum[edgeNum < 0 ? 1 : 0]]);
	}
}

} // namespace

// The average of the corners, not weighted by the face's shape. A face without edges gives the
// zero point.
axVec3 axAASFileLocal::FaceCenter(int faceNum) const {
	axVec3 center(0.0f, 0.0f, 0.0f);
	ForFaceCorners(*this, faceNum, [&center](const axVec3 &v) { center += v; });
	const int numEdges = faces[std::abs(faceNum)].numEdges;
	if (numEdges > 0) {
		center *= 1.0f / numEdges;
	}
	return center;
}

// Averages the face centres, each counting the same whatever the size of its face.
axVec3 axAASFileLocal::AreaCenter(int areaNum) const {
	const aasArea_t &area = areas[areaNum];
	axVec3 center(0.0f, 0.0f, 0.0f);
	for (int i = 0; i < area.numFaces; i++) {
		center += FaceCenter(faceIndex[area.firstFace + i]);
	}
	if (area.numFaces > 0) {
		center *= 1.0f / area.numFaces;
	}
	return center;
}

axBounds axAASFileLocal::EdgeBounds(int edgeNum) const {
	const aasEdge_t &edge = edges[std::abs(edgeNum)];
	axBounds bounds(vertices[edge.vertexNum[0]]);
	bounds.AddPoint(vertices[edge.vertexNum[1]]);
	return bounds;
}

// A face without edges returns the bounds as Clear leaves them, and AreaBounds does the same for
// an area without faces.
axBounds axAASFileLocal::FaceBounds(int faceNum) const {
	axBounds bounds;
	bounds.Clear();
	ForFaceCorners(*this, faceNum, [&bounds](const axVec3 &v) { bounds.AddPoint(v); });
	return bounds;
}

axBounds axAASFileLocal::AreaBounds(int areaNum) const {
	const aasArea_t &area = areas[areaNum];
	axBounds bounds;
	bounds.Clear();
	for (int i = 0; i < area.numFaces; i++) {
		bounds.AddBounds(FaceBounds(faceIndex[area.firstFace + i]));
	}
	return bounds;
}

axVec3 axAASFileLocal::AreaReachableGoal(int areaNum) const {
	const aasArea_t &area = areas[areaNum];
	// Only ground that can be walked or flown over gets a goal on the floor; liquid and the rest
	// use the centre.
	if (!(area.flags & (AREA_REACHABLE_WALK | AREA_REACHABLE_FLY)) || (area.flags & AREA_LIQUID)) {
		return AreaCenter(areaNum);
	}
	axVec3 center(0.0f, 0.0f, 0.0f);
	int numFloorFaces = 0;
	for (int i = 0; i < area.numFaces; i++) {
		const int faceNum = faceIndex[area.firstFace + i];
		if (faces[std::abs(faceNum)].flags & FACE_FLAG_FLOOR) {
			center += FaceCenter(faceNum);
			numFloorFaces++;
		}
	}
	if (numFloorFaces > 0) {
		center *= 1.0f / numFloorFaces;
	}
	// From the floor plane itself, the line down would count as wholly behind it and stop at once.
	// One unit up, over a level floor, the trace crosses the area and ends 0.125 above the plane.
	center.z += 1.0f;
	aasTrace_t trace;
	Trace(trace, center, center - axVec3(0.0f, 0.0f, 1024.0f));
	return trace.endpos;
}

int axAASFileLocal::AreaContentsTravelFlags(int areaNum) const {
	return (areas[areaNum].contents & AREACONTENTS_WATER) ? TRAVEL_WATER : TRAVEL_AIR;
}
