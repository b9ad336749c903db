// The sound world in save games and demos: its state record, and the
// commands a demo records of every change made through the world.
#include <cstring>

#include "framework/Common.h"
#include "framework/DeclManager.h"
#include "framework/DemoFile.h"
#include "framework/File.h"
#include "framework/Session.h"
#include "platform/Threads.h"
#include "sound/SampleDecoder.h"
#include "sound/SoundCache.h"
#include "sound/SoundShader.h"
#include "sound/SoundSystemLocal.h"
#include "sound/SoundWorldLocal.h"

namespace {

// Save games of older versions carry no slow-motion and suit fields.
constexpr int SAVEGAME_VERSION_SLOWMO = 17;
// File names are never longer.
constexpr int MAX_SAVED_NAME = 1024;

// The typed reads of a restore: every value must be in the file.
class axSaveReader {
public:
	explicit axSaveReader(axFile *file) : file(file) {}

	int Int() {
		int value = 0;
		Check(file->ReadInt(value), 4);
		return value;
	}
	float Float() {
		float value = 0.0f;
		Check(file->ReadFloat(value), 4);
		return value;
	}
	bool Bool() {
		bool value = false;
		Check(file->ReadBool(value), 1);
		return value;
	}
	axVec3 Vec3() {
		axVec3 value;
		Check(file->ReadVec3(value), 12);
		return value;
	}
	axMat3 Mat3() {
		axMat3 value;
		Check(file->ReadMat3(value), 36);
		return value;
	}
	void Raw(void *out, int bytes) { Check(file->Read(out, bytes), bytes); }
	axStr String() {
		const int length = Int();
		if (length < 0 || length > MAX_SAVED_NAME || (file->Length() > 0 && length > file->Length() - file->Tell())) {
			Fail("bad string length", length);
			return axStr();
		}
		char text[MAX_SAVED_NAME + 1];
		Raw(text, length);
		text[length] = '\0';
		return axStr(text);
	}
	// Bytes left when the file knows its length, else -1.
	int Left() const { return file->Length() > 0 ? file->Length() - file->Tell() : -1; }

	// Raises the world's error: the restore is abandoned.
	void Fail(const char *what, int value = 0) {
		axLib::common->Error("axSoundWorldLocal::ReadFromSaveGame: %s %d", what, value);
	}

private:
	void Check(int got, int wanted) {
		if (got != wanted) {
			Fail("truncated at", file->Tell());
		}
	}
	axFile *file;
};

void ReadParms(axSaveReader &in, axSoundShaderParms &parms) {
	parms.minDistance = in.Float();
	parms.maxDistance = in.Float();
	parms.volume = in.Float();
	parms.shakes = in.Float();
	parms.soundShaderFlags = in.Int();
	parms.soundClass = in.Int();
}

void ReadChannel(axSaveReader &in, axSoundChannel &channel) {
	channel.active = in.Bool();
	uint8_t pad[3];
	in.Raw(pad, 3);
	channel.startTime44k = in.Int();
	channel.gameStartTime44k = in.Int();
	ReadParms(in, channel.parms);
	in.Int();
	channel.channelId = in.Int();
	in.Int();
	in.Int();
	channel.startSample = nullptr;
	channel.shader = nullptr;
	channel.diversity = in.Float();
	channel.lastGain = in.Float();
	for (float &gain : channel.lastSpeakerGains) {
		gain = in.Float();
	}
	channel.fade.fadeStart44kHz = in.Int();
	channel.fade.fadeEnd44kHz = in.Int();
	channel.fade.fadeStartVolume = in.Float();
	channel.fade.fadeEndVolume = in.Float();
}

// The raw float as the target stores it: big-endian on every host.
void WriteBigEndianFloat(axFile *file, float value) {
	uint32_t bits;
	std::memcpy(&bits, &value, 4);
	const uint8_t bytes[4] = { static_cast<uint8_t>(bits >> 24), static_cast<uint8_t>(bits >> 16),
		static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits) };
	file->Write(bytes, 4);
}

float ReadBigEndianFloat(axSaveReader &in) {
	uint8_t bytes[4];
	in.Raw(bytes, 4);
	const uint32_t bits = static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
		static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
	float value;
	std::memcpy(&value, &bits, 4);
	return value;
}

int SaveGameVersion() {
	return session ? session->GetSaveGameVersion() : SAVEGAME_VERSION_SLOWMO;
}

}  // namespace

