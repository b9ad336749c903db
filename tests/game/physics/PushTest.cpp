// Pushing: platforms, doors, crushing, turning pushers and what stays.
#include <memory>
#include <string>
#include <vector>

#include "game/GameWorld.h"
#include "game/entities/af/AFEntity.h"
#include "game/entities/actor/Actor.h"
#include "game/entities/moveable/Item.h"
#include "game/entities/moveable/Moveable.h"
#include "game/entities/player/Player.h"
#include "game/entities/projectile/Projectile.h"
#include "game/physics/Physics_Monster.h"
#include "game/physics/Push.h"
#include "tests/game/physics/PhysicsTest.h"
#include "tests/game/physics/TestPhysics.h"

CLASS_DECLARATION(axPhysics_Base, axTestBoxPhysics)
END_CLASS

namespace {

std::vector<std::string> happened;

// The blockers that show what a push did to them.
class axTestCrushable : public axActor {
	CLASS_PROTOTYPE(axTestCrushable);

public:
	void Damage(axEntity *inflictor, axEntity *, const axVec3 &, const char *damageDefName, float damageScale,
		int location) override {
		happened.push_back(std::string(GetName()) + " damaged by " + inflictor->GetName() + " with " + damageDefName +
			" " + std::to_string(damageScale) + " at " + std::to_string(location));
	}
};

class axTestShot : public axProjectile {
	CLASS_PROTOTYPE(axTestShot);

public:
	void Event_Explode() { happened.push_back(std::string(GetName()) + " explodes"); }
};

class axTestGibItem : public axMoveableItem {
	CLASS_PROTOTYPE(axTestGibItem);

public:
	void Event_Gib(const char *damageDefName) { happened.push_back(std::string(GetName()) + " gibs " + damageDefName); }
};

}

CLASS_DECLARATION(axActor, axTestCrushable)
END_CLASS

CLASS_DECLARATION(axProjectile, axTestShot)
	EVENT(EV_Explode, axTestShot::Event_Explode)
END_CLASS

CLASS_DECLARATION(axMoveableItem, axTestGibItem)
	EVENT(EV_Gib, axTestGibItem::Event_Gib)
END_CLASS

namespace {

const axBounds crate(axVec3(-8, -8, -8), axVec3(8, 8, 8));
// A door 16 thick and 64 wide, from the floor up.
const axBounds door(axVec3(-8, -32, 0), axVec3(8, 32, 64));

class PushTest : public axPhysicsTest {
protected:
	void SetUp() override {
		axPhysicsTest::SetUp();
		happened.clear();
		LoadRoom();
		gameLocal.push.InitSavingPushedEntityPositions();
	}
	void TearDown() override {
		physics.clear();
		axPhysicsTest::TearDown();
	}
	template <class T = axEntity>
	axTestBoxPhysics *Body(int slot, const char *name, const axBounds &bounds, const axVec3 &origin, float mass = 10.0f) {
		return GiveBoxPhysics(physics, Spawn<T>(slot, name), bounds, origin, mass);
	}
	// Moves the pusher's box from its origin by the translation, then links it there.
	float Slide(axTraceResult &results, int slot, const axVec3 &translation, int flags) {
		axEntity *pusher = gameLocal.entities[slot];
		axTestBoxPhysics *p = static_cast<axTestBoxPhysics *>(pusher->GetPhysics());
		axVec3 newOrigin = p->origin + translation;
		axMat3 newAxis = p->axis;
		const float mass = gameLocal.push.ClipPush(results, pusher, flags, p->origin, p->axis, newOrigin, newAxis);
		p->origin = newOrigin;
		p->axis = newAxis;
		p->Link();
		return mass;
	}
	const axVec3 &Origin(int slot) const { return gameLocal.entities[slot]->GetPhysics()->GetOrigin(); }

