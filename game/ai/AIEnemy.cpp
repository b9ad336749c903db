// Tracking the enemy: its goal position and route, reactions to other
// entities, talking, sight checks and setting or clearing the enemy.
#include "game/GameWorld.h"
#include "game/ai/AI.h"
#include "game/entities/player/Player.h"
#include "game/framework/GameCVars.h"
#include "lib/core/Color.h"
#include "renderer/material/Material.h"

namespace {

// How far below an entity its floor is looked for.
const float ENEMY_FLOOR_DISTANCE = 64.0f;
// How near an unseen enemy that alerted the monsters is still tracked.
const float ALERT_TRACK_RANGE = 2048.0f;

}  // namespace

// A flying monster heads for the enemy's origin, a walking one for the floor beneath it. An enemy
// on a ladder gives false in both cases, though pos may already have been written, so callers must
// go by the result.
bool axAI::EnemyGoalPos(axActor *enemyEnt, axVec3 &pos) const {
	if (move.moveType == MOVETYPE_FLY) {
		pos = enemyEnt->GetPhysics()->GetOrigin();
		return !enemyEnt->OnLadder();
	}
	return enemyEnt->GetFloorPos(ENEMY_FLOOR_DISTANCE, pos) && !enemyEnt->OnLadder();
}

bool axAI::RouteToEnemyArea(int enemyAreaNum, const axVec3 &pos) const {
	const axVec3 &org = physicsObj.GetOrigin();
	aasPath_t path;
	return PathToGoal(path, PointReachableAreaNum(org), org, enemyAreaNum, pos);
}

// Records where the enemy is now and, if the monster is moving to it, updates that move. A
// non-null found carries the floor, area and route that UpdateEnemyPosition has just worked out,
// which saves a second route search.
void axAI::SetEnemyPosition(const enemyGoal_t *found) {
	axActor *enemyEnt = enemy.GetEntity();
	if (!enemyEnt) {
		return;
	}
	const bool movingToEnemy = move.moveCommand == MOVE_TO_ENEMY;
	// Starts from the last position known to be reachable, which remains the answer if no route to
	// the new one is found below.
	enemySeenReachablePos = enemyReachablePos;
	enemyEyeOffset = enemyEnt->EyeOffset();
	enemySeenPos = enemyEnt->GetPhysics()->GetOrigin();

	axVec3 pos;
	if (found) {
		pos = found->pos;
	} else if (!EnemyGoalPos(enemyEnt, pos)) {
		// Without a usable goal the old destination stays in place and the script is told that it
		// cannot be reached.
		if (movingToEnemy) {
			SetScriptBool(AI_DEST_UNREACHABLE, true);
		}
		return;
	}

	if (aas) {
		bool known = found != nullptr;
		int enemyAreaNum = known ? found->areaNum : PointReachableAreaNum(enemySeenPos, 1.0f);
		// Area 0 means none. The last reachable position is tried instead, and known is cleared
		// because the route in found belongs to a different goal.
		if (!enemyAreaNum) {
			enemyAreaNum = PointReachableAreaNum(enemyReachablePos, 1.0f);
			pos = enemyReachablePos;
			known = false;
		}
		if (known ? found->routed : enemyAreaNum && RouteToEnemyArea(enemyAreaNum, pos)) {
			enemySeenReachablePos = pos;
			if (movingToEnemy) {
				SetScriptBool(AI_DEST_UNREACHABLE, false);
				move.destAreaNum = enemyAreaNum;
				move.destPos = enemySeenReachablePos;
			}
		} else if (movingToEnemy) {
			SetScriptBool(AI_DEST_UNREACHABLE, true);
			// The monster still heads for the last reachable spot, while the flag lets the script
			// choose something else.
			move.destPos = enemySeenReachablePos;
		}
	} else {
		enemySeenReachablePos = enemySeenPos;
		if (movingToEnemy) {
			SetScriptBool(AI_DEST_UNREACHABLE, false);
			move.destPos = enemySeenReachablePos;
		}
	}

	// A flyer aims above the goal. The height is passed as a velocity over one second, so a
	// flyOffset of 50 and an eye height of 60 rise 110 units unless something blocks the way
	// first. The area is then looked up again for the raised point.
	if (movingToEnemy && move.moveType == MOVETYPE_FLY) {
		axPredictedPath path;
		const axVec3 end = move.destPos + axVec3(0.0f, 0.0f, static_cast<float>(flyOffset) + enemyEyeOffset.z);
		PredictPath(this, aas, move.destPos, end - move.destPos, 1000, 1000, STOP_BLOCKED, path);
		move.destPos = path.endPos;
		move.destAreaNum = PointReachableAreaNum(move.destPos, 1.0f);
	}
}

