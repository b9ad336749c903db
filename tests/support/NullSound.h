#ifndef VORN3_TESTS_SUPPORT_NULLSOUND_H
#define VORN3_TESTS_SUPPORT_NULLSOUND_H

#include "sound/SoundSystem.h"

// An emitter and a world that do nothing; tests derive from them to answer
// the one operation they look at.
class axNullSoundEmitter : public axSoundEmitter {
public:
	void FreeSound(bool) override {}
	void UpdateEmitter(const axVec3 &, int, const axSoundShaderParms *) override {}
	int StartSound(const axSoundShader *, int, float, int, bool) override { return 0; }
	void ModifySound(int, const axSoundShaderParms *) override {}
	void StopSound(int) override {}
	void FadeSound(int, float, float) override {}
	bool CurrentlyPlaying() const override { return false; }
	float CurrentAmplitude() override { return 0.0f; }
	int Index() const override { return 0; }
};

class axNullSoundWorld : public axSoundWorld {
public:
	void ClearAllSoundEmitters() override {}
	void StopAllSounds() override {}
	axSoundEmitter *AllocSoundEmitter() override { return nullptr; }
	axSoundEmitter *EmitterForIndex(int) override { return nullptr; }
	float CurrentShakeAmplitudeForPosition(int, const axVec3 &) override { return 0.0f; }
	void PlaceListener(const axVec3 &, const axMat3 &, int, int, const axStr &) override {}
	void FadeSoundClasses(int, float, float) override {}
	void PlayShaderDirectly(const char *, int) override {}
	void Pause() override {}
	void UnPause() override {}
	bool IsPaused() override { return false; }
	void WriteToSaveGame(axFile *) override {}
	void ReadFromSaveGame(axFile *) override {}
	void SetSlowmo(bool) override {}
	void SetSlowmoSpeed(float) override {}
	void SetEnviroSuit(bool) override {}
};

#endif
