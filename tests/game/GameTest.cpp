#include "tests/game/GameTest.h"

#include "game/framework/GameCVars.h"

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

// A variable a test's level set is back at its default for the next test.
TEST(GameTestFixture, TheNextTestStartsWithTheGameVariablesDefaults) {
	struct probe_t : axGameTest {
		void TestBody() override { g_gravity.SetFloat(800.0f); }
		void Run() {
			SetUp();
			TestBody();
			TearDown();
		}
	} probe;
	probe.Run();
	EXPECT_EQ(g_gravity.GetFloat(), 1066.0f);
	g_gravity.SetFloat(1066.0f);
}
