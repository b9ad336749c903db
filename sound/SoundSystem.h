#ifndef VORN3_SOUND_SOUNDSYSTEM_H
#define VORN3_SOUND_SOUNDSYSTEM_H

#include "lib/core/Str.h"

class axFile;
struct axMemInfo;

// A source of sounds placed in a sound world, known there by its index.
class axSoundEmitter {
public:
	virtual ~axSoundEmitter() = default;
	// The emitter's index in its world; 0 is never an emitter.
	virtual int Index() const = 0;
	// The loudness of what it plays now, for materials that follow it.
	virtual float CurrentAmplitude() = 0;
};

// What the console's decoder overlay shows of one playing sound; times and
// lengths in 44.1 kHz samples.
struct soundDecoderInfo_t {
	axStr name;
	axStr format;
	int numChannels = 0;
	int num44kHzSamples = 0;
	int numBytes = 0;
	bool looping = false;
	float lastVolume = 0.0f;
	int start44kHzTime = 0;
	int current44kHzTime = 0;
};

// A world of sound emitters; the one being heard is the playing world.
class axSoundWorld {
public:
	virtual ~axSoundWorld() = default;
	// The emitter of the index; 0 gives none, an index beyond the emitters
	// is the world's error.
	virtual axSoundEmitter *EmitterForIndex(int index) = 0;
	virtual void StopAllSounds() = 0;
	// The world's emitters and playing sounds, in a save game and back.
	virtual void WriteToSaveGame(axFile *savefile) = 0;
	virtual void ReadFromSaveGame(axFile *savefile) = 0;
	// Plays a sound shader at the listener, without an emitter; a world that
	// mixes nothing plays nothing.
	virtual void PlayShaderDirectly(const char *, int) {}
};

// The sound system: its start, stop and the mixer updates of the asynchronous tic.
class axSoundSystem {
public:
	virtual ~axSoundSystem() = default;

	virtual void Init() = 0;
	virtual void Shutdown() = 0;
	// Mixer updates; called from the asynchronous tic under critical section 0.
	virtual void AsyncUpdate(int msec) = 0;
	virtual void AsyncUpdateWrite(int msec) = 0;
	// The world being heard, or null.
	virtual axSoundWorld *GetPlayingSoundWorld() = 0;
	// Adds the sound total to the memory report.
	virtual void PrintMemInfo(axMemInfo *info) = 0;
	// Silences every world while set.
	virtual void SetMute(bool mute) = 0;
	virtual bool IsMuted() const = 0;
	// Fills the record of the decoder at the index (start with 0) and returns
	// the index to pass next, or -1 when there are no more.
	virtual int GetSoundDecoderInfo(int index, soundDecoderInfo_t &info) = 0;
};

extern axSoundSystem *soundSystem;

#endif
