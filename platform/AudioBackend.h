// axAudioBackend and axAudioBackendFactory, the audio library's playback
// back ends, with the device record they serve.
#ifndef VORN3_PLATFORM_AUDIOBACKEND_H
#define VORN3_PLATFORM_AUDIOBACKEND_H

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

// The audio library's playback back-end interface: a factory that probes
// and creates back ends, and the back end that opens, resets, starts and
// stops a device. The audio library here is OpenAL Soft, which takes no
// outside back end; its loopback device does the mixing, and the device
// record below carries the fields a back end reads.

typedef struct ALCdevice_struct ALCdevice;
typedef struct ALCcontext_struct ALCcontext;

// Error codes of the audio library.
enum : int {
	ALC_ERROR_NONE = 0,
	ALC_ERROR_INVALID_DEVICE = 0xA001,
	ALC_ERROR_INVALID_VALUE = 0xA004,
	ALC_ERROR_OUT_OF_MEMORY = 0xA005,
};

// Sample types and channel layouts, numbered as the library's render formats.
enum devFmtType_t : int {
	DevFmtByte = 0x1400,
	DevFmtUByte = 0x1401,
	DevFmtShort = 0x1402,
	DevFmtUShort = 0x1403,
	DevFmtInt = 0x1404,
	DevFmtUInt = 0x1405,
	DevFmtFloat = 0x1406,
};
enum devFmtChannels_t : int {
	DevFmtMono = 0x1500,
	DevFmtStereo = 0x1501,
	DevFmtQuad = 0x1503,
	DevFmtX51 = 0x1504,
	DevFmtX61 = 0x1505,
	DevFmtX71 = 0x1506,
	DevFmtAmbi3D = 0x1507,
};

enum backendType_t { BACKEND_PLAYBACK, BACKEND_CAPTURE };
enum probeType_t { PROBE_ALL_DEVICES, PROBE_CAPTURE_DEVICES };

// Channel names of the device's output order.
enum channel_t { FrontLeft, FrontRight, FrontCenter, LFE, BackLeft, BackRight, SideLeft, SideRight, InvalidChannel };
constexpr int MAX_OUTPUT_CHANNELS = 16;

struct audioDevice_t {
	std::string name;
	uint32_t frequency;
	devFmtChannels_t fmtChans;
	devFmtType_t fmtType;
	int ambiOrder;
	// Sample frames per mixing period.
	uint32_t updateSize;
	std::atomic<bool> connected;
	channel_t channelOrder[MAX_OUTPUT_CHANNELS];
	ALCdevice *loopback;
	ALCcontext *context;
};

int ChannelsFromDevFmt(devFmtChannels_t chans, int ambiOrder);
int BytesFromDevFmt(devFmtType_t type);
// The library's default channel order for the device's layout.
void SetDefaultChannelOrder(audioDevice_t &device);
// The mixer entry: the library mixes that many sample frames into buffer.
void aluMixData(audioDevice_t &device, void *buffer, uint32_t frames);

// The library's log: messages at or below the level go to the file.
extern int alLogLevel;
extern FILE *alLogFile;
void AL_Log(int level, const char *fmt, ...) __attribute__((format(printf, 2, 3)));

// A back end's base: the owning device and its lock, with the library's
// default behaviour for what a back end leaves alone.
class axAudioBackend {
public:
	explicit axAudioBackend(audioDevice_t &device) : device(device) {}
	virtual ~axAudioBackend() = default;

	virtual int Open(const char *name) = 0;
	virtual void Close() = 0;
	virtual bool Reset() = 0;
	virtual bool Start() = 0;
	virtual void Stop() = 0;
	virtual int CaptureSamples(void *buffer, uint32_t samples);
	virtual uint32_t AvailableSamples();
	// Clock time and output latency, in nanoseconds.
	virtual void ClockLatency(int64_t *clockTime, int64_t *latency);
	virtual void Lock() { lock.lock(); }
	virtual void Unlock() { lock.unlock(); }

protected:
	audioDevice_t &device;
	std::mutex lock;
};

class axAudioBackendFactory {
public:
	virtual ~axAudioBackendFactory() = default;
	virtual bool Init() = 0;
	virtual void Deinit() = 0;
	virtual bool QuerySupport(backendType_t type) = 0;
	// Appends the names of the devices, each ended by a null character.
	virtual void Probe(probeType_t type, std::string &names) = 0;
	virtual axAudioBackend *CreateBackend(audioDevice_t &device, backendType_t type) = 0;
};

// A device over the library's loopback device, in the layout, sample type,
// frequency and period the caller asks for; its mixing context is made by
// CreateAudioContext once a back end has settled the format.
audioDevice_t *CreateAudioDevice(devFmtChannels_t chans, devFmtType_t type, uint32_t frequency, uint32_t updateSize);
bool CreateAudioContext(audioDevice_t &device);
void DestroyAudioDevice(audioDevice_t *device);

#endif
