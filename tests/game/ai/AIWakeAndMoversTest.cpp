// A monster woken by activation and flashlights; a flyer meeting a crate in
// its way and a walker that may not move.
#include <memory>

#include "game/GameWorld.h"
#include "game/ai/AI.h"
#include "game/entities/moveable/Moveable.h"
#include "game/physics/Physics_RigidBody.h"
#include "tests/game/ai/AIEntityTest.h"

namespace {

using AIWakeTest = AIEntityTest;

// Only a live monster wakes, and a beam only one that asked for it; a
// dead one gains no enemy either.
TEST_F(AIWakeTest, ABeamWakesOnlyAMonsterThatAskedAndTheDeadWakeForNothing) {
	struct Case {
		const char *name;
		int wakeOnFlashlight;
		bool dead;
		bool activated;
	};
	const Case cases[] = {
		{"dozer", 0, false, false},
		{"watcher", 1, false, true},
		{"corpse", 1, true, false},
	};
	axForgedAI *beamer = SpawnAI("beamer", {{"origin", "-120 0 1"}, {"team", "0"}});
	ASSERT_NE(beamer, nullptr);
	float y = 80.0f;
	for (const Case &c : cases) {
		const std::string origin = "120 " + std::to_string(y) + " 1";
		y -= 80.0f;
		axForgedAI *ai = SpawnAI(c.name, {{"origin", origin.c_str()}});
		ASSERT_NE(ai, nullptr) << c.name;
		ai->ProcessEvent(axEventDef::FindEvent("wakeOnFlashlight"), c.wakeOnFlashlight);
		if (c.dead) {
			ai->ProcessEvent(axEventDef::FindEvent("setHealth"), 0.0f);
		}
		ai->TouchedByFlashlight(beamer);
		EXPECT_EQ(ScriptBool(ai, "AI_ACTIVATED"), c.activated ? 1 : 0) << c.name;
		if (c.dead) {
			ai->ProcessEvent(&EV_Activate, static_cast<axEntity *>(beamer));
			EXPECT_EQ(ScriptBool(ai, "AI_ACTIVATED"), 0) << c.name;
			ai->SetEnemy(beamer);
			EXPECT_EQ(ai->GetEnemy(), nullptr) << c.name;
		}
	}
}

const axBounds crate(axVec3(-16, -16, -16), axVec3(16, 16, 16));

// A flyer set on its way along +x, and a crate to put in its way.
class AIMoverTest : public AIEntityTest {
protected:
	void TearDown() override {
		// The body goes before its entity, which keeps its own physics.
		if (box) {
			box->SetPhysics(nullptr);
		}
		body.reset();
		AIEntityTest::TearDown();
	}
	// A weightless crate with rigid-body physics at the point.
	void Crate(const axVec3 &origin) {
		box = Spawn<axMoveable>(100, "crate");
		body = std::make_unique<axPhysics_RigidBody>();
		body->SetSelf(box);
		body->SetClipBox(crate, 1.0f);
		body->SetContents(CONTENTS_SOLID);
		body->SetClipMask(CONTENTS_SOLID | CONTENTS_BODY);
		body->SetOrigin(origin);
		body->SetGravity(axVec3(0, 0, 0));
		box->SetPhysics(body.get());
	}
	axForgedAI *Flyer() {
		axForgedAI *ai = SpawnAI("flyer", {{"origin", "120 0 96"}, {"fly_bob_strength", "0"}});
		EXPECT_NE(ai, nullptr);
		if (ai) {
			ai->flags.neverDormant = true;
			ai->SetMoveType(MOVETYPE_FLY);
			// Straight on, with no steering round what lies ahead.
			EXPECT_TRUE(ai->DirectMoveToPosition(axVec3(480, 0, 96)));
			ai->GetPhysics()->SetLinearVelocity(axVec3(100, 0, 0));
		}
		return ai;
	}

	axMoveable *box = nullptr;
	std::unique_ptr<axPhysics_RigidBody> body;
};

// A pushable crate in the flyer's way is kicked on, and the move is not
// marked blocked.
TEST_F(AIMoverTest, ACrateInAFlyersWayIsKickedNotBlockedOn) {
	Crate(axVec3(200, 0, 96));
	axForgedAI *ai = Flyer();
	ASSERT_NE(ai, nullptr);
	bool kicked = false;
	for (int i = 0; i < 100 && !kicked; i++) {
		RunUntil(gameLocal.time + 16);
		kicked = box->GetPhysics()->GetLinearVelocity().x > 0.0f;
	}
	EXPECT_TRUE(kicked);
	EXPECT_EQ(ScriptBool(ai, "AI_BLOCKED"), 0);
	EXPECT_LT(ai->GetPhysics()->GetOrigin().x, 200.0f);
}

// Sent on its way, a walker goes where its walk animation carries it; not
// allowed to move, it walks on the spot.
TEST_F(AIMoverTest, AWalkerNotAllowedToMoveStaysWhereItIs) {
	for (const bool allow : {true, false}) {
		axForgedAI *ai = SpawnAI(allow ? "walker" : "stander", {{"origin", allow ? "0 -100 1" : "0 100 1"}});
		ASSERT_NE(ai, nullptr);
		ai->flags.neverDormant = true;
		RunUntil(gameLocal.time + 64);
		ai->AllowMove(allow);
		const axVec3 start = ai->GetPhysics()->GetOrigin();
		ASSERT_TRUE(ai->MoveToPosition(start + axVec3(150, 0, 0)));
		RunUntil(gameLocal.time + 1600);
		const axVec3 moved = ai->GetPhysics()->GetOrigin() - start;
		EXPECT_EQ(moved.ToVec2().Length() > 8.0f, allow) << moved.ToString();
		EXPECT_EQ(ai->GetMove().moveCommand, MOVE_TO_POSITION) << allow;
		ai->PostEventMS(&EV_Remove, 0);
		RunUntil(gameLocal.time + 16);
	}
}

}  // namespace
