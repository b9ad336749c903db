// The influence target: a spell over the lights, models, speakers and GUIs
// around it and over the player's view, lifted after a time.
#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/entities/Light.h"
#include "game/entities/player/Player.h"
#include "game/entities/Speaker.h"
#include "game/entities/StaticEntity.h"
#include "game/entities/target/Target.h"
#include "game/framework/SaveGame.h"
#include "framework/services/UserInterface.h"
#include "lib/math/Math.h"
#include "framework/services/SoundSystem.h"

namespace {

// Gathers the entities that carry "demonic" keys once, soon after spawn, and keeps handles to them
// in four lists. An activation, after an optional delay, walks these lists to swap colours,
// materials, sounds and GUIs and sets the player's view and the global material. RestoreInfluence,
// reached by a timer or by a second activation, adds the flash and the view switch and leaves the
// rest to PutBack, which the destructor also uses. The flags applied, restorePending and
// worldSoundsFaded tell these steps what has been done, and they are saved with the lists.
const axEventDef EV_GatherEntities("<GatherEntities>");
// The letters give the argument types, a float and an int, and must match Flash's parameters and
// the values posted with the event.
const axEventDef EV_Flash("<Flash>", "fd");
const axEventDef EV_ClearFlash("<ClearFlash>", "f");
const axEventDef EV_RestoreInfluence("<RestoreInfluece>");


// Both the room for the radius search and the largest count a saved list may have when it is read
// back.
const int MAX_GATHERED = 4096;
// -40 dB is a hundredth of the full amplitude; PutBack fades back to 0 dB.
const float WORLD_SOUNDS_FADED_DB = -40.0f;
// The influence's view follows this long after the flash starts.
const float SWITCH_VIEW_AFTER_FLASH = 0.05f;
// An overlaid sound gets this channel to itself, so starting it does not need the speaker's own
// sound stopped.
const int SND_CHANNEL_DEMONIC = 10;


void SaveHandles(axSaveGame *savefile, const axList<axEntityPtr<axEntity>> &list) {
	savefile->WriteInt(list.Num());
	for (int i = 0; i < list.Num(); i++) {
		list[i].Save(savefile);
	}
}

void RestoreHandles(axRestoreGame *savefile, axList<axEntityPtr<axEntity>> &list) {
	int num;
	savefile->ReadInt(num);
	// Checked before SetNum, so a damaged count never sizes the list; this counts on Error not
	// returning.
	if (num < 0 || num > MAX_GATHERED) {
		savefile->Error("axTarget_SetInfluence::Restore: bad entity count %d", num);
	}
	list.SetNum(num);
	for (int i = 0; i < num; i++) {
		list[i].Restore(savefile);
	}
}

void AddHandle(axList<axEntityPtr<axEntity>> &list, axEntity *ent) {
	axEntityPtr<axEntity> handle;
	handle = ent;
	list.Append(handle);
}

// The GUI key of a slot: "gui_demonic", "gui_demonic2", "gui_demonic3".
axStr SlotKey(const char *base, int slot) {
	axStr key;
	// PutBack passes "gui" as the base, which gives "gui" for slot 0 and "gui2" for slot 1.
	if (slot > 0) {
		axStr::Format(key, "%s%d", base, slot + 1);
	} else {
		key = base;
	}
	return key;
}

// Colour keys hold three numbers while the fades take four; the fourth is fixed at 1.
axVec4 Opaque(const axVec3 &color) {
	return axVec4(color.x, color.y, color.z, 1.0f);
}

// Called once per entity, after its GUI slots have their final values.
void Refresh(axEntity *ent) {
	ent->UpdateVisuals();
	ent->Present();
}

}

CLASS_DECLARATION(axTarget, axTarget_SetInfluence)
	EVENT(EV_Activate, axTarget_SetInfluence::Event_Activate)
	EVENT(EV_GatherEntities, axTarget_SetInfluence::GatherEntities)
	EVENT(EV_Flash, axTarget_SetInfluence::Flash)
	EVENT(EV_ClearFlash, axTarget_SetInfluence::ClearFlash)
	EVENT(EV_RestoreInfluence, axTarget_SetInfluence::RestoreInfluence)
END_CLASS

axTarget_SetInfluence::~axTarget_SetInfluence() {
	// Removed mid-spell: what it changed is put back at once (no flash, no
	// view switch), and the player lets go of it.
	if (applied && gameLocal.GameState() != GAMESTATE_SHUTDOWN) {
		// RestoreInfluence will not do here: it would post a flash event to the object that is
		// being destroyed.
		PutBack();
	}
}

