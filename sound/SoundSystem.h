#ifndef VORN3_SOUND_SOUNDSYSTEM_H
#define VORN3_SOUND_SOUNDSYSTEM_H

struct axMemInfo;

// A world of sound emitters; the one being heard is the playing world.
class axSoundWorld {
public:
	virtual ~axSoundWorld() = default;
	virtual void StopAllSounds() = 0;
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
};

extern axSoundSystem *soundSystem;

#endif
