// Forces: springs, dragging and fields.
#include <memory>
#include <string>
#include <vector>

#include "game/entities/actor/Actor.h"
#include "game/entities/moveable/Moveable.h"
#include "game/physics/Force_Constant.h"
#include "game/physics/Force_Drag.h"
#include "game/physics/Force_Field.h"
#include "game/physics/Force_Spring.h"
#include "game/physics/Physics_Monster.h"
#include "game/physics/Physics_RigidBody.h"
#include "tests/game/physics/MovementTest.h"

namespace {

// Checks what constant, spring, drag and field forces do to a body by looking at what the body was
// told. The fixture gives an entity in a chosen slot a rigid body that writes down its forces; a
// test sets up a force, calls Evaluate and compares the recorded text, or the velocity where the
// force sets that instead. Records pile up from one Evaluate to the next, so a test clears them
// before the next expectation.
const axBounds crateBox(axVec3(-8, -8, -8), axVec3(8, 8, 8));

// Records the forces and velocities it is given.
class axForceRecorder : public axPhysics_RigidBody {
public:
	// Does not call the base, so a recorded force never moves the body. The text is the point,
	// then the force: a push of 5 up at height 108 reads "0 0 108 0 0 5".
	void AddForce(int, const axVec3 &point, const axVec3 &force) override {
		forces.push_back(point.ToString() + std::string(" ") + force.ToString());
	}
	axImpactInfo GetImpactInfo(int id, const axVec3 &point) const override {
		asked++;
		return axPhysics_RigidBody::GetImpactInfo(id, point);
	}
	std::vector<std::string> forces;
	mutable int asked = 0;
};

class ForceTest : public axMovementTest {
protected:
	// Forces local to a test are gone by now, so a count other than 0 means one stayed registered.
	void TearDown() override {
		bodies.clear();
		axMovementTest::TearDown();
		EXPECT_EQ(axForce::NumForces(), 0);
	}
	axForceRecorder *Body(int slot, const axVec3 &origin) {
		axMoveable *ent = Spawn<axMoveable>(slot, "crate");
		bodies.push_back(std::make_unique<axForceRecorder>());
		axForceRecorder *b = bodies.back().get();
		b->SetSelf(ent);
		b->SetClipBox(crateBox, 1.0f);
		b->SetContents(CONTENTS_SOLID);
		b->SetOrigin(origin);
		ent->SetPhysics(b);
		return b;
	}
	// Held by pointer, so growth of the vector leaves the addresses given to the entities valid.
	std::vector<std::unique_ptr<axForceRecorder>> bodies;
};

TEST_F(ForceTest, ADyingPhysicsObjectIsForgottenByEveryForceInOrder) {
	axForceRecorder *b = Body(1, axVec3(0, 0, 100));
	auto first = std::make_unique<axForce_Constant>();
	auto middle = std::make_unique<axForce_Spring>();
	auto last = std::make_unique<axForce_Spring>();
	first->SetPosition(b, 0, axVec3(0, 0, 8));
	first->SetForce(axVec3(0, 0, 5));
	// Both ends hang on the same body, so forgetting it has to clear both.
	last->SetPosition(b, 0, axVec3(0, 0, 0), b, 0, axVec3(0, 0, 8));
	EXPECT_EQ(axForce::NumForces(), 3);
	middle.reset();
	EXPECT_EQ(axForce::NumForces(), 2);
	first->Evaluate(0);
	EXPECT_EQ(b->forces, std::vector<std::string>{"0 0 108 0 0 5"});
	b->forces.clear();
	// The body itself lives on, so its list can still show that nothing more arrives.
	axForce::DeletePhysics(b);
	first->Evaluate(0);
	last->Evaluate(0);
	EXPECT_TRUE(b->forces.empty());
}

TEST_F(ForceTest, SpringsPullWithTheSquareOfTheStretch) {
	axForceRecorder *a = Body(1, axVec3(0, 0, 100));
	axForce_Spring spring;
	spring.InitSpring(2.0f, 3.0f, 0.0f, 10.0f);
	// With no physics object the second point is a world position; the first is relative to its
	// body.
	spring.SetPosition(a, 0, axVec3::origin, nullptr, 0, axVec3(0, 0, 130));
	spring.Evaluate(0);
	// 30 long, 20 stretched: 2 x 400 towards the world point.
	EXPECT_EQ(a->forces, std::vector<std::string>{"0 0 100 0 0 800"});
	EXPECT_EQ(a->asked, 0);
	// At the rest length the compressed branch applies the damping force alone.
	a->forces.clear();
	spring.InitSpring(2.0f, 3.0f, 0.0f, 30.0f);
	spring.Evaluate(0);
	EXPECT_EQ(a->forces, std::vector<std::string>{"0 0 100 0 0 0"});
	// Coinciding points apply nothing.
	a->forces.clear();
	// Unlike the rest-length case, which records a force of zero, this one must record no call at
	// all.
	spring.SetPosition(a, 0, axVec3::origin, nullptr, 0, axVec3(0, 0, 100));
	spring.Evaluate(0);
	EXPECT_TRUE(a->forces.empty());
}

TEST_F(ForceTest, DraggingWithoutDampingFollowsTheDistance) {
	axForceRecorder *b = Body(1, axVec3(0, 0, 100));
	axForce_Drag drag;
	drag.SetDamping(1.0f);
	drag.SetDamping(0.0f);
	drag.SetPhysics(b, 0, axVec3(0, 0, 4));
	drag.SetDragPosition(axVec3(0, 0, 120));
	EXPECT_TRUE(drag.GetDraggedPoint().Compare(axVec3(0, 0, 104), 1e-5f));
	drag.Evaluate(0);
	// The target on the line through the centre and the point: no turn.
	EXPECT_TRUE(b->GetAngularVelocity().Compare(axVec3::origin, 1e-4f));
	// The dragged point is at 104 and the target at 120: 16 units in 0.016 seconds is a speed of
	// 1000.
	EXPECT_TRUE(b->GetLinearVelocity().Compare(axVec3(0, 0, 16.0f / 0.016f), 0.1f)) << b->GetLinearVelocity().ToString();
}

TEST_F(ForceTest, FieldsPushWhatIsInsideThem) {
	axForceRecorder *crate = Body(1, axVec3(0, 0, 100));
	axActor *walker = Spawn<axActor>(2, "walker");
	axPhysics_Monster monster;
	monster.SetSelf(walker);
	monster.SetClipBox(crateBox, 1.0f);
	monster.SetContents(CONTENTS_SOLID);
	monster.SetOrigin(axVec3(20, 0, 100));
	walker->SetPhysics(&monster);

	axForce_Field field;
	// Without a clip model the field has no volume to search, so nothing is pushed.
	field.Evaluate(0);
	EXPECT_TRUE(crate->forces.empty());
	field.Uniform(axVec3(0, 0, 300));
	EXPECT_EQ(field.GetDirection(), axVec3(0, 0, 1));
	EXPECT_EQ(field.GetMagnitude(), 300.0f);
	axTraceModel trm;
	trm.SetupBox(axBounds(axVec3(-64, -64, -64), axVec3(64, 64, 64)));
	axClipModel *volume = new axClipModel(trm);
	volume->SetPosition(axVec3(0, 0, 100), axMat3::identity);
	field.SetClipModel(volume);
	field.Evaluate(0);
	EXPECT_EQ(crate->forces, std::vector<std::string>{"0 0 100 0 0 300"});
	// A monster-only field leaves the crate alone and sets the monster's speed.
	crate->forces.clear();
	field.SetMonsterOnly(true);
	field.SetApplyType(FORCEFIELD_APPLY_VELOCITY);
	field.Evaluate(0);
	EXPECT_TRUE(crate->forces.empty());
	EXPECT_EQ(monster.GetLinearVelocity(), axVec3(0, 0, 300));
	// An explosion with a random torque pushes along the direction.
	field.SetMonsterOnly(false);
	field.SetApplyType(FORCEFIELD_APPLY_FORCE);
	field.Explosion(50.0f);
	field.RandomTorque(2.0f);
	field.Evaluate(0);
	ASSERT_EQ(crate->forces.size(), 1u);
	// The torque is random, so only the force at the end of the text is compared. The leading
	// space makes the x component a whole 0, not the last digit of a longer number.
	EXPECT_EQ(crate->forces[0].substr(crate->forces[0].size() - 7), " 0 0 50");
	// The monster is a local of this test and the entity outlives it, so the entity has to let go
	// first.
	walker->SetPhysics(nullptr);
}

}
