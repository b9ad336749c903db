// Scripted movers: stage times, directions, rotations and speeds.
#include <string>

#include "game/GameWorld.h"
#include "game/entities/mover/Mover.h"
#include "game/physics/Extrapolate.h"
#include "tests/game/entities/mover/MoverTest.h"

namespace {

// Finds an event by its script name, so the tests can give commands without the event objects
// being declared to them.
const axEventDef *Event(const char *eventName) {
	return axEventDef::FindEvent(eventName);
}

class ScriptedMoverTest : public axMoverTest {
protected:
	// Runs the spawn's posted steps before returning, so that the first command acts on a mover
	// that is set up. Keys left out keep the defaults, among them a move time of one second, which
	// becomes 1008 ms in whole frames.
	axMover *Mover(std::initializer_list<std::pair<const char *, const char *>> args = {}) {
		axMover *mover = Spawn<axMover>("func_mover", "mover", args);
		ServiceEvents();
		return mover;
	}
	// The yaw is worked out from the axis, so it shows how the mover really stands and not the
	// angle it was told to reach.
	static float Yaw(const axMover *mover) { return mover->GetPhysics()->GetAxis().ToAngles().yaw; }
};

TEST_F(ScriptedMoverTest, AMoveOfNoDistanceEndsInsideTheCommand) {
	axMover *mover = Mover();
	// No frame runs before the check, so the end must come within the event. The second command,
	// 32 units up, shows that a real move does stay under way.
	mover->ProcessEvent(Event("move"), 0.0f, 0.0f);
	EXPECT_EQ(mover->GetLastCommand(), COMMAND_NONE);
	mover->ProcessEvent(Event("move"), -1.0f, 32.0f);
	EXPECT_EQ(mover->GetLastCommand(), COMMAND_MOVING);
	delete mover;
}

TEST_F(ScriptedMoverTest, StageTimesRoundToFramesAndShareAShortMove) {
	// Times round up to the 16 ms frame: 250 becomes 256 and 100 becomes 112. The two stages want
	// 512 in a move of 112, so speeding up gets half, 56, rounded up to 64, and slowing down gets
	// the 48 left.
	axMover *mover = Mover({{"accel_time", "0.25"}, {"decel_time", "0.25"}, {"move_time", "0.1"}});
	mover->ProcessEvent(Event("moveToPos"), axVec3(0, 0, 40));
	EXPECT_EQ(mover->GetAccelTime(), 256);
	EXPECT_EQ(mover->GetDecelTime(), 256);
	EXPECT_EQ(mover->GetMoveTime(), 112);
	const axMoverStages &move = mover->GetMoveStages();
	EXPECT_EQ(move.acceleration, 64);
	EXPECT_EQ(move.constantTime, 0);
	EXPECT_EQ(move.deceleration, 48);
	RunUntil(16 + 112 + 16);
	EXPECT_NEAR(Z(mover), 40.0f, 0.01f);
	EXPECT_EQ(mover->GetLastCommand(), COMMAND_NONE);
	delete mover;

	// With a speed, a move shorter than the speeding up and slowing down
	// takes exactly their time.
	mover = Mover({{"accel_time", "0.5"}, {"decel_time", "0.5"}});
	// At 100 units a second the 20 units would take 200 ms, less than the two stages of 512 ms
	// each, so the move time becomes 1024.
	mover->ProcessEvent(Event("speed"), 100.0f);
	mover->ProcessEvent(Event("moveToPos"), axVec3(20, 0, 0));
	EXPECT_EQ(mover->GetMoveTime(), 1024);
	delete mover;
}

TEST_F(ScriptedMoverTest, TheMoveDirectionCodes) {
	const struct {
		float dir;
		axVec3 to;
	} cases[] = {
		{-1.0f, axVec3(0, 0, 10)}, {-7.0f, axVec3(0, 0, 10)}, {-2.0f, axVec3(0, 0, -10)},
		{-3.0f, axVec3(0, 10, 0)}, {-4.0f, axVec3(0, -10, 0)}, {-5.0f, axVec3(10, 0, 0)},
		{-6.0f, axVec3(-10, 0, 0)}, {-9.0f, axVec3(0, 10, 0)}, {-10.0f, axVec3(0, -10, 0)},
		{-11.0f, axVec3(10, 0, 0)}, {-12.0f, axVec3(-10, 0, 0)}, {90.0f, axVec3(0, 10, 0)},
	};
	// Negative values are codes and 90 is a plain yaw, which points along y. The movers spawn
	// unturned, so -3 and -9 give the same result, as do the pairs up to -6 and -12.
	for (const auto &c : cases) {
		axMover *mover = Mover({{"origin", "0 0 100"}});
		mover->ProcessEvent(Event("move"), c.dir, 10.0f);
		// 1100 ms outlasts the default move of 1008 ms, so the position read is the final one.
		RunUntil(gameLocal.time + 1100);
		EXPECT_TRUE((mover->GetPhysics()->GetOrigin() - axVec3(0, 0, 100)).Compare(c.to, 0.01f))
			<< c.dir << ": " << mover->GetPhysics()->GetOrigin().ToString(2);
		delete mover;
	}
}

TEST_F(ScriptedMoverTest, RotationsTurnDownUpAndSpinOn) {
	axMover *mover = Mover({{"angle", "45"}});
	// Turning up would need only 45 degrees; the command must take the long way down all the same.
	mover->ProcessEvent(Event("rotateDownTo"), 1, 90.0f);
	// Down from 45 to 90 - 360: 315 degrees in a second (1008 ms).
	RunUntil(16 + 512);
	// 315 * 512 / 1008 is 160 degrees, so the yaw reads 45 - 160 = -115.
	EXPECT_NEAR(Yaw(mover), 45.0f - 315.0f * 512.0f / 1008.0f, 0.01f);
	RunUntil(1100);
	EXPECT_NEAR(Yaw(mover), 90.0f, 0.01f);
	EXPECT_EQ(mover->GetLastCommand(), COMMAND_NONE);
	delete mover;

	// Without a deceleration it spins on after speeding up.
	mover = Mover({{"accel_time", "0.25"}});
	mover->ProcessEvent(Event("rotate"), axVec3(0, 90, 0));
	RunUntil(2000);
	EXPECT_EQ(static_cast<axPhysics_Parametric *>(mover->GetPhysics())->GetAngularExtrapolationType(),
		EXTRAP_LINEAR | EXTRAP_NO_STOP);
	delete mover;
	mover = Mover({{"decel_time", "0.25"}});
	mover->ProcessEvent(Event("rotate"), axVec3(0, 90, 0));
	RunUntil(4000);
	// With a slowing down time the turn does end, and nothing is extrapolated any more.
	EXPECT_EQ(static_cast<axPhysics_Parametric *>(mover->GetPhysics())->GetAngularExtrapolationType(), EXTRAP_NONE);
	delete mover;
}

TEST_F(ScriptedMoverTest, AcceleratedAndDeceleratedMovesChangeTheSpeedOfAMoveUnderWay) {
	// Each refusal drops the room with the mover: each has its own.
	EXPECT_EQ(GameError([&] { Mover()->ProcessEvent(Event("accelTo"), 100.0f, 1.0f); }),
		"axMover::Event_MoveAccelerateTo: not moving.");
	StartAgain();
	EXPECT_EQ(GameError([&] { Mover()->ProcessEvent(Event("decelTo"), 10.0f, -1.0f); }),
		"axMover::Event_MoveDecelerateTo: cannot set deceleration time less than 0.");
	StartAgain();
	axMover *mover = Mover();
	// 10 s is exactly 625 frames and needs no rounding, so the 500 units are covered at an even 50
	// units a second.
	mover->ProcessEvent(Event("time"), 10.0f);
	mover->ProcessEvent(Event("moveToPos"), axVec3(500, 0, 0));
	RunUntil(200);
	auto *physics = static_cast<axPhysics_Parametric *>(mover->GetPhysics());
	EXPECT_NEAR(physics->GetLinearVelocity().x, 50.0f, 0.01f);
	// From 50 to 150 units a second over a second (1008 ms): 100 halfway.
	mover->ProcessEvent(Event("accelTo"), 150.0f, 1.0f);
	EXPECT_EQ(physics->GetLinearExtrapolationType(), EXTRAP_ACCEL_LINEAR);
	RunUntil(200 + 504);
	EXPECT_NEAR(physics->GetLinearVelocity().x, 100.0f, 1.0f);
	// Down to 30 over half a second (512 ms): the extrapolation adds the base
	// speed once over its duration, and the rest slowing to 0.
	mover->ProcessEvent(Event("decelTo"), 30.0f, 0.5f);
	EXPECT_EQ(physics->GetLinearExtrapolationType(), EXTRAP_DECEL_LINEAR);
	const float v = physics->GetLinearVelocity().x;
	const float x = X(mover);
	RunUntil(gameLocal.time + 512);
	// Slowing evenly to 0 over 0.512 s covers half of speed times time, hence 0.256. With a speed
	// of about 100 at the start that is 30 + 0.256 * 70, nearly 48 units.
	EXPECT_NEAR(X(mover) - x, 30.0f + 0.256f * (v - 30.0f), 0.1f);
	delete mover;
}

// Time and speed refuse 0 as well, while the two stage times refuse only values below 0.
TEST_F(ScriptedMoverTest, TimesAndSpeedsMustBePositive) {
	const struct {
		const char *event;
		float value;
		const char *error;
	} cases[] = {
		{"time", 0.0f, "Cannot set time less than or equal to 0."},
		{"speed", -1.0f, "Cannot set speed less than or equal to 0."},
		{"accelTime", -0.5f, "Cannot set acceleration time less than 0."},
		{"decelTime", -0.5f, "Cannot set deceleration time less than 0."},
	};
	// Each refusal drops the room with the mover: each has its own.
	for (const auto &c : cases) {
		EXPECT_EQ(GameError([&] { Mover()->ProcessEvent(Event(c.event), c.value); }), c.error);
		StartAgain();
	}
	// Axis 3 is one past the last of the three angles. No new room is started, since nothing
	// follows in this test.
	EXPECT_EQ(GameError([&] { Mover()->ProcessEvent(Event("rotateUpTo"), 3, 10.0f); }), "Invalid axis");
}

}
