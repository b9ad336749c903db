// The turret game's sprites and rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "framework/CVarSystem.h"
#include "framework/filesystem/File.h"
#include "gui/arcade/BSEntity.h"
#include "gui/arcade/GameBearShootWindow.h"
#include "renderer/material/Material.h"
#include "tests/gui/arcade/ArcadeTest.h"

// Checks the turret game both through whole redraws and by calling single steps of its window
// directly. SetUp loads a GUI holding the game window and keeps a pointer to it, which the tests
// use to set fields and read results. A request flag such as onNewGame or onFire takes effect only
// when a redraw or the matching step reads it, so the tests assign first and call Frame after.
// Sounds and named events are read from the shared recording, while scores and the clock are read
// as GUI state strings.
class BearShootTest : public ArcadeTest {
protected:
	void SetUp() override {
		ArcadeTest::SetUp();
		game = LoadGame<axGameBearShootWindow>("gameBearShootDef");
		ASSERT_NE(game, nullptr);
	}
	// A game started by its request flag, at time 0.
	void NewGame() {
		// The flag is only a request: the redraw at time 0 starts the game and takes its first
		// step. What the start plays is then dropped, so a test sees only its own sounds.
		game->onNewGame.Assign(true);
		Frame(0);
		ClearPlayed();
	}

	axGameBearShootWindow *game = nullptr;
};

TEST_F(BearShootTest, SpritesFadeMoveAndDrawOnlyWhileVisible) {
	// Alpha changes by 1 a second, so a 0.016 s step turns 0.99 into 1.006, held to 1, and 0.01
	// into -0.006, held to 0. Reaching the end clears the fade's flag. A sprite that already
	// stands at 1 skips the fade in and keeps that flag while the fade out takes its 0.016.
	struct fadeCase_t {
		const char *what;
		bool visible, fadingIn, fadingOut;
		float alpha;
		float alphaAfter;
		bool fadingInAfter, fadingOutAfter;
		float xAfter;
	} const cases[] = {
		{"invisible", false, true, true, 0.5f, 0.5f, true, true, 10.0f},
		{"fade in to one", true, true, false, 0.99f, 1.0f, false, false, 10.16f},
		{"both at one", true, true, true, 1.0f, 1.0f - 0.016f, true, true, 10.16f},
		{"fade out to zero", true, false, true, 0.01f, 0.0f, false, false, 10.16f},
	};
	for (const fadeCase_t &c : cases) {
		SCOPED_TRACE(c.what);
		BSEntity sprite(game);
		sprite.SetMaterial("game/bearshoot/bear");
		sprite.visible = c.visible;
		sprite.fadingIn = c.fadingIn;
		sprite.fadingOut = c.fadingOut;
		sprite.color.w = c.alpha;
		sprite.position = axVec2(10, 20);
		sprite.velocity = axVec2(10, 0);
		sprite.spin = 100;
		sprite.Update(0.016f);
		EXPECT_FLOAT_EQ(sprite.color.w, c.alphaAfter);
		EXPECT_EQ(sprite.fadingIn, c.fadingInAfter);
		EXPECT_EQ(sprite.fadingOut, c.fadingOutAfter);
		EXPECT_FLOAT_EQ(sprite.position.x, c.xAfter);
		// A spin of 100 degrees a second over 0.016 s gives 1.6; the invisible sprite does not
		// turn.
		EXPECT_FLOAT_EQ(sprite.rotation, c.visible ? 1.6f : 0.0f);
		recorder.Clear();
		sprite.Draw(game->GetDC());
		EXPECT_EQ(recorder.quads.size(), c.visible ? 1u : 0u);
	}
}

TEST_F(BearShootTest, ARestoredSpriteOfAnUnknownMaterialGetsTheDefault) {
	BSEntity sprite(game);
	sprite.SetMaterial("game/bearshoot/none_such");
	axFile_Memory file("sprite");
	sprite.WriteToSaveGame(&file);
	// The material's name is 24 characters long and is saved beside the fixed part, so the length
	// depends on the name.
	EXPECT_EQ(file.Length(), BSEntity::SAVE_BYTES + 24);
	file.MakeReadOnly();
	// Made without an owner, so the owner checked below can only have come from the read.
	BSEntity back(nullptr);
	ASSERT_TRUE(back.ReadFromSaveGame(&file, game));
	EXPECT_EQ(back.owner, game);
	EXPECT_STREQ(back.materialName.Text(), "game/bearshoot/none_such");
	ASSERT_NE(back.material, nullptr);
	EXPECT_TRUE(back.material->IsImplicit());
	EXPECT_EQ(back.material->GetSort(), -2.0f);
}

