// Walk and fly paths along routes, their straight-line validity, and the
// nearest-goal search.

#include <cmath>
#include <cstdlib>
#include <vector>

#include "framework/Common.h"
#include "game/aas/AASLocal.h"

namespace {

// Straight lines longer than this are not followed.
constexpr float MAX_WALK_PATH_DISTANCE = 500.0f;
constexpr float WALK_PATH_SAMPLE_STEP = 8.0f;
constexpr int MAX_PATH_ITERATIONS = 10;
constexpr int NUM_LAST_AREAS = 4;

// The areas a path came through last, to see it turn back.
class axLastAreas {
public:
	explicit axLastAreas(int areaNum) {
		for (int &a : areas) {
			a = areaNum;
		}
	}
	bool Holds(int areaNum) const {
		for (int a : areas) {
			if (a == areaNum) {
				return true;
			}
		}
		return false;
	}
	void Store(int areaNum) {
		areas[index] = areaNum;
		index = (index + 1) % NUM_LAST_AREAS;
	}
	// Stores the area left; whether the next one was among the last four.
	bool CameBack(int leftAreaNum, int nextAreaNum) {
		// Stored before the test, so a link leading straight back into the area just left counts
		// as coming back.
		Store(leftAreaNum);
		return Holds(nextAreaNum);
	}

private:
	int areas[NUM_LAST_AREAS];
	int index = 0;
};

// A path standing at the origin; true when it is already done (no file,
// or the goal's own area), heading straight for the goal.
bool StartPath(aasPath_t &path, int areaNum, const axVec3 &origin, int goalAreaNum, const axVec3 &goalOrigin,
	bool haveFile) {
	// The searches start their first route query from moveGoal, so it must be the origin before
	// they run. If that query finds no route, the caller keeps this standing path.
	path.type = PATH_WALK;
	path.moveGoal = origin;
	path.moveAreaNum = areaNum;
	path.secondaryGoal = origin;
	path.reachability = nullptr;
	if (!haveFile || areaNum == goalAreaNum) {
		path.moveGoal = goalOrigin;
		return true;
	}
	return false;
}

// Where the edge from v1 to v2 crosses the plane: none when both ends have
// the same sign bit.
bool EdgePlaneCrossing(axVec3 &point, const axVec3 &v1, const axVec3 &v2, const axPlane &plane) {
	const float d1 = plane.Distance(v1);
	const float d2 = plane.Distance(v2);
	if (axMath::FloatSignBitSet(d1) == axMath::FloatSignBitSet(d2)) {
		return false;
	}
	// Distances of 3 and -1 put the crossing at 3 / (3 + 1), three quarters of the way from v1 to
	// v2.
	point = v1 + (v2 - v1) * (d1 / (d1 - d2));
	return true;
}

} // namespace

// Flattens the floor edges into one array, so the walk test need not go through faces and
// vertices. Area a owns the entries from firstFloorEdge[a] up to, but not including,
// firstFloorEdge[a + 1].
void axAASLocal::InitFloorEdges() {
	const axAASFile &f = *file;
	floorEdges.clear();
	firstFloorEdge.assign(static_cast<size_t>(f.areas.Num()) + 1, 0);
	floorBounds.assign(f.areas.Num(), axBounds());
	// Holds a + 1 for the last area that took the edge, so 0 means none and the array needs no
	// clearing between areas.
	std::vector<int> seen(f.edges.Num(), 0);
	for (int a = 0; a < f.areas.Num(); a++) {
		const aasArea_t &area = f.areas[a];
		firstFloorEdge[a] = static_cast<int>(floorEdges.size());
		floorBounds[a].Clear();
		for (int i = 0; i < area.numFaces; i++) {
			const aasFace_t &face = f.faces[std::abs(f.faceIndex[area.firstFace + i])];
			if (!(face.flags & FACE_FLAG_FLOOR)) {
				continue;
			}
			for (int j = 0; j < face.numEdges; j++) {
				// An edge two floor faces share gives the same crossing twice;
				// the strict comparisons keep the first.
				const int edgeNum = std::abs(f.edgeIndex[face.firstEdge + j]);
				if (seen[edgeNum] == a + 1) {
					continue;
				}
				seen[edgeNum] = a + 1;
				const aasEdge_t &edge = f.edges[edgeNum];
				const floorEdge_t e = {f.vertices[edge.vertexNum[0]], f.vertices[edge.vertexNum[1]]};
				floorEdges.push_back(e);
				floorBounds[a].AddPoint(e.v1);
				floorBounds[a].AddPoint(e.v2);
			}
		}
	}
	firstFloorEdge[f.areas.Num()] = static_cast<int>(floorEdges.size());
}

