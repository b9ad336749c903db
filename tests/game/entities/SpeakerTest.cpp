// Speakers: their timers, toggles, music and restores.
#include "game/GameWorld.h"
#include "game/entities/Speaker.h"
#include "tests/game/entities/trigger/TriggerTest.h"

namespace {

class SpeakerTest : public axWorldEntityTest {
protected:
	axSound *StartSpeaker(const std::string &pairs) {
		StartLevel(MapEntity("\"classname\" \"speaker\" \"name\" \"spk\" \"s_shader\" \"tone\" " + pairs));
		return Find<axSound>("spk");
	}
	// The game times the speaker started its sound at, over the frames up to the time.
	std::vector<int> StartsUntil(axSound *speaker, int time) {
		std::vector<int> starts;
		int last = speaker->SoundEndTime();
		while (gameLocal.time < time) {
			game->RunFrame(nullptr);
			if (speaker->SoundEndTime() != last) {
				last = speaker->SoundEndTime();
				starts.push_back(gameLocal.time);
			}
		}
		return starts;
	}
	std::vector<std::string> &Calls(axSound *speaker) {
		return static_cast<axRecordingEmitter *>(speaker->GetSoundEmitter())->calls;
	}
};

TEST_F(SpeakerTest, ARandomAsLongAsTheWaitIsPulledBelowIt) {
	axSound *speaker = StartSpeaker("\"wait\" \"5\" \"random\" \"5\" \"origin\" \"1 2 3\"");
	EXPECT_EQ(Warnings(), std::vector<std::string>{"speaker 'spk' at (1 2 3) has random >= wait"});
	EXPECT_FLOAT_EQ(speaker->Random(), 4.999f);
	const std::vector<int> starts = StartsUntil(speaker, 120000);
	ASSERT_GT(starts.size(), 10u);
	for (size_t i = 1; i < starts.size(); i++) {
		EXPECT_GE(starts[i] - starts[i - 1], 1);
		EXPECT_LE(starts[i] - starts[i - 1], 9999 + 16);
	}
}

TEST_F(SpeakerTest, WithoutRandomTheIntervalIsTheWait) {
	axSound *speaker = StartSpeaker("\"wait\" \"5\"");
	EXPECT_TRUE(Warnings().empty());
	const std::vector<int> starts = StartsUntil(speaker, 26000);
	ASSERT_EQ(starts.size(), 5u);
	// Each tick is posted 5000 ms after the frame of the last one and runs
	// in the first frame at or after it.
	for (size_t i = 1; i < starts.size(); i++) {
		EXPECT_EQ(starts[i] - starts[i - 1], 5008);
	}
}

TEST_F(SpeakerTest, WithoutAWaitActivationTogglesThePlayingSound) {
	axSound *speaker = StartSpeaker("");
	// The entity base started it at spawn, on the emitter made for it.
	ASSERT_EQ(soundWorld.emitters.size(), 1u);
	EXPECT_EQ(Calls(speaker), std::vector<std::string>{"start tone 0 0"});
	Activate(speaker);
	EXPECT_EQ(Calls(speaker).back(), "stop 0");
	EXPECT_EQ(speaker->SoundEndTime(), 0);
	Activate(speaker);
	EXPECT_EQ(Calls(speaker).back(), "start tone 0 0");
	EXPECT_EQ(speaker->SoundEndTime(), gameLocal.time + 1500);
}

TEST_F(SpeakerTest, WaitingForATriggerTheTimerStartsWithTheFirstActivation) {
	axSound *speaker = StartSpeaker("\"s_waitfortrigger\" \"1\" \"wait\" \"3\"");
	EXPECT_FALSE(speaker->TimerActive());
	RunUntil(4000);
	EXPECT_EQ(speaker->GetSoundEmitter(), nullptr);
	Activate(speaker);
	EXPECT_TRUE(speaker->TimerActive());
	EXPECT_EQ(Calls(speaker), std::vector<std::string>{"start tone 0 0"});
	// The second stops the timer and lets the sound play out.
	Activate(speaker);
	EXPECT_FALSE(speaker->TimerActive());
	RunUntil(9000);
	EXPECT_EQ(Calls(speaker), std::vector<std::string>{"start tone 0 0"});
}

TEST_F(SpeakerTest, OffWithoutATimerStopsTheSound) {
	axSound *speaker = StartSpeaker("");
	speaker->ProcessEvent(&EV_Speaker_Off);
	EXPECT_EQ(Calls(speaker).back(), "stop 0");
	EXPECT_FALSE(speaker->TimerActive());
	speaker->ProcessEvent(&EV_Speaker_On);
	EXPECT_EQ(Calls(speaker).back(), "start tone 0 0");
	EXPECT_FALSE(speaker->TimerActive());
}

TEST_F(SpeakerTest, ASpeakerOnItsTimerGoesOnAfterARestore) {
	axSound *speaker = StartSpeaker("\"wait\" \"2\" \"origin\" \"5 0 0\"");
	RunUntil(2100);
	const int firstEnd = speaker->SoundEndTime();
	EXPECT_EQ(firstEnd, 2000 + 1500);
	const std::string save = Save();
	ASSERT_TRUE(LoadWithSound(save));
	speaker = Find<axSound>("spk");
	ASSERT_NE(speaker, nullptr);
	EXPECT_TRUE(speaker->TimerActive());
	EXPECT_FLOAT_EQ(speaker->Wait(), 2.0f);
	EXPECT_EQ(speaker->SoundEndTime(), firstEnd);
	const std::vector<int> starts = StartsUntil(speaker, 4100);
	EXPECT_EQ(starts, std::vector<int>{4000});
}

// A speaker of music lists itself as it spawns and again as it restores;
// the music volume fades it alone at the next view after a change.
TEST_F(SpeakerTest, MusicSpeakersFollowTheMusicVolumeAcrossARestore) {
	StartLevel(MapEntity("\"classname\" \"speaker\" \"name\" \"music\" \"s_shader\" \"tone\" \"s_music\" \"1\"") +
			   MapEntity("\"classname\" \"speaker\" \"name\" \"hum\" \"s_shader\" \"tone\""));
	const int music = Find<axSound>("music")->entityNumber;
	EXPECT_EQ(gameLocal.musicSpeakers.Num(), 1);
	ASSERT_TRUE(LoadWithSound(Save()));
	ASSERT_EQ(gameLocal.musicSpeakers.Num(), 1);
	EXPECT_EQ(gameLocal.musicSpeakers[0], music);
	// The load marks the volume changed: the first view applies it.
	game->Draw(0);
	s_music_vol.SetFloat(-10.0f);
	EXPECT_EQ(Calls(Find<axSound>("music")).back(), "fade 0 0.000000 0.000000");
	game->Draw(0);
	EXPECT_EQ(Calls(Find<axSound>("music")).back(), "fade 0 -10.000000 0.000000");
	for (const std::string &call : Calls(Find<axSound>("hum"))) {
		EXPECT_EQ(call.find("fade"), std::string::npos) << call;
	}
	// Not again until it changes.
	const size_t calls = Calls(Find<axSound>("music")).size();
	game->Draw(0);
	EXPECT_EQ(Calls(Find<axSound>("music")).size(), calls);
	s_music_vol.SetFloat(0.0f);
}

}  // namespace

