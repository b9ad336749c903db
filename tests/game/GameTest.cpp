#include "tests/game/GameTest.h"

namespace {

// Start-up as the common object runs it: both systems, then the variables
// that code declared.
class axGameEnvironment : public testing::Environment {
public:
	void SetUp() override {
		axLib::cvarSystem = cvarSystem;
		cmdSystem->Init();
		cvarSystem->Init();
		axCVar::RegisterPending();
	}
	void TearDown() override {
		cvarSystem->Shutdown();
		cmdSystem->Shutdown();
		axLib::cvarSystem = nullptr;
	}
};

testing::Environment *const environment = testing::AddGlobalTestEnvironment(new axGameEnvironment);

}
