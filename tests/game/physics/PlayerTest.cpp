// Player physics: walking, walls, stairs, jumps, crouching, ladders and water.
#include <cmath>
#include <cstring>
#include <memory>

#include "game/entities/player/Player.h"
#include "game/physics/PhysicsPlanes.h"
#include "game/physics/Physics_Player.h"
#include "tests/game/physics/MovementTest.h"

namespace {

const axBounds playerBox(axVec3(-16, -16, 0), axVec3(16, 16, 74));

class PlayerTest : public axMovementTest {
protected:
	void SetUp() override {
		axMovementTest::SetUp();
		player = Spawn<axPlayer>(1, "player");
		physObject = std::make_unique<axPhysics_Player>();
		phys = physObject.get();
		phys->SetSelf(player);
		phys->SetClipBox(playerBox, 1.0f);
		phys->SetContents(CONTENTS_BODY);
		phys->SetClipMask(CONTENTS_SOLID | CONTENTS_PLAYERCLIP);
		phys->SetSpeed(140.0f, 80.0f);
		phys->SetMaxStepHeight(16.0f);
		phys->SetMaxJumpHeight(48.0f);
		player->SetPhysics(phys);
		std::memset(static_cast<void *>(&cmd), 0, sizeof(cmd));
	}
	void TearDown() override {
		player->SetPhysics(nullptr);
		physObject.reset();
		axMovementTest::TearDown();
	}
	// Tics with the command and view.
	void Run(int tics, int forward = 0, int right = 0, int up = 0, const axAngles &view = axAngles(0, 0, 0)) {
		cmd.forwardMove = static_cast<int8_t>(forward);
		cmd.rightMove = static_cast<int8_t>(right);
		cmd.upMove = static_cast<int8_t>(up);
		for (int i = 0; i < tics; i++) {
			phys->SetPlayerInput(cmd, view);
			Tic(phys);
		}
	}
	float HorizontalSpeed() const { return axVec3(phys->GetLinearVelocity().x, phys->GetLinearVelocity().y, 0).Length(); }