void axAASLocal::FreeFloorEdges() {
	floorEdges.clear();
	firstFloorEdge.clear();
	floorBounds.clear();
}

// Finds in one pass where the area's floor edges cross the path's plane: nearest ahead of the
// front plane, where a walker enters, and farthest, where it leaves. A point is set only when its
// flag is.
void axAASLocal::FloorEdgeCrossings(floorCrossings_t &crossings, int areaNum, const axPlane &splitPlane,
	const axPlane &frontPlane) const {
	float nearest = MAX_WALK_PATH_DISTANCE;
	float farthest = -0.1f;
	crossings.hasNearest = false;
	crossings.hasFarthest = false;
	const floorEdge_t *edge = floorEdges.data() + firstFloorEdge[areaNum];
	const floorEdge_t *const end = floorEdges.data() + firstFloorEdge[areaNum + 1];
	for (; edge < end; edge++) {
		axVec3 crossing;
		if (!EdgePlaneCrossing(crossing, edge->v1, edge->v2, splitPlane)) {
			continue;
		}
		const float dist = frontPlane.Distance(crossing);
		if (dist >= -0.1f && dist < nearest) {
			nearest = dist;
			crossings.nearest = crossing;
			crossings.hasNearest = true;
		}
		if (dist > farthest) {
			farthest = dist;
			crossings.farthest = crossing;
			crossings.hasFarthest = true;
		}
	}
}

// Follows the straight line from floor to floor over walk links, without routing. From the point
// where the line leaves the current floor it looks for a neighbour whose floor begins there. The
// first neighbour that fits is taken and not reconsidered.
bool axAASLocal::WalkPathValid(int areaNum, const axVec3 &origin, int goalAreaNum, const axVec3 &goalOrigin,
	int travelFlags, axVec3 &endPos, int &endAreaNum) const {
	if (!file) {
		endPos = goalOrigin;
		endAreaNum = 0;
		return true;
	}
	if (!ValidArea(areaNum)) {
		endPos = origin;
		endAreaNum = 0;
		return false;
	}
	const axAASFile &f = *file;
	const axVec3 &gravityDir = f.settings.gravityDir;
	axPlane pathPlane;
	// The normal is square to both the line and gravity, so the plane stands upright along the
	// path and cuts the floor edges right under the line.
	pathPlane.SetNormal((goalOrigin - origin).Cross(gravityDir));
	pathPlane.Normalize();
	pathPlane.FitThroughPoint(origin);
	axPlane frontPlane;
	frontPlane.SetNormal(goalOrigin - origin);
	frontPlane.Normalize();
	frontPlane.FitThroughPoint(origin);
	axPlane farPlane = frontPlane;
	farPlane.FitThroughPoint(goalOrigin);
	// With gravity along z the sideways part of a step holds its x and y
	// differences, so an area whose floor lies farther off than the 0.2 a
	// step may stray cannot be the next.
	const bool upright = gravityDir.x == 0.0f && gravityDir.y == 0.0f;
	constexpr float STRAY = 0.25f;

	axLastAreas lastAreas(areaNum);
	int curArea = areaNum;
	// The crossings of the area entered, against the front plane it was
	// entered by: the same plane its farthest crossing is measured against.
	floorCrossings_t here;
	FloorEdgeCrossings(here, curArea, pathPlane, frontPlane);
	for (;;) {
		endPos = here.hasFarthest ? here.farthest : origin;
		// The far plane stands at the goal, square to the path, so a point less than half a unit
		// short of it, or beyond it, is accepted. The searches pass goal area 0 and rely on this
		// distance.
		if (farPlane.Distance(endPos) > -0.5f || curArea == goalAreaNum) {
			endAreaNum = curArea;
			return true;
		}
		// Moved up to the exit point, so that the next area's crossings are measured from here and
		// not from the origin.
		frontPlane.FitThroughPoint(endPos);
		const axReachability *found = nullptr;
		for (const axReachability *reach = f.areas[curArea].reach; reach; reach = reach->next) {
			if (reach->travelType != TRAVEL_WALK || lastAreas.Holds(reach->toAreaNum)) {
				continue;
			}
			const aasArea_t &to = f.areas[reach->toAreaNum];
			if ((to.travelFlags & ~travelFlags) || (to.flags & AREA_LEDGE)) {
				continue;
			}
			const axBounds &floor = floorBounds[reach->toAreaNum];
			// A cheap test before the edge scan. With tilted gravity it is skipped, as x and y no
			// longer measure sideways.
			if (upright && (endPos.x < floor[0].x - STRAY || endPos.x > floor[1].x + STRAY ||
							   endPos.y < floor[0].y - STRAY || endPos.y > floor[1].y + STRAY)) {
				continue;
			}
			floorCrossings_t there;
			FloorEdgeCrossings(there, reach->toAreaNum, pathPlane, frontPlane);
			if (!there.hasNearest) {
				continue;
			}
			const axVec3 dir = endPos - there.nearest;
			// A positive value is a step up: with gravity (0, 0, -1), leaving at height 0 and
			// entering at 16 gives dir.z -16 and up 16. A drop comes out negative and passes this
			// test.
			const float up = dir * gravityDir;
			if (up > f.settings.maxStepHeight) {
				continue;
			}
			const axVec3 across = dir - gravityDir * up;
			if (across.LengthSqr() > 0.2f * 0.2f) {
				continue;
			}
			found = reach;
			here = there;
			break;
		}
		if (!found) {
			// endPos tells how far the line got, but endAreaNum is not written here, so a caller
			// may read it only after true.
			return false;
		}
		lastAreas.Store(curArea);
		curArea = found->toAreaNum;
	}
}

