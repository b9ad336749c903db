// axSoundRef, an entity's emitter and listener in the sound world.
#ifndef VORN3_GAME_ENTITIES_SOUNDREF_H
#define VORN3_GAME_ENTITIES_SOUNDREF_H

#include "lib/math/Vector.h"
#include "framework/services/SoundSystem.h"

class axSoundEmitter;
class axSoundShader;

// An entity's part in the sound world: its emitter (made on the first sound,
// owned by the entity), where it is heard, who hears it as itself, the shader
// it starts with and how.
struct axSoundRef {
	axSoundEmitter *referenceSound;
	axVec3 origin;
	// The entity number + 1.
	int listenerId;
	const axSoundShader *shader;
	// Negative: a random diversity for every sound.
	float diversity;
	bool waitfortrigger;
	axSoundShaderParms parms;
};

#endif
