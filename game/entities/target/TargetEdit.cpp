// The targets that edit other entities: their keys and GUI state, their
// shader parms, a call of their script, and items handed to the player.
#include "game/GameWorld.h"
#include "game/entities/moveable/Item.h"
#include "game/entities/player/Player.h"
#include "game/entities/target/Target.h"
#include "game/framework/GameCVars.h"
#include "game/script/Script_Thread.h"
#include "framework/services/UserInterface.h"

namespace {

// When activated, these entities walk their targets and write keys, GUI state, colours or shader
// parms into them, or call a function of their script objects; the last kind spawns items and
// hands them to the local player. The settings come from the activated entity's own spawn
// arguments and are read anew at each activation, so a key changed in between counts the next
// time. The shader parm kind relies on this to remember its flipped value.
const int NUM_SHADER_PARMS = 12;
// Give targets wait this long after spawn when they give at once.
const int GIVE_ON_SPAWN_MSEC = 50;

// Names the entities give targets spawn, for the whole run of the program.
int giveCounter = 0;

}

CLASS_DECLARATION(axTarget, axTarget_SetKeyVal)
	EVENT(EV_Activate, axTarget_SetKeyVal::Event_Activate)
END_CLASS

void axTarget_SetKeyVal::Event_Activate(axEntity *) {
	for (int i = 0; i < targets.Num(); i++) {
		axEntity *ent = targets[i].GetEntity();
		if (!ent) {
			continue;
		}
		for (const axKeyValue *kv = spawnArgs.MatchPrefix("keyval"); kv; kv = spawnArgs.MatchPrefix("keyval", kv)) {
			const axStr &pair = kv->GetValue();
			const int split = pair.FindChar(';');
			// A pair without a semicolon gives a negative index and one that starts with it an
			// empty key; both are skipped. "health;50" splits at 6 into "health" and, with 9 - 6 -
			// 1 = 2 characters from the right, "50".
			if (split <= 0) {
				continue;
			}
			const axStr key = pair.Left(split);
			const axStr value = pair.Right(pair.Length() - split - 1);
			ent->spawnArgs.Set(key.Text(), value.Text());
			if (key.CompareNoCaseN("gui_", 4) != 0) {
				continue;
			}
			for (axUserInterface *gui : ent->GetRenderEntity()->gui) {
				if (gui) {
					gui->SetStateString(key.Text(), value.Text());
					gui->StateChanged(gameLocal.time);
				}
			}
		}
		// Comes after the last pair, so the entity takes up its changed arguments once, with all
		// of them in place.
		ent->UpdateChangeableSpawnArgs(nullptr);
		ent->UpdateVisuals();
		ent->Present();
	}
}

CLASS_DECLARATION(axTarget, axTarget_SetShaderParm)
	EVENT(EV_Activate, axTarget_SetShaderParm::Event_Activate)
END_CLASS

void axTarget_SetShaderParm::Event_Activate(axEntity *) {
	axVec3 color;
	if (spawnArgs.GetVector("_color", "1 1 1", color)) {
		for (int i = 0; i < targets.Num(); i++) {
			if (axEntity *ent = targets[i].GetEntity()) {
				ent->SetColor(color.x, color.y, color.z);
			}
		}
	}
	for (int parm = 0; parm < NUM_SHADER_PARMS; parm++) {
		axStr key;
		axStr::Format(key, "shaderParm%d", parm);
		float value;
		// A parm whose lookup fails is left alone on the targets, not set to the default 0.
		if (!spawnArgs.GetFloat(key.Text(), "0", value)) {
			continue;
		}
		for (int i = 0; i < targets.Num(); i++) {
			if (axEntity *ent = targets[i].GetEntity()) {
				ent->SetShaderParm(parm, value);
			}
		}
		// The flipped value goes into this entity's own arguments after the targets got the
		// current one: a parm of 1 is applied as 1 now and as 0 next time. Values such as 0.5 stay
		// as they are.
		if (spawnArgs.GetBool("toggle") && (value == 0.0f || value == 1.0f)) {
			axStr flipped;
			axStr::Format(flipped, "%f", 1.0f - value);
			spawnArgs.Set(key.Text(), flipped.Text());
		}
	}
}

CLASS_DECLARATION(axTarget, axTarget_CallObjectFunction)
	EVENT(EV_Activate, axTarget_CallObjectFunction::Event_Activate)
END_CLASS

void axTarget_CallObjectFunction::Event_Activate(axEntity *) {
	const char *funcName = spawnArgs.GetString("call");
	for (int i = 0; i < targets.Num(); i++) {
		axEntity *ent = targets[i].GetEntity();
		if (!ent || !ent->scriptObject.HasObject()) {
			continue;
		}
		const axScriptFunction *func = ent->scriptObject.GetFunction(funcName);
		// func is used right below, so these checks count on Error not returning.
		if (!func) {
			gameLocal.Error("Function '%s' not found on entity '%s' for function call from '%s'", funcName,
				ent->GetName(), GetName());
		}
		if (func->type->NumParameters() != 1) {
			gameLocal.Error("Function '%s' on entity '%s' has the wrong number of parameters for function call from '%s'",
				funcName, ent->GetName(), GetName());
		}
		// The entity itself is the one argument of the call, so its script type must be the
		// parameter's type or derive from it.
		if (!ent->scriptObject.GetTypeDef()->Inherits(func->type->GetParmType(0))) {
			gameLocal.Error("Function '%s' on entity '%s' is the wrong type for function call from '%s'", funcName,
				ent->GetName(), GetName());
		}
		axThread *thread = new axThread();
		thread->CallFunction(ent, func, true);
		thread->Execute();
	}
}

CLASS_DECLARATION(axTarget, axTarget_Give)
	EVENT(EV_Activate, axTarget_Give::Event_Activate)
END_CLASS

void axTarget_Give::Spawn() {
	if (spawnArgs.GetBool("onSpawn")) {
		PostEventMS(&EV_Activate, GIVE_ON_SPAWN_MSEC, static_cast<axEntity *>(nullptr));
	}
}

void axTarget_Give::Event_Activate(axEntity *) {
	if (spawnArgs.GetBool("development") && developer.GetInteger() == 0) {
		return;
	}
	axPlayer *player = gameLocal.GetLocalPlayer();
	if (!player) {
		return;
	}
	for (const axKeyValue *kv = spawnArgs.MatchPrefix("item"); kv; kv = spawnArgs.MatchPrefix("item", kv)) {
		const axDict *def = gameLocal.FindEntityDefDict(kv->GetValue().Text(), false);
		if (!def) {
			continue;
		}
		// A copy, so that the unique name goes into this spawn's arguments and not into the shared
		// def.
		axDict args = *def;
		axStr name;
		axStr::Format(name, "givenitem_%i", giveCounter++);
		args.Set("name", name.Text());
		axEntity *ent = nullptr;
		if (gameLocal.SpawnEntityDef(args, &ent) && ent && ent->IsType(axItem::Type)) {
			static_cast<axItem *>(ent)->GiveToPlayer(player);
		}
	}
}
