// The trigger base: contents, the "call" function and the debug drawing.
#include "game/entities/trigger/Trigger.h"

#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "game/framework/GameCVars.h"
#include "game/framework/SaveGame.h"
#include "game/script/Script_Thread.h"
#include "renderer/material/Material.h"

// Gives an entity trigger contents and ties it to the optional script function named by its "call"
// key. Spawn turns the name into a pointer, CallScript starts a thread on it, and Save and Restore
// carry it as a name that is looked up again. The "enable" and "disable" events go through the
// virtual Enable and Disable, so a subclass that overrides those also changes what the events do.
// ShowTriggers stands apart from this: it walks the spawned entities and draws them without
// changing their state.
const axEventDef EV_Enable("enable", nullptr);
const axEventDef EV_Disable("disable", nullptr);
const axEventDef EV_TriggerAction("<triggerAction>", "e");
const axEventDef EV_Timer("<timer>", nullptr);

CLASS_DECLARATION(axEntity, axTrigger)
	EVENT(EV_Enable, axTrigger::Event_Enable)
	EVENT(EV_Disable, axTrigger::Event_Disable)
END_CLASS

void axTrigger::Spawn() {
	GetPhysics()->SetContents(CONTENTS_TRIGGER);
	callFunction = nullptr;
	const char *funcname = spawnArgs.GetString("call", "");
	if (funcname[0]) {
		// An unknown name only warns. The pointer stays null, CallScript then does nothing, and
		// the trigger can still activate its targets.
		callFunction = gameLocal.program.FindFunction(funcname);
		if (!callFunction) {
			gameLocal.Warning("trigger '%s' at (%s) calls unknown function '%s'", name.Text(),
				GetPhysics()->GetOrigin().ToString(0), funcname);
		}
	}
}

// The function is saved by name because a pointer means nothing in another run. An empty string
// stands for no function, and Restore relies on that.
void axTrigger::Save(axSaveGame *savefile) const {
	savefile->WriteString(callFunction ? callFunction->Name() : "");
}

void axTrigger::Restore(axRestoreGame *savefile) {
	axStr funcname;
	savefile->ReadString(funcname);
	callFunction = nullptr;
	if (funcname.Length()) {
		// The name may no longer exist in the loaded scripts. The trigger then warns and goes on
		// without a function, as in Spawn.
		callFunction = gameLocal.program.FindFunction(funcname.Text());
		if (!callFunction) {
			gameLocal.Warning("axTrigger_Multi '%s' at (%s) calls unknown function '%s'", name.Text(),
				GetPhysics()->GetOrigin().ToString(0), funcname.Text());
		}
	}
}

void axTrigger::Enable() {
	GetPhysics()->SetContents(CONTENTS_TRIGGER);
	GetPhysics()->EnableClip();
}

void axTrigger::Disable() {
	// Contents 0 keeps the touch scan from finding the volume.
	GetPhysics()->SetContents(0);
	GetPhysics()->DisableClip();
}

void axTrigger::CallScript() const {
	if (callFunction) {
		// The thread runs on its own; the trigger keeps no hold on it.
		axThread *thread = new axThread(callFunction);
		thread->DelayedStart(0);
	}
}

void axTrigger::ShowTriggers() {
	axPlayer *player = gameLocal.GetLocalPlayer();
	if (!player || !gameLocal.gameRenderWorld) {
		return;
	}
	// The text is turned by the player's view so that it faces the viewer. The offset of 5 units
	// along the view's up axis stacks the labels: definition name above, entity name in the
	// middle, script below.
	const axMat3 axis = player->GetViewAngles().ToMat3();
	const axVec3 up = axis[2] * 5.0f;
	const axVec3 &origin = player->GetPhysics()->GetOrigin();
	// The ranges are boxes, not spheres. A trigger 400 units away along one axis touches only the
	// far box and gets an outline and arrows, while one 100 units away also gets its labels.
	const axBounds nearBox(origin - axVec3(128.0f, 128.0f, 128.0f), origin + axVec3(128.0f, 128.0f, 128.0f));
	const axBounds farBox(origin - axVec3(512.0f, 512.0f, 512.0f), origin + axVec3(512.0f, 512.0f, 512.0f));
	const axVec4 white(1.0f, 1.0f, 1.0f, 1.0f);
	axRenderWorld *world = gameLocal.gameRenderWorld;

	for (axEntity *ent = gameLocal.spawnedEntities.Next(); ent; ent = ent->spawnedListNode.Next()) {
		// The choice goes by contents and not by type. A disabled trigger has contents 0 and drops
		// out, while an entity of another class with these contents is drawn, which is why the
		// type is tested before the cast below.
		if (!(ent->GetPhysics()->GetContents() & (CONTENTS_TRIGGER | CONTENTS_FLASHLIGHT_TRIGGER))) {
			continue;
		}
		const axBounds &bounds = ent->GetPhysics()->GetAbsBounds();
		// A trigger out of range is still drawn when one of its targets is in range, so that the
		// arrow leading to that target has its start. The loop stops at the first such target.
		bool draw = bounds.IntersectsBounds(farBox);
		for (int i = 0; !draw && i < ent->targets.Num(); i++) {
			const axEntity *target = ent->targets[i].GetEntity();
			draw = target && target->GetPhysics()->GetAbsBounds().IntersectsBounds(farBox);
		}
		if (!draw) {
			continue;
		}
		const axVec3 center = bounds.GetCenter();
		world->DebugBounds(axVec4(1.0f, 0.5f, 0.0f, 1.0f), bounds, axVec3(0.0f, 0.0f, 0.0f), 0);
		if (bounds.IntersectsBounds(nearBox)) {
			world->DebugText(ent->GetName(), center, 0.1f, white, axis, 1, 0, false);
			world->DebugText(ent->GetEntityDefName(), center + up, 0.1f, white, axis, 1, 0, false);
			const axTrigger *trigger = ent->IsType(axTrigger::Type) ? static_cast<const axTrigger *>(ent) : nullptr;
			if (trigger && trigger->GetScriptFunction()) {
				axStr text;
				axStr::Format(text, "call script '%s'", trigger->GetScriptFunction()->Name());
				world->DebugText(text.Text(), center - up, 0.1f, white, axis, 1, 0, false);
			}
		}
		for (int i = 0; i < ent->targets.Num(); i++) {
			// A target reference can resolve to null, so it is tested before use here and in the
			// loop above.
			const axEntity *target = ent->targets[i].GetEntity();
			if (!target) {
				continue;
			}
			const axVec3 &targetOrigin = target->GetPhysics()->GetOrigin();
			world->DebugArrow(axVec4(1.0f, 1.0f, 0.0f, 1.0f), center, targetOrigin, 10, 0);
			world->DebugBounds(axVec4(0.0f, 1.0f, 0.0f, 1.0f),
				axBounds(axVec3(-4.0f, -4.0f, -4.0f), axVec3(4.0f, 4.0f, 4.0f)), targetOrigin, 0);
			// The target's label depends on its own distance: a near target is named even when its
			// trigger is too far away for labels.
			const axBounds &targetBounds = target->GetPhysics()->GetAbsBounds();
			if (targetBounds.IntersectsBounds(nearBox)) {
				world->DebugText(target->GetName(), targetBounds.GetCenter(), 0.1f, white, axis, 1, 0, false);
			}
		}
	}
}
