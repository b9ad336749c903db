// Script events for finding, seeing and ranging enemies, combat nodes,
// random targets, obstacles and waking on a flashlight.
#include <algorithm>
#include <cstdint>

#include "game/ai/AI.h"
#include "game/ai/CombatNode.h"
#include "game/ai/AIMoveEvents.h"
#include "game/ai/AIAttackEvents.h"
#include "game/ai/AISearchEvents.h"
#include "game/entities/mover/PathCorner.h"
#include "game/ai/AIBodyEvents.h"
#include "game/entities/moveable/Moveable.h"

#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "game/script/Script_Thread.h"

// Enemies and perception.
const axEventDef AI_FindEnemy("findEnemy", "d", 'e');
// The second argument gives the parameter types, one letter each, and the third the type of the
// result. They must agree with the handler: "Ed" stands for the entity and int of
// Event_EnemyInCombatCone. Handlers behind an "E" have to cope with a null entity.
const axEventDef AI_FindEnemyAI("findEnemyAI", "d", 'e');
const axEventDef AI_FindEnemyInCombatNodes("findEnemyInCombatNodes", nullptr, 'e');
const axEventDef AI_SetEnemy("setEnemy", "E");
const axEventDef AI_ClearEnemy("clearEnemy", nullptr);
const axEventDef AI_GetEnemy("getEnemy", nullptr, 'e');
const axEventDef AI_GetEnemyPos("getEnemyPos", nullptr, 'v');
const axEventDef AI_GetEnemyEyePos("getEnemyEyePos", nullptr, 'v');
const axEventDef AI_PredictEnemyPos("predictEnemyPos", "f", 'v');
const axEventDef AI_EnemyRange("enemyRange", nullptr, 'f');
const axEventDef AI_EnemyRange2D("enemyRange2D", nullptr, 'f');
const axEventDef AI_EnemyPositionValid("enemyPositionValid", nullptr, 'd');
const axEventDef AI_LocateEnemy("locateEnemy", nullptr);
const axEventDef AI_CanSee("canSee", "E", 'd');
const axEventDef AI_EntityInAttackCone("entityInAttackCone", "E", 'd');
const axEventDef AI_EnemyInCombatCone("enemyInCombatCone", "Ed", 'd');
const axEventDef AI_GetCombatNode("getCombatNode", nullptr, 'e');
const axEventDef AI_FindActorsInBounds("findActorsInBounds", "vv", 'e');
const axEventDef AI_GetRandomTarget("getRandomTarget", "s", 'e');
const axEventDef AI_GetObstacle("getObstacle", nullptr, 'e');
const axEventDef AI_WakeOnFlashlight("wakeOnFlashlight", "d");
const axEventDef AI_SetTalkTarget("setTalkTarget", "E");
const axEventDef AI_GetTalkTarget("getTalkTarget", nullptr, 'e');
const axEventDef AI_SetTalkState("setTalkState", "d");
const axEventDef AI_LookAt("lookAt", "Ef");
const axEventDef AI_LookAtEnemy("lookAtEnemy", "f");

