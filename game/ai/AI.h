#ifndef VORN3_GAME_AI_AI_H
#define VORN3_GAME_AI_AI_H

#include "game/Pvs.h"
#include "game/ai/AAS.h"
#include "game/entities/Actor.h"
#include "lib/geometry/Winding2D.h"
#include "lib/math/Mat3.h"

class axClipModel;
class axPhysics;

// Stop events of a predicted move, a mask given by the caller.
constexpr int SE_BLOCKED = 1;
constexpr int SE_ENTER_LEDGE_AREA = 2;
constexpr int SE_ENTER_OBSTACLE = 4;

// Where and why a predicted move stopped.
struct axPredictedPath {
	axVec3 endPos;
	axVec3 endVelocity;
	axVec3 endNormal;
	int endTime = 0;
	int endEvent = 0;
	const axEntity *blockingEntity = nullptr;
};

// The result of a path search around obstacles.
struct axObstaclePath {
	axVec3 seekPos;
	axEntity *firstObstacle = nullptr;
	axVec3 startPosOutsideObstacles;
	axEntity *startPosObstacle = nullptr;
	axVec3 seekPosOutsideObstacles;
	axEntity *seekPosObstacle = nullptr;
};

// A monster. So far the class holds the navigation helpers every creature
// uses: move and trajectory prediction and the path search around obstacles.
class axAI : public axActor {
	CLASS_PROTOTYPE(axAI);

public:
	// Simulates a move; true when one of the stop events ended it.
	static bool PredictPath(const axEntity *ent, const axAAS *aas, const axVec3 &start, const axVec3 &velocity,
		int totalTime, int frameTime, int stopEvent, axPredictedPath &path);
	// The launch direction to hit the target; true when the flight is free
	// or hits the target entity.
	static bool PredictTrajectory(const axVec3 &firePos, const axVec3 &target, float projectileSpeed,
		const axVec3 &projGravity, const axClipModel *clip, int clipmask, float maxHeight, const axEntity *ignore,
		const axEntity *targetEntity, int drawtime, axVec3 &aimDir);
	// A way round the creatures and props between start and seek; true
	// when one reaches the seek position.
	static bool FindPathAroundObstacles(const axPhysics *physics, const axAAS *aas, const axEntity *ignore,
		const axVec3 &startPos, const axVec3 &seekPos, axObstaclePath &path);
	// Gives back the path-search node pool's memory.
	static void FreeObstacleAvoidanceNodes();
};

// An area from which the hide position cannot be seen.
class axAASFindCover : public axAASCallback {
public:
	explicit axAASFindCover(const axVec3 &hidePos);
	~axAASFindCover() override;
	axAASFindCover(const axAASFindCover &) = delete;
	axAASFindCover &operator=(const axAASFindCover &) = delete;
	bool TestArea(const axAAS *aas, int areaNum) override;

private:
	pvsHandle_t hidePVS;
};

// An area at least a range away from a point, in sight of it.
class axAASFindAreaOutOfRange : public axAASCallback {
public:
	axAASFindAreaOutOfRange(const axVec3 &targetPos, float maxDist);
	bool TestArea(const axAAS *aas, int areaNum) override;

private:
	axVec3 targetPos;
	float maxDistSqr;
};

// An area from which the AI can attack the target. No area qualifies until
// the AI's attacks exist.
class axAASFindAttackPosition : public axAASCallback {
public:
	axAASFindAttackPosition(const axAI *self, const axMat3 &gravityAxis, axEntity *target, const axVec3 &targetPos,
		const axVec3 &fireOffset);
	~axAASFindAttackPosition() override;
	axAASFindAttackPosition(const axAASFindAttackPosition &) = delete;
	axAASFindAttackPosition &operator=(const axAASFindAttackPosition &) = delete;
	bool TestArea(const axAAS *aas, int areaNum) override;

	const axBounds &GetExcludeBounds() const { return excludeBounds; }
	int NumTargetPVSAreas() const { return numPVSAreas; }

private:
	const axAI *self;
	axEntity *target;
	axBounds excludeBounds;
	axVec3 targetPos;
	axVec3 fireOffset;
	axMat3 gravityAxis;
	pvsHandle_t targetPVS;
	int targetPVSAreas[4];
	int numPVSAreas = 0;
};

#endif
