// The module engine: the audio mode, the sound device, four channels and
// the player function AHI calls 50 times a second.
#include "port/vitreo/AhiEngine.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "port/vitreo/LibState.h"

namespace vitreo {

// Plays one module at a time through AHI, with the device, audio control and module held in
// globals. StartAHIEngine copies the settings into flags, loads the module, opens the device and
// lets AllocAudio load the samples and start playback. AHI then calls PlayerEntry, which runs
// ModPlayerHook to advance the song and signal the starting task when it ends. StopAHIEngine halts
// the player, waits for a running call and releases things in reverse order. Failed setup steps
// print a message and end the process.
int16_t audioDebug, useAudioRequester, fixedMixRate;
int16_t ahiEngineActive;
aos::msgPort_t *ahiPort;
aos::ahiRequest_t *ahiRequest;
aos::device_t *ahiBase;
aos::ahiIFace_t *IAHI;
aos::audioCtrl_t *engineAudio;
uint32_t ahiMixFrequency;
ModModule engineModule;
// Global because AHI is given its address and uses it for as long as the audio is allocated.
aos::hook_t playerHook;

namespace {

// Player calls under way: stopping waits for them.
std::atomic<int> hooksRunning{0};

// AHI takes this rate as 16.16 fixed point, so 50 calls a second is 50 * 65536 = 3276800.
constexpr uint32_t PLAYER_FREQUENCY = 50 << 16;

void Line(const char *line) {
	std::fprintf(stderr, "%s\n", line);
}

[[noreturn]] void Fatal(const char *line, const char *step) {
	Line(line);
	Line(step);
	std::exit(1);
}

// Progress goes to standard output and only with audioDebug set, while failures go to standard
// error regardless.
void Progress(const char *line) {
	if (audioDebug) {
		std::printf("%s\n", line);
	}
}

uint32_t PlayerEntry(aos::hook_t *hook, void *audio, void *) {
	return ModPlayerHook(hook, static_cast<aos::audioCtrl_t *>(audio));
}

bool SetPlaying(bool on) {
	const aos::tag_t tags[] = {{aos::AHI_TAG_PLAY, on ? 1u : 0u}, {aos::TAG_DONE, 0}};
	// AHI_ControlAudio reports success as 0, which becomes true here.
	return IAHI->AHI_ControlAudio(engineAudio, tags) == 0;
}

// The returned request belongs to the caller, which frees it once the mode and rate have been
// read. If no mode is chosen, this cleans up and exits instead of returning.
aos::audioModeRequester_t *ChooseAudioMode(ModModule *module) {
	Progress("AHI audio Requester ACTIVATED................................ [ OK ]");
	const aos::tag_t tags[] = {
		{aos::AHI_TAG_REQUEST_SCREEN, 0},
		{aos::AHI_TAG_REQUEST_TITLE, reinterpret_cast<uintptr_t>("Please select AHI audio driver and mixing rate")},
		{aos::AHI_TAG_REQUEST_LEFT, 50},
		{aos::AHI_TAG_REQUEST_TOP, 400},
		{aos::AHI_TAG_REQUEST_HEIGHT, 400},
		{aos::AHI_TAG_REQUEST_FREQUENCY_GADGET, 1},
		{aos::TAG_DONE, 0},
	};
	aos::audioModeRequester_t *request = IAHI->AHI_AllocAudioRequest(tags);
	if (!request) {
		Fatal("AHI_AllocAudioRequest() failed", "AllocAudio() failed");
	}
	const aos::tag_t filter[] = {{aos::AHI_TAG_REALTIME_ONLY, 1}, {aos::TAG_DONE, 0}};
	// The filter is a tag list nested by address, so both arrays have to live until the requester
	// returns.
	const aos::tag_t show[] = {{aos::AHI_TAG_REQUEST_FILTER, reinterpret_cast<uintptr_t>(filter)}, {aos::TAG_DONE, 0}};
	if (!IAHI->AHI_AudioRequest(request, show)) {
		// Read at once, before another call can replace the code. Codes other than the two named
		// are reported as a cancel.
		const int32_t reason = aos::IDOS->IoErr();
		Line(reason == aos::ERROR_NO_FREE_STORE    ? "AHI ran out of memory!"
				: reason == aos::ERROR_NO_MORE_ENTRIES ? "No available modes!"
													   : "User selected [ Cancel ]");
		Line("AHI_AudioRequest() failed");
		Line("AllocAudio() failed");
		// Has to precede CloseSoundDevice, which drops the interface this call goes through.
		IAHI->AHI_FreeAudioRequest(request);
		CloseSoundDevice();
		FreeMemoryEGL(module);
		std::exit(1);
	}
	return request;
}

}

void OpenSoundDevice() {
	ahiPort = aos::IExec->CreateMsgPort();
	if (!ahiPort) {
		Fatal("CreateMsgPort() failed", "OpenSoundDevice() failed");
	}
	ahiRequest = reinterpret_cast<aos::ahiRequest_t *>(aos::IExec->CreateIORequest(ahiPort, 80));
	if (!ahiRequest) {
		Fatal("CreateIORequest() failed", "OpenSoundDevice() failed");
	}
	ahiRequest->version = 4;
	// AHI_NO_UNIT opens the device for its function interface only, not for playing through I/O
	// requests.
	if (aos::IExec->OpenDevice("ahi.device", aos::AHI_NO_UNIT, &ahiRequest->request, 0) != 0) {
		std::fprintf(stderr, "Unable to open %s version 4.x\n", "ahi.device");
		Fatal("OpenDevice() failed", "OpenSoundDevice() failed");
	}
	// Set only after a successful open, so CloseSoundDevice can take a non-null base to mean that
	// the device must be closed.
	ahiBase = ahiRequest->request.device;
	IAHI = static_cast<aos::ahiIFace_t *>(aos::IExec->GetInterface(ahiBase, "main", 1, nullptr));
	if (!IAHI) {
		std::fputs("Unable to obtain AHI's main interface\n", stderr);
		std::exit(1);
	}
	Progress("OpenSoundDevice() ........................................... [ OK ]");
}

// Releases in reverse order of opening, as CloseDevice still needs the request and the request its
// port. Each pointer is tested and cleared, so a partly opened device or a second call is handled.
void CloseSoundDevice() {
	if (IAHI) {
		aos::IExec->DropInterface(IAHI);
		IAHI = nullptr;
	}
	if (ahiBase) {
		aos::IExec->CloseDevice(&ahiRequest->request);
		ahiBase = nullptr;
	}
	if (ahiRequest) {
		aos::IExec->DeleteIORequest(&ahiRequest->request);
		ahiRequest = nullptr;
	}
	if (ahiPort) {
		aos::IExec->DeleteMsgPort(ahiPort);
		ahiPort = nullptr;
	}
	Progress("CloseSoundDevice() .......................................... [ OK ]");
}

void AllocAudio(ModModule *module) {
	if (!module) {
		Line("AllocAudio() failed");
		std::exit(1);
	}
	aos::audioModeRequester_t *request = nullptr;
	if (useAudioRequester) {
		request = ChooseAudioMode(module);
	} else {
		Progress("AHI audio Requester DISABLED................................. [ OK ]");
	}
	playerHook = aos::hook_t{};
	playerHook.entry = PlayerEntry;
	// The end-of-song signal goes to the task that runs AllocAudio, so that same task has to wait
	// for it.
	playerHook.data = aos::IExec->FindTask(nullptr);
	// A requester choice of 48000 is used as it is, but with fixedMixRate set the rate is 44100
	// while the chosen mode still applies.
	const uint32_t frequency = request && !fixedMixRate ? request->mixFrequency : 44100;
	const aos::tag_t tags[] = {
		{aos::AHI_TAG_AUDIO_MODE, request ? request->modeId : aos::AHI_DEFAULT_MODE},
		{aos::AHI_TAG_MIX_FREQUENCY, frequency},
		{aos::AHI_TAG_CHANNELS, module->channelCount},
		{aos::AHI_TAG_SOUNDS, 31},
		{aos::AHI_TAG_PLAYER_FUNCTION, reinterpret_cast<uintptr_t>(&playerHook)},
		{aos::AHI_TAG_PLAYER_FREQUENCY, PLAYER_FREQUENCY},
		{aos::AHI_TAG_MIN_PLAYER_FREQUENCY, PLAYER_FREQUENCY},
		{aos::AHI_TAG_MAX_PLAYER_FREQUENCY, PLAYER_FREQUENCY},
		{aos::TAG_DONE, 0},
	};
	engineAudio = IAHI->AHI_AllocAudio(tags);
	if (request) {
		IAHI->AHI_FreeAudioRequest(request);
	}
	if (!engineAudio) {
		Fatal("AHI_AllocAudio() failed", "AllocAudio() failed");
	}
	// Must be set before playback starts, since ModPlayerHook finds the module only through this
	// field.
	engineAudio->userData = module;
	const aos::tag_t query[] = {
		{aos::AHI_TAG_QUERY_MIX_FREQUENCY, reinterpret_cast<uintptr_t>(&ahiMixFrequency)}, {aos::TAG_DONE, 0}};
	// Asks for the rate AHI really mixes at, which can differ from the one requested.
	if (IAHI->AHI_ControlAudio(engineAudio, query) != 0) {
		Fatal("AHI_ControlAudio() failed", "AllocAudio() failed");
	}
	for (uint16_t i = 0; i < 31; i++) {
		const ModSample &sample = module->samples[i];
		if (sample.length == 0) {
			continue;
		}
		// AHI wants the length in sample frames, not bytes. The sound number equals the sample
		// index, and FreeAudio relies on that when unloading.
		const aos::sampleInfo_t info = {
			aos::AHI_MONO_8, sample.data, sample.length / IAHI->AHI_SampleFrameSize(aos::AHI_MONO_8)};
		if (IAHI->AHI_LoadSound(i, aos::AHI_SOUND_STATIC, &info, engineAudio) != 0) {
			Fatal("AHI_LoadSound() failed", "AllocAudio() failed");
		}
	}
	if (!SetPlaying(true)) {
		Fatal("AHI_ControlAudio() failed", "AllocAudio() failed");
	}
	// Player calls that arrive before this do nothing, because ModPlayerHook tests for 1.
	module->playing = 1;
	Progress("AllocAudio() ................................................ [ OK ]");
}

void FreeAudio(ModModule *module) {
	if (!module) {
		Line("FreeAudio() failed");
		std::exit(1);
	}
	if (!SetPlaying(false)) {
		Fatal("AHI_ControlAudio() failed", "FreeAudio() failed");
	}
	for (uint16_t i = 0; i < 31; i++) {
		// Matches the test in AllocAudio, so only sounds that were loaded are unloaded.
		if (module->samples[i].length != 0) {
			IAHI->AHI_UnloadSound(i, engineAudio);
		}
	}
	IAHI->AHI_FreeAudio(engineAudio);
	engineAudio = nullptr;
	Progress("FreeAudio() ................................................. [ OK ]");
}

uint32_t ModPlayerHook(aos::hook_t *hook, aos::audioCtrl_t *audio) {
	if (!hook || !audio) {
		return 0;
	}
	ModModule *module = static_cast<ModModule *>(audio->userData);
	// Counted before playing is read, so StopAHIEngine, which clears playing and then waits for
	// zero, also waits for a call already past the test.
	hooksRunning++;
	if (module && module->playing == 1) {
		PlayMOD(module);
		// The signal goes out when playing was cleared during this call; later calls fail the
		// outer test and do not repeat it.
		if (module->playing == 0) {
			aos::IExec->Signal(static_cast<aos::task_t *>(hook->data), END_OF_SONG_SIGNAL);
		}
	}
	hooksRunning--;
	return 0;
}

void StartAHIEngine(const char *path) {
	if (libSettings.envyht == 1) {
		fixedMixRate = 1;
	}
	if (libSettings.audiodebug == 1) {
		audioDebug = 1;
	}
	if (libSettings.ahirequest == 1) {
		useAudioRequester = 1;
	}
	Progress("*********Starting AHI Internal Engine for VITREO --DEBUG--*********");
	Progress("\n");
	ahiEngineActive = 1;
	LoadMOD(path, &engineModule);
	if (audioDebug) {
		std::printf("VITREO AHI engine loading a sound MODULE named : ==> %s <==\n", path ? path : "");
	}
	Progress("\n");
	OpenSoundDevice();
	// Clears a signal left from an earlier song, which would end the next wait too soon. It comes
	// before AllocAudio so that a new signal cannot be lost.
	aos::IExec->SetSignal(0, END_OF_SONG_SIGNAL);
	AllocAudio(&engineModule);
}

int StopAHIEngine(const char *) {
	// A second stop, or one without a start, does nothing.
	if (!ahiEngineActive) {
		return 0;
	}
	engineModule.playing = 0;
	// A player call under way finishes before the voices go.
	while (hooksRunning > 0) {
		std::this_thread::yield();
	}
	if (engineAudio) {
		FreeAudio(&engineModule);
	}
	Progress("MOD finished to play......................................... [ OK ]");
	CloseSoundDevice();
	// Comes last because AHI plays static sounds straight from the module's sample memory, which
	// must outlive them.
	ModReleaseMemory(&engineModule);
	ahiEngineActive = 0;
	Progress("FreeMemoryEGL() ................................................ [ OK ]");
	Progress("\n");
	Progress("*********END AHI Internal Engine for VITREO --DEBUG--*********");
	Progress("\n");
	Progress("\n");
	return 0;
}

}