// Binds each event to the method that answers it. Results do not come back as C++ return values: a
// handler passes them to the calling script through axThread. Some entries lead straight to
// ordinary methods such as ClearEnemy, so changing the parameters of those also affects scripts.
CLASS_DECLARATION(axActor, axAI)
	EVENT(EV_Activate, axAI::Activate)
	EVENT(EV_Touch, axAI::Event_Touch)
	EVENT(AI_FindEnemy, axAI::Event_FindEnemy)
	EVENT(AI_FindEnemyAI, axAI::Event_FindEnemyAI)
	EVENT(AI_FindEnemyInCombatNodes, axAI::Event_FindEnemyInCombatNodes)
	EVENT(AI_ClosestReachableEnemyOfEntity, axAI::Event_ClosestReachableEnemyOfEntity)
	EVENT(AI_HeardSound, axAI::Event_HeardSound)
	EVENT(AI_SetEnemy, axAI::Event_SetEnemy)
	EVENT(AI_ClearEnemy, axAI::ClearEnemy)
	EVENT(AI_GetEnemy, axAI::Event_GetEnemy)
	EVENT(AI_GetEnemyPos, axAI::Event_GetEnemyPos)
	EVENT(AI_GetEnemyEyePos, axAI::Event_GetEnemyEyePos)
	EVENT(AI_PredictEnemyPos, axAI::Event_PredictEnemyPos)
	EVENT(AI_EnemyRange, axAI::Event_EnemyRange)
	EVENT(AI_EnemyRange2D, axAI::Event_EnemyRange2D)
	EVENT(AI_EnemyPositionValid, axAI::Event_EnemyPositionValid)
	EVENT(AI_LocateEnemy, axAI::Event_LocateEnemy)
	EVENT(AI_CanSee, axAI::Event_CanSee)
	EVENT(AI_EntityInAttackCone, axAI::Event_EntityInAttackCone)
	EVENT(AI_EnemyInCombatCone, axAI::Event_EnemyInCombatCone)
	EVENT(AI_GetCombatNode, axAI::Event_GetCombatNode)
	EVENT(AI_FindActorsInBounds, axAI::Event_FindActorsInBounds)
	EVENT(AI_GetClosestHiddenTarget, axAI::Event_GetClosestHiddenTarget)
	EVENT(AI_GetRandomTarget, axAI::Event_GetRandomTarget)
	EVENT(EV_RandomPath, axAI::Event_RandomPath)
	EVENT(AI_GetObstacle, axAI::Event_GetObstacle)
	EVENT(AI_WakeOnFlashlight, axAI::Event_WakeOnFlashlight)
	EVENT(AI_SetTalkTarget, axAI::Event_SetTalkTarget)
	EVENT(AI_GetTalkTarget, axAI::Event_GetTalkTarget)
	EVENT(AI_SetTalkState, axAI::Event_SetTalkState)
	EVENT(AI_LookAt, axAI::Event_LookAt)
	EVENT(AI_LookAtEnemy, axAI::Event_LookAtEnemy)
	EVENT(AI_MoveStatus, axAI::Event_MoveStatus)
	EVENT(AI_StopMove, axAI::Event_StopMove)
	EVENT(AI_MoveToCover, axAI::Event_MoveToCover)
	EVENT(AI_MoveToEnemy, axAI::Event_MoveToEnemy)
	EVENT(AI_MoveToEnemyHeight, axAI::Event_MoveToEnemyHeight)
	EVENT(AI_MoveOutOfRange, axAI::Event_MoveOutOfRange)
	EVENT(AI_MoveToAttackPosition, axAI::Event_MoveToAttackPosition)
	EVENT(AI_Wander, axAI::Event_Wander)
	EVENT(AI_MoveToEntity, axAI::Event_MoveToEntity)
	EVENT(AI_MoveToPosition, axAI::Event_MoveToPosition)
	EVENT(AI_SlideTo, axAI::Event_SlideTo)
	EVENT(AI_WaitMove, axAI::Event_WaitMove)
	EVENT(AI_FacingIdeal, axAI::Event_FacingIdeal)
	EVENT(AI_FaceEnemy, axAI::Event_FaceEnemy)
	EVENT(AI_FaceEntity, axAI::Event_FaceEntity)
	EVENT(AI_TurnTo, axAI::Event_TurnTo)
	EVENT(AI_TurnToPos, axAI::Event_TurnToPos)
	EVENT(AI_TurnToEntity, axAI::Event_TurnToEntity)
	EVENT(AI_GetCurrentYaw, axAI::Event_GetCurrentYaw)
	EVENT(AI_GetTurnDelta, axAI::Event_GetTurnDelta)
	EVENT(AI_GetTurnRate, axAI::Event_GetTurnRate)
	EVENT(AI_SetTurnRate, axAI::Event_SetTurnRate)
	EVENT(AI_AnimTurn, axAI::Event_AnimTurn)
	EVENT(EV_GetAngles, axAI::Event_GetAngles)
	EVENT(EV_SetAngles, axAI::Event_SetAngles)
	EVENT(AI_GetMoveType, axAI::Event_GetMoveType)
	EVENT(AI_SetMoveType, axAI::Event_SetMoveType)
	EVENT(AI_SaveMove, axAI::Event_SaveMove)
	EVENT(AI_RestoreMove, axAI::Event_RestoreMove)
	EVENT(AI_SetFlySpeed, axAI::Event_SetFlySpeed)
	EVENT(AI_SetFlyOffset, axAI::Event_SetFlyOffset)
	EVENT(AI_ClearFlyOffset, axAI::Event_ClearFlyOffset)
	EVENT(AI_GetJumpVelocity, axAI::Event_GetJumpVelocity)
	EVENT(AI_TravelDistanceToPoint, axAI::Event_TravelDistanceToPoint)
	EVENT(AI_TravelDistanceToEntity, axAI::Event_TravelDistanceToEntity)
	EVENT(AI_TravelDistanceBetweenPoints, axAI::Event_TravelDistanceBetweenPoints)
	EVENT(AI_TravelDistanceBetweenEntities, axAI::Event_TravelDistanceBetweenEntities)
	EVENT(AI_CanReachPosition, axAI::Event_CanReachPosition)
	EVENT(AI_CanReachEntity, axAI::Event_CanReachEntity)
	EVENT(AI_CanReachEnemy, axAI::Event_CanReachEnemy)
	EVENT(AI_GetReachableEntityPosition, axAI::Event_GetReachableEntityPosition)
	EVENT(AI_PushPointIntoAAS, axAI::Event_PushPointIntoAAS)
	EVENT(AI_MuzzleFlash, axAI::Event_MuzzleFlash)
	EVENT(AI_CreateMissile, axAI::Event_CreateMissile)
	EVENT(AI_AttackMissile, axAI::Event_AttackMissile)
	EVENT(AI_FireMissileAtTarget, axAI::Event_FireMissileAtTarget)
	EVENT(AI_LaunchMissile, axAI::Event_LaunchMissile)
	EVENT(AI_AttackMelee, axAI::Event_AttackMelee)
	EVENT(AI_DirectDamage, axAI::Event_DirectDamage)
	EVENT(AI_RadiusDamageFromJoint, axAI::Event_RadiusDamageFromJoint)
	EVENT(AI_BeginAttack, axAI::Event_BeginAttack)
	EVENT(AI_EndAttack, axAI::Event_EndAttack)
	EVENT(AI_MeleeAttackToJoint, axAI::Event_MeleeAttackToJoint)
	EVENT(AI_ChargeAttack, axAI::Event_ChargeAttack)
	EVENT(AI_KickObstacles, axAI::Event_KickObstacles)
	EVENT(AI_ThrowMoveable, axAI::Event_ThrowMoveable)
	EVENT(AI_ThrowAF, axAI::Event_ThrowAF)
	EVENT(AI_SetHealth, axAI::Event_SetHealth)
	EVENT(AI_GetHealth, axAI::Event_GetHealth)
	EVENT(AI_AllowDamage, axAI::Event_AllowDamage)
	EVENT(AI_IgnoreDamage, axAI::Event_IgnoreDamage)
	EVENT(AI_Kill, axAI::Event_Kill)
	EVENT(AI_KilledNow, axAI::Event_KilledNow)
	EVENT(AI_CanHitEnemy, axAI::Event_CanHitEnemy)
	EVENT(AI_CanHitEnemyFromAnim, axAI::Event_CanHitEnemyFromAnim)
	EVENT(AI_CanHitEnemyFromJoint, axAI::Event_CanHitEnemyFromJoint)
	EVENT(AI_TestMeleeAttack, axAI::Event_TestMeleeAttack)
	EVENT(AI_TestChargeAttack, axAI::Event_TestChargeAttack)
	EVENT(AI_TestAnimAttack, axAI::Event_TestAnimAttack)
	EVENT(AI_TestAnimMoveTowardEnemy, axAI::Event_TestAnimMoveTowardEnemy)
	EVENT(AI_TestAnimMove, axAI::Event_TestAnimMove)
	EVENT(AI_TestMoveToPosition, axAI::Event_TestMoveToPosition)
	EVENT(AI_CanBecomeSolid, axAI::Event_CanBecomeSolid)
	EVENT(AI_BecomeSolid, axAI::Event_BecomeSolid)
	EVENT(EV_BecomeNonSolid, axAI::Event_BecomeNonSolid)
	EVENT(AI_BecomeRagdoll, axAI::Event_BecomeRagdoll)
	EVENT(AI_StopRagdoll, axAI::Event_StopRagdoll)
	EVENT(AI_EnableClip, axAI::Event_EnableClip)
	EVENT(AI_DisableClip, axAI::Event_DisableClip)
	EVENT(AI_EnableGravity, axAI::Event_EnableGravity)
	EVENT(AI_DisableGravity, axAI::Event_DisableGravity)
	EVENT(AI_EnableAFPush, axAI::Event_EnableAFPush)
	EVENT(AI_DisableAFPush, axAI::Event_DisableAFPush)
	EVENT(AI_AllowMovement, axAI::Event_AllowMovement)
	EVENT(AI_AllowHiddenMovement, axAI::Event_AllowHiddenMovement)
	EVENT(AI_JumpFrame, axAI::Event_JumpFrame)
	EVENT(AI_SetBoneMod, axAI::Event_SetBoneMod)
	EVENT(AI_StopThinking, axAI::Event_StopThinking)
	EVENT(AI_PreBurn, axAI::Event_PreBurn)
	EVENT(AI_Burn, axAI::Event_Burn)
	EVENT(AI_ClearBurn, axAI::Event_ClearBurn)
	EVENT(AI_Shrivel, axAI::Event_Shrivel)
	EVENT(AI_NumSmokeEmitters, axAI::Event_NumSmokeEmitters)
	EVENT(AI_SetSmokeVisibility, axAI::Event_SetSmokeVisibility)
	EVENT(AI_TriggerParticles, axAI::TriggerParticles)
	EVENT(AI_WaitAction, axAI::Event_WaitAction)
