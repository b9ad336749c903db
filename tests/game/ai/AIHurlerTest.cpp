// A monster choosing, throwing and kicking moveables.
#include <cmath>
#include <memory>
#include <vector>

#include "game/GameWorld.h"
#include "game/ai/AI_Hurler.h"
#include "game/entities/af/AFEntity.h"
#include "game/entities/moveable/Moveable.h"
#include "game/physics/Physics_RigidBody.h"
#include "tests/game/ai/AIEntityTest.h"

namespace {

// A cube of 16 units about its origin: placed at z 9, its underside is at z 1, the height the
// monsters are spawned at.
const axBounds crate(axVec3(-8, -8, -8), axVec3(8, 8, 8));

// The hurler at the origin facing +x, its enemy 300 units ahead.
class AIHurlerTest : public AIEntityTest {
protected:
	std::string ExtraDecls() const override {
		// Everything but the spawn class comes from ai_test, script object included. The cast in
		// SetUp depends on that class.
		return "entityDef ai_hurler { \"inherit\" \"ai_test\" \"spawnclass\" \"axAI_Hurler\" }\n";
	}
	void SetUp() override {
		// Must come first: it registers ai_hurler through ExtraDecls, and the spawns below need
		// it.
		AIEntityTest::SetUp();
		hurler = static_cast<axAI_Hurler *>(SpawnActor("hurler", {{"origin", "0 0 1"}}, "ai_hurler"));
		// The target stands 200 units along +x. It is not made the enemy here; a test that wants
		// one calls SetEnemy itself.
		target = SpawnAI("target", {{"origin", "200 0 1"}, {"team", "0"}});
	}
	void TearDown() override {
		// The bodies go before their entities, which keep their own physics.
		for (axMoveable *ent : moveables) {
			// The entity only borrows its body, so the pointer is withdrawn before the vector
			// destroys the body.
			ent->SetPhysics(nullptr);
		}
		bodies.clear();
		AIEntityTest::TearDown();
	}
	// A crate with rigid-body physics at the point.
	axMoveable *Crate(const axVec3 &origin) {
		// Crates take entity numbers 100, 101 and so on, clear of the 99 and 120 that tests use
		// for entities of their own.
		const int slot = 100 + static_cast<int>(moveables.size());
		axMoveable *ent = Spawn<axMoveable>(slot, ("crate" + std::to_string(slot)).c_str());
		bodies.push_back(std::make_unique<axPhysics_RigidBody>());
		axPhysics_RigidBody *body = bodies.back().get();
		body->SetSelf(ent);
		body->SetClipBox(crate, 1.0f);
		body->SetContents(CONTENTS_SOLID);
		body->SetClipMask(CONTENTS_SOLID | CONTENTS_BODY);
		body->SetOrigin(origin);
		body->SetGravity(gameLocal.GetGravity());
		ent->SetPhysics(body);
		moveables.push_back(ent);
		return ent;
	}
	// The search box reaches 128 units to each side, 16 down and 64 up. Tests place their crates
	// with these bounds in mind.
	axEntity *Choose(float minDist = 64.0f) {
		return hurler->ChooseObjectToThrow(axVec3(-128, -128, -16), axVec3(128, 128, 64), 600.0f, minDist, 8.0f);
	}

