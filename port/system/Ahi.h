// The stand-in's ahi.device: audio allocation, voices, sounds, the audio
// mode requester and the streaming effects.
#ifndef VORN3_PORT_SYSTEM_AHI_H
#define VORN3_PORT_SYSTEM_AHI_H

#include "port/system/Exec.h"

// ahi.device: audio allocation, voices and sounds, the mode requester and
// the streaming effects. The tag numbers are the ones the wrapper library
// passes (TAG_USER + n).

namespace aos {

constexpr int32_t AHI_NO_UNIT = 255;
constexpr uint32_t AHI_DEFAULT_MODE = 0;
constexpr uint32_t AHI_INVALID_MODE = 0xFFFFFFFFu;
constexpr uint16_t AHI_SILENCE = 0xFFFF;

struct ahiRequest_t {
	ioRequest_t request;
	uint16_t version;
};

// A callback record: the function and the data it is called with.
struct hook_t {
	hook_t *next;
	hook_t *previous;
	uint32_t (*entry)(hook_t *hook, void *object, void *message);
	void *subEntry;
	void *data;
};

struct audioCtrl_t {
	void *userData;
};

// Tags of AHI_AllocAudio, AHI_ControlAudio and AHI_GetAudioAttrs.
constexpr uint32_t AHI_TAG_AUDIO_MODE = TAG_USER + 1;
constexpr uint32_t AHI_TAG_MIX_FREQUENCY = TAG_USER + 2;
constexpr uint32_t AHI_TAG_CHANNELS = TAG_USER + 3;
constexpr uint32_t AHI_TAG_SOUNDS = TAG_USER + 4;
constexpr uint32_t AHI_TAG_PLAYER_FUNCTION = TAG_USER + 6;
constexpr uint32_t AHI_TAG_PLAYER_FREQUENCY = TAG_USER + 7;
constexpr uint32_t AHI_TAG_MIN_PLAYER_FREQUENCY = TAG_USER + 8;
constexpr uint32_t AHI_TAG_MAX_PLAYER_FREQUENCY = TAG_USER + 9;
constexpr uint32_t AHI_TAG_PLAY = TAG_USER + 80;
constexpr uint32_t AHI_TAG_QUERY_MIX_FREQUENCY = TAG_USER + 84;
constexpr uint32_t AHI_TAG_QUERY_MODE_ID = TAG_USER + 100;
constexpr uint32_t AHI_TAG_BUFFER_LENGTH = TAG_USER + 122;
constexpr uint32_t AHI_TAG_REALTIME_ONLY = TAG_USER + 125;
constexpr uint32_t AHI_TAG_MAX_PLAY_SAMPLES = TAG_USER + 126;
constexpr uint32_t AHI_TAG_MODE_NAME = TAG_USER + 0x806D;
// Tags of AHI_Play.
constexpr uint32_t AHI_TAG_PLAY_BEGIN_CHANNEL = TAG_USER + 40;
constexpr uint32_t AHI_TAG_PLAY_END_CHANNEL = TAG_USER + 41;
constexpr uint32_t AHI_TAG_PLAY_FREQUENCY = TAG_USER + 50;
constexpr uint32_t AHI_TAG_PLAY_VOLUME = TAG_USER + 51;
constexpr uint32_t AHI_TAG_PLAY_PAN = TAG_USER + 52;
constexpr uint32_t AHI_TAG_PLAY_SOUND = TAG_USER + 53;
// Tags of the audio-mode requester.
constexpr uint32_t AHI_TAG_REQUEST_SCREEN = TAG_USER + 202;
constexpr uint32_t AHI_TAG_REQUEST_TITLE = TAG_USER + 222;
constexpr uint32_t AHI_TAG_REQUEST_LEFT = TAG_USER + 240;
constexpr uint32_t AHI_TAG_REQUEST_TOP = TAG_USER + 241;
constexpr uint32_t AHI_TAG_REQUEST_HEIGHT = TAG_USER + 243;
constexpr uint32_t AHI_TAG_REQUEST_FREQUENCY_GADGET = TAG_USER + 260;
constexpr uint32_t AHI_TAG_REQUEST_FILTER = TAG_USER + 270;

// Flags of the voice calls: at once, or when the playing range ends.
constexpr uint32_t AHI_IMMEDIATE = 1;
constexpr uint32_t AHI_QUEUED = 0;

// Sound kinds and sample formats.
constexpr uint32_t AHI_SOUND_STATIC = 0;
constexpr uint32_t AHI_SOUND_DYNAMIC = 1;
constexpr uint32_t AHI_MONO_8 = 0;
constexpr uint32_t AHI_MONO_16 = 1;
constexpr uint32_t AHI_STEREO_8 = 2;
constexpr uint32_t AHI_STEREO_16 = 3;

struct sampleInfo_t {
	uint32_t format;
	const void *address;
	uint32_t frames;
};

// The channel-information effect: while set, the mixer calls the hook with
// the record after each pass, the offsets of the channels filled in.
constexpr uint32_t AHI_EFFECT_CHANNEL_INFO = 5;
constexpr uint32_t AHI_EFFECT_CANCEL = 0x80000000u;

struct channelInfo_t {
	uint32_t effectType;
	hook_t *hook;
	uint16_t channels;
	uint32_t offsets[1];
};

struct audioModeRequester_t {
	uint32_t modeId;
	uint32_t mixFrequency;
};

struct ahiIFace_t : interface_t {
	audioCtrl_t *(*AHI_AllocAudio)(const tag_t *tags);
	void (*AHI_FreeAudio)(audioCtrl_t *audio);
	// 0 on success.
	uint32_t (*AHI_ControlAudio)(audioCtrl_t *audio, const tag_t *tags);
	void (*AHI_SetVol)(uint16_t channel, int32_t volume, int32_t pan, audioCtrl_t *audio, uint32_t flags);
	void (*AHI_SetFreq)(uint16_t channel, uint32_t frequency, audioCtrl_t *audio, uint32_t flags);
	void (*AHI_SetSound)(uint16_t channel, uint16_t sound, uint32_t offset, int32_t length, audioCtrl_t *audio,
		uint32_t flags);
	uint32_t (*AHI_SetEffect)(void *effect, audioCtrl_t *audio);
	uint32_t (*AHI_LoadSound)(uint16_t sound, uint32_t kind, const sampleInfo_t *info, audioCtrl_t *audio);
	void (*AHI_UnloadSound)(uint16_t sound, audioCtrl_t *audio);
	bool (*AHI_GetAudioAttrs)(uint32_t modeId, audioCtrl_t *audio, const tag_t *tags);
	audioModeRequester_t *(*AHI_AllocAudioRequest)(const tag_t *tags);
	bool (*AHI_AudioRequest)(audioModeRequester_t *request, const tag_t *tags);
	void (*AHI_FreeAudioRequest)(audioModeRequester_t *request);
	void (*AHI_Play)(audioCtrl_t *audio, const tag_t *tags);
	uint32_t (*AHI_SampleFrameSize)(uint32_t format);
};

// The entries, for a back end filling a record with its functions of the
// same names (AOS_INTERFACE).
#define AOS_AHI_ENTRIES(ENTRY) ENTRY(AHI_AllocAudio) ENTRY(AHI_FreeAudio) ENTRY(AHI_ControlAudio) ENTRY(AHI_SetVol) \
	ENTRY(AHI_SetFreq) ENTRY(AHI_SetSound) ENTRY(AHI_SetEffect) ENTRY(AHI_LoadSound) ENTRY(AHI_UnloadSound) \
	ENTRY(AHI_GetAudioAttrs) ENTRY(AHI_AllocAudioRequest) ENTRY(AHI_AudioRequest) ENTRY(AHI_FreeAudioRequest) \
	ENTRY(AHI_Play) ENTRY(AHI_SampleFrameSize)


}

#endif
