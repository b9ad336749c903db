// The order in which voices are taken when the sources run out.
#include "platform/Threads.h"
#include "tests/sound/system/SoundSystemTest.h"

namespace {

// Ten sources: two voices for the worlds.
class SoundVoicesTest : public axSoundSystemTest {
protected:
	ALuint Take(axSoundChannel &channel, bool looping, float gain) {
		// Voices handed out in the same millisecond are not older than now.
		Sys_Sleep(3);
		channel.active = true;
		channel.lastGain = gain;
		channel.source = soundSystemLocal.AllocVoice(&channel, looping, false);
		return channel.source;
	}
};

TEST_F(SoundVoicesTest, VoicesAreTakenSilentOneShotsFirstAndAudibleLoopsNever) {
	StartSound(true);
	ASSERT_EQ(soundSystemLocal.VoiceCount(), 2);
	axSoundChannel loop, shot, second, third, fourth;
	const ALuint first = Take(loop, true, 1.0f);
	const ALuint other = Take(shot, false, 1.0f);
	ASSERT_NE(first, 0u);
	ASSERT_NE(other, 0u);

	// Only an audible one-shot can go: the oldest one-shot, stopped.
	EXPECT_EQ(Take(second, false, 1.0f), other);
	EXPECT_FALSE(shot.active);
	EXPECT_EQ(shot.source, 0u);

	// A silent one-shot before anything else.
	second.lastGain = 0.0f;
	EXPECT_EQ(Take(third, false, 1.0f), other);
	EXPECT_TRUE(loop.active);

	// Then a silent loop, which is restarted rather than stopped.
	loop.lastGain = 0.0f;
	EXPECT_EQ(Take(fourth, true, 1.0f), first);
	EXPECT_TRUE(loop.restart);
	EXPECT_TRUE(loop.active);
	EXPECT_EQ(loop.source, 0u);

	// Two audible loops: nothing to take.
	axSoundChannel fifth, sixth;
	EXPECT_EQ(Take(fifth, true, 1.0f), other);
	EXPECT_EQ(Take(sixth, true, 1.0f), 0u);
}

}  // namespace
