// The obstacles of local avoidance: creatures, props and the walls of the
// walkable floor as 2-D outlines grown by the mover's size, and the tests
// the path search builds on.

#include "game/ai/AIObstacleAvoidance.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "game/GameWorld.h"
#include "game/aas/AAS.h"
#include "game/entities/actor/Actor.h"
#include "game/entities/moveable/Moveable.h"
#include "game/framework/GameCVars.h"
#include "game/physics/ClipModel.h"
#include "game/physics/Physics.h"
#include "lib/core/Color.h"
#include "lib/geometry/Box.h"
#include "renderer/RenderWorld.h"

namespace {

// Collects creatures, props and wall edges near a mover as flat outlines, and answers whether a
// point lies in one, which one a straight path meets first and where the nearest free spot is.
// GetObstacles fills the caller's array, with creatures and props before walls, and the other
// functions work on that array by index. An axObstacleBounds set from the same array can be passed
// along to pick candidates by their bounds faster. It has to be set again whenever the array
// changes, because its numbers are indices into it.
constexpr int MAX_CLIP_MODELS = 4096;
constexpr int MAX_WALL_EDGES = 256;

bool BoundsOverlap(const axVec2 a[2], const axVec2 b[2]) {
	// Boxes that merely touch count as overlapping.
	return a[1].x >= b[0].x && a[0].x <= b[1].x && a[1].y >= b[0].y && a[0].y <= b[1].y;
}

void DrawWinding(const axWinding2D &w, float height, const axVec4 &color) {
	axRenderWorld *rw = gameLocal.gameRenderWorld;
	if (!rw) {
		return;
	}
	for (int i = 0; i < w.GetNumPoints(); i++) {
		const axVec2 &a = w[i];
		// The modulo joins the last point back to the first.
		const axVec2 &b = w[(i + 1) % w.GetNumPoints()];
		rw->DebugArrow(color, axVec3(a.x, a.y, height), axVec3(b.x, b.y, height), 4, 0);
	}
}

// The wall's vertex numbers and its outward 2-D direction and normal.
struct wallEdge_t {
	int verts[2];
	axVec2 dir;
	axVec2 normal;
};

wallEdge_t WallEdge(const axAAS *aas, int edgeNum, axVec3 &start, axVec3 &end) {
	wallEdge_t edge;
	aas->GetEdge(edgeNum, start, end);
	aas->GetEdgeVertexNumbers(edgeNum, edge.verts);
	edge.dir = (end - start).ToVec2();
	edge.dir.Normalize();
	// The direction turned a quarter clockwise: (1, 0) gives (0, -1). GetObstacles builds the
	// wall's body on the opposite side.
	edge.normal.Set(edge.dir.y, -edge.dir.x);
	return edge;
}

} // namespace

// Returns the lowest index of an obstacle that holds the point, or -1. Both ways through visit
// candidates in ascending order, so they agree.
int PointInsideObstacle(const axPathObstacle *obstacles, int numObstacles, const axVec2 &point,
	const axObstacleBounds *packed) {
	// A value that is not a number equals nothing, not even itself. The packed test would drop
	// such a box or point while the plain loop below lets it through to the winding test, so the
	// packed way is taken only when all values are numbers.
	if (packed && packed->numbers && point.x == point.x && point.y == point.y) {
		const axVec2 box[2] = {point, point};
		int list[MAX_OBSTACLES];
		const int count = packed->Overlapping(box, list);
		for (int k = 0; k < count; k++) {
			if (obstacles[list[k]].winding.PointInside(point, 0.1f)) {
				return list[k];
			}
		}
		return -1;
	}
	for (int i = 0; i < numObstacles; i++) {
		const axVec2 *bounds = obstacles[i].bounds;
		// Written as tests for being outside, so a comparison with something that is not a number
		// does not skip the obstacle.
		if (point.x < bounds[0].x || point.y < bounds[0].y || point.x > bounds[1].x || point.y > bounds[1].y) {
			continue;
		}
		if (obstacles[i].winding.PointInside(point, 0.1f)) {
			return i;
		}
	}
	return -1;
}

