// The AI's script events that fire projectiles, strike, deal area damage,
// charge, kick and throw, and read or change its health.

#include "game/ai/AIAttackEvents.h"

#include "game/GameWorld.h"
#include "game/ai/AI.h"
#include "game/entities/af/AFEntity.h"
#include "game/entities/moveable/Moveable.h"
#include "game/entities/projectile/Projectile.h"
#include "game/framework/GameCVars.h"
#include "game/script/Script_Thread.h"
#include "lib/core/Color.h"
#include "lib/math/Math.h"
#include "renderer/material/Material.h"

// Script calls reach the AI's combat code through these handlers, and answers go back through the
// axThread return calls. The projectile field ties the missile events together: createMissile
// leaves a bound projectile in it, and launchMissile fires that one, or makes one if the field is
// empty, then clears the field. The melee events hand over to AttackMelee and DirectDamage. The
// health events write health, flags.takedamage and AI_DEAD themselves, but kill posts a second
// event, which ends in Killed.
const axEventDef AI_MuzzleFlash("muzzleFlash", "s");
const axEventDef AI_CreateMissile("createMissile", "s", 'e');
const axEventDef AI_AttackMissile("attackMissile", "s", 'e');
const axEventDef AI_FireMissileAtTarget("fireMissileAtTarget", "ss", 'e');
const axEventDef AI_LaunchMissile("launchMissile", "vv", 'e');
const axEventDef AI_AttackMelee("attackMelee", "s", 'd');
const axEventDef AI_DirectDamage("directDamage", "es");
const axEventDef AI_RadiusDamageFromJoint("radiusDamageFromJoint", "ss");
const axEventDef AI_BeginAttack("attackBegin", "s");
const axEventDef AI_EndAttack("attackEnd", nullptr);
const axEventDef AI_MeleeAttackToJoint("meleeAttackToJoint", "ss", 'd');
const axEventDef AI_SetHealth("setHealth", "f");
const axEventDef AI_GetHealth("getHealth", nullptr, 'f');
const axEventDef AI_AllowDamage("allowDamage", nullptr);
const axEventDef AI_IgnoreDamage("ignoreDamage", nullptr);
const axEventDef AI_ChargeAttack("chargeAttack", "s");
const axEventDef AI_ThrowMoveable("throwMoveable", nullptr);
const axEventDef AI_ThrowAF("throwAF", nullptr);
const axEventDef AI_Kill("kill", nullptr);
const axEventDef AI_KilledNow("<kill>", nullptr);
const axEventDef AI_KickObstacles("kickObstacles", "Ef");

void axAI::Event_MuzzleFlash(const char *jointname) {
	axVec3 muzzle;
	axMat3 axis;
	GetMuzzle(jointname, muzzle, axis);
	TriggerWeaponEffects(muzzle);
}

// Makes the projectile without launching it and binds it to the monster, so that it moves with the
// body. An empty joint name binds it to the body as a whole.
void axAI::Event_CreateMissile(const char *jointname) {
	if (!projectileDef) {
		gameLocal.Warning("%s (%s) doesn't have a projectile specified", GetName(), GetEntityDefName());
		axThread::ReturnEntity(nullptr);
		return;
	}
	axVec3 muzzle;
	axMat3 axis;
	GetMuzzle(jointname, muzzle, axis);
	CreateProjectile(muzzle, ForwardInPhysicsFrame());
	axEntity *held = projectile.GetEntity();
	if (held) {
		if (jointname[0]) {
			held->BindToJoint(this, jointname, true);
		} else {
			held->Bind(this, true);
		}
	}
	axThread::ReturnEntity(held);
}

void axAI::Event_AttackMissile(const char *jointname) {
	axThread::ReturnEntity(LaunchProjectile(jointname, enemy.GetEntity(), true));
}

