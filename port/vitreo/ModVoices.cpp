// The module's voices through AHI: panning, frequency, volume and the
// sample each note triggers.
#include "port/vitreo/AhiEngine.h"
#include "port/vitreo/Mod.h"

namespace vitreo {

namespace {

// Channels 0 and 3 play right, 1 and 2 left, whatever the module says.
int32_t ChannelPan(int channel) {
	return channel == 0 || channel == 3 ? 0x10000 : 0;
}

// Null while engineAudio is unset, so the calls below do nothing until there is audio to play
// through.
aos::ahiIFace_t *Voices() {
	return engineAudio ? IAHI : nullptr;
}

}

uint32_t ModPeriodToFrequency(int32_t period) {
	if (period <= 0) {
		return 0;
	}
	// Period 428 gives 7093789 / 856, about 8287.1, stored as 8287 after the fraction is cut.
	const float hertz = 7093789.0f / (2.0f * static_cast<float>(period));
	return static_cast<uint32_t>(hertz) & 0xFFFF;
}

void ModSetFrequency(int channel, uint32_t hertz) {
	if (aos::ahiIFace_t *ahi = Voices()) {
		ahi->AHI_SetFreq(static_cast<uint16_t>(channel), hertz, engineAudio, aos::AHI_IMMEDIATE);
	}
}

void ModSetVolume(int channel, int volume) {
	if (channel >= 4) {
		return;
	}
	if (aos::ahiIFace_t *ahi = Voices()) {
		// Scales the volume to 16.16 fixed point: 64 becomes 0x10000, which is full volume.
		ahi->AHI_SetVol(static_cast<uint16_t>(channel), volume * 1024, ChannelPan(channel), engineAudio,
			aos::AHI_IMMEDIATE);
	}
}

void ModTriggerSample(int channel, uint16_t sound, uint32_t offset, uint32_t length, uint32_t loopStart,
	uint32_t loopLength) {
	aos::ahiIFace_t *ahi = Voices();
	// An offset at or past the end would also make the unsigned length - offset wrap.
	if (!ahi || offset >= length) {
		return;
	}
	const uint16_t voice = static_cast<uint16_t>(channel);
	ahi->AHI_SetSound(voice, sound, offset, static_cast<int32_t>(length - offset), engineAudio, aos::AHI_IMMEDIATE);
	// AHI repeats a sound until told otherwise, so silence is queued to end a sample without a
	// loop.
	ahi->AHI_SetSound(voice, aos::AHI_SILENCE, 0, 0, engineAudio, aos::AHI_QUEUED);
	// A loop stays inside its sample.
	if (loopStart < length) {
		// With length 1000, loopStart 600 and loopLength 800, the loop is cut to 400.
		const uint32_t loop = loopLength < length - loopStart ? loopLength : length - loopStart;
		if (loop > 2) {
			ahi->AHI_SetSound(voice, sound, loopStart, static_cast<int32_t>(loop), engineAudio, aos::AHI_QUEUED);
		}
	}
}

}
