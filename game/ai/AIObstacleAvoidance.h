// Steering round obstacles in the horizontal plane: the obstacles near a
// move, point tests and the first one a straight move runs into.
#ifndef VORN3_GAME_AI_AIOBSTACLEAVOIDANCE_H
#define VORN3_GAME_AI_AIOBSTACLEAVOIDANCE_H

#include "lib/geometry/Bounds.h"
#include "lib/geometry/Winding2D.h"

class axAAS;
class axEntity;
class axPhysics;

constexpr int MAX_OBSTACLES = 256;
// Obstacles are looked for this far around the start and the seek position.
constexpr float OBSTACLE_SEARCH_RANGE = 256.0f;

// An obstacle in the horizontal plane, grown by the mover's box so that the
// mover is a point; a wall has no entity.
struct axPathObstacle {
	axVec2 bounds[2];
	axWinding2D winding;
	axEntity *entity = nullptr;
};

// The obstacles' bounds side by side: a search tests a move's box against
// every one of them, which then runs without a branch per obstacle.
struct axObstacleBounds {
	void Set(const axPathObstacle *obstacles, int numObstacles);
	// The obstacles whose bounds the box overlaps, in their order; the count.
	int Overlapping(const axVec2 box[2], int *list) const;
	int Padded() const { return (num + 7) & ~7; }

	int num = 0;
	// Every bound is a number; scans that keep an obstacle whose bounds are
	// not fall back to testing each one.
	bool numbers = true;
	float mins[2][MAX_OBSTACLES];
	float maxs[2][MAX_OBSTACLES];
};

// The creatures, props and nearby walls in the way from start to seek;
// none when the straight move is free.
int GetObstacles(const axPhysics *physics, const axAAS *aas, const axEntity *ignore, int areaNum,
	const axVec3 &startPos, const axVec3 &seekPos, axPathObstacle *obstacles, int maxObstacles, axBounds &clipBounds);
// The first obstacle holding the point, or -1.
int PointInsideObstacle(const axPathObstacle *obstacles, int numObstacles, const axVec2 &point,
	const axObstacleBounds *packed = nullptr);
// The obstacle a straight move enters first and at which fraction of delta;
// packed, when given, holds the same obstacles' bounds.
bool GetFirstBlockingObstacle(const axPathObstacle *obstacles, int numObstacles, int skipObstacle,
	const axVec2 &startPos, const axVec2 &delta, float &blockingScale, int &blockingObstacle, int &blockingEdgeNum,
	const axObstacleBounds *packed = nullptr);
// Moves the point to the nearest free spot outside the obstacles; the
// obstacle and edge it left across, -1 when it was free.
void GetPointOutsideObstacles(const axPathObstacle *obstacles, int numObstacles, axVec2 &point, int *obstacle,
	int *edgeNum, const axObstacleBounds *packed = nullptr);

#endif