	axPlayer *player = nullptr;
	std::unique_ptr<axPhysics_Player> physObject;
	axPhysics_Player *phys = nullptr;
	axUsercmd cmd;
};

TEST_F(PlayerTest, FullForwardAndRightGiveThePlayerSpeed) {
	phys->SetOrigin(axVec3(-300, 0, 0));
	Run(60, 127, 127);
	EXPECT_NEAR(HorizontalSpeed(), 140.0f, 0.5f);
	// Standing still with no input stays still.
	Run(60);
	EXPECT_EQ(phys->GetLinearVelocity(), axVec3::origin);
}

TEST_F(PlayerTest, WallsLeaveTheOverclipAndACornerStopsThePlayer) {
	// The clip leaves a tenth of a percent of the speed pointing away from the wall.
	const axVec3 clipped = ProjectOntoPlaneOverclip(axVec3(-100, 0, 0), axVec3(1, 0, 0));
	EXPECT_NEAR(clipped.x, 0.1f, 1e-4f);
	phys->SetOrigin(axVec3(440, 200, 0));
	Run(120, 127, 0, 0, axAngles(0, 45, 0));
	EXPECT_NEAR(phys->GetOrigin().x, 512 - 16 - 0.25f, 0.3f);
	EXPECT_NEAR(phys->GetOrigin().y, 256 - 16 - 0.25f, 0.3f);
	EXPECT_LT(HorizontalSpeed(), 1.0f);
}

TEST_F(PlayerTest, TheStairIsSteppedUp) {
	// On the floor as a trace leaves it, the clip margin above; and flush on
	// it, where a spawn spot puts a player: its raised box must clear the
	// step's top edge all the same.
	for (const float z : {0.25f, 0.0f}) {
		SCOPED_TRACE(z);
		phys->SetOrigin(axVec3(20, 0, z));
		phys->SetLinearVelocity(axVec3::origin);
		bool stepped = false;
		for (int i = 0; i < 60 && !stepped; i++) {
			Run(1, 127);
			if (phys->HasSteppedUp() && phys->GetStepUp() > 15.0f) {
				stepped = true;
				EXPECT_NEAR(phys->GetStepUp(), 16.0f, 0.3f);
			}
		}
		EXPECT_TRUE(stepped);
		EXPECT_GT(phys->GetOrigin().z, 15.5f);
	}
}

// Landing faster than 200 starts a pause of 250 ms, of which the landing tic
// has used 16.
TEST_F(PlayerTest, LandingFastStartsThePause) {
	phys->SetOrigin(axVec3(-300, 0, 0.3f));
	phys->SetLinearVelocity(axVec3(0, 0, -150));
	Run(1);
	EXPECT_FALSE(phys->GetMovementFlags() & PMF_TIME_LAND);
	phys->SetOrigin(axVec3(-300, 0, 60));
	Run(1);
	phys->SetOrigin(axVec3(-300, 0, 0.3f));
	phys->SetLinearVelocity(axVec3(0, 0, -300));
	Run(1);
	EXPECT_TRUE(phys->GetMovementFlags() & PMF_TIME_LAND);
	EXPECT_EQ(phys->GetMovementTime(), 250 - 16);
	// Knock-back waits for the pause to end.
	phys->SetKnockBack(100);
	EXPECT_FALSE(phys->GetMovementFlags() & PMF_TIME_KNOCKBACK);
	Run(16);
	phys->SetKnockBack(100);
	EXPECT_TRUE(phys->GetMovementFlags() & PMF_TIME_KNOCKBACK);
}

TEST_F(PlayerTest, JumpsNeedTheInputReleased) {
	phys->SetOrigin(axVec3(-300, 0, 0));
	Run(2);
	Run(1, 0, 0, 127);
	EXPECT_TRUE(phys->HasJumped());
	EXPECT_NEAR(phys->GetLinearVelocity().z, std::sqrt(2.0f * 48.0f * 1066.0f) - 1066.0f * 0.016f, 20.0f);
	Run(80, 0, 0, 127);
	EXPECT_NEAR(phys->GetOrigin().z, 0.0f, 0.5f);
	EXPECT_FALSE(phys->HasJumped());
	Run(1);
	Run(1, 0, 0, 127);
	EXPECT_TRUE(phys->HasJumped());
}

TEST_F(PlayerTest, CrouchedUnderTheLowCeilingItStaysCrouched) {
	phys->SetOrigin(axVec3(-100, -192, 0));
	Run(60, 127, 0, -127, axAngles(0, 180, 0));
	EXPECT_TRUE(phys->IsCrouching());
	EXPECT_LT(phys->GetOrigin().x, -140.0f);
	Run(10);
	EXPECT_TRUE(phys->IsCrouching());
	EXPECT_EQ(phys->GetBounds()[1].z, 38.0f);
}

TEST_F(PlayerTest, DeadPlayersSlowByTwenty) {
	phys->SetOrigin(axVec3(-300, 0, 0));
	Run(2);
	phys->SetMovementType(PM_DEAD);
	phys->SetLinearVelocity(axVec3(100, 0, 0));
	Run(1);
	EXPECT_NEAR(phys->GetLinearVelocity().Length(), 80.0f, 1e-3f);
	EXPECT_EQ(phys->GetBounds()[1].z, 20.0f);
}

TEST_F(PlayerTest, ALadderHoldsThePlayerAndCapsTheClimb) {
	if (!SurfacesParsed()) {
		GTEST_SKIP() << "material bodies are not read without the renderer";
	}
	phys->SetOrigin(axVec3(479.5f, 160, 100));
	Run(1);
	ASSERT_TRUE(phys->OnLadder());
	const float z = phys->GetOrigin().z;
	Run(20);
	EXPECT_NEAR(phys->GetOrigin().z, z, 1.0f);
	Run(30, 127);
	EXPECT_NEAR(phys->GetLinearVelocity().z, 100.0f, 1.0f);
}

TEST_F(PlayerTest, WaistDeepWaterIsLevelTwo) {
	if (!SurfacesParsed()) {
		GTEST_SKIP() << "material bodies are not read without the renderer";
	}
	phys->SetOrigin(axVec3(400, -192, 0));
	Run(1);
	EXPECT_EQ(phys->GetWaterLevel(), WATERLEVEL_WAIST);
	EXPECT_TRUE(phys->GetWaterType() & CONTENTS_WATER);
}

TEST_F(PlayerTest, ImpulsesPushesAndStepsOfNoTime) {
	phys->SetOrigin(axVec3(-300, 0, 0));
	phys->ApplyImpulse(0, phys->GetOrigin(), axVec3(100, 0, 0));
	EXPECT_EQ(phys->GetLinearVelocity(), axVec3(1, 0, 0));
	phys->SetMovementType(PM_NOCLIP);
	phys->ApplyImpulse(0, phys->GetOrigin(), axVec3(100, 0, 0));
	EXPECT_EQ(phys->GetLinearVelocity(), axVec3(1, 0, 0));
	phys->SetMovementType(PM_NORMAL);
	// A lift raising the player 8 units in 16 ms adds 500 up; lowering adds nothing.
	phys->SaveState();
	phys->Translate(axVec3(0, 0, 8));
	phys->SetPushed(16);
	EXPECT_TRUE(phys->GetPushedLinearVelocity().Compare(axVec3(0, 0, 500), 0.01f));
	phys->ClearPushedVelocity();
	phys->SaveState();
	phys->Translate(axVec3(0, 0, -8));
	phys->SetPushed(16);
	phys->SetPushed(0);
	EXPECT_EQ(phys->GetPushedLinearVelocity(), axVec3::origin);
	// Bound, a step of no time keeps the velocity.
	axEntity *master = Spawn(2, "lift");
	player->bindMaster = master;
	phys->SetMaster(master);
	phys->SetLinearVelocity(axVec3(3, 0, 0));
	master->GetPhysics()->SetOrigin(axVec3(0, 0, 5));
	Tic(phys, 0);
	EXPECT_EQ(phys->GetLinearVelocity(), axVec3(3, 0, 0));
	EXPECT_TRUE(std::isfinite(phys->GetLinearVelocity().x));
	player->bindMaster = nullptr;
	phys->SetMaster(nullptr);
}

}

