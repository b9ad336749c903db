// Monster physics: walking, blocking, falling off ledges and empty steps.
#include <cmath>
#include <memory>
#include <vector>

#include "game/GameWorld.h"
#include "game/entities/actor/Actor.h"
#include "game/physics/Physics_Monster.h"
#include "tests/game/physics/MovementTest.h"

namespace {

// Moves monsters through the test world one tic at a time and checks where they end up, what
// stopped them and whether they come to rest. A test places a monster, sets a delta, calls Tic and
// reads the result; the delta serves one tic, so walking on needs a new one. The positions depend
// on the world of the base fixture, with its floor at height 0, a step, a wall and a ledge. The
// box starts at z 0, so an origin is the point between the feet.
const axBounds monsterBox(axVec3(-16, -16, 0), axVec3(16, 16, 68));

class MonsterTest : public axMovementTest {
protected:
	// The physics objects go while the entities and the world of the base fixture still exist.
	void TearDown() override {
		monsters.clear();
		axMovementTest::TearDown();
	}
	axPhysics_Monster *Monster(int slot, const axVec3 &origin) {
		axActor *actor = Spawn<axActor>(slot, "monster");
		monsters.push_back(std::make_unique<axPhysics_Monster>());
		axPhysics_Monster *m = monsters.back().get();
		m->SetSelf(actor);
		m->SetClipBox(monsterBox, 1.0f);
		m->SetContents(CONTENTS_SOLID);
		m->SetClipMask(CONTENTS_SOLID);
		m->SetOrigin(origin);
		actor->SetPhysics(m);
		return m;
	}
	std::vector<std::unique_ptr<axPhysics_Monster>> monsters;
};

TEST_F(MonsterTest, TheClipModelStandsAlongGravity) {
	const struct {
		axVec3 gravity;
		axMat3 axis;
	} cases[] = {
		{ axVec3(0, 0, -1066), axMat3::identity },
		{ axVec3(0, 0, 1066), axMat3(axVec3(1, 0, 0), axVec3(0, -1, 0), axVec3(0, 0, -1)) },
		{ axVec3(1066, 0, 0), axMat3(axVec3(0, -1, 0), axVec3(0, 0, 1), axVec3(-1, 0, 0)) },
	};
	axPhysics_Monster *m = Monster(1, axVec3(0, 0, 100));
	for (const auto &c : cases) {
		m->SetGravity(c.gravity);
		// The third row of each expected axis points against gravity: a pull along +x gives (-1,
		// 0, 0). No tic runs in between, so SetGravity itself has to turn the clip model.
		EXPECT_TRUE(m->GetClipModelAxis().Compare(c.axis, 1e-6f)) << c.gravity.ToString();
		EXPECT_EQ(m->GetClipModel()->GetAxis(), m->GetClipModelAxis());
	}
	// Bound, the monster is not pushable.
	EXPECT_TRUE(m->IsPushable());
	axEntity *master = Spawn(2, "master");
	m->SetMaster(master);
	EXPECT_FALSE(m->IsPushable());
	m->SetMaster(nullptr);
	EXPECT_TRUE(m->IsPushable());
}

TEST_F(MonsterTest, WalkingTheDeltaAlongTheFloor) {
	const struct {
		const char *what;
		axVec3 start;
		axVec3 delta;
		axMonsterMoveResult result;
		axVec3 end;
		bool blockedByWorld;
	} cases[] = {
		{ "flat ground, the step-down probe finds the floor", axVec3(-100, 0, 0), axVec3(10, 0, 0), MM_STEPPED,
		  axVec3(-90, 0, 0), false },
		{ "up the 16-unit step", axVec3(40, 0, 0), axVec3(20, 0, 0), MM_STEPPED, axVec3(60, 0, 16), false },
		{ "into the wall", axVec3(480, 0, 0), axVec3(40, 0, 0), MM_OK, axVec3(495.75f, 0, 0), true },
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.what);
		axPhysics_Monster *m = Monster(1, c.start);
		m->SetDelta(c.delta);
		EXPECT_TRUE(Tic(m));
		if (c.blockedByWorld) {
			EXPECT_NE(m->GetMoveResult(), MM_OK);
		} else {
			EXPECT_EQ(m->GetMoveResult(), c.result);
		}
		// At the wall the full delta would reach 520. The box is 16 wide on each side, so an
		// origin of 495.75 puts its front at 511.75.
		EXPECT_TRUE(m->GetOrigin().Compare(c.end, 0.3f)) << m->GetOrigin().ToString();
		if (c.blockedByWorld) {
			EXPECT_EQ(m->GetSlideMoveEntity(), gameLocal.entities[ENTITYNUM_WORLD]);
		}
		// The delta is used up: the next tic puts the monster to rest.
		EXPECT_FALSE(Tic(m));
		EXPECT_TRUE(m->IsAtRest());
		EXPECT_FALSE(Tic(m));
		// The physics goes before its entity, and the slot is emptied so that the next case can
		// spawn into it again.
		monsters.clear();
		delete gameLocal.entities[1];
		gameLocal.entities[1] = nullptr;
	}
}

