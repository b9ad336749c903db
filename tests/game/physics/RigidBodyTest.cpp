// Rigid bodies: friction, mass, impulses, resting and falling.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "game/GameWorld.h"
#include "game/entities/moveable/Moveable.h"
#include "game/physics/Physics_RigidBody.h"
#include "tests/game/physics/MovementTest.h"

namespace {

const axBounds crateBox(axVec3(-8, -8, -8), axVec3(8, 8, 8));

// Its contacts set by the test.
class axContactBody : public axPhysics_RigidBody {
public:
	using axPhysics_Base::contacts;
};

class RigidBodyTest : public axMovementTest {
protected:
	void TearDown() override {
		bodies.clear();
		axMovementTest::TearDown();
	}
	axContactBody *Body(int slot, const axBounds &bounds, const axVec3 &origin) {
		axMoveable *ent = Spawn<axMoveable>(slot, "crate");
		bodies.push_back(std::make_unique<axContactBody>());
		axContactBody *b = bodies.back().get();
		b->SetSelf(ent);
		b->SetClipBox(bounds, 1.0f);
		b->SetContents(CONTENTS_SOLID);
		b->SetOrigin(origin);
		ent->SetPhysics(b);
		return b;
	}
	static axContactInfo Contact(const axVec3 &point, const axVec3 &normal) {
		axContactInfo c;
		std::memset(static_cast<void *>(&c), 0, sizeof(c));
		c.point = point;
		c.normal = normal;
		c.entityNum = ENTITYNUM_WORLD;
		return c;
	}
	std::vector<std::unique_ptr<axContactBody>> bodies;
};

TEST_F(RigidBodyTest, FrictionsOutsideZeroToOneAreRefused) {
	axContactBody *b = Body(1, crateBox, axVec3(0, 0, 100));
	b->SetFriction(0.5f, 0.5f, 1.5f);
	b->SetBouncyness(1.5f);
	EXPECT_EQ(b->ImpulseNumerator(-30.0f), 1.6f * 30.0f);
	b->SetFriction(0.1f, 0.2f, 0.3f);
	b->SetBouncyness(0.5f);
	EXPECT_EQ(b->ImpulseNumerator(-30.0f), 1.5f * 30.0f);
}

TEST_F(RigidBodyTest, MassesAndInertia) {
	// No mass (a shape of no density): a body of mass 1 with identity inertia.
	common->Clear();
	axContactBody *flat = Body(1, crateBox, axVec3(0, 0, 100));
	flat->SetClipBox(crateBox, 0.0f);
	EXPECT_EQ(flat->GetMass(), 1.0f);
	EXPECT_EQ(flat->GetImpactInfo(0, flat->GetOrigin()).invInertiaTensor[0][0], 1.0f / 6.0f);
	EXPECT_EQ(common->warnings,
		std::vector<std::string>{"axPhysics_RigidBody::SetClipModel: invalid mass for entity 'crate' type 'axMoveable'"});
	// A long thin box: the two large elements become 10 times the smallest.
	axContactBody *rod = Body(2, axBounds(axVec3(-64, -1, -1), axVec3(64, 1, 1)), axVec3(0, 0, 100));
	const axImpactInfo info = rod->GetImpactInfo(0, rod->GetOrigin());
	EXPECT_NEAR(info.invInertiaTensor[1][1], info.invInertiaTensor[2][2], 1e-6f * info.invInertiaTensor[1][1]);
	EXPECT_NEAR(info.invInertiaTensor[0][0], 10.0f * info.invInertiaTensor[1][1], 1e-4f * info.invInertiaTensor[0][0]);
	// A mass that is not positive and finite keeps the body as it was.
	const float mass = rod->GetMass();
	for (float bad : { 0.0f, -5.0f, std::numeric_limits<float>::infinity(), std::nanf("") }) {
		common->Clear();
		rod->SetMass(bad);
		EXPECT_EQ(rod->GetMass(), mass);
		EXPECT_EQ(common->printed.rfind("axPhysics_RigidBody::SetMass: invalid mass", 0), 0u) << common->printed;
	}
	rod->SetMass(2.0f * mass);
	EXPECT_NEAR(rod->GetImpactInfo(0, rod->GetOrigin()).invMass, 0.5f / mass, 1e-9f);
}

// The world inverse inertia the body keeps for its orientation follows a
// new mass, a new shape and a new orientation.
TEST_F(RigidBodyTest, WorldInverseInertiaFollowsMassShapeAndOrientation) {
	axContactBody *rod = Body(1, axBounds(axVec3(-64, -1, -1), axVec3(64, 1, 1)), axVec3(0, 0, 100));
	const axMat3 first = rod->GetImpactInfo(0, rod->GetOrigin()).invInertiaTensor;
	rod->SetMass(2.0f * rod->GetMass());
	const axMat3 heavier = rod->GetImpactInfo(0, rod->GetOrigin()).invInertiaTensor;
	EXPECT_NEAR(heavier[0][0], 0.5f * first[0][0], 1e-6f * first[0][0]);
	EXPECT_NEAR(heavier[1][1], 0.5f * first[1][1], 1e-6f * first[1][1]);
	// A quarter turn about z swaps the long axis with the side one.
	rod->SetAxis(axMat3(0, 1, 0, -1, 0, 0, 0, 0, 1));
	const axMat3 turned = rod->GetImpactInfo(0, rod->GetOrigin()).invInertiaTensor;
	EXPECT_NEAR(turned[0][0], heavier[1][1], 1e-6f * heavier[1][1]);
	EXPECT_NEAR(turned[1][1], heavier[0][0], 1e-6f * heavier[0][0]);
	rod->SetClipBox(crateBox, 1.0f);
	const axMat3 cube = rod->GetImpactInfo(0, rod->GetOrigin()).invInertiaTensor;
	EXPECT_NEAR(cube[0][0], cube[1][1], 1e-6f * cube[0][0]);
	EXPECT_NEAR(cube[0][0], cube[2][2], 1e-6f * cube[0][0]);
}

TEST_F(RigidBodyTest, ImpulseNumeratorsAndImpactDisabled) {
	axContactBody *b = Body(1, crateBox, axVec3(0, 0, 100));
	EXPECT_EQ(b->ImpulseNumerator(-5.0f), 10.0f);
	EXPECT_FLOAT_EQ(b->ImpulseNumerator(-30.0f), 48.0f);
	b->PutToRest();
	b->DisableImpact();
	b->ApplyImpulse(0, b->GetOrigin(), axVec3(0, 0, 100));
	b->AddForce(0, b->GetOrigin(), axVec3(0, 0, 100));
	EXPECT_TRUE(b->IsAtRest());
	EXPECT_FALSE(b->IsPushable());
}

TEST_F(RigidBodyTest, RestNeedsThreeContactsUnderTheCentreOnLevelGround) {
	axContactBody *b = Body(1, crateBox, axVec3(0, 0, 8.25f));
	const axVec3 up(0, 0, 1);
	const axVec3 slope = axVec3(0.8f, 0, 0.6f);
	const struct {
		const char *what;
		std::vector<axContactInfo> contacts;
		bool rests;
	} cases[] = {
		{ "two contacts", { Contact(axVec3(-8, -8, 0), up), Contact(axVec3(8, 8, 0), up) }, false },
		{ "three contacts", { Contact(axVec3(-8, -8, 0), up), Contact(axVec3(8, -8, 0), up), Contact(axVec3(0, 8, 0), up) },
		  true },
		{ "three on the slope",
		  { Contact(axVec3(-8, -8, 0), slope), Contact(axVec3(8, -8, 0), slope), Contact(axVec3(0, 8, 0), slope) },
		  false },
		{ "three beside the centre",
		  { Contact(axVec3(8, -8, 0), up), Contact(axVec3(24, -8, 0), up), Contact(axVec3(16, 8, 0), up) }, false },
	};
	for (const auto &c : cases) {
		b->contacts.Clear();
		for (const axContactInfo &contact : c.contacts) {
			b->contacts.Append(contact);
		}
		EXPECT_EQ(b->TestIfAtRest(), c.rests) << c.what;
	}
}

// The free fall follows the explicit Euler order of the step exactly: the
// position from the momentum, the friction on the momentum, then gravity.
TEST_F(RigidBodyTest, AFallingBoxFollowsThePlainEulerLoopAndRestsOnTheFloor) {
	axContactBody *b = Body(1, crateBox, axVec3(-100, 0, 200));
	const float mass = b->GetMass();
	float z = 200.0f, p = 0.0f;
	const float dt = 0.016f;
	int tics = 0;
	while (!b->IsAtRest() && tics < 400) {
		Tic(b);
		tics++;
		const float nextZ = z + dt * p / mass;
		p = p + dt * (-0.6f * p) + dt * mass * -1066.0f;
		z = nextZ;
		if (z > 20.0f) {
			ASSERT_NEAR(b->GetOrigin().z, z, 1e-4f * 200.0f) << tics;
		}
	}
	EXPECT_TRUE(b->IsAtRest());
	EXPECT_NEAR(b->GetOrigin().z, 8.25f, 0.3f);
	EXPECT_NEAR(b->GetOrigin().x, -100.0f, 0.5f);
}

TEST_F(RigidBodyTest, DroppedFromHighItFallsAt128AStepAndRests) {
	axContactBody *b = Body(1, crateBox, axVec3(-100, 0, 208.25f));
	b->DropToFloor();
	Tic(b);
	EXPECT_NEAR(b->GetOrigin().z, 80.25f, 0.01f);
	EXPECT_FALSE(b->IsAtRest());
	Tic(b);
	EXPECT_NEAR(b->GetOrigin().z, 8.25f, 0.01f);
	Tic(b);
	EXPECT_TRUE(b->IsAtRest());
}

// A body that starts inside a brush cannot move: at its first blocked move
// it rests where it is with no momentum, and again each time it is woken.
TEST_F(RigidBodyTest, ABodyStartingInSolidGainsNoSpeedAndRests) {
	const struct {
		const char *what;
		axVec3 origin;
	} cases[] = {
		{ "wholly inside the overhang", axVec3(-192, -192, 100) },
		{ "half into the overhang's underside", axVec3(-192, -192, 48) },
		{ "across the stair's first riser", axVec3(64, 0, 10) },
	};
	int slot = 1;
	for (const auto &c : cases) {
		axContactBody *b = Body(slot++, crateBox, c.origin);
		// The first step of a body at rest tries no move, only gains gravity;
		// the second finds it stuck.
		float fastest = 0.0f;
		int tics = 0;
		while (tics < 30 && !b->IsAtRest()) {
			Tic(b);
			tics++;
			fastest = std::max(fastest, b->GetLinearVelocity().Length());
		}
		EXPECT_EQ(tics, 2) << c.what;
		EXPECT_LE(fastest, 1066.0f * 0.016f * 1.001f) << c.what;
		EXPECT_TRUE(b->IsAtRest()) << c.what;
		EXPECT_EQ(b->GetLinearVelocity().Length(), 0.0f) << c.what;
		EXPECT_TRUE(b->GetOrigin().Compare(c.origin, 0.01f)) << c.what << ": " << b->GetOrigin().ToString();
		// Woken while still stuck it rests again at its next blocked move.
		b->Activate();
		Tic(b);
		Tic(b);
		EXPECT_TRUE(b->IsAtRest()) << c.what;
		EXPECT_EQ(b->GetLinearVelocity().Length(), 0.0f) << c.what;
		EXPECT_EQ(b->GetAngularVelocity().Length(), 0.0f) << c.what;
	}
}

// A bound body's step of no time places it and keeps its momenta.
TEST_F(RigidBodyTest, ABoundStepOfNoTimeKeepsItsMomenta) {
	axEntity *master = Spawn(2, "master");
	axContactBody *b = Body(1, crateBox, axVec3(0, 0, 100));
	b->SetLinearVelocity(axVec3(1, 2, 3));
	gameLocal.entities[1]->bindMaster = master;
	b->SetMaster(master, true);
	master->SetOrigin(axVec3(0, 0, 10));
	Tic(b, 0);
	EXPECT_TRUE(b->GetLinearVelocity().Compare(axVec3(1, 2, 3), 1e-5f));
	EXPECT_TRUE(b->GetOrigin().Compare(axVec3(0, 0, 110), 1e-4f));
	master->SetOrigin(axVec3(0, 0, 26));
	Tic(b);
	EXPECT_TRUE(b->GetLinearVelocity().Compare(axVec3(0, 0, 1000), 0.1f)) << b->GetLinearVelocity().ToString();
	b->SetMaster(nullptr);
	b->SaveState();
	b->Translate(axVec3(8, 0, 0));
	b->SetPushed(0);
	EXPECT_EQ(b->GetPushedLinearVelocity(), axVec3::origin);
	b->SetPushed(16);
	EXPECT_TRUE(b->GetPushedLinearVelocity().Compare(axVec3(500, 0, 0), 0.01f));
	EXPECT_EQ(b->GetPushedAngularVelocity(), axVec3::origin);
}

}