END_CLASS

namespace {

// Wraps an angle difference into -180..180.
float WrapDelta(float value) {
	// Subtracting whole turns, rounded down, brings any angle into 0 to 360, including negative
	// ones: -190 becomes 170. The upper half is then shifted, so 270 becomes -90, while 180 itself
	// stays positive.
	value -= 360.0f * std::floor(value / 360.0f);
	if (value > 180.0f) {
		value -= 360.0f;
	}
	return value;
}

}  // namespace

float axAI::YawDelta() const {
	// The result is the shorter way round: from 350 to 10 the raw difference is -340, which wraps
	// to 20.
	return WrapDelta(idealYaw - currentYaw);
}

// Wakes the monster on a trigger, a touch or a flashlight. A monster with cinematics plays its
// next step instead and gets neither AI_ACTIVATED nor an enemy from this call.
void axAI::Activate(axEntity *activator) {
	if (AI_DEAD && *AI_DEAD) {
		return;
	}
	dormantStartTime = gameLocal.time;
	if (numCinematics) {
		PlayCinematic();
		return;
	}
	SetScriptBool(AI_ACTIVATED, true);
	// When something other than a player activates the monster, the local player stands in as the
	// possible enemy. There may be none, hence the null test below.
	axActor *player = activator && activator->IsType(axPlayer::Type) ? static_cast<axActor *>(activator)
									 : gameLocal.GetLocalPlayer();
	if (player && (ReactionTo(player) & ATTACK_ON_ACTIVATE)) {
		SetEnemy(player);
	}
	if (cinematic) {
		// Not a frame late: the animation starts and shows now.
		UpdateAIScript();
		PresentAtOnce();
	}
}