TEST_F(BearShootTest, TheSevenSpritesStandWhereTheGameBegins) {
	// The indexes below need all seven entries, so a wrong count stops the test here.
	ASSERT_EQ(game->entityList.Num(), 7);
	EXPECT_EQ(game->turret, game->entityList[0]);
	EXPECT_EQ(game->bear, game->entityList[2]);
	EXPECT_EQ(game->gunBlast, game->entityList[6]);
	EXPECT_STREQ(game->entityList[1]->materialName.Text(), "game/bearshoot/turret_base");
	EXPECT_EQ(game->helicopter->position, axVec2(550, 100));
	EXPECT_FALSE(game->bear->visible);
	// Drawn last to first; the invisible bear and blast draw nothing.
	recorder.Clear();
	Frame(0);
	std::vector<std::string> drawn;
	for (const recordedQuad_t &q : recorder.quads) {
		drawn.push_back(q.material->GetName());
	}
	const std::vector<std::string> expected = {"game/bearshoot/wind", "game/bearshoot/goal",
		"game/bearshoot/helicopter", "game/bearshoot/turret_base", "game/bearshoot/turret"};
	// The turret at index 0 comes last and so lies over its base at index 1.
	EXPECT_EQ(drawn, expected);
}

TEST_F(BearShootTest, FiringPutsTheBearAtTheTurretsMuzzle) {
	// The y axis grows downward, so a shot at 90 degrees has a y velocity of -200.
	struct fireCase_t {
		float angle;
		axVec2 position, velocity;
	} const cases[] = {
		{0, axVec2(176, 334), axVec2(200, 0)},
		{90, axVec2(97.28f, 238), axVec2(36, -200)},
	};
	for (const fireCase_t &c : cases) {
		SCOPED_TRACE(c.angle);
		ClearPlayed();
		game->aimAngle = c.angle;
		// Fire is called directly and does not need the flag; it is set so that the check below
		// shows Fire itself clears it.
		game->onFire.Assign(true);
		game->Fire();
		EXPECT_NEAR(game->bear->position.x, c.position.x, 0.01f);
		EXPECT_NEAR(game->bear->position.y, c.position.y, 0.01f);
		EXPECT_NEAR(game->bear->velocity.x, c.velocity.x, 0.01f);
		EXPECT_NEAR(game->bear->velocity.y, c.velocity.y, 0.01f);
		EXPECT_TRUE(game->bear->visible);
		EXPECT_TRUE(game->gunBlast->visible);
		EXPECT_TRUE(game->gunBlast->fadingOut);
		EXPECT_FALSE(static_cast<bool>(game->onFire));
		const std::vector<std::string> expected = {"event:DisableFireButton", "arcade_captainshoot@-1"};
		EXPECT_EQ(Played(), expected);
	}
}

TEST_F(BearShootTest, AFireRequestFiresOnceAndTheCursorAimsFromThePivot) {
	ClearPlayed();
	// Without a request this must leave the bear hidden and play nothing.
	game->FireIfRequested();
	EXPECT_FALSE(game->bear->visible);
	EXPECT_EQ(Played(), std::vector<std::string>{});
	game->onFire.Assign(true);
	game->FireIfRequested();
	EXPECT_TRUE(game->bear->visible);
	EXPECT_FALSE(static_cast<bool>(game->onFire));

	struct aimCase_t {
		float x, y;
		float angle;
	} const cases[] = {
		{180, 348, 0},    // level with the pivot, to the right
		{80, 248, 90},    // straight up
		{180, 248, 45},
		{180, 448, 45},   // below the pivot aims as high as above it
		{0, 348, 90},     // behind the turret: as far as it turns
		{80, 348, 90},    // on the pivot: left as it was
	};
	// The pivot is at (80, 348), so the cursor at (180, 248) is 100 right and 100 up, which is 45
	// degrees. The order of the rows matters: the last one has no direction to aim in and expects
	// the 90 left by the row before it.
	for (const aimCase_t &c : cases) {
		gui->SetCursor(c.x, c.y);
		game->AimAtCursor();
		EXPECT_NEAR(game->aimAngle, c.angle, 1e-3f) << c.x << " " << c.y;
	}
}