void axTarget_SetInfluence::Spawn() {
	// Posted, not called, so the search runs from the event queue, when entities spawned after
	// this one can be found too.
	PostEventMS(&EV_GatherEntities, 0);
	flashIn = spawnArgs.GetFloat("flashIn");
	flashOut = spawnArgs.GetFloat("flashOut");
	flashInSound = spawnArgs.GetString("snd_flashin");
	flashOutSound = spawnArgs.GetString("snd_flashout");
	delay = spawnArgs.GetFloat("delay");
	worldSoundsFaded = false;
	restorePending = false;
	cinematic = true;
}

// Sorts the candidates, either the targets or whatever lies within "radius", into the lists. The
// tests form one chain, so an entity lands in one list at most: with GUIs enabled, a static entity
// that has both "gui_demonic" and "color_demonic" goes to guiList and its colour is not faded.
// Static entities need no "effect_" key.
void axTarget_SetInfluence::GatherEntities() {
	bool lights = spawnArgs.GetBool("effect_lights");
	bool sounds = spawnArgs.GetBool("effect_sounds");
	bool guis = spawnArgs.GetBool("effect_guis");
	const bool targetsOnly = spawnArgs.GetBool("targetsOnly");
	lightList.Clear();
	guiList.Clear();
	soundList.Clear();
	if (spawnArgs.GetBool("effect_all")) {
		lights = sounds = guis = true;
	}
	axList<axEntity *> candidates;
	if (targetsOnly) {
		for (int i = 0; i < targets.Num(); i++) {
			candidates.Append(targets[i].GetEntity());
		}
	} else {
		// The search writes through a raw pointer, so the list gets its full size first and is
		// then cut to the number found.
		candidates.SetNum(MAX_GATHERED);
		const int num = gameLocal.EntitiesWithinRadius(
			GetPhysics()->GetOrigin(), spawnArgs.GetFloat("radius"), candidates.Ptr(), MAX_GATHERED);
		candidates.SetNum(num);
	}
	for (int i = 0; i < candidates.Num(); i++) {
		axEntity *ent = candidates[i];
		// A target whose entity is gone comes through as null.
		if (!ent) {
			continue;
		}
		if (lights && ent->IsType(axLight::Type) && ent->spawnArgs.FindKey("color_demonic")) {
			AddHandle(lightList, ent);
		} else if (sounds && ent->IsType(axSound::Type) && ent->spawnArgs.FindKey("snd_demonic")) {
			// The first slot decides: an entity whose GUIs start at a later slot is not gathered.
			AddHandle(soundList, ent);
		} else if (guis && ent->GetRenderEntity()->gui[0] && ent->spawnArgs.FindKey("gui_demonic")) {
			AddHandle(guiList, ent);
		} else if (ent->IsType(axStaticEntity::Type) && ent->spawnArgs.FindKey("color_demonic")) {
			AddHandle(genericList, ent);
		}
	}
	const char *viewName = spawnArgs.GetString("switchToView");
	switchToView = viewName[0] ? gameLocal.FindEntity(viewName) : nullptr;
}