void axAI::TouchedByFlashlight(axActor *flashlightOwner) {
	if (wakeOnFlashlight) {
		Activate(flashlightOwner);
	}
}

void axAI::Event_Touch(axEntity *other, axTraceResult *) {
	// ReactionTo still grants ATTACK_ON_ACTIVATE for a hostile actor with notarget, so that flag
	// needs its own test here. A monster that already has an enemy is not activated again, but
	// AI_PUSHED is set by any touch.
	if (!enemy.GetEntity() && !other->flags.notarget && (ReactionTo(other) & ATTACK_ON_ACTIVATE)) {
		Activate(other);
	}
	SetScriptBool(AI_PUSHED, true);
}

void axAI::Event_FindEnemy(int useFOV) {
	// Outside the players' PVS no client could be seen, so the sight traces are skipped
	// altogether.
	if (gameLocal.InPlayerPVS(this)) {
		// The first client that passes is returned, in order of client number and not of distance.
		for (int i = 0; i < gameLocal.numClients; i++) {
			axActor *actor = HostileClient(i);
			if (actor && CanSee(actor, useFOV != 0)) {
				axThread::ReturnEntity(actor);
				return;
			}
		}
	}
	axThread::ReturnEntity(nullptr);
}

// Returns the nearest visible hostile actor among the active entities, or null. Cheap tests on
// flags, health, reaction and PVS come first so that few candidates reach the sight check.
void axAI::Event_FindEnemyAI(int useFOV) {
	pvsHandle_t pvs = gameLocal.pvs.SetupCurrentPVS(GetPVSAreas(), GetNumPVSAreas());
	axActor *best = nullptr;
	float bestDist = 1e30f;
	for (axEntity *ent = gameLocal.activeEntities.Next(); ent; ent = ent->activeListNode.Next()) {
		if (ent->flags.hidden || ent->flags.isDormant || !ent->IsType(axActor::Type)) {
			continue;
		}
		axActor *actor = static_cast<axActor *>(ent);
		if (actor->health <= 0 || !(ReactionTo(actor) & ATTACK_ON_SIGHT) ||
			!gameLocal.pvs.InCurrentPVS(pvs, actor->GetPVSAreas(), actor->GetNumPVSAreas())) {
			continue;
		}
		const float dist = (actor->GetPhysics()->GetOrigin() - GetPhysics()->GetOrigin()).LengthSqr();
		// Distance is compared before CanSee is called, so an actor farther away than the best one
		// costs no sight check. Squared distances give the same order without a square root.
		if (dist < bestDist && CanSee(actor, useFOV != 0)) {
			best = actor;
			bestDist = dist;
		}
	}
	// The handle must be given back on every path, which is why the loop skips candidates with
	// continue and does not return from inside.
	gameLocal.pvs.FreeCurrentPVS(pvs);
	axThread::ReturnEntity(best);
}

