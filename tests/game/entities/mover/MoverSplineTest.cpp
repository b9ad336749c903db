// Scripted movers along curves: knots, carriers, activation and saves.
#include <cmath>
#include <string>

#include "game/GameWorld.h"
#include "game/entities/mover/Mover.h"
#include "game/entities/mover/SplinePath.h"
#include "tests/game/SaveStreams.h"
#include "tests/game/entities/mover/MoverTest.h"

namespace {

// Scripted movers on carriers of a curve: a straight line from 0 to 96 in
// three knots, and one whose knots all lie at one point.
class MoverSplineTest : public axMoverTest {
protected:
	// The declaration goes in ahead of the base's SetUp, just as the base adds its own files ahead
	// of the SetUp it calls in turn, so that the carrier's class is known by the time a test
	// spawns one.
	void SetUp() override {
		decls.AddDeclFile("def/splinetest.def", "entityDef test_splinepath { \"spawnclass\" \"axSplinePath\" }\n");
		axMoverTest::SetUp();
	}
	// Spawns the mover and at once runs the steps its spawn posted with 0 ms, so that the next
	// command meets a finished mover. The name is the same each time, so a test deletes one mover
	// before it spawns or restores another.
	axMover *Mover(std::initializer_list<std::pair<const char *, const char *>> args = {}) {
		axMover *mover = Spawn<axMover>("func_mover", "lift", args);
		ServiceEvents();
		return mover;
	}
	axEntity *Path(const char *name, const char *curve) {
		// A carrier holds no clip model.
		if (!curve) {
			// Without a curve key the carrier is still a real entity, which is a different case
			// from a null carrier.
			return Spawn<axEntity>("test_splinepath", name, {{"noclipmodel", "1"}});
		}
		return Spawn<axEntity>("test_splinepath", name, {{"noclipmodel", "1"}, {"curve_CatmullRomSpline", curve}});
	}
	static void StartSpline(axMover *mover, axEntity *carrier) {
		// The event is processed directly instead of being posted, so its effects can be checked
		// on return without running a frame.
		mover->ProcessEvent(&EV_StartSplineMove(), carrier);
	}
	static const axEventDef &EV_StartSplineMove() { return *axEventDef::FindEvent("startSpline"); }
	// The mover's own record; a spline run adds six ints after its flag.
	static size_t RecordSize(axMover *mover) {
		return ForgedSave([&](axSaveGame &save) { mover->Save(&save); }).size();
	}
};

// The text gives the number of knots, then their coordinates in one list: here x 0, 48 and 96.
const char *const line = "3 ( 0 0 0 48 0 0 96 0 0 )";

TEST_F(MoverSplineTest, TheKnotsAreSpreadOverTheMoveTimeAndTheStagesShareIt) {
	axEntity *path = Path("path", line);
	// Speeding up and slowing down ask for 2000 ms each, 4000 together, but the move has only
	// 3000. They are cut to 1500 each, which leaves no constant part.
	axMover *mover = Mover({{"move_time", "3"}, {"accel_time", "2"}, {"decel_time", "2"}});
	const int start = gameLocal.time;
	StartSpline(mover, path);
	EXPECT_EQ(mover->GetSplineEntity(), path);
	EXPECT_EQ(mover->GetLastCommand(), COMMAND_SPLINE);
	EXPECT_EQ(mover->GetMoveStages().acceleration, 1500);
	EXPECT_EQ(mover->GetMoveStages().deceleration, 1500);
	// The stage already reads finished while the run is on: the position comes from the curve held
	// by the physics object, not from the stages of a straight move.
	EXPECT_EQ(mover->GetMoveStages().stage, STAGE_FINISHED);
	const axPhysics_Parametric *physics = static_cast<const axPhysics_Parametric *>(mover->GetPhysics());
	ASSERT_NE(physics->GetSpline(), nullptr);
	// Three knots make two equal intervals, 3000 / 2 = 1500 ms, shifted so that the first knot
	// falls on the moment of the command.
	EXPECT_FLOAT_EQ(physics->GetSpline()->GetTime(0), static_cast<float>(start));
	EXPECT_FLOAT_EQ(physics->GetSpline()->GetTime(1), static_cast<float>(start + 1500));
	EXPECT_FLOAT_EQ(physics->GetSpline()->GetTime(2), static_cast<float>(start + 3000));
	EXPECT_EQ(physics->GetSplineAcceleration(), 1500);
	// 1504 is the first multiple of the 16 ms frame past 1500. The peak speed is 2 * 96 / 3 = 64
	// units a second, so the extra 4 ms add about a quarter unit, inside the tolerance of 1.
	RunUntil(start + 1504);
	EXPECT_NEAR(X(mover), 48.0f, 1.0f) << "half way at half the time";
	RunUntil(start + 3200);
	EXPECT_NEAR(X(mover), 96.0f, 0.01f);
	EXPECT_EQ(mover->GetLastCommand(), COMMAND_NONE) << "the run ended";
}

TEST_F(MoverSplineTest, ACarrierWithoutACurveNullAndStopMoveNothingAndSaveNoRun) {
	axEntity *bare = Path("bare", nullptr);
	axMover *mover = Mover();
	// The size before any command is the yardstick for the later checks: the record grows only
	// while a run is under way.
	const size_t noRun = RecordSize(mover);
	StartSpline(mover, nullptr);
	EXPECT_EQ(mover->GetSplineEntity(), nullptr);
	EXPECT_EQ(mover->GetLastCommand(), COMMAND_NONE);
	StartSpline(mover, bare);
	// The carrier is remembered even though no run starts, so a spline entity alone does not mean
	// that the mover is moving; the last command tells that.
	EXPECT_EQ(mover->GetSplineEntity(), bare);
	EXPECT_EQ(mover->GetLastCommand(), COMMAND_NONE);
	EXPECT_EQ(RecordSize(mover), noRun);
	axEntity *path = Path("path", line);
	StartSpline(mover, path);
	EXPECT_EQ(RecordSize(mover), noRun + 6 * 4);
	mover->ProcessEvent(axEventDef::FindEvent("stopSpline"));
	EXPECT_EQ(mover->GetSplineEntity(), nullptr);
	EXPECT_EQ(RecordSize(mover), noRun);
	const int start = gameLocal.time;
	RunUntil(start + 500);
	// No frame ran between the start and the stop, so the mover has not left its origin at all.
	EXPECT_EQ(X(mover), 0.0f);
}

// A curve of no length leads nowhere: the run ends at once where the mover
// stands, without dividing by the length.
TEST_F(MoverSplineTest, ACurveOfOnePointEndsTheMoveAtOnce) {
	for (const char *curve : {"3 ( 32 0 0 32 0 0 32 0 0 )", "1 ( 32 0 0 )"}) {
		axEntity *path = Path("point", curve);
		axMover *mover = Mover();
		StartSpline(mover, path);
		EXPECT_EQ(mover->GetLastCommand(), COMMAND_NONE) << curve;
		RunUntil(gameLocal.time + 64);
		// The mover stays at 0 and does not jump to the curve's point at 32.
		EXPECT_EQ(X(mover), 0.0f) << curve;
		EXPECT_TRUE(std::isfinite(Z(mover))) << curve;
		delete mover;
		delete path;
	}
}

TEST_F(MoverSplineTest, ActivationFollowsTheMoversOwnCurve) {
	// The curve key stands on the mover itself, so activation makes it its own carrier.
	axMover *mover = Mover({{"curve_CatmullRomSpline", line}, {"move_time", "1"}});
	mover->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
	EXPECT_EQ(mover->GetSplineEntity(), mover);
	RunUntil(gameLocal.time + 1100);
	EXPECT_NEAR(X(mover), 96.0f, 0.01f);
}

TEST_F(MoverSplineTest, RemovingTheInitialAnglesTurnsTheMoverAgainstTheCurvesHeading) {
	// This curve heads along y, a yaw of 90, so the turn that cancels it is -90. It is held as a
	// fixed start value with no extrapolation, not as a rotation over time.
	axEntity *path = Path("path", "3 ( 0 0 0 0 48 0 0 96 0 )");
	axMover *mover = Mover();
	StartSpline(mover, path);
	mover->ProcessEvent(axEventDef::FindEvent("removeInitialSplineAngles"));
	const axPhysics_Parametric *physics = static_cast<const axPhysics_Parametric *>(mover->GetPhysics());
	EXPECT_EQ(physics->GetAngularExtrapolationType(), EXTRAP_NONE);
	EXPECT_NEAR(physics->GetAngularExtrapolation().GetStartValue().yaw, -90.0f, 0.01f);
	mover->ProcessEvent(axEventDef::FindEvent("disableSplineAngles"));
	EXPECT_FALSE(mover->UsesSplineAngles());
	mover->ProcessEvent(axEventDef::FindEvent("enableSplineAngles"));
	EXPECT_TRUE(mover->UsesSplineAngles());
}

// A run saved half done goes on after the restore where it would have gone.
TEST_F(MoverSplineTest, ARunSavedHalfDoneGoesOnAsItWouldHave) {
	axEntity *path = Path("path", line);
	axMover *mover = Mover({{"move_time", "2"}});
	const int start = gameLocal.time;
	StartSpline(mover, path);
	RunUntil(start + 1008);
	// The slot and spawn id are read while the mover still exists, because RestoreInto needs both
	// after it is deleted.
	const int slot = mover->entityNumber;
	const int spawnId = gameLocal.spawnIds[slot];
	const std::string bytes = SaveObjects({mover});
	RunUntil(start + 1024);
	// A second record one frame later gives the restored mover something to match byte for byte,
	// not only in its position.
	const std::string next = SaveObjects({mover});
	RunUntil(start + 1504);
	const float expected = X(mover);
	// The clock goes back to the moment of the save, so that the times stored in the run mean the
	// same to the restored mover.
	gameLocal.time = start + 1008;
	delete mover;
	axMover *again = RestoreInto<axMover>(bytes, slot, spawnId);
	// The run comes back before the first move after the load and goes on
	// from there as the saved one did.
	RunUntil(start + 1024);
	EXPECT_EQ(SaveDifference(SaveObjects({again}), next), "same");
	RunUntil(start + 1504);
	EXPECT_EQ(again->GetSplineEntity(), path);
	EXPECT_NEAR(X(again), expected, 0.01f);
}

TEST_F(MoverSplineTest, ARestoredRunWhoseCarrierIsGoneWarnsAndStands) {
	axEntity *path = Path("path", line);
	axMover *mover = Mover();
	StartSpline(mover, path);
	const int slot = mover->entityNumber;
	const int spawnId = gameLocal.spawnIds[slot];
	const std::string bytes = SaveObjects({mover});
	delete mover;
	delete path;
	axMover *again = RestoreInto<axMover>(bytes, slot, spawnId);
	// Earlier messages are dropped so that exactly one warning can be expected. It comes when the
	// events are serviced, not during the restore itself, since the carrier is looked for only
	// then.
	common->Clear();
	ServiceEvents();
	EXPECT_EQ(again->GetPhysics()->GetOrigin(), axVec3(0, 0, 0));
	ASSERT_EQ(common->warnings.size(), 1u);
	EXPECT_EQ(common->warnings[0], "Invalid spline entity during restore\n");
}

} // namespace
