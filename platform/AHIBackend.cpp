// axAHIPlayback, the audio library's playback on AHI: the mixer process
// that fills two buffers in turn, and its factory.
#include "platform/AHIBackend.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <thread>

#include "platform/AHIDevice.h"

// Plays the audio library's mix through AHI by way of two requests and two buffers that swap
// roles. The factory creates the playback object; Open settles the sample type and prepares the
// requests, Start allocates the buffers and launches the mixer thread, and Stop ends that thread
// before freeing them. Close comes after Stop, because the running mixer uses the requests. The
// format lookup also rewrites the device's sample type to a signed one, which the frame sizes and
// the mixing then depend on.
int get_ahi_format(audioDevice_t &device) {
	const int channels = ChannelsFromDevFmt(device.fmtChans, device.ambiOrder);
	int width = 0;
	switch (device.fmtType) {
	case DevFmtByte:
	case DevFmtUByte:
		device.fmtType = DevFmtByte;
		width = 8;
		break;
	case DevFmtShort:
	case DevFmtUShort:
		device.fmtType = DevFmtShort;
		width = 16;
		break;
	case DevFmtInt:
	case DevFmtUInt:
	case DevFmtFloat:
		device.fmtType = DevFmtInt;
		width = 32;
		break;
	}
	// Only mono and stereo have a match here; more channels, or a sample type the switch does not
	// list and so of width 0, end in the log and -1.
	if (channels == 1 || channels == 2) {
		const bool stereo = channels == 2;
		switch (width) {
		case 8:
			return stereo ? AHIST_S8S : AHIST_M8S;
		case 16:
			return stereo ? AHIST_S16S : AHIST_M16S;
		case 32:
			return stereo ? AHIST_S32S : AHIST_M32S;
		}
	}
	AL_Log(1, "AL lib: %s %s: Unknown format?! chans: %d type: %d\n", "(EE)", "get_ahi_format", device.fmtChans,
		device.fmtType);
	return -1;
}

namespace {

class axAHIPlayback : public axAudioBackend {
public:
	using axAudioBackend::axAudioBackend;
	// The order matters: Stop joins the thread that still uses the requests Close deletes.
	~axAHIPlayback() override {
		Stop();
		Close();
	}

	int Open(const char *name) override;
	void Close() override;
	bool Reset() override;
	bool Start() override;
	void Stop() override;

private:
	void MixerLoop();

