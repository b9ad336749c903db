// Path following on the AAS: reachable areas, paths, travel distance, the
// next seek position, wander steps, obstacle avoidance and kicking props.
#include <cmath>
#include <cstdint>

#include "game/GameWorld.h"
#include "framework/aas/AASFile.h"
#include "game/ai/AI.h"
#include "game/entities/moveable/Moveable.h"
#include "game/entities/player/Player.h"
#include "game/framework/GameCVars.h"
#include "game/physics/Clip.h"
#include "lib/core/Color.h"
#include "lib/math/Math.h"

namespace {

// Clip models KickObstacles looks at, at most.
const int MAX_KICKED = 4096;

// A destination within this box of the origin is reached; z from 8 below
// to 64 above.
bool InReachBox(const axVec3 &pos, const axVec3 &org, float half) {
	return std::fabs(pos.x - org.x) <= half && std::fabs(pos.y - org.y) <= half && pos.z >= org.z - 8.0f &&
		   pos.z <= org.z + 64.0f;
}

axBounds Grown(const axBounds &bounds, float d) {
	return axBounds(bounds[0] - axVec3(d, d, d), bounds[1] + axVec3(d, d, d));
}

}  // namespace

// Binds the monster to the AAS named by its use_aas key. An AAS without settings is dropped to
// null as well, so the other methods need only test the pointer.
void axAI::SetAAS() {
	const char *use_aas = spawnArgs.GetString("use_aas", "");
	aas = gameLocal.GetAAS(use_aas);
	if (aas) {
		const axAASSettings *settings = aas->GetSettings();
		if (settings) {
			const axBounds &box = settings->boundingBoxes[0];
			const axBounds &bounds = physicsObj.GetBounds();
			// The AAS was built for bodies no larger than this box. With a box from -16 to 16 in
			// x, a monster reaching 20 is refused, as it could not follow the routes.
			if (bounds[0].x < box[0].x || bounds[0].y < box[0].y || bounds[0].z < box[0].z ||
				bounds[1].x > box[1].x || bounds[1].y > box[1].y || bounds[1].z > box[1].z) {
				gameLocal.Error("%s cannot use use_aas %s\n", GetName(), use_aas);
			}
			// The mover must climb the same steps that the areas were built with, or it would stop
			// at stairs on a valid route.
			physicsObj.SetMaxStepHeight(settings->maxStepHeight);
			return;
		}
		aas = nullptr;
	}
	gameLocal.Printf("WARNING: %s has no AAS file\n", GetName());
}

// Gives the area near the point that this monster can use, or 0 for none; callers take 0 as no
// path.
int axAI::PointReachableAreaNum(const axVec3 &pos, float boundsScale) const {
	if (!aas) {
		return 0;
	}
	const axVec3 size = aas->GetSettings()->boundingBoxes[0][1];
	// Only the box's upper corner is used, mirrored for the lower side, and the top stays at 32
	// whatever the scale. A corner of (16, 16, 72) at scale 2 searches from (-32, -32, -144) to
	// (32, 32, 32).
	const axBounds bounds(-size * boundsScale, axVec3(size.x * boundsScale, size.y * boundsScale, 32.0f));
	// A flier may use walking areas too, but a walker must not be given an area only fliers reach.
	const int flags = move.moveType == MOVETYPE_FLY ? AREA_REACHABLE_WALK | AREA_REACHABLE_FLY : AREA_REACHABLE_WALK;
	return aas->PointReachableAreaNum(pos, bounds, flags);
}

