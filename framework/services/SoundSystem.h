// axSoundSystem, axSoundWorld and axSoundEmitter, the sound interfaces,
// with the shader parameters they play with.
#ifndef VORN3_FRAMEWORK_SERVICES_SOUNDSYSTEM_H
#define VORN3_FRAMEWORK_SERVICES_SOUNDSYSTEM_H

#include <cstdint>

#include "lib/core/Str.h"
#include "lib/math/Mat3.h"
#include "lib/math/Vector.h"

class axDemoFile;
class axFile;
class axRenderWorld;
class axSoundShader;
struct axMemInfo;
struct cinFrame_t;

// Shader flags of a sound.
enum axSoundShaderFlags : int {
	SSF_PRIVATE_SOUND = 1 << 0,
	SSF_ANTI_PRIVATE_SOUND = 1 << 1,
	SSF_NO_OCCLUSION = 1 << 2,
	SSF_GLOBAL = 1 << 3,
	SSF_OMNIDIRECTIONAL = 1 << 4,
	SSF_LOOPING = 1 << 5,
	SSF_PLAY_ONCE = 1 << 6,
	SSF_UNCLAMPED = 1 << 7,
	SSF_NO_FLICKER = 1 << 8,
	SSF_NO_DUPS = 1 << 9,
};

// How a sound is heard; the non-zero values of an emitter's parameters
// override the shader's.
struct axSoundShaderParms {
	float minDistance;
	float maxDistance;
	float volume;  // dB
	float shakes;
	int soundShaderFlags;
	int soundClass;
};

// Channel 0 in an emitter operation means every channel.
constexpr int SCHANNEL_ANY = 0;
constexpr int SOUND_MAX_CLASSES = 4;

// A source of sounds placed in a sound world, known there by its index.
class axSoundEmitter {
public:
	virtual ~axSoundEmitter() = default;
	// Immediately, or once what plays has finished.
	virtual void FreeSound(bool immediate) = 0;
	// Origin in game units; parms must be given.
	virtual void UpdateEmitter(const axVec3 &origin, int listenerId, const axSoundShaderParms *parms) = 0;
	// The length in milliseconds of what started, 0 when nothing did.
	virtual int StartSound(const axSoundShader *shader, int channel, float diversity = 0.0f, int shaderFlags = 0,
		bool allowSlow = true) = 0;
	virtual void ModifySound(int channel, const axSoundShaderParms *parms) = 0;
	virtual void StopSound(int channel) = 0;
	// Fades to a level in dB over seconds.
	virtual void FadeSound(int channel, float to, float over) = 0;
	virtual bool CurrentlyPlaying() const = 0;
	// The loudness of what it plays now, for materials that follow it.
	virtual float CurrentAmplitude() = 0;
	// The emitter's index in its world; 0 is never an emitter.
	virtual int Index() const = 0;
};

// What the console's decoder overlay shows of one playing sound; times and
// lengths in 44.1 kHz samples.
struct soundDecoderInfo_t {
	axStr name;
	axStr format;
	int numChannels = 0;
	int numSamplesPerSecond = 0;
	int num44kHzSamples = 0;
	int numBytes = 0;
	bool looping = false;
	float lastVolume = 0.0f;
	int start44kHzTime = 0;
	int current44kHzTime = 0;
};

// A world of sound emitters, the sound twin of a render world; the one
// being heard is the playing world.
class axSoundWorld {
public:
	virtual ~axSoundWorld() = default;
	// Every emitter becomes free.
	virtual void ClearAllSoundEmitters() = 0;
	virtual void StopAllSounds() = 0;
	virtual axSoundEmitter *AllocSoundEmitter() = 0;
	// The emitter of the index; 0 gives none, an index outside the emitters
	// is the world's error.
	virtual axSoundEmitter *EmitterForIndex(int index) = 0;
	virtual float CurrentShakeAmplitudeForPosition(int time, const axVec3 &position) = 0;
	// Origin in game units, axis rows forward, left, up; game time in ms.
	virtual void PlaceListener(const axVec3 &origin, const axMat3 &axis, int listenerId, int gameTime,
		const axStr &areaName) = 0;
	virtual void FadeSoundClasses(int soundClass, float to, float over) = 0;
	// Plays a shader without a position (menus, consoles); channel -1 stops
	// every channel of the direct emitter and plays on channel 1.
	virtual void PlayShaderDirectly(const char *shaderName, int channel = -1) = 0;
	virtual void Pause() = 0;
	virtual void UnPause() = 0;
	virtual bool IsPaused() = 0;
	// The world's emitters and playing sounds, in a save game and back.
	virtual void WriteToSaveGame(axFile *savefile) = 0;
	virtual void ReadFromSaveGame(axFile *savefile) = 0;
	// A demo starts with the world's state and records every change made
	// through the world and its emitters; playback feeds the commands back.
	virtual void StartWritingDemo(axDemoFile *demo) = 0;
	virtual void StopWritingDemo() = 0;
	virtual void ProcessDemoCommand(axDemoFile *demo) = 0;
	// Writes the world's sound into files beside a captured video.
	virtual void AVIOpen(const char *path, const char *name) = 0;
	virtual void AVIClose() = 0;
	virtual void SetSlowmo(bool active) = 0;
	virtual void SetSlowmoSpeed(float speed) = 0;
	virtual void SetEnviroSuit(bool active) = 0;
};

// The sound system: the OpenAL device, the voices the worlds borrow, the
// sample cache and the sound clock.
class axSoundSystem {
public:
	virtual ~axSoundSystem() = default;

	virtual void Init() = 0;
	virtual void Shutdown() = 0;
	// True when mixing may start.
	virtual bool InitHW() = 0;
	// True when the hardware was up.
	virtual bool ShutdownHW() = 0;
	// Mixer updates; called from the asynchronous tic under critical section
	// 0. Both return the milliseconds spent.
	virtual int AsyncUpdate(int msec) = 0;
	virtual int AsyncUpdateWrite(int msec) = 0;
	// Silences every world while set.
	virtual void SetMute(bool mute) = 0;
	// The level meter or the waveform of the last block: 256 x 128 pixels of
	// 32-bit words in the machine's order.
	virtual cinFrame_t MeterImage(int msec, bool waveform) = 0;
	// Fills the record of the decoder after the index (start with -1) and
	// returns the index to pass next, or -1 when there are no more.
	virtual int GetSoundDecoderInfo(int index, soundDecoderInfo_t &info) = 0;
	virtual axSoundWorld *AllocSoundWorld(axRenderWorld *renderWorld) = 0;
	virtual void SetPlayingSoundWorld(axSoundWorld *world) = 0;
	// The world being heard, or null.
	virtual axSoundWorld *GetPlayingSoundWorld() = 0;
	virtual void BeginLevelLoad() = 0;
	virtual void EndLevelLoad(const char *mapName) = 0;
	virtual int AsyncMix(int soundTime, float *mixBuffer) = 0;
	// Adds the sound total to the memory report.
	virtual void PrintMemInfo(axMemInfo *info) = 0;
	// 1 with EFX, 0 without, -1 before a device was opened.
	virtual int GetEFXState() = 0;
};

extern axSoundSystem *soundSystem;

#endif
