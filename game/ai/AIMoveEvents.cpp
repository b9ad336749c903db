// Script events for movement and turning: move-to and slide commands,
// waits, facing, turn rate and the monster's angles.
#include <algorithm>
#include <cmath>

#include "game/ai/AIMoveEvents.h"

#include "game/ai/AI.h"

#include "game/GameWorld.h"
#include "game/framework/GameCVars.h"
#include "game/script/Script_Thread.h"

// Answers the monster's movement and turning script calls by handing them to axAI's own move
// functions. A definition pairs a script name with argument letters and, for queries, a return
// letter that matches the axThread::Return call in its handler. Most move commands first call
// StopMove with a status and then start the new command, so a command that cannot start leaves
// that status behind. The handlers share move, savedMove, the yaw fields and the fly settings with
// the movers. A script usually starts a move, holds on waitMove and then reads moveStatus.
const axEventDef AI_MoveStatus("moveStatus", nullptr, 'd');
const axEventDef AI_StopMove("stopMove", nullptr);
const axEventDef AI_MoveToCover("moveToCover", nullptr);
const axEventDef AI_MoveToEnemy("moveToEnemy", nullptr);
const axEventDef AI_MoveToEnemyHeight("moveToEnemyHeight", nullptr);
const axEventDef AI_MoveOutOfRange("moveOutOfRange", "ef");
const axEventDef AI_MoveToAttackPosition("moveToAttackPosition", "es");
const axEventDef AI_Wander("wander", nullptr);
const axEventDef AI_MoveToEntity("moveToEntity", "e");
const axEventDef AI_MoveToPosition("moveToPosition", "v");
const axEventDef AI_SlideTo("slideTo", "vf");
const axEventDef AI_WaitMove("waitMove", nullptr);
const axEventDef AI_FacingIdeal("facingIdeal", nullptr, 'd');
const axEventDef AI_FaceEnemy("faceEnemy", nullptr);
const axEventDef AI_FaceEntity("faceEntity", "E");
const axEventDef AI_TurnTo("turnTo", "f");
const axEventDef AI_TurnToPos("turnToPos", "v");
const axEventDef AI_TurnToEntity("turnToEntity", "E");
const axEventDef AI_GetCurrentYaw("getCurrentYaw", nullptr, 'f');
const axEventDef AI_GetTurnDelta("getTurnDelta", nullptr, 'f');
const axEventDef AI_GetTurnRate("getTurnRate", nullptr, 'f');
const axEventDef AI_SetTurnRate("setTurnRate", "f");
const axEventDef AI_AnimTurn("animTurn", "f");
const axEventDef AI_GetMoveType("getMoveType", nullptr, 'd');
const axEventDef AI_SetMoveType("setMoveType", "d");
const axEventDef AI_SaveMove("saveMove", nullptr);
const axEventDef AI_RestoreMove("restoreMove", nullptr);
const axEventDef AI_SetFlySpeed("setFlySpeed", "f");
const axEventDef AI_SetFlyOffset("setFlyOffset", "d");
const axEventDef AI_ClearFlyOffset("clearFlyOffset", nullptr);
// The letters stand for the handler's parameters in order: the point, the launch speed and the
// greatest height.
const axEventDef AI_GetJumpVelocity("getJumpVelocity", "vff", 'v');
const axEventDef AI_TravelDistanceToPoint("travelDistanceToPoint", "v", 'f');
const axEventDef AI_TravelDistanceToEntity("travelDistanceToEntity", "e", 'f');
const axEventDef AI_TravelDistanceBetweenPoints("travelDistanceBetweenPoints", "vv", 'f');
const axEventDef AI_TravelDistanceBetweenEntities("travelDistanceBetweenEntities", "ee", 'f');
const axEventDef AI_CanReachPosition("canReachPosition", "v", 'd');
const axEventDef AI_CanReachEntity("canReachEntity", "E", 'd');
const axEventDef AI_CanReachEnemy("canReachEnemy", nullptr, 'd');
const axEventDef AI_GetReachableEntityPosition("getReachableEntityPosition", "e", 'v');
const axEventDef AI_PushPointIntoAAS("pushPointIntoAAS", "v", 'v');

void axAI::Event_MoveStatus() {
	axThread::ReturnInt(move.moveStatus);
}

void axAI::Event_StopMove() {
	StopMove(MOVE_STATUS_DONE);
}

void axAI::Event_MoveToCover() {
	// The failure status is passed before the enemy is looked up, so with no enemy the script is
	// left with a destination that was not found.
	StopMove(MOVE_STATUS_DEST_NOT_FOUND);
	if (axActor *enemyEnt = enemy.GetEntity()) {
		// Cover is sought from enemySeenPos, not from the enemy's present origin.
		MoveToCover(enemyEnt, enemySeenPos);
	}
}