// Finds the next point on the way between two areas, by flight or on foot. It pushes copies of
// both points into their areas, so the caller's vectors stay as they are. Area 0 at either end
// means there is no path.
bool axAI::PathToGoal(aasPath_t &path, int areaNum, const axVec3 &origin, int goalAreaNum,
	const axVec3 &goalOrigin) const {
	if (!aas) {
		return false;
	}
	axVec3 org = origin;
	aas->PushPointIntoAreaNum(areaNum, org);
	if (!areaNum) {
		return false;
	}
	axVec3 goal = goalOrigin;
	aas->PushPointIntoAreaNum(goalAreaNum, goal);
	if (!goalAreaNum) {
		return false;
	}
	if (move.moveType == MOVETYPE_FLY) {
		return aas->FlyPathToGoal(path, areaNum, org, goalAreaNum, goal, travelFlags);
	}
	return aas->WalkPathToGoal(path, areaNum, org, goalAreaNum, goal, travelFlags);
}

// Returns -1 when an area or the route is missing. Between different areas the result is the
// route's travel time; within one area, or without an AAS, it is the straight horizontal distance.
// From (0, 0, 0) to (30, 40, 100) in one area gives 50.
float axAI::TravelDistance(const axVec3 &start, const axVec3 &end) const {
	if (aas) {
		const int fromArea = PointReachableAreaNum(start);
		const int toArea = PointReachableAreaNum(end);
		if (!fromArea || !toArea) {
			return -1.0f;
		}
		if (fromArea != toArea) {
			int travelTime;
			axReachability *reach;
			if (!aas->RouteToGoalArea(fromArea, start, toArea, travelFlags, travelTime, &reach)) {
				return -1.0f;
			}
			if (ai_debugMove.GetBool()) {
				if (move.moveType == MOVETYPE_FLY) {
					aas->ShowFlyPath(start, toArea, end);
				} else {
					aas->ShowWalkPath(start, toArea, end);
				}
			}
			return static_cast<float>(travelTime);
		}
	}
	if (ai_debugMove.GetBool() && gameLocal.gameRenderWorld) {
		gameLocal.gameRenderWorld->DebugArrow(kColorBlue, start, end, 2, 0);
		// The text faces the local player; without one there is no view.
		if (const axPlayer *player = gameLocal.GetLocalPlayer()) {
			const float dist = (end.ToVec2() - start.ToVec2()).Length();
			gameLocal.gameRenderWorld->DebugText(axStr::FormatRotating("%d", axMath::TruncateToInt(dist)),
				(start + end) * 0.5f, 0.1f, kColorWhite, player->viewAxis, 1, 0, true);
		}
	}
	return (end.ToVec2() - start.ToVec2()).Length();
}

// How near counts as arrived depends on the move: 4 units to each side for sliding, 16 for an
// ordinary move. Going to an enemy or entity measures from the monster's own bounds grown by 8, so
// a large body arrives when its edge does.
bool axAI::ReachedPos(const axVec3 &pos, int moveCommand) const {
	const axVec3 &org = physicsObj.GetOrigin();
	if (move.moveType == MOVETYPE_SLIDE) {
		return InReachBox(pos, org, 4.0f);
	}
	if (moveCommand == MOVE_TO_ENEMY || moveCommand == MOVE_TO_ENTITY) {
		return Grown(physicsObj.GetAbsBounds(), 8.0f).ContainsPoint(pos);
	}
	return InReachBox(pos, org, 16.0f);
}

