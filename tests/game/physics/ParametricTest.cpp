// Parametric physics: moves, binding, splines and pushing platforms.
#include <memory>
#include <vector>

#include "game/GameWorld.h"
#include "game/physics/Physics_Parametric.h"
#include "game/physics/Push.h"
#include "lib/geometry/Curve_CatmullRomSpline.h"
#include "tests/game/physics/MovementTest.h"
#include "tests/game/physics/TestPhysics.h"

namespace {

// Checks the parametric mover by evaluating it at chosen times and comparing position, angles,
// rest state and end time with hand-computed values. Mover gives an entity in a slot a mover of
// its own, with a solid box only when bounds are passed. A test then sets a schedule, evaluates it
// and reads the result. The entity holds a raw pointer while the fixture's vectors own the physics
// objects, so these are destroyed first, while entities and clip world still exist.
class ParametricTest : public axMovementTest {
protected:
	void TearDown() override {
		movers.clear();
		boxes.clear();
		axMovementTest::TearDown();
	}
	axPhysics_Parametric *Mover(int slot, const axBounds *bounds = nullptr) {
		axEntity *ent = Spawn(slot, "mover");
		// The vector holds pointers to the movers, so the one returned stays valid when a later
		// call makes the vector grow.
		movers.push_back(std::make_unique<axPhysics_Parametric>());
		axPhysics_Parametric *p = movers.back().get();
		p->SetSelf(ent);
		if (bounds) {
			p->SetClipBox(*bounds, 1.0f);
			p->SetContents(CONTENTS_SOLID);
		}
		ent->SetPhysics(p);
		return p;
	}
	std::vector<std::unique_ptr<axPhysics_Parametric>> movers;
	std::vector<std::unique_ptr<axTestBoxPhysics>> boxes;
};

// Speed rises for 1000 ms, holds for 1000 ms and falls for 1000 ms. Covering 20 units that way
// needs a top speed of 10 units a second, which puts z at 5, then 15, then 20.
TEST_F(ParametricTest, AnAcceleratedMoveRestsAtItsEnd) {
	axPhysics_Parametric *p = Mover(1);
	p->SetLinearInterpolation(0, 1000, 1000, 3000, axVec3(0, 0, 0), axVec3(0, 0, 20));
	const struct {
		int time;
		float z;
		bool rests;
	} cases[] = { { 1000, 5, false }, { 2000, 15, false }, { 3000, 20, true }, { 4000, 20, true } };
	for (const auto &c : cases) {
		gameLocal.time = c.time;
		p->Evaluate(16, c.time);
		EXPECT_NEAR(p->GetOrigin().z, c.z, 1e-3f) << c.time;
		EXPECT_EQ(p->IsAtRest(), c.rests) << c.time;
		// At the exact end the mover comes to rest and its entity stops thinking for physics. The
		// rest start is the scheduled end, 3000.
		if (c.time == 3000) {
			EXPECT_EQ(p->GetRestStartTime(), 3000);
			EXPECT_EQ(gameLocal.entities[1]->thinkFlags & THINK_PHYSICS, 0);
		}
	}
	EXPECT_EQ(p->GetLinearEndTime(), 3000);
}

TEST_F(ParametricTest, AVelocityMovesForeverAndReportsNoSpeed) {
	axPhysics_Parametric *p = Mover(1);
	p->SetLinearVelocity(axVec3(10, 0, 0));
	gameLocal.time = 1000;
	p->Evaluate(16, 1000);
	EXPECT_NEAR(p->GetOrigin().x, 10.0f, 1e-4f);
	EXPECT_FALSE(p->IsAtRest());
	// The reported velocity is zero even while the mover travels 10 units a second, and an end
	// time of 0 means the move has no end.
	EXPECT_EQ(p->GetLinearVelocity(), axVec3::origin);
	EXPECT_EQ(p->GetLinearEndTime(), 0);
}

TEST_F(ParametricTest, UpdateTimeShiftsTheSchedule) {
	axPhysics_Parametric *p = Mover(1);
	p->SetLinearInterpolation(0, 1000, 1000, 3000, axVec3(0, 0, 0), axVec3(0, 0, 20));
	p->UpdateTime(500);
	EXPECT_EQ(p->GetLinearEndTime(), 3500);
	// The start moved from 0 to 500, so time 1500 is 1000 ms into the move, where z is 5 as in the
	// unshifted schedule.
	p->Evaluate(16, 1500);
	EXPECT_NEAR(p->GetOrigin().z, 5.0f, 1e-3f);
}

TEST_F(ParametricTest, BoundWithOrientationItTurnsWithItsMaster) {
	// A master is placed where its render entity shows it.
	axEntity *master = Spawn(2, "master");
	master->SetOrigin(axVec3(10, 0, 0));
	master->SetAxis(axAngles(0, 90, 0).ToMat3());
	axPhysics_Parametric *p = Mover(1);
	gameLocal.entities[1]->bindMaster = master;
	p->SetMaster(master, true);
	// With a master set, the schedule is in the master's space. Local (5, 0, 0) turned by yaw 90
	// is (0, 5, 0), and the master's origin makes it (10, 5, 0). The yaws add up to 100.
	p->SetLinearExtrapolation(EXTRAP_NONE, 0, 0, axVec3(5, 0, 0), axVec3::origin, axVec3::origin);
	p->SetAngularExtrapolation(EXTRAP_NONE, 0, 0, axAngles(0, 10, 0), axAngles(0, 0, 0), axAngles(0, 0, 0));
	p->Evaluate(16, 16);
	EXPECT_TRUE(p->GetOrigin().Compare(axVec3(10, 5, 0), 1e-4f)) << p->GetOrigin().ToString();
	EXPECT_TRUE(p->GetAxis().Compare(axAngles(0, 100, 0).ToMat3(), 1e-5f));
	axAngles angles;
	p->GetAngles(angles);
	EXPECT_NEAR(angles.yaw, 100.0f, 1e-3f);
	// An identity master axis leaves the local angles.
	master->SetAxis(axMat3::identity);
	p->Evaluate(16, 32);
	p->GetAngles(angles);
	EXPECT_EQ(angles.yaw, 10.0f);
	EXPECT_TRUE(p->GetOrigin().Compare(axVec3(15, 0, 0), 1e-4f));
}

TEST_F(ParametricTest, SplinesGiveAnglesAndAClosedOneNeverEnds) {
	axPhysics_Parametric *p = Mover(1);
	auto *spline = new axCurve_CatmullRomSpline<axVec3>;
	spline->AddValue(0, axVec3(0, 0, 0));
	spline->AddValue(1000, axVec3(0, 100, 0));
	spline->AddValue(2000, axVec3(0, 200, 0));
	p->SetSpline(spline, 0, 0, true);
	// The curve runs along +y, so it supplies the yaw of 90, while the roll still comes from this
	// extrapolation and is not wrapped to -10.
	p->SetAngularExtrapolation(EXTRAP_NONE, 0, 0, axAngles(0, 0, 350), axAngles(0, 0, 0), axAngles(0, 0, 0));
	p->Evaluate(16, 1000);
	EXPECT_NEAR(p->GetOrigin().y, 100.0f, 0.5f);
	axAngles local;
	p->GetLocalAngles(local);
	EXPECT_NEAR(local.yaw, 90.0f, 1e-2f);
	EXPECT_NEAR(local.roll, 350.0f, 1e-3f);
	EXPECT_EQ(p->GetLinearEndTime(), 2000);
	// The test changes the curve through its own pointer after handing it over, and the mover sees
	// the change at once: the end goes from the last knot, 2000, to 0.
	spline->SetBoundaryType(BOUNDARY_CLOSED);
	EXPECT_EQ(p->GetLinearEndTime(), 0);
	// A curve without knots goes, and the mover moves as without one.
	p->SaveState();
	p->SetSpline(new axCurve_CatmullRomSpline<axVec3>, 0, 0, false);
	EXPECT_EQ(p->GetSpline(), nullptr);
	// The state was saved while the old curve was set, yet restoring it does not bring that curve
	// back.
	p->RestoreState();
	EXPECT_EQ(p->GetSpline(), nullptr);
}

TEST_F(ParametricTest, APlatformLiftsABoxAndACeilingStopsIt) {
	const axBounds slab(axVec3(-32, -32, -8), axVec3(32, 32, 0));
	axPhysics_Parametric *p = Mover(1, &slab);
	p->SetPusher(0);
	p->SetLinearExtrapolation(EXTRAP_NONE, 0, 0, axVec3(-300, 0, 8), axVec3::origin, axVec3::origin);
	p->Evaluate(16, 0);
	axTestBoxPhysics *box =
		GiveBoxPhysics(boxes, Spawn(2, "box"), axBounds(axVec3(-8, -8, 0), axVec3(8, 8, 16)), axVec3(-300, 0, 8.25f));
	ASSERT_TRUE(box->EvaluateContacts());
	// From 8 to 258 in 1000 ms without acceleration is 25 units by time 100, so the slab reaches
	// 33 and carries the box from 8.25 to 33.25.
	p->SetLinearInterpolation(0, 0, 0, 1000, axVec3(-300, 0, 8), axVec3(-300, 0, 258));
	gameLocal.push.InitSavingPushedEntityPositions();
	gameLocal.time = 100;
	EXPECT_TRUE(p->Evaluate(16, 100));
	EXPECT_NEAR(p->GetOrigin().z, 33.0f, 1e-3f);
	EXPECT_NEAR(box->origin.z, 33.25f, 0.05f);
	// The box's top 16 above the slab meets the ceiling at 256 before the slab reaches 258.
	gameLocal.time = 1000;
	box->EvaluateContacts();
	EXPECT_FALSE(p->Evaluate(16, 1000));
	// A blocked step leaves the platform where the last successful one put it.
	EXPECT_NEAR(p->GetOrigin().z, 33.0f, 1e-3f);
	ASSERT_NE(p->GetBlockingInfo(), nullptr);
	EXPECT_EQ(p->GetBlockingEntity(), gameLocal.entities[2]);
	gameLocal.push.RestorePushedEntityPositions();
	// Saving began before the first lift, so the box returns to 8.25 and not to 33.25.
	EXPECT_NEAR(box->origin.z, 8.25f, 0.05f);
	// Freed, the next step clears the block.
	box->SetOrigin(axVec3(-200, 0, 8.25f));
	p->SetLinearInterpolation(1000, 0, 0, 1000, axVec3(-300, 0, 33), axVec3(-300, 0, 35));
	gameLocal.time = 1500;
	EXPECT_TRUE(p->Evaluate(16, 1500));
	EXPECT_EQ(p->GetBlockingInfo(), nullptr);
	EXPECT_EQ(p->GetBlockingEntity(), nullptr);
}

}
