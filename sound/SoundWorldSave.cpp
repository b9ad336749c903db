// The sound world in save games and demos: its state record, and the
// commands a demo records of every change made through the world.
#include <cstring>

#include "framework/Common.h"
#include "framework/DemoFile.h"
#include "framework/decl/DeclManager.h"
#include "framework/filesystem/File.h"
#include "framework/session/Session.h"
#include "platform/Threads.h"
#include "sound/SampleDecoder.h"
#include "sound/SoundCache.h"
#include "sound/SoundSaveRecords.h"
#include "sound/SoundShader.h"
#include "sound/SoundSystemLocal.h"
#include "sound/SoundWorldLocal.h"

namespace {

// Save games of older versions carry no slow-motion and suit fields.
constexpr int SAVEGAME_VERSION_SLOWMO = 17;

int SaveGameVersion() {
	// Without a session the current layout is assumed, so the slow-motion and suit fields are
	// read.
	return session ? session->GetSaveGameVersion() : SAVEGAME_VERSION_SLOWMO;
}

}  // namespace


void axSoundWorldLocal::WriteToSaveGame(axFile *file) {
	// The order and width of everything written here must match ReadFromSaveGame, as the record
	// carries no field names. Demos use the same record for their opening state.
	file->WriteVec3(listenerOrigin);
	file->WriteMat3(listenerAxis);
	file->WriteInt(listenerId);
	file->WriteInt(gameTimeMs);
	file->WriteInt(gameTime44k);
	// This is the time base of all starts and fades in the record. For a paused world it is the
	// moment of the pause, so the pause itself does not count as played time.
	file->WriteInt(pauseTime44k > 0 ? pauseTime44k : soundSystemLocal.CurrentSoundTime());
	// The count includes entry 0, though nothing is written for it; the reader also begins at 1.
	file->WriteInt(emitters.Num());
	for (int i = 1; i < emitters.Num(); i++) {
		const axSoundEmitterLocal *emitter = emitters[i];
		// Finishing emitters are left out like free ones. Their single -1 word keeps the following
		// records in step with their indices.
		if (emitter->freeState != EMITTER_ALIVE) {
			const int none = -1;
			file->Write(&none, 4);
			continue;
		}
		file->WriteInt(i);
		file->WriteVec3(emitter->origin);
		file->WriteInt(emitter->listenerId);
		WriteToSaveGameSoundShaderParms(file, emitter->parms);
		file->WriteFloat(emitter->amplitude);
		file->WriteInt(emitter->amplitudeTime);
		for (const axSoundChannel &channel : emitter->channels) {
			WriteToSaveGameSoundChannel(file, channel);
		}
		file->WriteFloat(emitter->location.distance);
		file->WriteBool(emitter->hasShakes);
		file->WriteInt(emitter->location.lastArea);
		file->WriteFloat(emitter->location.maxDistance);
		file->WriteBool(emitter->playing);
		file->WriteFloat(emitter->location.directDistance);
		file->WriteInt(emitter->freeState);
		file->WriteVec3(emitter->location.heardFrom);
		for (int k = 0; k < SOUND_MAX_CHANNELS; k++) {
			const axSoundChannel &channel = emitter->channels[k];
			// Shaders and samples are saved by name, since pointers mean nothing in another run.
			// Channels lacking either are skipped, so each entry carries its channel number and -1
			// ends the list.
			if (channel.active && channel.shader && channel.startSample) {
				file->WriteInt(k);
				file->WriteString(channel.shader->GetName());
				file->WriteString(channel.startSample->name.Text());
			}
		}
		file->WriteInt(-1);
	}
	const uint8_t slow = slowMotion ? 1 : 0;
	const uint8_t suit = suitFilterOn ? 1 : 0;
	file->Write(&slow, 1);
	WriteBigEndianFloat(file, slowMotionSpeed);
	file->Write(&suit, 1);
}