// One trace through the file decides; the areas and travel flags play no part. A fraction of 1
// means that nothing stopped the line.
bool axAASLocal::FlyPathValid(int areaNum, const axVec3 &origin, int goalAreaNum, const axVec3 &goalOrigin,
	int travelFlags, axVec3 &endPos, int &endAreaNum) const {
	(void)areaNum;
	(void)goalAreaNum;
	(void)travelFlags;
	if (!file) {
		endPos = goalOrigin;
		endAreaNum = 0;
		return true;
	}
	aasTrace_t trace;
	file->Trace(trace, origin, goalOrigin);
	endPos = trace.endpos;
	endAreaNum = trace.lastAreaNum;
	return trace.fraction >= 1.0f;
}

// Goes from start towards target and returns the last point that can be walked to straight from
// origin. When the first step already fails, the result is start itself, and endAreaNum keeps the
// value the caller had in it.
axVec3 axAASLocal::ShortenWalkGoal(int areaNum, const axVec3 &origin, const axVec3 &start, const axVec3 &target,
	int travelFlags, int &endAreaNum) const {
	const axVec3 delta = target - start;
	// A distance of 40 gives 6 steps of about 6.67 units, of which points 1 to 5 are tried. The
	// target itself is not tried, as the callers have already turned it down.
	const int numSteps = static_cast<int>(delta.Length() / WALK_PATH_SAMPLE_STEP) + 1;
	axVec3 result = start;
	for (int i = 1; i < numSteps; i++) {
		const axVec3 point = start + delta * (static_cast<float>(i) / static_cast<float>(numSteps));
		if ((point - result).LengthSqr() > MAX_WALK_PATH_DISTANCE * MAX_WALK_PATH_DISTANCE) {
			break;
		}
		axVec3 endPos;
		int end;
		if (!WalkPathValid(areaNum, origin, 0, point, travelFlags, endPos, end)) {
			break;
		}
		result = point;
		endAreaNum = end;
	}
	return result;
}