void axTarget_SetInfluence::Event_Activate(axEntity *activator) {
	// With no delay set, "triggerActivate" makes the target a switch: one activation sets
	// restorePending and applies the spell, the next clears it and lifts the spell.
	if (spawnArgs.GetBool("triggerActivate")) {
		if (restorePending) {
			restorePending = false;
			RestoreInfluence();
			return;
		}
		restorePending = true;
	}
	const float fadeWorld = spawnArgs.GetFloat("fadeWorldSounds");
	// The wait is done by posting the same event again. delay is zeroed so that the second pass
	// goes on below, which also means that later activations do not wait. The world sounds start
	// to fade at once, and worldSoundsFaded keeps the second pass from fading them again.
	if (delay > 0.0f) {
		PostEventSec(&EV_Activate, delay, activator);
		delay = 0.0f;
		if (fadeWorld != 0.0f && gameLocal.gameSoundWorld) {
			gameLocal.gameSoundWorld->FadeSoundClasses(0, WORLD_SOUNDS_FADED_DB, fadeWorld);
			worldSoundsFaded = true;
		}
		return;
	}
	if (fadeWorld != 0.0f && !worldSoundsFaded && gameLocal.gameSoundWorld) {
		gameLocal.gameSoundWorld->FadeSoundClasses(0, WORLD_SOUNDS_FADED_DB, fadeWorld);
		worldSoundsFaded = true;
	}
	// From here on, destroying the target calls PutBack.
	applied = true;
	if (spawnArgs.GetBool("triggerTargets")) {
		ActivateTargets(activator);
	}
	if (flashIn != 0.0f) {
		PostEventMS(&EV_Flash, 0, flashIn, 0);
	}
	const char *influenceSound = spawnArgs.GetString("snd_influence");
	// The sound starts when the flash-in time is over.
	if (influenceSound[0]) {
		PostEventSec(&EV_StartSoundShader, flashIn, influenceSound, 0);
	}
	// The view entity is activated now and again in RestoreInfluence. With a flashIn of 0.5 it
	// switches after 0.55 seconds, just as the flash has had its time.
	if (axEntity *view = switchToView.GetEntity()) {
		view->PostEventSec(&EV_Activate, flashIn + SWITCH_VIEW_AFTER_FLASH, static_cast<axEntity *>(this));
	}
	axPlayer *player = gameLocal.GetLocalPlayer();
	const int fov = spawnArgs.GetInt("fov");
	// A "fov" of 0 means no change, and then Think is not switched on for it.
	if (fov != 0 && player) {
		fovLerp.Init(static_cast<float>(gameLocal.time), static_cast<float>(SecondsToMsec(spawnArgs.GetFloat("fovTime"))),
			player->BaseFov(), static_cast<float>(fov));
		BecomeActive(THINK_RUN);
	}
	const float fadeTime = spawnArgs.GetFloat("fade_time", "0.25");
	for (int i = 0; i < genericList.Num(); i++) {
		axEntity *ent = genericList[i].GetEntity();
		// The handle yields a plain entity, so the type is tested again before the cast, here and
		// in the loops below.
		if (ent && ent->IsType(axStaticEntity::Type)) {
			const axVec4 color = Opaque(ent->spawnArgs.GetVector("color_demonic"));
			static_cast<axStaticEntity *>(ent)->Fade(color, fadeTime);
		}
	}
	for (int i = 0; i < lightList.Num(); i++) {
		axEntity *ent = lightList[i].GetEntity();
		if (!ent || !ent->IsType(axLight::Type)) {
			continue;
		}
		axLight *light = static_cast<axLight *>(ent);
		const char *demonicMaterial = light->spawnArgs.GetString("mat_demonic");
		if (demonicMaterial[0]) {
			light->SetShader(demonicMaterial);
		}
		// GetVector takes its default as text, so the light's own colour is turned into a string
		// to serve as the fallback.
		const axStr ownColor = light->spawnArgs.GetVector("_color").ToString(2);
		const axVec4 color = Opaque(light->spawnArgs.GetVector("color_demonic", ownColor.Text()));
		light->Fade(color, fadeTime);
	}
	for (int i = 0; i < soundList.Num(); i++) {
		axEntity *ent = soundList[i].GetEntity();
		if (!ent || !ent->IsType(axSound::Type)) {
			continue;
		}
		axSound *speaker = static_cast<axSound *>(ent);
		const char *demonicSound = speaker->spawnArgs.GetString("snd_demonic");
		if (!demonicSound[0]) {
			continue;
		}
		// An overlay plays on top of what the speaker is playing; otherwise that is stopped first
		// and the speaker's sound is replaced.
		if (speaker->spawnArgs.GetBool("overlayDemonic")) {
			speaker->StartSound("snd_demonic", SND_CHANNEL_DEMONIC, 0, false, nullptr);
		} else {
			speaker->StopSound(SCHANNEL_ANY, false);
			speaker->SetSound(demonicSound);
		}
	}
	for (int i = 0; i < guiList.Num(); i++) {
		axEntity *ent = guiList[i].GetEntity();
		if (!ent) {
			continue;
		}
		bool replaced = false;
		for (int slot = 0; slot < MAX_RENDERENTITY_GUI; slot++) {
			const axStr key = SlotKey("gui_demonic", slot);
			const axKeyValue *kv = ent->spawnArgs.FindKey(key.Text());
			// A slot is swapped when it holds a GUI and has a key of its own; "gui_demonic" alone
			// changes slot 0 and leaves the others.
			if (ent->GetRenderEntity()->gui[slot] && kv) {
				ent->GetRenderEntity()->gui[slot] = uiManager->FindGui(kv->GetValue().Text(), true, false);
				replaced = true;
			}
		}
		if (replaced) {
			Refresh(ent);
		}
	}
	if (player) {
		player->SetInfluenceLevel(spawnArgs.GetInt("influenceLevel"));
		const int snapAngle = spawnArgs.GetInt("snapAngle");
		// 0 stands for no snap, so this key cannot ask for an angle of 0 itself.
		if (snapAngle != 0) {
			const axAngles angles(0.0f, static_cast<float>(snapAngle), 0.0f);
			player->SetViewAngles(angles);
			player->SetAngles(angles);
		}
		if (spawnArgs.GetBool("effect_vision")) {
			// The player is given this entity along with the view, and PutBack passes null to take
			// it back.
			player->SetInfluenceView(spawnArgs.GetString("mtrVision"), spawnArgs.GetString("skinVision"),
				static_cast<float>(spawnArgs.GetInt("visionRadius")), this);
		}
	}
	const char *worldMaterial = spawnArgs.GetString("mtrWorld");
	if (worldMaterial[0]) {
		gameLocal.SetGlobalMaterial(declManager->FindMaterial(worldMaterial));
	}
	// restorePending is set in switch mode, where the next activation lifts the spell. Otherwise
	// the timer does: a "time" of 5 posts the restore 5000 milliseconds from now.
	if (!restorePending) {
		PostEventMS(&EV_RestoreInfluence, SecondsToMsec(spawnArgs.GetFloat("time")));
	}
}