void axAI::Event_MoveToEnemy() {
	StopMove(MOVE_STATUS_DEST_NOT_FOUND);
	if (enemy.GetEntity()) {
		MoveToEnemy();
	}
}

void axAI::Event_MoveToEnemyHeight() {
	StopMove(MOVE_STATUS_DEST_NOT_FOUND);
	MoveToEnemyHeight();
}

void axAI::Event_MoveOutOfRange(axEntity *ent, float range) {
	StopMove(MOVE_STATUS_DEST_NOT_FOUND);
	MoveOutOfRange(ent, range);
}

void axAI::Event_MoveToAttackPosition(axEntity *ent, const char *attackAnim) {
	StopMove(MOVE_STATUS_DEST_NOT_FOUND);
	// The stop has already happened, so a wrong animation name leaves the monster halted.
	// GetAnim's zero counts as no such animation.
	const int anim = GetAnim(ANIMCHANNEL_LEGS, attackAnim);
	if (!anim) {
		gameLocal.Error("Unknown anim '%s'", attackAnim);
		return;
	}
	MoveToAttackPosition(ent, anim);
}

void axAI::Event_Wander() {
	// There is no StopMove first; replacing the running move is left to WanderAround.
	WanderAround();
}

void axAI::Event_MoveToEntity(axEntity *ent) {
	StopMove(MOVE_STATUS_DEST_NOT_FOUND);
	if (ent) {
		MoveToEntity(ent);
	}
}

void axAI::Event_MoveToPosition(const axVec3 &pos) {
	// Unlike the other move commands, this one stops with the done status, so a MoveToPosition
	// that leaves the status alone reads as arrived, not as failed.
	StopMove(MOVE_STATUS_DONE);
	MoveToPosition(pos);
}

void axAI::Event_SlideTo(const axVec3 &pos, float time) {
	// The time is in seconds; restoreMove turns the stored milliseconds back into seconds for the
	// same call.
	SlideToPosition(pos, time);
}

void axAI::Event_WaitMove() {
	// The multi-frame event is opened on each call and closed only once MoveDone holds. While it
	// stays open the script thread keeps waiting.
	axThread::BeginMultiFrameEvent(this, &AI_WaitMove);
	if (MoveDone()) {
		axThread::EndMultiFrameEvent(this, &AI_WaitMove);
	}
}

void axAI::Event_FacingIdeal() {
	axThread::ReturnInt(FacingIdeal() ? 1 : 0);
}

void axAI::Event_FaceEnemy() {
	FaceEnemy();
}

void axAI::Event_FaceEntity(axEntity *ent) {
	FaceEntity(ent);
}

void axAI::Event_TurnTo(float angle) {
	TurnToward(angle);
}

void axAI::Event_TurnToPos(const axVec3 &pos) {
	TurnToward(pos);
}

void axAI::Event_TurnToEntity(axEntity *ent) {
	// With no entity the monster keeps the heading it was already turning to.
	if (ent) {
		TurnToward(ent->GetPhysics()->GetOrigin());
	}
}

void axAI::Event_GetCurrentYaw() {
	axThread::ReturnFloat(currentYaw);
}

void axAI::Event_GetTurnDelta() {
	// A turn rate of zero answers 0 whatever YawDelta would give, so a script sees no turn left to
	// make.
	axThread::ReturnFloat(turnRate ? YawDelta() : 0.0f);
}

void axAI::Event_GetTurnRate() {
	axThread::ReturnFloat(turnRate);
}

void axAI::Event_SetTurnRate(float rate) {
	turnRate = rate;
}

// Starts an animation-driven turn for a nonzero angle and ends it for zero. The start yaw is kept
// so the turn can be measured from where it began.
void axAI::Event_AnimTurn(float angles) {
	turnVel = 0.0f;
	animTurnAngles = angles;
	if (angles) {
		animTurnYaw = currentYaw;
		// The amount is capped at the turn still needed, taken the short way round. With angles
		// 90, currentYaw 170 and idealYaw -150 the difference of 320 becomes -40, so the amount is
		// 40.
		animTurnAmount = std::min(angles, std::fabs(axMath::AngleNormalize180(currentYaw - idealYaw)));
		return;
	}
	animTurnAmount = 0.0f;
	// The turn's blend goes back to its first animation.
	for (const int channel : {ANIMCHANNEL_LEGS, ANIMCHANNEL_TORSO}) {
		axAnimBlend *blend = animator.CurrentAnim(channel);
		blend->SetSyncedAnimWeight(0, 1.0f);
		blend->SetSyncedAnimWeight(1, 0.0f);
	}
}

void axAI::Event_GetAngles() {
	axThread::ReturnVector(axVec3(0.0f, currentYaw, 0.0f));
}

