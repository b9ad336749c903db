// axSoundSystemLocal, the sound system over OpenAL.
#ifndef VORN3_SOUND_SOUNDSYSTEMLOCAL_H
#define VORN3_SOUND_SOUNDSYSTEMLOCAL_H

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>

#include "renderer/cinematic/Cinematic.h"
#include "sound/EFXFile.h"
#include "sound/SoundCVars.h"
#include "sound/SoundCache.h"
#include "sound/SoundWorldLocal.h"

class axSoundChannel;

// One OpenAL source lent to a channel.
struct soundVoice_t {
	ALuint handle;
	int startTime;
	axSoundChannel *owner;
	bool inUse;
	bool looping;
	bool stereo;
};

constexpr int SOUND_MAX_VOICES = 256;
// Sources kept out of the worlds' reach.
constexpr int SOUND_RESERVED_VOICES = 8;
constexpr int ROOM_SLICES_IN_BUFFER = 10;
constexpr int METER_IMAGE_WIDTH = 256;
constexpr int METER_IMAGE_HEIGHT = 128;

// Opens the device Init uses; the tests give a loopback device here.
typedef ALCdevice *(*soundDeviceOpener_t)(const char *name);

class axSoundSystemLocal : public axSoundSystem {
public:
	void Init() override;
	void Shutdown() override;
	bool InitHW() override;
	bool ShutdownHW() override;
	int AsyncUpdate(int msec) override;
	int AsyncUpdateWrite(int msec) override;
	void SetMute(bool mute) override { muted = mute; }
	cinFrame_t MeterImage(int msec, bool waveform) override;
	int GetSoundDecoderInfo(int index, soundDecoderInfo_t &info) override;
	axSoundWorld *AllocSoundWorld(axRenderWorld *renderWorld) override;
	void SetPlayingSoundWorld(axSoundWorld *world) override;
	axSoundWorld *GetPlayingSoundWorld() override { return playingWorld; }
	void BeginLevelLoad() override;
	void EndLevelLoad(const char *mapName) override;
	int AsyncMix(int soundTime, float *buffer) override;
	void PrintMemInfo(axMemInfo *info) override;
	int GetEFXState() override;

	int CurrentSoundTime() const;
	float DbToScale(float db) const;
	// Held to what 32 bits of samples count, for lengths from demos and saves.
	static int MsToSamples(int ms) {
		return ms > INT32_MAX / 44 ? INT32_MAX / 44 * 44 : ms < INT32_MIN / 44 ? INT32_MIN / 44 * 44 : ms * 44;
	}
	static int SamplesToMs(int samples) { return SoundSamplesToMs(samples); }
	ALuint AllocVoice(axSoundChannel *owner, bool looping, bool stereo);
	void FreeVoice(ALuint handle);
	bool CheckDevice() const { return true; }
	bool IsInitialized() const { return isInitialized; }
	// The number of speakers InitHW accepted: what the mix buffer and the meter hold.
	int NumSpeakers() const { return numSpeakers; }
	int VoiceCount() const { return voiceCount; }
	// Forgets a world that is going away.
	void WorldDestroyed(axSoundWorldLocal *world);

	axSoundCache *soundCache = nullptr;
	axSoundWorldLocal *playingWorld = nullptr;
	int ringBlockStart = 0;
	int ringWraps = 0;
	int lastMixTime = 0;
	int nextBlock = -1;
	float *mixBuffer = nullptr;
	bool isInitialized = false;
	bool muted = false;
	bool shuttingDown = false;
	ALCdevice *alDevice = nullptr;
	ALCcontext *alContext = nullptr;

	LPALGENEFFECTS alGenEffects = nullptr;
	LPALDELETEEFFECTS alDeleteEffects = nullptr;
	LPALISEFFECT alIsEffect = nullptr;
	LPALEFFECTI alEffecti = nullptr;
	LPALEFFECTF alEffectf = nullptr;
	LPALEFFECTFV alEffectfv = nullptr;
	LPALGENFILTERS alGenFilters = nullptr;
	LPALDELETEFILTERS alDeleteFilters = nullptr;
	LPALISFILTER alIsFilter = nullptr;
	LPALFILTERI alFilteri = nullptr;
	LPALFILTERF alFilterf = nullptr;
	LPALGENAUXILIARYEFFECTSLOTS alGenAuxiliaryEffectSlots = nullptr;
	LPALDELETEAUXILIARYEFFECTSLOTS alDeleteAuxiliaryEffectSlots = nullptr;
	LPALISAUXILIARYEFFECTSLOT alIsAuxiliaryEffectSlot = nullptr;
	LPALAUXILIARYEFFECTSLOTI alAuxiliaryEffectSloti = nullptr;
	LPALAUXILIARYEFFECTSLOTF alAuxiliaryEffectSlotf = nullptr;

	// Every world made and not yet deleted, whose times follow the clock.
	axList<axSoundWorldLocal *> worlds;
	axEFXFile efxDatabase;
	bool efxLoaded = false;
	// The test seam of Init: null opens devices through alcOpenDevice; a
	// loopback device also needs the attributes of its format.
	soundDeviceOpener_t deviceOpener = nullptr;
	const ALCint *contextAttributes = nullptr;

private:
	void OpenDevice(const char *name);
	void LoadEFX();
	void CreateVoices();
	void Mix(int mixTime, float *buffer);
	void DrawLevelMeter(int now);
	void DrawWaveform(int now);

	alignas(16) float mixAccum[SOUND_MAX_SPEAKERS * MIXBUFFER_SAMPLES];
	int numSpeakers = 2;
	int meterLevel[256] = {};
	int meterHoldUntil[256] = {};
	uint32_t *meterImage = nullptr;
	static constexpr int DB_TABLE_SIZE = 1200;
	float dbTable[DB_TABLE_SIZE] = {};
	int voiceCount = 0;
	soundVoice_t voices[SOUND_MAX_VOICES] = {};
};

extern axSoundSystemLocal soundSystemLocal;
// Set when the device has EFX and s_useEAXReverb asked for it.
extern bool useEFXReverb;

#endif