// Fades the view to white and posts ClearFlash, which fades it to transparent. Both steps get the
// same time, so the clearing begins when the flash has had its seconds.
void axTarget_SetInfluence::Flash(float time, int out) {
	axPlayer *player = gameLocal.GetLocalPlayer();
	if (!player) {
		return;
	}
	player->playerView.Fade(axVec4(1.0f, 1.0f, 1.0f, 1.0f), axMath::TruncateToInt(time));
	const char *sound = nullptr;
	// A flash out without a sound of its own falls back to the flash-in sound; with neither, the
	// flash is silent.
	if (out && flashOutSound.Length()) {
		sound = flashOutSound.Text();
	} else if (flashInSound.Length()) {
		sound = flashInSound.Text();
	}
	if (sound) {
		player->StartSoundShader(declManager->FindSound(sound), SND_CHANNEL_VOICE, 0, false, nullptr);
	}
	PostEventSec(&EV_ClearFlash, time, time);
}

void axTarget_SetInfluence::ClearFlash(float time) {
	if (axPlayer *player = gameLocal.GetLocalPlayer()) {
		player->playerView.Fade(axVec4(0.0f, 0.0f, 0.0f, 0.0f), axMath::TruncateToInt(time));
	}
}

void axTarget_SetInfluence::Think() {
	if (!(thinkFlags & THINK_RUN)) {
		BecomeInactive(ALL_THINK_FLAGS);
		return;
	}
	axPlayer *player = gameLocal.GetLocalPlayer();
	const float now = static_cast<float>(gameLocal.time);
	if (player) {
		player->SetInfluenceFov(fovLerp.GetCurrentValue(now));
	}
	if (fovLerp.IsDone(now)) {
		// With "leaveFOV" the end value stays in force after the interpolation, until PutBack sets
		// it to 0.
		if (player && !spawnArgs.GetBool("leaveFOV")) {
			player->SetInfluenceFov(0.0f);
		}
		BecomeInactive(THINK_RUN);
	}
}

// Lifts the spell with its effects: the flash and the view switch are queued with no delay, while
// PutBack runs at once, before either of them.
void axTarget_SetInfluence::RestoreInfluence() {
	if (flashOut != 0.0f) {
		PostEventMS(&EV_Flash, 0, flashOut, 1);
	}
	if (axEntity *view = switchToView.GetEntity()) {
		view->PostEventMS(&EV_Activate, 0, static_cast<axEntity *>(this));
	}
	PutBack();
}