void axAI::Event_FireMissileAtTarget(const char *jointname, const char *targetname) {
	axEntity *target = gameLocal.FindEntity(targetname);
	// An unknown name only draws a warning: the launch still goes ahead, with a null target.
	if (!target) {
		gameLocal.Warning("Entity '%s' not found for 'fireMissileAtTarget'", targetname);
	}
	axThread::ReturnEntity(LaunchProjectile(jointname, target, false));
}

void axAI::Event_LaunchMissile(const axVec3 &muzzle, const axVec3 &ang) {
	if (!projectileDef) {
		gameLocal.Warning("%s (%s) doesn't have a projectile specified", GetName(), GetEntityDefName());
		axThread::ReturnEntity(nullptr);
		return;
	}
	const axVec3 dir = axAngles(ang.x, ang.y, ang.z).ToMat3()[0];
	// A projectile already held, such as one from createMissile, is launched instead of a new one.
	if (!projectile.GetEntity()) {
		CreateProjectile(muzzle, dir);
	}
	axProjectile *proj = static_cast<axProjectile *>(projectile.GetEntity());
	const axVec3 start = ClearLaunchPoint(muzzle, muzzle, proj->GetPhysics()->GetClipModel(),
		proj->GetPhysics()->GetAxis(), CONTENTS_SOLID | CONTENTS_RENDERMODEL);
	axThread::ReturnEntity(proj);
	proj->Launch(start, dir, axVec3(0.0f, 0.0f, 0.0f));
	// Clearing the field makes the next launch create a new projectile instead of launching this
	// one again.
	projectile = nullptr;
	TriggerWeaponEffects(start);
	lastAttackTime = gameLocal.time;
}

void axAI::Event_AttackMelee(const char *meleeDefName) {
	axThread::ReturnInt(AttackMelee(meleeDefName) ? 1 : 0);
}

void axAI::Event_DirectDamage(axEntity *damageTarget, const char *damageDefName) {
	// The frame command "direct_damage" names no one: it strikes the enemy.
	DirectDamage(damageDefName, damageTarget ? damageTarget : enemy.GetEntity());
}

axVec3 axAI::JointWorldPosition(const char *jointname) {
	const int joint = animator.GetJointHandle(jointname);
	if (joint == -1) {
		gameLocal.Error("Unknown joint '%s' on %s", jointname, GetEntityDefName());
	}
	axVec3 org;
	axMat3 axis;
	GetJointWorldTransform(joint, gameLocal.time, org, axis);
	return org;
}

void axAI::Event_RadiusDamageFromJoint(const char *jointname, const char *damageDefName) {
	// An empty joint name centres the blast on the monster's origin; an unknown one raises an
	// error in JointWorldPosition.
	const axVec3 org = jointname[0] ? JointWorldPosition(jointname) : physicsObj.GetOrigin();
	gameLocal.RadiusDamage(org, this, this, this, this, damageDefName, 1.0f);
}

void axAI::Event_BeginAttack(const char *name) {
	BeginAttack(name);
}

void axAI::Event_EndAttack() {
	EndAttack();
}

// Strikes along the line from the eyes to the joint. The first thing met decides: an actor takes
// the damage, whether or not it is the enemy, and the script gets 1, while a wall or other entity
// in between stops the blow and gives 0.
void axAI::Event_MeleeAttackToJoint(const char *jointname, const char *meleeDefName) {
	const int joint = animator.GetJointHandle(jointname);
	if (joint == -1) {
		gameLocal.Error("Unknown joint '%s' on %s", jointname, GetEntityDefName());
	}
	axVec3 end = physicsObj.GetOrigin();
	ModelJointInWorld(joint, end);
	const axVec3 start = GetEyePosition();
	if (ai_debugMove.GetBool() && gameLocal.gameRenderWorld) {
		gameLocal.gameRenderWorld->DebugLine(kColorYellow, start, end, USERCMD_MSEC, false);
	}
	axTraceResult trace;
	gameLocal.clip.TranslationEntities(trace, start, end, nullptr, axMat3::identity,
		CONTENTS_SOLID | CONTENTS_BODY, this);
	if (trace.fraction < 1.0f) {
		axEntity *hitEnt = gameLocal.GetTraceEntity(trace);
		if (hitEnt && hitEnt->IsType(axActor::Type)) {
			DirectDamage(meleeDefName, hitEnt);
			axThread::ReturnInt(1);
			return;
		}
	}
	axThread::ReturnInt(0);
}