// Picks the point to steer at this frame and ends the move once it is reached. The result is true
// only when a path or a wander step supplied the point; a direct move returns false but still
// fills seekPos. Where nothing else is chosen, seekPos is the monster's own origin, which means
// staying put.
bool axAI::GetMovePos(axVec3 &seekPos) {
	const axVec3 &org = physicsObj.GetOrigin();
	seekPos = org;
	switch (move.moveCommand) {
	case MOVE_NONE:
	case MOVE_FACE_ENEMY:
	case MOVE_FACE_ENTITY:
		seekPos = move.destPos;
		return false;
	case MOVE_SLIDE_TO_POSITION:
		return false;
	case MOVE_TO_POSITION_DIRECT:
		seekPos = move.destPos;
		if (ReachedPos(move.destPos, move.moveCommand)) {
			StopMove(MOVE_STATUS_DONE);
		}
		return false;
	case MOVE_TO_ENTITY:
		// The entity may have moved.
		MoveToEntity(move.goalEntity.GetEntity());
		// MoveToEntity can end the move, so the command is read again after the switch.
		break;
	default:
		break;
	}
	if (move.moveCommand == MOVE_NONE) {
		// The entity was reached or is gone.
		seekPos = move.destPos;
		return false;
	}

	move.moveStatus = MOVE_STATUS_MOVING;
	// Until blockTime has passed, arrival is not tested and the wander goal is not renewed.
	if (gameLocal.time > move.blockTime) {
		if (move.moveCommand == MOVE_WANDER) {
			// The wander goal is put 256 units ahead again each time, so it is never arrived at.
			move.destPos = org + ForwardInPhysicsFrame() * 256.0f;
		} else if (ReachedPos(move.destPos, move.moveCommand)) {
			StopMove(MOVE_STATUS_DONE);
			return false;
		}
	}

	bool result = false;
	aasPath_t path;
	if (aas && move.destAreaNum &&
		PathToGoal(path, PointReachableAreaNum(org), org, move.destAreaNum, move.destPos)) {
		seekPos = path.moveGoal;
		// A zero time makes the wander branch choose a fresh direction as soon as the path is
		// lost, instead of resuming an old wanderYaw.
		move.nextWanderTime = 0;
		SetScriptBool(AI_DEST_UNREACHABLE, false);
		result = true;
	} else {
		SetScriptBool(AI_DEST_UNREACHABLE, true);
		// The order matters: while the timer runs, the present direction is tested again, which
		// also refreshes moveVector. A new direction is sought only when the time is up or that
		// way is blocked.
		if ((move.nextWanderTime < gameLocal.time || !StepDirection(move.wanderYaw)) &&
			!NewWanderDir(move.destPos)) {
			StopMove(MOVE_STATUS_DEST_UNREACHABLE);
			SetScriptBool(AI_DEST_UNREACHABLE, true);
			seekPos = org;
			return false;
		}
		// No path, but a clear step: the far point only gives a direction. The result is true
		// although the script is told the destination is unreachable.
		seekPos = org + move.moveVector * 2048.0f;
		result = true;
	}
	if (ai_debugMove.GetBool() && gameLocal.gameRenderWorld) {
		gameLocal.gameRenderWorld->DebugArrow(kColorYellow, org, seekPos, 2, 0);
		gameLocal.gameRenderWorld->DebugLine(kColorCyan, physicsObj.GetOrigin(), seekPos, 0, false);
	}
	return result;
}

