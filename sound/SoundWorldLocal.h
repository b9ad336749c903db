// axSoundWorldLocal, axSoundEmitterLocal and axSoundChannel, the world's
// sounds, with the demo commands and the sound clock.
#ifndef VORN3_SOUND_SOUNDWORLDLOCAL_H
#define VORN3_SOUND_SOUNDWORLDLOCAL_H

#include <cstdint>

#include "framework/DemoFile.h"
#include "lib/core/List.h"
#include "sound/SoundFX.h"
#include "framework/services/SoundSystem.h"
#include "sound/SoundTravel.h"

class axDemoFile;
class axSampleDecoder;
class axSoundSample;
class axSoundWorldLocal;

constexpr int SOUND_MAX_CHANNELS = 8;
// The mix block: the lead time of starts and fades and the unit of the output.
constexpr int MIXBUFFER_SAMPLES = 8192;
constexpr int SOUND_MAX_SPEAKERS = 6;

// The demo's record kind of sound commands, and the commands.
constexpr int DEMO_RECORD_SOUND = DS_SOUND;
enum axSoundDemoCommand {
	SCMD_STATE = 0,
	SCMD_PLACE_LISTENER = 1,
	SCMD_ALLOC_EMITTER = 2,
	SCMD_FREE = 3,
	SCMD_UPDATE = 4,
	SCMD_START = 5,
	SCMD_MODIFY = 6,
	SCMD_STOP = 7,
	SCMD_FADE = 8,
};

