// Move commands a monster obeys: routing to a goal, facing, chasing the
// enemy, following, cover, attack positions, sliding and wandering.
#include <algorithm>
#include <cstdint>

#include "game/GameWorld.h"
#include "game/ai/AI.h"
#include "lib/math/Math.h"

// A new command needs its name at the matching place: one missing at the end would leave a null
// pointer in the table.
const char *const moveCommandString[NUM_MOVE_COMMANDS] = {"MOVE_NONE", "MOVE_FACE_ENEMY", "MOVE_FACE_ENTITY",
	"MOVE_TO_ENEMY", "MOVE_TO_ENEMYHEIGHT", "MOVE_TO_ENTITY", "MOVE_OUT_OF_RANGE", "MOVE_TO_ATTACK_POSITION",
	"MOVE_TO_COVER", "MOVE_TO_POSITION", "MOVE_TO_POSITION_DIRECT", "MOVE_SLIDE_TO_POSITION", "MOVE_WANDER"};

void axAI::SetMoveType(int moveType) {
	move.moveType = moveType;
	// The route flags follow the move type, so the type should be changed through here. Types
	// other than flying route as walkers.
	travelFlags = moveType == MOVETYPE_FLY ? TFL_FLY_MASK : TFL_WALK_MASK;
}

// Puts the whole move back to rest, with the destination at the monster's own feet. Whatever a
// command needs, such as range, duration or animation, has to be set after this call.
void axAI::StopMove(moveStatus_t status) {
	SetScriptBool(AI_MOVE_DONE, true);
	SetScriptBool(AI_FORWARD, false);
	move.moveCommand = MOVE_NONE;
	move.moveStatus = status;
	move.destAreaNum = 0;
	move.goalEntity = nullptr;
	move.destPos = physicsObj.GetOrigin();
	SetScriptBool(AI_DEST_UNREACHABLE, false);
	SetScriptBool(AI_OBSTACLE_IN_PATH, false);
	SetScriptBool(AI_BLOCKED, false);
	move.startTime = gameLocal.time;
	move.duration = 0;
	move.range = 0.0f;
	move.speed = 0.0f;
	move.anim = 0;
	move.moveVector.Zero();
	move.lastMovePos.Zero();
	move.lastMoveTime = gameLocal.time;
}

// Leaves AI_FORWARD to the caller, since a move to the enemy's height clears it while the other
// callers set it.
void axAI::StartMoving() {
	move.moveStatus = MOVE_STATUS_MOVING;
	move.startTime = gameLocal.time;
	SetScriptBool(AI_MOVE_DONE, false);
	SetScriptBool(AI_DEST_UNREACHABLE, false);
}

bool axAI::FailUnreachable() {
	StopMove(MOVE_STATUS_DEST_UNREACHABLE);
	// Must follow StopMove, which clears the flag. The false result lets callers return this call
	// directly.
	SetScriptBool(AI_DEST_UNREACHABLE, true);
	return false;
}

// Changes pos as well: it is pushed into the area found, so that the caller stores the same point
// the route leads to. areaNum is zero exactly when the result is ROUTE_NO_AREA.
axAI::routeResult_t axAI::RouteTo(axVec3 &pos, int &areaNum) {
	areaNum = 0;
	if (!aas) {
		return ROUTE_NO_AREA;
	}
	areaNum = PointReachableAreaNum(pos);
	if (!areaNum) {
		return ROUTE_NO_AREA;
	}
	aas->PushPointIntoAreaNum(areaNum, pos);
	const axVec3 &org = physicsObj.GetOrigin();
	aasPath_t path;
	if (!PathToGoal(path, PointReachableAreaNum(org), org, areaNum, pos)) {
		// Raises the flag but doesn't stop the present move; whether to stop is up to the caller.
		SetScriptBool(AI_DEST_UNREACHABLE, true);
		return ROUTE_FAILED;
	}
	return ROUTE_FOUND;
}

// Facing is a move that is done at once: the turn carries it out.
bool axAI::FaceTarget(axEntity *ent, const axVec3 &pos, moveCommand_t command) {
	if (!ent) {
		StopMove(MOVE_STATUS_DEST_NOT_FOUND);
		return false;
	}
	TurnToward(pos);
	move.goalEntity = ent;
	move.destPos = physicsObj.GetOrigin();
	// The command stays set although the move counts as done, so FlyTurn goes on turning to a
	// target that moves.
	move.moveCommand = command;
	move.moveStatus = MOVE_STATUS_WAITING;
	move.startTime = gameLocal.time;
	move.speed = 0.0f;
	SetScriptBool(AI_MOVE_DONE, true);
	SetScriptBool(AI_FORWARD, false);
	SetScriptBool(AI_DEST_UNREACHABLE, false);
	return true;
}