TEST_F(MonsterTest, AnotherMonsterBlocksWithoutAStepUp) {
	axPhysics_Monster *m = Monster(1, axVec3(-100, 0, 0));
	Monster(2, axVec3(-60, 0, 0));
	m->SetDelta(axVec3(20, 0, 0));
	Tic(m);
	EXPECT_EQ(m->GetMoveResult(), MM_BLOCKED);
	EXPECT_EQ(m->GetSlideMoveEntity(), gameLocal.entities[2]);
	EXPECT_NEAR(m->GetOrigin().z, 0.0f, 0.01f);
	// The fronts are at -84 and -76, 8 units apart, so a delta of 20 cannot be completed. Stopping
	// at -92.25 leaves a gap of a quarter unit.
	EXPECT_NEAR(m->GetOrigin().x, -92.25f, 0.1f);
}

// Off the ledge the next tic finds no ground and the monster moves by its
// velocity, gaining speed along gravity.
TEST_F(MonsterTest, OffTheLedgeItFalls) {
	axPhysics_Monster *m = Monster(1, axVec3(-340, 192, 64));
	m->SetDelta(axVec3(8, 0, 0));
	Tic(m);
	EXPECT_TRUE(m->OnGround());
	m->SetDelta(axVec3(30, 0, 0));
	// This takes the origin from about -332 to -302, which leaves no part of the box supported by
	// the ledge.
	Tic(m);
	float z = m->GetOrigin().z;
	for (int i = 0; i < 3; i++) {
		Tic(m);
		EXPECT_FALSE(m->OnGround());
		EXPECT_NE(m->GetMoveResult(), MM_BLOCKED);
		// A single tic may leave the height as it was but must not raise it; the real drop is
		// asked for after the loop.
		EXPECT_LE(m->GetOrigin().z, z);
		z = m->GetOrigin().z;
	}
	EXPECT_LT(z, 64.0f);
	EXPECT_LT(m->GetLinearVelocity().z, 0.0f);
}

// A step of no time divides by nothing: the monster keeps its velocity and
// the delta for the next step, and a push of no time adds no speed.
TEST_F(MonsterTest, AStepOfNoTimeKeepsVelocityAndDelta) {
	axPhysics_Monster *m = Monster(1, axVec3(-100, 0, 0));
	m->SetLinearVelocity(axVec3(5, 0, 0));
	m->SetDelta(axVec3(10, 0, 0));
	Tic(m, 0);
	EXPECT_EQ(m->GetLinearVelocity(), axVec3(5, 0, 0));
	EXPECT_EQ(m->GetOrigin(), axVec3(-100, 0, 0));
	Tic(m);
	// The delta set before the empty step is spent only here, moving the monster from -100 to -90.
	EXPECT_TRUE(m->GetOrigin().Compare(axVec3(-90, 0, 0), 0.01f));
	m->SaveState();
	m->Translate(axVec3(0, 8, 0));
	m->SetPushed(0);
	EXPECT_EQ(m->GetPushedLinearVelocity(), axVec3::origin);
	m->SetPushed(16);
	// The push speed is the way moved since SaveState over the time: 8 units in 16 milliseconds is
	// 500 per second.
	EXPECT_TRUE(m->GetPushedLinearVelocity().Compare(axVec3(0, 500, 0), 0.01f));
	// Impulses wake it unless impact is off.
	m->PutToRest();
	m->DisableImpact();
	m->ApplyImpulse(0, m->GetOrigin(), axVec3(100, 0, 0));
	EXPECT_TRUE(m->IsAtRest());
	m->EnableImpact();
	m->ApplyImpulse(0, m->GetOrigin(), axVec3(100, 0, 0));
	EXPECT_FALSE(m->IsAtRest());
	// Exactly 1 for an impulse of 100 also shows that no walking speed survived the rest.
	EXPECT_EQ(m->GetLinearVelocity(), axVec3(1, 0, 0));
}

}
