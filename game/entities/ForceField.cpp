// axForceField: aiming at its target, toggling on activation and pushing
// what its volume holds every think.
#include "game/entities/ForceField.h"

#include "game/GameWorld.h"
#include "game/framework/SaveGame.h"
#include "game/physics/ClipModel.h"

namespace {
// Posted by Event_Activate to flip the field back after "wait".
const axEventDef EV_Toggle("Toggle", nullptr);
}

CLASS_DECLARATION(axEntity, axForceField)
	EVENT(EV_Activate, axForceField::Event_Activate)
	EVENT(EV_Toggle, axForceField::Event_Toggle)
	EVENT(EV_FindTargets, axForceField::Event_FindTargets)
END_CLASS

void axForceField::Spawn() {
	axVec3 uniform;
	float strength;
	// The kinds exclude each other: uniform is asked for first, then explosion, then implosion.
	// The random torque below is separate and can join any of them.
	if (spawnArgs.GetVector("uniform", "0 0 0", uniform)) {
		forceField.Uniform(uniform);
	} else if (spawnArgs.GetFloat("explosion", "0", strength)) {
		forceField.Explosion(strength);
	} else if (spawnArgs.GetFloat("implosion", "0", strength)) {
		forceField.Implosion(strength);
	}
	float torque;
	if (spawnArgs.GetFloat("randomTorque", "0", torque)) {
		forceField.RandomTorque(torque);
	}
	if (spawnArgs.GetBool("applyForce", "0")) {
		forceField.SetApplyType(FORCEFIELD_APPLY_FORCE);
	} else if (spawnArgs.GetBool("applyImpulse", "0")) {
		forceField.SetApplyType(FORCEFIELD_APPLY_IMPULSE);
	} else {
		forceField.SetApplyType(FORCEFIELD_APPLY_VELOCITY);
	}
	forceField.SetPlayerOnly(spawnArgs.GetBool("playerOnly", "0"));
	forceField.SetMonsterOnly(spawnArgs.GetBool("monsterOnly", "0"));
	const axClipModel *model = GetPhysics()->GetClipModel();
	// The field gets a copy of its own before the entity's physics gives up the model, which
	// leaves the volume for testing but nothing to collide with.
	forceField.SetClipModel(model ? new axClipModel(model) : nullptr);
	GetPhysics()->SetClipModel(nullptr, 0, true, 1.0f);
	if (spawnArgs.GetBool("start_on", "0")) {
		BecomeActive(THINK_RUN);
	}
	// Spawned into a running level, the entity has found its targets already.
	if (gameLocal.GameState() != GAMESTATE_STARTUP) {
		AimAtFirstTarget();
	}
}

void axForceField::AimAtFirstTarget() {
	RemoveNullTargets();
	if (targets.Num()) {
		// RemoveNullTargets has just run, so the first target is an entity. The offset is not
		// normalised: a target 200 units away along x gives a push of 200 along x.
		forceField.Uniform(targets[0].GetEntity()->GetPhysics()->GetOrigin() - GetPhysics()->GetOrigin());
	}
}

void axForceField::Save(axSaveGame *savefile) const {
	savefile->WriteStaticObject(forceField);
}

void axForceField::Restore(axRestoreGame *savefile) {
	savefile->ReadStaticObject(forceField);
}

void axForceField::Toggle() {
	// The think flag is the whole on/off state; nothing else records it.
	if (thinkFlags & THINK_RUN) {
		BecomeInactive(THINK_RUN);
	} else {
		BecomeActive(THINK_RUN);
	}
}

void axForceField::Think() {
	if (thinkFlags & THINK_RUN) {
		forceField.Evaluate(gameLocal.time);
	}
	Present();
}

void axForceField::Event_Activate(axEntity *) {
	Toggle();
	float wait;
	if (spawnArgs.GetFloat("wait", "0.01", wait)) {
		// The event flips the state found at that time. A field that started on is switched off by
		// the activation and back on by this.
		PostEventSec(&EV_Toggle, wait);
	}
}

void axForceField::Event_Toggle() {
	Toggle();
}

void axForceField::Event_FindTargets() {
	// The list must be filled before the aim reads its first entry.
	FindTargets();
	AimAtFirstTarget();
}