// A live client this AI would attack on sight; none for an empty slot.
axActor *axAI::HostileClient(int clientNum) const {
	// The client number is used directly as the index into the entity list, so it has to lie below
	// numClients.
	axEntity *ent = gameLocal.entities[clientNum];
	if (!ent || !ent->IsType(axActor::Type)) {
		return nullptr;
	}
	axActor *actor = static_cast<axActor *>(ent);
	return actor->health > 0 && (ReactionTo(actor) & ATTACK_ON_SIGHT) ? actor : nullptr;
}

// Here the combat nodes do the looking: a client inside the view of an enabled target node is
// returned even if the monster cannot see it. Clients form the outer loop, so a lower client
// number wins over the order of the nodes.
void axAI::Event_FindEnemyInCombatNodes() {
	if (gameLocal.InPlayerPVS(this)) {
		for (int i = 0; i < gameLocal.numClients; i++) {
			axActor *client = HostileClient(i);
			if (!client) {
				continue;
			}
			for (const axEntityPtr<axEntity> &target : targets) {
				axEntity *ent = target.GetEntity();
				if (ent && ent->IsType(axCombatNode::Type)) {
					const axCombatNode *node = static_cast<const axCombatNode *>(ent);
					if (!node->IsDisabled() && node->EntityInView(client, client->GetPhysics()->GetOrigin())) {
						axThread::ReturnEntity(client);
						return;
					}
				}
			}
		}
	}
	axThread::ReturnEntity(nullptr);
}

