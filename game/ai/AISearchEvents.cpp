// Script events searching for a reachable enemy of a team mate, a heard
// sound, the nearest hidden target and a random path.
#include "game/ai/AISearchEvents.h"

#include "game/GameWorld.h"
#include "game/ai/AI.h"
#include "game/entities/mover/PathCorner.h"
#include "game/script/Script_Thread.h"

// Answers a monster script's questions about whom to fight and where to go, handing the result
// back through axThread::ReturnEntity, with null for nothing suitable. The searches for an ally's
// enemy and for a hiding place walk a list and keep the nearest candidate so far, the first by
// straight distance and the second by length of route. The heard sound tests a single actor, the
// game's current alert entity, and the random path is left to axPathCorner.
const axEventDef AI_ClosestReachableEnemyOfEntity("closestReachableEnemyOfEntity", "E", 'e');
const axEventDef AI_HeardSound("heardSound", "d", 'e');
const axEventDef AI_GetClosestHiddenTarget("getClosestHiddenTarget", "s", 'e');

namespace {

// An alert heard farther than 2048 units is ignored.
const float MAX_HEARD_DISTANCE_SQR = 2048.0f * 2048.0f;

}  // namespace

void axAI::Event_ClosestReachableEnemyOfEntity(axEntity *teamMate) {
	// None is no ally: no enemy of it.
	if (!teamMate) {
		axThread::ReturnEntity(nullptr);
		return;
	}
	if (!teamMate->IsType(axActor::Type)) {
		gameLocal.Error("Entity '%s' is not an AI character or player", teamMate->GetName());
		return;
	}
	const axVec3 &origin = physicsObj.GetOrigin();
	const int areaNum = PointReachableAreaNum(origin);
	axActor *best = nullptr;
	float bestDistSqr = 1e30f;
	axActor *ally = static_cast<axActor *>(teamMate);
	// The list is threaded through the enemy nodes of the actors that are linked to this ally.
	for (axActor *attacker = ally->EnemyList().Next(); attacker; attacker = attacker->EnemyNode().Next()) {
		if (attacker->IsHidden()) {
			continue;
		}
		const axVec3 &attackerOrigin = attacker->GetPhysics()->GetOrigin();
		const float distSqr = (attackerOrigin - origin).LengthSqr();
		// The cheap distance test comes before the route search. With a reachable enemy at 300
		// units, one at 400 is skipped, as 160000 is not below 90000.
		if (distSqr >= bestDistSqr) {
			continue;
		}
		const int attackerArea = PointReachableAreaNum(attackerOrigin);
		aasPath_t path;
		// Area 0 means the monster itself stands in no usable area, so no enemy is accepted. One
		// without a route leaves the best as it was, and a farther one can still win.
		if (areaNum && PathToGoal(path, areaNum, origin, attackerArea, attackerOrigin)) {
			best = attacker;
			bestDistSqr = distSqr;
		}
	}
	axThread::ReturnEntity(best);
}

void axAI::Event_HeardSound(int ignoreTeam) {
	axActor *actor = gameLocal.GetAlertEntity();
	// With ignoreTeam at zero any alert actor will do; otherwise it must be one this monster
	// attacks on sight. The monster itself also has to be in the player's potentially visible set.
	if (actor && (!ignoreTeam || (ReactionTo(actor) & ATTACK_ON_SIGHT)) && gameLocal.InPlayerPVS(this)) {
		const float distSqr = (actor->GetPhysics()->GetOrigin() - physicsObj.GetOrigin()).LengthSqr();
		// Squares are compared to avoid a root: at 1500 units 2250000 is below 4194304. Exactly
		// 2048 units is already too far.
		if (distSqr < MAX_HEARD_DISTANCE_SQR) {
			axThread::ReturnEntity(actor);
			return;
		}
	}
	axThread::ReturnEntity(nullptr);
}

// Hidden means that the enemy, placed at the position where it was last seen, has no view of the
// target's origin. Without an enemy there is nobody to hide from, and the answer is null.
void axAI::Event_GetClosestHiddenTarget(const char *type) {
	axActor *enemyEnt = enemy.GetEntity();
	if (!enemyEnt) {
		axThread::ReturnEntity(nullptr);
		return;
	}
	auto matches = [type](const axEntity *ent) { return ent && axStr::Compare(ent->GetEntityDefName(), type) == 0; };
	if (targets.Num() == 1) {
		// The only candidate: no route is asked for.
		axEntity *ent = targets[0].GetEntity();
		const bool hidden =
			matches(ent) && !EntityCanSeePos(enemyEnt, enemySeenPos, ent->GetPhysics()->GetOrigin());
		axThread::ReturnEntity(hidden ? ent : nullptr);
		return;
	}
	axEntity *best = nullptr;
	float bestDist = 1e30f;
	for (const axEntityPtr<axEntity> &target : targets) {
		axEntity *ent = target.GetEntity();
		if (!matches(ent)) {
			continue;
		}
		const axVec3 &targetOrigin = ent->GetPhysics()->GetOrigin();
		const float dist = TravelDistance(physicsObj.GetOrigin(), targetOrigin);
		// A negative distance stands for no route. The sight test comes last, so it runs only for
		// a target that would become the new best.
		if (dist >= 0.0f && dist < bestDist && !EntityCanSeePos(enemyEnt, enemySeenPos, targetOrigin)) {
			best = ent;
			bestDist = dist;
		}
	}
	axThread::ReturnEntity(best);
}

void axAI::Event_RandomPath() {
	axThread::ReturnEntity(axPathCorner::RandomPath(this, nullptr));
}