	axAI_Hurler *hurler = nullptr;
	axForgedAI *target = nullptr;
	std::vector<axMoveable *> moveables;
	// Owns the bodies; the moveables hold plain pointers into it.
	std::vector<std::unique_ptr<axPhysics_RigidBody>> bodies;
};

TEST_F(AIHurlerTest, WithoutAnEnemyItChoosesNothingAndThrowsStraightAhead) {
	axMoveable *box = Crate(axVec3(40, 40, 9));
	EXPECT_EQ(Choose(), nullptr);
	hurler->ThrowObjectAtEnemy(box, 300.0f);
	// With no enemy to aim at, the whole speed of 300 goes along +x, the way the hurler faces.
	EXPECT_TRUE(box->GetPhysics()->GetLinearVelocity().Compare(axVec3(300, 0, 0), 1e-3f));
	// Nothing to throw: nothing happens.
	hurler->ThrowObjectAtEnemy(nullptr, 300.0f);
	// The same refusal seen from a script: no entity, which CallEntity turns into -1.
	EXPECT_EQ(CallEntity(hurler, "hurler_ChooseObjectToThrow", axVec3(-128, -128, -16), axVec3(128, 128, 64), 600.0f,
				  64.0f, 8.0f),
		-1);
}

TEST_F(AIHurlerTest, OnlyVisibleMoveablesAwayFromTheEnemyAndNotBehindItAreChosen) {
	hurler->SetEnemy(target);
	axMoveable *hidden = Crate(axVec3(40, 40, 9));
	hidden->Hide();
	// A plain entity with the same box and within the search bounds, so it can be turned down only
	// for not being a moveable.
	GiveBox(Spawn<axEntity>(99, "pillar"), crate, axVec3(40, -40, 9));
	// Behind the hurler: it would fly through it.
	Crate(axVec3(-60, 0, 9));
	// Within the minimum distance of the enemy.
	target->GetPhysics()->SetOrigin(axVec3(110, 0, 1));
	// The enemy is dropped and set again after the target has moved from x 200 to 110, so the
	// choices below are made against its new place.
	hurler->SetEnemy(nullptr);
	hurler->SetEnemy(target);
	// From the target's origin this is 5, 10 and 59 units off, about 60 in all and so just under
	// the minimum of 64.
	Crate(axVec3(105, 10, 60));
	// Choices vary from call to call, so a single null would prove little.
	for (int i = 0; i < 8; i++) {
		EXPECT_EQ(Choose(), nullptr) << i;
	}
	// About 108 units from the target and ahead of the hurler, so it passes each test that the
	// others fail.
	axMoveable *good = Crate(axVec3(20, 60, 9));
	for (int i = 0; i < 8; i++) {
		EXPECT_EQ(Choose(), good) << i;
	}
}

TEST_F(AIHurlerTest, RepeatedChoicesSpreadOverTheCandidates) {
	hurler->SetEnemy(target);
	axMoveable *one = Crate(axVec3(20, 60, 9));
	axMoveable *other = Crate(axVec3(20, -60, 9));
	int ones = 0, others = 0;
	for (int i = 0; i < 32; i++) {
		axEntity *chosen = Choose();
		// Stops at the first null or foreign entity, so that the counts below cover the two crates
		// alone.
		ASSERT_TRUE(chosen == one || chosen == other) << i;
		(chosen == one ? ones : others)++;
	}
	// Were the draw even, one crate would be left out of all 32 choices about once in two billion
	// runs.
	EXPECT_GT(ones, 0);
	EXPECT_GT(others, 0);
}

TEST_F(AIHurlerTest, AThrowAtTheEnemyFliesTowardItAtTheSpeed) {
	hurler->SetEnemy(target);
	axMoveable *box = Crate(axVec3(20, 60, 9));
	hurler->ProcessEvent(axEventDef::FindEvent("hurler_ThrowObjectAtEnemy"), static_cast<axEntity *>(box), 400.0f);
	const axVec3 &vel = box->GetPhysics()->GetLinearVelocity();
	EXPECT_NEAR(vel.Length(), 400.0f, 0.5f);
	// The crate starts at y 60 and the target is at y 0 farther along x, so the throw must go
	// forward and toward negative y. The vertical part is left unchecked.
	EXPECT_GT(vel.x, 0.0f);
	EXPECT_LT(vel.y, 0.0f);
}

TEST_F(AIHurlerTest, ThrowMoveableLetsGoOnlyOfWhatTheMonsterHoldsItself) {
	axMoveable *held = Crate(axVec3(20, 0, 60));
	axMoveable *stacked = Crate(axVec3(20, 0, 80));
	held->Bind(hurler, true);
	// Bound to the crate, not to the hurler, so it belongs to the hurler only at second hand and
	// must stay where it is.
	stacked->Bind(held, true);
	hurler->ProcessEvent(axEventDef::FindEvent("throwMoveable"));
	EXPECT_EQ(held->GetBindMaster(), nullptr);
	EXPECT_EQ(stacked->GetBindMaster(), held);
	// Nothing bound to the monster itself: nothing happens.
	hurler->ProcessEvent(axEventDef::FindEvent("throwMoveable"));
	EXPECT_EQ(stacked->GetBindMaster(), held);
}

TEST_F(AIHurlerTest, EachThrowLetsGoOfItsOwnKindAndDropsTheOwnerAFifthOfASecondLater) {
	axMoveable *rock = Crate(axVec3(20, 0, 60));
	axAFEntity_Base *body = Spawn<axAFEntity_Base>(120, "body");
	GiveBox(body, crate, axVec3(-20, 0, 60));
	const struct {
		const char *event;
		axEntity *thrown;
		axEntity *kept;
	} cases[] = {{"throwAF", body, rock}, {"throwMoveable", rock, body}};
	// In each case the other kind is held too, which shows that the event picks by kind and not
	// simply whatever is bound.
	for (const auto &c : cases) {
		for (axEntity *ent : {c.thrown, c.kept}) {
			// In the second round the body is loose from the first throw and is bound again, while
			// the rock is still held. The owner is set anew for both.
			if (!ent->IsBound()) {
				ent->Bind(hurler, true);
			}
			ent->GetPhysics()->GetClipModel()->SetOwner(hurler);
		}
		hurler->ProcessEvent(axEventDef::FindEvent(c.event));
		EXPECT_FALSE(c.thrown->IsBound()) << c.event;
		EXPECT_EQ(c.kept->GetBindMaster(), hurler) << c.event;
		// The owner stays while the throw leaves the hand.
		gameLocal.time += 199;
		axEvent::ServiceEvents();
		EXPECT_EQ(c.thrown->GetPhysics()->GetClipModel()->GetOwner(), hurler) << c.event;
		// The 200th millisecond: the owner was still there at 199, and it is now cleared from the
		// thrown entity only.
		gameLocal.time += 1;
		axEvent::ServiceEvents();
		EXPECT_EQ(c.thrown->GetPhysics()->GetClipModel()->GetOwner(), nullptr) << c.event;
		EXPECT_EQ(c.kept->GetPhysics()->GetClipModel()->GetOwner(), hurler) << c.event;
	}
	// The body is not in moveables, so TearDown would not detach its physics.
	body->SetPhysics(nullptr);
}

TEST_F(AIHurlerTest, KicksPushTheNamedTheObstacleOrWhatLiesAheadAwayAndUp) {
	// A monster of its own beside the hurler, whose move state the test sets.
	axForgedAI *kicker = SpawnAI("kicker", {{"origin", "0 0 1"}});
	ASSERT_NE(kicker, nullptr);
	axMoveable *ahead = Crate(axVec3(40, 0, 9));
	axMoveable *aside = Crate(axVec3(0, 90, 9));
	axMoveable *behind = Crate(axVec3(-90, 0, 9));
	const float force = 100.0f;
	// The kick's direction leans up by half and aside by up to half, at random.
	const auto kickedAway = [&](axMoveable *box) {
		// Dividing by the force leaves the bare kick direction. For the crate aside, 90 units off
		// and 8 up, away.z is about 0.089, so v.z must be about 0.589 and the part along the
		// ground about 0.992. The random lean is at right angles to that and shows only in across.
		const axVec3 v = box->GetPhysics()->GetLinearVelocity() / force;
		axVec3 away = box->GetPhysics()->GetOrigin() - kicker->GetPhysics()->GetOrigin();
		away.Normalize();
		const float along = v.x * away.x + v.y * away.y;
		const float across = v.y * away.x - v.x * away.y;
		return std::fabs(v.z - away.z - 0.5f) < 1e-3f && std::fabs(along - (1.0f - away.z * away.z)) < 1e-3f &&
			   std::fabs(across) <= 0.5f + 1e-3f;
	};
	// An exact zero is a fair test because the velocities are set to zero by hand and no physics
	// frame runs between the kicks.
	const auto still = [](axMoveable *box) { return box->GetPhysics()->GetLinearVelocity().LengthSqr() == 0.0f; };
	for (axMoveable *box : moveables) {
		box->GetPhysics()->SetLinearVelocity(axVec3(0, 0, 0));
	}

	// Named: the crate aside, though it lies beyond the kick's reach.
	kicker->ProcessEvent(axEventDef::FindEvent("kickObstacles"), OrNone(aside), force);
	EXPECT_TRUE(kickedAway(aside));
	EXPECT_TRUE(still(ahead) && still(behind));

	// None named: the move's obstacle.
	aside->GetPhysics()->SetLinearVelocity(axVec3(0, 0, 0));
	// The obstacle lies behind the monster, so a kick that went by facing would hit the crate
	// ahead instead.
	kicker->Move().obstacle = behind;
	kicker->ProcessEvent(axEventDef::FindEvent("kickObstacles"), OrNone(nullptr), force);
	EXPECT_TRUE(kickedAway(behind));
	EXPECT_TRUE(still(ahead) && still(aside));

	// No obstacle either: whatever is ahead of the monster's face.
	behind->GetPhysics()->SetLinearVelocity(axVec3(0, 0, 0));
	// Left in place, the obstacle would be kicked again and the search ahead never reached.
	kicker->Move().obstacle = nullptr;
	kicker->ProcessEvent(axEventDef::FindEvent("kickObstacles"), OrNone(nullptr), force);
	// This crate is 40 units in front; the other two are 90 units off, to the side and to the
	// rear.
	EXPECT_TRUE(kickedAway(ahead));
	EXPECT_TRUE(still(behind) && still(aside));
}

}  // namespace