TEST_F(BearShootTest, ALandingBouncesAndShrinksOnlyFastEnough) {
	// A bounce halves both parts of the velocity and turns y round: (30, 3.84) leaves as (15,
	// -1.92). The slower landing stops dead without a sound. Leaving on the right starts the
	// shrinking too, but keeps the velocity and is silent.
	struct landCase_t {
		const char *what;
		axVec2 position, velocity;
		bool shrinking;
		axVec2 velocityAfter;
		size_t sounds;
	} const cases[] = {
		// Gravity adds 3.84 first: |(30, 3.84)| is above 25, |(20, 3.84)| below.
		{"speed 30", axVec2(100, 381), axVec2(30, 0), true, axVec2(15, -1.92f), 1},
		{"speed 20", axVec2(100, 381), axVec2(20, 0), false, axVec2(0, 0), 0},
		{"off the right", axVec2(651, 100), axVec2(10, 0), true, axVec2(10, 3.84f), 0},
	};
	for (const landCase_t &c : cases) {
		SCOPED_TRACE(c.what);
		ClearPlayed();
		// The row before may have left the bear shrinking, which would hide whether this landing
		// started it.
		game->bearShrinking = false;
		game->bearSize = 1;
		game->bear->position = c.position;
		game->bear->velocity = c.velocity;
		game->StepBear(1000);
		EXPECT_EQ(game->bearShrinking, c.shrinking);
		EXPECT_NEAR(game->bear->velocity.x, c.velocityAfter.x, 0.001f);
		EXPECT_NEAR(game->bear->velocity.y, c.velocityAfter.y, 0.001f);
		EXPECT_EQ(world.played.size(), c.sounds);
		if (c.shrinking) {
			EXPECT_EQ(game->shrinkStart, 1000);
			// No time has passed since shrinkStart, so the bear still has its full width.
			EXPECT_FLOAT_EQ(game->bear->width, 24.0f);
		}
	}
}

TEST_F(BearShootTest, AHitRespawnsTheTargetTwoSecondsLater) {
	NewGame();
	// The shot has to be stepped first, because firing places the bear at the muzzle and would
	// undo the position set below.
	game->onFire.Assign(true);
	Frame(16);
	// Into the helicopter's middle, moving right.
	game->bear->position = axVec2(560, 120);
	game->bear->velocity = axVec2(50, 0);
	Frame(32);
	EXPECT_FALSE(game->bear->visible);
	EXPECT_TRUE(game->bearScored);
	EXPECT_STREQ(game->helicopter->materialName.Text(), "game/bearshoot/helicopter_broken");
	EXPECT_TRUE(Raised("DisableFireButton"));
	EXPECT_STREQ(gui->GetStateString("player_score"), "1");
	int enabledAt = -1;
	// The search stops at the first frame that gives the button back. If none does by 2200,
	// enabledAt stays -1 and the check on it fails.
	for (int t = 48; t <= 2200 && enabledAt < 0; t += 16) {
		Frame(t);
		if (Raised("EnableFireButton")) {
			enabledAt = t;
		}
	}
	// The broken helicopter fell past 264 and groaned on channel 1.
	const std::vector<std::string> played = Played();
	EXPECT_NE(std::find(played.begin(), played.end(), "arcade_balloonpop@-1"), played.end());
	EXPECT_NE(std::find(played.begin(), played.end(), "arcade_beargroan@1"), played.end());
	// Shrinking 0.0005 of its size per ms from 32: gone after 2000 ms.
	EXPECT_EQ(enabledAt, 32 + 2000 + 16);
	// The product is zero, so this asks for exactly 100, the height the helicopter began at.
	EXPECT_EQ(game->helicopter->position.y, 100 + 0.0f * game->helicopter->velocity.y * 0.016f);
	EXPECT_TRUE(game->helicopter->visible);
	EXPECT_TRUE(game->helicopter->fadingIn);
	EXPECT_STREQ(game->helicopter->materialName.Text(), "game/bearshoot/helicopter");
	EXPECT_STREQ(game->goal->materialName.Text(), "game/bearshoot/goal");
	EXPECT_EQ(game->goal->position, axVec2(550, 164));
	// The goal starts again from alpha 0 and has faded in for one 16 ms step.
	EXPECT_FLOAT_EQ(game->goal->color.w, 0.016f);
	EXPECT_EQ(game->bearSize, 0.0f);
}

