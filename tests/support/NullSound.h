// A sound emitter, world and system that do nothing, for tests to derive from.
#ifndef VORN3_TESTS_SUPPORT_NULLSOUND_H
#define VORN3_TESTS_SUPPORT_NULLSOUND_H

#include "renderer/cinematic/Cinematic.h"
#include "framework/services/SoundSystem.h"

// An emitter and a world that do nothing; tests derive from them to answer
// the one operation they look at.
class axNullSoundEmitter : public axSoundEmitter {
public:
	// Nothing here keeps state: CurrentlyPlaying stays false and the amplitude 0 even after
	// StartSound, so a test that needs a playing sound must override both the start and the query.
	void FreeSound(bool) override {}
	void UpdateEmitter(const axVec3 &, int, const axSoundShaderParms *) override {}
	int StartSound(const axSoundShader *, int, float, int, bool) override { return 0; }
	void ModifySound(int, const axSoundShaderParms *) override {}
	void StopSound(int) override {}
	void FadeSound(int, float, float) override {}
	bool CurrentlyPlaying() const override { return false; }
	float CurrentAmplitude() override { return 0.0f; }
	// Every emitter answers index 0, and the world's EmitterForIndex gives nullptr for it, so an
	// index cannot be turned back into its emitter.
	int Index() const override { return 0; }
};

class axNullSoundWorld : public axSoundWorld {
public:
	void ClearAllSoundEmitters() override {}
	void StopAllSounds() override {}
	// No emitter is ever handed out. A test whose code dereferences the result must override this
	// and return an emitter that the test owns.
	axSoundEmitter *AllocSoundEmitter() override { return nullptr; }
	axSoundEmitter *EmitterForIndex(int) override { return nullptr; }
	float CurrentShakeAmplitudeForPosition(int, const axVec3 &) override { return 0.0f; }
	void PlaceListener(const axVec3 &, const axMat3 &, int, int, const axStr &) override {}
	void FadeSoundClasses(int, float, float) override {}
	void PlayShaderDirectly(const char *, int) override {}
	void Pause() override {}
	void UnPause() override {}
	// Stays false after Pause, as no call is remembered.
	bool IsPaused() override { return false; }
	void WriteToSaveGame(axFile *) override {}
	void ReadFromSaveGame(axFile *) override {}
	void StartWritingDemo(axDemoFile *) override {}
	void StopWritingDemo() override {}
	void ProcessDemoCommand(axDemoFile *) override {}
	void AVIOpen(const char *, const char *) override {}
	void AVIClose() override {}
	void SetSlowmo(bool) override {}
	void SetSlowmoSpeed(float) override {}
	void SetEnviroSuit(bool) override {}
};

// A sound system without a device.
class axNullSoundSystem : public axSoundSystem {
public:
	void Init() override {}
	void Shutdown() override {}
	bool InitHW() override { return false; }
	bool ShutdownHW() override { return false; }
	int AsyncUpdate(int) override { return 0; }
	int AsyncUpdateWrite(int) override { return 0; }
	void SetMute(bool) override {}
	// The braces value-initialise the frame, so a plain struct comes back with zeroed fields
	// instead of indeterminate ones.
	cinFrame_t MeterImage(int, bool) override { return cinFrame_t{}; }
	// Returns -1 without writing to the info reference, so the caller's struct keeps whatever it
	// held before.
	int GetSoundDecoderInfo(int, soundDecoderInfo_t &) override { return -1; }
	axSoundWorld *AllocSoundWorld(axRenderWorld *) override { return nullptr; }
	void SetPlayingSoundWorld(axSoundWorld *) override {}
	// Stays nullptr even after SetPlayingSoundWorld, which drops its argument.
	axSoundWorld *GetPlayingSoundWorld() override { return nullptr; }
	void BeginLevelLoad() override {}
	void EndLevelLoad(const char *) override {}
	// Leaves the mix buffer untouched; a caller that reads it sees its own earlier contents.
	int AsyncMix(int, float *) override { return 0; }
	void PrintMemInfo(axMemInfo *) override {}
	int GetEFXState() override { return -1; }
};

#endif