// Sound times run round the 32-bit clock: moved with wrapping arithmetic,
// as the target's integers do, whatever times a save or demo brings.
inline int SoundTimeAdd(int a, int b) {
	return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int SoundTimeSub(int a, int b) {
	return static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// A level that moves linearly between two sound times, in dB.
struct axSoundFade {
	int fadeStart44kHz = 0;
	int fadeEnd44kHz = 0;
	float fadeStartVolume = 0.0f;
	float fadeEndVolume = 0.0f;

	void Clear() { *this = axSoundFade(); }
	float FadeDbAt44kHz(int time) const;
	// Starts a fade from the level at start; false when the same fade runs.
	bool Start(float to, int start, int length);
};

// One playing sound of an emitter.
class axSoundChannel {
public:
	void Start();
	void Stop();
	void ClearChannel();
	void ReleaseSource();
	// Values (two per frame of a stereo sample) from an offset; silence
	// before the start and after the end of a sound that does not loop.
	void GatherSamples(int offset, int count, float *dest) const;

	bool active = false;
	int startTime44k = 0;
	int gameStartTime44k = 0;
	axSoundShaderParms parms = {};
	axSoundSample *startSample = nullptr;
	int channelId = 0;
	const axSoundShader *shader = nullptr;
	axSampleDecoder *decoder = nullptr;
	float diversity = 0.0f;
	float lastGain = 0.0f;
	float lastSpeakerGains[SOUND_MAX_SPEAKERS] = {};
	axSoundFade fade;
	bool restart = false;
	uint32_t source = 0;
	int streamPosition = 0;
	uint32_t streamBuffers[3] = {};
	uint32_t retiredBuffers[3] = {};
	bool stopped = false;
	bool pausedByWorld = false;
	bool noSlowMotion = false;
};

// Where a channel's slowed sound has got to: half-rate sample positions with
// a fraction, and the low-pass that smooths the stretched values.
class axSlowMotionChannel {
public:
	void Reset() { *this = axSlowMotionChannel(); }
	// count values of a mono channel at a sound-time offset, stretched by the
	// playing world's slow-motion speed.
	void GatherSamples(const axSoundChannel &channel, int offset, int count, float *dest);

	bool active = false;
	int newSample = 0;
	float newFraction = 0.0f;
	int newOffset = -10000;
	int currentSample = 0;
	float currentFraction = 0.0f;
	int currentOffset = -10000;
	SoundFX_LowpassFast lowpass;
	// The filter's last two inputs and outputs, carried between blocks.
	float history[4] = {};
};

enum axEmitterFreeState { EMITTER_ALIVE = 0, EMITTER_FINISHING = 1, EMITTER_FREE = 2 };

class axSoundEmitterLocal : public axSoundEmitter {
public:
	axSoundEmitterLocal();
	~axSoundEmitterLocal() override;

	void FreeSound(bool immediate) override;
	void UpdateEmitter(const axVec3 &origin, int listenerId, const axSoundShaderParms *parms) override;
	int StartSound(const axSoundShader *shader, int channel, float diversity = 0.0f, int shaderFlags = 0,
		bool allowSlow = true) override;
	void ModifySound(int channel, const axSoundShaderParms *parms) override;
	void StopSound(int channel) override;
	void FadeSound(int channel, float to, float over) override;
	bool CurrentlyPlaying() const override { return playing; }
	float CurrentAmplitude() override;
	int Index() const override { return index; }

	void Clear();
	void CheckFinished(int time);
	void LocateEmitter(const axVec3 &listenerPosition, int listenerArea, axRenderWorld *renderWorld);
	void PauseSources();
	void ResumeSources();
	// Writes the command's head (record kind, code, emitter index) into the
	// world's demo and returns it; null when no demo is written.
	axDemoFile *DemoCommand(int code) const;

	static void MergeParms(const axSoundShaderParms &base, const axSoundShaderParms *overrides,
		axSoundShaderParms &out);

	axSoundWorldLocal *world = nullptr;
	int index = 0;
	int freeState = EMITTER_FREE;
	axVec3 origin;
	int listenerId = 0;
	axSoundShaderParms parms = {};
	soundLocation_t location = {};
	bool playing = false;
	bool hasShakes = false;
	axSoundChannel channels[SOUND_MAX_CHANNELS];
	axSlowMotionChannel slowChannels[SOUND_MAX_CHANNELS];
	int amplitudeTime = 0;
	float amplitude = 0.0f;
};

class axSoundWorldLocal : public axSoundWorld {
public:
	axSoundWorldLocal();
	~axSoundWorldLocal() override;

	void ClearAllSoundEmitters() override;
	void StopAllSounds() override;
	axSoundEmitter *AllocSoundEmitter() override;
	axSoundEmitter *EmitterForIndex(int index) override;
	float CurrentShakeAmplitudeForPosition(int time, const axVec3 &position) override;
	void PlaceListener(const axVec3 &origin, const axMat3 &axis, int listenerId, int gameTime,
		const axStr &areaName) override;
	void FadeSoundClasses(int soundClass, float to, float over) override;
	void PlayShaderDirectly(const char *shaderName, int channel = -1) override;
	void Pause() override;
	void UnPause() override;
	bool IsPaused() override { return pauseTime44k >= 0; }
	void WriteToSaveGame(axFile *savefile) override;
	// A damaged or forged file raises the world's error.
	void ReadFromSaveGame(axFile *savefile) override;
	void StartWritingDemo(axDemoFile *demo) override;
	void StopWritingDemo() override;
	void ProcessDemoCommand(axDemoFile *demo) override;
	static void WriteToSaveGameSoundChannel(axFile *file, const axSoundChannel &channel);
	static void ReadFromSaveGameSoundChannel(axFile *file, axSoundChannel &channel);
	static void WriteToSaveGameSoundShaderParms(axFile *file, const axSoundShaderParms &parms);
	static void ReadFromSaveGameSoundShaderParms(axFile *file, axSoundShaderParms &parms);
	void SetSlowmo(bool active) override { slowMotion = active; }
	void SetSlowmoSpeed(float speed) override { slowMotionSpeed = speed; }
	void SetEnviroSuit(bool active) override { suitFilterOn = active; }

	void Init(axRenderWorld *renderWorld);
	axSoundEmitterLocal *TakeEmitter();
	void ForegroundPass(int soundTime);
	float MeasureAmplitude(axSoundEmitterLocal *emitter, int time, const axVec3 *position, int channel,
		bool shakesOnly) const;
	// Moves the start of every active channel by the offset (sound time);
	// with the game time of the last placement given, only of those of the
	// world's emitters (not the direct one) that started before it.
	void ShiftStartTimes(int offset, int placedGameTime44k = -1);
	// Moves every time of the world by the offset: the sound clock wrapped.
	void ShiftSoundTime(int offset);
	// Capture of the world's sound beside a video, into files below the path.
	void AVIOpen(const char *path, const char *name) override;
	void AVIClose() override;
	bool IsCapturing() const { return captureFiles[0] != nullptr; }
	// Where starts and fades begin: one mix block past the capture or the clock.
	int LeadStartTime() const;
	// One mix block of capture at captureTime44k, every channel mixed in software.
	void WriteCaptureBlock();

	// Brings the channels onto OpenAL sources for the block at the time.
	void OutputPass(int soundTime, int numSpeakers, float *mixBuffer);
	// Channels that reached OpenAL or the software mixer in the last pass.
	int ActiveChannels() const { return activeChannels; }

	axRenderWorld *renderWorld = nullptr;
	// Every change is recorded into it while a demo is written.
	axDemoFile *demoWriter = nullptr;
	axMat3 listenerAxis;
	axVec3 listenerPosition;
	int listenerId = 0;
	axVec3 listenerOrigin;
	int listenerArea = 0;
	axStr listenerAreaName;
	uint32_t reverbEffect = 0;
	uint32_t reverbSlot = 0;
	bool filtersCreated = false;
	uint32_t suitDirectFilter = 0;
	uint32_t suitSendFilter = 0;
	float reverbSlotGain = 1.0f;
	int gameTimeMs = 0;
	int gameTime44k = 0;
	// The sound time of the last placement of the listener.
	int placedTime44k = 0;
	int pauseTime44k = -1;
	int captureTime44k = 0;
	axFile *captureFiles[SOUND_MAX_SPEAKERS] = {};
	axStr captureDirectory;
	axStr captureName;
	int captureSpeakers = 2;
	axList<axSoundEmitterLocal *> emitters;
	axSoundFade classFades[SOUND_MAX_CLASSES];
	axSoundEmitterLocal *directEmitter = nullptr;
	bool slowMotion = false;
	float slowMotionSpeed = 0.0f;
	bool suitFilterOn = false;

private:
	void DrawEmitter(axSoundEmitterLocal *emitter);
	void JoinCaptureFiles();
	void OutputChannel(axSoundEmitterLocal *emitter, axSoundChannel &channel, int soundTime, int numSpeakers,
		float *mixBuffer);
	void OutputToOpenAL(axSoundChannel &channel, const axVec3 &position,
		bool relative, float gain);
	void OutputToMixBuffer(axSoundChannel &channel, axSlowMotionChannel &slow, int soundTime, int numSpeakers,
		float *mixBuffer, const axVec3 &position, bool relative, float gain, float distanceFactor);
	void StreamChannel(axSoundChannel &channel);
	void QueueBuffers(axSoundChannel &channel);

	int activeChannels = 0;
};

#endif
