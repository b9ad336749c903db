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

}