void axAI::Event_SetAngles(const axVec3 &ang) {
	// Only the yaw is taken; pitch and roll are dropped. The view axis is rebuilt at once so that
	// it agrees with currentYaw, while idealYaw stays as it was.
	currentYaw = ang.y;
	viewAxis = axAngles(0.0f, currentYaw, 0.0f).ToMat3();
}

void axAI::Event_GetMoveType() {
	axThread::ReturnInt(move.moveType);
}

void axAI::Event_SetMoveType(int moveType) {
	// The cast turns a negative number into a very large one, -1 into 4294967295, so one
	// comparison rejects both ends of the range.
	if (static_cast<unsigned>(moveType) >= NUM_MOVETYPES) {
		gameLocal.Error("Invalid movetype %d", moveType);
		return;
	}
	SetMoveType(moveType);
}

void axAI::Event_SaveMove() {
	// There is one slot: a second save replaces the first.
	savedMove = move;
}

// Issues the saved command afresh instead of copying the saved state back, so the route is worked
// out from where the monster stands now and the goal entity is looked up again.
void axAI::Event_RestoreMove() {
	axEntity *goal = savedMove.goalEntity.GetEntity();
	switch (savedMove.moveCommand) {
	// With no command to repeat, the saved status is put back so that moveStatus answers as it did
	// at the save.
	case MOVE_NONE: StopMove(static_cast<moveStatus_t>(savedMove.moveStatus)); break;
	case MOVE_FACE_ENEMY: FaceEnemy(); break;
	case MOVE_FACE_ENTITY: FaceEntity(goal); break;
	case MOVE_TO_ENEMY: MoveToEnemy(); break;
	case MOVE_TO_ENEMYHEIGHT: MoveToEnemyHeight(); break;
	case MOVE_TO_ENTITY: MoveToEntity(goal); break;
	case MOVE_OUT_OF_RANGE: MoveOutOfRange(goal, savedMove.range); break;
	case MOVE_TO_ATTACK_POSITION: MoveToAttackPosition(goal, savedMove.anim); break;
	// The saved goal entity is used, but with the current enemySeenPos, which is not part of the
	// saved move.
	case MOVE_TO_COVER: MoveToCover(goal, enemySeenPos); break;
	case MOVE_TO_POSITION: MoveToPosition(savedMove.destPos); break;
	case MOVE_TO_POSITION_DIRECT: DirectMoveToPosition(savedMove.destPos); break;
	// The stored duration is in milliseconds, so 1500 becomes 1.5 seconds. The slide gets its
	// whole duration again, not what was left of it.
	case MOVE_SLIDE_TO_POSITION: SlideToPosition(savedMove.destPos, savedMove.duration * 0.001f); break;
	case MOVE_WANDER: WanderAround(); break;
	default: break;
	}
	axVec3 goalPos;
	if (GetMovePos(goalPos)) {
		axVec3 newPos;
		// The call is made for what it records about obstacles; the position it returns is not
		// used here.
		CheckObstacleAvoidance(goalPos, newPos);
	}
}

void axAI::Event_SetFlySpeed(float speed) {
	// A move running at the normal fly speed follows the change, while one with a speed of its own
	// keeps it. The test must come before flySpeed is overwritten. With both at 100, setting 150
	// changes both; a move.speed of 0 stays 0.
	if (move.speed == flySpeed) {
		move.speed = speed;
	}
	flySpeed = speed;
}

void axAI::Event_SetFlyOffset(int offset) {
	flyOffset = offset;
}

void axAI::Event_ClearFlyOffset() {
	// Goes back to the spawn argument, or to 0 where the entity has none.
	flyOffset = spawnArgs.GetInt("fly_offset", "0");
}

// Answers the launch velocity for a jump towards the point, or a zero vector when there is no
// enemy or no trajectory is found. The enemy is checked first, so without one a bad speed is not
// reported.
void axAI::Event_GetJumpVelocity(const axVec3 &pos, float speed, float maxHeight) {
	axActor *enemyEnt = enemy.GetEntity();
	if (!enemyEnt) {
		axThread::ReturnVector(axVec3(0.0f, 0.0f, 0.0f));
		return;
	}
	if (speed <= 0.0f) {
		gameLocal.Error("Invalid speed.  speed must be > 0.");
		return;
	}
	const axVec3 start = physicsObj.GetOrigin();
	axVec3 end = pos;
	axVec3 dir = end - start;
	// Normalize returns the length from before and leaves dir a unit vector. A point 100 away is
	// thus aimed at 84 along the line, while one 10 away is kept as given.
	const float dist = dir.Normalize();
	// The jump ends short of the point.
	if (dist > 16.0f) {
		end -= dir * 16.0f;
	}
	axVec3 aimDir;
	const bool found = PredictTrajectory(start, end, speed, physicsObj.GetGravity(), physicsObj.GetClipModel(),
		CONTENTS_SOLID | CONTENTS_MONSTERCLIP | CONTENTS_BODY, maxHeight, this, enemyEnt,
		ai_debugMove.GetBool() ? 4000 : 0, aimDir);
	axThread::ReturnVector(found ? aimDir * speed : axVec3(0.0f, 0.0f, 0.0f));
}

