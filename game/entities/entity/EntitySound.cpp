// An entity's sounds: its emitter in the game's sound world, placed where
// the entity is, starting and stopping shaders on channels.
#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/entities/entity/Entity.h"
#include "lib/core/BitMsg.h"
#include "sound/SoundShader.h"
#include "framework/services/SoundSystem.h"

// Plays an entity's sounds through one emitter, which is allocated at the first sound and kept in
// refSound, with a second pointer in the render entity. StartSound finds a shader through a spawn
// key and StartSoundShader is handed one; both go on to StartSoundShaderNoChecks on new frames.
// That tells the clients when asked to, places the emitter through UpdateSound and starts the
// channel. UpdateSound has to run again after a move or a change of volume for the emitter to
// follow.
bool axEntity::StartSoundShaderNoChecks(const axSoundShader *shader, int channel, int soundShaderFlags,
	bool broadcast, int *length) {
	if (broadcast && gameLocal.isServer) {
		unsigned char buffer[8];
		axBitMsg msg;
		msg.Init(buffer, sizeof(buffer));
		msg.BeginWriting();
		msg.WriteLong(gameLocal.ServerRemapDecl(-1, DECL_SOUND, shader->Index()));
		msg.WriteByte(channel);
		ServerSendEvent(EVENT_STARTSOUNDSHADER, &msg, false, -1);
	}
	float diversity = refSound.diversity;
	// A negative diversity asks for a new random one at each start.
	if (diversity < 0.0f) {
		diversity = gameLocal.random.RandomFloat();
	}
	if (!refSound.referenceSound && gameLocal.gameSoundWorld) {
		refSound.referenceSound = gameLocal.gameSoundWorld->AllocSoundEmitter();
	}
	if (!refSound.referenceSound) {
		return false;
	}
	// The emitter is placed first, so the sound starts where the entity is now.
	UpdateSound();
	const int len = refSound.referenceSound->StartSound(shader, channel, diversity, soundShaderFlags, true);
	if (length) {
		*length = len;
	}
	renderEntity.soundEmitter = refSound.referenceSound;
	return true;
}

bool axEntity::StartSoundShader(const axSoundShader *shader, int channel, int soundShaderFlags, bool broadcast,
	int *length) {
	if (length) {
		*length = 0;
	}
	if (!shader) {
		return false;
	}
	// A frame run again reports success without a second start; the length stays 0 then.
	if (!gameLocal.isNewFrame) {
		return true;
	}
	return StartSoundShaderNoChecks(shader, channel, soundShaderFlags, broadcast, length);
}

bool axEntity::StartSound(const char *soundName, int channel, int soundShaderFlags, bool broadcast, int *length) {
	if (length) {
		*length = 0;
	}
	// The name given is a spawn key, and its value names the shader. A key without a value plays
	// nothing and returns false.
	const char *sound = spawnArgs.GetString(soundName);
	if (!sound[0]) {
		return false;
	}
	if (!gameLocal.isNewFrame) {
		return true;
	}
	const axSoundShader *shader = declManager->FindSound(sound);
	if (!shader) {
		return false;
	}
	return StartSoundShaderNoChecks(shader, channel, soundShaderFlags, broadcast, length);
}

void axEntity::StopSound(int channel, bool broadcast) {
	if (!gameLocal.isNewFrame) {
		return;
	}
	if (broadcast && gameLocal.isServer) {
		unsigned char buffer[4];
		axBitMsg msg;
		msg.Init(buffer, sizeof(buffer));
		msg.BeginWriting();
		msg.WriteByte(channel);
		ServerSendEvent(EVENT_STOPSOUNDSHADER, &msg, false, -1);
	}
	if (refSound.referenceSound) {
		refSound.referenceSound->StopSound(channel);
	}
}

// Stored only; the emitter gets it with the next UpdateSound.
void axEntity::SetSoundVolume(float volume) {
	refSound.parms.volume = volume;
}

void axEntity::UpdateSound() {
	if (!refSound.referenceSound) {
		return;
	}
	axVec3 origin;
	axMat3 axis;
	if (GetPhysicsToSoundTransform(origin, axis)) {
		// The offset is turned by the returned axis, not by the physics axis: (0, 0, 64) with an
		// identity axis sounds 64 units above the origin however the entity is turned.
		refSound.origin = physics->GetOrigin() + origin * axis;
	} else {
		refSound.origin = physics->GetOrigin();
	}
	refSound.referenceSound->UpdateEmitter(refSound.origin, refSound.listenerId, &refSound.parms);
}

void axEntity::FadeMusic(int channel, float to, float over) {
	// Entities without a nonzero "s_music" key ignore the fade.
	if (spawnArgs.GetInt("s_music") && refSound.referenceSound) {
		refSound.referenceSound->FadeSound(channel, to, over);
	}
}

void axEntity::FreeSoundEmitter(bool immediate) {
	if (refSound.referenceSound) {
		refSound.referenceSound->FreeSound(immediate);
		// The render entity names the emitter for sound-driven materials.
		if (renderEntity.soundEmitter == refSound.referenceSound) {
			renderEntity.soundEmitter = nullptr;
		}
		// With the pointer cleared, the next start allocates a new emitter and the other methods
		// do nothing until then.
		refSound.referenceSound = nullptr;
	}
}