#include "game/entities/moveable/Moveable.h"
#include "game/physics/Physics_RigidBody.h"

namespace {

// Walking into a moveable: the speed of the tic that pushes it, over that of
// the same tic with the box gone, is the factor of its mass.
TEST_F(PlayerTest, PushingMoveablesSlowsThePlayerByTheirMass) {
	axMoveable *crate = Spawn<axMoveable>(2, "crate");
	auto box = std::make_unique<axPhysics_RigidBody>();
	box->SetSelf(crate);
	box->SetClipBox(axBounds(axVec3(-8, -8, 0), axVec3(8, 8, 16)), 1.0f);
	box->SetContents(CONTENTS_SOLID);
	// Stopped by bodies: the player's box is in its way.
	box->SetClipMask(CONTENTS_SOLID | CONTENTS_BODY);
	box->SetOrigin(axVec3(-300 + 16 + 8 + 1, 0, 0.25f));
	crate->SetPhysics(box.get());
	const struct {
		float mass;
		float factor;
	} cases[] = { { 19.0f, 1.0f }, { 495.0f, 0.5f }, { 970.0f, 0.0f }, { 1020.0f, 1.0f - 1000.0f / 950.0f } };
	phys->SetOrigin(axVec3(-300, 0, 0.25f));
	Run(2);
	for (const auto &c : cases) {
		box->SetMass(c.mass);
		phys->SetLinearVelocity(axVec3(140, 0, 0));
		phys->SaveState();
		box->SaveState();
		Run(1, 127);
		const float pushed = phys->GetLinearVelocity().x;
		phys->RestoreState();
		box->RestoreState();
		box->DisableClip();
		Run(1, 127);
		const float free = phys->GetLinearVelocity().x;
		box->EnableClip();
		phys->RestoreState();
		box->RestoreState();
		if (c.factor >= 0.0f) {
			EXPECT_NEAR(pushed / free, c.factor, 1e-3f) << c.mass;
		} else {
			// The push turns the speed back by the factor; the slide's end
			// then drops a speed that points against the one it began with.
			EXPECT_LE(pushed, 0.0f);
			EXPECT_GE(pushed / free, c.factor - 1e-3f);
		}
	}
	crate->SetPhysics(nullptr);
}

}

