// Two-position movers: travel times, uses, waits, teams and reversal.
#include <string>
#include <vector>

#include "game/GameLocal.h"
#include "game/entities/mover/Door.h"
#include "tests/game/entities/mover/MoverTest.h"

namespace {

// Runs two-position movers through game frames and checks their state, height and timing, alone
// and as a three-member team. Binary spawns a mover, Lift gives it the standard 100-unit travel,
// and Use sends the activation straight to it, so the new state can be read before any frame runs.
// RunUntil takes absolute game times, and the clock is not reset between movers in one test: later
// times have to allow for what ran before them.
class MoverBinaryTest : public axMoverTest {
protected:
	// A 16-unit box: the test's arguments come after the size.
	axMover_Binary *Binary(const char *entName, std::initializer_list<std::pair<const char *, const char *>> args = {}) {
		return Spawn<axMover_Binary>("test_binary", entName, args);
	}
	// A mover from the origin to 100 units up, its travel at 100 units a second.
	axMover_Binary *Lift(const char *entName, std::initializer_list<std::pair<const char *, const char *>> args = {}) {
		axMover_Binary *mover = Binary(entName, args);
		mover->InitBySpeed(axVec3(0, 0, 0), axVec3(0, 0, 100), 100.0f, 0.0f, 0.0f);
		// Lets events posted while spawning run first, so that a test's first use meets a mover
		// that is fully set up.
		ServiceEvents();
		return mover;
	}
	// A use without an activator passes null, which the movers here accept; tests that look at who
	// used the mover pass an entity.
	void Use(axMover_Binary *mover, axEntity *activator = nullptr) {
		mover->ProcessEvent(&EV_Activate, activator);
	}
};

TEST_F(MoverBinaryTest, TravelTimesComeFromSpeedOrTimeInWholeFrames) {
	const struct {
		// Negative seconds pick InitBySpeed and anything else InitByTime, so 0 seconds is a real
		// case of its own. The one accel value goes in as both of the last two arguments.
		float speed, seconds, accel;
		axVec3 to;
		// Durations are rounded up to 16 ms frames: 56 units at 400 a second take 140 ms, which
		// becomes 144, and 0.5 seconds become 512.
		int duration, accelTime;
	} cases[] = {
		// A speed of 0 is 100 units a second; no distance takes 1 ms.
		{0.0f, -1.0f, 0.0f, axVec3(0, 0, 100), 1008, 0},
		{400.0f, -1.0f, 0.0f, axVec3(0, 56, 0), 144, 0},
		{50.0f, -1.0f, 0.0f, axVec3(0, 0, 0), 1, 0},
		{0.0f, 0.5f, 0.25f, axVec3(0, 0, 10), 512, 256},
		{0.0f, 0.0f, 0.0f, axVec3(0, 0, 10), 1, 0},
	};
	for (const auto &c : cases) {
		axMover_Binary *mover = Binary("mover");
		if (c.seconds < 0.0f) {
			mover->InitBySpeed(axVec3(0, 0, 0), c.to, c.speed, c.accel, c.accel);
		} else {
			mover->InitByTime(axVec3(0, 0, 0), c.to, c.seconds, c.accel, c.accel);
		}
		EXPECT_EQ(mover->GetTravelDuration(), c.duration) << c.speed << " " << c.seconds;
		EXPECT_EQ(mover->GetAccelTime(), c.accelTime);
		EXPECT_EQ(mover->GetMoverState(), BINARY_POS1);
		delete mover;
	}
}

TEST_F(MoverBinaryTest, AUseTravelsWaitsAndComesBackWithTheGuiStatesOnTheWay) {
	axStateGui gui;
	axTestEntity *panel = SpawnTest("panel");
	panel->renderEntity.gui[0] = &gui;
	axTestEntity *opened = SpawnTest("opened");
	// The panel plays two parts here: it shows the mover's state, and as the activator its name
	// has to come through to the target's log.
	axMover_Binary *mover = Lift("lift", {{"wait", "0.5"}, {"guiTarget", "panel"}, {"target", "opened"}});
	mover->FindTargets();
	ServiceEvents();
	std::vector<std::string> states;
	const auto note = [&] { states.push_back(gui.GetStateString("movestate", "")); };
	mover->ProcessEvent(&EV_InitGuiTargets);
	note();
	Use(mover, panel);
	EXPECT_EQ(mover->GetMoverState(), BINARY_1TO2);
	note();
	RunUntil(500);
	// The travel starts a frame after the use, so about 484 of its 1008 ms are over: 48 units.
	EXPECT_NEAR(Z(mover), 48.0f, 0.5f);
	RunUntil(1100);
	EXPECT_EQ(mover->GetMoverState(), BINARY_POS2);
	EXPECT_FLOAT_EQ(Z(mover), 100.0f);
	EXPECT_EQ(opened->log, (std::vector<std::string>{"activated by panel"}));
	note();
	// Arrival near 1024 plus the half-second wait puts the return at about 1524; the way down then
	// ends near 2540, well before the check at 2800.
	RunUntil(1700);
	EXPECT_EQ(mover->GetMoverState(), BINARY_2TO1);
	RunUntil(2800);
	EXPECT_EQ(mover->GetMoverState(), BINARY_POS1);
	note();
	// The gui state is 1 at position 1, 3 on the way up and 2 at position 2.
	EXPECT_EQ(states, (std::vector<std::string>{"1", "3", "2", "1"}));
	delete mover;
}

TEST_F(MoverBinaryTest, WaitMinusOneStaysAndToggleAndContinuousDecideForTheTeam) {
	axMover_Binary *stays = Lift("stays", {{"wait", "-1"}});
	Use(stays);
	RunUntil(1100);
	ASSERT_EQ(stays->GetMoverState(), BINARY_POS2);
	Use(stays);
	RunUntil(3000);
	EXPECT_EQ(stays->GetMoverState(), BINARY_POS2);
	delete stays;

	// Toggle: no return by itself; a use at position 2 returns at once.
	axMover_Binary *toggle = Lift("toggle", {{"wait", "0.2"}, {"toggle", "1"}});
	Use(toggle);
	// The clock already stands at about 3000, so the mover arrives near 4030. With its wait of 0.2
	// seconds it would have left again by 4500 if toggle did not hold it.
	RunUntil(4500);
	ASSERT_EQ(toggle->GetMoverState(), BINARY_POS2);
	Use(toggle);
	RunUntil(4600);
	EXPECT_EQ(toggle->GetMoverState(), BINARY_2TO1);
	delete toggle;

	// Continuous: back at position 1 it starts again after the wait.
	axMover_Binary *cycle = Lift("cycle", {{"wait", "0.1"}, {"continuous", "1"}});
	Use(cycle);
	const int start = gameLocal.time;
	// Up 1008, wait 100, down 1008 and wait 100 come to 2216 ms, and a few frames of delay still
	// leave 2300 inside the second trip up.
	RunUntil(start + 2300);
	EXPECT_EQ(cycle->GetMoverState(), BINARY_1TO2);
	delete cycle;
}

TEST_F(MoverBinaryTest, AUseWhileMovingReversesFromWhereTheMoverIs) {
	axMover_Binary *mover = Lift("mover", {{"wait", "5"}});
	Use(mover);
	// It left 16 ms after the use, at 100 units in 1008 ms.
	RunUntil(416);
	const float z = Z(mover);
	EXPECT_NEAR(z, 384.0f * 100.0f / 1008.0f, 0.01f);
	Use(mover);
	EXPECT_EQ(mover->GetMoverState(), BINARY_2TO1);
	gameLocalObject.RunFrame(nullptr);
	// One 16 ms frame at 100 units in 1008 ms is about 1.6 units: the mover turns round in place,
	// without a jump to either end.
	EXPECT_NEAR(Z(mover), z - 1.6f, 0.1f);
	// The way back from 38 units takes only the 384 ms spent going up, so it is over near 800. A
	// full-length return would still be under way at 900.
	RunUntil(900);
	EXPECT_EQ(mover->GetMoverState(), BINARY_POS1);
	EXPECT_FLOAT_EQ(Z(mover), 0.0f);
	delete mover;
}

TEST_F(MoverBinaryTest, TheFirstSpawnedMemberMastersTheTeamAndTakesItsUses) {
	// The three spellings of the team name differ only in case and must still form one team.
	axMover_Binary *first = Lift("first", {{"team", "Gate"}});
	axMover_Binary *second = Lift("second", {{"team", "gate"}});
	axMover_Binary *third = Lift("third", {{"team", "GATE"}});
	EXPECT_EQ(second->GetMoverMaster(), first);
	EXPECT_EQ(third->GetMoverMaster(), first);
	// Members follow the master in reverse spawn order.
	EXPECT_EQ(first->GetNextInTeam(), third);
	EXPECT_EQ(third->GetNextInTeam(), second);
	axTestEntity *user = SpawnTest("user");
	// The use goes to a member that is not the master, yet the master records the activator and
	// the whole team starts.
	Use(third, user);
	EXPECT_EQ(first->GetActivator(), user);
	for (axMover_Binary *m : {first, second, third}) {
		EXPECT_EQ(m->GetMoverState(), BINARY_1TO2) << m->GetName();
	}
	// A disabled team ignores uses, but finishes what it started.
	second->ProcessEvent(&EV_Mover_Disable);
	EXPECT_FALSE(first->IsEnabled());
	RunUntil(1100);
	EXPECT_EQ(third->GetMoverState(), BINARY_POS2);
	Use(first);
	EXPECT_EQ(first->GetMoverState(), BINARY_POS2);
	third->ProcessEvent(&EV_Mover_Enable);
	EXPECT_TRUE(second->IsEnabled());
	// The master leaving hands the team to the next member.
	delete first;
	EXPECT_EQ(third->GetMoverMaster(), third);
	EXPECT_EQ(second->GetMoverMaster(), third);
	delete second;
	EXPECT_EQ(third->GetNextInTeam(), nullptr);
	delete third;
}

TEST_F(MoverBinaryTest, AnArrivalInAStandingStateIsAGameError) {
	axMover_Binary *mover = Lift("mover");
	// The mover stands at position 1, so no travel can have ended; the arrival is called by hand
	// to reach the error.
	EXPECT_EQ(GameError([&] { mover->Event_Reached_BinaryMover(); }), "Event_Reached_BinaryMover: bad moverState");
}

}