void axAI::Event_TravelDistanceToPoint(const axVec3 &pos) {
	axThread::ReturnFloat(TravelDistance(GetPhysics()->GetOrigin(), pos));
}

// Handed none, the required-entity queries answer unreachable.
void axAI::Event_TravelDistanceToEntity(axEntity *ent) {
	axThread::ReturnFloat(ent ? TravelDistance(GetPhysics()->GetOrigin(), ent->GetPhysics()->GetOrigin()) : -1.0f);
}

void axAI::Event_TravelDistanceBetweenPoints(const axVec3 &source, const axVec3 &dest) {
	axThread::ReturnFloat(TravelDistance(source, dest));
}

void axAI::Event_TravelDistanceBetweenEntities(axEntity *source, axEntity *dest) {
	axThread::ReturnFloat(source && dest ? TravelDistance(source->GetPhysics()->GetOrigin(),
						       dest->GetPhysics()->GetOrigin())
					     : -1.0f);
}

// Tells whether a route exists from the monster's own area to the goal. Area 0 means the goal lies
// in no area and answers false at once; the path itself is thrown away.
bool axAI::CanReachGoal(int goalAreaNum, const axVec3 &goal) const {
	if (!goalAreaNum) {
		return false;
	}
	const axVec3 &org = physicsObj.GetOrigin();
	aasPath_t path;
	return PathToGoal(path, PointReachableAreaNum(org), org, goalAreaNum, goal);
}

// Finds where a monster would have to go to reach the entity. Use pos only when the answer is
// true, since the ladder test can refuse after pos has been written.
bool axAI::EntityGoalPos(axEntity *ent, axVec3 &pos) const {
	// A flyer needs no floor, so it takes the origin, and the ladder rule does not apply to it.
	if (move.moveType == MOVETYPE_FLY) {
		pos = ent->GetPhysics()->GetOrigin();
		return true;
	}
	if (!ent->GetFloorPos(64.0f, pos)) {
		return false;
	}
	return !(ent->IsType(axActor::Type) && static_cast<axActor *>(ent)->OnLadder());
}

void axAI::Event_CanReachPosition(const axVec3 &pos) {
	axThread::ReturnInt(CanReachGoal(PointReachableAreaNum(pos), pos) ? 1 : 0);
}

void axAI::Event_CanReachEntity(axEntity *ent) {
	axVec3 pos;
	// The order matters: a missing entity stops the chain before EntityGoalPos reads it, and pos
	// is filled before the area lookup uses it.
	axThread::ReturnInt(ent && EntityGoalPos(ent, pos) && CanReachGoal(PointReachableAreaNum(pos), pos) ? 1 : 0);
}

void axAI::Event_CanReachEnemy() {
	axActor *enemyEnt = enemy.GetEntity();
	if (!enemyEnt) {
		axThread::ReturnInt(0);
		return;
	}
	axVec3 pos;
	int areaNum = 0;
	if (move.moveType == MOVETYPE_FLY) {
		pos = enemyEnt->GetPhysics()->GetOrigin();
		areaNum = PointReachableAreaNum(pos);
	} else if (enemyEnt->OnLadder()) {
		axThread::ReturnInt(0);
		return;
	} else {
		// This fills both the position and the area, so no separate area lookup is needed. An
		// areaNum left at 0 reads as unreachable.
		enemyEnt->GetAASLocation(aas, pos, areaNum);
	}
	axThread::ReturnInt(CanReachGoal(areaNum, pos) ? 1 : 0);
}

void axAI::Event_GetReachableEntityPosition(axEntity *ent) {
	axVec3 pos;
	if (!ent || !EntityGoalPos(ent, pos)) {
		axThread::ReturnVector(axVec3(0.0f, 0.0f, 0.0f));
		return;
	}
	// Without navigation data the floor position goes back as it was found.
	if (aas) {
		aas->PushPointIntoAreaNum(PointReachableAreaNum(pos), pos);
	}
	axThread::ReturnVector(pos);
}

void axAI::Event_PushPointIntoAAS(const axVec3 &pos) {
	axVec3 newPos = pos;
	// A point in no area comes back unchanged.
	if (const int areaNum = PointReachableAreaNum(pos)) {
		aas->PushPointIntoAreaNum(areaNum, newPos);
	}
	axThread::ReturnVector(newPos);
}
