// axAhiMixer, the voices of an allocated audio and their mix, shared by
// both back ends.
#ifndef VORN3_PORT_SYSTEM_AHIMIXER_H
#define VORN3_PORT_SYSTEM_AHIMIXER_H

#include <mutex>
#include <vector>

#include "port/system/Ahi.h"

// The voices of an allocated audio and their mix into 16-bit stereo, as
// both back ends play them. A voice plays a range of a sound, then the
// range queued behind it, and repeats the range it is on when nothing is
// queued; the silent sound plays nothing. The player function runs at the
// start of every player period, outside the mixer's lock, so that it may
// set the voices.

namespace aos {

struct mixerSetup_t {
	uint32_t channels;
	uint32_t sounds;
	uint32_t mixFrequency;
	hook_t *player;
	// Calls per second in 16.16 fixed point.
	uint32_t playerFrequency;
};

class axAhiMixer {
public:
	void Open(const mixerSetup_t &setup, audioCtrl_t *audio);

	void SetVolume(uint16_t channel, int32_t volume, int32_t pan);
	void SetFrequency(uint16_t channel, uint32_t frequency);
	void SetSound(uint16_t channel, uint16_t sound, uint32_t offset, int32_t length, bool immediate);
	bool LoadSound(uint16_t sound, const sampleInfo_t &info);
	void UnloadSound(uint16_t sound);
	// Null cancels the channel information.
	void SetChannelInfo(channelInfo_t *effect);
	void SetPlaying(bool playing);
	bool Playing() const;

	// AHI_Play's tags on their channel, and the effects the mixer knows.
	void Play(const tag_t *tags);
	bool SetEffect(void *effect);

	// Mixes frames of interleaved left and right samples; a stopped mixer
	// gives silence and runs no player.
	void Render(int16_t *stereo, uint32_t frames);
	// Frames from one player call to the next.
	uint32_t PlayerPeriod() const;

private:
	struct range_t {
		int32_t sound = AHI_SILENCE;
		uint32_t offset = 0;
		uint32_t length = 0;
	};
	struct voice_t {
		range_t current;
		range_t queued;
		bool hasQueued = false;
		// Frames into the current range, 32.32 fixed point.
		uint64_t position = 0;
		uint32_t frequency = 0;
		int32_t volume = 0;
		int32_t pan = 0;
	};
	struct sound_t {
		sampleInfo_t info{};
		bool loaded = false;
	};

	void MixBlock(int16_t *stereo, uint32_t frames);
	void StartRange(voice_t &voice, const range_t &range);

	mutable std::mutex lock;
	std::vector<voice_t> voices;
	std::vector<sound_t> sounds;
	std::vector<int32_t> scratch;
	audioCtrl_t *audio = nullptr;
	hook_t *player = nullptr;
	uint32_t mixFrequency = 0;
	uint32_t playerPeriod = 0;
	uint32_t untilPlayer = 0;
	channelInfo_t *channelInfo = nullptr;
	bool playing = false;
};

}

namespace aos {

// Bytes of one sample frame of the format.
uint32_t SampleFrameBytes(uint32_t format);
// Fills the answers AHI_GetAudioAttrs' tags ask for.
void FillAudioAttributes(const tag_t *tags, uint32_t maxPlaySamples, uint32_t modeId, const char *modeName);

}

#endif
