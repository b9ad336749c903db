// The targets that change something gradually: colours, lights, classes of
// sounds and the player's field of view.
#include "game/GameWorld.h"
#include "game/entities/Light.h"
#include "game/entities/player/Player.h"
#include "game/entities/target/Target.h"
#include "game/framework/GameCVars.h"
#include "game/framework/SaveGame.h"
#include "lib/math/Math.h"
#include "framework/services/SoundSystem.h"

namespace {

// Starts changes that run over time, in two ways. The entity colour and field of view kinds note
// their start and duration when activated, switch on THINK_RUN and work out the current value in
// Think until the time is up, then switch the flag off. The light and sound class kinds hand a
// duration to the lights or the sound world and do no thinking for it. The two thinking kinds save
// their start values and times, so a running fade can go on after a load.
const axEventDef EV_RestoreVolume("<RestoreVolume>");

}

CLASS_DECLARATION(axTarget, axTarget_FadeEntity)
	EVENT(EV_Activate, axTarget_FadeEntity::Event_Activate)
END_CLASS

void axTarget_FadeEntity::Event_Activate(axEntity *) {
	if (!targets.Num()) {
		return;
	}
	cinematic = true;
	BecomeActive(THINK_RUN);
	for (int i = 0; i < targets.Num(); i++) {
		// The first live target gives the starting colour for all of them, so targets of another
		// colour take on that one as the fade begins.
		if (axEntity *ent = targets[i].GetEntity()) {
			ent->GetColor(fadeFrom);
			break;
		}
	}
	fadeStart = gameLocal.time;
	// With a "fadetime" of 0 the end is the current time, and the next Think goes straight to the
	// final colour.
	fadeEnd = gameLocal.time + SecondsToMsec(spawnArgs.GetFloat("fadetime"));
}

void axTarget_FadeEntity::Think() {
	if (!(thinkFlags & THINK_RUN)) {
		BecomeInactive(ALL_THINK_FLAGS);
		return;
	}
	axVec4 color;
	GetColor(color);
	if (gameLocal.time < fadeEnd) {
		// The divisor is above zero here, as the current time lies before fadeEnd and not before
		// fadeStart. A fade from 1000 to 3000 gives 0.25 at 1500: a quarter of the way from
		// fadeFrom to this entity's colour.
		float frac = static_cast<float>(gameLocal.time - fadeStart) / static_cast<float>(fadeEnd - fadeStart);
		frac = frac < 0.0f ? 0.0f : (frac > 1.0f ? 1.0f : frac);
		color = fadeFrom + (color - fadeFrom) * frac;
	} else {
		// The last step still runs the loop below, with this entity's colour unblended, so the
		// targets end on it exactly.
		BecomeInactive(THINK_RUN);
	}
	for (int i = 0; i < targets.Num(); i++) {
		if (axEntity *ent = targets[i].GetEntity()) {
			ent->SetColor(color);
		}
	}
}

void axTarget_FadeEntity::Save(axSaveGame *savefile) const {
	savefile->WriteVec4(fadeFrom);
	savefile->WriteInt(fadeStart);
	savefile->WriteInt(fadeEnd);
}

void axTarget_FadeEntity::Restore(axRestoreGame *savefile) {
	savefile->ReadVec4(fadeFrom);
	savefile->ReadInt(fadeStart);
	savefile->ReadInt(fadeEnd);
}

namespace {

// Fades each light among the targets in or out; any other target is named.
void FadeTargetLights(axEntity *self, bool in) {
	const float time = self->spawnArgs.GetFloat("fadetime");
	for (int i = 0; i < self->targets.Num(); i++) {
		axEntity *ent = self->targets[i].GetEntity();
		if (!ent) {
			continue;
		}
		if (!ent->IsType(axLight::Type)) {
			gameLocal.Printf("'%s' targets non-light '%s'\n", self->GetName(), ent->GetName());
			continue;
		}
		axLight *light = static_cast<axLight *>(ent);
		if (in) {
			light->FadeIn(time);
		} else {
			light->FadeOut(time);
		}
	}
}

}

CLASS_DECLARATION(axTarget, axTarget_LightFadeIn)
	EVENT(EV_Activate, axTarget_LightFadeIn::Event_Activate)
END_CLASS

void axTarget_LightFadeIn::Event_Activate(axEntity *) {
	FadeTargetLights(this, true);
}

