// Tip targets, waits for a button and the end of a level.
#include "game/GameWorld.h"
#include "tests/game/entities/target/TargetStoryTest.h"

namespace {

class TargetTipTest : public axStoryTargetTest {};

// Covers the distance rule for taking a tip down and the retry rule for a tip that finds another
// one up.
TEST_F(TargetTipTest, ATipStaysUntilThePlayerWalksMoreThan96UnitsAwayAndASecondWaitsItsTurn) {
	axPlayer *local = LocalPlayer();
	local->SetOrigin(axVec3(0.0f, 0.0f, 0.0f));
	axEntity *first = Target("target_tip", {{"text_title", "Tip"}, {"text_tip", "Walk on"}});
	axEntity *second = Spawn<axEntity>("target_tip", "second", {{"text_tip", "Then this"}});
	// Both activations share this start time, so the retries of the second tip can be worked out:
	// 1000 + 5100 = 6100, then 11200.
	gameLocal.time = 1000;
	Activate(first);
	// The order matters: the first tip is already up here, so the second leaves the text alone and
	// tries again later.
	Activate(second);
	EXPECT_TRUE(local->tipUp);
	EXPECT_STREQ(hud.State().GetString("tip"), "Walk on");
	EXPECT_STREQ(hud.State().GetString("tiptitle"), "Tip");
	// Standing, then a step of 96 units: it stays; 5.1 s on the second asks again and waits.
	RunUntil(3200);
	local->SetOrigin(axVec3(96.0f, 0.0f, 0.0f));
	// Runs past the retry at 6100, which finds the first tip still up because 96 units is not more
	// than 96.
	RunUntil(7000);
	EXPECT_TRUE(local->tipUp);
	EXPECT_STREQ(hud.State().GetString("tip"), "Walk on");
	local->SetOrigin(axVec3(97.0f, 0.0f, 0.0f));
	RunUntil(7100);
	EXPECT_FALSE(local->tipUp) << "down within 100 ms";
	EXPECT_TRUE(HudHas("tipWindowDown"));
	// The second comes up at its next try.
	RunUntil(11400);
	// The retry at 11200 falls before 11400 and finds no tip up, as the first went down around
	// 7000.
	EXPECT_TRUE(local->tipUp);
	EXPECT_STREQ(hud.State().GetString("tip"), "Then this");
}

TEST_F(TargetTipTest, AWaitForButtonTakesOnlyAFreshPressAndSwallowsIt) {
	axTestEntity *victim = SpawnTest("victim");
	axPlayer *local = LocalPlayer();
	axEntity *target = Target("target_waitforbutton", {{"target", "victim"}});
	Activate(target);
	EXPECT_TRUE(target->cinematic);
	// Held down before the wait: not released.
	local->previousButtons = BUTTON_ATTACK;
	// Attack is set in both the previous and the current buttons, so the wait sees no change from
	// up to down.
	local->userCommand.buttons = BUTTON_ATTACK;
	target->Think();
	EXPECT_TRUE(victim->log.empty());
	// Clearing just the previous buttons makes the attack still set in the command look like a
	// fresh press.
	local->previousButtons = 0;
	target->Think();
	ASSERT_EQ(victim->log.size(), 1u);
	EXPECT_EQ(local->userCommand.buttons & BUTTON_ATTACK, 0) << "the weapon does not fire on it";
	// Once the press is taken the target stops thinking, so it fires its targets once per wait.
	EXPECT_FALSE(target->thinkFlags & THINK_RUN);

	// Activating a waiting target cancels the wait.
	Activate(target);
	Activate(target);
	// The previous buttons are still 0, so this press would count if the target were waiting. The
	// log staying at one entry shows that the second activation ended the wait.
	local->userCommand.buttons = BUTTON_ATTACK;
	target->Think();
	EXPECT_EQ(victim->log.size(), 1u);
}

TEST_F(TargetTipTest, TheEndLevelTargetHandsTheSessionItsCommand) {
	// Every row fills all three key pairs, with dummy keys such as "x" where fewer are needed. An
	// empty "nextMap" still gives "map " with its trailing space, while a missing one gives no
	// command and a message. "endOfGame" wins over "nextMap".
	const struct {
		const char *keys[3][2];
		const char *command;
		bool nightmare;
	} cases[] = {
		{{{"nextMap", "maps/slice_end"}, {"devmap", "0"}, {"x", "x"}}, "map maps/slice_end", false},
		{{{"nextMap", "maps/slice_end"}, {"devmap", "1"}, {"x", "x"}}, "devmap maps/slice_end", false},
		{{{"nextMap", ""}, {"x", "x"}, {"y", "y"}}, "map ", false},
		{{{"nextMap", "maps/slice_end"}, {"endOfGame", "1"}, {"x", "x"}}, "disconnect", true},
		{{{"x", "x"}, {"y", "y"}, {"z", "z"}}, "", false},
	};
	for (const auto &c : cases) {
		// The cvar and the session command outlive a target, so each row starts from cleared
		// values.
		g_nightmare.SetBool(false);
		gameLocal.sessionCommand = "";
		common->printed.clear();
		axEntity *target = Target("target_endLevel",
			{{c.keys[0][0], c.keys[0][1]}, {c.keys[1][0], c.keys[1][1]}, {c.keys[2][0], c.keys[2][1]}});
		Activate(target);
		EXPECT_STREQ(gameLocal.sessionCommand.Text(), c.command);
		EXPECT_EQ(g_nightmare.GetBool(), c.nightmare) << c.command;
		if (!c.command[0]) {
			EXPECT_NE(common->printed.find("axTarget_SessionCommand::Event_Activate: no nextMap key\n"), std::string::npos);
		}
		DeleteEntities();
	}
	// The last row need not leave these globals as other tests expect them, so they are put back.
	g_nightmare.SetBool(false);
	gameLocal.sessionCommand = "";
}

}
