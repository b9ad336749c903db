// The target entities that act in a few plain steps.
#include "game/entities/target/Target.h"

#include "collision/CollisionModelManager.h"
#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/entities/mover/Door.h"
#include "game/entities/Light.h"
#include "game/entities/player/Player.h"
#include "game/framework/GameCVars.h"
#include "framework/services/ModelManager.h"

// Carries out one small action when triggered: the classes derived from axTarget here bind
// EV_Activate to a handler that reads its settings from spawnArgs, then acts on the entities in
// targets or on shared state such as gameLocal and pm_stamina. Entries in targets are resolved at
// activation, and those that no longer give an entity are passed over. The remove and show targets
// post their own removal and so are spent after use; the others stay and act again on the next
// trigger.
CLASS_DECLARATION(axEntity, axTarget)
END_CLASS

CLASS_DECLARATION(axTarget, axTarget_Remove)
	EVENT(EV_Activate, axTarget_Remove::Event_Activate)
END_CLASS

void axTarget_Remove::Event_Activate(axEntity *) {
	for (int i = 0; i < targets.Num(); i++) {
		if (axEntity *ent = targets[i].GetEntity()) {
			// Posted as an event rather than deleted here, so the loop never runs over an entity
			// being destroyed.
			ent->PostEventMS(&EV_Remove, 0);
		}
	}
	PostEventMS(&EV_Remove, 0);
}

CLASS_DECLARATION(axTarget, axTarget_Show)
	EVENT(EV_Activate, axTarget_Show::Event_Activate)
END_CLASS

void axTarget_Show::Event_Activate(axEntity *) {
	for (int i = 0; i < targets.Num(); i++) {
		if (axEntity *ent = targets[i].GetEntity()) {
			ent->Show();
		}
	}
	PostEventMS(&EV_Remove, 0);
}

CLASS_DECLARATION(axTarget, axTarget_Damage)
	EVENT(EV_Activate, axTarget_Damage::Event_Activate)
END_CLASS

void axTarget_Damage::Event_Activate(axEntity *) {
	const char *damage = spawnArgs.GetString("def_damage", "damage_generic");
	for (int i = 0; i < targets.Num(); i++) {
		if (axEntity *ent = targets[i].GetEntity()) {
			ent->Damage(this, this, axVec3(0.0f, 0.0f, 0.0f), damage, 1.0f, -1);
		}
	}
}

CLASS_DECLARATION(axTarget, axTarget_SessionCommand)
	EVENT(EV_Activate, axTarget_SessionCommand::Event_Activate)
END_CLASS

void axTarget_SessionCommand::Event_Activate(axEntity *) {
	// The command is only stored; a second activation before it is picked up replaces it.
	gameLocal.sessionCommand = spawnArgs.GetString("command", "");
}

CLASS_DECLARATION(axTarget, axTarget_SetModel)
	EVENT(EV_Activate, axTarget_SetModel::Event_Activate)
END_CLASS

void axTarget_SetModel::Spawn() {
	const char *model = spawnArgs.GetString("newmodel", "");
	// A model definition's name is not a model file, so only other names are preloaded. The lookup
	// must give null for an unknown name, hence the false.
	if (model[0] && !declManager->FindType(DECL_MODELDEF, model, false)) {
		// Loaded now, so the swap does not stall the game.
		renderModelManager->FindModel(model);
		collisionModelManager->LoadModel(model, true);
	}
}

void axTarget_SetModel::Event_Activate(axEntity *) {
	const char *model = spawnArgs.GetString("newmodel", "");
	for (int i = 0; i < targets.Num(); i++) {
		if (axEntity *ent = targets[i].GetEntity()) {
			ent->SetModel(model);
		}
	}
}

CLASS_DECLARATION(axTarget, axTarget_SetShaderTime)
	EVENT(EV_Activate, axTarget_SetShaderTime::Event_Activate)
END_CLASS

void axTarget_SetShaderTime::Event_Activate(axEntity *) {
	// Minus the game time in seconds: at 12500 ms this is -12.5, so a material adding it to the
	// clock starts from zero now.
	const float time = -static_cast<float>(gameLocal.time) * 0.001f;
	for (int i = 0; i < targets.Num(); i++) {
		axEntity *ent = targets[i].GetEntity();
		if (!ent) {
			continue;
		}
		ent->SetShaderParm(SHADERPARM_TIMEOFFSET, time);
		// A light takes the offset through its light parms too, besides the entity's own.
		if (ent->IsType(axLight::Type)) {
			static_cast<axLight *>(ent)->SetLightParm(SHADERPARM_TIMEOFFSET, time);
		}
	}
}

CLASS_DECLARATION(axTarget, axTarget_SetGlobalShaderTime)
	EVENT(EV_Activate, axTarget_SetGlobalShaderTime::Event_Activate)
END_CLASS

void axTarget_SetGlobalShaderTime::Event_Activate(axEntity *) {
	const int parm = spawnArgs.GetInt("globalParm", "0");
	if (parm >= 0 && parm < MAX_GLOBAL_SHADER_PARMS) {
		gameLocal.globalShaderParms[parm] = -static_cast<float>(gameLocal.time) * 0.001f;
	}
}

CLASS_DECLARATION(axTarget, axTarget_EnableStamina)
	EVENT(EV_Activate, axTarget_EnableStamina::Event_Activate)
END_CLASS

void axTarget_EnableStamina::Event_Activate(axEntity *) {
	// Clients hold the first entity slots; an empty one is null.
	for (int i = 0; i < gameLocal.numClients; i++) {
		const axEntity *player = gameLocal.entities[i];
		if (!player) {
			continue;
		}
		pm_stamina.SetFloat(spawnArgs.GetBool("enable") ? player->spawnArgs.GetFloat("pm_stamina", "0") : 0.0f);
	}
}

CLASS_DECLARATION(axTarget, axTarget_LockDoor)
	EVENT(EV_Activate, axTarget_LockDoor::Event_Activate)
END_CLASS

void axTarget_LockDoor::Event_Activate(axEntity *) {
	const int level = spawnArgs.GetInt("locked", "1");
	for (int i = 0; i < targets.Num(); i++) {
		axEntity *ent = targets[i].GetEntity();
		if (ent && ent->IsType(axDoor::Type)) {
			axDoor *door = static_cast<axDoor *>(ent);
			// Each door toggles on its own: with "locked" at 2, an open lock goes to 2 and the
			// next trigger returns it to 0, so a mixed group swaps.
			door->Lock(door->IsLocked() ? 0 : level);
		}
	}
}