void axAI::Event_SetEnemy(axEntity *ent) {
	if (!ent) {
		ClearEnemy();
		return;
	}
	// ReactionTo and health are not consulted here, so a script can set an actor that the monster
	// would otherwise ignore. SetEnemy still refuses a dead one.
	if (!ent->IsType(axActor::Type)) {
		gameLocal.Error("'%s' is not an axActor (player or ai controlled character)", ent->GetName());
		return;
	}
	SetEnemy(static_cast<axActor *>(ent));
}

void axAI::Event_GetEnemy() {
	axThread::ReturnEntity(enemy.GetEntity());
}

void axAI::Event_GetEnemyPos() {
	// This is the remembered position, which can lag behind the real one while the enemy is out of
	// sight.
	axThread::ReturnVector(enemySeenPos);
}

void axAI::Event_GetEnemyEyePos() {
	// Uses the eye offset stored along with the position, so it also works after the enemy entity
	// has gone.
	axThread::ReturnVector(enemySeenPos + enemyEyeOffset);
}

// Extends the last seen position by the enemy's current velocity. Without an enemy the monster's
// own origin is returned, so the script gets a usable point in any case.
void axAI::Event_PredictEnemyPos(float time) {
	axActor *enemyEnt = enemy.GetEntity();
	if (!enemyEnt) {
		axThread::ReturnVector(GetPhysics()->GetOrigin());
		return;
	}
	// Truncation turns anything below a millisecond into 0: 0.0005 seconds gives 0, and the seen
	// position is returned unchanged.
	const int ms = axMath::TruncateToInt(time * 1000.0f);
	// Prediction divides by its frame time.
	if (ms < 1) {
		axThread::ReturnVector(enemySeenPos);
		return;
	}
	axPredictedPath path;
	// Passing ms as both the total and the frame time makes the prediction a single step. Ledges
	// stop it unless this monster flies, since a flyer can follow the enemy over an edge.
	PredictPath(enemyEnt, aas, enemySeenPos, enemyEnt->GetPhysics()->GetLinearVelocity(), ms, ms,
		move.moveType == MOVETYPE_FLY ? STOP_BLOCKED : (STOP_BLOCKED | STOP_ENTER_LEDGE_AREA), path);
	axThread::ReturnVector(path.endPos);
}

void axAI::Event_EnemyRange() {
	axActor *enemyEnt = enemy.GetEntity();
	// The huge value without an enemy makes a script's tests for being within some range fail
	// without a separate check.
	axThread::ReturnFloat(enemyEnt ? (enemyEnt->GetPhysics()->GetOrigin() - GetPhysics()->GetOrigin()).Length()
				       : 1e30f);
}

void axAI::Event_EnemyRange2D() {
	axActor *enemyEnt = enemy.GetEntity();
	// Height is left out: an enemy offset by 30, 40 and 100 units is 50 away here, but about 112
	// in Event_EnemyRange.
	axThread::ReturnFloat(
		enemyEnt ? (enemyEnt->GetPhysics()->GetOrigin().ToVec2() - GetPhysics()->GetOrigin().ToVec2()).Length()
			 : 1e30f);
}

void axAI::Event_EnemyPositionValid() {
	axThread::ReturnInt(EnemyPositionValid() ? 1 : 0);
}

// Gives the monster its enemy's whereabouts without needing to see it. The reachable position is
// set first because SetEnemyPosition takes it over as its fallback; UpdateEnemyPosition then
// renews the sight flags and the route.
void axAI::Event_LocateEnemy() {
	axActor *enemyEnt = enemy.GetEntity();
	if (!enemyEnt) {
		return;
	}
	int areaNum;
	enemyEnt->GetAASLocation(aas, enemyReachablePos, areaNum);
	SetEnemyPosition();
	UpdateEnemyPosition();
}