void axAI::UpdateEnemyPosition() {
	axActor *enemyEnt = enemy.GetEntity();
	if (!enemyEnt) {
		return;
	}
	// enemyReachablePos follows the enemy even while it is out of sight. The seen positions change
	// only through SetEnemyPosition, which needs sight or a nearby alert.
	enemyGoal_t goal = {axVec3(0.0f, 0.0f, 0.0f), 0, false};
	const bool onFloor = EnemyGoalPos(enemyEnt, goal.pos);
	if (onFloor) {
		if (aas) {
			goal.areaNum = PointReachableAreaNum(enemyEnt->GetPhysics()->GetOrigin(), 1.0f);
			goal.routed = goal.areaNum && RouteToEnemyArea(goal.areaNum, goal.pos);
			if (goal.routed) {
				enemyReachablePos = goal.pos;
			}
		} else {
			enemyReachablePos = goal.pos;
		}
	}

	SetScriptBool(AI_ENEMY_IN_FOV, false);
	SetScriptBool(AI_ENEMY_VISIBLE, false);
	// Sight is tested without the field of view, which has its own flag, so an enemy behind the
	// monster can be visible but not in view.
	if (CanSee(enemyEnt, false)) {
		SetScriptBool(AI_ENEMY_VISIBLE, true);
		SetScriptBool(AI_ENEMY_IN_FOV, CheckFOV(enemyEnt->GetPhysics()->GetOrigin()));
		// A null goal makes SetEnemyPosition look for one itself and, if that fails too, report
		// the destination as unreachable.
		SetEnemyPosition(onFloor ? &goal : nullptr);
	} else if (enemyEnt == gameLocal.GetAlertEntity() &&
			   (enemyEnt->GetPhysics()->GetOrigin() - physicsObj.GetOrigin()).LengthSqr() < ALERT_TRACK_RANGE * ALERT_TRACK_RANGE) {
		// An enemy that just gave itself away nearby is heard, not seen.
		SetEnemyPosition(onFloor ? &goal : nullptr);
	}

	if (ai_debugMove.GetBool() && gameLocal.gameRenderWorld) {
		const axBounds &bounds = enemyEnt->GetPhysics()->GetBounds();
		gameLocal.gameRenderWorld->DebugBounds(kColorCyan, bounds, enemyReachablePos, 0);
		gameLocal.gameRenderWorld->DebugBounds(kColorWhite, bounds, enemySeenReachablePos, 0);
	}
}

// Tells whether enemySeenPos can still be believed. For an unseen enemy it holds as long as
// something opaque hides the spot, since the monster cannot know better.
bool axAI::EnemyPositionValid() const {
	if (!enemy.GetEntity()) {
		return false;
	}
	if (AI_ENEMY_VISIBLE && *AI_ENEMY_VISIBLE) {
		return true;
	}
	axTraceResult tr;
	gameLocal.clip.Translation(tr, GetEyePosition(), enemySeenPos + enemyEyeOffset, nullptr, axMat3::identity,
		CONTENTS_OPAQUE, this);
	// A clear view of the spot shows the enemy is not there.
	return tr.fraction < 1.0f;
}

// The result is a set of bits that callers test for sight, damage or activation. The entity must
// not be null.
int axAI::ReactionTo(const axEntity *ent) const {
	if (ent->IsHidden() || !ent->IsType(axActor::Type)) {
		return ATTACK_IGNORE;
	}
	if (ent->IsType(axPlayer::Type) && static_cast<const axPlayer *>(ent)->noclip) {
		return ATTACK_IGNORE;
	}
	const axActor *actor = static_cast<const axActor *>(ent);
	if (actor->team != team) {
		if (actor->flags.notarget) {
			return ATTACK_ON_DAMAGE | ATTACK_ON_ACTIVATE;
		}
		return ATTACK_ON_SIGHT | ATTACK_ON_DAMAGE | ATTACK_ON_ACTIVATE;
	}
	// Within a team only a ranked monster strikes back, and only at a lower rank: rank 2 hit by
	// rank 1 retaliates, while equal ranks ignore each other. A monster of rank 0 does not turn on
	// its team.
	if (rank && actor->rank < rank) {
		return ATTACK_ON_DAMAGE;
	}
	return ATTACK_IGNORE;
}

