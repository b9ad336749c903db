// The AI's script events that ask, before committing, whether a shot could
// reach the enemy and whether a charge or a move would be stopped.

#include "game/ai/AIAttackEvents.h"

#include "game/GameWorld.h"
#include "game/ai/AI.h"
#include "game/framework/GameCVars.h"
#include "game/script/Script_Thread.h"
#include "lib/core/Color.h"
#include "renderer/material/Material.h"

// Answers a script's questions about shots and moves without carrying any of them out. The shot
// tests trace from the eyes, a joint or an animation's launch point towards a visible enemy;
// canHitEnemy and canHitEnemyFromJoint share one stored result, kept in hitCheckTime and
// hitCheckResult. The charge, animation and position tests hand a displacement to PredictPath with
// MoveTestMask and read how the path ends. testChargeAttack answers with a distance, the others
// with 0 or 1.
const axEventDef AI_CanHitEnemy("canHitEnemy", nullptr, 'd');
const axEventDef AI_CanHitEnemyFromAnim("canHitEnemyFromAnim", "s", 'd');
const axEventDef AI_CanHitEnemyFromJoint("canHitEnemyFromJoint", "s", 'd');
const axEventDef AI_TestMeleeAttack("testMeleeAttack", nullptr, 'd');
const axEventDef AI_TestChargeAttack("testChargeAttack", nullptr, 'f');
const axEventDef AI_TestAnimAttack("testAnimAttack", "s", 'd');
const axEventDef AI_TestAnimMoveTowardEnemy("testAnimMoveTowardEnemy", "s", 'd');
const axEventDef AI_TestAnimMove("testAnimMove", "s", 'd');
const axEventDef AI_TestMoveToPosition("testMoveToPosition", "v", 'd');

namespace {

// Solid and body: what stops a shot or a blow.
const int MASK_SHOT = CONTENTS_SOLID | CONTENTS_BODY;

}  // namespace

axActor *axAI::VisibleEnemy() const {
	if (!AI_ENEMY_VISIBLE || !*AI_ENEMY_VISIBLE) {
		return nullptr;
	}
	return enemy.GetEntity();
}

// A null return means the script already has its answer, so the caller must simply return. When an
// enemy is returned, the caller must set hitCheckResult: the time is already stamped, and a second
// question in this frame will read that result.
axActor *axAI::EnemyToHitTest() {
	axActor *enemyEnt = VisibleEnemy();
	if (!enemyEnt) {
		axThread::ReturnInt(0);
		return nullptr;
	}
	// One real test per frame: the second question has the first's answer.
	if (hitCheckTime == gameLocal.time) {
		axThread::ReturnInt(hitCheckResult ? 1 : 0);
		return nullptr;
	}
	hitCheckTime = gameLocal.time;
	return enemyEnt;
}

void axAI::Event_CanHitEnemy() {
	axActor *enemyEnt = EnemyToHitTest();
	if (!enemyEnt) {
		return;
	}

	const axVec3 from = GetEyePosition();
	axVec3 dir = enemyEnt->GetEyePosition() - from;
	dir.Normalize();
	axTraceResult tr;
	// The trace runs far past the enemy's eyes, so meeting nothing at all counts as a clear shot.
	// So does hitting an AI of another team that stands in the way; a wall in between gives 0.
	gameLocal.clip.Translation(tr, from, from + dir * 262144.0f, nullptr, axMat3::identity, MASK_SHOT, this);
	const axEntity *hitEnt = gameLocal.GetTraceEntity(tr);
	hitCheckResult = tr.fraction >= 1.0f || hitEnt == enemyEnt ||
		(hitEnt && hitEnt->IsType(axAI::Type) && static_cast<const axAI *>(hitEnt)->team != team);
	axThread::ReturnInt(hitCheckResult ? 1 : 0);
}