void axAI::Event_CanSee(axEntity *ent) {
	// The field of view is left out, so an entity behind the monster can count as seen.
	axThread::ReturnInt(ent && CanSee(ent, false) ? 1 : 0);
}

void axAI::Event_EntityInAttackCone(axEntity *ent) {
	if (!ent) {
		axThread::ReturnInt(0);
		return;
	}
	axVec3 delta = ent->GetPhysics()->GetOrigin() - GetEyePosition();
	const axVec3 &normal = physicsObj.GetGravityNormal();
	// Removes the part along gravity so that height does not matter. With gravity pointing down,
	// (3, 4, 5) becomes (3, 4, 0).
	delta -= normal * (normal * delta);
	delta.Normalize();
	const float cone = spawnArgs.GetFloat("attack_cone", "70");
	// Measured from the yaw the monster wants to face, not the one it has reached. Wrapping keeps
	// the seam harmless: an ideal yaw of 170 and a target at -170 differ by 340, which becomes
	// -20.
	const float relative = WrapDelta(idealYaw - delta.ToYaw());
	// The key holds the full width, so the default of 70 allows less than 35 degrees to either
	// side.
	axThread::ReturnInt(cone * 0.5f > std::fabs(relative) ? 1 : 0);
}

void axAI::Event_EnemyInCombatCone(axEntity *ent, int useCurrentEnemyLocation) {
	axActor *enemyEnt = enemy.GetEntity();
	// Besides an enemy and a combat node, the monster needs at least one target of its own.
	// Otherwise the answer is 0.
	if (!targets.Num() || !enemyEnt || !ent || !ent->IsType(axCombatNode::Type)) {
		axThread::ReturnInt(0);
		return;
	}
	// A nonzero useCurrentEnemyLocation tests where the enemy really is; zero tests where it was
	// last seen.
	const axVec3 &pos = useCurrentEnemyLocation ? enemyEnt->GetPhysics()->GetOrigin() : enemySeenPos;
	axThread::ReturnInt(static_cast<axCombatNode *>(ent)->EntityInView(enemyEnt, pos) ? 1 : 0);
}

void axAI::Event_GetCombatNode() {
	axActor *enemyEnt = enemy.GetEntity();
	// If the monster can see that the enemy has left the remembered spot, choosing a node that
	// covers it would be pointless.
	if (!targets.Num() || !enemyEnt || !EnemyPositionValid()) {
		axThread::ReturnEntity(nullptr);
		return;
	}
	const axVec3 &org = physicsObj.GetOrigin();
	// The limit starts at the distance to the enemy, so a node farther away than that is not
	// chosen. With the enemy at 500 and nodes at 600, 400 and 300, the first is passed over, the
	// second taken and the third replaces it.
	float limit = (enemySeenPos - org).LengthSqr();
	axEntity *best = nullptr;
	for (const axEntityPtr<axEntity> &target : targets) {
		axEntity *ent = target.GetEntity();
		if (!ent || !ent->IsType(axCombatNode::Type)) {
			continue;
		}
		const axCombatNode *node = static_cast<const axCombatNode *>(ent);
		const float dist = (node->GetPhysics()->GetOrigin() - org).LengthSqr();
		if (!node->IsDisabled() && node->EntityInView(enemyEnt, enemySeenPos) && dist < limit) {
			best = ent;
			limit = dist;
		}
	}
	axThread::ReturnEntity(best);
}