// A null actor ends the conversation by clearing both the target and AI_TALK.
void axAI::TalkTo(axActor *actor) {
	if (talkState != TALK_ALLOWED) {
		return;
	}
	talkTarget = actor;
	SetScriptBool(AI_TALK, actor != nullptr);
}

int axAI::GetTalkState() const {
	// Tested before hiding, so a hidden corpse that could once talk still reports TALK_DEAD.
	if (talkState != TALK_NONE && AI_DEAD && *AI_DEAD) {
		return TALK_DEAD;
	}
	if (IsHidden()) {
		return TALK_NONE;
	}
	return talkState;
}

// Asks whether the actor, standing at actorOrigin, could see this monster at pos. The cheap PVS
// test uses the areas both occupy now, and the traces use the positions passed in.
bool axAI::EntityCanSeePos(axActor *actor, const axVec3 &actorOrigin, const axVec3 &pos) {
	const pvsHandle_t handle = gameLocal.pvs.SetupCurrentPVS(actor->GetPVSAreas(), actor->GetNumPVSAreas());
	bool inPVS = false;
	const int *areas = GetPVSAreas();
	const int numAreas = GetNumPVSAreas();
	for (int i = 0; i < numAreas && !inPVS; i++) {
		inPVS = gameLocal.pvs.InCurrentPVS(handle, areas[i]);
	}
	gameLocal.pvs.FreeCurrentPVS(handle);
	if (!inPVS) {
		return false;
	}

	// The monster's own body at its present place must not block a trace to the place being
	// tested. Clipping is restored after the last trace.
	physicsObj.DisableClip();
	const axVec3 eye = actorOrigin + actor->EyeOffset();
	axTraceResult tr;
	gameLocal.clip.Translation(tr, eye, pos + axVec3(0.0f, 0.0f, 1.0f), nullptr, axMat3::identity, CONTENTS_SOLID,
		actor);
	// If the feet are hidden by something else, the top is tried: a body 72 units high is tested
	// 72 above pos. Seeing either one is enough.
	if (tr.fraction < 1.0f && gameLocal.GetTraceEntity(tr) != this) {
		const float height = physicsObj.GetBounds()[1].z - physicsObj.GetBounds()[0].z;
		gameLocal.clip.Translation(tr, eye, pos + axVec3(0.0f, 0.0f, height), nullptr, axMat3::identity,
			CONTENTS_SOLID, actor);
	}
	physicsObj.EnableClip();
	return tr.fraction >= 1.0f || gameLocal.GetTraceEntity(tr) == this;
}

// AI_ENEMY_DEAD is raised here whether the enemy died or was merely dropped, so scripts can read
// it as having no living enemy.
void axAI::ClearEnemy() {
	if (move.moveCommand == MOVE_TO_ENEMY) {
		StopMove(MOVE_STATUS_DEST_NOT_FOUND);
	}
	enemyNode.Remove();
	enemy = nullptr;
	SetScriptBool(AI_ENEMY_IN_FOV, false);
	SetScriptBool(AI_ENEMY_VISIBLE, false);
	SetScriptBool(AI_ENEMY_DEAD, true);
	SetChatSound();
}

void axAI::SetEnemy(axActor *newEnemy) {
	if (AI_DEAD && *AI_DEAD) {
		ClearEnemy();
		return;
	}
	// Cleared ahead of the tests below; ClearEnemy raises it again for a null or dead enemy.
	SetScriptBool(AI_ENEMY_DEAD, false);
	if (!newEnemy) {
		ClearEnemy();
		return;
	}
	// Setting the same enemy again keeps what has been learned about its position.
	if (enemy.GetEntity() == newEnemy) {
		return;
	}
	enemy = newEnemy;
	// The node sits in the enemy's own list of those hunting it, so it has to leave the former
	// enemy's list before joining the new one.
	enemyNode.Remove();
	enemyNode.AddToEnd(newEnemy->EnemyList());
	if (newEnemy->health <= 0) {
		ClearEnemy();
		return;
	}
	SetEnemyPosition();
	SetChatSound();

	// SetEnemyPosition started from the former enemy's enemyReachablePos. Both reachable positions
	// are therefore restarted from the new enemy's origin and, where there is an area, moved into
	// it.
	enemyReachablePos = enemySeenPos;
	enemySeenReachablePos = enemySeenPos;
	const int areaNum = PointReachableAreaNum(enemySeenPos, 1.0f);
	if (aas && areaNum) {
		aas->PushPointIntoAreaNum(areaNum, enemyReachablePos);
		enemySeenReachablePos = enemyReachablePos;
	}
}