bool axAI::FaceEnemy() {
	return FaceTarget(enemy.GetEntity(), enemySeenPos, MOVE_FACE_ENEMY);
}

bool axAI::FaceEntity(axEntity *ent) {
	// The zero vector just fills the argument for a null entity; FaceTarget returns before using
	// it.
	return FaceTarget(ent, ent ? ent->GetPhysics()->GetOrigin() : axVec3(0.0f, 0.0f, 0.0f), MOVE_FACE_ENTITY);
}

bool axAI::MoveToEnemyHeight() {
	axActor *enemyEnt = enemy.GetEntity();
	if (!enemyEnt || move.moveType != MOVETYPE_FLY) {
		StopMove(MOVE_STATUS_DEST_NOT_FOUND);
		return false;
	}
	// Changes the height alone; x and y keep their last values. An enemy seen at 100 with its eye
	// 64 up and an offset of 10 gives 174.
	move.destPos.z = enemySeenPos.z + enemyEnt->EyeOffset().z + static_cast<float>(flyOffset);
	move.destAreaNum = 0;
	move.moveCommand = MOVE_TO_ENEMYHEIGHT;
	move.goalEntity = enemyEnt;
	move.speed = 0.0f;
	StartMoving();
	SetScriptBool(AI_FORWARD, false);
	return true;
}

bool axAI::MoveToEnemy() {
	axActor *enemyEnt = enemy.GetEntity();
	if (!enemyEnt) {
		StopMove(MOVE_STATUS_DEST_NOT_FOUND);
		return false;
	}
	// Standing at the last reachable spot is a success just when the enemy's seen position is
	// reached too and the enemy is in view; otherwise the trail has ended and the move fails.
	if (ReachedPos(enemySeenReachablePos, MOVE_TO_ENEMY)) {
		// The script variable may be unlinked, and a null pointer counts as not visible.
		if (!ReachedPos(enemySeenPos, MOVE_TO_ENEMY) || !AI_ENEMY_VISIBLE || !*AI_ENEMY_VISIBLE) {
			return FailUnreachable();
		}
		StopMove(MOVE_STATUS_DONE);
		return true;
	}
	return FollowTo(enemySeenReachablePos, enemyEnt, MOVE_TO_ENEMY);
}

// Takes pos by value because RouteTo shifts it; the caller's remembered position must not move.
bool axAI::FollowTo(axVec3 pos, axEntity *ent, moveCommand_t command) {
	int areaNum;
	const routeResult_t route = RouteTo(pos, areaNum);
	// A present move is left running here, with just the unreachable flag raised, unlike in
	// MoveToPosition.
	if (route == ROUTE_FAILED) {
		return false;
	}
	if (route == ROUTE_NO_AREA) {
		// Already on the way: the move goes on as it was.
		if (move.moveCommand == command) {
			// Without an area system the destination still has to follow the target. False is
			// returned although the move goes on.
			if (!aas) {
				move.destPos = pos;
			}
			return false;
		}
		// No area at the target: the monster wanders toward it, and destAreaNum is stored as zero.
		if (!NewWanderDir(pos)) {
			return FailUnreachable();
		}
	}
	// A chase of the enemy keeps its start when the enemy changes; a
	// follow starts again with another entity.
	const bool newEntity = command == MOVE_TO_ENTITY && move.goalEntity.GetEntity() != ent;
	// Repeating the same command keeps its start time, so the time spent on a chase goes on
	// counting.
	if (move.moveCommand != command || newEntity) {
		move.moveCommand = command;
		move.startTime = gameLocal.time;
	}
	move.destPos = pos;
	move.destAreaNum = areaNum;
	move.goalEntity = ent;
	if (command == MOVE_TO_ENTITY) {
		// MoveToEntity compares this with the entity's origin to tell whether it has moved since.
		move.goalEntityPos = ent->GetPhysics()->GetOrigin();
	}
	move.speed = flySpeed;
	move.moveStatus = MOVE_STATUS_MOVING;
	SetScriptBool(AI_MOVE_DONE, false);
	SetScriptBool(AI_DEST_UNREACHABLE, false);
	SetScriptBool(AI_FORWARD, true);
	return true;
}

