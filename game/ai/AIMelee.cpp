// The AI's melee attacks: the reach test, the strike with the player's
// saving throw, and the attack window the movers strike through.

#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/ai/AI.h"
#include "game/entities/player/Player.h"
#include "game/framework/GameCVars.h"
#include "lib/core/Color.h"
#include "renderer/material/Material.h"

namespace {

// The channel of the strike's hit and miss sounds.
const int SND_CHANNEL_MELEE = 13;

// The declaration's sound of the key on the entity, when it names one.
void PlayMeleeSound(axEntity *ent, const axDict &meleeDef, const char *key) {
	if (const char *name = meleeDef.GetString(key, nullptr)) {
		ent->StartSoundShader(declManager->FindSound(name), SND_CHANNEL_MELEE, 0, false, nullptr);
	}
}

}  // namespace

// Two tests in order of cost: a box around the monster must touch the enemy's bounds, then the
// line between their eyes must be free.
bool axAI::TestMelee() const {
	const axActor *enemyEnt = enemy.GetEntity();
	if (!enemyEnt || meleeRange == 0.0f) {
		return false;
	}
	const axVec3 &org = physicsObj.GetOrigin();
	const axBounds &myBounds = physicsObj.GetBounds();
	axBounds bounds;
	// The range is measured from the origin, not from the body's side. In height the box is the
	// monster's own with 4 units more at both ends: 0..74 becomes -4..78.
	bounds[0].x = -meleeRange;
	bounds[0].y = -meleeRange;
	bounds[0].z = myBounds[0].z - 4.0f;
	bounds[1].x = meleeRange;
	bounds[1].y = meleeRange;
	bounds[1].z = myBounds[1].z + 4.0f;
	bounds[0] += org;
	bounds[1] += org;
	if (ai_debugMove.GetBool() && gameLocal.gameRenderWorld) {
		gameLocal.gameRenderWorld->DebugBounds(kColorYellow, bounds, axVec3(0.0f, 0.0f, 0.0f), USERCMD_MSEC);
	}

	const axPhysics *enemyPhysics = enemyEnt->GetPhysics();
	axBounds enemyBounds = enemyPhysics->GetBounds();
	enemyBounds[0] += enemyPhysics->GetOrigin();
	enemyBounds[1] += enemyPhysics->GetOrigin();
	if (!bounds.IntersectsBounds(enemyBounds)) {
		return false;
	}

	axTraceResult trace;
	gameLocal.clip.Translation(trace, GetEyePosition(), enemyEnt->GetEyePosition(), nullptr, axMat3::identity,
		CONTENTS_SOLID | CONTENTS_BODY, this);
	// CONTENTS_BODY lets another actor in between block the blow. It also makes the trace stop at
	// the enemy itself, which counts as reached.
	return trace.fraction == 1.0f || gameLocal.GetTraceEntity(trace) == enemyEnt;
}

void axAI::Strike(const axDict &meleeDef, const char *meleeDefName, axEntity *ent) {
	PlayMeleeSound(this, meleeDef, "snd_hit");
	// kickDir is written in the monster's own frame, so it is turned by the view and then by the
	// physics axis before the damage uses it.
	const axVec3 kickDir = meleeDef.GetVector("kickDir", "0 0 0") * viewAxis * physicsObj.GetAxis();
	ent->Damage(this, this, kickDir, meleeDefName, 1.0f, -1);
}

void axAI::DirectDamage(const char *meleeDefName, axEntity *ent) {
	const axDict *meleeDef = gameLocal.FindEntityDefDict(meleeDefName, false);
	if (!meleeDef) {
		// The lines below use the declaration without another check, so they rely on Error not
		// returning.
		gameLocal.Error("Unknown damage def '%s' on '%s'", meleeDefName, GetName());
	}
	if (!ent) {
		return;
	}
	// A missing entity or one that takes no damage leaves attack set, so the window stays open for
	// a later hit.
	if (!ent->flags.takedamage) {
		PlayMeleeSound(this, *meleeDef, "snd_miss");
		return;
	}
	Strike(*meleeDef, meleeDefName, ent);
	// One window strikes once.
	attack = "";
}

bool axAI::AttackMelee(const char *meleeDefName) {
	const axDict *def = gameLocal.FindEntityDefDict(meleeDefName, false);
	if (!def) {
		gameLocal.Error("Unknown melee '%s'", meleeDefName);
	}
	const axDict &meleeDef = *def;
	axActor *enemyEnt = enemy.GetEntity();
	if (!enemyEnt) {
		PlayMeleeSound(this, meleeDef, "snd_miss");
		return false;
	}

	// A lethal blow at the easy skills may miss, once in a while.
	if (enemyEnt->IsType(axPlayer::Type) && g_skill.GetInteger() <= 1) {
		axPlayer *player = static_cast<axPlayer *>(enemyEnt);
		int damage;
		int armor;
		player->ComputeDamage(this, this, meleeDef, 1.0f, -1, damage, armor);
		// The throw is considered just for a blow that would kill; a weaker one goes straight to
		// the reach test.
		if (enemyEnt->health <= damage) {
			// With the last throw at 10000 ms, a blow at 10500 is also saved, one at 12000 gets no
			// throw, and one at 15001 starts a new one. The grace second doesn't renew the time,
			// so it can't stretch itself.
			const int sinceLast = gameLocal.time - player->lastSavingThrowTime;
			bool saved = false;
			if (sinceLast > 5000) {
				player->lastSavingThrowTime = gameLocal.time;
				saved = true;
			} else if (sinceLast < 1000) {
				saved = true;
			}
			if (saved) {
				gameLocal.Printf("Saving throw.\n");
				PlayMeleeSound(this, meleeDef, "snd_miss");
				return false;
			}
		}
	}

	if (!TestMelee()) {
		PlayMeleeSound(this, meleeDef, "snd_miss");
		return false;
	}
	Strike(meleeDef, meleeDefName, enemyEnt);
	// Set after a landed blow; the misses above leave the time as it was.
	lastAttackTime = gameLocal.time;
	return true;
}

// The window is the attack name itself: a name opens it, and the empty string, set by EndAttack or
// by a hit in DirectDamage, closes it.
void axAI::BeginAttack(const char *name) {
	attack = name;
	lastAttackTime = gameLocal.time;
}

void axAI::EndAttack() {
	attack = "";
}
