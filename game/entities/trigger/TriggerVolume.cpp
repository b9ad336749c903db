// The hurt trigger and the touch-scan trigger.
#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "game/entities/trigger/Trigger.h"
#include "game/framework/SaveGame.h"
#include "game/physics/ClipModel.h"
#include "game/script/Script_Thread.h"
#include "renderer/material/Material.h"

// Gives map triggers three behaviours: hurting whatever touches them, fading the local player's
// view, and scanning a volume each think for entities to hand to a script function. The hurt
// trigger is driven by touch events and gated by a switch and a ready time. The fade is driven by
// activation and fires its targets through a posted event. The scanner takes its shape out of the
// clip world and tests a private copy instead, so it receives no touches and works only while
// THINK_RUN is set.
CLASS_DECLARATION(axTrigger, axTrigger_Hurt)
	EVENT(EV_Touch, axTrigger_Hurt::Event_Touch)
	EVENT(EV_Activate, axTrigger_Hurt::Event_Toggle)
END_CLASS

void axTrigger_Hurt::Spawn() {
	on = spawnArgs.GetBool("on", "1");
	delay = spawnArgs.GetFloat("delay", "1.0");
	// Ready from the moment of spawning, so the first touch is not held back by the delay.
	readyTime = gameLocal.time;
	Enable();
}

void axTrigger_Hurt::Save(axSaveGame *savefile) const {
	savefile->WriteBool(on);
	savefile->WriteFloat(delay);
	savefile->WriteInt(readyTime);
}

void axTrigger_Hurt::Restore(axRestoreGame *savefile) {
	savefile->ReadBool(on);
	savefile->ReadFloat(delay);
	savefile->ReadInt(readyTime);
}

void axTrigger_Hurt::Event_Touch(axEntity *other, axTraceResult *) {
	// One toucher takes the hit per delay, however many touch meanwhile.
	if (!on || !other || gameLocal.time < readyTime) {
		return;
	}
	const char *damage = spawnArgs.GetString("def_damage", "damage_painTrigger");
	// Set before the damage and targets run, so a touch they cause in the same frame is refused
	// while delay is above zero. At time 5000 with a delay of 1.0, touches are refused until 6000.
	readyTime = gameLocal.time + Ms(delay);
	axEntityPtr<axEntity> toucher;
	toucher = other;
	other->Damage(nullptr, nullptr, axVec3(0.0f, 0.0f, 0.0f), damage, 1.0f, -1);
	// The damage may have removed it.
	ActivateTargets(toucher.GetEntity());
	CallScript();
}

void axTrigger_Hurt::Event_Toggle(axEntity *) {
	on = !on;
}

CLASS_DECLARATION(axTrigger, axTrigger_Fade)
	EVENT(EV_Activate, axTrigger_Fade::Event_Trigger)
END_CLASS

void axTrigger_Fade::Event_Trigger(axEntity *activator) {
	axPlayer *player = gameLocal.GetLocalPlayer();
	// Without a player to see it, not even the targets fire.
	if (!player) {
		return;
	}
	const int fadeTime = Ms(spawnArgs.GetFloat("fadeTime", "0.5"));
	player->playerView.Fade(spawnArgs.GetVec4("fadeColor", "0 0 0 1"), fadeTime);
	// The targets wait for the fade to finish: 0.5 seconds posts the event 500 ms ahead.
	PostEventMS(&EV_ActivateTargets, fadeTime, activator);
}

CLASS_DECLARATION(axTrigger, axTrigger_Touch)
	EVENT(EV_Activate, axTrigger_Touch::Event_Trigger)
END_CLASS

axTrigger_Touch::~axTrigger_Touch() {
	delete touchModel;
}

void axTrigger_Touch::Spawn() {
	// The copy must be taken before the physics object gives up its model below. This class owns
	// it and deletes it in the destructor; it stays null for an entity without a clip model, and
	// ScanVolume then does nothing.
	touchModel = GetPhysics()->GetNumClipModels() ? new axClipModel(GetPhysics()->GetClipModel()) : nullptr;
	// The volume leaves the clip world: nothing collides with or touches it.
	GetPhysics()->SetClipModel(nullptr, 0, true, 1.0f);
	if (spawnArgs.GetBool("start_on")) {
		BecomeActive(THINK_RUN);
	}
}

void axTrigger_Touch::Save(axSaveGame *savefile) const {
	savefile->WriteClipModel(touchModel);
}

void axTrigger_Touch::Restore(axRestoreGame *savefile) {
	savefile->ReadClipModel(touchModel);
}

void axTrigger_Touch::Think() {
	if (thinkFlags & THINK_RUN) {
		ScanVolume();
	}
	axEntity::Think();
}

void axTrigger_Touch::Enable() {
	BecomeActive(THINK_RUN);
}

void axTrigger_Touch::Disable() {
	BecomeInactive(THINK_RUN);
}

// THINK_RUN is the only on/off state, shared with Enable, Disable and start_on.
void axTrigger_Touch::Event_Trigger(axEntity *) {
	if (thinkFlags & THINK_RUN) {
		BecomeInactive(THINK_RUN);
	} else {
		BecomeActive(THINK_RUN);
	}
}

void axTrigger_Touch::ScanVolume() {
	const axScriptFunction *func = GetScriptFunction();
	// Without a script function not even the targets are activated.
	if (!touchModel || !func) {
		return;
	}
	axBounds bounds;
	// A box around the rotated volume gives the cheap first pass; it can take in corners the
	// volume does not fill, so each candidate is tested against the real shape below.
	bounds.FromTransformedBounds(touchModel->GetBounds(), touchModel->GetOrigin(), touchModel->GetAxis());
	axClipModel *clipModels[MAX_GENTITIES];
	const int num = gameLocal.clip.ClipModelsTouchingBounds(bounds, -1, clipModels, MAX_GENTITIES);
	for (int i = 0; i < num; i++) {
		axClipModel *cm = clipModels[i];
		axEntity *ent = cm->GetEntity();
		if (!cm->IsTraceModel() || !ent) {
			continue;
		}
		if (!gameLocal.clip.ContentsModel(cm->GetOrigin(), cm, cm->GetAxis(), -1, touchModel->Handle(),
				touchModel->GetOrigin(), touchModel->GetAxis())) {
			continue;
		}
		// Runs per clip model and per think, so an entity that stays inside is reported again each
		// time.
		ActivateTargets(ent);
		axThread *thread = new axThread();
		thread->CallFunction(ent, func, false);
		thread->DelayedStart(0);
	}
}
