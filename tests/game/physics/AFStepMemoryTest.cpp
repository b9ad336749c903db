// Steady steps of figures that allocate no memory.
#include "game/physics/AFConstraint_Fixed.h"
#include "game/physics/AFConstraint_Slider.h"
#include "game/physics/AFConstraint_Spring.h"
#include "game/physics/AFConstraint_Suspension.h"
#include "lib/core/WorkMemory.h"
#include "tests/game/physics/AFTest.h"
#include "tests/support/CountingAllocator.h"

namespace {

class AFStepMemoryTest : public axAFTest {
protected:
	void SetUp() override {
		axAFTest::SetUp();
		LoadRoom();
	}
	void TearDown() override {
		axWorkMemory::SetStackLimit(axWorkMemory::DEFAULT_STACK_LIMIT);
		axAFTest::TearDown();
	}
};

int Contacts(const axPhysics_AF *af) {
	axAFConstraint_Contact *contacts[16];
	int n = 0;
	for (int i = 0; i < af->GetNumBodies(); i++) {
		n += af->GetBodyContactConstraints(i, contacts, 16);
	}
	return n;
}

// A chain lying on the floor keeps its contacts, limits and friction rows
// every step; once it has settled (and the collision manager has made its
// sweeps, once per program) a step takes no memory, with the bounded step's
// arrays on the stack or in the buffer the figure keeps.
TEST_F(AFStepMemoryTest, SteadyStepsAllocateNothing) {
	const int limits[] = { axWorkMemory::DEFAULT_STACK_LIMIT, 1024, 0 };
	for (int pass = 0; pass < 3; pass++) {
		axWorkMemory::SetStackLimit(limits[pass]);
		axPhysics_AF *af = Chain(24.0f, 1 + pass);
		af->SetComeToRest(false);
		Run(af, 300);
		ASSERT_GT(Contacts(af), 0) << "stack limit " << limits[pass];
		axCountingAllocator counting;
		Run(af, 60);
		EXPECT_GT(Contacts(af), 0);
		EXPECT_EQ(counting.Allocs(), 0) << "stack limit " << limits[pass];
		EXPECT_EQ(counting.News(), 0) << "stack limit " << limits[pass];
	}
}

// A chassis on four wheels with a weld, a slider and a spring that swings
// past its length now and then: its rows come and go, and once every size
// has been reached a step takes no memory.
TEST_F(AFStepMemoryTest, WheelsWeldsSlidersAndSpringsStepWithoutMemory) {
	axPhysics_AF *af = Figure();
	axAFBody *chassis = Box("chassis", axVec3(16, 8, 4), axVec3(0, 0, 20));
	axAFBody *roof = Box("roof", axVec3(8, 6, 2), axVec3(0, 0, 26));
	axAFBody *mast = Box("mast", axVec3(1, 1, 6), axVec3(10, 0, 32));
	axAFBody *bob = Box("bob", axVec3(2, 2, 2), axVec3(-10, 0, 40));
	for (axAFBody *b : { chassis, roof, mast, bob }) {
		af->AddBody(b);
	}
	af->AddConstraint(new axAFConstraint_Fixed("roof", roof, chassis));
	auto *slider = new axAFConstraint_Slider("mast", mast, chassis);
	slider->SetAxis(axVec3(0, 0, 1));
	af->AddConstraint(slider);
	auto *spring = new axAFConstraint_Spring("bob", bob, roof);
	spring->SetAnchor(bob->current->origin, axVec3(-4, 0, 28));
	spring->SetSpring(20.0f, 1.0f, 0.0f, 4.0f);
	spring->SetLimit(2.0f, 14.0f);
	af->AddConstraint(spring);
	axTraceModel trm;
	trm.SetupBox(axBounds(axVec3(-2, -2, -2), axVec3(2, 2, 2)));
	axClipModel wheel(trm);
	for (const axVec3 &at : { axVec3(12, 6, -10), axVec3(12, -6, -10), axVec3(-12, 6, -10), axVec3(-12, -6, -10) }) {
		auto *s = new axAFConstraint_Suspension;
		s->Setup(axStr::FormatRotating("wheel%d", af->GetNumConstraints()), chassis, chassis->current->origin + at,
			chassis->current->axis, &wheel);
		s->SetSuspension(2.0f, 12.0f, 2000.0f, 500.0f, 0.5f);
		s->EnableMotor(at.y > 0.0f);
		s->SetMotorForce(100.0f);
		af->AddConstraint(s);
	}
	af->SetComeToRest(false);
	Wake(af);
	bob->current->spatialVelocity = axVec6(0, 300, 0, 0, 0, 0);
	Run(af, 300);
	axCountingAllocator counting;
	Run(af, 60);
	EXPECT_EQ(counting.Allocs(), 0);
	EXPECT_EQ(counting.News(), 0);
	figures.clear();
}

}