bool axAI::MoveToEntity(axEntity *ent) {
	if (!ent) {
		StopMove(MOVE_STATUS_DEST_NOT_FOUND);
		return false;
	}
	const axVec3 entOrigin = ent->GetPhysics()->GetOrigin();
	axVec3 pos = entOrigin;
	// A flyer heads for the origin itself. For a walker the floor is looked up when the follow is
	// new or the entity has moved.
	if (move.moveType != MOVETYPE_FLY &&
		(move.moveCommand != MOVE_TO_ENTITY || move.goalEntityPos != entOrigin)) {
		ent->GetFloorPos(64.0f, pos);
	}
	if (ReachedPos(pos, MOVE_TO_ENTITY)) {
		StopMove(MOVE_STATUS_DONE);
		return true;
	}
	return FollowTo(pos, ent, MOVE_TO_ENTITY);
}

// The entity's own bounds go in as an obstacle, so the search doesn't lead the monster through it.
// aas must not be null; the commands that come here check it first.
bool axAI::FindGoalAvoiding(axEntity *ent, const axVec3 &targetPos, axAASCallback &callback, aasGoal_t &goal) {
	const axVec3 &org = physicsObj.GetOrigin();
	const int areaNum = PointReachableAreaNum(org);
	aasObstacle_t obstacle;
	obstacle.absBounds = ent->GetPhysics()->GetAbsBounds();
	return aas->FindNearestGoal(goal, areaNum, org, targetPos, travelFlags, &obstacle, 1, callback);
}

// The shared body of the range, attack and cover commands, which differ in the callback that
// accepts an area. True means either already there or on the way.
bool axAI::MoveToGoalArea(axEntity *ent, const axVec3 &targetPos, axAASCallback &callback, moveCommand_t command,
	bool reachedEnds, aasGoal_t &goal) {
	if (!FindGoalAvoiding(ent, targetPos, callback, goal)) {
		return FailUnreachable();
	}
	// An attack position passes false here, so that move is started even when the monster already
	// stands on the goal.
	if (reachedEnds && ReachedPos(goal.origin, move.moveCommand)) {
		StopMove(MOVE_STATUS_DONE);
		return true;
	}
	move.destPos = goal.origin;
	move.destAreaNum = goal.areaNum;
	move.moveCommand = command;
	move.goalEntity = ent;
	move.speed = flySpeed;
	StartMoving();
	SetScriptBool(AI_FORWARD, true);
	return true;
}

bool axAI::MoveOutOfRange(axEntity *ent, float range) {
	if (!aas || !ent) {
		return FailUnreachable();
	}
	const axVec3 targetPos = ent == enemy.GetEntity() ? enemySeenPos : ent->GetPhysics()->GetOrigin();
	axAASFindAreaOutOfRange findGoal(targetPos, range);
	aasGoal_t goal;
	if (!MoveToGoalArea(ent, targetPos, findGoal, MOVE_OUT_OF_RANGE, true, goal)) {
		return false;
	}
	// When the goal was already reached, StopMove has set the command to none, and the range stays
	// zero.
	if (move.moveCommand == MOVE_OUT_OF_RANGE) {
		move.range = range;
	}
	return true;
}

bool axAI::MoveToAttackPosition(axEntity *ent, int attackAnim) {
	if (!aas || !ent) {
		return FailUnreachable();
	}
	const axVec3 targetPos = ent == enemy.GetEntity() ? enemySeenPos : ent->GetPhysics()->GetOrigin();
	axAASFindAttackPosition findGoal(this, physicsObj.GetAxis(), ent, targetPos, LaunchOffset(attackAnim));
	aasGoal_t goal;
	if (!MoveToGoalArea(ent, targetPos, findGoal, MOVE_TO_ATTACK_POSITION, false, goal)) {
		return false;
	}
	// Stored after success; since arrival doesn't end this command early, true means the move has
	// begun.
	move.anim = attackAnim;
	return true;
}

bool axAI::MoveToCover(axEntity *ent, const axVec3 &hidePos) {
	if (!aas || !ent) {
		return FailUnreachable();
	}
	// hidePos is both the point to be hidden from and the target of the search; the entity serves
	// as obstacle and goal.
	axAASFindCover findCover(hidePos);
	aasGoal_t goal;
	return MoveToGoalArea(ent, hidePos, findCover, MOVE_TO_COVER, true, goal);
}

