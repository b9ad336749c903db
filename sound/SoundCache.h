// axSoundSample, one cached sound file, and axSoundCache, the cache.
#ifndef VORN3_SOUND_SOUNDCACHE_H
#define VORN3_SOUND_SOUNDCACHE_H

#include <cstdint>

#include "lib/core/BlockPool.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"

struct axMemInfo;

// Sound time to milliseconds, at 44 samples to the millisecond.
inline int SoundSamplesToMs(int samples) {
	return samples / 44;
}

// One sound file as the cache holds it: an OpenAL buffer, or its data in the
// sample memory pool.
class axSoundSample {
public:
	axSoundSample() = default;
	~axSoundSample() { Purge(); }
	axSoundSample(const axSoundSample &) = delete;
	axSoundSample &operator=(const axSoundSample &) = delete;

	void Load();
	void Reload(bool force);
	void Purge();
	// The built-in tone played for missing and unusable files.
	void MakeDefault();
	// The time stamp of the file the name finds (as ".ogg" or ".mp3" too), -1 none.
	int32_t FileTimestamp() const;
	// Length in 44.1 kHz sample values.
	int Length44k() const { return sampleRate == 11025 ? sampleCount * 4 : sampleRate == 22050 ? sampleCount * 2 : sampleCount; }
	// A pointer into the data at a byte offset, at most 163840 bytes of it.
	bool FetchData(int offset, const uint8_t *&data, int &position, int &size) const;

	axStr name;
	int32_t timestamp = 0;
	uint16_t formatTag = 0;
	uint16_t channels = 0;
	uint32_t sampleRate = 0;
	uint32_t avgBytesPerSecond = 0;
	uint16_t blockAlign = 0;
	uint16_t bitsPerSample = 0;
	uint16_t extraSize = 0;
	// 16-bit values over all channels.
	int32_t sampleCount = 0;
	int32_t dataBytes = 0;
	uint8_t *nonCacheData = nullptr;
	int16_t *amplitudeBlocks = nullptr;
	uint32_t alBuffer = 0;
	bool inALBuffer = false;
	bool isDefault = false;
	bool loadOnDemand = false;
	bool isPurged = false;
	bool usedThisLevel = false;

private:
	void HalveRate();
	bool GenerateBuffer();
	void BuildAmplitudeBlocks(const int16_t *pcm);
	void UploadPCM();
	void DecodeAtLoad();
};

// Every sample the program asked for by file name; entries keep their index
// for the cache's lifetime.
class axSoundCache {
public:
	axSoundCache();
	~axSoundCache();
	axSoundCache(const axSoundCache &) = delete;
	axSoundCache &operator=(const axSoundCache &) = delete;

	// Never null: a missing file gives the default tone.
	axSoundSample *FindSample(const char *name, bool onDemand);
	axSoundSample *SampleByIndex(int index) const;
	int NumSamples() const { return samples.Num(); }
	void BeginLevelLoad();
	void EndLevelLoad();
	void ReloadSamples(bool force);
	void WriteMemoryReport(axMemInfo *info) const;

private:
	bool insideLevelLoad = false;
	axList<axSoundSample *> samples;
};

// The pool that holds every sample's data.
extern axBlockPool soundCacheAllocator;

#endif
