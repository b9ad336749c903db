// The recording ahi.device: its calls noted, the mixer run on request and
// the requester answered by script.
#include <atomic>
#include <cstring>
#include <set>
#include <thread>

#include "port/system/record/RecordState.h"

namespace aos::record {

namespace {

// Shared by the test's thread and the player thread. mixedLock covers appending to mixed and
// clearing it in ClearMixed, and stopPlayer is atomic because the player loop polls it before each
// period. The set audios holds the allocations not yet freed, while current is the one the tick
// functions drive.
struct ahiState_t {
	ahiScript_t script;
	std::set<audio_t *> audios;
	audio_t *current = nullptr;
	std::mutex mixedLock;
	std::vector<int16_t> mixed;
	std::thread player;
	std::atomic<bool> stopPlayer{false};
	std::vector<std::unique_ptr<audioModeRequester_t>> requesters;
};

ahiState_t &State() {
	static ahiState_t state;
	return state;
}

// Each frame is two 16-bit values, so 960 frames append 1920 entries. The mixing is done into a
// local block and the lock is taken only for the append, so it is not held while the mixer runs.
void Render(audio_t *audio, uint32_t frames) {
	std::vector<int16_t> block(size_t(frames) * 2);
	audio->mixer.Render(block.data(), frames);
	std::lock_guard<std::mutex> guard(State().mixedLock);
	State().mixed.insert(State().mixed.end(), block.begin(), block.end());
}

// A thread whose loop has already ended stays joinable until it is joined, so this is needed even
// after the audio stopped by itself. With no thread started it does nothing, so repeated calls do
// no harm.
void JoinPlayer() {
	ahiState_t &state = State();
	if (state.player.joinable()) {
		state.stopPlayer = true;
		state.player.join();
	}
}

// Flattens a list into tag, data, tag, data, so two tags give four numbers. A null list gives
// none.
std::vector<int64_t> TagArgs(const tag_t *tags) {
	std::vector<int64_t> args;
	for (const tag_t *item = tags; item && item->tag != TAG_DONE; item++) {
		args.push_back(item->tag);
		args.push_back(static_cast<int64_t>(item->data));
	}
	return args;
}

audioCtrl_t *AHI_AllocAudio(const tag_t *tags) {
	// Note records the call and returns true when a test wants it to fail, so refused attempts
	// show up in the record too.
	if (Note("AHI_AllocAudio", {}, tags)) {
		return nullptr;
	}
	audio_t *audio = new audio_t{};
	mixerSetup_t setup;
	setup.channels = static_cast<uint32_t>(TagValue(tags, AHI_TAG_CHANNELS, 1));
	setup.sounds = static_cast<uint32_t>(TagValue(tags, AHI_TAG_SOUNDS, 1));
	setup.mixFrequency = static_cast<uint32_t>(TagValue(tags, AHI_TAG_MIX_FREQUENCY, State().script.mixFrequency));
	setup.player = reinterpret_cast<hook_t *>(TagValue(tags, AHI_TAG_PLAYER_FUNCTION, 0));
	// The rate is fixed point with 16 fraction bits: the default 50 << 16 is 3276800, meaning 50
	// periods a second.
	setup.playerFrequency = static_cast<uint32_t>(TagValue(tags, AHI_TAG_PLAYER_FREQUENCY, 50 << 16));
	audio->mixer.Open(setup, audio);
	State().audios.insert(audio);
	// The newest allocation takes over as the one RunPlayerTicks and StartPlayerThread drive;
	// older ones stay in the set until they are freed.
	State().current = audio;
	Opened("audio", 1);
	return audio;
}

void AHI_FreeAudio(audioCtrl_t *control) {
	Note("AHI_FreeAudio", {Address(control)});
	audio_t *audio = static_cast<audio_t *>(control);
	// A null, foreign or already freed control is noted but goes no further, which prevents a
	// second delete.
	if (!State().audios.count(audio)) {
		return;
	}
	// The player thread renders through a raw pointer, so it is joined before the delete below.
	// Afterwards nothing is current, even if older allocations remain, and RunPlayerTicks does
	// nothing until the next AHI_AllocAudio.
	if (State().current == audio) {
		JoinPlayer();
		State().current = nullptr;
	}
	State().audios.erase(audio);
	Opened("audio", -1);
	delete audio;
}

uint32_t AHI_ControlAudio(audioCtrl_t *control, const tag_t *tags) {
	if (Note("AHI_ControlAudio", {}, tags) || !control) {
		return 1;
	}
	audio_t *audio = static_cast<audio_t *>(control);
	// Tags take effect in list order. A query tag carries the address its answer is written to,
	// and tags not handled here are only recorded.
	for (const tag_t *item = tags; item && item->tag != TAG_DONE; item++) {
		if (item->tag == AHI_TAG_PLAY) {
			// Zero stops and anything else starts. Stopping also lets the player thread's loop
			// end, though the thread still has to be joined.
			audio->mixer.SetPlaying(item->data != 0);
		} else if (item->tag == AHI_TAG_QUERY_MIX_FREQUENCY) {
			*reinterpret_cast<uint32_t *>(item->data) = State().script.mixFrequency;
		}
	}
	return 0;
}

void AHI_SetVol(uint16_t channel, int32_t volume, int32_t pan, audioCtrl_t *control, uint32_t flags) {
	Note("AHI_SetVol", {channel, volume, pan, flags});
	if (control) {
		static_cast<audio_t *>(control)->mixer.SetVolume(channel, volume, pan);
	}
}

void AHI_SetFreq(uint16_t channel, uint32_t frequency, audioCtrl_t *control, uint32_t flags) {
	Note("AHI_SetFreq", {channel, frequency, flags});
	if (control) {
		static_cast<audio_t *>(control)->mixer.SetFrequency(channel, frequency);
	}
}

void AHI_SetSound(uint16_t channel, uint16_t sound, uint32_t offset, int32_t length, audioCtrl_t *control, uint32_t flags) {
	Note("AHI_SetSound", {channel, sound, offset, length, flags});
	if (control) {
		// Only the immediate bit reaches the mixer; the other flags are just recorded.
		static_cast<audio_t *>(control)->mixer.SetSound(channel, sound, offset, length, flags & AHI_IMMEDIATE);
	}
}

uint32_t AHI_SetEffect(void *effect, audioCtrl_t *control) {
	// The first 32-bit word of an effect is its type, read here so that the record can tell
	// effects apart; a null effect is noted as 0.
	const uint32_t type = effect ? *static_cast<uint32_t *>(effect) : 0;
	if (Note("AHI_SetEffect", {type}) || !control) {
		return 1;
	}
	return static_cast<audio_t *>(control)->mixer.SetEffect(effect) ? 0 : 1;
}

uint32_t AHI_LoadSound(uint16_t sound, uint32_t kind, const sampleInfo_t *info, audioCtrl_t *control) {
	// The order matters: the call is noted first, then a null control is refused before the mixer
	// is reached through it. info is read for the note, so it must not be null even when the call
	// is set to fail.
	if (Note("AHI_LoadSound", {sound, kind, info->format, info->frames}) || !control ||
		!static_cast<audio_t *>(control)->mixer.LoadSound(sound, *info)) {
		return 1;
	}
	Opened("sound", 1);
	return 0;
}

void AHI_UnloadSound(uint16_t sound, audioCtrl_t *control) {
	Note("AHI_UnloadSound", {sound});
	if (control) {
		static_cast<audio_t *>(control)->mixer.UnloadSound(sound);
		Opened("sound", -1);
	}
}

bool AHI_GetAudioAttrs(uint32_t modeId, audioCtrl_t *, const tag_t *tags) {
	if (Note("AHI_GetAudioAttrs", {modeId}, tags)) {
		return false;
	}
	// The answers come from the script whichever mode is asked about; modeId is only recorded.
	const ahiScript_t &script = State().script;
	FillAudioAttributes(tags, script.maxPlaySamples, script.modeId, script.modeName.c_str());
	return true;
}

audioModeRequester_t *AHI_AllocAudioRequest(const tag_t *tags) {
	if (Note("AHI_AllocAudioRequest", {}, tags)) {
		return nullptr;
	}
	// Each requester has its own heap block, so the pointer handed out stays good when the vector
	// grows or other entries are erased.
	State().requesters.push_back(std::make_unique<audioModeRequester_t>());
	Opened("audio-mode requester", 1);
	return State().requesters.back().get();
}

bool AHI_AudioRequest(audioModeRequester_t *request, const tag_t *tags) {
	// The filter is a tag list nested inside the tags, so it is flattened into the arguments for a
	// test to read as plain numbers.
	const tag_t *filter = reinterpret_cast<const tag_t *>(TagValue(tags, AHI_TAG_REQUEST_FILTER, 0));
	Note("AHI_AudioRequest", TagArgs(filter), tags);
	const audioModeScript_t &script = AudioModeRequester();
	// A refusal is set through AudioModeRequester, not through the result of Note. It leaves the
	// request as it was and sets the code that IoErr then returns.
	if (!script.choose) {
		SetIoErr(script.ioErr);
		return false;
	}
	request->modeId = script.modeId;
	request->mixFrequency = script.mixFrequency;
	return true;
}

void AHI_FreeAudioRequest(audioModeRequester_t *request) {
	Note("AHI_FreeAudioRequest", {Address(request)});
	auto &requesters = State().requesters;
	for (auto it = requesters.begin(); it != requesters.end(); ++it) {
		if (it->get() == request) {
			requesters.erase(it);
			Opened("audio-mode requester", -1);
			return;
		}
	}
}

void AHI_Play(audioCtrl_t *control, const tag_t *tags) {
	Note("AHI_Play", {}, tags);
	if (control) {
		static_cast<audio_t *>(control)->mixer.Play(tags);
	}
}

uint32_t AHI_SampleFrameSize(uint32_t format) {
	Note("AHI_SampleFrameSize", {format});
	return SampleFrameBytes(format);
}

}

ahiIFace_t ahiInterface = AOS_INTERFACE(ahiIFace_t, AOS_AHI_ENTRIES);

ahiScript_t &Ahi() {
	return State().script;
}

void RunPlayerTicks(int ticks) {
	audio_t *audio = State().current;
	if (!audio) {
		return;
	}
	// Runs on the caller's thread and, unlike the player thread, does not look at Playing. The
	// period length is asked for on every turn, so a changed rate counts from the next period.
	for (int i = 0; i < ticks; i++) {
		Render(audio, audio->mixer.PlayerPeriod());
	}
}

void StartPlayerThread() {
	ahiState_t &state = State();
	audio_t *audio = state.current;
	// Assigning to a std::thread that is still joinable ends the program. A player that ran out by
	// itself therefore blocks a new start until StopPlayerThread has joined it.
	if (!audio || state.player.joinable()) {
		return;
	}
	// JoinPlayer leaves the flag set, so it must be cleared before the thread starts or the new
	// loop would end at once.
	state.stopPlayer = false;
	state.player = std::thread([audio] {
		while (!State().stopPlayer && audio->mixer.Playing()) {
			Render(audio, audio->mixer.PlayerPeriod());
		}
	});
}

void StopPlayerThread() {
	JoinPlayer();
}

// The reference is to the live buffer, not a copy, so later periods and ClearMixed show through
// it.
const std::vector<int16_t> &Mixed() {
	return State().mixed;
}

void ClearMixed() {
	std::lock_guard<std::mutex> guard(State().mixedLock);
	State().mixed.clear();
}

void ResetAhi() {
	ahiState_t &state = State();
	// The thread must be gone before the audios it may be rendering are deleted and the buffer is
	// cleared without the lock.
	JoinPlayer();
	for (audio_t *audio : state.audios) {
		delete audio;
	}
	state.audios.clear();
	state.current = nullptr;
	state.mixed.clear();
	state.requesters.clear();
	state.script = ahiScript_t();
}

}
