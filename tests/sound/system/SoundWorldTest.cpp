// The sound world: emitters, starts, channels, time jumps, fades, direct playback and slow motion.
#include "sound/SampleDecoder.h"
#include "sound/SoundCache.h"
#include "sound/WaveFile.h"
#include "sound/SoundShader.h"
#include "tests/sound/system/SoundSystemTest.h"
#include "tests/support/WaveFileWriter.h"

namespace {

// One playing world on the loopback device. These tests move the sound clock with AsyncUpdateWrite
// directly and render no blocks, since they look at state and not at output.
class SoundWorldTest : public axSoundSystemTest {
protected:
	void SetUp() override {
		axSoundSystemTest::SetUp();
		axWaveSpec stereo;
		stereo.channels = 2;
		// The tone's length counts single values, so two channels need 2 * 88200 of them for the
		// same two seconds as the mono file.
		files.AddFile("sound/stereo.wav", MakeWaveFile(MakeTone(2 * 88200, 300.0f, 1000.0f), stereo));
		files.AddFile("sound/mono.wav", MakeWaveFile(MakeTone(88200, 300.0f, 1000.0f)));
		files.AddFile("sound/a.wav", MakeWaveFile(MakeTone(1000, 300.0f, 1000.0f)));
		files.AddFile("sound/b.wav", MakeWaveFile(MakeTone(1000, 500.0f, 1000.0f)));
		files.AddFile("sound/test.sndshd",
			"stereo { sound/stereo.wav }\nmono { sound/mono.wav }\n"
			"once { sound/mono.wav playonce }\ndups { sound/a.wav sound/b.wav no_dups }\n"
			"other { sound/a.wav }\n");
		StartSound(true);
		world = static_cast<axSoundWorldLocal *>(soundSystem->AllocSoundWorld(nullptr));
		soundSystem->SetPlayingSoundWorld(world);
		soundSystem->AsyncUpdateWrite(1000);
	}
	// The world must go before the base class shuts the sound system down.
	void TearDown() override {
		delete world;
		axSoundSystemTest::TearDown();
	}
	const axSoundShader *Shader(const char *name) { return declManager->FindSound(name); }
	axSoundEmitterLocal *Emitter() { return static_cast<axSoundEmitterLocal *>(world->AllocSoundEmitter()); }