TEST_F(BearShootTest, EveryFifthGoalAddsALevelAndThirtySeconds) {
	NewGame();
	struct goalCase_t {
		int goal;
		int level;
		float time;
	} const cases[] = {{4, 1, 60}, {5, 2, 90}, {10, 3, 120}, {15, 4, 150}};
	int scored = 0;
	// The new game's step took its 16 ms.
	const float start = game->timeLeft;
	for (const goalCase_t &c : cases) {
		SCOPED_TRACE(c.goal);
		ClearPlayed();
		// The count carries on from row to row, so the row for 5 scores one more goal and the row
		// for 10 scores five.
		while (scored < c.goal) {
			game->ScoreChanged();
			scored++;
		}
		EXPECT_EQ(game->level, c.level);
		// The start is 59.984, so ten goals, which add 30 twice, give 119.984.
		EXPECT_FLOAT_EQ(game->timeLeft, start + c.time - 60);
		EXPECT_STREQ(gui->GetStateString("player_score"), std::to_string(c.goal).c_str());
		const bool levelled = c.goal % 5 == 0;
		EXPECT_EQ(Played(), levelled ? std::vector<std::string>{"arcade_levelcomplete1@3"} : std::vector<std::string>{});
		if (levelled) {
			EXPECT_STREQ(gui->GetStateString("current_level"), std::to_string(c.level).c_str());
		}
	}
}

TEST_F(BearShootTest, TheWindTurnsAndSizesByItsDraw) {
	// The time whose first draw is the middle: a wind of exactly 0.
	int zeroAt = -1;
	// The multiplier is odd, so the low 15 bits take every value within 32768 successive times and
	// the search ends well before its limit.
	for (uint32_t t = 0; t < 1u << 20 && zeroAt < 0; t++) {
		if (((t * 69069u + 1u) & 0x7FFF) == 16384) {
			zeroAt = static_cast<int>(t);
		}
	}
	ASSERT_GE(zeroAt, 0);
	game->ChangeWind(zeroAt);
	// The strength is (draw / 32768 - 0.5) * 150, with 25 more taken off when that is not above
	// zero. A draw of 16384 gives exactly 0 and so counts as a west wind of -25.
	EXPECT_FLOAT_EQ(game->windStrength, -25.0f);
	EXPECT_FLOAT_EQ(game->wind->rotation, 180.0f);
	EXPECT_FLOAT_EQ(game->wind->width, 25.0f);
	EXPECT_FLOAT_EQ(game->wind->position.x, 476.0f);
	// The second draw sets the wait, between 7000 and 11999 ms. The arithmetic is unsigned so that
	// it wraps as the generator's does.
	const uint32_t s2 = (static_cast<uint32_t>(zeroAt) * 69069u + 1u) * 69069u + 1u;
	EXPECT_EQ(game->nextWindChange, zeroAt + 7000 + static_cast<int>((s2 & 0x7FFF) % 5000));
	// Time 0 draws 1: nearly the west-most wind.
	game->ChangeWind(0);
	EXPECT_FLOAT_EQ(game->windStrength, (1.0f / 32768.0f - 0.5f) * 150.0f - 25.0f);
	// The strength is about -99.995 and the width drops its fraction. The sprite's x is 501 less
	// the width, here 402.
	EXPECT_FLOAT_EQ(game->wind->width, 99.0f);
	EXPECT_FLOAT_EQ(game->wind->position.x, 402.0f);
}

TEST_F(BearShootTest, TheLastHundredthOfASecondEndsTheGameInOneStep) {
	NewGame();
	// Less than one 16 ms step is left, so the clock has to stop at 0 and not go below it.
	game->timeLeft = 0.01f;
	Frame(16);
	EXPECT_EQ(game->timeLeft, 0.0f);
	EXPECT_TRUE(game->gameEnded);
	EXPECT_TRUE(Raised("GameOver"));
	EXPECT_STREQ(gui->GetStateString("time_remaining"), "0.0");
	// Time up, the goals no longer count, and continuing puts 60 s back.
	game->onContinue.Assign(true);
	Frame(32);
	EXPECT_FALSE(game->gameEnded);
	EXPECT_STREQ(gui->GetStateString("time_remaining"), "60.0");
}

TEST_F(BearShootTest, TheClockCountsDownInTenths) {
	EXPECT_STREQ(gui->GetStateString("time_remaining"), "");
	Frame(0);
	// Idle: no step.
	EXPECT_STREQ(gui->GetStateString("time_remaining"), "");
	NewGame();
	EXPECT_STREQ(gui->GetStateString("time_remaining"), "60.0");
	// With the first step that makes 14 of 0.016 s: 60 - 0.224 is 59.776, shown as 59.8.
	Frames(13);
	EXPECT_STREQ(gui->GetStateString("time_remaining"), "59.8");
}

