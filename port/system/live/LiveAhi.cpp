// The live ahi.device: SDL's audio device running the mixer and the player
// function.
#include <SDL.h>

#include <cstdlib>

#include "port/system/AhiMixer.h"
#include "port/system/live/LiveState.h"

namespace aos::live {

namespace {

// SDL's one audio device: its callback runs the mixer, and with it the
// player function every rate / 50 frames.
struct liveAudio_t : audioCtrl_t {
	// AHI_AllocAudio opens it before SDL learns of the callback, so Render finds it set up at its
	// first call.
	axAhiMixer mixer;
	// The rate asked for, kept to answer AHI_TAG_QUERY_MIX_FREQUENCY. It is also the rate the
	// mixer works at, whatever the hardware runs at.
	uint32_t mixFrequency = 0;
};

// Frames for one callback: 1024 at 44100 Hz are about 23 ms of sound.
constexpr uint32_t PLAY_SAMPLES = 1024;

// Null while the device is free. AHI_AllocAudio sets it only once SDL has opened, and fails as
// long as it is set; both ways of closing clear it.
liveAudio_t *openAudio;

// Runs on SDL's audio thread. The length is in bytes and a stereo frame of 16-bit samples takes
// four, so 4096 bytes ask the mixer for 1024 frames.
void Callback(void *userData, Uint8 *stream, int length) {
	static_cast<liveAudio_t *>(userData)->mixer.Render(reinterpret_cast<int16_t *>(stream), static_cast<uint32_t>(length / 4));
}

// The device is stopped when the program ends, whatever it left open.
void CloseAtExit() {
	// Null when AHI_FreeAudio has already closed the device, so SDL is not closed twice. The
	// control itself is not deleted here.
	if (openAudio) {
		SDL_CloseAudio();
		openAudio = nullptr;
	}
}

// The cast holds because AHI_AllocAudio makes its controls as liveAudio_t. A null control gives a
// null mixer, which turns the calls below into no-ops or into their failure code.
axAhiMixer *Mixer(audioCtrl_t *control) {
	return control ? &static_cast<liveAudio_t *>(control)->mixer : nullptr;
}

audioCtrl_t *AHI_AllocAudio(const tag_t *tags) {
	// SDL's audio part is started only if nobody has started it yet, and it stays up after
	// AHI_FreeAudio.
	if (openAudio || (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)) {
		return nullptr;
	}
	liveAudio_t *audio = new liveAudio_t;
	audio->mixFrequency = static_cast<uint32_t>(TagValue(tags, AHI_TAG_MIX_FREQUENCY, 44100));
	SDL_AudioSpec desired{};
	desired.freq = static_cast<int>(audio->mixFrequency);
	desired.format = AUDIO_S16SYS;
	desired.channels = 2;
	desired.samples = PLAY_SAMPLES;
	desired.callback = Callback;
	desired.userdata = audio;
	mixerSetup_t setup;
	setup.channels = static_cast<uint32_t>(TagValue(tags, AHI_TAG_CHANNELS, 1));
	setup.sounds = static_cast<uint32_t>(TagValue(tags, AHI_TAG_SOUNDS, 1));
	setup.mixFrequency = audio->mixFrequency;
	setup.player = reinterpret_cast<hook_t *>(TagValue(tags, AHI_TAG_PLAYER_FUNCTION, 0));
	// The frequency is 16.16 fixed point, so 50 << 16 stands for 50 calls a second.
	setup.playerFrequency = static_cast<uint32_t>(TagValue(tags, AHI_TAG_PLAYER_FREQUENCY, 50 << 16));
	// The mixer must be ready before SDL_OpenAudio, which hands it to the callback. SDL opens
	// paused, so nothing sounds until AHI_TAG_PLAY.
	audio->mixer.Open(setup, audio);
	// With no place for an obtained format, SDL converts to the hardware's itself, and the
	// callback can rely on 16-bit stereo at the rate asked for.
	if (SDL_OpenAudio(&desired, nullptr) != 0) {
		delete audio;
		return nullptr;
	}
	// The device may be opened and freed many times, but the exit handler is registered once.
	static bool registered = false;
	if (!registered) {
		registered = true;
		std::atexit(CloseAtExit);
	}
	openAudio = audio;
	return audio;
}

void AHI_FreeAudio(audioCtrl_t *control) {
	// Only the control that is open now is accepted; null or another pointer is ignored and not
	// touched.
	if (!control || control != openAudio) {
		return;
	}
	// Closing ends the callback, which uses the control as its user data, so it has to come before
	// the delete.
	SDL_CloseAudio();
	openAudio = nullptr;
	delete static_cast<liveAudio_t *>(control);
}

uint32_t AHI_ControlAudio(audioCtrl_t *control, const tag_t *tags) {
	liveAudio_t *audio = static_cast<liveAudio_t *>(control);
	if (!audio) {
		return 1;
	}
	// The tags are carried out in their order up to TAG_DONE; a tag not handled below is skipped,
	// and a null list does nothing.
	for (const tag_t *item = tags; item && item->tag != TAG_DONE; item++) {
		if (item->tag == AHI_TAG_PLAY) {
			audio->mixer.SetPlaying(item->data != 0);
			// SDL's argument is the reverse of the tag's: 0 plays and 1 pauses.
			SDL_PauseAudio(item->data ? 0 : 1);
			// A callback under way ends before stopping returns.
			SDL_LockAudio();
			SDL_UnlockAudio();
		} else if (item->tag == AHI_TAG_QUERY_MIX_FREQUENCY) {
			*reinterpret_cast<uint32_t *>(item->data) = audio->mixFrequency;
		}
	}
	return 0;
}

void AHI_SetVol(uint16_t channel, int32_t volume, int32_t pan, audioCtrl_t *control, uint32_t) {
	if (axAhiMixer *mixer = Mixer(control)) {
		mixer->SetVolume(channel, volume, pan);
	}
}

void AHI_SetFreq(uint16_t channel, uint32_t frequency, audioCtrl_t *control, uint32_t) {
	if (axAhiMixer *mixer = Mixer(control)) {
		mixer->SetFrequency(channel, frequency);
	}
}

void AHI_SetSound(uint16_t channel, uint16_t sound, uint32_t offset, int32_t length, audioCtrl_t *control, uint32_t flags) {
	if (axAhiMixer *mixer = Mixer(control)) {
		mixer->SetSound(channel, sound, offset, length, flags & AHI_IMMEDIATE);
	}
}

uint32_t AHI_SetEffect(void *effect, audioCtrl_t *control) {
	axAhiMixer *mixer = Mixer(control);
	// 0 is success. A null control and a refusal by the mixer both give 1.
	return mixer && mixer->SetEffect(effect) ? 0 : 1;
}

uint32_t AHI_LoadSound(uint16_t sound, uint32_t, const sampleInfo_t *info, audioCtrl_t *control) {
	axAhiMixer *mixer = Mixer(control);
	return mixer && info && mixer->LoadSound(sound, *info) ? 0 : 1;
}

void AHI_UnloadSound(uint16_t sound, audioCtrl_t *control) {
	if (axAhiMixer *mixer = Mixer(control)) {
		mixer->UnloadSound(sound);
	}
}

bool AHI_GetAudioAttrs(uint32_t, audioCtrl_t *, const tag_t *tags) {
	char name[64];
	// SDL gives no name while its audio part is not started; the plain name below then stands in.
	const char *driver = SDL_AudioDriverName(name, sizeof(name));
	FillAudioAttributes(tags, PLAY_SAMPLES, AHI_DEFAULT_MODE, driver ? driver : "SDL");
	return true;
}

audioModeRequester_t *AHI_AllocAudioRequest(const tag_t *) {
	return new audioModeRequester_t{};
}

// The requester chooses AHI's default mode without asking.
bool AHI_AudioRequest(audioModeRequester_t *request, const tag_t *) {
	request->modeId = AHI_DEFAULT_MODE;
	request->mixFrequency = 44100;
	return true;
}

void AHI_FreeAudioRequest(audioModeRequester_t *request) {
	delete request;
}

uint32_t AHI_SampleFrameSize(uint32_t format) {
	return SampleFrameBytes(format);
}

void AHI_Play(audioCtrl_t *control, const tag_t *tags) {
	if (axAhiMixer *mixer = Mixer(control)) {
		mixer->Play(tags);
	}
}

}

// The macro fills the record with the functions above by their names, so a function must keep the
// name its entry has in the list.
ahiIFace_t ahiInterface = AOS_INTERFACE(ahiIFace_t, AOS_AHI_ENTRIES);

}
