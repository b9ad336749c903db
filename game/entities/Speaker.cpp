// The speaker.
#include "game/entities/Speaker.h"

#include <algorithm>

#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "framework/services/GameEdit.h"
#include "game/GameWorld.h"
#include "game/entities/trigger/Trigger.h"
#include "game/framework/SaveGame.h"
#include "framework/services/SoundSystem.h"

// Plays one sound shader from a map entity, in a mode chosen by "wait": at zero the sound is
// simply started and stopped, and a positive value repeats it through a timer event that posts its
// own successor. The triggers, the on and off events and edited spawn arguments come together in
// DoSound and in timerActive, the mark of a running timer chain. Event_Timer does not look at that
// mark, so the trigger and off handlers also cancel the pending event when they clear it.
const axEventDef EV_Speaker_On("On", nullptr);
const axEventDef EV_Speaker_Off("Off", nullptr);

CLASS_DECLARATION(axEntity, axSound)
	EVENT(EV_Activate, axSound::Event_Trigger)
	EVENT(EV_Speaker_On, axSound::Event_On)
	EVENT(EV_Speaker_Off, axSound::Event_Off)
	EVENT(EV_Timer, axSound::Event_Timer)
END_CLASS

void axSound::Spawn() {
	spawnArgs.GetVector("move", "0 0 0", moveOffset);
	spawnArgs.GetAngles("rotate", "0 0 0", rotateAngles);
	ReadTiming();
	reserved1 = 0.0f;
	reserved2 = 0.0f;
	if (rotateAngles != axAngles(0.0f, 0.0f, 0.0f) || moveOffset != axVec3(0.0f, 0.0f, 0.0f)) {
		BecomeActive(THINK_RUN);
	}
	// Nothing is played here: the first timed sound comes when the first interval is over.
	timerActive = !refSound.waitfortrigger && wait > 0.0f;
	if (timerActive) {
		PostTimer();
	}
	ListMusicSpeaker();
}

void axSound::ListMusicSpeaker() const {
	// Spawn and Restore both come here, so a loaded speaker is listed as well as a fresh one. The
	// list holds entity numbers, not pointers.
	if (spawnArgs.GetBool("s_music")) {
		gameLocal.musicSpeakers.Append(entityNumber);
	}
}

void axSound::Save(axSaveGame *savefile) const {
	// Restore reads these values back in this same order, so a new field needs the same place in
	// both.
	savefile->WriteFloat(reserved1);
	savefile->WriteFloat(reserved2);
	savefile->WriteFloat(random);
	savefile->WriteFloat(wait);
	savefile->WriteBool(timerActive);
	savefile->WriteVec3(moveOffset);
	savefile->WriteAngles(rotateAngles);
	savefile->WriteInt(soundEndTime);
}

void axSound::Restore(axRestoreGame *savefile) {
	savefile->ReadFloat(reserved1);
	savefile->ReadFloat(reserved2);
	savefile->ReadFloat(random);
	savefile->ReadFloat(wait);
	savefile->ReadBool(timerActive);
	savefile->ReadVec3(moveOffset);
	savefile->ReadAngles(rotateAngles);
	savefile->ReadInt(soundEndTime);
	ListMusicSpeaker();
}

void axSound::ReadTiming() {
	random = spawnArgs.GetFloat("random", "0");
	wait = spawnArgs.GetFloat("wait", "0");
	// With wait 2 and random 3, random becomes 1.999, which keeps the shortest interval above
	// zero. With no wait there is no timer, and random stays as read.
	if (wait > 0.0f && random >= wait) {
		random = wait - 0.001f;
		gameLocal.Warning("speaker '%s' at (%s) has random >= wait", GetName(),
			GetPhysics()->GetOrigin().ToString(0));
	}
}

void axSound::PostTimer() {
	// With wait 5 and random 2 the intervals lie between 3 and 7 seconds.
	const float interval = wait + gameLocal.random.CRandomFloat() * random;
	// At least 1 ms ahead, so a tiny wait cannot keep the event service busy.
	PostEventMS(&EV_Timer, std::max(1, SecToMsec(interval)));
}