bool axAASLocal::AnsweredPath(bool fly, aasPath_t &path, int areaNum, const axVec3 &origin, int goalAreaNum,
	const axVec3 &goalOrigin, int travelFlags) const {
	// Must come first: it sets the point the searches start from, and settles the cases that need
	// no route.
	if (StartPath(path, areaNum, origin, goalAreaNum, goalOrigin, file != nullptr)) {
		return true;
	}
	const auto search = [&] {
		return fly ? SearchFlyPath(path, areaNum, origin, goalAreaNum, goalOrigin, travelFlags)
				   : SearchWalkPath(path, areaNum, origin, goalAreaNum, goalOrigin, travelFlags);
	};
	pathEnd_t end;
	if (!ValidArea(areaNum) || !ValidArea(goalAreaNum)) {
		// Refused by the routing, with its message, every time.
		end = search();
	} else {
		const axAASPathAnswers::key_t key = axAASPathAnswers::Key(fly, areaNum, origin, goalAreaNum, goalOrigin,
			travelFlags);
		if (const aasPath_t *answer = pathAnswers.Find(key, navigationChanges, end)) {
			path = *answer;
		} else {
			end = search();
			// Failures are stored too, so asking again for a goal without a route costs no search
			// until the navigation changes.
			pathAnswers.Store(key, navigationChanges, path, end);
		}
	}
	if (end == PATHEND_CAME_BACK) {
		axLib::common->Warning("axAASLocal::%s: local routing minimum going from area %d to area %d",
			fly ? "FlyPathToGoal" : "WalkPathToGoal", areaNum, goalAreaNum);
	}
	return end != PATHEND_NO_ROUTE;
}

bool axAASLocal::WalkPathToGoal(aasPath_t &path, int areaNum, const axVec3 &origin, int goalAreaNum,
	const axVec3 &goalOrigin, int travelFlags) const {
	return AnsweredPath(false, path, areaNum, origin, goalAreaNum, goalOrigin, travelFlags);
}

bool axAASLocal::FlyPathToGoal(aasPath_t &path, int areaNum, const axVec3 &origin, int goalAreaNum,
	const axVec3 &goalOrigin, int travelFlags) const {
	return AnsweredPath(true, path, areaNum, origin, goalAreaNum, goalOrigin, travelFlags);
}

// Follows the route link by link and moves the goal ahead as long as it can be walked to straight
// from origin. The path is therefore only the next straight stretch, not the whole route.
pathEnd_t axAASLocal::SearchWalkPath(aasPath_t &path, int areaNum, const axVec3 &origin, int goalAreaNum,
	const axVec3 &goalOrigin, int travelFlags) const {
	constexpr float maxDistSqr = MAX_WALK_PATH_DISTANCE * MAX_WALK_PATH_DISTANCE;
	axVec3 endPos;
	int endArea;
	axLastAreas lastAreas(areaNum);
	int curArea = areaNum;
	for (int i = 0; i < MAX_PATH_ITERATIONS; i++) {
		int travelTime;
		axReachability *reach;
		if (!RouteToGoalArea(curArea, path.moveGoal, goalAreaNum, travelFlags, travelTime, &reach) || !reach) {
			return PATHEND_NO_ROUTE;
		}
		// A link out of the start area begins in the area the mover is in, so its start is taken
		// without a test.
		if (curArea != areaNum) {
			// The distance is compared first, as it is far cheaper than the walk test. On failure
			// the goal is still the previous link's end, and shortening looks for a point between
			// the two.
			if ((reach->start - origin).LengthSqr() > maxDistSqr ||
				!WalkPathValid(areaNum, origin, 0, reach->start, travelFlags, endPos, endArea)) {
				path.moveGoal = ShortenWalkGoal(areaNum, origin, path.moveGoal, reach->start, travelFlags,
					path.moveAreaNum);
				return PATHEND_FOUND;
			}
		}
		path.moveGoal = reach->start;
		path.moveAreaNum = curArea;
		// A link that is not plain walking ends the path at its start, where the way of moving
		// changes. Kinds not listed below keep the type and secondary goal that StartPath set.
		if (reach->travelType != TRAVEL_WALK) {
			int type = -1;
			switch (reach->travelType) {
			case TRAVEL_WALKOFFLEDGE: type = PATH_WALKOFFLEDGE; break;
			case TRAVEL_BARRIERJUMP: type = PATH_BARRIERJUMP; break;
			case TRAVEL_JUMP: type = PATH_JUMP; break;
			default: break;
			}
			if (type >= 0) {
				path.type = type;
				path.secondaryGoal = reach->end;
				path.reachability = reach;
			}
			return PATHEND_FOUND;
		}
		if (!WalkPathValid(areaNum, origin, 0, reach->end, travelFlags, endPos, endArea)) {
			return PATHEND_FOUND;
		}
		path.moveGoal = reach->end;
		path.moveAreaNum = reach->toAreaNum;
		if (reach->toAreaNum == goalAreaNum) {
			if (WalkPathValid(areaNum, origin, 0, goalOrigin, travelFlags, endPos, endArea)) {
				path.moveGoal = goalOrigin;
				path.moveAreaNum = goalAreaNum;
			} else {
				path.moveGoal = ShortenWalkGoal(areaNum, origin, path.moveGoal, goalOrigin, travelFlags,
					path.moveAreaNum);
			}
			return PATHEND_FOUND;
		}
		if (lastAreas.CameBack(curArea, reach->toAreaNum)) {
			return PATHEND_CAME_BACK;
		}
		curArea = reach->toAreaNum;
	}
	return PATHEND_FOUND;
}

