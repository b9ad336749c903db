// What hurts a monster does to it: damage feedback, pain reactions,
// impulses pushing its body and the turn to ragdoll when it is killed.
#include <cstdint>

#include "game/GameWorld.h"
#include "game/ai/AI.h"
#include "game/entities/player/Player.h"
#include "game/entities/projectile/Projectile.h"
#include "game/framework/GameCVars.h"
#include "lib/math/Math.h"

namespace {

// The inflictor's "special_damage"; 0 without one.
float SpecialDamage(const axEntity *inflictor) {
	return inflictor ? static_cast<float>(inflictor->spawnArgs.GetInt("special_damage", "0")) : 0.0f;
}

}  // namespace

void axAI::DamageFeedback(axEntity *victim, axEntity *inflictor, int &damage) {
	if (victim == this && inflictor && inflictor->IsType(axProjectile::Type)) {
		// Half of our own projectile's damage, rounded up; in 64 bits so
		// that the int32 limit does not overflow.
		damage = static_cast<int>((static_cast<int64_t>(damage) + 1) / 2);
		return;
	}
	if (victim && victim == enemy.GetEntity()) {
		SetScriptBool(AI_HIT_ENEMY, true);
	}
}

bool axAI::Pain(axEntity *inflictor, axEntity *attacker, int damage, const axVec3 &dir, int location) {
	// The base class decides whether the hit counts as pain. The answer goes into the script
	// variable and is read back from there for the return value, so a monster without AI_PAIN
	// reports no pain.
	SetScriptBool(AI_PAIN, axActor::Pain(inflictor, attacker, damage, dir, location));
	SetScriptBool(AI_DAMAGE, true);
	// Blinks at the next check.
	blinkTime = 0;
	// Self-inflicted damage stops here: it leaves AI_SPECIAL_DAMAGE as it was and cannot make the
	// monster its own enemy.
	if (attacker == this) {
		return AI_PAIN && *AI_PAIN;
	}
	if (AI_SPECIAL_DAMAGE) {
		*AI_SPECIAL_DAMAGE = SpecialDamage(inflictor);
	}
	// Retaliation depends on ReactionTo, so a hit from a teammate changes the enemy only if that
	// teammate has a lower rank. The type test must come before the cast to axActor.
	if (attacker && attacker != enemy.GetEntity() && attacker->IsType(axActor::Type) &&
		(ReactionTo(attacker) & ATTACK_ON_DAMAGE)) {
		axActor *actor = static_cast<axActor *>(attacker);
		gameLocal.AlertAI(actor);
		SetEnemy(actor);
	}
	return AI_PAIN && *AI_PAIN;
}

void axAI::ApplyImpulse(axEntity *ent, int id, const axVec3 &point, const axVec3 &impulse) {
	// Sliding and static monsters drop the impulse, so hits do not push them off their course or
	// place.
	if (move.moveType != MOVETYPE_SLIDE && move.moveType != MOVETYPE_STATIC) {
		axActor::ApplyImpulse(ent, id, point, impulse);
	}
}

void axAI::Killed(axEntity *inflictor, axEntity *attacker, int damage, const axVec3 &dir, int location) {
	(void)damage, (void)dir;
	EndAttack();
	if (g_debugDamage.GetInteger()) {
		const char *joint = location >= 0 && location < animator.NumJoints() ? animator.GetJointName(location) : "";
		gameLocal.Printf("Damage: joint: '%s', zone '%s'\n", joint, GetDamageGroup(location));
	}
	if (AI_SPECIAL_DAMAGE) {
		*AI_SPECIAL_DAMAGE = SpecialDamage(inflictor);
	}
	// A corpse that is hit again has its attack ended and its special damage updated, but gets no
	// further than the pain flags. Targets, drops and the kill count below therefore happen once
	// per death.
	if (IsDead()) {
		SetScriptBool(AI_PAIN, true);
		SetScriptBool(AI_DAMAGE, true);
		return;
	}
	// Dead from here on: whatever the rest sets off (a target that damages
	// us again) reaches a corpse, not a second death.
	SetScriptBool(AI_DEAD, true);

	StopSound(SND_CHANNEL_VOICE, false);
	if (axAFAttachment *headEnt = head.GetEntity()) {
		headEnt->StopSound(SND_CHANNEL_VOICE, false);
		headEnt->GetAnimator()->ClearAllAnims(gameLocal.time, 100);
	}
	move.moveType = MOVETYPE_DEAD;
	animateZ = false;
	afPushMoveables = false;
	physicsObj.UseFlyMove(false);
	physicsObj.ForceDeltaMove(false);
	StopSound(SND_CHANNEL_AMBIENT, false);

	if (attacker && attacker->IsType(axActor::Type)) {
		gameLocal.AlertAI(static_cast<axActor *>(attacker));
	}
	ActivateTargets(attacker);
	RemoveAttachments();

	// The missile still held for an attack is removed through a posted event, and the link to it
	// is dropped at once so that nothing here uses it meanwhile.
	if (axEntity *held = projectile.GetEntity()) {
		held->PostEventMS(&EV_Remove, 0);
	}
	projectile = nullptr;

	StopMove(MOVE_STATUS_DONE);
	ClearEnemy();

	physicsObj.SetContents(0);
	physicsObj.UnlinkClip();
	Unbind();

	if (StartRagdoll()) {
		StartSound("snd_death", SND_CHANNEL_VOICE, 0, false, nullptr);
	}
	const char *deathModel = spawnArgs.GetString("model_death", "");
	if (deathModel[0]) {
		StartSound("snd_death", SND_CHANNEL_VOICE, 0, false, nullptr);
		// The offset is the negative game time in seconds, so 5000 ms gives -5. Material effects
		// that add it to the current time start from zero at the moment of death.
		renderEntity.shaderParms[SHADERPARM_TIMEOFFSET] = -static_cast<float>(gameLocal.time) * 0.001f;
		SetModel(deathModel);
		physicsObj.SetLinearVelocity(axVec3(0.0f, 0.0f, 0.0f));
		physicsObj.PutToRest();
		physicsObj.DisableImpact();
	}
	// UpdateParticles now lets each running emitter finish its cycle and then stops it instead of
	// starting it again.
	restartParticles = false;

	SetState("state_Killed");
	SetWaitState("");

	// Passing the previous match back in steps to the next key with this prefix, so a monster can
	// drop several entities, all at its own origin.
	for (const axKeyValue *kv = spawnArgs.MatchPrefix("def_drops"); kv; kv = spawnArgs.MatchPrefix("def_drops", kv)) {
		axDict args;
		args.Set("classname", kv->GetValue().Text());
		args.Set("origin", physicsObj.GetOrigin().ToString(2));
		gameLocal.SpawnEntityDef(args);
	}

	// The kill is counted whoever the attacker was.
	if (!gameLocal.isMultiplayer) {
		if (axPlayer *player = gameLocal.GetLocalPlayer()) {
			player->CountMonsterKill();
		}
	}
}
