// The stream engine: one AHI channel looping over the caller's buffer and
// the position it plays at.
#include "port/vitreo/AhiStream.h"

#include <cstdarg>
#include <cstdio>

#include "port/vitreo/AhiEngine.h"
#include "port/vitreo/LibState.h"

namespace vitreo {

// Opens AHI down to one allocated channel, loads a zeroed buffer as a dynamic sound and keeps it
// playing while the caller writes into it. All state sits in ahiStream, which AhiStreamInit fills
// step by step; a step that fails prints its line, returns 0 and leaves what is already open for
// AhiStreamShutdown. The effect hook stores the playing offset in frames, and AhiStreamPosition
// turns it into samples. IAHI is shared with the module engine, so shutdown sets it back to null
// after dropping it.
AhiStream ahiStream;

namespace {

constexpr uint32_t SMALLEST_BUFFER = 65536;

// Gives 0 so that a failing step can print and leave AhiStreamInit in one statement; it releases
// nothing.
int Refuse(const char *line) {
	std::printf("%s\n", line);
	return 0;
}

void Progress(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Speaks only while audioDebug is set; the failure lines of Refuse don't pass through here and
// print regardless.
void Progress(const char *format, ...) {
	if (!audioDebug) {
		return;
	}
	va_list args;
	va_start(args, format);
	std::vprintf(format, args);
	va_end(args);
}

// Called by AHI outside the caller's flow, hence the atomic it writes. Without a message the last
// offset stays.
uint32_t PositionEntry(aos::hook_t *, void *, void *message) {
	const aos::channelInfo_t *info = static_cast<const aos::channelInfo_t *>(message);
	if (info) {
		ahiStream.reportedOffset = info->offsets[0];
	}
	return 0;
}

// Matches exactly and doesn't round to the nearest rate: 32000 gives 44100, not 48000.
uint32_t StreamRate(int32_t requested) {
	switch (requested) {
	case 11025:
	case 22050:
	case 48000:
		return static_cast<uint32_t>(requested);
	default:
		return 44100;
	}
}

bool SetPlaying(bool on) {
	const aos::tag_t tags[] = {{aos::AHI_TAG_PLAY, on ? 1u : 0u}, {aos::TAG_DONE, 0}};
	return IAHI->AHI_ControlAudio(ahiStream.audio, tags) == 0;
}

}

int AhiStreamInit() {
	AhiStream &s = ahiStream;
	// The hook and the effect live in ahiStream, not on the stack, because AHI goes on using them
	// after this call returns.
	s.positionHook = aos::hook_t{};
	s.positionHook.entry = PositionEntry;
	s.effect = aos::channelInfo_t{};
	s.effect.effectType = aos::AHI_EFFECT_CHANNEL_INFO;
	s.effect.hook = &s.positionHook;
	s.effect.channels = 1;
	s.requestedRate = static_cast<uint32_t>(libSettings.inputrate);
	s.rate = StreamRate(libSettings.inputrate);
	s.channels = libSettings.nostereo == 1 ? 1 : 2;
	s.bits = 16;
	Progress("%s\n", "AHI sound initialisation");
	Progress("...Frequency: %d Hz\n", static_cast<int>(s.rate));
	Progress("...Channels: %d\n", static_cast<int>(s.channels));
	Progress("...Bits: %d\n", static_cast<int>(s.bits));
	// The 16-bit format's number is one above the 8-bit one with the same channels, so 16 bits in
	// stereo is AHI_STEREO_8 + 1.
	const uint32_t format = (s.channels == 2 ? aos::AHI_STEREO_8 : aos::AHI_MONO_8) + (s.bits == 16 ? 1 : 0);

	s.port = aos::IExec->CreateMsgPort();
	if (!s.port) {
		return Refuse("ERROR: Can't create AHI message port");
	}
	s.request = reinterpret_cast<aos::ahiRequest_t *>(aos::IExec->CreateIORequest(s.port, 80));
	if (!s.request) {
		return Refuse("ERROR:Can't create AHI io request");
	}
	// OpenDevice finds the wanted AHI version in the request, so it must be set first.
	s.request->version = 4;
	s.openResult = aos::IExec->OpenDevice("ahi.device", aos::AHI_NO_UNIT, &s.request->request, 0);
	if (s.openResult != 0) {
		return Refuse("ERROR: Can't open ahi.device version 4");
	}
	IAHI = static_cast<aos::ahiIFace_t *>(aos::IExec->GetInterface(s.request->request.device, "main", 1, nullptr));
	if (!IAHI) {
		return Refuse("Unable to obtain AHI's main interface");
	}
	const aos::tag_t allocation[] = {
		{aos::AHI_TAG_AUDIO_MODE, aos::AHI_DEFAULT_MODE},
		{aos::AHI_TAG_MIX_FREQUENCY, s.rate},
		{aos::AHI_TAG_CHANNELS, 1},
		{aos::AHI_TAG_SOUNDS, 1},
		{aos::TAG_DONE, 0},
	};
	s.audio = IAHI->AHI_AllocAudio(allocation);
	if (!s.audio) {
		return Refuse("ERROR: Can't allocate audio");
	}
	// These start at 0 so that an attribute AHI doesn't answer leads to the smallest buffer below.
	uint32_t maxSamples = 0, modeId = 0, mixFrequency = 0;
	char modeName[256] = "";
	const aos::tag_t attributes[] = {
		{aos::AHI_TAG_MAX_PLAY_SAMPLES, reinterpret_cast<uintptr_t>(&maxSamples)},
		{aos::AHI_TAG_MODE_NAME, reinterpret_cast<uintptr_t>(modeName)},
		{aos::AHI_TAG_BUFFER_LENGTH, sizeof(modeName)},
		{aos::AHI_TAG_QUERY_MODE_ID, reinterpret_cast<uintptr_t>(&modeId)},
		{aos::TAG_DONE, 0},
	};
	IAHI->AHI_GetAudioAttrs(aos::AHI_INVALID_MODE, s.audio, attributes);
	const aos::tag_t query[] = {
		{aos::AHI_TAG_QUERY_MIX_FREQUENCY, reinterpret_cast<uintptr_t>(&mixFrequency)}, {aos::TAG_DONE, 0}};
	IAHI->AHI_ControlAudio(s.audio, query);

	// In 64 bits; a mixing frequency of 0 gives the smallest buffer.
	const uint64_t wanted = mixFrequency ? uint64_t(maxSamples) * s.rate / mixFrequency : 0;
	const uint64_t size = wanted < SMALLEST_BUFFER ? SMALLEST_BUFFER : wanted;
	const aos::tag_t clear[] = {{aos::MEMORY_CLEAR_WITH, 0}, {aos::TAG_DONE, 0}};
	// A size beyond 31 bits takes the same path as a failed allocation, so the cast to 32 bits
	// below loses nothing. The zeroes are silence until the caller writes.
	s.buffer = size <= 0x7FFFFFFF ? aos::IExec->AllocVecTags(size, clear) : nullptr;
	if (!s.buffer) {
		return Refuse("ERROR: Can't allocate AHI dmaegl buffer");
	}
	s.bufferSize = static_cast<uint32_t>(size);
	// Counts single samples over all channels: 65536 bytes at 16 bits are 32768 samples.
	s.samples = s.bufferSize / (s.bits / 8);
	s.one = 1;
	s.position = 0;
	s.reportedOffset = 0;
	// AHI wants the length in frames: 65536 bytes of 16-bit stereo, 4 bytes a frame, are 16384.
	const aos::sampleInfo_t info = {format, s.buffer, s.bufferSize / IAHI->AHI_SampleFrameSize(format)};
	s.loadResult = static_cast<int32_t>(IAHI->AHI_LoadSound(0, aos::AHI_SOUND_DYNAMIC, &info, s.audio));
	if (s.loadResult != 0) {
		return Refuse("ERROR: Can't load sound");
	}
	if (!SetPlaying(true)) {
		return Refuse("ERROR: Can't start playback");
	}
	Progress("%s\n", "AHI audio initialized");
	Progress("AHI mode: %s (%08x)\n", modeName, modeId);
	Progress("Output: %ibit %s\n", static_cast<int>(s.bits), s.channels == 2 ? "stereo" : "mono");
	Progress("%s\n", "AHI stream of the Vorn3 project's vitreo library");
	// Volume and pan are 16.16 fixed point: 0x10000 is 1.0, full volume, and 0x8000 is 0.5, the
	// centre.
	const aos::tag_t play[] = {
		{aos::AHI_TAG_PLAY_BEGIN_CHANNEL, 0},
		{aos::AHI_TAG_PLAY_FREQUENCY, s.rate},
		{aos::AHI_TAG_PLAY_VOLUME, 0x10000},
		{aos::AHI_TAG_PLAY_PAN, 0x8000},
		{aos::AHI_TAG_PLAY_SOUND, 0},
		{aos::AHI_TAG_PLAY_END_CHANNEL, 0},
		{aos::TAG_DONE, 0},
	};
	IAHI->AHI_Play(s.audio, play);
	IAHI->AHI_SetEffect(&s.effect, s.audio);
	return 1;
}

uint32_t AhiStreamPosition() {
	// Frames to samples: offset 1000 in stereo is sample 2000, the unit in which s.samples counts
	// the buffer.
	const uint32_t position = ahiStream.reportedOffset * ahiStream.channels;
	ahiStream.position = position;
	return position;
}

// Each field is tested and then reset, so this works after an AhiStreamInit that stopped halfway,
// and a second call does nothing.
void AhiStreamShutdown() {
	AhiStream &s = ahiStream;
	if (s.audio) {
		s.effect.effectType = aos::AHI_EFFECT_CHANNEL_INFO | aos::AHI_EFFECT_CANCEL;
		IAHI->AHI_SetEffect(&s.effect, s.audio);
		SetPlaying(false);
		if (s.loadResult == 0) {
			IAHI->AHI_UnloadSound(0, s.audio);
			s.loadResult = -1;
		}
	}
	// Freed only after playback has stopped and the sound is unloaded, since AHI plays a dynamic
	// sound straight from this memory.
	if (s.buffer) {
		aos::IExec->FreeVec(s.buffer);
		s.buffer = nullptr;
	}
	if (s.audio) {
		IAHI->AHI_FreeAudio(s.audio);
		s.audio = nullptr;
	}
	if (IAHI) {
		aos::IExec->DropInterface(IAHI);
		IAHI = nullptr;
	}
	// The request exists even when OpenDevice failed, so openResult, not the pointer, tells
	// whether there is a device to close.
	if (s.openResult == 0) {
		aos::IExec->CloseDevice(&s.request->request);
		s.openResult = -1;
	}
	if (s.request) {
		aos::IExec->DeleteIORequest(&s.request->request);
		s.request = nullptr;
	}
	if (s.port) {
		aos::IExec->DeleteMsgPort(s.port);
		s.port = nullptr;
	}
}

}
