// The audio device's formats, channel order, mixing hook and log, and the
// making and freeing of a device with its context.
#include "platform/AudioBackend.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/alc.h>
#include <AL/alext.h>
#include <cstdarg>

// Wraps OpenAL Soft's loopback device, so that mixed sound is rendered on request into a caller's
// buffer. CreateAudioDevice opens the loopback, CreateAudioContext then fixes the render format
// from the fields of the device record, and aluMixData pulls frames in that format.
// DestroyAudioDevice takes the pieces down in the reverse order.
int alLogLevel = 1;
FILE *alLogFile = stderr;

int ChannelsFromDevFmt(devFmtChannels_t chans, int ambiOrder) {
	switch (chans) {
	case DevFmtMono:
		return 1;
	case DevFmtStereo:
		return 2;
	case DevFmtQuad:
		return 4;
	case DevFmtX51:
		return 6;
	case DevFmtX61:
		return 7;
	case DevFmtX71:
		return 8;
	case DevFmtAmbi3D:
		// A full ambisonic set of order n has (n + 1) squared channels: order 1 gives 4 and order
		// 3 gives 16.
		return (ambiOrder + 1) * (ambiOrder + 1);
	}
	return 0;
}

int BytesFromDevFmt(devFmtType_t type) {
	switch (type) {
	case DevFmtByte:
	case DevFmtUByte:
		return 1;
	case DevFmtShort:
	case DevFmtUShort:
		return 2;
	case DevFmtInt:
	case DevFmtUInt:
	case DevFmtFloat:
		return 4;
	}
	return 0;
}

void SetDefaultChannelOrder(audioDevice_t &device) {
	static const struct {
		devFmtChannels_t chans;
		int count;
		channel_t order[6];
	} layouts[] = {
		{DevFmtMono, 1, {FrontCenter}},
		{DevFmtStereo, 2, {FrontLeft, FrontRight}},
		{DevFmtQuad, 4, {FrontLeft, FrontRight, BackLeft, BackRight}},
		{DevFmtX51, 6, {FrontLeft, FrontRight, FrontCenter, LFE, SideLeft, SideRight}},
	};
	// Positions without a channel must read InvalidChannel, because a zeroed entry would mean
	// FrontLeft. Layouts with no row in the table, such as DevFmtX71, stay invalid throughout.
	for (channel_t &channel : device.channelOrder) {
		channel = InvalidChannel;
	}
	for (const auto &layout : layouts) {
		if (layout.chans == device.fmtChans) {
			for (int i = 0; i < layout.count; i++) {
				device.channelOrder[i] = layout.order[i];
			}
		}
	}
}

// The buffer must hold frames times channels times bytes per sample: 1024 frames of 16-bit stereo
// need 1024 * 2 * 2 = 4096 bytes.
void aluMixData(audioDevice_t &device, void *buffer, uint32_t frames) {
	alcRenderSamplesSOFT(device.loopback, buffer, static_cast<ALCsizei>(frames));
}

void AL_Log(int level, const char *fmt, ...) {
	if (alLogLevel < level || !alLogFile) {
		return;
	}
	va_list args;
	va_start(args, fmt);
	std::vfprintf(alLogFile, fmt, args);
	va_end(args);
	std::fflush(alLogFile);
}

int axAudioBackend::CaptureSamples(void *, uint32_t) {
	return ALC_ERROR_INVALID_DEVICE;
}

uint32_t axAudioBackend::AvailableSamples() {
	return 0;
}

void axAudioBackend::ClockLatency(int64_t *clockTime, int64_t *latency) {
	*clockTime = 0;
	*latency = 0;
}

audioDevice_t *CreateAudioDevice(devFmtChannels_t chans, devFmtType_t type, uint32_t frequency, uint32_t updateSize) {
	ALCdevice *loopback = alcLoopbackOpenDeviceSOFT(nullptr);
	if (!loopback) {
		return nullptr;
	}
	// The braces zero the fields not set below; DestroyAudioDevice relies on a null context to
	// know that none was made.
	audioDevice_t *device = new audioDevice_t{};
	device->frequency = frequency;
	device->fmtChans = chans;
	device->fmtType = type;
	device->updateSize = updateSize;
	device->connected = true;
	device->loopback = loopback;
	return device;
}

bool CreateAudioContext(audioDevice_t &device) {
	// Pairs of key and value ended by a zero, so the values sit at indices 1, 3 and 5, which the
	// support check picks out.
	const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, device.fmtChans, ALC_FORMAT_TYPE_SOFT, device.fmtType,
		ALC_FREQUENCY, static_cast<ALCint>(device.frequency), 0};
	if (!alcIsRenderFormatSupportedSOFT(device.loopback, attributes[5], attributes[1], attributes[3])) {
		return false;
	}
	device.context = alcCreateContext(device.loopback, attributes);
	return device.context != nullptr;
}

void DestroyAudioDevice(audioDevice_t *device) {
	if (!device) {
		return;
	}
	if (device->context) {
		// OpenAL does not let a current context be destroyed, so it is released first; the device
		// can close only once its context is gone.
		if (alcGetCurrentContext() == device->context) {
			alcMakeContextCurrent(nullptr);
		}
		alcDestroyContext(device->context);
	}
	alcCloseDevice(device->loopback);
	delete device;
}