// Works from each entity's spawn keys or fixed defaults, not from a record of how things looked at
// activation. Static entities therefore fade to white whatever colour they had before, and a light
// returns to its "_color" key.
void axTarget_SetInfluence::PutBack() {
	applied = false;
	const float fadeTime = spawnArgs.GetFloat("fade_time", "0.25");
	for (int i = 0; i < genericList.Num(); i++) {
		axEntity *ent = genericList[i].GetEntity();
		if (ent && ent->IsType(axStaticEntity::Type)) {
			static_cast<axStaticEntity *>(ent)->Fade(axVec4(1.0f, 1.0f, 1.0f, 1.0f), fadeTime);
		}
	}
	for (int i = 0; i < lightList.Num(); i++) {
		axEntity *ent = lightList[i].GetEntity();
		if (!ent || !ent->IsType(axLight::Type)) {
			continue;
		}
		axLight *light = static_cast<axLight *>(ent);
		// A light with "leave_demonic_mat" keeps the swapped material, but its colour still fades
		// back.
		if (!light->spawnArgs.GetBool("leave_demonic_mat")) {
			light->SetShader(light->spawnArgs.GetString("texture", "lights/squarelight1"));
		}
		light->Fade(Opaque(light->spawnArgs.GetVector("_color")), fadeTime);
	}
	for (int i = 0; i < soundList.Num(); i++) {
		axEntity *ent = soundList[i].GetEntity();
		if (ent && ent->IsType(axSound::Type)) {
			axSound *speaker = static_cast<axSound *>(ent);
			// Stops all channels, so an overlaid sound ends here as well as a replaced one.
			speaker->StopSound(SCHANNEL_ANY, false);
			speaker->SetSound(speaker->spawnArgs.GetString("s_shader"));
		}
	}
	for (int i = 0; i < guiList.Num(); i++) {
		axEntity *ent = guiList[i].GetEntity();
		if (!ent) {
			continue;
		}
		for (int slot = 0; slot < MAX_RENDERENTITY_GUI; slot++) {
			// Goes by what the slot holds, not by what was swapped: each filled slot gets the GUI
			// its "gui" key names.
			if (ent->GetRenderEntity()->gui[slot]) {
				const axStr key = SlotKey("gui", slot);
				ent->GetRenderEntity()->gui[slot] = uiManager->FindGui(ent->spawnArgs.GetString(key.Text()), false);
			}
		}
		Refresh(ent);
	}
	if (axPlayer *player = gameLocal.GetLocalPlayer()) {
		player->SetInfluenceLevel(0);
		player->SetInfluenceView(nullptr, nullptr, 0.0f, nullptr);
		player->SetInfluenceFov(0.0f);
	}
	gameLocal.SetGlobalMaterial(nullptr);
	const float fadeWorld = spawnArgs.GetFloat("fadeWorldSounds");
	if (fadeWorld != 0.0f && gameLocal.gameSoundWorld) {
		// The sounds return in half the time they took to fade: a "fadeWorldSounds" of 4 brings
		// them back in 2 seconds.
		gameLocal.gameSoundWorld->FadeSoundClasses(0, 0.0f, fadeWorld * 0.5f);
	}
}

// Restore reads the values back in this same order, so a field added here needs its read at the
// same place there. The interpolation is written as the four values that Init needs.
void axTarget_SetInfluence::Save(axSaveGame *savefile) const {
	SaveHandles(savefile, lightList);
	SaveHandles(savefile, guiList);
	SaveHandles(savefile, soundList);
	SaveHandles(savefile, genericList);
	savefile->WriteFloat(flashIn);
	savefile->WriteFloat(flashOut);
	savefile->WriteFloat(delay);
	savefile->WriteString(flashInSound.Text());
	savefile->WriteString(flashOutSound.Text());
	savefile->WriteObject(switchToView.GetEntity());
	savefile->WriteFloat(fovLerp.GetStartTime());
	savefile->WriteFloat(fovLerp.GetDuration());
	savefile->WriteFloat(fovLerp.GetStartValue());
	savefile->WriteFloat(fovLerp.GetEndValue());
	savefile->WriteBool(worldSoundsFaded);
	savefile->WriteBool(restorePending);
	savefile->WriteBool(applied);
}

void axTarget_SetInfluence::Restore(axRestoreGame *savefile) {
	RestoreHandles(savefile, lightList);
	RestoreHandles(savefile, guiList);
	RestoreHandles(savefile, soundList);
	RestoreHandles(savefile, genericList);
	savefile->ReadFloat(flashIn);
	savefile->ReadFloat(flashOut);
	savefile->ReadFloat(delay);
	savefile->ReadString(flashInSound);
	savefile->ReadString(flashOutSound);
	axClass *view;
	savefile->ReadObject(view);
	// The saved object comes back as a general class pointer; it is cast once its type is known,
	// and a null or another type leaves no view to switch to.
	switchToView = view && view->IsType(axEntity::Type) ? static_cast<axEntity *>(view) : nullptr;
	float startTime, duration, startValue, endValue;
	savefile->ReadFloat(startTime);
	savefile->ReadFloat(duration);
	savefile->ReadFloat(startValue);
	savefile->ReadFloat(endValue);
	fovLerp.Init(startTime, duration, startValue, endValue);
	savefile->ReadBool(worldSoundsFaded);
	savefile->ReadBool(restorePending);
	// Needed so that a target saved during its spell still puts things back when it is removed
	// after the load.
	savefile->ReadBool(applied);
}
