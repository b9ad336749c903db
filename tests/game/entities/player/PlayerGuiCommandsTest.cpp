// The player's GUI commands: statistics, health stations and audio logs.
#include "tests/game/entities/player/PlayerStoryTest.h"

#include <cmath>
#include <cstring>

#include "game/GameWorld.h"
#include "game/entities/weapon/Weapon.h"
#include "lib/text/Lexer.h"

namespace {

class PlayerGuiCommandsTest : public axPlayerStoryTest {
protected:
	// The player's answer to the command text and what is left of it after.
	bool Command(const char *text, axEntity *owner, std::string *left = nullptr) {
		axLexer src;
		src.LoadMemory(text, static_cast<int>(std::strlen(text)), "test");
		const bool handled = player->HandleSingleGuiCommand(owner, &src);
		axToken token;
		// Read only after the handler has run, so the token shows whether a refused word was put
		// back; an exhausted source gives an empty string.
		if (left) {
			*left = src.ReadToken(&token) ? token.Text() : "";
		}
		return handled;
	}
	// The game time at which the HUD's audio-log indicator next goes down.
	int AudioLogDownTime(int limit) {
		// Counting from the present total keeps earlier events from passing for the awaited one.
		const int from = Count(hud, "audioLogDown");
		while (gameLocal.time < limit) {
			Frames(1);
			if (Count(hud, "audioLogDown") > from) {
				return gameLocal.time;
			}
		}
		// No event came before the limit; -1 fails the caller's lower bound.
		return -1;
	}
};

TEST_F(PlayerGuiCommandsTest, TheStatisticsScreenShowsTimeCountsAndTruncatedPercentages) {
	const struct {
		int levelTime;
		const char *time;
	} times[] = {{65000, "Time: 1:05"}, {75000, "Time: 1:15"}, {9000, "Time: 0:09"}};
	// The level time is in milliseconds: 65000 is 65 seconds, shown as 1:05, and 9000 needs the
	// padding zero of 0:09.
	for (const auto &t : times) {
		player->inventory.levelTime = t.levelTime;
		player->ShowStats("maps/next", 3);
		EXPECT_EQ(Key(stats, "time"), t.time);
	}
	gameLocal.killTotal = 3;
	gameLocal.itemTotal = 4;
	player->inventory.monstersKilled = 2;
	player->inventory.itemsPickedUp = 1;
	player->health = 77;
	player->ShowStats("maps/next", 3);
	EXPECT_TRUE(player->statsScreenOpen);
	// 2 of 3 is 66.67 percent, cut to 66 rather than rounded to 67, while the pkills key keeps the
	// unrounded ratio.
	EXPECT_EQ(Key(stats, "kills"), "Kills: 2/3 (66%)");
	EXPECT_EQ(Key(stats, "items"), "Items: 1/4 (25%)");
	EXPECT_NEAR(stats.state.GetFloat("pkills"), 2.0f / 3.0f, 1e-5f);
	EXPECT_EQ(stats.state.GetInt("health"), 77);
	EXPECT_EQ(stats.state.GetInt("level_no"), 3);
	EXPECT_EQ(Key(stats, "nextMap"), "maps/next");
	// Stops the test here, since back() on an empty list is undefined.
	ASSERT_FALSE(sounds.played.empty());
	EXPECT_EQ(sounds.played.back(), "music_stats 0");
}

TEST_F(PlayerGuiCommandsTest, TheLevelsTimeIsTheGameTimePlayedOnIt) {
	const int before = player->inventory.levelTime;
	const int from = gameLocal.time;
	Frames(125);
	EXPECT_EQ(player->inventory.levelTime - before, gameLocal.time - from);
	// 2000 ms over 125 frames means at least 16 ms a frame on average.
	EXPECT_GE(player->inventory.levelTime - before, 2000);
	player->ShowStats("maps/next", 1);
	EXPECT_NE(Key(stats, "time"), "Time: 0:00");
}

TEST_F(PlayerGuiCommandsTest, ALevelWithNothingToCountShowsNoneAtZeroPercent) {
	gameLocal.killTotal = 0;
	gameLocal.itemTotal = 0;
	player->ShowStats("", -1);
	EXPECT_EQ(Key(stats, "secrets_found"), "Secrets: 0/0 (0%)");
	EXPECT_EQ(Key(stats, "kills"), "Kills: 0/0 (0%)");
	EXPECT_EQ(Key(stats, "items"), "Items: 0/0 (0%)");
	// The ratios feed the screen's bars: a number, never a division by zero.
	for (const char *ratio : {"psecrets", "pkills", "pitems"}) {
		EXPECT_EQ(stats.state.GetFloat(ratio), 0.0f) << ratio;
	}
}

TEST_F(PlayerGuiCommandsTest, StatsOverLoadsTheNextMapOrSaysThereIsNone) {
	player->ShowStats("", -1);
	// Drops whatever was printed earlier, because the message is compared as a whole.
	common->printed.clear();
	EXPECT_TRUE(Command("statsOver", nullptr));
	EXPECT_EQ(common->printed, "axPlayer::StatsProceed: no nextMap key\n");
	EXPECT_EQ(gameLocal.sessionCommand, "");
	EXPECT_TRUE(player->statsScreenOpen);

	player->ShowStats("maps/slice_end", 1);
	// Upper case shows that the command word is matched without regard to case.
	EXPECT_TRUE(Command("STATSOVER", nullptr));
	EXPECT_EQ(gameLocal.sessionCommand, "map maps/slice_end");
	gameLocal.sessionCommand = "";
}

TEST_F(PlayerGuiCommandsTest, AHealthStationGivesTenAtATimeUpToAHundred) {
	axEntity *station = SpawnStory("story_entity", "station");
	const struct {
		int health;
		const char *held;
		int healthAfter;
		int left;
	} cases[] = {{50, "25", 60, 15}, {50, "7", 57, 0}, {95, "25", 100, 15}, {100, "25", 100, 25}};
	for (const auto &c : cases) {
		player->health = c.health;
		station->spawnArgs.Set("gui_parm1", c.held);
		EXPECT_TRUE(Command("addhealth", station));
		EXPECT_EQ(player->health, c.healthAfter) << c.health << " " << c.held;
		EXPECT_EQ(station->spawnArgs.GetInt("gui_parm1"), c.left) << c.health << " " << c.held;
	}
	// Without an owning entity the command still counts as handled but heals nothing.
	player->health = 50;
	EXPECT_TRUE(Command("addhealth", nullptr));
	EXPECT_EQ(player->health, 50);
}

TEST_F(PlayerGuiCommandsTest, WordsThePlayerDoesNotKnowStayForTheNextHandler) {
	std::string left;
	EXPECT_FALSE(Command("", nullptr, &left));
	EXPECT_FALSE(Command(";", nullptr, &left));
	EXPECT_FALSE(Command("changefloor 2", nullptr, &left));
	// The refused word is back in the source, so another handler can read the whole command.
	EXPECT_EQ(left, "changefloor");
	// The PDA's media words are taken even with the PDA closed, and do nothing.
	player->pdaAudio = "log_a_wave";
	EXPECT_TRUE(Command("playpdaaudio", nullptr, &left));
	EXPECT_EQ(Count(hud, "audioLogUp"), 0);
}

TEST_F(PlayerGuiCommandsTest, ARestartedAudioLogMovesItsStop) {
	player->pdaOpen = true;
	player->pdaAudio = "log_a_wave";
	// The recording sound world's sounds last 1500 ms: the indicator goes down 150 ms after.
	const int start = gameLocal.time;
	EXPECT_TRUE(Command("playpdaaudio", nullptr));
	EXPECT_EQ(Count(hud, "audioLogUp"), 1);
	// The replay starts while the first log's stop, due at start + 1650, is still pending. Were
	// that stop kept, the indicator would drop about 650 ms after the restart and miss the lower
	// bound.
	while (gameLocal.time < start + 1000) {
		Frames(1);
	}
	const int restart = gameLocal.time;
	EXPECT_TRUE(Command("playpdaaudio", nullptr));
	const int down = AudioLogDownTime(restart + 3000);
	EXPECT_GE(down, restart + 1650);
	// The stop takes effect on a frame, hence 32 ms of slack.
	EXPECT_LT(down, restart + 1650 + 32);
	player->pdaOpen = false;
}

TEST_F(PlayerGuiCommandsTest, ReadyTogglesOnlyForTheLocalClientsOwnPlayer) {
	ui_ready.SetString("Not Ready");
	// With another client as the local one, the command is taken but the setting stays as it was.
	gameLocal.localClientNum = 1;
	EXPECT_TRUE(Command("ready", nullptr));
	EXPECT_STREQ(ui_ready.GetString(), "Not Ready");
	gameLocal.localClientNum = 0;
	EXPECT_TRUE(Command("ready", nullptr));
	EXPECT_STREQ(ui_ready.GetString(), "Ready");
	ui_ready.SetString("Not Ready");
}

TEST_F(PlayerGuiCommandsTest, ACinematicLeavesOnlyTheGroundAndDeathConditions) {
	for (int health : {50, 0}) {
		player->health = health;
		// Every condition starts true, so one that reads false afterwards was cleared by the
		// cinematic; the dead condition instead follows health, false at 50 and true at 0.
		for (int i = 0; i < axPlayer::NUM_SCRIPT_CONDITIONS; i++) {
			player->SetCondition(i, true);
		}
		player->EnterCinematic();
		EXPECT_TRUE(player->IsHidden());
		EXPECT_TRUE(player->Condition(axPlayer::AI_ONGROUND));
		EXPECT_EQ(player->Condition(axPlayer::AI_DEAD), health <= 0);
		EXPECT_FALSE(player->Condition(axPlayer::AI_RUN));
		player->ExitCinematic();
		EXPECT_FALSE(player->IsHidden());
	}
	EXPECT_EQ(Count(hud, "radioChatterDown"), 2);
}

}