void axSoundWorldLocal::WriteToSaveGameSoundShaderParms(axFile *file, const axSoundShaderParms &parms) {
	file->WriteFloat(parms.minDistance);
	file->WriteFloat(parms.maxDistance);
	file->WriteFloat(parms.volume);
	file->WriteFloat(parms.shakes);
	file->WriteInt(parms.soundShaderFlags);
	file->WriteInt(parms.soundClass);
}

void axSoundWorldLocal::ReadFromSaveGameSoundShaderParms(axFile *file, axSoundShaderParms &parms) {
	axSaveReader in(file);
	ReadParms(in, parms);
}

void axSoundWorldLocal::WriteToSaveGameSoundChannel(axFile *file, const axSoundChannel &channel) {
	file->WriteBool(channel.active);
	file->WriteUnsignedChar(0);
	file->WriteUnsignedChar(0);
	file->WriteUnsignedChar(0);
	file->WriteInt(channel.startTime44k);
	file->WriteInt(channel.gameStartTime44k);
	WriteToSaveGameSoundShaderParms(file, channel.parms);
	file->WriteInt(0);
	file->WriteInt(channel.channelId);
	file->WriteInt(0);
	file->WriteInt(0);
	file->WriteFloat(channel.diversity);
	file->WriteFloat(channel.lastGain);
	for (float gain : channel.lastSpeakerGains) {
		file->WriteFloat(gain);
	}
	file->WriteInt(channel.fade.fadeStart44kHz);
	file->WriteInt(channel.fade.fadeEnd44kHz);
	file->WriteFloat(channel.fade.fadeStartVolume);
	file->WriteFloat(channel.fade.fadeEndVolume);
}

void axSoundWorldLocal::ReadFromSaveGameSoundChannel(axFile *file, axSoundChannel &channel) {
	axSaveReader in(file);
	ReadChannel(in, channel);
}

void axSoundWorldLocal::WriteToSaveGame(axFile *file) {
	file->WriteVec3(listenerOrigin);
	file->WriteMat3(listenerAxis);
	file->WriteInt(listenerId);
	file->WriteInt(gameTimeMs);
	file->WriteInt(gameTime44k);
	file->WriteInt(pauseTime44k > 0 ? pauseTime44k : soundSystemLocal.CurrentSoundTime());
	file->WriteInt(emitters.Num());
	for (int i = 1; i < emitters.Num(); i++) {
		const axSoundEmitterLocal *emitter = emitters[i];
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
	pauseTime44k = now;
	const int offset = now - savedSoundTime;
	PlaceListener(origin, axis, id, gameTime, "Undefined");

	const int count = in.Int();
	// Every index after 0 takes at least its 4-byte word.
	if (count < 1 || (in.Left() >= 0 && static_cast<int64_t>(count - 1) * 4 > in.Left())) {
		in.Fail("bad emitter count", count);
	}
	for (int i = 1; i < count; i++) {
		{
			axCriticalSectionLock lock;
			while (emitters.Num() <= i) {
				axSoundEmitterLocal *emitter = new axSoundEmitterLocal();
				emitter->world = this;
				emitter->index = emitters.Append(emitter);
			}
		}
		const int saved = in.Int();
		if (saved < 0) {
			continue;
		}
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
			channel.streamPosition = ((savedSoundTime - channel.startTime44k) + 7) & ~7;
			channel.startTime44k += offset;
			if (channel.fade.fadeStart44kHz != 0) {
				channel.fade.fadeStart44kHz += offset;
				channel.fade.fadeEnd44kHz += offset;
			}
		}
	}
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
	WriteToSaveGame(demo);
}

void axSoundWorldLocal::StopWritingDemo() {
	demoWriter = nullptr;
}

void axSoundWorldLocal::ProcessDemoCommand(axDemoFile *demo) {
	int code = 0;
	if (demo->ReadInt(code) != 4) {
		return;
	}
	axSaveReader in(demo);
	switch (code) {
	case SCMD_STATE: {
		{
			axCriticalSectionLock lock;
			ReadFromSaveGame(demo);
		}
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
	switch (code) {
	case SCMD_FREE: emitter->FreeSound(immediate); break;
	case SCMD_UPDATE: emitter->UpdateEmitter(origin, id, &parms); break;
	case SCMD_START: emitter->StartSound(declManager->FindSound(shaderName.Text()), channel, diversity, flags, true); break;
	case SCMD_MODIFY: emitter->ModifySound(channel, &parms); break;
	case SCMD_STOP: emitter->StopSound(channel); break;
	case SCMD_FADE: emitter->FadeSound(channel, to, over); break;
	}
}
