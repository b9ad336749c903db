// Map objects that break or burst once or a few times.
#include "game/GameWorld.h"
#include "game/entities/Damagable.h"
#include "game/framework/SaveGame.h"
#include "renderer/material/Material.h"
#include "framework/services/ModelManager.h"
#include "renderer/RenderParms.h"
#include "framework/services/SoundSystem.h"

namespace {
// Breaks or explodes map objects on damage or activation. For a breakable object both ways meet in
// BecomeBroken, which nextTriggerTime holds off during the wait, and a hidden object is brought
// back by a posted event. An explodable one stays hidden until its activation, then removes
// itself.
const axEventDef EV_RestoreDamagable("<RestoreDamagable>");
}

CLASS_DECLARATION(axEntity, axDamagable)
	EVENT(EV_Activate, axDamagable::Event_BecomeBroken)
	EVENT(EV_RestoreDamagable, axDamagable::Event_RestoreDamagable)
END_CLASS

void axDamagable::Spawn() {
	health = spawnArgs.GetInt("health", "5");
	count = spawnArgs.GetInt("count", "1");
	nextTriggerTime = 0;
	const char *broken = spawnArgs.GetString("broken");
	// Checked at spawn, so a bad model name stops with the entity's name and place instead of
	// turning up at the first break.
	if (broken[0] && !renderModelManager->CheckModel(broken)) {
		gameLocal.Error("axDamagable '%s' at (%s): cannot load broken model '%s'", GetName(),
			GetPhysics()->GetOrigin().ToString(0), broken);
	}
	flags.takedamage = true;
	GetPhysics()->SetContents(CONTENTS_SOLID);
}

void axDamagable::Save(axSaveGame *savefile) const {
	savefile->WriteInt(count);
	savefile->WriteInt(nextTriggerTime);
}

void axDamagable::Restore(axRestoreGame *savefile) {
	savefile->ReadInt(count);
	savefile->ReadInt(nextTriggerTime);
}

void axDamagable::BecomeBroken(axEntity *activator) {
	if (gameLocal.time < nextTriggerTime) {
		return;
	}
	const float wait = spawnArgs.GetFloat("wait", "0.1");
	// Seconds to ms: the default 0.1 blocks further breaks for 100 ms.
	nextTriggerTime = gameLocal.time + static_cast<int>(wait * 1000.0f);
	// With a count of 2, the first break leaves 1 and refills the health, and the second leaves 0
	// and turns damage off.
	if (count > 0) {
		count--;
		if (!count) {
			flags.takedamage = false;
		} else {
			health = spawnArgs.GetInt("health", "5");
		}
	}
	const char *broken = spawnArgs.GetString("broken");
	if (broken[0]) {
		SetModel(broken);
	}
	// The negative game time in seconds makes time-based material effects start from the moment of
	// the break.
	const float timeOffset = -axMath::MS2SEC * gameLocal.time;
	renderEntity.shaderParms[SHADERPARM_TIMEOFFSET] = timeOffset;

	const int numStates = spawnArgs.GetInt("numstates", "1");
	const int cycle = spawnArgs.GetInt("cycle", "0");
	const float forceState = spawnArgs.GetFloat("forcestate", "0");
	float &state = renderEntity.shaderParms[SHADERPARM_MODE];
	if (cycle) {
		// Steps through the states and wraps to 0: with numstates 2 the mode runs 0, 1, 2, 0.
		state += 1.0f;
		if (state > numStates) {
			state = 0.0f;
		}
	} else if (forceState) {
		state = forceState;
	} else if (numStates) {
		// The remainder plus 1 gives 1 to numStates, so a random pick is never 0, the unbroken
		// start of the cycle.
		state = static_cast<float>(gameLocal.random.RandomInt() % numStates + 1);
	} else {
		state = 1.0f;
	}
	renderEntity.shaderParms[SHADERPARM_TIMEOFFSET] = timeOffset;
	UpdateVisuals();

	ActivateTargets(activator);

	if (spawnArgs.GetBool("hideWhenBroken")) {
		Hide();
		// Comes back just when the wait ends and a new break is possible.
		PostEventMS(&EV_RestoreDamagable, nextTriggerTime - gameLocal.time);
		BecomeActive(THINK_RUN);
	}
}

void axDamagable::Killed(axEntity *, axEntity *attacker, int damage, const axVec3 &, int) {
	if (gameLocal.time < nextTriggerTime) {
		// A kill during the wait is undone by giving the damage back, so the object can be killed
		// again later.
		health += damage;
		return;
	}
	BecomeBroken(attacker);
}

void axDamagable::Event_BecomeBroken(axEntity *activator) {
	BecomeBroken(activator);
}

void axDamagable::Event_RestoreDamagable() {
	health = spawnArgs.GetInt("health", "5");
	Show();
}

CLASS_DECLARATION(axEntity, axExplodable)
	EVENT(EV_Activate, axExplodable::Event_Explode)
END_CLASS

void axExplodable::Spawn() {
	Hide();
}

void axExplodable::Event_Explode(axEntity *activator) {
	const char *damageDef = spawnArgs.GetString("def_damage");
	if (damageDef[0]) {
		gameLocal.RadiusDamage(GetPhysics()->GetOrigin(), activator, activator, this, this, damageDef, 1.0f);
	}
	StartSound("snd_explode", SCHANNEL_ANY, 0, false, nullptr);
	for (int i = SHADERPARM_RED; i <= SHADERPARM_ALPHA; i++) {
		renderEntity.shaderParms[i] = 1.0f;
	}
	renderEntity.shaderParms[SHADERPARM_DIVERSITY] = 0.0f;
	renderEntity.shaderParms[SHADERPARM_TIMEOFFSET] = -axMath::MS2SEC * gameLocal.time;
	Show();
	// The delay leaves the sound and the visible effect two seconds to play before the entity
	// goes.
	PostEventMS(&EV_Remove, 2000);
	ActivateTargets(activator);
}