// Advances like the walk search, but tests with traces from origin and does not shorten: when the
// way is blocked, the goal stays at the last point accepted.
pathEnd_t axAASLocal::SearchFlyPath(aasPath_t &path, int areaNum, const axVec3 &origin, int goalAreaNum,
	const axVec3 &goalOrigin, int travelFlags) const {
	const auto blocked = [this, &origin](const axVec3 &end) {
		aasTrace_t trace;
		file->Trace(trace, origin, end);
		return trace.fraction < 1.0f;
	};
	constexpr float maxDistSqr = MAX_WALK_PATH_DISTANCE * MAX_WALK_PATH_DISTANCE;
	axLastAreas lastAreas(areaNum);
	int curArea = areaNum;
	for (int i = 0; i < MAX_PATH_ITERATIONS; i++) {
		int travelTime;
		axReachability *reach;
		if (!RouteToGoalArea(curArea, path.moveGoal, goalAreaNum, travelFlags, travelTime, &reach) || !reach) {
			return PATHEND_NO_ROUTE;
		}
		if (curArea != areaNum) {
			if ((reach->start - origin).LengthSqr() > maxDistSqr || blocked(reach->start)) {
				return PATHEND_FOUND;
			}
		}
		path.moveGoal = reach->start;
		path.moveAreaNum = curArea;
		if (blocked(reach->end)) {
			return PATHEND_FOUND;
		}
		path.moveGoal = reach->end;
		path.moveAreaNum = reach->toAreaNum;
		if (reach->toAreaNum == goalAreaNum) {
			if (!blocked(goalOrigin)) {
				path.moveGoal = goalOrigin;
				path.moveAreaNum = goalAreaNum;
			}
			return PATHEND_FOUND;
		}
		if (lastAreas.CameBack(curArea, reach->toAreaNum)) {
			return PATHEND_CAME_BACK;
		}
		curArea = reach->toAreaNum;
	}
	return PATHEND_FOUND;
}

