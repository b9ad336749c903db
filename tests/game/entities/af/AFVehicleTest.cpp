// Vehicles: driving, steering, wheels, suspension and their drivers.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/GameWorld.h"
#include "game/SmokeParticles.h"
#include "game/entities/af/AFVehicle.h"
#include "game/entities/player/Player.h"
#include "game/framework/GameCVars.h"
#include "game/physics/AFBody.h"
#include "game/physics/AFConstraint_Hinge.h"
#include "game/physics/AFConstraint_Suspension.h"
#include "game/physics/Physics_AF.h"
#include "tests/game/entities/af/AFEntityTest.h"

namespace {

// Fixture for vehicles built on articulated figures. Each test gets a freshly loaded room and the
// three vehicle figures, spawns a vehicle by its def name, seats a player from Driver() through
// Use, and then moves time on with Think. Nothing runs by itself: a state set on the driver's
// userCommand reaches the wheels only at the vehicle's next think.
class AFVehicleTest : public axAFEntityTest {
protected:
	void SetUp() override {
		axAFEntityTest::SetUp();
		// The shipped buggy over the figure its generator writes.
		AddPropFigure("buggy", BuggyFigure());
		// The argument is the number of wheels: the rover is later read through the four-wheel
		// class and the hauler through the six-wheel class.
		AddPropFigure("rover", WheeledFigure(4));
		AddPropFigure("hauler", WheeledFigure(6));
		for (const char *figure : { "af/vorn_buggy.af", "af/vorn_rover.af", "af/vorn_hauler.af" }) {
			decls.AddFile(figure, ShippedSourceFile(figure));
		}
		AddDecls("def/vehicles.def", ShippedSourceFile("def/vehicles.def"));
		// The clip world and the collision map are dropped first, so that LoadRoom fills empty
		// ones. The plank test repeats this pair before it loads a level of its own.
		gameLocal.clip.Shutdown();
		collisionModelManager->FreeMap();
		LoadRoom();
	}
	void TearDown() override {
		// The cvar outlives the test, and one test sets it to -20 to leave the suspension no
		// travel. Without this reset the next buggy spawned would be refused its wheels as well.
		g_vehicleSuspensionUp.SetFloat(32.0f);
		axAFEntityTest::TearDown();
	}
	// The cast is unchecked and holds only because this def spawns an axAFEntity_VehicleSimple.
	// Other defs go through SpawnVehicle and the base type.
	axAFEntity_VehicleSimple *SpawnBuggy(const char *name) {
		return static_cast<axAFEntity_VehicleSimple *>(SpawnVehicle("vehicle_vorn_buggy", name));
	}
	// A failed spawn is only recorded as a test failure, and ent may then still be null, so
	// callers that would dereference the result on a doubtful spawn assert on it first. The origin
	// is passed as spawn argument text, not as a vector.
	axAFEntity_Vehicle *SpawnVehicle(const char *classname, const char *name, const char *origin = "0 0 0") {
		axDict dict;
		dict.Set("classname", classname);
		dict.Set("name", name);
		dict.Set("origin", origin);
		axEntity *ent = nullptr;
		EXPECT_TRUE(gameLocal.SpawnEntityDef(dict, &ent)) << name;
		return static_cast<axAFEntity_Vehicle *>(ent);
	}
	// A player with the body its spawn gives it, standing behind the buggy.
	axPlayer *Driver(int slot) {
		// The slot is also the entity number: the player from slot 0 is found at
		// gameLocal.entities[0]. Tests that make a second driver in the same slot delete the first
		// one beforehand.
		axPlayer *player = Spawn<axPlayer>(slot, "player");
		player->physicsObject.SetSelf(player);
		player->BuildBodyClipModel();
		player->SetPhysics(&player->physicsObject);
		player->GetPhysics()->SetOrigin(axVec3(-120.0f, 0.0f, 0.0f));
		player->SetEyeHeight(pm_normalviewheight.GetFloat());
		// A vehicle puts out a driver whose health is 0 at its next think, so he has to start
		// alive.
		player->health = 100;
		return player;
	}
	// Runs only the given entity, and moves the clock before each think so that the think sees a
	// full step between previousTime and time. A count of 0 does nothing, which the restore test
	// uses to look at the state before any think. The frame number is left alone, so tests that
	// depend on it set it themselves.
	void Think(axEntity *ent, int count) {
		for (int i = 0; i < count; i++) {
			gameLocal.previousTime = gameLocal.time;
			gameLocal.time += USERCMD_MSEC;
			ent->Think();
		}
	}
};

// The velocity carries only the direction, at full size, while the force scales with the size of
// the move.
TEST_F(AFVehicleTest, TheDriversMovesGiveTheDriveWithinTheInputRange) {
	axAFEntity_VehicleSimple *buggy = SpawnBuggy("buggy");
	const axVehicleDrive_t parked = buggy->GetDrive();
	EXPECT_EQ(parked.velocity, 0.0f);
	EXPECT_EQ(parked.force, 0.0f);
	axPlayer *driver = Driver(0);
	buggy->Use(driver);
	ASSERT_EQ(buggy->GetDriver(), driver);
	// The force is |forward| * 50000 / 128, so -64 gives 64 * 50000 / 128 = 25000 and 127 gives
	// 49609.375, never quite the full 50000. A move of 0 counts as forward in the velocity, but
	// with no force behind it.
	const struct {
		int forward;
		float velocity;
		float force;
	} cases[] = {
		{ -64, -1000.0f, 25000.0f },
		{ 0, 1000.0f, 0.0f },
		{ 127, 1000.0f, 127.0f * 50000.0f / 128.0f },
		{ -127, -1000.0f, 127.0f * 50000.0f / 128.0f },
	};
	for (const auto &c : cases) {
		driver->userCommand.forwardMove = static_cast<int8_t>(c.forward);
		const axVehicleDrive_t drive = buggy->GetDrive();
		EXPECT_EQ(drive.velocity, c.velocity) << c.forward;
		EXPECT_FLOAT_EQ(drive.force, c.force) << c.forward;
	}
}

// GetSteerAngle is more than a getter: each call with a driver moves the kept angle up to 5
// degrees towards the wanted one. An additional call anywhere in this test would shift the values
// that follow.
TEST_F(AFVehicleTest, SteeringMovesFivePerThinkAndNoDriverSteersStraightKeepingTheAngle) {
	axAFEntity_VehicleSimple *buggy = SpawnBuggy("buggy");
	axPlayer *driver = Driver(0);
	buggy->Use(driver);
	driver->userCommand.rightMove = 127;
	// This is 29.765625, so the sixth step, from 25, is cut short at the wanted angle instead of
	// going on to 30, and the seventh stays there.
	const float ideal = 127.0f * 30.0f / 128.0f;
	const float expected[] = { 5.0f, 10.0f, 15.0f, 20.0f, 25.0f, ideal, ideal };
	for (float angle : expected) {
		EXPECT_FLOAT_EQ(buggy->GetSteerAngle(), angle);
	}
	// A second Use by the seated driver lets him out; the tests rely on this toggle throughout.
	buggy->Use(driver);
	ASSERT_EQ(buggy->GetDriver(), nullptr);
	EXPECT_EQ(buggy->GetSteerAngle(), 0.0f);
	// The next driver starts from the kept angle.
	buggy->Use(driver);
	driver->userCommand.rightMove = -127;
	// One step back from the kept 29.765625 gives 24.765625. Had leaving reset the angle, this
	// would be -5.
	EXPECT_FLOAT_EQ(buggy->GetSteerAngle(), ideal - 5.0f);
}

TEST_F(AFVehicleTest, TheFrontWheelsDriveAndSteerTheInnerOneAtHalfSpeed) {
	axAFEntity_VehicleSimple *buggy = SpawnBuggy("buggy");
	for (int i = 0; i < axAFEntity_VehicleSimple::NUM_WHEELS; i++) {
		ASSERT_NE(buggy->GetSuspension(i), nullptr) << i;
	}
	axPlayer *driver = Driver(0);
	buggy->Use(driver);
	driver->userCommand.forwardMove = 127;
	driver->userCommand.rightMove = -127;
	// A single think takes a single steering step, hence the angle of -5 below and not the full
	// lock.
	Think(buggy, 1);
	const axAFConstraint_Suspension *fl = buggy->GetSuspension(0);
	const axAFConstraint_Suspension *fr = buggy->GetSuspension(1);
	EXPECT_TRUE(fl->motorEnabled && fr->motorEnabled);
	EXPECT_FALSE(buggy->GetSuspension(2)->motorEnabled || buggy->GetSuspension(3)->motorEnabled);
	// Steering left makes the left wheel the inner one, so it gets half of the 1000 while the
	// right one keeps it all.
	EXPECT_EQ(fl->motorVelocity, 500.0f);
	EXPECT_EQ(fr->motorVelocity, 1000.0f);
	EXPECT_EQ(fl->steerAngle, -5.0f);
	EXPECT_EQ(fr->steerAngle, -5.0f);
	EXPECT_EQ(buggy->GetSuspension(2)->steerAngle, 0.0f);
	driver->userCommand.rightMove = 127;
	// Three thinks bring the angle from -5 through 0 and 5 to 10, well past straight, so that the
	// right wheel is now the inner one.
	Think(buggy, 3);
	EXPECT_EQ(fl->motorVelocity, 1000.0f);
	EXPECT_EQ(fr->motorVelocity, 500.0f);
	// Without a driver the motors stop and the wheels stand straight.
	buggy->Use(driver);
	Think(buggy, 1);
	EXPECT_FALSE(fl->motorEnabled);
	EXPECT_EQ(fl->motorForce, 0.0f);
	EXPECT_EQ(fl->steerAngle, 0.0f);
}

TEST_F(AFVehicleTest, DrivenForwardTheBuggyRollsAlongItsForwardAxisOnItsWheels) {
	axAFEntity_VehicleSimple *buggy = SpawnBuggy("buggy");
	axPlayer *driver = Driver(0);
	buggy->Use(driver);
	EXPECT_TRUE(driver->IsBoundTo(buggy));
	driver->userCommand.forwardMove = 127;
	const axVec3 start = buggy->GetPhysics()->GetOrigin(0);
	// At 0.016 seconds a think this is a little under two seconds of driving.
	Think(buggy, 120);
	const axVec3 end = buggy->GetPhysics()->GetOrigin(0);
	EXPECT_GT(end.x - start.x, 50.0f) << end.x;
	// The drift is measured against the distance driven, not as a fixed bound: 200 units ahead
	// would allow less than 50 sideways.
	EXPECT_LT(std::fabs(end.y - start.y), 0.25f * (end.x - start.x)) << end.y;
	// Standing on its springs, not on the chassis.
	EXPECT_GT(end.z, 24.0f + 1.0f) << end.z;
	// An infinite height would pass the comparison above, so it is ruled out separately.
	EXPECT_TRUE(std::isfinite(end.z));
}

TEST_F(AFVehicleTest, TheParkedBuggyStopsAPlayerWalkingIntoIt) {
	axAFEntity_VehicleSimple *buggy = SpawnBuggy("buggy");
	// The buggy first drops onto its springs, so the height read below is one it holds while
	// parked.
	Think(buggy, 100);
	axPlayer *walker = Driver(0);
	const axVec3 chassis = buggy->GetPhysics()->GetOrigin(0);
	// The sweep runs along the buggy's length, 16 below the chassis body's origin, from clear of
	// it on one side to clear of it on the other. If nothing stopped the box, the fraction would
	// come out as 1.
	const axVec3 from(-120.0f, chassis.y, chassis.z - 16.0f);
	const axVec3 to(120.0f, chassis.y, chassis.z - 16.0f);
	// The body box a player walks with, against what a living player bumps into.
	axTraceResult trace;
	gameLocal.clip.Translation(trace, from, to, walker->GetPhysics()->GetClipModel(), axMat3::identity,
		CONTENTS_SOLID | CONTENTS_PLAYERCLIP | CONTENTS_BODY, walker);
	ASSERT_LT(trace.fraction, 1.0f);
	// A fraction below 1 alone could also come from the floor or a wall, so the entity that was
	// hit is checked too.
	EXPECT_EQ(gameLocal.GetTraceEntity(trace), buggy);
	// Its wheels still stand on the floor, not on the chassis.
	for (int i = 0; i < axAFEntity_VehicleSimple::NUM_WHEELS; i++) {
		// The chassis is solid to a walking player, yet the wheels' own downward traces must pass
		// it by. A trace that ended on the buggy itself would have the springs push against their
		// own vehicle.
		EXPECT_NE(gameLocal.GetTraceEntity(buggy->GetSuspension(i)->GetTrace()), buggy) << i;
	}
}

// The wheeled kinds stop a walking player as the buggy does: their chassis
// and wheels are bodies a living player bumps into.
TEST_F(AFVehicleTest, TheParkedWheeledKindsStopAPlayerWalkingIntoThem) {
	axPlayer *walker = Driver(0);
	for (const char *classname : { "vehicle_vorn_rover", "vehicle_vorn_hauler" }) {
		SCOPED_TRACE(classname);
		axAFEntity_Vehicle *vehicle = SpawnVehicle(classname, "parked");
		ASSERT_NE(vehicle, nullptr);
		Think(vehicle, 100);
		const axPhysics_AF *af = vehicle->GetAFPhysics();
		for (int i = 0; i < af->GetNumBodies(); i++) {
			// The contents must be exactly CONTENTS_BODY: a further flag on a body would fail here
			// even if the sweep below still hit it.
			EXPECT_EQ(af->GetBody(i)->GetClipModel()->GetContents(), CONTENTS_BODY) << af->GetBody(i)->GetName().Text();
		}
		const axVec3 chassis = vehicle->GetPhysics()->GetOrigin(0);
		axTraceResult trace;
		gameLocal.clip.Translation(trace, axVec3(-160.0f, chassis.y, chassis.z - 16.0f),
			axVec3(160.0f, chassis.y, chassis.z - 16.0f), walker->GetPhysics()->GetClipModel(), axMat3::identity,
			CONTENTS_SOLID | CONTENTS_PLAYERCLIP | CONTENTS_BODY, walker);
		EXPECT_LT(trace.fraction, 1.0f);
		EXPECT_EQ(gameLocal.GetTraceEntity(trace), vehicle);
		// The next kind spawns at the same origin, so this one has to be gone before two figures
		// overlap there.
		delete vehicle;
	}
}

TEST_F(AFVehicleTest, ParkedTheBuggyRestsWhereItsSpringsCarryItsWeight) {
	axAFEntity_VehicleSimple *buggy = SpawnBuggy("buggy");
	// The springs need time to stop swinging, since the formula below holds only for a buggy
	// standing still.
	Think(buggy, 300);
	// Each wheel carries a quarter of the weight on its spring, k c^2, so
	// the wheel's attachment stands the travel down plus the wheel's radius,
	// less that compression, over the floor; the chassis body is 16 above it.
	const float weight = buggy->GetAFPhysics()->GetTotalMass() * g_gravity.GetFloat();
	// Four wheels share the weight, so 4 * k * c^2 = weight, solved for c. The force grows with
	// the square of the compression, so four times the weight only doubles c.
	const float compression = std::sqrt(weight / (4.0f * g_vehicleSuspensionKCompress.GetFloat()));
	// The 16 is the wheel's radius. With a travel down of 20 and a compression of 6, say, the
	// attachment stands at 20 + 16 - 6 = 30 and the chassis at 46.
	const float attachment = g_vehicleSuspensionDown.GetFloat() + 16.0f - compression;
	const axVec3 chassis = buggy->GetPhysics()->GetOrigin(0);
	EXPECT_NEAR(chassis.z, attachment + 16.0f, 1.0f) << chassis.ToString();
	EXPECT_NEAR(chassis.x, 0.0f, 1.0f);
	EXPECT_NEAR(chassis.y, 0.0f, 1.0f);
	for (int i = 0; i < axAFEntity_VehicleSimple::NUM_WHEELS; i++) {
		// A fraction of 1 would mean a wheel hanging in the air, and then the weight would not be
		// shared by four.
		EXPECT_LT(buggy->GetSuspension(i)->GetTrace().fraction, 1.0f) << i;
	}
}

TEST_F(AFVehicleTest, ADriverWhoDiesOrIsRemovedLeavesTheVehicle) {
	axAFEntity_VehicleSimple *buggy = SpawnBuggy("buggy");
	axPlayer *driver = Driver(0);
	buggy->Use(driver);
	driver->health = 0;
	// Losing his health does not take the driver out by itself; the vehicle notices it when it
	// thinks.
	Think(buggy, 1);
	EXPECT_EQ(buggy->GetDriver(), nullptr);
	EXPECT_FALSE(driver->IsBound());

	// He needs his health back before he gets in again, or the next think would put him out for
	// being dead and the removal below would not be tested.
	driver->health = 100;
	buggy->Use(driver);
	ASSERT_EQ(buggy->GetDriver(), driver);
	// He is deleted while still bound and driving, without a Use to let him out first.
	delete driver;
	// The freed driver is never reached: the motors stop.
	Think(buggy, 2);
	EXPECT_EQ(buggy->GetDriver(), nullptr);
	EXPECT_FALSE(buggy->GetSuspension(0)->motorEnabled);
}

TEST_F(AFVehicleTest, AVehicleRemovedLetsItsDriverOutInsteadOfTakingHimAlong) {
	axAFEntity_VehicleSimple *buggy = SpawnBuggy("buggy");
	axPlayer *driver = Driver(0);
	// Hidden by hand, so that the check below shows that the vehicle's removal makes him visible
	// again and not merely that he was never hidden.
	driver->Hide();
	buggy->Use(driver);
	ASSERT_TRUE(driver->InVehicle());
	delete buggy;
	EXPECT_FALSE(driver->IsBound());
	EXPECT_FALSE(driver->IsHidden());
	EXPECT_FALSE(driver->InVehicle());
	// Nothing was posted to remove him with the vehicle.
	gameLocal.time += 100;
	// A removal posted as an event would not show right after the delete. Moving the clock on and
	// serving the queue gives such an event the chance to run before the slot is checked.
	axEvent::ServiceEvents();
	EXPECT_EQ(gameLocal.entities[0], driver);
}

TEST_F(AFVehicleTest, ASuspensionWithoutTravelIsRefusedWithItsReason) {
	// The travel is up plus down, here -20 + 20 = 0, the largest value that is still refused.
	g_vehicleSuspensionUp.SetFloat(-20.0f);
	// Emptied before the spawn, so that the message searched for can only come from this vehicle.
	common->printed.clear();
	axAFEntity_VehicleSimple *buggy = SpawnBuggy("refused");
	for (int i = 0; i < axAFEntity_VehicleSimple::NUM_WHEELS; i++) {
		EXPECT_EQ(buggy->GetSuspension(i), nullptr) << i;
	}
	EXPECT_NE(common->printed.find("axAFEntity_VehicleSimple 'refused': figure 'vorn_buggy' refuses wheel "
								   "'suspension0': its travel 0 (up -20, down 20) is not above 0"),
		std::string::npos)
		<< common->printed;
	// The refused buggy is still spawned, only with null suspensions, so its think has to manage
	// without them and keep the chassis at a finite place.
	Think(buggy, 10);
	EXPECT_TRUE(std::isfinite(buggy->GetPhysics()->GetOrigin(0).z));
}

TEST_F(AFVehicleTest, ARestoredVehicleKeepsItsWheelsAndItsDriver) {
	axAFEntity_VehicleSimple *buggy = SpawnBuggy("buggy");
	axPlayer *driver = Driver(0);
	buggy->Use(driver);
	Think(buggy, 5);
	// Copied by value before the save, because the restored suspension is compared with it and the
	// old buggy is not looked at again.
	const axVec3 wheel = buggy->GetSuspension(0)->localOrigin;
	// The result keeps the order of the list passed in: the buggy first, then its driver.
	const std::vector<axEntity *> restored = SaveAndRestore({ buggy, driver });
	ASSERT_EQ(restored.size(), 2u);
	axAFEntity_VehicleSimple *again = static_cast<axAFEntity_VehicleSimple *>(restored[0]);
	ASSERT_NE(again->GetSuspension(0), nullptr);
	EXPECT_LT((again->GetSuspension(0)->localOrigin - wheel).Length(), 1e-3f);
	// The driver must be the restored player object, not the one from before the save.
	EXPECT_EQ(again->GetDriver(), restored[1]);
	EXPECT_TRUE(restored[1]->IsBoundTo(again));
}

// Parked until its figure rests, the buggy sweeps its wheels no more: a
// restore keeps where each stood, its turn and the steering, and shows the
// wheel joints there at once.
TEST_F(AFVehicleTest, ARestoredParkedBuggyKeepsItsWheelsWhereTheyStood) {
	axAFEntity_VehicleSimple *buggy = SpawnBuggy("buggy");
	Think(buggy, 300);
	// The test is about a figure that has stopped simulating. While it still moved, its next think
	// would work out the wheels anew and hide a place that the save had lost.
	ASSERT_TRUE(buggy->GetAFPhysics()->IsAtRest());
	axVec3 joints[axAFEntity_VehicleSimple::NUM_WHEELS];
	float angles[axAFEntity_VehicleSimple::NUM_WHEELS];
	for (int i = 0; i < axAFEntity_VehicleSimple::NUM_WHEELS; i++) {
		ASSERT_NE(buggy->GetSuspension(i), nullptr);
		joints[i] = buggy->GetSuspension(i)->GetWheelOrigin();
		angles[i] = buggy->GetWheelAngle(i);
		// Off the chassis' centre, on the spring.
		EXPECT_GT((joints[i] - buggy->GetPhysics()->GetOrigin(0)).Length(), 20.0f) << i;
	}
	const std::vector<axEntity *> restored = SaveAndRestore({ buggy });
	axAFEntity_VehicleSimple *again = static_cast<axAFEntity_VehicleSimple *>(restored[0]);
	// Shown again by the restore.
	EXPECT_NE(again->GetModelDefHandle(), -1);
	// In the order of the suspension indices, so that the same i names a wheel's constraint and
	// its joint.
	const char *const wheelKeys[] = { "wheelJointFrontLeft", "wheelJointFrontRight", "wheelJointRearLeft",
		"wheelJointRearRight" };
	// The first pass looks straight after the restore with no think at all, the second after five
	// thinks, so neither the restore nor a later frame may move the wheels.
	for (int frames : { 0, 5 }) {
		Think(again, frames);
		for (int i = 0; i < axAFEntity_VehicleSimple::NUM_WHEELS; i++) {
			EXPECT_LT((again->GetSuspension(i)->GetWheelOrigin() - joints[i]).Length(), 0.01f) << frames << " " << i;
			EXPECT_FLOAT_EQ(again->GetWheelAngle(i), angles[i]) << frames << " " << i;
			axVec3 offset;
			axMat3 axis;
			ASSERT_TRUE(again->GetAnimator()->GetJointTransform(
				again->GetAnimator()->GetJointHandle(again->spawnArgs.GetString(wheelKeys[i])), gameLocal.time, offset,
				axis));
			// The animator gives the joint relative to the model, so it is turned by the render
			// entity's axis and moved by its origin before it is compared with the wheel's place
			// in the world.
			const axVec3 joint = again->renderEntity.origin + offset * again->renderEntity.axis;
			EXPECT_LT((joint - joints[i]).Length(), 0.01f) << frames << " " << i << " " << joint.ToString();
		}
	}
}

TEST_F(AFVehicleTest, ARestoredDriverHandleThatFindsNoPlayerLetsNobodyDrive) {
	axAFEntity_VehicleSimple *buggy = SpawnBuggy("buggy");
	axPlayer *driver = Driver(0);
	buggy->Use(driver);
	const int serial = gameLocal.spawnIds[0];
	// Only the buggy is saved, so the handle to its driver is kept while the player himself is
	// not.
	const std::vector<axEntity *> restored = SaveAndRestore({ buggy });
	ASSERT_EQ(restored.size(), 1u);
	// The driver's slot now holds another kind of entity under his serial.
	delete driver;
	Spawn<axEntity>(0, "impostor");
	// With the old serial put back on the slot, the handle matches an entity again. Only a check
	// of the entity's kind can then keep the impostor from being taken for a player.
	gameLocal.spawnIds[0] = serial;
	axAFEntity_VehicleSimple *again = static_cast<axAFEntity_VehicleSimple *>(restored[0]);
	EXPECT_EQ(again->GetDriver(), nullptr);
	Think(again, 2);
	EXPECT_EQ(again->GetDriver(), nullptr);
	EXPECT_FALSE(again->GetSuspension(0)->motorEnabled);
}

// A client spawns an entity a snapshot names by its class alone: without a
// figure the buggy keeps its own physics, and thinking and a use touch no
// figure.
TEST_F(AFVehicleTest, AVehicleWithoutAFigureKeepsItsOwnPhysicsAndTakesNobodyIn) {
	common->printed.clear();
	// No spawn arguments are passed, so there is no figure name to load from.
	axEntity *ent = gameLocal.SpawnEntityType(axAFEntity_VehicleSimple::Type, nullptr);
	ASSERT_NE(ent, nullptr);
	axAFEntity_VehicleSimple *bare = static_cast<axAFEntity_VehicleSimple *>(ent);
	// With no figure loaded, the entity must not be switched over to the figure's physics, which
	// would have no bodies.
	EXPECT_NE(bare->GetPhysics(), bare->GetAFPhysics());
	EXPECT_NE(common->printed.find("no articulatedFigure, so nothing to drive"), std::string::npos) << common->printed;
	axPlayer *player = Driver(0);
	bare->Use(player);
	EXPECT_EQ(bare->GetDriver(), nullptr);
	EXPECT_FALSE(player->IsBound());
	bare->Think();
	delete bare;
}

// The way in is a trace against the buggy's render model, which only a
// level with a renderer has: the vehicle case plays it.
TEST_F(AFVehicleTest, ImpulseFortyLeavesTheVehicleAndEntersNothingOutOfReach) {
	axAFEntity_VehicleSimple *buggy = SpawnBuggy("buggy");
	axPlayer *player = Driver(0);
	// The player stands 120 units behind the buggy and is not in a vehicle, so the impulse tries
	// to enter one and finds none.
	player->PerformImpulse(40);
	EXPECT_EQ(buggy->GetDriver(), nullptr);
	EXPECT_FALSE(player->IsHidden());
	// Hidden before he gets in, so that leaving by the impulse can be seen to show him again.
	player->Hide();
	buggy->Use(player);
	ASSERT_TRUE(player->InVehicle());
	player->PerformImpulse(40);
	EXPECT_EQ(buggy->GetDriver(), nullptr);
	EXPECT_FALSE(player->IsBound());
	EXPECT_FALSE(player->IsHidden());
	// The engine ran from his entering to his leaving.
	const std::vector<std::string> &calls = static_cast<axRecordingEmitter *>(buggy->GetSoundEmitter())->calls;
	// The recorded calls are plain text with the channel as a number, so the expected strings are
	// put together from the same constant.
	const std::string body = std::to_string(SND_CHANNEL_BODY);
	EXPECT_NE(std::find(calls.begin(), calls.end(), "start buggy_engine " + body + " 0"), calls.end()) << calls.size();
	EXPECT_EQ(calls.back(), "stop " + body);
}

// The kinds on wheel bodies, each through its own accessors.
struct wheeledKind_t {
	const char *classname;
	int numWheels;
	int numSteering;
	// Wheels from this index on are driven: 2 leaves the rover's front pair free, 0 drives each of
	// the hauler's six.
	int firstDriven;
};
const wheeledKind_t wheeledKinds[] = {
	{ "vehicle_vorn_rover", axAFEntity_VehicleFourWheels::NUM_WHEELS, axAFEntity_VehicleFourWheels::NUM_STEERING, 2 },
	{ "vehicle_vorn_hauler", axAFEntity_VehicleSixWheels::NUM_WHEELS, axAFEntity_VehicleSixWheels::NUM_STEERING, 0 },
};

// Whatever is not a four-wheeler is taken for a six-wheeler without a check, so this must not be
// called with a buggy, which has suspensions and no wheel bodies.
axAFBody *WheelOf(axAFEntity_Vehicle *vehicle, int i) {
	if (vehicle->IsType(axAFEntity_VehicleFourWheels::Type)) {
		return static_cast<axAFEntity_VehicleFourWheels *>(vehicle)->GetWheel(i);
	}
	return static_cast<axAFEntity_VehicleSixWheels *>(vehicle)->GetWheel(i);
}

// Picks the class as WheelOf does, with the same limit to the two wheeled kinds. The index runs
// over the steering hinges, not over the wheels.
axAFConstraint_Hinge *SteeringOf(axAFEntity_Vehicle *vehicle, int i) {
	if (vehicle->IsType(axAFEntity_VehicleFourWheels::Type)) {
		return static_cast<axAFEntity_VehicleFourWheels *>(vehicle)->GetSteering(i);
	}
	return static_cast<axAFEntity_VehicleSixWheels *>(vehicle)->GetSteering(i);
}

float WheelAngleOf(axAFEntity_Vehicle *vehicle, int i) {
	if (vehicle->IsType(axAFEntity_VehicleFourWheels::Type)) {
		return static_cast<axAFEntity_VehicleFourWheels *>(vehicle)->GetWheelAngle(i);
	}
	return static_cast<axAFEntity_VehicleSixWheels *>(vehicle)->GetWheelAngle(i);
}

TEST_F(AFVehicleTest, EachWheeledKindDrivesItsWheelsAndSteersItsHinges) {
	for (const wheeledKind_t &kind : wheeledKinds) {
		SCOPED_TRACE(kind.classname);
		axAFEntity_Vehicle *vehicle = SpawnVehicle(kind.classname, "truck");
		ASSERT_NE(vehicle, nullptr);
		axPlayer *driver = Driver(0);
		vehicle->Use(driver);
		driver->userCommand.forwardMove = -64;
		driver->userCommand.rightMove = -127;
		Think(vehicle, 1);
		for (int i = 0; i < kind.numWheels; i++) {
			const axAFBody *wheel = WheelOf(vehicle, i);
			// Even indices are on the left. Backing at -64 gives -1000 and 25000, so the hauler's
			// wheel 0 gets -500 and its wheel 1 gets -1000, while the rover's wheels 0 and 1 get
			// nothing. The force is not halved on the inner side.
			const bool driven = i >= kind.firstDriven;
			// Steering left, the left side's driven wheels go at half speed.
			const float velocity = !driven ? 0.0f : (i & 1) == 0 ? -500.0f : -1000.0f;
			EXPECT_EQ(wheel->contactMotorVelocity, velocity) << i;
			EXPECT_EQ(wheel->contactMotorForce, driven ? 25000.0f : 0.0f) << i;
		}
		for (int i = 0; i < kind.numSteering; i++) {
			// The angle is set on the hinge's steering part, which may be null, hence the assert
			// before it is read.
			const axAFConstraint_HingeSteering *steering = SteeringOf(vehicle, i)->GetSteering();
			ASSERT_NE(steering, nullptr) << i;
			// The rear hinges turn the other way.
			EXPECT_EQ(steering->steerAngle, i < 2 ? -5.0f : 5.0f) << i;
			EXPECT_EQ(steering->steerSpeed, 3.0f) << i;
		}
		// Without a driver the motors stop and the hinges stand straight.
		vehicle->Use(driver);
		Think(vehicle, 1);
		for (int i = 0; i < kind.numWheels; i++) {
			EXPECT_EQ(WheelOf(vehicle, i)->contactMotorForce, 0.0f) << i;
			EXPECT_EQ(WheelOf(vehicle, i)->contactMotorVelocity, 0.0f) << i;
		}
		for (int i = 0; i < kind.numSteering; i++) {
			EXPECT_EQ(SteeringOf(vehicle, i)->GetSteering()->steerAngle, 0.0f) << i;
		}
		delete vehicle;
		// Frees slot 0 for the driver of the next kind.
		delete driver;
	}
}

TEST_F(AFVehicleTest, EachWheeledKindRollsForwardOnItsWheelsAndTurnsWithTheSteering) {
	for (const wheeledKind_t &kind : wheeledKinds) {
		SCOPED_TRACE(kind.classname);
		// Room ahead to drive and turn within the walls.
		axAFEntity_Vehicle *vehicle = SpawnVehicle(kind.classname, "truck", "-170 0 0");
		axPlayer *driver = Driver(0);
		vehicle->Use(driver);
		driver->userCommand.forwardMove = 127;
		const axVec3 start = vehicle->GetPhysics()->GetOrigin(0);
		Think(vehicle, 30);
		const axVec3 end = vehicle->GetPhysics()->GetOrigin(0);
		EXPECT_GT(end.x - start.x, 50.0f) << end.ToString();
		EXPECT_LT(std::fabs(end.y - start.y), 0.25f * (end.x - start.x)) << end.ToString();
		// Standing on its wheels: the chassis 36 over the floor.
		EXPECT_NEAR(end.z, 36.0f, 2.0f) << end.ToString();
		// While driven, every wheel turns at the motor's velocity.
		for (int i = 0; i < kind.numWheels; i++) {
			// The angle is in radians: 30 thinks of 0.016 seconds at 1000 units a second make 480
			// units, and over a radius of 16 that is 30. It follows the motor and not the ground
			// covered, so slipping wheels give the same value.
			EXPECT_NEAR(WheelAngleOf(vehicle, i), 30 * 1000.0f * 0.016f / 16.0f, 1e-2f) << i;
		}
		// Steering right turns it clockwise, seen from above.
		const float yaw = vehicle->GetPhysics()->GetAxis(0).ToAngles().yaw;
		driver->userCommand.rightMove = 127;
		Think(vehicle, 40);
		// A plain difference without wrapping, which holds as long as the turn does not carry the
		// yaw across 180 degrees. A clockwise turn lowers the yaw, so it comes out negative.
		const float turned = vehicle->GetPhysics()->GetAxis(0).ToAngles().yaw - yaw;
		EXPECT_LT(turned, -3.0f) << turned << " at " << vehicle->GetPhysics()->GetOrigin(0).ToString();
		vehicle->Use(driver);
		delete vehicle;
		delete driver;
	}
}

TEST_F(AFVehicleTest, ParkedTheWheelsTurnWithTheirOwnRollingSpeed) {
	axAFEntity_Vehicle *vehicle = SpawnVehicle("vehicle_vorn_rover", "truck");
	Think(vehicle, 30);
	// Pushed along its forward axis without a driver.
	for (int i = 0; i < vehicle->GetAFPhysics()->GetNumBodies(); i++) {
		// Each body gets the same velocity, so the joints between chassis and wheels are not
		// pulled apart by the push.
		vehicle->GetAFPhysics()->SetLinearVelocity(axVec3(160.0f, 0.0f, 0.0f), i);
	}
	// The wheels may have turned a little while settling, so only the change over the next think
	// counts.
	const float before = WheelAngleOf(vehicle, 0);
	Think(vehicle, 1);
	const float rolled = WheelAngleOf(vehicle, 0) - before;
	// Rolling 160 * 0.016 = 2.56 units on a radius of 16 is 0.16 radians. The bounds of 0.08 and
	// 0.24 leave room for the friction that starts within this think.
	EXPECT_GT(rolled, 0.5f * 160.0f * 0.016f / 16.0f) << rolled;
	EXPECT_LT(rolled, 1.5f * 160.0f * 0.016f / 16.0f) << rolled;
	delete vehicle;
}

TEST_F(AFVehicleTest, AVehicleMissingItsEyesAWheelOrAHingeIsRefusedNamingIt) {
	const struct {
		const char *classname;
		const char *key;
		const char *value;
		const char *message;
	} cases[] = {
		{ "vehicle_vorn_buggy", "eyesJoint", "", "axAFEntity_Vehicle 'lame' no eyes joint specified" },
		{ "vehicle_vorn_buggy", "eyesJoint", "brow", "axAFEntity_Vehicle 'lame' can't find eyes joint 'brow'" },
		{ "vehicle_vorn_hauler", "eyesJoint", "Eyes2", "axAFEntity_Vehicle 'lame' can't find eyes joint 'Eyes2'" },
		{ "vehicle_vorn_rover", "wheelBodyRearLeft", "", "axAFEntity_VehicleFourWheels 'lame' no 'wheelBodyRearLeft' specified" },
		{ "vehicle_vorn_rover", "wheelBodyRearLeft", "axle", "axAFEntity_VehicleFourWheels 'lame' can't find wheel body 'axle'" },
		{ "vehicle_vorn_rover", "wheelJointFrontRight", "hub", "axAFEntity_VehicleFourWheels 'lame' can't find wheel joint 'hub'" },
		{ "vehicle_vorn_rover", "steeringHingeFrontLeft", "", "axAFEntity_VehicleFourWheels 'lame' no 'steeringHingeFrontLeft' specified" },
		// A constraint of another kind is no steering hinge.
		{ "vehicle_vorn_rover", "steeringHingeFrontLeft", "axle_rl", "axAFEntity_VehicleFourWheels 'lame': can't find steering hinge 'axle_rl'" },
		{ "vehicle_vorn_hauler", "wheelJointMiddleLeft", "", "axAFEntity_VehicleSixWheels 'lame' no 'wheelJointMiddleLeft' specified" },
		{ "vehicle_vorn_hauler", "wheelBodyMiddleRight", "bed", "axAFEntity_VehicleSixWheels 'lame' can't find wheel body 'bed'" },
		{ "vehicle_vorn_hauler", "steeringHingeRearRight", "steer_x", "axAFEntity_VehicleSixWheels 'lame': can't find steering hinge 'steer_x'" },
	};
	for (const auto &c : cases) {
		axDict dict;
		dict.Set("classname", c.classname);
		dict.Set("name", "lame");
		// Replaces a single argument of an otherwise complete vehicle, so the refusal can only be
		// about that key.
		dict.Set(c.key, c.value);
		const std::string error = SpawnError(dict);
		// Only a part of the error has to match, so text around the message does not matter.
		EXPECT_NE(error.find(c.message), std::string::npos) << c.key << ": " << error;
	}
}

TEST_F(AFVehicleTest, ARestoredWheeledVehicleFindsItsWheelsAgainAndDrivesOn) {
	for (const wheeledKind_t &kind : wheeledKinds) {
		SCOPED_TRACE(kind.classname);
		axAFEntity_Vehicle *vehicle = SpawnVehicle(kind.classname, "truck");
		axPlayer *driver = Driver(0);
		vehicle->Use(driver);
		driver->userCommand.forwardMove = 127;
		Think(vehicle, 10);
		const std::vector<axEntity *> restored = SaveAndRestore({ vehicle, driver });
		ASSERT_EQ(restored.size(), 2u);
		axAFEntity_Vehicle *again = static_cast<axAFEntity_Vehicle *>(restored[0]);
		for (int i = 0; i < kind.numWheels; i++) {
			// The wheel pointers must lead into the restored figure: looking the body up there by
			// the wheel's name has to give the very same object.
			ASSERT_EQ(WheelOf(again, i), again->GetAFPhysics()->GetBody(WheelOf(again, i)->GetName().Text())) << i;
		}
		ASSERT_EQ(again->GetDriver(), restored[1]);
		// The command is given again, as the drive that follows should not depend on what the
		// restore leaves in it.
		static_cast<axPlayer *>(restored[1])->userCommand.forwardMove = 127;
		const axVec3 start = again->GetPhysics()->GetOrigin(0);
		Think(again, 30);
		EXPECT_GT(again->GetPhysics()->GetOrigin(0).x - start.x, 10.0f);
		again->Use(static_cast<axPlayer *>(restored[1]));
		delete again;
		delete restored[1];
	}
}

// A save taken while driving and loaded again drives on the same path as
// the run that never saved. The steering angle is not saved, so the drive
// is straight ahead, at half the force, so that no wall comes in the way.
TEST_F(AFVehicleTest, ADrivenVehicleLoadedFromASaveDrivesTheSameHundredTicsAsWithoutIt) {
	const char *const classnames[] = { "vehicle_vorn_buggy", "vehicle_vorn_rover", "vehicle_vorn_hauler" };
	for (const char *classname : classnames) {
		SCOPED_TRACE(classname);
		axAFEntity_Vehicle *vehicle = SpawnVehicle(classname, "truck", "-170 0 0");
		axPlayer *driver = Driver(0);
		vehicle->Use(driver);
		// Gives 64 * 50000 / 128 = 25000, the half force.
		driver->userCommand.forwardMove = 64;
		Think(vehicle, 20);
		// The save is taken in mid-drive, and the same vehicle then simply goes on, which yields
		// the path to compare with.
		const std::string bytes = SaveObjects({ vehicle, driver });
		const int savedTime = gameLocal.time;
		const int vehicleSlot = vehicle->entityNumber;
		// Slot numbers and serials are noted while both entities live. They are put back after the
		// deletes, since the saved handle to the driver finds him by slot and serial.
		const int slots[2][2] = { { vehicleSlot, gameLocal.spawnIds[vehicleSlot] }, { 0, gameLocal.spawnIds[0] } };
		std::vector<axVec3> unsaved;
		for (int tic = 0; tic < 100; tic++) {
			Think(vehicle, 1);
			unsaved.push_back(vehicle->GetPhysics()->GetOrigin(0));
		}
		delete vehicle;
		delete driver;
		for (const auto &slot : slots) {
			gameLocal.spawnIds[slot[0]] = slot[1];
		}
		// The loaded run has to start at the same time as the unsaved one did, or its thinks would
		// see other times.
		gameLocal.time = savedTime;
		const std::vector<axClass *> loaded = LoadObjects(bytes);
		ASSERT_EQ(loaded.size(), 2u);
		axAFEntity_Vehicle *again = static_cast<axAFEntity_Vehicle *>(loaded[0]);
		axPlayer *driverAgain = static_cast<axPlayer *>(loaded[1]);
		// The loaded objects are entered in the entity table by hand; until then the driver's
		// handle has nothing in that slot to find.
		gameLocal.entities[again->entityNumber] = again;
		gameLocal.entities[driverAgain->entityNumber] = driverAgain;
		ASSERT_EQ(again->GetDriver(), driverAgain);
		driverAgain->userCommand.forwardMove = 64;
		for (int tic = 0; tic < 100; tic++) {
			Think(again, 1);
			const axVec3 origin = again->GetPhysics()->GetOrigin(0);
			// Checked at each tic, so a failure names the first one at which the paths part and
			// not just a different end.
			ASSERT_LT((origin - unsaved[tic]).Length(), 1e-3f) << tic << ": " << origin.ToString() << " against "
															   << unsaved[tic].ToString();
		}
		// Two vehicles standing still would agree as well, so the run must really have covered
		// ground.
		EXPECT_GT(unsaved.back().x - unsaved.front().x, 50.0f);
		again->Use(driverAgain);
		delete again;
		delete driverAgain;
	}
}

// Driven over a plank the buggy's wheels climb it on their springs: the
// chassis rises while over it and settles back to its resting height once
// past it and parked.
TEST_F(AFVehicleTest, DrivenOverAPlankTheBuggyRisesAndSettles) {
	gameLocal.clip.Shutdown();
	collisionModelManager->FreeMap();
	axMapFile source;
	AddBoxRoomMap(source, false);
	// The plank is 40 long, 8 high and 512 wide across the buggy's path, so it has to be climbed
	// and cannot be driven around.
	AddBoxBrush(source.GetEntity(0), axBounds(axVec3(-40.0f, -256.0f, 0.0f), axVec3(0.0f, 256.0f, 8.0f)), "textures/wall");
	LoadLevel(source, "maps/plank");
	axAFEntity_VehicleSimple *buggy = static_cast<axAFEntity_VehicleSimple *>(
		SpawnVehicle("vehicle_vorn_buggy", "buggy", "-180 0 0"));
	// The buggy settles on the bare floor well before the plank, and that height is the measure
	// for both the rise and the return.
	Think(buggy, 120);
	const float rest = buggy->GetPhysics()->GetOrigin(0).z;
	axPlayer *driver = Driver(0);
	buggy->Use(driver);
	driver->userCommand.forwardMove = 127;
	float highest = rest;
	// Stops once the chassis is 100 past the plank's far edge at x = 0. The limit of 400 thinks
	// ends the loop for a buggy that gets stuck, which the assert after it then reports.
	for (int tic = 0; tic < 400 && buggy->GetPhysics()->GetOrigin(0).x < 100.0f; tic++) {
		Think(buggy, 1);
		highest = std::max(highest, buggy->GetPhysics()->GetOrigin(0).z);
	}
	ASSERT_GE(buggy->GetPhysics()->GetOrigin(0).x, 100.0f) << "never got past the plank";
	EXPECT_GT(highest - rest, 2.0f) << highest << " over " << rest;
	buggy->Use(driver);
	// Long enough for the buggy to roll out and for its springs to come to rest without a driver.
	Think(buggy, 300);
	const axVec3 parked = buggy->GetPhysics()->GetOrigin(0);
	EXPECT_NEAR(parked.z, rest, 1.0f) << parked.ToString();
	// The buggy's origin must stay below 208. Closer to the wall at 256 it could have been the
	// wall that stopped it.
	EXPECT_LT(parked.x, 256.0f - 48.0f) << "drove into the wall";
}

// Dust rises from the wheels' contacts only on every eighth game frame
// while the motors push, from at most two contacts a wheel; a vehicle whose
// dust is set empty raises none.
TEST_F(AFVehicleTest, DustRisesFromTheWheelsEveryEighthFrameWhileDriven) {
	AddDecls("particles/dust.prt", "particle vehicle_dust { { count 1 material textures/t time 0.5 bunching 0 } }\n");
	axSmokeParticles smoke;
	smoke.Init();
	gameLocal.smokeParticles = &smoke;
	const bool wasNewFrame = gameLocal.isNewFrame;
	// Set for the whole test and put back at its end, as gameLocal is shared with the tests that
	// follow.
	gameLocal.isNewFrame = true;
	const struct {
		const char *dust;
		bool raises;
	} cases[] = { { "vehicle_dust", true }, { "", false } };
	for (const auto &c : cases) {
		SCOPED_TRACE(c.dust);
		axDict dict;
		dict.Set("classname", "vehicle_vorn_rover");
		dict.Set("name", "truck");
		dict.Set("origin", "-170 0 0");
		dict.Set("smoke_vehicle_dust", c.dust);
		axEntity *ent = nullptr;
		ASSERT_TRUE(gameLocal.SpawnEntityDef(dict, &ent));
		axAFEntity_Vehicle *vehicle = static_cast<axAFEntity_Vehicle *>(ent);
		// Lets the truck come down onto its wheels first, since dust needs contacts with the
		// ground.
		Think(vehicle, 10);
		axPlayer *driver = Driver(0);
		vehicle->Use(driver);
		driver->userCommand.forwardMove = 127;
		const int before = smoke.NumActiveSmokes();
		for (int frame = 1; frame <= 16; frame++) {
			// Think does not count frames, so the number is set by hand. Of 1 to 16, only 8 and 16
			// are multiples of eight.
			gameLocal.framenum = frame;
			Think(vehicle, 1);
			const int raised = smoke.NumActiveSmokes() - before;
			// Before frame 8 nothing may rise although the motors push from frame 1 on. For the
			// raising case the frames from 9 on are not checked, as the count then also depends on
			// how long the puffs last.
			if (frame < 8 || !c.raises) {
				EXPECT_EQ(raised, 0) << frame;
			} else if (frame == 8) {
				EXPECT_GT(raised, 0);
				// Two contacts on each of the four wheels make at most 8.
				EXPECT_LE(raised, 2 * axAFEntity_VehicleFourWheels::NUM_WHEELS);
			}
		}
		// Parked, no more rises.
		vehicle->Use(driver);
		const int parked = smoke.NumActiveSmokes();
		// Again a multiple of eight, so that it is the missing drive and not the frame number that
		// keeps the dust away.
		gameLocal.framenum = 24;
		Think(vehicle, 1);
		EXPECT_EQ(smoke.NumActiveSmokes(), parked);
		delete vehicle;
		delete driver;
	}
	// The smoke system lives on this test's stack, so gameLocal must let go of it before it is
	// shut down and goes out of scope.
	gameLocal.smokeParticles = nullptr;
	gameLocal.isNewFrame = wasNewFrame;
	smoke.Shutdown();
}

}  // namespace