// A flyer aims above the enemy's eyes: gravity's normal points down, so subtracting it times
// flyOffset raises the goal. With eyes at height 64 and a flyOffset of 50 the goal is at 114.
// Event_TestChargeAttack uses the same point, so the test and the charge agree.
axVec3 axAI::ChargeEnd(const axActor *enemyEnt) const {
	if (move.moveType == MOVETYPE_FLY) {
		return enemyEnt->GetEyePosition() -
			enemyEnt->GetPhysics()->GetGravityNormal() * static_cast<float>(flyOffset);
	}
	return enemyEnt->GetPhysics()->GetOrigin();
}

void axAI::Event_ChargeAttack(const char *damageDef) {
	// Stopping comes first, so with no enemy the monster is left without a move and no attack is
	// begun.
	StopMove(MOVE_STATUS_DEST_NOT_FOUND);
	axActor *enemyEnt = enemy.GetEntity();
	if (!enemyEnt) {
		return;
	}
	const axVec3 enemyOrg = ChargeEnd(enemyEnt);
	BeginAttack(damageDef);
	DirectMoveToPosition(enemyOrg);
	TurnToward(enemyOrg);
}

void axAI::Event_KickObstacles(axEntity *kickEnt, float force) {
	// The entity given comes first, then the obstacle of the current move. With neither, the kick
	// goes straight ahead along the view.
	axEntity *obEnt = kickEnt ? kickEnt : move.obstacle.GetEntity();
	if (!obEnt) {
		KickObstacles(viewAxis[0], force, nullptr);
		return;
	}
	axVec3 dir = obEnt->GetPhysics()->GetOrigin() - physicsObj.GetOrigin();
	dir.Normalize();
	KickObstacles(dir, force, obEnt);
}

// Lets go of the first entity of the given type that is bound directly to this monster. It returns
// right after Unbind, so one call drops at most one entity and the loop does not step on from an
// entity just unbound.
void axAI::ThrowBound(const axTypeInfo &type) {
	for (axEntity *ent = GetTeamChain(); ent; ent = ent->GetTeamChain()) {
		if (ent->GetBindMaster() == this && ent->IsType(type)) {
			ent->Unbind();
			ent->PostEventMS(&EV_SetOwner, 200, static_cast<axEntity *>(nullptr));
			return;
		}
	}
}

void axAI::Event_ThrowMoveable() {
	ThrowBound(axMoveable::Type);
}

void axAI::Event_ThrowAF() {
	ThrowBound(axAFEntity_Base::Type);
}

void axAI::Event_SetHealth(float newHealth) {
	// Saturating: a script may pass any number.
	health = axMath::TruncateToInt(newHealth);
	flags.takedamage = true;
	// The fraction is already gone, so 0.9 counts as dead. Killed is not called here, and damage
	// is now allowed even after an earlier ignoreDamage.
	SetScriptBool(AI_DEAD, health <= 0);
}

void axAI::Event_GetHealth() {
	axThread::ReturnFloat(static_cast<float>(health));
}

void axAI::Event_AllowDamage() {
	flags.takedamage = true;
}

void axAI::Event_IgnoreDamage() {
	flags.takedamage = false;
}

void axAI::Event_Kill() {
	// The death runs when the queue is next serviced, not inside the script call.
	PostEventMS(&AI_KilledNow, 0);
}

void axAI::Event_KilledNow() {
	// Health is zeroed before Killed runs, and the monster is passed as the cause of its own
	// death.
	health = 0;
	if (af.IsLoaded()) {
		af.Rest();
		BecomeActive(THINK_PHYSICS);
	}
	Killed(this, this, 0, axVec3(0.0f, 0.0f, 0.0f), -1);
}