void axSoundWorldLocal::ReadFromSaveGame(axFile *file) {
	axSaveReader in(file);
	ClearAllSoundEmitters();
	const axVec3 origin = in.Vec3();
	const axMat3 axis = in.Mat3();
	const int id = in.Int();
	const int gameTime = in.Int();
	gameTime44k = in.Int();
	const int savedSoundTime = in.Int();
	const int now = soundSystemLocal.CurrentSoundTime();
	// The world is left paused at the current time, so nothing moves on while it is rebuilt. The
	// caller has to end the pause, as ProcessDemoCommand does.
	pauseTime44k = now;
	// Added to a saved time, this gives the matching time on the present clock. Saved at 50000 and
	// loaded at 80000, the offset is 30000: a channel started at 45000 now starts at 75000 and is
	// still 5000 samples in.
	const int offset = SoundTimeSub(now, savedSoundTime);
	PlaceListener(origin, axis, id, gameTime, "Undefined");

	const int count = in.Int();
	// Every index after 0 takes at least its 4-byte word.
	if (count < 1 || (in.Left() >= 0 && static_cast<int64_t>(count - 1) * 4 > in.Left())) {
		in.Fail("bad emitter count", count);
	}
	for (int i = 1; i < count; i++) {
		{
			axCriticalSectionLock lock;
			// Emitters already in the list are used again; it only grows when the record reaches
			// further, and a new entry takes the index it is appended at.
			while (emitters.Num() <= i) {
				axSoundEmitterLocal *emitter = new axSoundEmitterLocal();
				emitter->world = this;
				emitter->index = emitters.Append(emitter);
			}
		}
		const int saved = in.Int();
		// The slot keeps its place in the list but receives no state.
		if (saved < 0) {
			continue;
		}
		// The stored index has to equal the position, or the reader has lost its place in the
		// record.
		if (saved != i) {
			axLib::common->Error("axSoundWorldLocal::ReadFromSaveGame: index mismatch");
		}
		axSoundEmitterLocal *emitter = emitters[i];
		emitter->freeState = EMITTER_ALIVE;
		emitter->playing = true;
		emitter->origin = in.Vec3();
		emitter->listenerId = in.Int();
		ReadParms(in, emitter->parms);
		emitter->amplitude = in.Float();
		emitter->amplitudeTime = in.Int();
		for (axSoundChannel &channel : emitter->channels) {
			ReadChannel(in, channel);
		}
		emitter->location.distance = in.Float();
		emitter->hasShakes = in.Bool();
		emitter->location.lastArea = in.Int();
		emitter->location.maxDistance = in.Float();
		emitter->playing = in.Bool();
		emitter->location.directDistance = in.Float();
		emitter->freeState = in.Int();
		emitter->location.heardFrom = in.Vec3();
		// Any negative word ends the list; the upper bound is checked before the number is used on
		// the array.
		for (int k; (k = in.Int()) >= 0;) {
			if (k >= SOUND_MAX_CHANNELS) {
				axLib::common->Error("axSoundWorldLocal::ReadFromSaveGame: channel > SOUND_MAX_CHANNELS");
			}
			axSoundChannel &channel = emitter->channels[k];
			const axStr shaderName = in.String();
			const axStr sampleName = in.String();
			if (!channel.decoder) {
				channel.decoder = axSampleDecoder::Alloc();
			}
			channel.shader = declManager->FindSound(shaderName.Text());
			channel.startSample =
				soundSystemLocal.soundCache ? soundSystemLocal.soundCache->FindSample(sampleName.Text(), false) : nullptr;
			channel.restart = channel.active;
			// The samples played so far are rounded up to a multiple of 8: 5000 stays 5000, 5001
			// becomes 5008. This has to come before the start is moved, because the saved time and
			// the saved start belong to the same old clock.
			channel.streamPosition = SoundTimeAdd(SoundTimeSub(savedSoundTime, channel.startTime44k), 7) & ~7;
			channel.startTime44k = SoundTimeAdd(channel.startTime44k, offset);
			// A fade start of 0 is that of a cleared fade, which is left as it is.
			if (channel.fade.fadeStart44kHz != 0) {
				channel.fade.fadeStart44kHz = SoundTimeAdd(channel.fade.fadeStart44kHz, offset);
				channel.fade.fadeEnd44kHz = SoundTimeAdd(channel.fade.fadeEnd44kHz, offset);
			}
		}
	}
	// In these older saves the record ends with the emitters, so reading on would take bytes that
	// belong to whatever follows.
	if (SaveGameVersion() < SAVEGAME_VERSION_SLOWMO) {
		slowMotion = false;
		suitFilterOn = false;
		slowMotionSpeed = 0.0f;
		return;
	}
	uint8_t slow = 0, suit = 0;
	in.Raw(&slow, 1);
	slowMotionSpeed = ReadBigEndianFloat(in);
	in.Raw(&suit, 1);
	slowMotion = slow != 0;
	suitFilterOn = suit != 0;
}