	int sampleType = -1;
	// requestA carries the opened device and requestB is a duplicate of it, so both answer to this
	// one port and the device is closed once, through requestA.
	axAHIPort *replyPort = nullptr;
	AHIRequest *requestA = nullptr;
	AHIRequest *requestB = nullptr;
	uint8_t *bufferA = nullptr;
	uint8_t *bufferB = nullptr;
	uint32_t bufferSize = 0;
	// The mixer process and its break signal.
	std::thread mixer;
	// Atomic because Stop sets it on the caller's thread while the mixer reads it on its own.
	std::atomic<bool> breakSignal{false};
};

// A null name picks the default device; otherwise only the device's own name or the one Probe
// lists is accepted. Failures after the format check go through Close, which returns the object to
// its unopened state.
int axAHIPlayback::Open(const char *name) {
	if (name && std::strcmp(name, "ahi.device") != 0 && std::strcmp(name, AHI_DEVICE_NAME) != 0) {
		return ALC_ERROR_INVALID_VALUE;
	}
	sampleType = get_ahi_format(device);
	if (sampleType == -1) {
		return ALC_ERROR_INVALID_VALUE;
	}
	replyPort = AHI_CreatePort();
	requestA = AHI_CreateRequest(replyPort);
	if (!requestA) {
		Close();
		return ALC_ERROR_OUT_OF_MEMORY;
	}
	requestA->version = 4;
	if (AHI_OpenDevice("ahi.device", 0, requestA, 0) != 0) {
		Close();
		return ALC_ERROR_OUT_OF_MEMORY;
	}
	// Made only after the device is open, so that the copy refers to the open device too.
	requestB = AHI_DuplicateRequest(requestA);
	if (!requestB) {
		Close();
		return ALC_ERROR_OUT_OF_MEMORY;
	}
	device.name = "ahi.device";
	return ALC_ERROR_NONE;
}

void axAHIPlayback::Close() {
	if (requestA) {
		AHI_CloseDevice(requestA);
	}
	AHI_DeleteRequest(requestB);
	AHI_DeleteRequest(requestA);
	AHI_DeletePort(replyPort);
	requestB = nullptr;
	requestA = nullptr;
	replyPort = nullptr;
	sampleType = -1;
}

// The format may have changed since Open, so the sample type is looked up again before the next
// Start.
bool axAHIPlayback::Reset() {
	sampleType = get_ahi_format(device);
	if (sampleType == -1) {
		return false;
	}
	SetDefaultChannelOrder(device);
	return true;
}

bool axAHIPlayback::Start() {
	// Refuses when the device is not open or a mixer is already running; assigning to a thread
	// that is still joinable would terminate the program.
	if (!requestA || mixer.joinable()) {
		return false;
	}
	const uint32_t frameSize = ChannelsFromDevFmt(device.fmtChans, device.ambiOrder) * BytesFromDevFmt(device.fmtType);
	// One buffer holds one update: 16-bit stereo has 2 * 2 = 4 bytes a frame, so an update of 1024
	// frames takes 4096 bytes.
	bufferSize = frameSize * device.updateSize;
	bufferA = static_cast<uint8_t *>(std::calloc(1, bufferSize));
	bufferB = static_cast<uint8_t *>(std::calloc(1, bufferSize));
	if (!bufferA || !bufferB) {
		std::free(bufferA);
		std::free(bufferB);
		bufferA = bufferB = nullptr;
		return false;
	}
	// Cleared before the thread starts, as Stop leaves it set and a restarted mixer would
	// otherwise quit at once.
	breakSignal = false;
	mixer = std::thread(&axAHIPlayback::MixerLoop, this);
	return true;
}

void axAHIPlayback::MixerLoop() {
	pthread_setname_np(pthread_self(), "alsoft-mixer");
	const uint32_t frameSize = ChannelsFromDevFmt(device.fmtChans, device.ambiOrder) * BytesFromDevFmt(device.fmtType);
	AHIRequest *requests[2] = {requestA, requestB};
	uint8_t *buffers[2] = {bufferA, bufferB};
	AHIRequest *previous = nullptr;
	int current = 0;
	while (device.connected && !breakSignal) {
		aluMixData(device, buffers[current], bufferSize / frameSize);
		AHIRequest *request = requests[current];
		request->command = CMD_WRITE;
		request->data = buffers[current];
		request->length = bufferSize;
		request->frequency = device.frequency;
		request->type = sampleType;
		request->volume = AHI_UNITY_VOLUME;
		request->position = AHI_CENTRE_POSITION;
		// The link makes AHI start this write when the previous one ends, so the sound runs on
		// without a gap.
		request->link = previous;
		AHI_SendIO(request);
		// The previous write used the buffer that is mixed into next, so it has to finish first.
		// Pass one sends A and waits for nothing; pass two sends B, then waits for A; pass three
		// may then overwrite A.
		if (previous) {
			AHI_WaitIO(previous);
		}
		previous = request;
		current ^= 1;
	}
	// The last write may still be reading its buffer, which Stop frees as soon as this thread has
	// ended.
	if (previous) {
		AHI_WaitIO(previous);
	}
}

// Does nothing when no mixer was started, so the destructor can call it after an earlier Stop. The
// join can last until the writes already sent have played out.
void axAHIPlayback::Stop() {
	if (!mixer.joinable()) {
		return;
	}
	breakSignal = true;
	mixer.join();
	std::free(bufferA);
	std::free(bufferB);
	bufferA = bufferB = nullptr;
}

class axAHIBackendFactory : public axAudioBackendFactory {
public:
	bool Init() override { return true; }
	void Deinit() override {}
	bool QuerySupport(backendType_t type) override { return type == BACKEND_PLAYBACK; }
	void Probe(probeType_t type, std::string &names) override {
		if (type == PROBE_ALL_DEVICES) {
			// The extra byte keeps the terminating zero, which separates the names in the list:
			// "AHI Default" adds 12 bytes.
			names.append(AHI_DEVICE_NAME, std::strlen(AHI_DEVICE_NAME) + 1);
		}
	}
	axAudioBackend *CreateBackend(audioDevice_t &device, backendType_t type) override {
		// The object is allocated with new and handed over, so the caller has to delete it.
		return type == BACKEND_PLAYBACK ? new axAHIPlayback(device) : nullptr;
	}
};

}

axAudioBackendFactory *AHIBackendFactory_getFactory() {
	// Built on the first call and shared by all later ones; callers must not delete it.
	static axAHIBackendFactory factory;
	return &factory;
}
