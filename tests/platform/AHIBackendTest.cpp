// The AHI sound back end: its device, sample formats, names, refusals and mixing a tone.
#include <gtest/gtest.h>

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/AHIBackend.h"
#include "platform/AHIDevice.h"

namespace {

// A device record as the audio library fills it, without mixing.
struct plainDevice_t : audioDevice_t {
	// The base is value-initialised first, so a field not set here starts from its default and not
	// from whatever the stack held.
	plainDevice_t(devFmtChannels_t chans, devFmtType_t type) : audioDevice_t{} {
		fmtChans = chans;
		fmtType = type;
		frequency = 44100;
		updateSize = 1024;
		connected = true;
	}
};

// The caller owns the back end. It is made for the given device, so declare the device first:
// locals are destroyed in reverse order and the back end then goes before it.
std::unique_ptr<axAudioBackend> Playback(audioDevice_t &device) {
	return std::unique_ptr<axAudioBackend>(AHIBackendFactory_getFactory()->CreateBackend(device, BACKEND_PLAYBACK));
}

// The library's log written to a file the test reads back.
class LogCapture {
public:
	// The initialiser list saves both log globals before the body replaces them. Captures that
	// overlap must end in reverse order, or the wrong file and level are put back.
	explicit LogCapture(int level) : file(std::tmpfile()), savedFile(alLogFile), savedLevel(alLogLevel) {
		alLogFile = file;
		alLogLevel = level;
	}
	// The old file goes back before this one is closed, so the library's log pointer never names a
	// closed file.
	~LogCapture() {
		alLogFile = savedFile;
		alLogLevel = savedLevel;
		std::fclose(file);
	}
	// Rewinding makes each call read from the start of the log. At most 511 bytes come back; a
	// longer log is cut there.
	std::string Text() const {
		std::rewind(file);
		char text[512] = {};
		const size_t length = std::fread(text, 1, sizeof(text) - 1, file);
		return std::string(text, length);
	}

private:
	FILE *file;
	FILE *savedFile;
	int savedLevel;
};

}

TEST(AHIBackend, FactoryOffersOnePlaybackDevice) {
	axAudioBackendFactory *factory = AHIBackendFactory_getFactory();
	EXPECT_TRUE(factory->Init());
	EXPECT_TRUE(factory->QuerySupport(BACKEND_PLAYBACK));
	EXPECT_FALSE(factory->QuerySupport(BACKEND_CAPTURE));
	std::string names;
	factory->Probe(PROBE_ALL_DEVICES, names);
	// Length 12 takes in the terminating zero after the 11 letters, because a probe returns each
	// name with its terminator. A plain "AHI Default" would compare as 11 characters and fail.
	EXPECT_EQ(names, std::string("AHI Default", 12));
	// Emptied first, so the next check shows that the capture probe itself added no name.
	names.clear();
	factory->Probe(PROBE_CAPTURE_DEVICES, names);
	EXPECT_EQ(names, "");
	plainDevice_t device(DevFmtStereo, DevFmtShort);
	EXPECT_EQ(factory->CreateBackend(device, BACKEND_CAPTURE), nullptr);
	std::unique_ptr<axAudioBackend> playback = Playback(device);
	ASSERT_NE(playback, nullptr);
	EXPECT_EQ(playback->CaptureSamples(nullptr, 0), ALC_ERROR_INVALID_DEVICE);
	EXPECT_EQ(playback->AvailableSamples(), 0u);
	factory->Deinit();
}

TEST(AHIBackend, FormatsMapToAHISampleTypes) {
	// get_ahi_format also rewrites the device's sample type: unsigned types become signed ones of
	// the same width, and float becomes 32-bit integer. The last row shows that this happens even
	// when the channel layout is refused with -1.
	const struct {
		devFmtChannels_t chans;
		devFmtType_t type;
		devFmtType_t typeAfter;
		int ahiType;
	} cases[] = {
		{DevFmtMono, DevFmtByte, DevFmtByte, AHIST_M8S},
		{DevFmtMono, DevFmtUByte, DevFmtByte, AHIST_M8S},
		{DevFmtMono, DevFmtShort, DevFmtShort, AHIST_M16S},
		{DevFmtMono, DevFmtUShort, DevFmtShort, AHIST_M16S},
		{DevFmtMono, DevFmtInt, DevFmtInt, AHIST_M32S},
		{DevFmtMono, DevFmtUInt, DevFmtInt, AHIST_M32S},
		{DevFmtMono, DevFmtFloat, DevFmtInt, AHIST_M32S},
		{DevFmtStereo, DevFmtByte, DevFmtByte, AHIST_S8S},
		{DevFmtStereo, DevFmtUByte, DevFmtByte, AHIST_S8S},
		{DevFmtStereo, DevFmtShort, DevFmtShort, AHIST_S16S},
		{DevFmtStereo, DevFmtUShort, DevFmtShort, AHIST_S16S},
		{DevFmtStereo, DevFmtInt, DevFmtInt, AHIST_S32S},
		{DevFmtStereo, DevFmtUInt, DevFmtInt, AHIST_S32S},
		{DevFmtStereo, DevFmtFloat, DevFmtInt, AHIST_S32S},
		{DevFmtQuad, DevFmtShort, DevFmtShort, -1},
		{DevFmtX51, DevFmtShort, DevFmtShort, -1},
		{DevFmtX71, DevFmtFloat, DevFmtInt, -1},
	};
	// Level 0 keeps the messages for the refused layouts out of the test output.
	LogCapture log(0);
	for (const auto &c : cases) {
		SCOPED_TRACE(testing::Message() << std::hex << c.chans << " " << c.type);
		plainDevice_t device(c.chans, c.type);
		EXPECT_EQ(get_ahi_format(device), c.ahiType);
		EXPECT_EQ(device.fmtType, c.typeAfter);
	}
	// First-order ambisonics has four channels; order zero has one.
	plainDevice_t ambisonic(DevFmtAmbi3D, DevFmtShort);
	ambisonic.ambiOrder = 1;
	EXPECT_EQ(get_ahi_format(ambisonic), -1);
	ambisonic.ambiOrder = 0;
	EXPECT_EQ(get_ahi_format(ambisonic), AHIST_M16S);
}