TEST_F(BearShootTest, ANewGameLeavesABrokenHelicopterAndTheScoreKeys) {
	NewGame();
	game->helicopter->SetMaterial("game/bearshoot/helicopter_broken");
	game->helicopter->SetVisible(false);
	// This writes player_score as 1. The new game sets hits to 0 but leaves the key, so the GUI
	// still shows 1 below.
	game->ScoreChanged();
	game->level = 3;
	game->timeLeft = 5;
	game->onNewGame.Assign(true);
	Frame(100);
	EXPECT_EQ(game->hits, 0);
	EXPECT_EQ(game->level, 1);
	EXPECT_NEAR(game->timeLeft, 60 - 0.016f, 0.0001f);
	EXPECT_FALSE(game->helicopter->visible);
	EXPECT_STREQ(game->helicopter->materialName.Text(), "game/bearshoot/helicopter_broken");
	EXPECT_STREQ(gui->GetStateString("player_score"), "1");
	EXPECT_EQ(bearTurretAngle.GetFloat(), 0.0f);
	EXPECT_EQ(bearTurretForce.GetFloat(), 200.0f);
}

TEST_F(BearShootTest, TheTurretFollowsTheAngleVariable) {
	NewGame();
	// The frame copies the variable into aimAngle, so an angle written straight to the field would
	// not last.
	bearTurretAngle.SetFloat(45);
	Frame(16);
	EXPECT_EQ(game->aimAngle, 45.0f);
	EXPECT_EQ(game->turret->rotation, 45.0f);
}

TEST_F(BearShootTest, FromLevelTwoTheHelicopterPatrols) {
	NewGame();
	game->level = 2;
	game->helicopter->position.y = 241;
	// Called directly, so nothing moves between the steps. At 241 the helicopter is sent up, at
	// 29.9 down, and the goal gets the same velocity.
	game->StepHelicopter();
	EXPECT_EQ(game->helicopter->velocity.y, -30.0f);
	EXPECT_EQ(game->goal->velocity.y, -30.0f);
	game->helicopter->position.y = 29.9f;
	game->StepHelicopter();
	EXPECT_EQ(game->helicopter->velocity.y, 30.0f);
	game->helicopter->position.y = 100;
	// The patrol sets only 30 or -30, so a 7 that survives shows the velocity was not touched
	// between the limits.
	game->helicopter->velocity.y = 7;
	game->StepHelicopter();
	EXPECT_EQ(game->helicopter->velocity.y, 7.0f);
}

TEST_F(BearShootTest, TheFlagsAreKeywordsAndVariablesOfAnyCase) {
	axGameBearShootWindow *w = LoadGame<axGameBearShootWindow>("gameBearShootDef", "\t\tGAMERUNNING 1\n");
	ASSERT_NE(w, nullptr);
	EXPECT_TRUE(static_cast<bool>(w->gamerunning));
	// The addresses are compared because a lookup must give the window's own member; otherwise a
	// script's write would not reach the game.
	EXPECT_EQ(w->GetWinVarByName("onfire"), &w->onFire);
	EXPECT_EQ(w->GetWinVarByName("OnNewGame"), &w->onNewGame);
	EXPECT_EQ(w->GetWinVarByName("ONCONTINUE"), &w->onContinue);
	// The window's one operation of its own beyond the base's gives the empty text.
	EXPECT_STREQ(w->EmptyText(), "");
}

TEST_F(BearShootTest, AWindowOfNoSizeAndExtremeForcesPlay) {
	axGameBearShootWindow *w = LoadGame<axGameBearShootWindow>("gameBearShootDef", "", "0, 0, 0, 0");
	ASSERT_NE(w, nullptr);
	// NewGame works through the fixture's pointer, so it has to point to the new window.
	game = w;
	NewGame();
	for (const float force : {3e38f, -3e38f, 0.0f}) {
		bearTurretForce.SetFloat(force);
		bearTurretAngle.SetFloat(force);
		game->onFire.Assign(true);
		Frames(50);
	}
	// From here the time since shrinkStart is more than an int can hold, and one more goal passes
	// the top of the hit count. The game only has to keep running.
	game->shrinkStart = INT32_MIN;
	game->bearShrinking = true;
	game->hits = INT32_MAX;
	game->level = INT32_MAX;
	game->ScoreChanged();
	Frames(3);
	EXPECT_TRUE(static_cast<bool>(game->gamerunning));
}