CLASS_DECLARATION(axTarget, axTarget_LightFadeOut)
	EVENT(EV_Activate, axTarget_LightFadeOut::Event_Activate)
END_CLASS

void axTarget_LightFadeOut::Event_Activate(axEntity *) {
	FadeTargetLights(this, false);
}

CLASS_DECLARATION(axTarget, axTarget_FadeSoundClass)
	EVENT(EV_Activate, axTarget_FadeSoundClass::Event_Activate)
	EVENT(EV_RestoreVolume, axTarget_FadeSoundClass::Event_RestoreVolume)
END_CLASS

void axTarget_FadeSoundClass::Event_Activate(axEntity *) {
	const float fadeTime = spawnArgs.GetFloat("fadeTime");
	// A "fadeTime" of 0 also means no restore, since the event is posted further down.
	if (fadeTime == 0.0f || !gameLocal.gameSoundWorld) {
		return;
	}
	const float fadeDB = spawnArgs.GetFloat("fadeDB");
	// A "fadeDB" of 20 is passed as 20 with "fadeIn" set and as -20 without it.
	gameLocal.gameSoundWorld->FadeSoundClasses(
		spawnArgs.GetInt("fadeClass"), spawnArgs.GetBool("fadeIn") ? fadeDB : -fadeDB, fadeTime);
	const float fadeDuration = spawnArgs.GetFloat("fadeDuration");
	// The wait counts from the activation, not from the end of the fade: "fadeTime" 2 and
	// "fadeDuration" 5 leave 3 seconds in between.
	if (fadeDuration != 0.0f) {
		PostEventSec(&EV_RestoreVolume, fadeDuration);
	}
}

void axTarget_FadeSoundClass::Event_RestoreVolume() {
	if (gameLocal.gameSoundWorld) {
		// Class 0 comes back, whichever class went.
		gameLocal.gameSoundWorld->FadeSoundClasses(0, spawnArgs.GetFloat("fadeDB"), spawnArgs.GetFloat("fadeTime"));
	}
}

CLASS_DECLARATION(axTarget, axTarget_SetFov)
	EVENT(EV_Activate, axTarget_SetFov::Event_Activate)
END_CLASS

void axTarget_SetFov::Event_Activate(axEntity *) {
	cinematic = true;
	axPlayer *player = gameLocal.GetLocalPlayer();
	// Without a player the start comes from the cvar, so the interpolation is still valid and
	// Think can run it to its end.
	const float start = player ? player->BaseFov() : g_fov.GetFloat();
	fovLerp.Init(static_cast<float>(gameLocal.time), static_cast<float>(SecondsToMsec(spawnArgs.GetFloat("time"))),
		axMath::TruncateToInt(start), axMath::TruncateToInt(spawnArgs.GetFloat("fov")));
	BecomeActive(THINK_RUN);
}

void axTarget_SetFov::Think() {
	if (!(thinkFlags & THINK_RUN)) {
		BecomeInactive(ALL_THINK_FLAGS);
		return;
	}
	axPlayer *player = gameLocal.GetLocalPlayer();
	const float now = static_cast<float>(gameLocal.time);
	if (player) {
		player->SetInfluenceFov(static_cast<float>(fovLerp.GetCurrentValue(now)));
	}
	if (fovLerp.IsDone(now)) {
		// An influence value of 0 ends the override, so the end value is not held once the time is
		// up.
		if (player) {
			player->SetInfluenceFov(0.0f);
		}
		BecomeInactive(THINK_RUN);
	}
}

void axTarget_SetFov::Save(axSaveGame *savefile) const {
	savefile->WriteFloat(fovLerp.GetStartTime());
	savefile->WriteFloat(fovLerp.GetDuration());
	savefile->WriteFloat(static_cast<float>(fovLerp.GetStartValue()));
	savefile->WriteFloat(static_cast<float>(fovLerp.GetEndValue()));
}

void axTarget_SetFov::Restore(axRestoreGame *savefile) {
	float startTime, duration, startValue, endValue;
	savefile->ReadFloat(startTime);
	savefile->ReadFloat(duration);
	savefile->ReadFloat(startValue);
	savefile->ReadFloat(endValue);
	// The whole-number ends were written as floats and are cut back to int here. The four reads
	// must keep the order of the writes in Save.
	fovLerp.Init(startTime, duration, axMath::TruncateToInt(startValue), axMath::TruncateToInt(endValue));
	fovLerp.GetCurrentValue(static_cast<float>(gameLocal.time));
}