TEST(AHIBackend, OpenTakesOnlyItsOwnNames) {
	// A null name picks the default device, and whichever accepted name is used, the device ends
	// up named "ahi.device".
	for (const char *name : {static_cast<const char *>(nullptr), "ahi.device", "AHI Default"}) {
		SCOPED_TRACE(name ? name : "(null)");
		plainDevice_t device(DevFmtStereo, DevFmtShort);
		std::unique_ptr<axAudioBackend> playback = Playback(device);
		EXPECT_EQ(playback->Open(name), ALC_ERROR_NONE);
		EXPECT_EQ(device.name, "ahi.device");
		EXPECT_TRUE(playback->Reset());
		EXPECT_EQ(device.channelOrder[0], FrontLeft);
		EXPECT_EQ(device.channelOrder[1], FrontRight);
		EXPECT_EQ(device.channelOrder[2], InvalidChannel);
		playback->Close();
	}
	// Names must match whole and in case: "AHI default" differs in one letter, "ahi.device " in a
	// trailing space.
	for (const char *name : {"", "AHI default", "ahi.device ", "alsa"}) {
		plainDevice_t device(DevFmtStereo, DevFmtShort);
		EXPECT_EQ(Playback(device)->Open(name), ALC_ERROR_INVALID_VALUE) << name;
	}
}

TEST(AHIBackend, FivePointOneIsRefusedAndLogged) {
	{
		LogCapture log(1);
		plainDevice_t device(DevFmtX51, DevFmtShort);
		EXPECT_EQ(Playback(device)->Open("AHI Default"), ALC_ERROR_INVALID_VALUE);
		// The message gives layout and type as decimal numbers, 5380 for DevFmtX51 and 5122 for
		// DevFmtShort.
		EXPECT_EQ(log.Text(), "AL lib: (EE) get_ahi_format: Unknown format?! chans: 5380 type: 5122\n");
	}
	// At level 0 the same refusal leaves the log empty, and Reset fails too on a device whose
	// format was refused.
	LogCapture quiet(0);
	plainDevice_t device(DevFmtX51, DevFmtFloat);
	std::unique_ptr<axAudioBackend> playback = Playback(device);
	EXPECT_EQ(playback->Open(nullptr), ALC_ERROR_INVALID_VALUE);
	EXPECT_EQ(quiet.Text(), "");
	EXPECT_FALSE(playback->Reset());
}

TEST(AHIBackend, StopRightAfterStartEndsTheMixer) {
	audioDevice_t *device = CreateAudioDevice(DevFmtStereo, DevFmtShort, 44100, 256);
	ASSERT_NE(device, nullptr);
	std::unique_ptr<axAudioBackend> playback = Playback(*device);
	ASSERT_EQ(playback->Open(nullptr), ALC_ERROR_NONE);
	ASSERT_TRUE(playback->Reset());
	ASSERT_TRUE(CreateAudioContext(*device));
	// Three rounds show that the back end can start again after a stop. The second Stop finds no
	// mixer running and must return without harm.
	for (int i = 0; i < 3; i++) {
		ASSERT_TRUE(playback->Start());
		playback->Stop();
		playback->Stop();
	}
	playback->Close();
	// The back end refers to the device, so it is destroyed before the device is.
	playback.reset();
	DestroyAudioDevice(device);
}

