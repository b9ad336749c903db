// The sound system's start-up: devices, sources, speaker counts and the decibel table.
#include <cmath>
#include <limits>

#include "tests/sound/system/SoundSystemTest.h"

namespace {

// Starts the sound system under different settings and checks the console text, the voice and
// speaker counts and the conversion from decibels to factors. The device cases run once for each
// entry of a table; the other tests use a plain fixture. Settings go in before StartSound or take
// effect through s_restart, because a running system keeps the values it started with. The
// expected texts are compared in full or as runs of several lines, so an extra line in between
// fails the test.
struct startupCase_t {
	const char *device;
	// Text that must appear in one piece. The line after the device's own is part of it, which
	// shows that nothing was printed between the two.
	const char *expected;
	// Text that must not appear. For a name that is not found this is the active mark, since no
	// listed device matches it.
	const char *absent;
};

class SoundStartupTest : public axSoundSystemTest, public ::testing::WithParamInterface<startupCase_t> {};

const startupCase_t startupCases[] = {
	{ "No Output", "OpenAL: found device 'No Output' (ACTIVE)\nOpenAL vendor:", "not found" },
	{ "Nowhere", "OpenAL: found device 'No Output'\nOpenAL: device Nowhere not found, using default\n", "(ACTIVE)" },
	{ "DEFAULT", "Setup OpenAL device and context\nOpenAL: found device 'No Output'\nOpenAL vendor:", "not found" },
	{ "", "OpenAL: found device 'No Output'\nOpenAL vendor:", "not found" },
};

TEST_P(SoundStartupTest, PrintsTheDevicesAndOpensTheOneNamed) {
	s_device.SetString(GetParam().device);
	StartSound(false);
	const std::string &printed = common->printed;
	EXPECT_NE(printed.find("----- Initializing OpenAL AmigaOS4 for Vorn3 Vitreo 2023 -----\n"), std::string::npos);
	EXPECT_NE(printed.find(GetParam().expected), std::string::npos) << printed;
	EXPECT_EQ(printed.find(GetParam().absent), std::string::npos) << printed;
	EXPECT_NE(printed.find("OpenAL: found EFX extension\n"), std::string::npos);
	// 300 sources configured: 256 made, 8 of them kept back.
	EXPECT_NE(printed.find("OpenAL: found 256 hardware voices\nsound system initialized.\n"
						   "--------------------------------------\n"),
		std::string::npos)
		<< printed;
	EXPECT_EQ(soundSystemLocal.VoiceCount(), 248);
	EXPECT_EQ(soundSystem->GetEFXState(), 1);
	EXPECT_TRUE(soundSystemLocal.IsInitialized());
}

INSTANTIATE_TEST_SUITE_P(Devices, SoundStartupTest, ::testing::ValuesIn(startupCases));

// Has no parameter, so its tests run once and not for each device.
class SoundStartupOffTest : public axSoundSystemTest {};

TEST_F(SoundStartupOffTest, NoSoundRegistersTheCommandsAndMixesNothing) {
	// Set before the start, which then opens no device. The commands are registered all the same,
	// as the calls to Printed below show.
	s_noSound.SetBool(true);
	StartSound(false);
	EXPECT_EQ(common->printed,
		"----- Initializing OpenAL AmigaOS4 for Vorn3 Vitreo 2023 -----\n"
		"Sound disabled with s_noSound 1 !\n"
		"sound system initialized.\n"
		"--------------------------------------\n");
	// The console says "initialized" even without sound, so that text does not tell whether there
	// is a device; this call does.
	EXPECT_FALSE(soundSystemLocal.IsInitialized());
	EXPECT_EQ(soundSystem->AsyncUpdateWrite(1000), 0);
	EXPECT_EQ(soundSystem->AsyncUpdate(1000), 0);
	EXPECT_EQ(Printed("listSounds"), "No sound.\n");
	EXPECT_EQ(Printed("listSoundDecoders"),
		"0 decoders\n0 waiting decoders\n0 active decoders\n0 kB decoder memory in 0 blocks\n");
	soundDecoderInfo_t info;
	// -1 asks for the first decoder, and -1 in return means there is none.
	EXPECT_EQ(soundSystem->GetSoundDecoderInfo(-1, info), -1);
	EXPECT_EQ(Printed("testSound a b"), "Usage: testSound <file>\n");
}

TEST_F(SoundStartupOffTest, SpeakerCountsOtherThanTwoOrSixBecomeTwo) {
	StartSound(true);
	s_numberOfSpeakers.SetString("4");
	// Drops the text of the first start, so that the comparison sees only the restart.
	common->printed.clear();
	Run("s_restart");
	// The setting the user gave is refused aloud.
	EXPECT_EQ(common->printed, "Shutting down sound hardware\ninvalid value for s_numberOfSpeakers. Use either 2 or 6\n");
	// The variable itself is corrected too, not just the count the system works with.
	EXPECT_EQ(s_numberOfSpeakers.GetInteger(), 2);
	EXPECT_EQ(soundSystemLocal.NumSpeakers(), 2);
	s_numberOfSpeakers.SetString("6");
	Run("s_restart");
	EXPECT_EQ(soundSystemLocal.NumSpeakers(), 6);
	// A live change does not reach the mix before the next restart.
	s_numberOfSpeakers.SetString("8");
	// Still 6 although the variable now says 8: the count is taken at a restart and kept, so the
	// mix does not change its layout while running.
	EXPECT_EQ(soundSystemLocal.NumSpeakers(), 6);
	EXPECT_EQ(soundSystem->MeterImage(0, true).width, 256);
	EXPECT_EQ(soundSystem->MeterImage(0, false).height, 128);
}

TEST_F(SoundStartupOffTest, DecibelsBecomeFactorsByTheTable) {
	StartSound(true);
	EXPECT_EQ(soundSystemLocal.DbToScale(0.0f), 1.0f);
	EXPECT_EQ(soundSystemLocal.DbToScale(-60.0f), 0.0f);
	EXPECT_EQ(soundSystemLocal.DbToScale(-70.0f), 0.0f);
	const float c = 1.0f / 60.0f;
	// The table has ten entries to the decibel, starting at -60. -6.05 dB gives 539.5, cut down to
	// entry 539, whose factor is 2 to the power of (539 - 600) / 60. Sixty entries, or 6 dB,
	// double the factor.
	EXPECT_EQ(soundSystemLocal.DbToScale(-6.05f), std::exp2(static_cast<float>(539 - 600) * c));
	// 60 dB is one past the last entry, 1199, yet gives its exact factor, 2 to the power of 10.
	EXPECT_EQ(soundSystemLocal.DbToScale(60.0f), std::exp2(10.0f));
	EXPECT_NEAR(soundSystemLocal.DbToScale(-6.0f), 0.5f, 0.001f);
}

// Values a map or a script may hand over: none reads outside the table.
TEST_F(SoundStartupOffTest, DecibelsOutsideTheTableStayInIt) {
	StartSound(true);
	// Comparisons with NaN are false, so range checks alone can let it through to the index. With
	// either sign it must come out as silence.
	EXPECT_EQ(soundSystemLocal.DbToScale(std::nanf("")), 0.0f);
	EXPECT_EQ(soundSystemLocal.DbToScale(-std::numeric_limits<float>::infinity()), 0.0f);
	EXPECT_EQ(soundSystemLocal.DbToScale(-std::nanf("")), 0.0f);
	// Just below 60 dB the product rounds up to the table's length.
	const float justBelow = std::nextafter(60.0f, 0.0f);
	// The last entry, 1199, has to be used in place of index 1200.
	EXPECT_EQ(soundSystemLocal.DbToScale(justBelow), std::exp2(static_cast<float>(1199 - 600) * (1.0f / 60.0f)));
	// Only -60 dB and below are silent; the first step above it already has a small factor of its
	// own.
	EXPECT_GT(soundSystemLocal.DbToScale(std::nextafter(-60.0f, 0.0f)), 0.0f);
}

TEST_F(SoundStartupOffTest, TheWriteUpdateMixesAtTheTimeItIsGiven) {
	StartSound(true);
	soundSystem->AsyncUpdateWrite(1000);
	// 1000 ms are 44100 samples, and the time kept is the next multiple of eight, 44104.
	EXPECT_EQ(soundSystemLocal.CurrentSoundTime(), 44104);
}

}  // namespace