// ---- demos

void axSoundWorldLocal::StartWritingDemo(axDemoFile *demo) {
	demoWriter = demo;
	demo->WriteInt(DEMO_RECORD_SOUND);
	demo->WriteInt(SCMD_STATE);
	// The full state goes in ahead of any command, so playback has the emitters that later
	// commands refer to.
	WriteToSaveGame(demo);
}

void axSoundWorldLocal::StopWritingDemo() {
	demoWriter = nullptr;
}

void axSoundWorldLocal::ProcessDemoCommand(axDemoFile *demo) {
	int code = 0;
	// The caller has already taken the record kind; a short read of the code ends the command
	// without touching the world.
	if (demo->ReadInt(code) != 4) {
		return;
	}
	axSaveReader in(demo);
	switch (code) {
	case SCMD_STATE: {
		{
			// ReadFromSaveGame takes this lock again inside, so it must be one that the same
			// thread can enter repeatedly.
			axCriticalSectionLock lock;
			ReadFromSaveGame(demo);
		}
		// Reading the state leaves the world paused, and PlaceListener would ignore each following
		// placement until this is undone.
		UnPause();
		return;
	}
	case SCMD_PLACE_LISTENER: {
		const axVec3 origin = in.Vec3();
		const axMat3 axis = in.Mat3();
		const int id = in.Int();
		const int gameTime = in.Int();
		PlaceListener(origin, axis, id, gameTime, "");
		return;
	}
	case SCMD_ALLOC_EMITTER: {
		const int index = in.Int();
		axCriticalSectionLock lock;
		// An index equal to the count is allowed and appends one emitter. Anything further would
		// leave a gap in the list.
		if (index < 1 || index > emitters.Num()) {
			axLib::common->Error("axSoundWorldLocal::ProcessDemoCommand: bad emitter number");
		}
		if (index == emitters.Num()) {
			emitters.Append(new axSoundEmitterLocal());
		}
		axSoundEmitterLocal *emitter = emitters[index];
		emitter->Clear();
		emitter->index = index;
		emitter->freeState = EMITTER_ALIVE;
		emitter->world = this;
		return;
	}
	default:
		break;
	}
	if (code < SCMD_FREE || code > SCMD_FADE) {
		return;
	}
	const int index = in.Int();
	axSoundShaderParms parms = {};
	axStr shaderName;
	int channel = 0, flags = 0;
	float diversity = 0.0f, to = 0.0f, over = 0.0f;
	bool immediate = false;
	axVec3 origin;
	int id = 0;
	// The arguments are read in full before the emitter is looked up, so a command that is then
	// skipped still uses up its data and the demo stays aligned on the next record.
	switch (code) {
	case SCMD_FREE:
		immediate = in.Int() != 0;
		break;
	case SCMD_UPDATE:
		origin = in.Vec3();
		id = in.Int();
		ReadParms(in, parms);
		break;
	case SCMD_START:
		if (const char *name = demo->ReadHashString()) {
			shaderName = name;
		}
		channel = in.Int();
		diversity = in.Float();
		flags = in.Int();
		break;
	case SCMD_MODIFY:
		channel = in.Int();
		ReadParms(in, parms);
		break;
	case SCMD_STOP:
		channel = in.Int();
		break;
	case SCMD_FADE:
		channel = in.Int();
		to = in.Float();
		over = in.Float();
		break;
	}
	// Emitter 0 is never one: its commands are skipped.
	axSoundEmitter *emitter = EmitterForIndex(index);
	if (!emitter) {
		return;
	}
	// A second switch acts on the values gathered above; by now the index has been checked by
	// EmitterForIndex.
	switch (code) {
	case SCMD_FREE: emitter->FreeSound(immediate); break;
	case SCMD_UPDATE: emitter->UpdateEmitter(origin, id, &parms); break;
	case SCMD_START: emitter->StartSound(declManager->FindSound(shaderName.Text()), channel, diversity, flags, true); break;
	case SCMD_MODIFY: emitter->ModifySound(channel, &parms); break;
	case SCMD_STOP: emitter->StopSound(channel); break;
	case SCMD_FADE: emitter->FadeSound(channel, to, over); break;
	}
}