	std::vector<std::unique_ptr<axTestBoxPhysics>> physics;
};

TEST_F(PushTest, ABoxOnARisingPlatformRidesWithItUntilTheCeilingStopsIt) {
	Body(1, "platform", axBounds(axVec3(-32, -32, -8), axVec3(32, 32, 0)), axVec3(0, 0, 50), 0.0f);
	axTestBoxPhysics *box = Body(2, "box", crate, axVec3(0, 0, 58.1f), 7.0f);
	ASSERT_TRUE(box->EvaluateContacts());
	ASSERT_TRUE(box->IsGroundClipModel(1, 0));
	axTraceResult results;
	EXPECT_EQ(Slide(results, 1, axVec3(0, 0, 30), 0), 7.0f);
	EXPECT_EQ(results.fraction, 1.0f);
	EXPECT_TRUE(Origin(2).Compare(axVec3(0, 0, 88.1f), 0.01f));
	EXPECT_EQ(Origin(1), axVec3(0, 0, 80));
	ASSERT_EQ(gameLocal.push.GetNumPushedEntities(), 1);

	// Up against the ceiling at 256 the box stops the platform, and results name it.
	box->EvaluateContacts();
	EXPECT_EQ(Slide(results, 1, axVec3(0, 0, 170), 0), 0.0f);
	EXPECT_EQ(results.fraction, 0.0f);
	EXPECT_EQ(results.c.entityNum, 2);
	EXPECT_EQ(results.c.clipIdentifier, 0);
	EXPECT_EQ(Origin(1), axVec3(0, 0, 80));
	// The box went back to where the first push found it.
	gameLocal.push.RestorePushedEntityPositions();
	EXPECT_TRUE(Origin(2).Compare(axVec3(0, 0, 58.1f), 0.01f));
	// Recorded once, with its state before the first push.
	EXPECT_EQ(gameLocal.push.GetNumPushedEntities(), 1);
}

TEST_F(PushTest, ASlidingDoorPushesWhatItReachesByThePartItReaches) {
	Body(1, "door", door, axVec3(0, 0, 0.1f), 0.0f);
	axTestBoxPhysics *box = Body(2, "box", crate, axVec3(40, 0, 8.1f), 5.0f);
	axTraceResult results;
	EXPECT_EQ(Slide(results, 1, axVec3(50, 0, 0), PUSH_APPLY_IMPULSE), 5.0f);
	EXPECT_EQ(results.fraction, 1.0f);
	// Reached after 24 of 50 units, it is moved by the other 26.
	EXPECT_NEAR(Origin(2).x, 66.0f, 0.3f);
	ASSERT_EQ(box->impulses.size(), 1u);
	EXPECT_TRUE(box->impulses[0].Compare(axVec3(50, 0, 50), 0.01f));
	// Without the flag the impulse is zero; beside the door's way nothing moves.
	Body(3, "aside", crate, axVec3(100, 100, 8.1f));
	Slide(results, 1, axVec3(10, 0, 0), 0);
	EXPECT_EQ(box->impulses.back(), axVec3::origin);
	EXPECT_EQ(Origin(3), axVec3(100, 100, 8.1f));
}

TEST_F(PushTest, BlockersAreCrushedExplodeGibOrStopTheDoor) {
	struct Case {
		const char *what;
		int flags;
		float fraction;
		std::vector<std::string> happened;
	};
	const Case cases[] = {
		{"crushed", PUSH_CRUSH, 1.0f, {"victim damaged by door with damage_crush 1.000000 at -1"}},
		{"blocking", 0, 0.0f, {}},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		happened.clear();
		Body(1, "door", door, axVec3(200, 0, 0.1f), 0.0f);
		Body<axTestCrushable>(2, "victim", crate, axVec3(240, 0, 8.1f));
		axTraceResult results;
		Slide(results, 1, axVec3(40, 0, 0), c.flags);
		EXPECT_EQ(results.fraction, c.fraction);
		EXPECT_EQ(happened, c.happened);
		physics.clear();
		delete gameLocal.entities[1];
		delete gameLocal.entities[2];
		gameLocal.entities[1] = gameLocal.entities[2] = nullptr;
	}
	// A projectile explodes and the door goes on; a moveable item with "gib" gibs and stops it.
	happened.clear();
	Body(1, "door", door, axVec3(200, 0, 0.1f), 0.0f);
	Body<axTestShot>(2, "shot", crate, axVec3(240, 0, 8.1f));
	axTraceResult results;
	Slide(results, 1, axVec3(40, 0, 0), 0);
	EXPECT_EQ(results.fraction, 1.0f);
	EXPECT_EQ(happened, std::vector<std::string>{"shot explodes"});
	Body<axTestGibItem>(3, "urn", crate, axVec3(240, 240, 8.1f));
	gameLocal.entities[3]->spawnArgs.Set("gib", "1");
	happened.clear();
	Slide(results, 1, axVec3(0, 210, 0), 0);
	EXPECT_EQ(results.fraction, 0.0f);
	EXPECT_EQ(results.c.entityNum, 3);
	EXPECT_EQ(happened, std::vector<std::string>{"urn gibs damage_Gib"});
}

TEST_F(PushTest, WhatIsNotPushableIsLeftWhereItIs) {
	Body(1, "pusher", door, axVec3(0, 0, 0.1f), 0.0f);
	Body<axPlayer>(2, "ghost", crate, axVec3(40, 0, 8.1f));
	static_cast<axPlayer *>(gameLocal.entities[2])->noclip = true;
	Body<axActor>(3, "walker", crate, axVec3(40, 20, 8.1f));
	Body<axMoveable>(4, "barrel", crate, axVec3(40, -20, 8.1f));
	axTraceResult results;
	Slide(results, 1, axVec3(50, 0, 0), PUSH_ONLY_MOVEABLES);
	EXPECT_EQ(Origin(2), axVec3(40, 0, 8.1f));
	EXPECT_EQ(Origin(3), axVec3(40, 20, 8.1f));
	EXPECT_GT(Origin(4).x, 60.0f);
	// Static physics never moves, and a clip mask that misses the pusher's contents is not in its way.
	// The walker the door passed through would now start in it and be pushed the whole way: it steps aside.
	gameLocal.entities[3]->GetPhysics()->SetOrigin(axVec3(40, 200, 8.1f));
	axEntity *pillar = Spawn(5, "pillar");
	GiveBox(pillar, crate, axVec3(100, 0, 8.1f));
	axTestBoxPhysics *mist = Body(6, "mist", crate, axVec3(100, 20, 8.1f));
	mist->SetClipMask(CONTENTS_WATER);
	Slide(results, 1, axVec3(50, 0, 0), 0);
	EXPECT_EQ(results.fraction, 1.0f);
	EXPECT_EQ(Origin(5), axVec3(100, 0, 8.1f));
	EXPECT_EQ(Origin(6), axVec3(100, 20, 8.1f));
}

TEST_F(PushTest, APusherThatOnlyTurnsKeepsItsOldOrigin) {
	Body(1, "door", axBounds(axVec3(0, -4, 0), axVec3(64, 4, 64)), axVec3(0, 0, 0.1f), 0.0f);
	axTestBoxPhysics *p = static_cast<axTestBoxPhysics *>(gameLocal.entities[1]->GetPhysics());
	const axMat3 turned = axRotation(axVec3::origin, axVec3(0, 0, 1), 45).ToMat3();
	axVec3 newOrigin = p->origin;
	axMat3 newAxis = turned;
	axTraceResult results;
	gameLocal.push.ClipPush(results, gameLocal.entities[1], 0, p->origin, p->axis, newOrigin, newAxis);
	EXPECT_EQ(results.fraction, 1.0f);
	EXPECT_EQ(newOrigin, p->origin);
	EXPECT_TRUE(newAxis.Compare(turned, 1e-5f));
	// Orthonormal again.
	EXPECT_NEAR(newAxis[0] * newAxis[1], 0.0f, 1e-6f);
	EXPECT_NEAR(newAxis[2].Length(), 1.0f, 1e-6f);
	// The new axis equal to the old: no rotation, and the old axis returned.
	newAxis = p->axis;
	gameLocal.push.ClipPush(results, gameLocal.entities[1], 0, p->origin, p->axis, newOrigin, newAxis);
	EXPECT_EQ(newAxis, p->axis);
	EXPECT_EQ(results.fraction, 1.0f);
}

// A door 64 long from its hinge at the origin turns about the vertical;
// door and boxes stand on one floor.
TEST_F(PushTest, ATurningDoorTurnsTheBoxInItsWayOrStopsAtWhatHoldsIt) {
	const axBounds leaf(axVec3(0, -4, 0), axVec3(64, 4, 64));
	for (float angle : { 90.0f, -90.0f }) {
		SCOPED_TRACE(angle);
		const float side = angle > 0.0f ? -1.0f : 1.0f;
		Body(1, "door", leaf, axVec3(0, 0, 0.1f), 0.0f);
		axTestBoxPhysics *box = Body(2, "box", crate, axVec3(40, 40 * side, 0.1f + 8), 5.0f);
		// Within the bounds of the turn but beyond the door's reach.
		axTestBoxPhysics *aside = Body(4, "aside", crate, axVec3(60, 60 * side, 0.1f + 8), 5.0f);
		axTestBoxPhysics *p = static_cast<axTestBoxPhysics *>(gameLocal.entities[1]->GetPhysics());
		const axMat3 turned = axRotation(axVec3::origin, axVec3(0, 0, 1), angle).ToMat3();
		axVec3 newOrigin = p->origin;
		axMat3 newAxis = turned;
		axTraceResult results;
		EXPECT_EQ(gameLocal.push.ClipPush(results, gameLocal.entities[1], 0, p->origin, p->axis, newOrigin, newAxis),
			5.0f);
		EXPECT_EQ(results.fraction, 1.0f);
		EXPECT_TRUE(newAxis.Compare(turned, 1e-5f));
		p->axis = newAxis;
		p->Link();
		// Turned out of the door's way, at the height it had.
		EXPECT_GT((box->origin - axVec3(40, 40 * side, 8.1f)).Length(), 40.0f);
		EXPECT_FLOAT_EQ(box->origin.z, 8.1f);
		EXPECT_EQ(gameLocal.clip.ContentsModel(box->origin, box->clipModel, box->axis, -1, p->clipModel->Handle(),
			p->origin, p->axis), 0);
		EXPECT_EQ(gameLocal.push.GetNumPushedEntities(), 1);
		EXPECT_EQ(aside->origin, axVec3(60, 60 * side, 8.1f));

		// A post on the box's way round holds it, and the box holds the door.
		gameLocal.push.InitSavingPushedEntityPositions();
		p->axis = axMat3::identity;
		p->Link();
		box->SetOrigin(axVec3(40, 40 * side, 8.1f));
		box->SetAxis(axMat3::identity);
		axEntity *post = Spawn(3, "post");
		GiveBox(post, crate, axVec3(0, 56 * side, 8.1f));
		newAxis = turned;
		gameLocal.push.ClipPush(results, gameLocal.entities[1], 0, p->origin, p->axis, newOrigin, newAxis);
		EXPECT_EQ(results.fraction, 0.0f);
		EXPECT_EQ(results.c.entityNum, 2);
		EXPECT_EQ(newAxis, axMat3::identity);
		gameLocal.push.RestorePushedEntityPositions();
		EXPECT_EQ(box->origin, axVec3(40, 40 * side, 8.1f));

		physics.clear();
		for (int slot : { 1, 2, 3, 4 }) {
			delete gameLocal.entities[slot];
			gameLocal.entities[slot] = nullptr;
		}
		gameLocal.push.InitSavingPushedEntityPositions();
	}
}

// An actor riding a turning platform turns with it, stays upright and has
// its view turned by the platform's yaw.
TEST_F(PushTest, AnActorOnATurningPlatformTurnsItsView) {
	Body(1, "platform", axBounds(axVec3(-64, -64, -8), axVec3(64, 64, 0)), axVec3(-150, 150, 8), 0.0f);
	axActor *rider = Spawn<axActor>(2, "rider");
	axPhysics_Monster monster;
	monster.SetSelf(rider);
	monster.SetClipBox(axBounds(axVec3(-16, -16, 0), axVec3(16, 16, 68)), 1.0f);
	monster.SetContents(CONTENTS_SOLID);
	monster.SetClipMask(CONTENTS_SOLID);
	monster.SetOrigin(axVec3(-120, 150, 8.1f));
	rider->SetPhysics(&monster);
	ASSERT_TRUE(monster.EvaluateContacts());
	ASSERT_TRUE(monster.IsGroundClipModel(1, 0));
	axTestBoxPhysics *p = static_cast<axTestBoxPhysics *>(gameLocal.entities[1]->GetPhysics());
	const axMat3 turned = axRotation(axVec3::origin, axVec3(0, 0, 1), 90).ToMat3();
	axVec3 newOrigin = p->origin;
	axMat3 newAxis = turned;
	axTraceResult results;
	gameLocal.push.ClipPush(results, gameLocal.entities[1], 0, p->origin, p->axis, newOrigin, newAxis);
	EXPECT_EQ(results.fraction, 1.0f);
	EXPECT_NEAR(rider->GetDeltaViewAngles().yaw, turned[0].ToYaw(), 1e-3f);
	EXPECT_EQ(monster.GetAxis(), axMat3::identity);
	const axVec3 expected = (axVec3(-120, 150, 8.1f) - p->origin) * turned + p->origin;
	EXPECT_TRUE(monster.GetOrigin().Compare(axVec3(expected.x, expected.y, 8.1f), 0.5f)) << monster.GetOrigin().ToString();
	rider->SetPhysics(nullptr);
}

// A pusher's shape is its physics' clip model 0; without one nothing is pushed.
TEST_F(PushTest, APusherWithoutAClipModelMovesNothing) {
	axEntity *shapeless = Spawn(1, "shapeless");
	Body(2, "box", crate, axVec3(0, 0, 8.1f));
	axTraceResult results;
	axVec3 newOrigin(50, 0, 0);
	axMat3 newAxis = axRotation(axVec3::origin, axVec3(0, 0, 1), 30).ToMat3();
	EXPECT_EQ(gameLocal.push.ClipPush(results, shapeless, 0, axVec3::origin, axMat3::identity, newOrigin, newAxis), 0.0f);
	EXPECT_EQ(results.fraction, 1.0f);
	EXPECT_EQ(gameLocal.push.ClipTranslationalPush(results, shapeless, 0, newOrigin, axVec3(50, 0, 0)), 0.0f);
	EXPECT_EQ(gameLocal.push.ClipRotationalPush(results, shapeless, 0, newAxis,
		axRotation(axVec3::origin, axVec3(0, 0, 1), 30)), 0.0f);
	EXPECT_EQ(results.fraction, 1.0f);
	EXPECT_EQ(Origin(2), axVec3(0, 0, 8.1f));
	EXPECT_EQ(gameLocal.push.GetNumPushedEntities(), 0);
}

TEST_F(PushTest, TheRecordHoldsAtMostMaxGEntities) {
	std::vector<std::unique_ptr<axEntity>> crowd;
	for (int i = 0; i < MAX_GENTITIES; i++) {
		crowd.emplace_back(new axEntity);
		gameLocal.push.SaveEntityPosition(crowd.back().get());
	}
	gameLocal.push.SaveEntityPosition(crowd[7].get());
	EXPECT_EQ(gameLocal.push.GetNumPushedEntities(), MAX_GENTITIES);
	axEntity extra;
	EXPECT_THROW(gameLocal.push.SaveEntityPosition(&extra), axException);
	EXPECT_EQ(common->errors.back(), "more than MAX_GENTITIES pushed entities");
}

}