// An unsigned 16-bit stereo device plays as signed 16-bit stereo: a looped
// tone comes out of unit 0 in linked writes, period after period, each
// sample where the tone puts it.
TEST(AHIBackend, MixesAToneBackToBack) {
	// 4096 frames hold 40 cycles of the 100-sample tone and 96 samples more. A period lost or
	// played twice therefore shifts the tone, and the comparison at the end notices it.
	constexpr uint32_t UPDATE = 4096;
	constexpr int PERIODS = 6;
	constexpr int TONE_PERIOD = 100;
	audioDevice_t *device = CreateAudioDevice(DevFmtStereo, DevFmtUShort, 44100, UPDATE);
	ASSERT_NE(device, nullptr);
	std::unique_ptr<axAudioBackend> playback = Playback(*device);
	ASSERT_EQ(playback->Open("AHI Default"), ALC_ERROR_NONE);
	EXPECT_EQ(device->fmtType, DevFmtShort);
	ASSERT_TRUE(playback->Reset());
	ASSERT_TRUE(CreateAudioContext(*device));
	ASSERT_TRUE(alcMakeContextCurrent(device->context));

	std::vector<int16_t> tone(TONE_PERIOD);
	for (int i = 0; i < TONE_PERIOD; i++) {
		// One sine cycle with a peak of 16000; 100 samples at 44100 Hz make a 441 Hz tone. Buffer
		// and device share one rate, so samples can be compared one to one.
		tone[i] = static_cast<int16_t>(std::lround(16000 * std::sin(2 * M_PI * i / TONE_PERIOD)));
	}
	ALuint buffer, source;
	alGenBuffers(1, &buffer);
	alBufferData(buffer, AL_FORMAT_MONO16, tone.data(), TONE_PERIOD * 2, 44100);
	alGenSources(1, &source);
	alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
	alSourcei(source, AL_LOOPING, AL_TRUE);
	alSourcePlay(source);
	ASSERT_EQ(alGetError(), AL_NO_ERROR);

	ASSERT_TRUE(playback->Start());
	const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
	// A frame is two 16-bit samples, 4 bytes, so the wait is for 6 x 4096 x 4 = 98304 bytes. The
	// time limit turns a stalled mixer into a failed check instead of a hang.
	while (AHI_Played().samples.size() < PERIODS * UPDATE * 4 && std::chrono::steady_clock::now() < giveUp) {
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
	// Stopping before the copy means the record no longer grows while it is examined.
	playback->Stop();
	const ahiPlayed_t played = AHI_Played();
	playback->Close();

	EXPECT_EQ(played.type, AHIST_S16S);
	EXPECT_EQ(played.frequency, 44100u);
	EXPECT_EQ(played.volume, AHI_UNITY_VOLUME);
	EXPECT_EQ(played.position, AHI_CENTRE_POSITION);
	ASSERT_GE(played.writes, PERIODS);
	EXPECT_EQ(played.gaps, 1) << "only the first write may start after a pause";
	// Each write must be one whole period of 16384 bytes.
	ASSERT_EQ(played.samples.size(), played.writes * UPDATE * 4);

	// Both channels carry the centred tone; from the second period on (the
	// mixer settles in the first) each frame is the tone's sample at its
	// place, at one gain and one delay throughout.
	const size_t frames = played.samples.size() / 4;
	std::vector<int16_t> left(frames), right(frames);
	for (size_t i = 0; i < frames; i++) {
		std::memcpy(&left[i], &played.samples[i * 4], 2);
		std::memcpy(&right[i], &played.samples[i * 4 + 2], 2);
	}
	// Adding a full cycle before subtracting the delay keeps the index from going below zero.
	// Frame 4096 with a delay of 30 reads tone[4166 % 100], which is tone[66].
	auto toneAt = [&](size_t i, int delay) { return double(tone[(i + TONE_PERIOD - delay) % TONE_PERIOD]); };
	int delay = 0;
	double gain = 0;
	// For each delay, dot / norm is the gain that fits the left channel best in the least-squares
	// sense; the largest wins. A tone played undelayed at gain 0.75 gives 0.75 at d = 0 and -0.75
	// half a cycle away at d = 50.
	for (int d = 0; d < TONE_PERIOD; d++) {
		double dot = 0, norm = 0;
		for (size_t i = UPDATE; i < frames; i++) {
			dot += left[i] * toneAt(i, d);
			norm += toneAt(i, d) * toneAt(i, d);
		}
		if (dot / norm > gain) {
			gain = dot / norm;
			delay = d;
		}
	}
	// Silence would leave the gain at 0 and fail here.
	EXPECT_GT(gain, 0.5);
	EXPECT_LT(gain, 1.01);
	int worst = 0;
	for (size_t i = UPDATE; i < frames; i++) {
		const int expected = static_cast<int>(std::lround(gain * toneAt(i, delay)));
		// Near a zero crossing the tone moves by about 1000 a sample, so with a gain above 0.5 a
		// slip of one frame gives an error of some 500, far beyond the 4 allowed for rounding.
		worst = std::max({worst, std::abs(left[i] - expected), std::abs(right[i] - left[i])});
	}
	EXPECT_LE(worst, 4) << "the tone broke off between periods";

	// OpenAL refuses to delete a buffer still attached to a source, so the source goes first, and
	// both go while the device's context still exists.
	alDeleteSources(1, &source);
	alDeleteBuffers(1, &buffer);
	playback.reset();
	DestroyAudioDevice(device);
}