void axObstacleBounds::Set(const axPathObstacle *obstacles, int numObstacles) {
	num = std::min(numObstacles, MAX_OBSTACLES);
	numbers = true;
	// Up to the next eight the bounds are inverted: they overlap no box.
	for (int i = 0; i < Padded(); i++) {
		for (int k = 0; k < 2; k++) {
			mins[k][i] = i < num ? obstacles[i].bounds[0][k] : axMath::INFINITY_VALUE;
			maxs[k][i] = i < num ? obstacles[i].bounds[1][k] : -axMath::INFINITY_VALUE;
			// A single value that is not a number clears the flag for the whole set.
			numbers &= mins[k][i] == mins[k][i] && maxs[k][i] == maxs[k][i];
		}
	}
}

int axObstacleBounds::Overlapping(const axVec2 box[2], int *list) const {
	// All at once, then the eights with any overlap.
	uint8_t overlaps[MAX_OBSTACLES];
	const int padded = Padded();
	for (int i = 0; i < padded; i++) {
		// Single ampersands evaluate all four tests without branching and leave a 0 or 1 in each
		// byte, which the counting below adds up.
		overlaps[i] = (box[1].x >= mins[0][i]) & (box[0].x <= maxs[0][i]) & (box[1].y >= mins[1][i]) &
					  (box[0].y <= maxs[1][i]);
	}
	int count = 0;
	for (int i = 0; i < padded; i += 8) {
		uint64_t eight;
		// Eight flags are read as one number, which is zero only when none of the eight overlaps.
		std::memcpy(&eight, overlaps + i, sizeof(eight));
		if (!eight) {
			continue;
		}
		for (int j = i; j < i + 8; j++) {
			// The index is written every time, but the count moves on only for an overlap, so the
			// next write replaces a miss. Flags 0, 1, 0, 0, 1 leave the list 1, 4. The list needs
			// room for the padded number of entries.
			list[count] = j;
			count += overlaps[j];
		}
	}
	return count;
}

// Finds the nearest obstacle on the way from startPos along delta. blockingScale is the fraction
// of delta walked before the hit and stays infinite without one. The obstacle and edge numbers are
// written only when a hit is recorded, so read them only after a true answer.
bool GetFirstBlockingObstacle(const axPathObstacle *obstacles, int numObstacles, int skipObstacle,
	const axVec2 &startPos, const axVec2 &delta, float &blockingScale, int &blockingObstacle, int &blockingEdgeNum,
	const axObstacleBounds *packed) {
	axVec2 bounds[2] = {startPos - axVec2(1.0f, 1.0f), startPos + axVec2(1.0f, 1.0f)};
	for (int i = 0; i < 2; i++) {
		// The box covers the whole path with a margin of one unit. From (0, 0) along (10, -5) it
		// runs from (-1, -6) to (11, 1).
		if (delta[i] < 0.0f) {
			bounds[0][i] += delta[i];
		} else {
			bounds[1][i] += delta[i];
		}
	}
	blockingScale = axMath::INFINITY_VALUE;
	const float dist = delta.Length();
	const auto test = [&](int i) {
		float scale1;
		float scale2;
		int edges[2];
		if (i == skipObstacle || !obstacles[i].winding.IntersectRay(startPos, delta, scale1, scale2, edges)) {
			return;
		}
		// The way in must not lie behind the start, and the way out must lie ahead. A path
		// starting deep inside an obstacle is therefore not blocked by it: with a length of 100,
		// an entry scale of -0.2 means 20 units behind and is refused.
		if (scale1 < blockingScale && scale1 * dist > -0.01f && scale2 * dist > 0.01f) {
			blockingScale = scale1;
			blockingObstacle = i;
			blockingEdgeNum = edges[0];
		}
	};
	if (packed) {
		int list[MAX_OBSTACLES];
		const int count = packed->Overlapping(bounds, list);
		for (int k = 0; k < count; k++) {
			test(list[k]);
		}
	} else {
		for (int i = 0; i < numObstacles; i++) {
			if (BoundsOverlap(bounds, obstacles[i].bounds)) {
				test(i);
			}
		}
	}
	// A hit beyond the end of delta does not block.
	return blockingScale < 1.0f;
}