// Tests whether the monster can move along a yaw, by predicting its path ahead. It stores
// wanderYaw and moveVector before testing, so a failed call changes them too, and after a run of
// tries they hold the last one.
bool axAI::StepDirection(float dir) {
	move.wanderYaw = dir;
	move.moveVector = axAngles(0.0f, dir, 0.0f).ToForward();
	const axVec3 &org = physicsObj.GetOrigin();
	const bool fly = move.moveType == MOVETYPE_FLY;
	axPredictedPath path;
	// Walkers also stop at ledges and obstacles; for a flier only a real block counts.
	PredictPath(this, aas, org, move.moveVector * 48.0f, 1000, 1000,
		fly ? STOP_BLOCKED : STOP_BLOCKED | STOP_ENTER_LEDGE_AREA | STOP_ENTER_OBSTACLE, path);

	if (path.blockingEntity &&
		(move.moveCommand == MOVE_TO_ENEMY || move.moveCommand == MOVE_TO_ENTITY) &&
		path.blockingEntity == move.goalEntity.GetEntity()) {
		// Blocked by what we go to: that is where we want to be.
		return true;
	}
	// Walkers are done here, and so is a flier that met no block.
	if (!fly || path.endEvent != STOP_BLOCKED) {
		return path.endEvent == 0;
	}

	// A flier tries to go under, then over what blocks it.
	move.moveVector = path.endVelocity * (1.0f / 48.0f);
	// The first probe sinks from the origin, the second goes forward from where the first ended.
	// If that is clear, the flier heads down.
	PredictPath(this, aas, org, axVec3(0.0f, 0.0f, -1024.0f), 1000, 1000, STOP_BLOCKED, path);
	PredictPath(this, aas, path.endPos, move.moveVector * 48.0f, 1000, 1000, STOP_BLOCKED, path);
	if (!path.endEvent) {
		move.moveVector.z = -1.0f;
		return true;
	}
	// Finds how far the flier can rise, 256 units at most, before trying ways over the block.
	PredictPath(this, aas, org, axVec3(0.0f, 0.0f, 256.0f), 1000, 1000, STOP_BLOCKED, path);
	const axVec3 top = path.endPos;
	const float height = top.z;
	// Forward probes start every 64 units up, and the last one at the top itself. From z 0 with
	// the top at 100 they start at 0, 64 and 100; the next z, 192, is beyond 164 and ends the
	// search.
	for (float z = org.z;; z += 64.0f) {
		if (z > height + 64.0f) {
			return false;
		}
		const axVec3 start = z <= height ? axVec3(org.x, org.y, z) : top;
		PredictPath(this, aas, start, move.moveVector * 48.0f, 1000, 1000, STOP_BLOCKED, path);
		if (!path.endEvent) {
			move.moveVector.z = 1.0f;
			return true;
		}
	}
}

// Chooses a clear direction in steps of 45 degrees, roughly toward dest. It tries the diagonal,
// the two axes, the present heading and then all the others; turning right back comes last, so the
// monster does not pace to and fro. StepDirection leaves the chosen way in move, and if every way
// fails the move is stopped.
bool axAI::NewWanderDir(const axVec3 &dest) {
	// The direction is kept for 500 to 1000 ms, unless it gets blocked sooner.
	move.nextWanderTime = gameLocal.time + axMath::TruncateToInt(gameLocal.random.RandomFloat() * 500.0f + 500.0f);

	// The cast cuts toward zero: a yaw of 100 becomes 90, and -100 becomes -90, which is then 270.
	const float oldDir = axMath::AngleNormalize360(static_cast<float>(static_cast<int>(currentYaw / 45.0f)) * 45.0f);
	const float turnAround = axMath::AngleNormalize360(oldDir - 180.0f);

	const axVec3 &org = physicsObj.GetOrigin();
	// The difference is truncated, saturating: a script may pass any point.
	const int64_t dx = axMath::TruncateToInt(dest.x - org.x);
	const int64_t dy = axMath::TruncateToInt(dest.y - org.y);
	const float NONE = -1.0f;
	// Within 10 units an axis gives no direction. With dx 100 and dy -50, xDir is 0, yDir is 270
	// and the diagonal below is 315.
	const float xDir = dx > 10 ? 0.0f : (dx < -10 ? 180.0f : NONE);
	const float yDir = dy < -10 ? 270.0f : (dy > 10 ? 90.0f : NONE);

	if (xDir != NONE && yDir != NONE) {
		float diag;
		if (xDir == 0.0f) {
			diag = yDir == 90.0f ? 45.0f : 315.0f;
		} else {
			diag = yDir == 90.0f ? 135.0f : 225.0f;
		}
		if (diag != turnAround && StepDirection(diag)) {
			return true;
		}
	}

	float first = xDir;
	float second = yDir;
	// In 64 bits even the smallest int can be negated without overflow.
	const int64_t adx = dx < 0 ? -dx : dx;
	const int64_t ady = dy < 0 ? -dy : dy;
	// The y axis goes first when it is the longer one, and otherwise half the time by chance,
	// which varies the way round a block.
	if ((gameLocal.random.RandomInt() & 1) || ady > adx) {
		first = yDir;
		second = xDir;
	}
	for (const float dir : {first, second}) {
		if (dir != NONE && dir != turnAround && StepDirection(dir)) {
			return true;
		}
	}

	// No way toward the goal is clear, so going straight on is preferred to a turn.
	if (oldDir != NONE && StepDirection(oldDir)) {
		return true;
	}

	// Chance picks the sense of the sweep, so the monster does not favour one side.
	if (gameLocal.random.RandomInt() & 1) {
		for (int tdir = 0; tdir <= 315; tdir += 45) {
			if (static_cast<float>(tdir) != turnAround && StepDirection(static_cast<float>(tdir))) {
				return true;
			}
		}
	} else {
		for (int tdir = 315; tdir >= 0; tdir -= 45) {
			if (static_cast<float>(tdir) != turnAround && StepDirection(static_cast<float>(tdir))) {
				return true;
			}
		}
	}

	if (StepDirection(turnAround)) {
		return true;
	}

	StopMove(MOVE_STATUS_DEST_UNREACHABLE);
	return false;
}

