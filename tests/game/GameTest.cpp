// The game tests' environment: start-up, and a clean state for every test.
#include "tests/game/GameTest.h"

#include "game/anim/AnimManager.h"
#include "game/framework/GameCVars.h"
#include "tests/game/anim/AnimTest.h"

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

// A variable a test's level set, whichever subsystem flags it, is back at
// its default for the next test, and the animations it read are gone.
TEST(GameTestFixture, TheNextTestStartsWithDefaultsAndAnEmptyAnimationCache) {
	struct probe_t : axGameTest {
		void TestBody() override {
			g_gravity.SetFloat(800.0f);
			r_aspectRatio.SetInteger(0);
			decls.AddFile("models/a/walk.md5anim", WriteMd5Anim(TestAnim(2, 24, 7, WavyValue)));
			ASSERT_NE(animManager.GetAnim("models/a/walk.md5anim"), nullptr);
		}
		void Run() {
			SetUp();
			TestBody();
			TearDown();
		}
	} probe;
	probe.Run();
	EXPECT_EQ(g_gravity.GetFloat(), 1066.0f);
	EXPECT_EQ(r_aspectRatio.GetInteger(), -1);
	EXPECT_EQ(animManager.NumJointNames(), 0);
	g_gravity.SetFloat(1066.0f);
	r_aspectRatio.SetInteger(-1);
	animManager.Shutdown();
}
