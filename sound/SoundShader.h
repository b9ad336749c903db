// axSoundShader, the sound shader declaration.
#ifndef VORN3_SOUND_SOUNDSHADER_H
#define VORN3_SOUND_SOUNDSHADER_H

#include "framework/decl/DeclManager.h"
#include "lib/core/Str.h"
#include "framework/services/SoundSystem.h"

class axSoundSample;

constexpr int SOUND_MAX_LIST_WAVS = 32;

// The sample cache's look-up while the cache exists, null while sound is disabled.
typedef axSoundSample *(*soundSampleFinder_t)(const char *name, bool onDemand);
extern soundSampleFinder_t soundSampleFinder;

// Speaker bits of a shader's mask; 0 plays on every speaker.
enum {
	SPEAKER_MASK_LEFT = 1,
	SPEAKER_MASK_RIGHT = 2,
	SPEAKER_MASK_CENTER = 4,
	SPEAKER_MASK_LFE = 8,
	SPEAKER_MASK_BACKLEFT = 0x10,
	SPEAKER_MASK_BACKRIGHT = 0x20,
};

// A sound shader declaration: the samples to choose from (and lead-ins
// played first), the distances it is heard over, its volume, flags and class.
class axSoundShader : public axDecl {
public:
	bool SetDefaultText() override;
	const char *DefaultDefinition() const override { return "{\n\t_default.wav\n}"; }
	bool Parse(const char *text, int textLength) override;
	void FreeData() override;
	size_t Size() const override { return sizeof(axSoundShader); }
	void List() const override;

	const char *GetDescription() const { return description.Text(); }
	float GetMinDistance() const { return parameters.minDistance; }
	float GetMaxDistance() const { return parameters.maxDistance; }
	const axSoundShader *GetAltSound() const { return altSound; }
	bool HasDefaultSound() const;
	const axSoundShaderParms *GetParms() const { return &parameters; }
	int GetNumSounds() const { return leadinCount + entryCount; }
	const char *GetSound(int index) const;
	// Warns of every Ogg Vorbis or MP3 sample; true when there is one.
	bool CheckShakesAndOgg() const;

	axSoundShaderParms parameters = {};
	bool onDemand = false;
	int speakerMask = 0;
	const axSoundShader *altSound = nullptr;
	axStr description = "<no description>";
	float leadinVolume = 0.0f;
	axSoundSample *leadinSamples[SOUND_MAX_LIST_WAVS] = {};
	int leadinCount = 0;
	axSoundSample *entrySamples[SOUND_MAX_LIST_WAVS] = {};
	int entryCount = 0;

private:
	bool ParseShader(axLexer &src);
	// The name of a spoken line in the language of sys_lang, when that file exists.
	static axStr LocalizedName(const axStr &name);
};

#endif