void axAI::Event_CanHitEnemyFromAnim(const char *animname) {
	axActor *enemyEnt = VisibleEnemy();
	const int anim = GetAnim(ANIMCHANNEL_LEGS, animname);
	if (!enemyEnt || !anim) {
		axThread::ReturnInt(0);
		return;
	}
	// Touching, the plain line of sight decides.
	const axBounds &own = physicsObj.GetAbsBounds();
	const axBounds &other = enemyEnt->GetPhysics()->GetAbsBounds();
	const axVec3 grow(16.0f, 16.0f, 16.0f);
	// The monster's box is grown by 16 units on every side: with a gap of 10 units to the enemy's
	// box the eye trace answers, with a gap of 20 the launch point is tested.
	if (axBounds(own[0] - grow, own[1] + grow).IntersectsBounds(other)) {
		Event_CanHitEnemy();
		return;
	}

	const axVec3 &org = physicsObj.GetOrigin();
	const axMat3 &clipAxis = physicsObj.GetAxis();
	const axVec3 d = enemySeenPos - org;
	// Leaving the up component at 0 makes the launch offset turn by heading alone, towards
	// enemySeenPos.
	axVec3 local(d * clipAxis[0], d * clipAxis[1], 0.0f);
	local.Normalize();
	const axVec3 launchPoint = org + LaunchOffset(anim) * local.ToMat3();

	CreateProjectileClipModel();
	const axVec3 fromPos = ClearLaunchPoint(org, launchPoint, projectileClipModel, axMat3::identity,
		CONTENTS_SOLID | CONTENTS_RENDERMODEL);
	axVec3 dir;
	axThread::ReturnInt(GetAimDir(fromPos, enemyEnt, this, dir) ? 1 : 0);
}

void axAI::Event_CanHitEnemyFromJoint(const char *jointname) {
	axActor *enemyEnt = EnemyToHitTest();
	if (!enemyEnt) {
		return;
	}

	const axVec3 toPos = enemyEnt->GetEyePosition();
	const int joint = animator.GetJointHandle(jointname);
	if (joint == -1) {
		gameLocal.Error("Unknown joint '%s' on %s", jointname, GetEntityDefName());
	}
	axVec3 muzzle = physicsObj.GetOrigin();
	ModelJointInWorld(joint, muzzle);

	// Must come before the next two calls, which use the projectile's own shape. The trace then
	// moves that shape and not a point, so a gap too narrow for the missile counts as blocked.
	CreateProjectileClipModel();
	muzzle = ClearLaunchPoint(physicsObj.GetOrigin(), muzzle, projectileClipModel, axMat3::identity, MASK_SHOT);
	axTraceResult tr;
	gameLocal.clip.Translation(tr, muzzle, toPos, projectileClipModel, axMat3::identity, MASK_SHOT, this);
	// Stricter than Event_CanHitEnemy: the trace ends at the enemy's eyes, and another team's AI
	// in the way counts as blocked.
	hitCheckResult = tr.fraction >= 1.0f || gameLocal.GetTraceEntity(tr) == enemyEnt;
	axThread::ReturnInt(hitCheckResult ? 1 : 0);
}

void axAI::Event_TestMeleeAttack() {
	axThread::ReturnInt(TestMelee() ? 1 : 0);
}

// A flyer's path ends early only when it is blocked; for other move types, entering a ledge or
// obstacle area ends it too.
int axAI::MoveTestMask() const {
	return move.moveType == MOVETYPE_FLY ? STOP_BLOCKED : (STOP_BLOCKED | STOP_ENTER_LEDGE_AREA | STOP_ENTER_OBSTACLE);
}

void axAI::Event_TestChargeAttack() {
	axActor *enemyEnt = enemy.GetEntity();
	if (!enemyEnt) {
		axThread::ReturnFloat(0.0f);
		return;
	}
	const axVec3 &org = physicsObj.GetOrigin();
	const axVec3 end = ChargeEnd(enemyEnt);
	axPredictedPath path;
	PredictPath(this, aas, org, end - org, 1000, 1000, MoveTestMask(), path);
	if (ai_debugMove.GetBool() && gameLocal.gameRenderWorld) {
		gameLocal.gameRenderWorld->DebugLine(kColorGreen, org, end, USERCMD_MSEC, false);
		gameLocal.gameRenderWorld->DebugBounds(path.endEvent == 0 ? kColorYellow : kColorRed,
			physicsObj.GetBounds(), end, USERCMD_MSEC);
	}
	// Being stopped by the enemy itself counts as clear, since that is what a charge is for. The
	// script gets the distance to the goal: 300 for a clear run of 300 units, 0 for a blocked one.
	const bool clear = path.endEvent == 0 || path.blockingEntity == enemyEnt;
	axThread::ReturnFloat(clear ? (org - end).Length() : 0.0f);
}