void axSound::Think() {
	RunPhysics();
	// A speaker has nothing to present.
	BecomeInactive(THINK_VISUALS);
}

void axSound::ShowEditingDialog() {
	axLib::common->StartEditorTool(EDITOR_SOUND, &spawnArgs);
}

void axSound::DoSound(bool play) {
	if (play) {
		int length = 0;
		StartSoundShader(refSound.shader, SCHANNEL_ANY, refSound.parms.soundShaderFlags, true, &length);
		// A sound of 2500 ms started at 10000 ends at 12500. The multiplayer branch of
		// Event_Trigger compares the clock with this.
		soundEndTime = gameLocal.time + length;
	} else {
		StopSound(SCHANNEL_ANY, true);
		soundEndTime = 0;
	}
}

void axSound::SetSound(const char *sound, int) {
	const axSoundShader *shader = declManager->FindSound(sound);
	// The same shader keeps its emitter, so a sound already playing goes on and is not started
	// again below.
	if (shader != refSound.shader) {
		FreeSoundEmitter(true);
	}
	// The emitter is held aside and put back, so the speaker keeps it whatever the parse leaves in
	// refSound. The shader is also set after the parse, so that the requested sound wins over the
	// spawn arguments.
	axSoundEmitter *emitter = refSound.referenceSound;
	gameEdit->ParseSpawnArgsToRefSound(&spawnArgs, &refSound);
	refSound.referenceSound = emitter;
	refSound.listenerId = entityNumber + 1;
	refSound.shader = shader;
	if (!refSound.waitfortrigger && (!emitter || !emitter->CurrentlyPlaying())) {
		DoSound(true);
	}
}

void axSound::UpdateChangeableSpawnArgs(const axDict *source) {
	axEntity::UpdateChangeableSpawnArgs(source);
	if (!source) {
		return;
	}
	FreeSoundEmitter(true);
	spawnArgs.Copy(*source);
	axSoundEmitter *emitter = refSound.referenceSound;
	gameEdit->ParseSpawnArgsToRefSound(&spawnArgs, &refSound);
	refSound.referenceSound = emitter;
	refSound.listenerId = entityNumber + 1;
	axVec3 offset;
	axMat3 axis;
	refSound.origin = GetPhysics()->GetOrigin();
	if (GetPhysicsToSoundTransform(offset, axis)) {
		refSound.origin += offset * axis;
	}
	ReadTiming();
	if (refSound.waitfortrigger) {
		return;
	}
	// The old event must go before a new one is posted, or two chains would repeat the sound side
	// by side.
	if (wait > 0.0f) {
		timerActive = true;
		DoSound(false);
		CancelEvents(&EV_Timer);
		PostTimer();
	} else if (!emitter || !emitter->CurrentlyPlaying()) {
		DoSound(true);
		timerActive = false;
	}
}

void axSound::Event_Trigger(axEntity *) {
	// With a wait, a trigger toggles the repetition: switching on plays at once and then by the
	// timer.
	if (wait > 0.0f) {
		if (timerActive) {
			// A playing sound plays to its end.
			timerActive = false;
			CancelEvents(&EV_Timer);
		} else {
			timerActive = true;
			DoSound(true);
			PostTimer();
		}
		return;
	}
	const axSoundEmitter *emitter = refSound.referenceSound;
	// Multiplayer goes by the recorded end time, single player asks the emitter. Without an
	// emitter the sound counts as silent, so the trigger starts it.
	const bool playing = gameLocal.isMultiplayer ? emitter && gameLocal.time < soundEndTime
												 : emitter && emitter->CurrentlyPlaying();
	DoSound(!playing);
}

void axSound::Event_On() {
	if (wait > 0.0f) {
		timerActive = true;
		PostTimer();
	}
	DoSound(true);
}

void axSound::Event_Off() {
	if (timerActive) {
		timerActive = false;
		CancelEvents(&EV_Timer);
	}
	// Unlike a trigger that ends the repetition, this also cuts off the sound being played.
	DoSound(false);
}

void axSound::Event_Timer() {
	DoSound(true);
	PostTimer();
}