// Turns the point from the path into one that steers round props and actors. If something truly
// bars the way, newPos becomes that thing's origin, moveStatus tells what kind it is, and
// move.obstacle keeps it for a later kick.
void axAI::CheckObstacleAvoidance(const axVec3 &goalPos, axVec3 &newPos) {
	if (ignoreObstacles) {
		newPos = goalPos;
		move.obstacle = nullptr;
		return;
	}
	const axVec3 &org = physicsObj.GetOrigin();
	SetScriptBool(AI_OBSTACLE_IN_PATH, false);
	axObstaclePath path;
	const bool foundPath = FindPathAroundObstacles(&physicsObj, aas, enemy.GetEntity(), org, goalPos, path);
	if (ai_showObstacleAvoidance.GetBool() && gameLocal.gameRenderWorld) {
		gameLocal.gameRenderWorld->DebugLine(kColorBlue, goalPos + axVec3(1.0f, 1.0f, 0.0f),
			goalPos + axVec3(1.0f, 1.0f, 64.0f), 0, false);
		gameLocal.gameRenderWorld->DebugLine(foundPath ? kColorYellow : kColorRed, path.seekPos,
			path.seekPos + axVec3(0.0f, 0.0f, 64.0f), 0, false);
	}

	axEntity *obstacle = nullptr;
	if (foundPath) {
		if (path.firstObstacle) {
			SetScriptBool(AI_OBSTACLE_IN_PATH, true);
			axVec3 dir = goalPos - org;
			dir.Normalize();
			// A detour that gains less than 1 unit toward the goal is no way round. For a goal
			// along x, a seek position at (0.5, 40, 0) from the origin gains 0.5, so the obstacle
			// counts as blocking.
			if ((path.seekPos - org) * dir < 1.0f) {
				obstacle = path.firstObstacle;
			}
		}
	} else if (axEntity *inside = path.startPosObstacle ? path.startPosObstacle : path.seekPosObstacle) {
		SetScriptBool(AI_OBSTACLE_IN_PATH, true);
		// The start or the seek position lies in an obstacle, but it only blocks once it is within
		// 2 units of the body; until then the monster walks on.
		if (Grown(physicsObj.GetAbsBounds(), 2.0f).IntersectsBounds(inside->GetPhysics()->GetAbsBounds())) {
			obstacle = inside;
		}
	} else {
		move.moveStatus = MOVE_STATUS_BLOCKED_BY_WALL;
	}

	if (!obstacle) {
		newPos = path.seekPos;
		move.obstacle = nullptr;
		return;
	}
	if (obstacle->IsType(axActor::Type)) {
		move.moveStatus = obstacle == enemy.GetEntity() ? MOVE_STATUS_BLOCKED_BY_ENEMY : MOVE_STATUS_BLOCKED_BY_MONSTER;
	} else {
		move.moveStatus = MOVE_STATUS_BLOCKED_BY_OBSTACLE;
	}
	newPos = obstacle->GetPhysics()->GetOrigin();
	move.obstacle = obstacle;
}

