// axAhiMixer's voices: ranges queued and repeated, volumes, frequencies,
// loaded sounds and the mix of every sample format into 16-bit stereo.
#include "port/system/AhiMixer.h"

#include <algorithm>
#include <cstring>

namespace aos {

// Turns loaded sounds into a stereo stream, one voice per channel. The setters change voices and
// sounds under the lock, and Render pulls the output: it cuts the request into blocks at the
// player calls, runs the player, has MixBlock add up the voices, then calls the
// channel-information hook. Both callbacks run with the lock released. Open must come first, as it
// sizes the voices and sounds and leaves the mixer stopped until SetPlaying.
void axAhiMixer::Open(const mixerSetup_t &setup, audioCtrl_t *owner) {
	std::lock_guard<std::mutex> guard(lock);
	voices.assign(setup.channels, voice_t());
	sounds.assign(setup.sounds, sound_t());
	audio = owner;
	player = setup.player;
	mixFrequency = setup.mixFrequency;
	// A frequency of 0 calls the player once per second.
	const uint64_t frequency = setup.playerFrequency ? setup.playerFrequency : 0x10000;
	// Mixing at 44100 with 50 calls a second (50 << 16) gives 882 frames. The minimum of 1
	// matters: a period of 0 would make Render cut empty blocks and never advance.
	playerPeriod = static_cast<uint32_t>(std::max<uint64_t>(1, (uint64_t(mixFrequency) << 16) / frequency));
	untilPlayer = 0;
	channelInfo = nullptr;
	playing = false;
}

void axAhiMixer::SetVolume(uint16_t channel, int32_t volume, int32_t pan) {
	std::lock_guard<std::mutex> guard(lock);
	if (channel < voices.size()) {
		voices[channel].volume = volume;
		voices[channel].pan = std::clamp(pan, 0, 0x10000);
	}
}

void axAhiMixer::SetFrequency(uint16_t channel, uint32_t frequency) {
	std::lock_guard<std::mutex> guard(lock);
	if (channel < voices.size()) {
		voices[channel].frequency = frequency;
	}
}

void axAhiMixer::StartRange(voice_t &voice, const range_t &range) {
	voice.current = range;
	voice.position = 0;
}

void axAhiMixer::SetSound(uint16_t channel, uint16_t sound, uint32_t offset, int32_t length, bool immediate) {
	std::lock_guard<std::mutex> guard(lock);
	if (channel >= voices.size()) {
		return;
	}
	range_t range;
	range.sound = sound;
	range.offset = offset;
	if (sound < sounds.size() && sounds[sound].loaded) {
		const uint32_t frames = sounds[sound].info.frames;
		range.offset = std::min(offset, frames);
		// Length 0 is the rest of the sound; a range never leaves it.
		const uint32_t rest = frames - range.offset;
		// In a sound of 1000 frames, offset 900 and length 500 give a range of 100 frames.
		range.length = length <= 0 ? rest : std::min<uint32_t>(length, rest);
	} else {
		range.sound = AHI_SILENCE;
	}
	voice_t &voice = voices[channel];
	// A silent voice never reaches a range end, where MixBlock picks up the queued range, so its
	// new range starts now.
	if (immediate || voice.current.sound == AHI_SILENCE) {
		StartRange(voice, range);
		voice.hasQueued = false;
	} else {
		// There is one slot: a second call before the current range ends replaces the first.
		voice.queued = range;
		voice.hasQueued = true;
	}
}

bool axAhiMixer::LoadSound(uint16_t sound, const sampleInfo_t &info) {
	std::lock_guard<std::mutex> guard(lock);
	if (sound >= sounds.size() || !info.address || info.format > AHI_STEREO_16) {
		return false;
	}
	// Only the description is copied. The samples stay with the caller and must remain readable
	// until UnloadSound.
	sounds[sound].info = info;
	sounds[sound].loaded = true;
	return true;
}

void axAhiMixer::UnloadSound(uint16_t sound) {
	std::lock_guard<std::mutex> guard(lock);
	if (sound >= sounds.size()) {
		return;
	}
	sounds[sound].loaded = false;
	// The voices let go of the sound under the lock, so MixBlock no longer reads its samples once
	// this returns.
	for (voice_t &voice : voices) {
		if (voice.current.sound == sound) {
			voice.current = range_t();
		}
		if (voice.queued.sound == sound) {
			voice.hasQueued = false;
		}
	}
}

void axAhiMixer::SetChannelInfo(channelInfo_t *effect) {
	std::lock_guard<std::mutex> guard(lock);
	channelInfo = effect;
}

void axAhiMixer::SetPlaying(bool on) {
	std::lock_guard<std::mutex> guard(lock);
	playing = on;
}

bool axAhiMixer::Playing() const {
	std::lock_guard<std::mutex> guard(lock);
	return playing;
}

uint32_t axAhiMixer::PlayerPeriod() const {
	std::lock_guard<std::mutex> guard(lock);
	return playerPeriod;
}

namespace {

// One voice's frames of a sound of the format, from the position on by the
// step, added to the left and right sums with their gains.
template <typename Sample, int channels>
uint64_t AddFrames(const void *address, uint32_t offset, uint64_t position, uint64_t step, uint32_t frames,
	int64_t left, int64_t right, int32_t *sum) {
	const Sample *samples = static_cast<const Sample *>(address);
	// Brings 8-bit samples to the 16-bit scale: 127 becomes 32512.
	constexpr int scale = sizeof(Sample) == 1 ? 256 : 1;
	for (uint32_t i = 0; i < frames; i++) {
		// The upper 32 bits are the whole frame; the fraction is dropped, so nothing is
		// interpolated between frames.
		const uint32_t frame = offset + static_cast<uint32_t>(position >> 32);
		const int32_t first = samples[frame * channels] * scale;
		const int32_t second = channels == 2 ? samples[frame * channels + 1] * scale : first;
		sum[i * 2] += static_cast<int32_t>(first * left >> 16);
		sum[i * 2 + 1] += static_cast<int32_t>(second * right >> 16);
		position += step;
	}
	return position;
}

}

void axAhiMixer::MixBlock(int16_t *stereo, uint32_t frames) {
	std::vector<int32_t> &sum = scratch;
	sum.assign(size_t(frames) * 2, 0);
	// Every voice at full volume together does not clip.
	const int64_t share = voices.empty() ? 1 : static_cast<int64_t>(voices.size());
	for (voice_t &voice : voices) {
		// Sound frames per output frame in 32.32: a voice at 22050 in a mix at 44100 steps by
		// 0x80000000, half a frame.
		const uint64_t step = mixFrequency ? (uint64_t(voice.frequency) << 32) / mixFrequency : 0;
		// Pan 0 is all left and 0x10000 all right. Volume 0x10000 at pan 0x8000 gives each side
		// 0x8000, or 0x4000 when there are two voices.
		const int64_t left = (int64_t(voice.volume) * (0x10000 - voice.pan) >> 16) / share;
		const int64_t right = (int64_t(voice.volume) * voice.pan >> 16) / share;
		uint32_t done = 0;
		while (done < frames && voice.current.sound != AHI_SILENCE && voice.current.length > 0) {
			const uint64_t end = uint64_t(voice.current.length) << 32;
			// Frames until the range ends, or the rest of the block.
			uint64_t run = frames - done;
			if (step > 0) {
				// Rounded up, so that the run's last step reaches or passes the end: a range of 4
				// frames at step 1.5 takes 3 output frames, read at 0, 1.5 and 3. At step 0 the
				// position stands still and one frame fills the block.
				run = std::min<uint64_t>(run, (end - voice.position + step - 1) / step);
			}
			const sampleInfo_t &info = sounds[voice.current.sound].info;
			int32_t *into = &sum[size_t(done) * 2];
			const uint32_t count = static_cast<uint32_t>(run);
			switch (info.format) {
			case AHI_MONO_8:
				voice.position = AddFrames<int8_t, 1>(info.address, voice.current.offset, voice.position, step, count,
					left, right, into);
				break;
			case AHI_MONO_16:
				voice.position = AddFrames<int16_t, 1>(info.address, voice.current.offset, voice.position, step,
					count, left, right, into);
				break;
			case AHI_STEREO_8:
				voice.position = AddFrames<int8_t, 2>(info.address, voice.current.offset, voice.position, step,
					count, left, right, into);
				break;
			default:
				voice.position = AddFrames<int16_t, 2>(info.address, voice.current.offset, voice.position, step,
					count, left, right, into);
				break;
			}
			done += count;
			if (voice.position >= end) {
				const uint64_t over = voice.position - end;
				if (voice.hasQueued) {
					StartRange(voice, voice.queued);
					voice.hasQueued = false;
				}
				// The overshoot carries over, so timing does not drift at range ends: the 4-frame
				// range above ends at 4.5 and the next begins at 0.5. The remainder handles a next
				// range shorter than the overshoot and keeps the position below the end, as the
				// subtraction for the run requires.
				voice.position = voice.current.length ? over % (uint64_t(voice.current.length) << 32) : 0;
			}
		}
	}
	for (size_t i = 0; i < sum.size(); i++) {
		stereo[i] = static_cast<int16_t>(std::clamp(sum[i], -32768, 32767));
	}
	if (channelInfo) {
		for (uint16_t c = 0; c < channelInfo->channels && c < voices.size(); c++) {
			// Counted from the start of the sound, not of the range. The record needs room for as
			// many offsets as its channels field states.
			channelInfo->offsets[c] = voices[c].current.offset + static_cast<uint32_t>(voices[c].position >> 32);
		}
	}
}

void axAhiMixer::Render(int16_t *stereo, uint32_t frames) {
	while (frames > 0) {
		hook_t *call = nullptr;
		channelInfo_t *info = nullptr;
		uint32_t block;
		{
			std::lock_guard<std::mutex> guard(lock);
			if (!playing) {
				std::fill(stereo, stereo + size_t(frames) * 2, int16_t(0));
				return;
			}
			if (untilPlayer == 0) {
				call = player;
				untilPlayer = playerPeriod;
			}
		}
		if (call && call->entry) {
			// std::mutex is not recursive, so a player calling SetSound with the lock held would
			// block itself.
			call->entry(call, audio, nullptr);
		}
		{
			std::lock_guard<std::mutex> guard(lock);
			// No block crosses a player call: with a period of 882, a request for 1024 frames is
			// mixed as 882 and 142, leaving 740 until the next call.
			block = std::min(frames, untilPlayer);
			MixBlock(stereo, block);
			untilPlayer -= block;
			info = channelInfo;
		}
		if (info && info->hook && info->hook->entry) {
			info->hook->entry(info->hook, audio, info);
		}
		stereo += size_t(block) * 2;
		frames -= block;
	}
}

void axAhiMixer::Play(const tag_t *tags) {
	const uint16_t channel = static_cast<uint16_t>(TagValue(tags, AHI_TAG_PLAY_BEGIN_CHANNEL, 0));
	if (const tag_t *frequency = FindTag(tags, AHI_TAG_PLAY_FREQUENCY)) {
		SetFrequency(channel, static_cast<uint32_t>(frequency->data));
	}
	SetVolume(channel, static_cast<int32_t>(TagValue(tags, AHI_TAG_PLAY_VOLUME, 0x10000)),
		static_cast<int32_t>(TagValue(tags, AHI_TAG_PLAY_PAN, 0x8000)));
	if (const tag_t *sound = FindTag(tags, AHI_TAG_PLAY_SOUND)) {
		// Comes last, so that the sound starts with its frequency and volume already set.
		SetSound(channel, static_cast<uint16_t>(sound->data), 0, 0, true);
	}
}

bool axAhiMixer::SetEffect(void *effect) {
	if (!effect) {
		return false;
	}
	const uint32_t type = *static_cast<uint32_t *>(effect);
	// The cancel bit is masked out so that setting and cancelling both match. Other effect types
	// are ignored, yet still give true.
	if ((type & ~AHI_EFFECT_CANCEL) == AHI_EFFECT_CHANNEL_INFO) {
		SetChannelInfo(type & AHI_EFFECT_CANCEL ? nullptr : static_cast<channelInfo_t *>(effect));
	}
	return true;
}

uint32_t SampleFrameBytes(uint32_t format) {
	switch (format) {
	case AHI_MONO_8:
		return 1;
	case AHI_MONO_16:
	case AHI_STEREO_8:
		return 2;
	default:
		return 4;
	}
}

void FillAudioAttributes(const tag_t *tags, uint32_t maxPlaySamples, uint32_t modeId, const char *modeName) {
	// Looked up before the loop because the length tag may stand behind the name tag it limits.
	const uint32_t bufferLength = static_cast<uint32_t>(TagValue(tags, AHI_TAG_BUFFER_LENGTH, 0));
	for (const tag_t *item = tags; item && item->tag != TAG_DONE; item++) {
		if (item->tag == AHI_TAG_MAX_PLAY_SAMPLES) {
			*reinterpret_cast<uint32_t *>(item->data) = maxPlaySamples;
		} else if (item->tag == AHI_TAG_QUERY_MODE_ID) {
			*reinterpret_cast<uint32_t *>(item->data) = modeId;
		} else if (item->tag == AHI_TAG_MODE_NAME && bufferLength > 0) {
			char *name = reinterpret_cast<char *>(item->data);
			std::strncpy(name, modeName, bufferLength - 1);
			// strncpy adds no terminator when the name fills the space: a buffer length of 8 keeps
			// at most 7 characters.
			name[bufferLength - 1] = '\0';
		}
	}
}

}
