// The sound tests' OpenAL configuration, their start on the null or loopback device and updates.
#include "tests/sound/system/SoundSystemTest.h"

#include <AL/alext.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/Threads.h"
#include "sound/SoundCVars.h"

namespace {

// OpenAL Soft reads its configuration once: the null back end, exact 16-bit
// output (no dither, no limiter) and the program's number of sources (more
// than the system takes, unless the program is about running out of them).
struct axOpenALConfig {
	// Runs while the static openALConfig is built, so the file and both variables are in place
	// before a test can open a device.
	axOpenALConfig() {
		// The process id keeps test programs that run side by side from writing or removing each
		// other's file.
		path = "/tmp/vorn3-sound-test-" + std::to_string(getpid()) + ".conf";
		if (FILE *f = std::fopen(path.c_str(), "w")) {
			std::fprintf(f, "[general]\ndrivers = null\ndither = false\noutput-limiter = false\nsources = %d\n",
				VORN3_OPENAL_SOURCES);
			std::fclose(f);
		}
		setenv("ALSOFT_CONF", path.c_str(), 1);
		// Picks the null back end by itself as well, so the choice holds even when the file could
		// not be written.
		setenv("ALSOFT_DRIVERS", "null", 1);
		Sys_InitThreads();
	}
	~axOpenALConfig() { std::remove(path.c_str()); }
	std::string path;
} openALConfig;

axCVar *const soundCVars[] = {
	&s_noSound, &s_device, &s_quadraticFalloff, &s_drawSounds, &s_showStartSound, &s_useOcclusion,
	&s_maxSoundsPerShader, &s_showLevelMeter, &s_constantAmplitude, &s_minVolume6, &s_dotbias6, &s_minVolume2,
	&s_dotbias2, &s_spatializationDecay, &s_meterTopTime, &s_volume, &s_playDefaultSound, &s_subFraction,
	&s_globalFraction, &s_doorDistanceAdd, &s_singleEmitter, &s_numberOfSpeakers, &s_force22kHz, &s_clipVolumes,
	&s_realTimeDecoding, &s_slowAttenuate, &s_skipHelltimeFX, &s_useEAXReverb, &s_decompressionLimit,
	&s_alReverbGain,
};

const ALCint loopbackAttributes[] = {
	ALC_FREQUENCY, 44100, ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT, 0,
};

ALCdevice *OpenLoopback(const char *) {
	auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
	return open ? open(nullptr) : nullptr;
}

}  // namespace

void axSoundSystemTest::SetUp() {
	axDeclTest::SetUp();
	for (axCVar *cvar : soundCVars) {
		cvarSystem->Register(cvar);
	}
}

// The world is detached before the shutdown, and the opener and attributes are cleared so that
// they do not carry over into a later test that asks for no loopback. A test that did not reach
// StartSound skips all this.
void axSoundSystemTest::TearDown() {
	if (started) {
		soundSystemLocal.SetPlayingSoundWorld(nullptr);
		soundSystemLocal.Shutdown();
		soundSystemLocal.deviceOpener = nullptr;
		soundSystemLocal.contextAttributes = nullptr;
	}
	axDeclTest::TearDown();
}

// The opener and attributes must be in place before InitHW, and the declarations are loaded before
// Init.
void axSoundSystemTest::StartSound(bool loopback) {
	if (loopback) {
		soundSystemLocal.deviceOpener = OpenLoopback;
		soundSystemLocal.contextAttributes = loopbackAttributes;
	}
	StartDecls();
	common->printed.clear();
	soundSystemLocal.Init();
	// Set before InitHW so that TearDown still shuts the system down if InitHW throws.
	started = true;
	soundSystemLocal.InitHW();
	loopbackDevice = loopback ? soundSystemLocal.alDevice : nullptr;
	renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(loopbackDevice, "alcRenderSamplesSOFT"));
}

// A block holds MIXBUFFER_SAMPLES stereo frames, hence twice as many values. Without a loopback
// device it comes back all zeros.
std::vector<int16_t> axSoundSystemTest::Update(int msec) {
	soundSystemLocal.AsyncUpdateWrite(msec);
	std::vector<int16_t> block(MIXBUFFER_SAMPLES * 2);
	if (loopbackDevice && renderSamples) {
		renderSamples(loopbackDevice, block.data(), MIXBUFFER_SAMPLES);
	}
	return block;
}