// Moves a point that lies inside an obstacle to a free place and reports the obstacle and edge it
// was moved to. A short push over the nearest edge is tried first, then the crossings with
// neighbouring outlines. A point already free is left alone, with both numbers at -1.
void GetPointOutsideObstacles(const axPathObstacle *obstacles, int numObstacles, axVec2 &point, int *obstacle,
	int *edgeNum, const axObstacleBounds *packed) {
	if (obstacle) {
		*obstacle = -1;
	}
	if (edgeNum) {
		*edgeNum = -1;
	}
	const int inside = PointInsideObstacle(obstacles, numObstacles, point, packed);
	if (inside == -1) {
		return;
	}
	const axWinding2D &w = obstacles[inside].winding;
	// A wall's first edge is its face towards the floor.
	const int numEdges = obstacles[inside].entity ? w.GetNumPoints() : std::min(1, w.GetNumPoints());
	float bestd = axMath::INFINITY_VALUE;
	int bestEdge = -1;
	axVec2 bestNormal(0.0f, 0.0f);
	for (int i = 0; i < numEdges; i++) {
		const axVec2 &a = w[i];
		const axVec2 &b = w[(i + 1) % w.GetNumPoints()];
		// The normal points into the obstacle, so d is the depth behind the edge. For an edge from
		// (1, 0) to (0, 0) the normal is (0, 1), and a point at y 3 has depth 3.
		axVec2 n(b.y - a.y, a.x - b.x);
		n.Normalize();
		const float d = n * (point - b);
		if (d < bestd) {
			bestd = d;
			bestEdge = i;
			bestNormal = n;
		}
	}
	if (bestEdge >= 0) {
		// Goes out through the edge and half a unit further: depth 3 becomes y -0.5 in that case.
		// The result counts only if it lies in no other obstacle either.
		const axVec2 pushed = point - bestNormal * (bestd + 0.5f);
		if (PointInsideObstacle(obstacles, numObstacles, pushed, packed) == -1) {
			point = pushed;
			if (obstacle) {
				*obstacle = inside;
			}
			if (edgeNum) {
				*edgeNum = bestEdge;
			}
			return;
		}
	}

	// Search the obstacles touching this one for the nearest free crossing
	// of their grown outlines.
	int queue[MAX_OBSTACLES];
	bool visited[MAX_OBSTACLES] = {};
	const int count = std::min(numObstacles, MAX_OBSTACLES);
	int queueStart = 0;
	int queueEnd = 0;
	queue[queueEnd++] = inside;
	// An obstacle is marked when it enters the queue, so it enters at most once and the queue
	// cannot run over.
	visited[inside] = true;
	float best = axMath::INFINITY_VALUE;
	axVec2 bestPoint(0.0f, 0.0f);
	int bestObstacle = -1;
	int bestCrossEdge = -1;
	while (queueStart < queueEnd) {
		const int i = queue[queueStart++];
		axWinding2D w1 = obstacles[i].winding;
		// Both outlines are grown a little before they are crossed, so that the crossings lie just
		// outside the real ones and can pass the inside test.
		w1.Expand(0.5f);
		for (int j = 0; j < count; j++) {
			if (visited[j] || !BoundsOverlap(obstacles[i].bounds, obstacles[j].bounds)) {
				continue;
			}
			queue[queueEnd++] = j;
			visited[j] = true;
			axWinding2D w2 = obstacles[j].winding;
			w2.Expand(0.2f);
			for (int k = 0; k < w1.GetNumPoints(); k++) {
				const axVec2 dir = w1[(k + 1) % w1.GetNumPoints()] - w1[k];
				float scales[2];
				int edges[2];
				if (!w2.IntersectRay(w1[k], dir, scales[0], scales[1], edges)) {
					continue;
				}
				for (int s = 0; s < 2; s++) {
					const axVec2 c = w1[k] + dir * scales[s];
					if (PointInsideObstacle(obstacles, numObstacles, c, packed) != -1) {
						continue;
					}
					const float d = (c - point).LengthSqr();
					if (d < best) {
						best = d;
						bestPoint = c;
						bestObstacle = j;
						bestCrossEdge = edges[s];
					}
				}
			}
		}
		// The search ends with the first obstacle that yields a free crossing. The result is the
		// nearest among that obstacle's neighbours, not among all obstacles.
		if (best < axMath::INFINITY_VALUE) {
			point = bestPoint;
			if (obstacle) {
				*obstacle = bestObstacle;
			}
			if (edgeNum) {
				*edgeNum = bestCrossEdge;
			}
			return;
		}
	}
	// The point stays where it was and both numbers stay at -1.
	gameLocal.Warning("GetPointOutsideObstacles: no valid point found");
}