bool axAI::MoveToPosition(const axVec3 &pos) {
	if (ReachedPos(pos, move.moveCommand)) {
		StopMove(MOVE_STATUS_DONE);
		return true;
	}
	// A copy, because RouteTo shifts the point it is given.
	axVec3 org = pos;
	int areaNum;
	const routeResult_t route = RouteTo(org, areaNum);
	if (route == ROUTE_FAILED) {
		// StopMove clears the flag that RouteTo raised, so it is raised again after it.
		StopMove(MOVE_STATUS_DEST_UNREACHABLE);
		SetScriptBool(AI_DEST_UNREACHABLE, true);
		return false;
	}
	if (route == ROUTE_NO_AREA && !NewWanderDir(org)) {
		return FailUnreachable();
	}
	move.destPos = org;
	move.destAreaNum = areaNum;
	move.goalEntity = nullptr;
	move.moveCommand = MOVE_TO_POSITION;
	move.speed = flySpeed;
	StartMoving();
	SetScriptBool(AI_FORWARD, true);
	return true;
}

bool axAI::DirectMoveToPosition(const axVec3 &pos) {
	if (ReachedPos(pos, move.moveCommand)) {
		StopMove(MOVE_STATUS_DONE);
		return true;
	}
	// No route is sought: the monster heads straight for the point, whatever lies between.
	move.destPos = pos;
	move.goalEntity = nullptr;
	move.moveCommand = MOVE_TO_POSITION_DIRECT;
	move.speed = flySpeed;
	StartMoving();
	SetScriptBool(AI_FORWARD, true);
	// A flyer gets its full speed at once instead of gathering it frame by frame.
	if (move.moveType == MOVETYPE_FLY) {
		axVec3 dir = pos - physicsObj.GetOrigin();
		dir.Normalize();
		physicsObj.SetLinearVelocity(dir * flySpeed);
	}
	return true;
}

bool axAI::SlideToPosition(const axVec3 &pos, float time) {
	// Comes first because it clears duration, vector and speed; a slide of no length then keeps
	// them at zero.
	StopMove(MOVE_STATUS_DONE);
	move.destPos = pos;
	move.goalEntity = nullptr;
	move.moveCommand = MOVE_SLIDE_TO_POSITION;
	move.moveStatus = MOVE_STATUS_MOVING;
	move.startTime = gameLocal.time;
	// Saturating: a script may pass any time.
	const int64_t ms = axMath::TruncateToInt(time * 1000.0f);
	// Rounds up to whole 16 ms frames: 0.1 seconds is 100 ms and becomes 112. The cap is the
	// largest multiple of 16 that an int holds, and zero or negative times give no duration.
	move.duration = ms > 0 ? static_cast<int>(std::min<int64_t>((ms + 15) / 16 * 16, INT32_MAX / 16 * 16)) : 0;
	SetScriptBool(AI_MOVE_DONE, false);
	SetScriptBool(AI_DEST_UNREACHABLE, false);
	SetScriptBool(AI_FORWARD, false);
	if (move.duration > 0) {
		// Units per second, so the goal is reached just as the time runs out: 56 units in 112 ms
		// make 500. The check above keeps the division from zero.
		move.moveVector = (pos - physicsObj.GetOrigin()) / (static_cast<float>(move.duration) * 0.001f);
		// Cleared before the speed is taken, so a walker's speed counts the way over the ground
		// alone.
		if (move.moveType != MOVETYPE_FLY) {
			move.moveVector.z = 0.0f;
		}
		move.speed = move.moveVector.Length();
	}
	return true;
}

bool axAI::WanderAround() {
	StopMove(MOVE_STATUS_DONE);
	// A point 256 units ahead serves as the goal, so the monster prefers to wander on the way it
	// faces.
	move.destPos = physicsObj.GetOrigin() + ForwardInPhysicsFrame() * 256.0f;
	if (!NewWanderDir(move.destPos)) {
		return FailUnreachable();
	}
	move.moveCommand = MOVE_WANDER;
	move.moveStatus = MOVE_STATUS_MOVING;
	move.startTime = gameLocal.time;
	move.speed = flySpeed;
	SetScriptBool(AI_MOVE_DONE, false);
	SetScriptBool(AI_FORWARD, true);
	return true;
}