// Raises AI_BLOCKED when a monster with an enemy has neither got anywhere nor attacked for a
// while. A negative blockedRadius turns it off.
void axAI::BlockedFailSafe() {
	if (!ai_blockedFailSafe.GetBool() || blockedRadius < 0.0f) {
		return;
	}
	const axVec3 &org = physicsObj.GetOrigin();
	// Being in the air, having no enemy or leaving the radius restarts the clock. With a radius of
	// 10, a move of 11 units does so, as 121 is more than 100.
	if (!physicsObj.OnGround() || !enemy.GetEntity() ||
		(org - move.lastMovePos).LengthSqr() > blockedRadius * blockedRadius) {
		move.lastMovePos = org;
		move.lastMoveTime = gameLocal.time;
	}
	if (move.lastMoveTime < gameLocal.time - blockedMoveTime && lastAttackTime < gameLocal.time - blockedAttackTime) {
		SetScriptBool(AI_BLOCKED, true);
		// Restarting the clock keeps the flag from being raised again on the next frame.
		move.lastMoveTime = gameLocal.time;
	}
}

// Kicks the pushable moveables just ahead, and alwaysKick whatever its type or place. The loop
// passes over alwaysKick so that it gets one kick, not two.
void axAI::KickObstacles(const axVec3 &dir, float force, axEntity *alwaysKick) {
	const axVec3 &org = physicsObj.GetOrigin();
	// The body's box moved 32 units along dir and grown by 8; adding the origin closes the gap
	// between the monster and that box.
	axBounds bounds = Grown(physicsObj.GetAbsBounds() + dir * 32.0f, 8.0f);
	bounds.AddPoint(org);
	axClipModel *clipModels[MAX_KICKED];
	const int num = gameLocal.clip.ClipModelsTouchingBounds(bounds, physicsObj.GetClipMask(), clipModels, MAX_KICKED);

	auto kick = [this, &org, force](axEntity *obEnt) {
		axVec3 delta = obEnt->GetPhysics()->GetOrigin() - org;
		delta.Normalize();
		const float s = 0.5f - gameLocal.random.RandomFloat();
		// Away from the monster, up to half as much to either side, and upward. A delta of (1, 0,
		// 0) with s 0.25 gives (1, -0.25, 0.5).
		const axVec3 kickDir(delta.x + s * delta.y, delta.y - s * delta.x, delta.z + 0.5f);
		// Scaled by the mass, so that one force suits light and heavy props.
		const axVec3 impulse = kickDir * force * obEnt->GetPhysics()->GetMass();
		obEnt->ApplyImpulse(this, 0, obEnt->GetPhysics()->GetOrigin(), impulse);
	};

	for (int i = 0; i < num; i++) {
		axClipModel *clip = clipModels[i];
		axEntity *obEnt = clip->GetEntity();
		if (obEnt == alwaysKick || !clip->IsTraceModel() || !obEnt || !obEnt->IsType(axMoveable::Type) ||
			!obEnt->GetPhysics()->IsPushable()) {
			continue;
		}
		kick(obEnt);
	}
	if (alwaysKick) {
		kick(alwaysKick);
	}
}

// Draws the route for commands that follow one; the others return early, as their destination is
// not approached through the areas.
void axAI::DrawRoute() const {
	if (!aas || !move.destAreaNum) {
		return;
	}
	switch (move.moveCommand) {
	case MOVE_NONE:
	case MOVE_FACE_ENEMY:
	case MOVE_FACE_ENTITY:
	case MOVE_TO_POSITION_DIRECT:
	case MOVE_WANDER:
		return;
	default:
		break;
	}
	if (move.moveType == MOVETYPE_FLY) {
		aas->ShowFlyPath(physicsObj.GetOrigin(), move.destAreaNum, move.destPos);
	} else {
		aas->ShowWalkPath(physicsObj.GetOrigin(), move.destAreaNum, move.destPos);
	}
}
