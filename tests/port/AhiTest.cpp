// The wrapper library's AHI engine and stream: start-up failures, the requester and songs.
#include "tests/port/PortTest.h"

#include <cstdio>
#include <cstdlib>

#include "port/vitreo/AhiEngine.h"
#include "port/vitreo/AhiStream.h"
#include "port/vitreo/LibState.h"
#include "tests/support/ModFileWriter.h"

using namespace vitreo;
namespace record = aos::record;

namespace {

// Writes a small ProTracker module for the engine to play, and afterwards stops whatever a test
// left running.
class AhiTest : public axPortTest {
protected:
	void SetUp() override {
		axPortTest::SetUp();
		axModSpec spec;
		axModSample sample;
		sample.data = SquareSample(32, 16);
		// The second sample is left empty, so the module has a gap between its two sounding
		// samples.
		spec.samples = {sample, axModSample{}, sample};
		spec.patterns.assign(1, {});
		// Effect F with parameter 1 sets the speed to one tick per row, so the 64 rows of the
		// single pattern last 64 player ticks. The end-of-song test counts on this.
		SetModNote(spec.patterns[0], 0, 0, {1, 428, 0xF, 0x01});
		path = prefsDirectory + "/engine.mod";
		WriteFile(path, MakeModFile(spec));
	}
	void TearDown() override {
		// The player goes first, so no tick runs while the engine and the stream are being torn
		// down.
		record::StopPlayerThread();
		// A test may have stopped the engine already or never started it, so only an active one is
		// stopped. The stream's shutdown needs no such check, as it does nothing when nothing is
		// open.
		if (ahiEngineActive) {
			StopAHIEngine("MODULE");
		}
		AhiStreamShutdown();
		axPortTest::TearDown();
	}
	std::string path;
};

// Every handle of the engines released.
void ReportAtExit() {
	// Registered with atexit, so it prints after the engine has ended the program. The counts then
	// arrive in the captured output, which is how the parent test sees what was still open.
	std::printf("open: device %d audio %d ports %d requests %d memory %d requesters %d\n", record::OpenCount("ahi.device"),
		record::OpenCount("audio"), record::OpenCount("message port"), record::OpenCount("I/O request"),
		record::OpenCount("memory block"), record::OpenCount("audio-mode requester"));
}

TEST_F(AhiTest, AFailureAtEachStepOfTheEngineIsFatal) {
	// Each case lets one numbered call of an operation fail. The expected text grows from the
	// inside out: the failed call speaks first, then the functions around it, as in "OpenDevice()
	// failed" followed by "OpenSoundDevice() failed". A missing interface ends with its own line
	// alone.
	const struct {
		const char *operation;
		int call;
		const char *err;
	} cases[] = {
		{"CreateMsgPort", 1, "CreateMsgPort() failed\nOpenSoundDevice() failed\n"},
		{"CreateIORequest", 1, "CreateIORequest() failed\nOpenSoundDevice() failed\n"},
		{"OpenDevice ahi.device", 1, "Unable to open ahi.device version 4.x\nOpenDevice() failed\nOpenSoundDevice() failed\n"},
		{"GetInterface ahi.device", 1, "Unable to obtain AHI's main interface\n"},
		{"AHI_AllocAudio", 1, "AHI_AllocAudio() failed\nAllocAudio() failed\n"},
		{"AHI_ControlAudio", 1, "AHI_ControlAudio() failed\nAllocAudio() failed\n"},
		{"AHI_LoadSound", 2, "AHI_LoadSound() failed\nAllocAudio() failed\n"},
		{"AHI_ControlAudio", 2, "AHI_ControlAudio() failed\nAllocAudio() failed\n"},
	};
	for (const auto &c : cases) {
		// Clears the failure set for the previous case before the next one is set.
		record::Reset();
		record::FailCall(c.operation, c.call);
		const axPortExit result = RunToExit([&] { StartAHIEngine(path.c_str()); });
		EXPECT_EQ(result.status, 1) << c.operation;
		EXPECT_EQ(result.err, c.err) << c.operation;
	}
	record::Reset();
	// Starting the engine uses up the first two AHI_ControlAudio calls, as the cases above show,
	// so the third belongs to StopAHIEngine.
	record::FailCall("AHI_ControlAudio", 3);
	const axPortExit stop = RunToExit([&] {
		StartAHIEngine(path.c_str());
		StopAHIEngine("MODULE");
	});
	EXPECT_EQ(stop.status, 1);
	EXPECT_EQ(stop.err, "AHI_ControlAudio() failed\nFreeAudio() failed\n");
	// A null argument must end the program with the function's own line and no line from an inner
	// step.
	const axPortExit nothing = RunToExit([] {
		AllocAudio(nullptr);
	});
	EXPECT_EQ(nothing.err, "AllocAudio() failed\n");
	EXPECT_EQ(RunToExit([] { FreeAudio(nullptr); }).err, "FreeAudio() failed\n");
}

TEST_F(AhiTest, TheRequesterChoosesTheModeAndRateUnlessTheRateIsFixed) {
	libSettings.ahirequest = 1;
	Captured([&] { StartAHIEngine(path.c_str()); });
	// The record was empty before the start, so entry 0 is this start's call.
	const record::call_t request = record::CallsNamed("AHI_AllocAudioRequest")[0];
	EXPECT_EQ(RecordedTag(request, aos::AHI_TAG_REQUEST_SCREEN), 0u);
	// Tag values are recorded as numbers, so the title's address is turned back into a pointer
	// before the text is compared.
	EXPECT_STREQ(reinterpret_cast<const char *>(RecordedTag(request, aos::AHI_TAG_REQUEST_TITLE)),
		"Please select AHI audio driver and mixing rate");
	EXPECT_EQ(RecordedTag(request, aos::AHI_TAG_REQUEST_LEFT), 50u);
	EXPECT_EQ(RecordedTag(request, aos::AHI_TAG_REQUEST_TOP), 400u);
	EXPECT_EQ(RecordedTag(request, aos::AHI_TAG_REQUEST_HEIGHT), 400u);
	EXPECT_EQ(RecordedTag(request, aos::AHI_TAG_REQUEST_FREQUENCY_GADGET), 1u);
	EXPECT_EQ(ArgsOf("AHI_AudioRequest")[0], (std::vector<int64_t>{aos::AHI_TAG_REALTIME_ONLY, 1}));
	const record::call_t allocation = record::CallsNamed("AHI_AllocAudio")[0];
	// Mode and rate must be the ones picked in the requester, handed on to the allocation.
	EXPECT_EQ(RecordedTag(allocation, aos::AHI_TAG_AUDIO_MODE), 0x00230001u);
	EXPECT_EQ(RecordedTag(allocation, aos::AHI_TAG_MIX_FREQUENCY), 48000u);
	// The requester must be freed by the time the start returns, since its choices have already
	// been taken over.
	EXPECT_EQ(record::OpenCount("audio-mode requester"), 0);
	StopAHIEngine("MODULE");
	// Without this, entry 0 below would still be the first start's allocation.
	record::Reset();
	// ahirequest is still set, so the requester is used again. The expected rate is now 44100 in
	// place of the chosen 48000: envyht fixes the rate, not the mode.
	libSettings.envyht = 1;
	Captured([&] { StartAHIEngine(path.c_str()); });
	EXPECT_EQ(RecordedTag(record::CallsNamed("AHI_AllocAudio")[0], aos::AHI_TAG_MIX_FREQUENCY), 44100u);
	EXPECT_EQ(useAudioRequester, 1);
	EXPECT_EQ(fixedMixRate, 1);
}

TEST_F(AhiTest, ARefusedRequesterSaysWhyReleasesDeviceAndModuleAndEndsWithOne) {
	libSettings.ahirequest = 1;
	// Two error codes have a reason of their own. Both 0 and 205 expect the text for a cancelled
	// requester, so a code without its own text falls back to that one.
	const struct {
		int32_t ioErr;
		const char *reason;
	} cases[] = {{103, "AHI ran out of memory!"}, {232, "No available modes!"}, {0, "User selected [ Cancel ]"},
		{205, "User selected [ Cancel ]"}};
	for (const auto &c : cases) {
		record::Reset();
		record::AudioModeRequester().choose = false;
		record::AudioModeRequester().ioErr = c.ioErr;
		const axPortExit result = RunToExit([&] {
			std::atexit(ReportAtExit);
			StartAHIEngine(path.c_str());
		});
		EXPECT_EQ(result.status, 1);
		EXPECT_EQ(result.err, std::string(c.reason) + "\nAHI_AudioRequest() failed\nAllocAudio() failed\n");
		// Although the failure is fatal, every handle counted here must be given back before the
		// exit, the requester included.
		EXPECT_EQ(result.out, "open: device 0 audio 0 ports 0 requests 0 memory 0 requesters 0\n") << c.ioErr;
	}
	record::Reset();
	record::FailCall("AHI_AllocAudioRequest", 1);
	EXPECT_EQ(RunToExit([&] { StartAHIEngine(path.c_str()); }).err,
		"AHI_AllocAudioRequest() failed\nAllocAudio() failed\n");
}

TEST_F(AhiTest, TheEnginesProgressLinesWithTheAudioDebugSwitch) {
	libSettings.audiodebug = 1;
	// Start and stop are captured apart, so each text shows the order of its own steps. The module
	// is loaded before the device is opened, and on the way down the audio goes first.
	const axPortOutput start = Captured([&] { StartAHIEngine(path.c_str()); });
	EXPECT_EQ(start.out, "*********Starting AHI Internal Engine for VITREO --DEBUG--*********\n\n\n"
						 "Loading now Amiga ProTracker MOD file ...\nEnd-of-file properly reached\n"
						 "LoadMOD() ................................................... [ OK ]\n"
						 "VITREO AHI engine loading a sound MODULE named : ==> " +
							 path +
							 " <==\n\n\nOpenSoundDevice() ........................................... [ OK ]\n"
							 "AHI audio Requester DISABLED................................. [ OK ]\n"
							 "AllocAudio() ................................................ [ OK ]\n");
	const axPortOutput stop = Captured([] { StopAHIEngine("MODULE"); });
	EXPECT_EQ(stop.out, "FreeAudio() ................................................. [ OK ]\n"
						"MOD finished to play......................................... [ OK ]\n"
						"CloseSoundDevice() .......................................... [ OK ]\n"
						"FreeMemoryEGL() ................................................ [ OK ]\n\n\n"
						"*********END AHI Internal Engine for VITREO --DEBUG--*********\n\n\n\n\n");
}

TEST_F(AhiTest, TheEngineClearsTheSongsSignalAndTheLastRowRaisesIt) {
	// Raises the signal before the start, as a leftover of an earlier song would. If the engine
	// kept it, a wait for the new song would end at once.
	aos::IExec->Signal(aos::IExec->FindTask(nullptr), END_OF_SONG_SIGNAL);
	Captured([&] { StartAHIEngine(path.c_str()); });
	// New bits 0 under the song's mask clear that one signal and leave the others alone. This is
	// checked before the reads below, which call SetSignal themselves and would add to the record.
	EXPECT_EQ(ArgsOf("SetSignal"), (std::vector<std::vector<int64_t>>{{0, END_OF_SONG_SIGNAL}}));
	// With both arguments 0 SetSignal changes nothing and returns the signals as they are, so it
	// serves as a read.
	EXPECT_EQ(aos::IExec->SetSignal(0, 0) & END_OF_SONG_SIGNAL, 0u);
	// At one tick per row, 63 ticks leave the song one short of its end; the next tick completes
	// the 64 rows and must raise the signal.
	record::RunPlayerTicks(63);
	EXPECT_EQ(aos::IExec->SetSignal(0, 0) & END_OF_SONG_SIGNAL, 0u);
	record::RunPlayerTicks(1);
	EXPECT_EQ(aos::IExec->SetSignal(0, 0) & END_OF_SONG_SIGNAL, END_OF_SONG_SIGNAL);
	EXPECT_EQ(engineModule.playing.load(), 0);
	// The hook must return 0 without a hook or without an audio handle as well.
	EXPECT_EQ(ModPlayerHook(nullptr, engineAudio), 0u);
	EXPECT_EQ(ModPlayerHook(&playerHook, nullptr), 0u);
}

TEST_F(AhiTest, OnAThreadTheSongEndsWithItsSignalAndStoppingWaitsForThePlayer) {
	Captured([&] { StartAHIEngine(path.c_str()); });
	record::StartPlayerThread();
	// Blocks until the player thread reaches the last row and signals this task; a song that never
	// signalled would hang here.
	EXPECT_EQ(aos::IExec->Wait(END_OF_SONG_SIGNAL), END_OF_SONG_SIGNAL);
	EXPECT_EQ(StopAHIEngine("MODULE"), 0);
	EXPECT_EQ(record::OpenCount("audio"), 0);
	// Stopped in the middle of a song.
	record::Reset();
	Captured([&] { StartAHIEngine(path.c_str()); });
	record::StartPlayerThread();
	// No wait for the song this time, so the stop has to bring the player to rest itself before it
	// frees the patterns and sounds that the player reads.
	EXPECT_EQ(StopAHIEngine("MODULE"), 0);
	EXPECT_EQ(engineModule.patterns, nullptr);
	EXPECT_EQ(record::OpenCount("sound"), 0);
	// Stopping an engine that has already stopped is expected to succeed too.
	EXPECT_EQ(StopAHIEngine("MODULE"), 0);
}

// Gives the stream's tests a suite name of their own with the same set-up and clean-up.
class AhiStreamTest : public AhiTest {};

TEST_F(AhiStreamTest, TheStreamsRateChannelsAndBitsComeFromTheSettings) {
	// The rates 11025, 22050, 44100 and 48000 are taken as set; 0, 1 and 32000 fall back to 44100.
	// Only nostereo 1 gives mono: the value 2 stays stereo.
	const struct {
		int32_t inputrate, nostereo;
		uint32_t rate, channels, format;
	} cases[] = {
		{0, 0, 44100, 2, aos::AHI_STEREO_16},
		{44100, 1, 44100, 1, aos::AHI_MONO_16},
		{11025, 0, 11025, 2, aos::AHI_STEREO_16},
		{22050, 0, 22050, 2, aos::AHI_STEREO_16},
		{48000, 2, 48000, 2, aos::AHI_STEREO_16},
		{32000, 0, 44100, 2, aos::AHI_STEREO_16},
		{1, 0, 44100, 2, aos::AHI_STEREO_16},
	};
	for (const auto &c : cases) {
		record::Reset();
		libSettings.inputrate = c.inputrate;
		libSettings.nostereo = c.nostereo;
		EXPECT_EQ(AhiStreamInit(), 1);
		EXPECT_EQ(ahiStream.rate, c.rate) << c.inputrate;
		EXPECT_EQ(ahiStream.channels, c.channels) << c.inputrate;
		EXPECT_EQ(ahiStream.bits, 16u);
		EXPECT_EQ(ahiStream.bufferSize, 65536u);
		// Samples are counted across the channels: 65536 bytes at 2 bytes each are 32768, for mono
		// and stereo alike.
		EXPECT_EQ(ahiStream.samples, 32768u);
		const std::vector<int64_t> load = ArgsOf("AHI_LoadSound")[0];
		// The sound's length is in frames, not samples: 65536 / 4 = 16384 for stereo and 65536 / 2
		// = 32768 for mono.
		EXPECT_EQ(load, (std::vector<int64_t>{0, aos::AHI_SOUND_DYNAMIC, c.format,
							65536 / (c.channels == 2 ? 4 : 2)}))
			<< c.inputrate;
		const record::call_t play = record::CallsNamed("AHI_Play")[0];
		EXPECT_EQ(RecordedTag(play, aos::AHI_TAG_PLAY_FREQUENCY), c.rate);
		// Volume and pan are 16.16 fixed-point numbers: 0x10000 is 1.0, full volume, and 0x8000 is
		// 0.5, the centre.
		EXPECT_EQ(RecordedTag(play, aos::AHI_TAG_PLAY_VOLUME), 0x10000u);
		EXPECT_EQ(RecordedTag(play, aos::AHI_TAG_PLAY_PAN), 0x8000u);
		EXPECT_EQ(RecordedTag(play, aos::AHI_TAG_PLAY_SOUND), 0u);
		EXPECT_EQ(ArgsOf("AHI_SetEffect"), (std::vector<std::vector<int64_t>>{{aos::AHI_EFFECT_CHANNEL_INFO}}));
		AhiStreamShutdown();
	}
}

TEST_F(AhiStreamTest, TheBufferHoldsAPassOfTheDeviceAtLeast65536Bytes) {
	// The size follows maxSamples * 44100 / mixFrequency, with 65536 as the minimum: 100000 at
	// 22050 gives 200000, while 1024 at 44100 is raised to 65536. A frequency of 0 must give the
	// minimum and not be divided by. The last case is far beyond 32 bits; size 0 marks that the
	// start must fail.
	const struct {
		uint32_t maxSamples, mixFrequency, size;
	} cases[] = {{1024, 44100, 65536}, {100000, 22050, 200000}, {70000, 44100, 70000}, {5000, 0, 65536},
		{0xFFFFFFFFu, 1, 0}};
	for (const auto &c : cases) {
		record::Reset();
		record::Ahi().maxPlaySamples = c.maxSamples;
		record::Ahi().mixFrequency = c.mixFrequency;
		const axPortOutput output = Captured([&] { EXPECT_EQ(AhiStreamInit(), c.size ? 1 : 0); });
		if (c.size) {
			EXPECT_EQ(ahiStream.bufferSize, c.size) << c.maxSamples;
		}
		EXPECT_EQ(output.out, c.size ? "" : "ERROR: Can't allocate AHI dmaegl buffer\n");
		AhiStreamShutdown();
		// Holds for the refused size as well as for the buffers that were allocated.
		EXPECT_EQ(record::OpenCount("memory block"), 0);
	}
}

TEST_F(AhiStreamTest, AFailureAtEachStepSaysSoAndShutdownReleasesOnlyWhatOpened) {
	const struct {
		const char *operation;
		int call;
		const char *line;
	} cases[] = {
		{"CreateMsgPort", 1, "ERROR: Can't create AHI message port"},
		{"CreateIORequest", 1, "ERROR:Can't create AHI io request"},
		{"OpenDevice ahi.device", 1, "ERROR: Can't open ahi.device version 4"},
		{"GetInterface ahi.device", 1, "Unable to obtain AHI's main interface"},
		{"AHI_AllocAudio", 1, "ERROR: Can't allocate audio"},
		{"AllocVecTags", 1, "ERROR: Can't allocate AHI dmaegl buffer"},
		{"AHI_LoadSound", 1, "ERROR: Can't load sound"},
		{"AHI_ControlAudio", 2, "ERROR: Can't start playback"},
	};
	for (const auto &c : cases) {
		record::Reset();
		record::FailCall(c.operation, c.call);
		const axPortOutput output = Captured([] { EXPECT_EQ(AhiStreamInit(), 0); });
		EXPECT_EQ(output.out, std::string(c.line) + "\n");
		// Drops the calls made by the failed start, so the counts below cover the shutdown alone.
		record::ClearCalls();
		AhiStreamShutdown();
		for (const char *name : {"ahi.device", "audio", "message port", "I/O request", "memory block", "sound"}) {
			EXPECT_EQ(record::OpenCount(name), 0) << c.operation << " " << name;
		}
		// The request exists at this point but the device never opened, so the shutdown must not
		// take the one as proof of the other. The same goes below for the audio and the sound that
		// failed to load.
		if (std::string(c.operation) == "OpenDevice ahi.device") {
			EXPECT_EQ(record::CountOf("CloseDevice"), 0);
		}
		if (std::string(c.operation) == "AHI_LoadSound") {
			EXPECT_EQ(record::CountOf("AHI_UnloadSound"), 0);
		}
		record::ClearCalls();
		// The first shutdown must have cleared its handles: a second one may not make a single
		// recorded call.
		AhiStreamShutdown();
		EXPECT_EQ(record::CallNames(), "");
	}
}

TEST_F(AhiStreamTest, ThePositionIsChannelZerosOffsetTimesTheChannels) {
	EXPECT_EQ(AhiStreamInit(), 1);
	EXPECT_EQ(AhiStreamPosition(), 0u);
	record::RunPlayerTicks(2);
	// Two ticks of 882 frames with 2 channels make 3528. The position counts samples, not frames,
	// like ahiStream.samples.
	EXPECT_EQ(AhiStreamPosition(), 2u * 882 * 2);
	EXPECT_EQ(ahiStream.position.load(), 2u * 882 * 2);
	// Leaves only the shutdown's calls in the record, so the order below can be compared as a
	// whole.
	record::ClearCalls();
	AhiStreamShutdown();
	EXPECT_EQ(ArgsOf("AHI_SetEffect"),
		(std::vector<std::vector<int64_t>>{{int64_t(aos::AHI_EFFECT_CHANNEL_INFO | aos::AHI_EFFECT_CANCEL)}}));
	// The release runs backwards through the start. The effect is cancelled and the playback
	// stopped before anything is freed, and the sound is unloaded before FreeVec, because a
	// dynamic sound plays straight from that buffer.
	EXPECT_EQ(record::CallNames(), "AHI_SetEffect\nAHI_ControlAudio\nAHI_UnloadSound\nFreeVec\nAHI_FreeAudio\n"
								   "DropInterface\nCloseDevice\nDeleteIORequest\nDeleteMsgPort\n");
}

TEST_F(AhiStreamTest, TheStreamsLinesWithTheAudioDebugSwitch) {
	// The stream's lines hang on this variable, set here directly; the engine's test sets
	// libSettings.audiodebug instead.
	audioDebug = 1;
	const axPortOutput output = Captured([] { AhiStreamInit(); });
	EXPECT_EQ(output.out, "AHI sound initialisation\n...Frequency: 44100 Hz\n...Channels: 2\n...Bits: 16\n"
						  "AHI audio initialized\nAHI mode: Record: Stereo++ (00230001)\nOutput: 16bit stereo\n"
						  "AHI stream of the Vorn3 project's vitreo library\n");
}

}