// Floods outward from areaNum along the links and asks the callback about the areas it reaches. Of
// those accepted, the one with the least time wins, where time includes a penalty for coming
// closer to target.
bool axAASLocal::FindNearestGoal(aasGoal_t &goal, int areaNum, const axVec3 origin, const axVec3 &target,
	int travelFlags, aasObstacle_t *obstacles, int numObstacles, axAASCallback &callback) const {
	if (!ValidArea(areaNum)) {
		goal.areaNum = areaNum;
		goal.origin = origin;
		return false;
	}
	if (callback.TestArea(this, areaNum)) {
		goal.areaNum = areaNum;
		goal.origin = origin;
		return true;
	}
	const axAASFile &f = *file;
	const axBounds &box = f.settings.boundingBoxes[0];
	for (int i = 0; i < numObstacles; i++) {
		// Growing the obstacle by the mover's box lets a thin line stand for the whole box: 0 to
		// 10 with a box of -16 to 16 becomes -16 to 26.
		obstacles[i].expAbsBounds = axBounds(obstacles[i].absBounds[0] - box[1], obstacles[i].absBounds[1] - box[0]);
	}
	std::fill(goalAreaTravelTimes.begin(), goalAreaTravelTimes.end(), 0);
	const float targetDist = (origin - target).Length();
	const int badTravelFlags = ~travelFlags;

	axRouteUpdate &start = areaUpdate[areaNum];
	start.areaNum = areaNum;
	start.tmpTravelTime = 0;
	start.start = origin;
	// The slots are reused from flood to flood, so a mark left by an earlier one must go before
	// the queue sees it.
	start.isInList = false;
	axRouteUpdateQueue queue;
	queue.Append(&start);
	int bestTime = 0;
	int bestArea = 0;
	while (axRouteUpdate *update = queue.Take()) {
		// A bestTime of 0 means no goal yet. Times only grow along a route, so an update this slow
		// cannot lead to a better goal.
		if (bestTime && update->tmpTravelTime >= bestTime) {
			continue;
		}
		for (const axReachability *reach = f.areas[update->areaNum].reach; reach; reach = reach->next) {
			if (reach->travelType & badTravelFlags) {
				continue;
			}
			const int nextArea = reach->toAreaNum;
			const aasArea_t &to = f.areas[nextArea];
			if (to.travelFlags & badTravelFlags) {
				continue;
			}
			uint16_t t = AddTimes(AddTimes(update->tmpTravelTime,
				TravelTimeThroughArea(update->areaNum, update->start, reach->start)), reach->travelTime);
			axVec3 dir = reach->end - update->start;
			dir.Normalize();
			// q is the point on the line of movement closest to the target. From (0, 0, 0) to
			// (100, 0, 0) with the target at (50, 30, 0), q is (50, 0, 0) and the distance 30. If
			// q falls outside the stretch moved, the distance from the link's end counts instead.
			const axVec3 q = update->start + dir * ((target - update->start) * dir);
			axBounds span(update->start);
			span.AddPoint(reach->end);
			const axBounds grown(span[0] - axVec3(0.1f, 0.1f, 0.1f), span[1] + axVec3(0.1f, 0.1f, 0.1f));
			const float dist = grown.ContainsPoint(q) ? (target - q).Length() : (target - reach->end).Length();
			if (dist < targetDist) {
				// Moving closer to the target costs ten per unit.
				const float penalised = static_cast<float>(t) + (targetDist - dist) * 10.0f;
				t = penalised >= 65535.0f ? 0xffff : static_cast<uint16_t>(penalised);
			}
			if (bestTime && t >= bestTime) {
				continue;
			}
			if (goalAreaTravelTimes[nextArea] && t >= goalAreaTravelTimes[nextArea]) {
				continue;
			}
			bool crossesObstacle = false;
			for (int i = 0; i < numObstacles && !crossesObstacle; i++) {
				crossesObstacle = obstacles[i].expAbsBounds.LineIntersection(update->start, reach->end);
			}
			if (crossesObstacle) {
				continue;
			}
			goalAreaTravelTimes[nextArea] = t;
			axRouteUpdate *next = &areaUpdate[nextArea];
			next->areaNum = nextArea;
			next->start = reach->end;
			next->tmpTravelTime = t;
			// The penalty goes only into the queued time, so it makes routes onward through the
			// ledge dearer, while the area's own recorded time stays t.
			if (!(travelFlags & TRAVEL_FLY) && (to.flags & AREA_LEDGE)) {
				next->tmpTravelTime = AddTimes(t, LEDGE_TRAVELTIME_PENALTY);
			}
			queue.Append(next);
			if (!(to.flags & AREA_LEDGE)) {
				const int t2 = AddTimes(t, TravelTimeThroughArea(nextArea, reach->end, to.center));
				// The callback is asked last, and only about areas that would beat the best goal
				// so far.
				if ((!bestTime || t2 < bestTime) && callback.TestArea(this, nextArea)) {
					bestArea = nextArea;
					bestTime = t2;
				}
			}
		}
	}
	if (!bestArea) {
		return false;
	}
	goal.areaNum = bestArea;
	goal.origin = f.areas[bestArea].center;
	return true;
}
