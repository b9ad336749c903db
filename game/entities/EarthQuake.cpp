// axEarthQuake: its random waits, the quake sound and the shake and push
// it gives while it plays.
#include "game/entities/EarthQuake.h"

#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "game/framework/SaveGame.h"
#include "framework/services/SoundSystem.h"

// Plays quakes on a timer or on activation, with an optional shake. Event_Activate starts the
// sound and targets, and an untriggered quake keeps going by posting the event to itself with
// itself as activator. While the shake lasts, Think pushes bodies near the entity. A quake with no
// wait removes itself once done.
CLASS_DECLARATION(axEntity, axEarthQuake)
	EVENT(EV_Activate, axEarthQuake::Event_Activate)
END_CLASS

namespace {
constexpr float QUAKE_RADIUS = 256.0f;
constexpr float QUAKE_PUSH = 1500.0f;
}

void axEarthQuake::Spawn() {
	nextTriggerTime = 0;
	shakeStopTime = 0;
	wait = spawnArgs.GetFloat("wait", "15");
	random = spawnArgs.GetFloat("random", "5");
	triggered = spawnArgs.GetBool("triggered", "0");
	playerOriented = spawnArgs.GetBool("playerOriented", "0");
	disabled = false;
	shakeTime = spawnArgs.GetFloat("shakeTime", "0");
	if (!triggered) {
		// Passing itself as activator is how Event_Activate tells the timer from an outside
		// activation.
		PostEventSec(&EV_Activate, spawnArgs.GetFloat("wait", "0"), static_cast<axEntity *>(this));
	}
	BecomeInactive(THINK_RUN);
}

void axEarthQuake::Save(axSaveGame *savefile) const {
	savefile->WriteInt(nextTriggerTime);
	savefile->WriteInt(shakeStopTime);
	savefile->WriteFloat(wait);
	savefile->WriteFloat(random);
	savefile->WriteBool(triggered);
	savefile->WriteBool(playerOriented);
	savefile->WriteBool(disabled);
	savefile->WriteFloat(shakeTime);
}

void axEarthQuake::Restore(axRestoreGame *savefile) {
	savefile->ReadInt(nextTriggerTime);
	savefile->ReadInt(shakeStopTime);
	savefile->ReadFloat(wait);
	savefile->ReadFloat(random);
	savefile->ReadBool(triggered);
	savefile->ReadBool(playerOriented);
	savefile->ReadBool(disabled);
	savefile->ReadFloat(shakeTime);
	// A shake that was running when saved goes on until its stop time.
	if (shakeStopTime > gameLocal.time) {
		BecomeActive(THINK_RUN);
	}
}

float axEarthQuake::NextWait() {
	// Spreads around wait in both directions: the defaults 15 and 5 give 10 to 20 seconds.
	return wait + random * gameLocal.random.CRandomFloat();
}

void axEarthQuake::Event_Activate(axEntity *activator) {
	// Holds off a triggered quake until its drawn wait is over.
	if (nextTriggerTime > gameLocal.time) {
		return;
	}
	// A timer event that arrives while disabled is dropped without posting another, so the chain
	// ends there.
	if (disabled && activator == this) {
		return;
	}
	axPlayer *player = gameLocal.GetLocalPlayer();
	if (!player) {
		return;
	}
	nextTriggerTime = 0;
	if (!triggered && activator != this) {
		// For an untriggered quake an outside activation is a switch: one turns it off, the next
		// turns it on again.
		disabled = !disabled;
		if (disabled) {
			return;
		}
		PostEventSec(&EV_Activate, NextWait(), static_cast<axEntity *>(this));
	}
	ActivateTargets(activator);
	const axSoundShader *shader = declManager->FindSound(spawnArgs.GetString("snd_quake"));
	axEntity *source = playerOriented ? static_cast<axEntity *>(player) : this;
	source->StartSoundShader(shader, SCHANNEL_ANY, SSF_GLOBAL, false, nullptr);
	if (shakeTime > 0.0f) {
		shakeStopTime = gameLocal.time + static_cast<int>(shakeTime * 1000.0f);
		BecomeActive(THINK_RUN);
	}
	if (wait > 0.0f) {
		if (!triggered) {
			PostEventSec(&EV_Activate, NextWait(), static_cast<axEntity *>(this));
		} else {
			nextTriggerTime = gameLocal.time + static_cast<int>(NextWait() * 1000.0f);
		}
	} else if (shakeTime == 0.0f) {
		PostEventMS(&EV_Remove, 0);
	}
}

void axEarthQuake::Think() {
	if (thinkFlags & THINK_RUN) {
		if (gameLocal.time > shakeStopTime) {
			BecomeInactive(THINK_RUN);
			if (wait <= 0.0f) {
				PostEventMS(&EV_Remove, 0);
			}
			return;
		}
		const axPlayer *player = gameLocal.GetLocalPlayer();
		if (player && gameLocal.gameSoundWorld) {
			// The push follows how strongly the sounds shake at the player's eye: an amplitude of
			// 0.5 gives 1500 * 0.5 = 750.
			const float amplitude =
				gameLocal.gameSoundWorld->CurrentShakeAmplitudeForPosition(gameLocal.time, player->firstPersonOrigin);
			gameLocal.RadiusPush(GetPhysics()->GetOrigin(), QUAKE_RADIUS, QUAKE_PUSH * amplitude, this, this, 1.0f,
				true);
		}
	}
	BecomeInactive(THINK_VISUALS);
}