namespace {

TEST_F(SpeakerTest, NewSpawnArgumentsRestartTheTimerAndANewSoundPlays) {
	axSound *speaker = StartSpeaker("");
	EXPECT_FALSE(speaker->TimerActive());
	// The editor gives it a wait: the sound stops and the timer runs.
	axDict changed;
	changed.Copy(speaker->spawnArgs);
	changed.Set("wait", "2");
	speaker->UpdateChangeableSpawnArgs(&changed);
	EXPECT_TRUE(speaker->TimerActive());
	EXPECT_FLOAT_EQ(speaker->Wait(), 2.0f);
	EXPECT_EQ(speaker->GetSoundEmitter(), nullptr);
	const int at = gameLocal.time;
	RunUntil(at + 2016);
	ASSERT_NE(speaker->GetSoundEmitter(), nullptr);
	EXPECT_EQ(Calls(speaker).back(), "start tone 0 0");

	// Another shader frees the emitter at once and starts on a new one.
	axRecordingEmitter *old = static_cast<axRecordingEmitter *>(speaker->GetSoundEmitter());
	speaker->SetSound("other");
	EXPECT_EQ(old->calls.back(), "free now");
	EXPECT_EQ(Calls(speaker), std::vector<std::string>{"start other 0 0"});
}

}  // namespace

namespace {

TEST_F(SpeakerTest, TheEditingDialogOpensTheSoundEditorOnTheSpawnArguments) {
	axSound *speaker = StartSpeaker("");
	speaker->ShowEditingDialog();
	// The sound editor's tool flag.
	EXPECT_EQ(common->editorToolFlags, EDITOR_SOUND);
	EXPECT_EQ(common->editorToolArgs, &speaker->spawnArgs);
}

}  // namespace