void axAI::Event_FindActorsInBounds(const axVec3 &mins, const axVec3 &maxs) {
	// Static because an array of this size would be heavy on the stack. All monsters share it, so
	// its contents hold only for the length of this call.
	static axEntity *touched[MAX_GENTITIES];
	const int num = gameLocal.clip.EntitiesTouchingBounds(axBounds(mins, maxs), CONTENTS_BODY, touched, MAX_GENTITIES);
	for (int i = 0; i < num; i++) {
		axEntity *ent = touched[i];
		// Returns the first living, visible actor in the order the clip query delivers, which need
		// not be the nearest. The monster itself lies in reach of the query and has to be
		// excluded.
		if (ent != this && !ent->IsHidden() && ent->health > 0 && ent->IsType(axActor::Type)) {
			axThread::ReturnEntity(ent);
			return;
		}
	}
	axThread::ReturnEntity(nullptr);
}

// Matching targets are gathered first so that one draw gives each entry the same chance. A target
// listed twice counts twice.
void axAI::Event_GetRandomTarget(const char *type) {
	axList<axEntity *> candidates;
	for (const axEntityPtr<axEntity> &target : targets) {
		axEntity *ent = target.GetEntity();
		if (ent && axStr::Compare(ent->GetEntityDefName(), type) == 0) {
			candidates.Append(ent);
			if (candidates.Num() >= MAX_GENTITIES) {
				break;
			}
		}
	}
	// The remainder keeps the index below the count: with 3 candidates a draw of 7 picks index 1.
	// The test for an empty list also prevents a division by zero.
	axThread::ReturnEntity(candidates.Num() ? candidates[gameLocal.random.RandomInt() % candidates.Num()] : nullptr);
}

void axAI::Event_GetObstacle() {
	axThread::ReturnEntity(move.obstacle.GetEntity());
}

void axAI::Event_WakeOnFlashlight(int enable) {
	wakeOnFlashlight = enable != 0;
}

// Unlike TalkTo, this does not look at talkState, so a script can set a target even when talking
// is not allowed. Null ends the conversation.
void axAI::Event_SetTalkTarget(axEntity *target) {
	if (target && !target->IsType(axActor::Type)) {
		gameLocal.Error("Cannot set talk target to '%s'.  Not a character or player.", target->GetName());
		return;
	}
	talkTarget = static_cast<axActor *>(target);
	SetScriptBool(AI_TALK, target != nullptr);
}

void axAI::Event_GetTalkTarget() {
	axThread::ReturnEntity(talkTarget.GetEntity());
}

void axAI::Event_SetTalkState(int state) {
	// As unsigned, a negative state becomes a huge number, so one comparison rejects both ends of
	// the range. -1 turns into 4294967295.
	if (static_cast<unsigned>(state) >= NUM_TALK_STATES) {
		gameLocal.Error("Invalid talk state (%d)", state);
		return;
	}
	talkState = state;
}

// Turns the monster's attention to an entity for a time in seconds; null stands for no entity.
void axAI::LookAt(axEntity *ent, float duration) {
	// The head timers restart for a new entity or after the old focus has run out. Repeating the
	// call for the same entity, even every frame, merely moves the end time and does not hold up
	// the head's turn.
	if (ent != focusEntity.GetEntity() || focusTime < gameLocal.time) {
		focusEntity = ent;
		alignHeadTime = gameLocal.time;
		forceAlignHeadTime = gameLocal.time + 1000;
		blinkTime = 0;
	}
	// A script may ask for any duration: the end time saturates.
	const int64_t end = static_cast<int64_t>(gameLocal.time) + axMath::TruncateToInt(duration * 1000.0f);
	// At game time 10000 a duration of 2.5 gives 12500. A negative duration puts the end in the
	// past, so the next call counts as a new focus.
	focusTime = static_cast<int>(std::clamp<int64_t>(end, INT32_MIN, INT32_MAX));
}

void axAI::Event_LookAt(axEntity *ent, float duration) {
	// A monster cannot look at itself, so naming itself clears the focus.
	LookAt(ent == this ? nullptr : ent, duration);
}

void axAI::Event_LookAtEnemy(float duration) {
	// Without an enemy this passes null and so clears the focus as well.
	LookAt(enemy.GetEntity(), duration);
}