// Fills the array and returns how many entries count. Zero also means that the straight way is
// clear, even if some entries were written. clipBounds is set in either case.
int GetObstacles(const axPhysics *physics, const axAAS *aas, const axEntity *ignore, int areaNum,
	const axVec3 &startPos, const axVec3 &seekPos, axPathObstacle *obstacles, int maxObstacles, axBounds &clipBounds) {
	maxObstacles = std::min(maxObstacles, MAX_OBSTACLES);
	const axVec3 seekDelta = seekPos - startPos;
	const axBounds &bounds = physics->GetBounds();
	const axVec2 expBounds[2] = {axVec2(bounds[0].x - 1.0f, bounds[0].y - 1.0f),
		axVec2(bounds[1].x + 1.0f, bounds[1].y + 1.0f)};
	const axVec3 up = -physics->GetGravityNormal();
	const axBounds &absBounds = physics->GetAbsBounds();
	// The extent of a box along an axis.
	const auto project = [&up](const axBounds &b, float &bottom, float &top) {
		bottom = axMath::INFINITY_VALUE;
		top = -axMath::INFINITY_VALUE;
		axVec3 points[8];
		b.ToPoints(points);
		for (const axVec3 &p : points) {
			const float d = p * up;
			bottom = std::min(bottom, d);
			top = std::max(top, d);
		}
	};
	float bottom;
	float top;
	project(absBounds, bottom, top);
	// Whatever ends below this height can be stepped over. Without navigation settings the step is
	// zero and the mover's own bottom is the limit.
	const float stepHeight = bottom + (aas && aas->GetSettings() ? aas->GetSettings()->maxStepHeight : 0.0f);

	clipBounds = axBounds(startPos);
	clipBounds.AddPoint(seekPos);
	clipBounds[0] -= axVec3(OBSTACLE_SEARCH_RANGE, OBSTACLE_SEARCH_RANGE, OBSTACLE_SEARCH_RANGE);
	clipBounds[1] += axVec3(OBSTACLE_SEARCH_RANGE, OBSTACLE_SEARCH_RANGE, OBSTACLE_SEARCH_RANGE);

	const bool draw = ai_showObstacleAvoidance.GetInteger() != 0;
	// The list is static because of its size, so all calls share it and two must not run at once.
	static axClipModel *clipModels[MAX_CLIP_MODELS];
	const int numClipModels =
		gameLocal.clip.ClipModelsTouchingBounds(clipBounds, physics->GetClipMask(), clipModels, MAX_CLIP_MODELS);
	int numObstacles = 0;
	for (int i = 0; i < numClipModels && numObstacles < maxObstacles; i++) {
		const axClipModel *clipModel = clipModels[i];
		axEntity *obEnt = clipModel->GetEntity();
		if (!clipModel->IsTraceModel() || !obEnt) {
			continue;
		}
		if (obEnt->IsType(axActor::Type)) {
			const axActor *actor = static_cast<const axActor *>(obEnt);
			if (obEnt->GetPhysics() == physics || obEnt == ignore || actor->health <= 0) {
				continue;
			}
			// A creature walking the same way is no obstacle.
			const axVec3 &v1 = physics->GetLinearVelocity();
			const axVec3 &v2 = obEnt->GetPhysics()->GetLinearVelocity();
			// Both must move faster than 10 units, and their headings must lie less than 90
			// degrees apart.
			if (v1.LengthSqr() > 100.0f && v2.LengthSqr() > 100.0f && v1 * v2 > 0.0f) {
				continue;
			}
		} else if (!obEnt->IsType(axMoveable::Type)) {
			continue;
		}
		float obBottom;
		float obTop;
		project(clipModel->GetAbsBounds(), obBottom, obTop);
		// With the mover from 0 to 74 and a step of 18, a crate ending at 16 and a beam starting
		// at 80 are both left out.
		if (obTop < stepHeight || obBottom > top) {
			continue;
		}
		const axBox box(clipModel->GetBounds(), clipModel->GetOrigin(), clipModel->GetAxis());
		axVec3 silVerts[6];
		const int numVerts = box.ParallelSilhouetteCorners(physics->GetGravityNormal(), silVerts);
		axPathObstacle &obstacle = obstacles[numObstacles];
		obstacle.winding.Clear();
		for (int j = 0; j < numVerts; j++) {
			obstacle.winding.AddPoint(silVerts[j].ToVec2());
		}
		if (draw) {
			DrawWinding(obstacle.winding, startPos.z, kColorWhite);
		}
		// Growing the outline by the mover's box lets the later tests treat the mover as a point.
		// The bounds are taken afterwards so that they cover the grown shape.
		obstacle.winding.ExpandForBox(expBounds);
		obstacle.winding.GetBounds(obstacle.bounds);
		obstacle.entity = obEnt;
		numObstacles++;
	}
	// Walls matter only for finding a way around a creature or prop, so without one they are not
	// collected.
	if (numObstacles == 0) {
		return 0;
	}
	float scale;
	int blocking;
	int edge;
	if (PointInsideObstacle(obstacles, numObstacles, startPos.ToVec2()) == -1 &&
		!GetFirstBlockingObstacle(obstacles, numObstacles, -1, startPos.ToVec2(), seekDelta.ToVec2(), scale, blocking,
			edge)) {
		return 0;
	}

	if (aas) {
		// For bounds from -16 to 16 this is 17, since the margin adds one unit on each side.
		const float halfBoundsSize = (expBounds[1].x - expBounds[0].x) * 0.5f;
		int wallEdges[MAX_WALL_EDGES];
		const int numWallEdges = aas->GetWallEdges(areaNum, clipBounds, TRAVEL_WALK, wallEdges, MAX_WALL_EDGES);
		// Sorting brings connected edges next to each other; the joining below compares an edge
		// only with its direct neighbours in the list.
		aas->SortWallEdges(wallEdges, numWallEdges);
		int lastVerts[2] = {0, 0};
		axVec2 lastNormal(0.0f, 0.0f);
		int nextVerts[2] = {0, 0};
		axVec2 nextNormal(0.0f, 0.0f);
		// Each edge is read once, as the next of the one before.
		axVec3 start;
		axVec3 end;
		wallEdge_t edge = {};
		if (numWallEdges > 0) {
			edge = WallEdge(aas, wallEdges[0], start, end);
		}
		for (int i = 0; i < numWallEdges && numObstacles < maxObstacles; i++) {
			axVec3 nextStart;
			axVec3 nextEnd;
			wallEdge_t next = {};
			// On the last of several edges nextVerts still holds this edge's own numbers. Its end
			// does not match its own start, so it is treated as open.
			if (i < numWallEdges - 1) {
				next = WallEdge(aas, wallEdges[i + 1], nextStart, nextEnd);
				nextVerts[0] = next.verts[0];
				nextVerts[1] = next.verts[1];
				nextNormal = next.normal;
			}
			axPathObstacle &obstacle = obstacles[numObstacles++];
			axWinding2D &w = obstacle.winding;
			w.Clear();
			// The front runs from end to start and comes first, which GetPointOutsideObstacles
			// relies on when it pushes a point off a wall. The other two corners lie behind the
			// wall.
			w.AddPoint(end.ToVec2());
			w.AddPoint(start.ToVec2());
			w.AddPoint(start.ToVec2() - edge.dir - edge.normal * halfBoundsSize);
			w.AddPoint(end.ToVec2() + edge.dir - edge.normal * halfBoundsSize);
			// Where two walls share a vertex, the back corner also moves along the neighbour's
			// normal to close the gap between them; a free end has its front corner lengthened by
			// one unit instead. A lone edge from (0, 0) to (100, 0) with half size 17 gets the
			// corners (101, 0), (-1, 0), (-1, 17) and (101, 17).
			if (lastVerts[1] == edge.verts[0]) {
				w[2] -= lastNormal * halfBoundsSize;
			} else {
				w[1] -= edge.dir;
			}
			if (edge.verts[1] == nextVerts[0]) {
				w[3] -= nextNormal * halfBoundsSize;
			} else {
				w[0] += edge.dir;
			}
			w.GetBounds(obstacle.bounds);
			// A null entity marks a wall for the other functions.
			obstacle.entity = nullptr;
			lastVerts[0] = edge.verts[0];
			lastVerts[1] = edge.verts[1];
			lastNormal = edge.normal;
			edge = next;
			start = nextStart;
			end = nextEnd;
		}
	}
	if (draw) {
		for (int i = 0; i < numObstacles; i++) {
			DrawWinding(obstacles[i].winding, startPos.z, kColorGreen);
		}
	}
	return numObstacles;
}