int axAI::LegsAnimOrWarn(const char *animname) {
	const int anim = GetAnim(ANIMCHANNEL_LEGS, animname);
	if (!anim) {
		gameLocal.DWarning("missing '%s' animation on '%s' (%s)", animname, GetName(), GetEntityDefName());
	}
	return anim;
}

void axAI::Event_TestAnimAttack(const char *animname) {
	const int anim = LegsAnimOrWarn(animname);
	if (!anim) {
		axThread::ReturnInt(0);
		return;
	}
	axPredictedPath path;
	PredictPath(this, aas, physicsObj.GetOrigin(), animator.TotalMovementDelta(anim), 1000, 1000, MoveTestMask(),
		path);
	const axEntity *enemyEnt = enemy.GetEntity();
	// The predicted move must be stopped by the enemy. One that ends in open space gives 0, as
	// does having no enemy.
	axThread::ReturnInt(enemyEnt && path.blockingEntity == enemyEnt ? 1 : 0);
}

bool axAI::TestMove(const axVec3 &displacement, axPredictedPath &path) {
	const axVec3 &org = physicsObj.GetOrigin();
	PredictPath(this, aas, org, displacement, 1000, 1000, MoveTestMask(), path);
	return path.endEvent == 0;
}

void axAI::Event_TestAnimMoveTowardEnemy(const char *animname) {
	const axActor *enemyEnt = enemy.GetEntity();
	if (!enemyEnt) {
		axThread::ReturnInt(0);
		return;
	}
	const int anim = LegsAnimOrWarn(animname);
	if (!anim) {
		axThread::ReturnInt(0);
		return;
	}
	// The animation's movement is turned by the yaw towards the enemy and not by the present
	// heading, so the monster need not face the enemy yet.
	const float yaw = (enemyEnt->GetPhysics()->GetOrigin() - physicsObj.GetOrigin()).ToYaw();
	const axVec3 moveVec =
		animator.TotalMovementDelta(anim) * axAngles(0.0f, yaw, 0.0f).ToMat3() * physicsObj.GetAxis();
	axThread::ReturnInt(TestAnimMove(moveVec) ? 1 : 0);
}

void axAI::Event_TestAnimMove(const char *animname) {
	const int anim = LegsAnimOrWarn(animname);
	if (!anim) {
		axThread::ReturnInt(0);
		return;
	}
	// Turned by idealYaw instead of the yaw to the enemy, so this test needs no enemy.
	const axVec3 moveVec =
		animator.TotalMovementDelta(anim) * axAngles(0.0f, idealYaw, 0.0f).ToMat3() * physicsObj.GetAxis();
	axThread::ReturnInt(TestAnimMove(moveVec) ? 1 : 0);
}

bool axAI::TestAnimMove(const axVec3 &moveVec) {
	axPredictedPath path;
	const bool clear = TestMove(moveVec, path);
	if (ai_debugMove.GetBool() && gameLocal.gameRenderWorld) {
		const axVec3 &org = physicsObj.GetOrigin();
		gameLocal.gameRenderWorld->DebugLine(kColorGreen, org, org + moveVec, USERCMD_MSEC, false);
		gameLocal.gameRenderWorld->DebugBounds(clear ? kColorYellow : kColorRed, physicsObj.GetBounds(),
			org + moveVec, USERCMD_MSEC);
	}
	return clear;
}

void axAI::Event_TestMoveToPosition(const axVec3 &position) {
	const axVec3 &org = physicsObj.GetOrigin();
	const axVec3 moveVec = position - org;
	axPredictedPath path;
	const bool clear = TestMove(moveVec, path);
	if (ai_debugMove.GetBool() && gameLocal.gameRenderWorld) {
		gameLocal.gameRenderWorld->DebugLine(kColorGreen, org, position, USERCMD_MSEC, false);
		gameLocal.gameRenderWorld->DebugBounds(kColorYellow, physicsObj.GetBounds(), position, USERCMD_MSEC);
		// The yellow box marks the wanted position; a red one is added where the prediction
		// stopped.
		if (!clear) {
			gameLocal.gameRenderWorld->DebugBounds(kColorRed, physicsObj.GetBounds(), path.endPos, USERCMD_MSEC);
		}
	}
	axThread::ReturnInt(clear ? 1 : 0);
}