	axSoundWorldLocal *world = nullptr;
};

TEST_F(SoundWorldTest, EmittersAreNumberedFromOneAndRecycled) {
	s_showStartSound.SetBool(true);
	common->printed.clear();
	axSoundEmitter *first = world->AllocSoundEmitter();
	EXPECT_EQ(first->Index(), 1);
	axSoundEmitter *second = world->AllocSoundEmitter();
	EXPECT_EQ(second->Index(), 2);
	EXPECT_NE(common->printed.find("sound: appended new sound def 2\n"), std::string::npos);
	// A free that is not immediate lets sounds finish first. This emitter plays none, so by the
	// time the listener has been placed its number can be handed out again.
	first->FreeSound(false);
	world->PlaceListener(axVec3(), axMat3(), 1, 1000, "");
	common->printed.clear();
	EXPECT_EQ(world->AllocSoundEmitter(), first);
	EXPECT_NE(common->printed.find("sound: recycling sound def 1\n"), std::string::npos);
	// The variable is a global object, so it is switched off again instead of being left on for
	// whatever runs next.
	s_showStartSound.SetBool(false);

	// Number 0 gives null without an error, unlike numbers outside the list. With two emitters the
	// list has three slots, so 3 is the first number too high.
	EXPECT_EQ(world->EmitterForIndex(0), nullptr);
	EXPECT_EQ(world->EmitterForIndex(2), second);
	EXPECT_THROW(world->EmitterForIndex(3), axException);
	EXPECT_THROW(world->EmitterForIndex(-1), axException);
	// Sound classes run from 0 to 3.
	EXPECT_THROW(world->FadeSoundClasses(4, 0.0f, 1.0f), axException);
	EXPECT_EQ(common->errors.back(), "axSoundWorldLocal::FadeSoundClasses: bad soundClass 4");
}

TEST_F(SoundWorldTest, StartsReturnTheirLengthAndRefuseRepeats) {
	axSoundEmitterLocal *emitter = Emitter();
	// 88200 samples at 44100 a second are 2000 ms; the stereo file gives the same because frames
	// are counted, not values.
	EXPECT_EQ(emitter->StartSound(Shader("stereo"), 1), 2000);
	EXPECT_EQ(emitter->StartSound(Shader("mono"), 2), 2000);
	// The same shader again in the same frame.
	EXPECT_EQ(emitter->StartSound(Shader("mono"), 3), 0);
	// Moves to a new frame, so that the refusal of a repeat within one frame no longer applies.
	soundSystem->AsyncUpdateWrite(2000);
	EXPECT_EQ(emitter->StartSound(Shader("once"), 3), 2000);
	EXPECT_EQ(emitter->StartSound(Shader("once"), 4), 0);
	// Fills the last five of the eight channels; stereo, mono and once hold the other three. The
	// update after each start keeps the next one from being refused as a repeat. The clock ends at
	// 3800 ms, before the two seconds of once, begun at 2000, are over.
	for (int c = 5; c <= 9; c++) {
		emitter->StartSound(Shader("other"), c);
		soundSystem->AsyncUpdateWrite(2000 + 200 * c);
	}
	s_showStartSound.SetBool(true);
	common->printed.clear();
	EXPECT_EQ(emitter->StartSound(Shader("other"), 10), 0);
	EXPECT_NE(common->printed.find("no channels available\n"), std::string::npos);
	s_showStartSound.SetBool(false);
}

TEST_F(SoundWorldTest, OverridesAndDuplicatesFollowTheirChannels) {
	axSoundEmitterLocal *emitter = Emitter();
	// A diversity of 0 picks the first sample of the shader, so the choice does not depend on
	// chance.
	emitter->StartSound(Shader("dups"), 3, 0.0f);
	EXPECT_STREQ(emitter->channels[0].startSample->name.Text(), "sound/a.wav");
	soundSystem->AsyncUpdateWrite(1500);
	// The same channel number stops what plays there and takes its place; the
	// stopped channel still holds its sample, so the duplicate moves on.
	emitter->StartSound(Shader("dups"), 3, 0.0f);
	EXPECT_TRUE(emitter->channels[0].active);
	EXPECT_FALSE(emitter->channels[1].active);
	EXPECT_STREQ(emitter->channels[0].startSample->name.Text(), "sound/b.wav");
	soundSystem->AsyncUpdateWrite(2000);
	// Channel 0 never overrides.
	emitter->StartSound(Shader("other"), 0);
	EXPECT_TRUE(emitter->channels[0].active);
	EXPECT_TRUE(emitter->channels[1].active);
	emitter->StopSound(SCHANNEL_ANY);
	EXPECT_FALSE(emitter->channels[0].active || emitter->channels[1].active);
}

TEST_F(SoundWorldTest, ListenerJumpsAndPausesMoveTheStartTimes) {
	world->PlaceListener(axVec3(), axMat3(), 1, 1000, "Hall");
	EXPECT_EQ(world->listenerAreaName, "hall");
	axSoundEmitterLocal *emitter = Emitter();
	emitter->StartSound(Shader("mono"), 1);
	const int start = emitter->channels[0].startTime44k;
	world->PlaceListener(axVec3(), axMat3(), 1, 1016, "");
	// Played through a jump of the game time two seconds past the sound
	// clock, it moves back by as much; one started since the last placement
	// came with the jump and keeps its start.
	const int placed = soundSystemLocal.CurrentSoundTime();
	soundSystem->AsyncUpdateWrite(1300);
	// How far the sound clock ran since the last placement. Adding it to 3016 makes the game time
	// gain 2000 ms on the sound clock, 88200 samples. The division drops less than a millisecond,
	// hence the tolerance of 44 samples.
	const int ranMs = (soundSystemLocal.CurrentSoundTime() - placed) * 1000 / 44100;
	axSoundEmitterLocal *fresh = Emitter();
	fresh->StartSound(Shader("mono"), 1);
	const int freshStart = fresh->channels[0].startTime44k;
	world->PlaceListener(axVec3(), axMat3(), 1, 3016 + ranMs, "");
	EXPECT_NEAR(emitter->channels[0].startTime44k, start - 88200, 44);
	EXPECT_EQ(fresh->channels[0].startTime44k, freshStart);
	// A stall of the frames passes on the sound clock too: the jump of
	// the game time after it moves nothing.
	soundSystem->AsyncUpdateWrite(2300);
	// Game time and sound clock both advance by 1000 ms here, so there is no difference to
	// correct.
	world->PlaceListener(axVec3(), axMat3(), 1, 4016 + ranMs, "");
	EXPECT_EQ(fresh->channels[0].startTime44k, freshStart);

	world->Pause();
	EXPECT_TRUE(world->IsPaused());
	// A paused world ignores the placement's time and keeps the game time of the one before.
	world->PlaceListener(axVec3(), axMat3(), 1, 9000, "");
	EXPECT_EQ(world->gameTimeMs, 4016 + ranMs);
	soundSystem->AsyncUpdateWrite(2500);
	// The time spent paused, taken before UnPause. The start time moves forward by this much, so
	// the sound resumes at the position where it was halted.
	const int passed = soundSystemLocal.CurrentSoundTime() - world->pauseTime44k;
	world->UnPause();
	EXPECT_EQ(fresh->channels[0].startTime44k, freshStart + passed);
	// A second UnPause must do nothing; adding the pause again would set the sound back.
	world->UnPause();
	EXPECT_EQ(fresh->channels[0].startTime44k, freshStart + passed);
}

TEST_F(SoundWorldTest, FadesRepeatedUnchangedKeepRunning) {
	axSoundEmitterLocal *emitter = Emitter();
	emitter->StartSound(Shader("mono"), 1);
	emitter->FadeSound(1, -20.0f, 1.0f);
	const axSoundFade fade = emitter->channels[0].fade;
	soundSystem->AsyncUpdateWrite(1300);
	// The same fade requested 300 ms into its run must not begin anew, otherwise a caller that
	// repeats it every frame would keep pushing its end away.
	emitter->FadeSound(1, -20.0f, 1.0f);
	EXPECT_EQ(emitter->channels[0].fade.fadeStart44kHz, fade.fadeStart44kHz);
	world->FadeSoundClasses(2, -10.0f, 0.5f);
	const axSoundFade classFade = world->classFades[2];
	// Fade lengths are counted at 44 samples to the millisecond, so half a second is 22000 samples
	// and not 22050.
	EXPECT_EQ(classFade.fadeEnd44kHz - classFade.fadeStart44kHz, 500 * 44);
	soundSystem->AsyncUpdateWrite(1600);
	world->FadeSoundClasses(2, -10.0f, 0.5f);
	EXPECT_EQ(world->classFades[2].fadeStart44kHz, classFade.fadeStart44kHz);
}

TEST_F(SoundWorldTest, DirectPlaybackUsesChannelOneAndStopsEverything) {
	world->PlayShaderDirectly("mono", -1);
	ASSERT_TRUE(world->directEmitter);
	EXPECT_EQ(world->directEmitter->channels[0].channelId, 1);
	EXPECT_TRUE(world->directEmitter->channels[0].parms.soundShaderFlags & SSF_GLOBAL);
	world->PlayShaderDirectly("", -1);
	EXPECT_FALSE(world->directEmitter->channels[0].active);
	common->printed.clear();
	// The console command ends up at the same direct emitter of the playing world.
	Run("testSound mono");
	EXPECT_TRUE(world->directEmitter->channels[0].active);
}

TEST_F(SoundWorldTest, TheClockWrapMovesEveryTimeOfTheWorlds) {
	// The amount by which the clock is set back. Stored sample times have to move by exactly this
	// much to keep their distance from it.
	constexpr int WRAP = 0x70000000;
	// 42608802 ms is where the clock reaches the wrap (about 11.8 hours).
	const int before = 42608802 - 400;
	soundSystem->AsyncUpdateWrite(before);
	axSoundEmitterLocal *emitter = Emitter();
	emitter->StartSound(Shader("mono"), 1);
	world->FadeSoundClasses(1, -10.0f, 1.0f);
	const int start = emitter->channels[0].startTime44k;
	const int fadeEnd = world->classFades[1].fadeEnd44kHz;
	// The distance from start to clock just before the wrap, kept for comparing the position
	// afterwards.
	const int offset = soundSystemLocal.CurrentSoundTime() - start;
	// Lands 400 ms past the wrap, about 17640 samples, so the clock reads well below 100000.
	soundSystem->AsyncUpdateWrite(before + 800);
	EXPECT_LT(soundSystemLocal.CurrentSoundTime(), 100000);
	EXPECT_EQ(emitter->channels[0].startTime44k, start - WRAP);
	// Class fades belong to the world and not to an emitter, so they need moving on their own.
	EXPECT_EQ(world->classFades[1].fadeEnd44kHz, fadeEnd - WRAP);
	// What plays goes on from where it was: 800 ms further on.
	EXPECT_NEAR(soundSystemLocal.CurrentSoundTime() - emitter->channels[0].startTime44k - offset, 800 * 44.1, 8);
	// A start time left behind would lie far ahead of the wrapped clock; the pass must still find
	// the sound playing.
	world->ForegroundPass(soundSystemLocal.CurrentSoundTime());
	EXPECT_TRUE(emitter->channels[0].active);
}

TEST_F(SoundWorldTest, DecoderInfoWalksThePlayingChannels) {
	axSoundEmitterLocal *emitter = Emitter();
	emitter->StartSound(Shader("mono"), 1);
	// Decodes 16 samples first, so that the decoder has something to report. The temporary buffer
	// lives until the end of the statement, which is long enough for the call.
	emitter->channels[0].decoder->Decode(emitter->channels[0].startSample, 0, 16, std::vector<float>(16).data());
	soundDecoderInfo_t info;
	// -1 begins the walk. The result is the emitter's number times the channels per emitter plus
	// the channel, here 1 * 8 + 0 = 8; passed back in, it continues after that channel and returns
	// -1 at the end.
	const int index = soundSystem->GetSoundDecoderInfo(-1, info);
	EXPECT_EQ(index, emitter->Index() * SOUND_MAX_CHANNELS);
	EXPECT_EQ(info.name, "sound/mono.wav");
	EXPECT_EQ(info.format, "WAV");
	EXPECT_EQ(info.num44kHzSamples, 88200);
	EXPECT_EQ(soundSystem->GetSoundDecoderInfo(index, info), -1);
	EXPECT_NE(Printed("listSoundDecoders").find("1 active decoders\n"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(SoundWorldTest, SlowMotionStretchesAMonoSoundThroughTheLowPass) {
	// A constant sound kept in memory, as when its upload failed.
	axSoundSample sample;
	sample.formatTag = WAVE_FORMAT_TAG_PCM;
	sample.channels = 1;
	sample.sampleRate = 44100;
	sample.sampleCount = 20000;
	// 20000 samples of two bytes each.
	sample.dataBytes = 40000;
	sample.nonCacheData = static_cast<uint8_t *>(soundCacheAllocator.Alloc(sample.dataBytes));
	int16_t *values = reinterpret_cast<int16_t *>(sample.nonCacheData);
	for (int i = 0; i < sample.sampleCount; i++) {
		values[i] = 1000;
	}
	// A channel set up by hand, without an emitter, so that only the slow motion step is under
	// test.
	axSoundChannel channel;
	channel.startSample = &sample;
	channel.Start();
	world->SetSlowmo(true);
	// GatherSamples takes no speed, so it has to be set on the fixture's world, the playing one.
	world->SetSlowmoSpeed(0.5f);
	axSlowMotionChannel slow;
	slow.Reset();
	std::vector<float> out(MIXBUFFER_SAMPLES);
	slow.GatherSamples(channel, 0, MIXBUFFER_SAMPLES, out.data());
	// 4096 output values at half speed walk 2048 of the sound's half-rate values.
	EXPECT_EQ(slow.currentSample, 2048);
	EXPECT_EQ(slow.currentOffset, 0);
	// Each value is written twice in a row, so the two halves of every pair must be equal.
	for (int i = 0; i < MIXBUFFER_SAMPLES; i += 2) {
		ASSERT_EQ(out[static_cast<size_t>(i)], out[static_cast<size_t>(i) + 1]) << i;
	}
	// By the end of the block the low-pass has settled, and a constant input comes out at its own
	// level.
	EXPECT_NEAR(out[MIXBUFFER_SAMPLES - 1], 1000.0f, 1.0f);
	// The next block goes on from there; going back starts again at the offset.
	slow.GatherSamples(channel, MIXBUFFER_SAMPLES, MIXBUFFER_SAMPLES, out.data());
	EXPECT_EQ(slow.currentSample, 4096);
	// Offset 0 lies before the position reached. The position is reset to that offset and not
	// advanced by the block, which would have given 2048.
	slow.GatherSamples(channel, 0, MIXBUFFER_SAMPLES, out.data());
	EXPECT_EQ(slow.currentSample, 0);
	// Stopped while the sample it points to still exists.
	channel.Stop();
}

}  // namespace
