// The player's screen effects as the render system is asked to draw them:
// host build only, where the view draws through the render system.
#include "game/GameWorld.h"
#include "tests/game/entities/player/PlayerLevelTest.h"
#include "game/framework/GameCVars.h"
#include "tests/support/NullRenderWorld.h"
#include "tests/support/RecordingGui.h"
#include "tests/support/RecordingRenderSystem.h"

namespace {

class PlayerViewDrawTest : public axPlayerLevelTest {
protected:
	void SetUp() override {
		axPlayerLevelTest::SetUp();
		engineRenderer = renderSystem;
		renderSystem = &recorder;
	}
	void TearDown() override {
		renderSystem = engineRenderer;
		axPlayerLevelTest::TearDown();
	}
	// The full-screen pictures of one drawn frame, over a scene of nothing.
	std::vector<std::string> Draw() {
		recorder.calls.clear();
		axRenderWorld *levelWorld = gameLocal.gameRenderWorld;
		gameLocal.gameRenderWorld = &world;
		player->playerView.Draw(nullptr);
		gameLocal.gameRenderWorld = levelWorld;
		return recorder.Calls("pic 0 0 640 480");
	}

	axRecordingRenderSystem recorder;
	axNullRenderWorld world;
	axRenderSystem *engineRenderer = nullptr;
};

TEST_F(PlayerViewDrawTest, AFreshHitSeesDoubleAndBerserkSeesItsCaptureAndTint) {
	StartRoom();
	Frames(1);
	EXPECT_TRUE(Draw().empty());
	// A hit's double vision: the captured scene twice, shifted apart.
	axDict hit;
	hit.Set("dv_time", "500");
	player->playerView.ApplyDamageKick(axVec3(1, 0, 0), &hit);
	const std::vector<std::string> doubled = Draw();
	ASSERT_EQ(doubled.size(), 2u);
	EXPECT_EQ(doubled[0].rfind("pic 0 0 640 480 ", 0), 0u);
	EXPECT_NE(doubled[0], "pic 0 0 640 480 0 1 1 0");
	EXPECT_EQ(doubled[1].rfind("pic 0 0 640 480 0 1 ", 0), 0u);
	EXPECT_EQ(recorder.Calls("color 1 1 1 0.5").size(), 1u);
	// With the double vision over, berserk with 4 s left: the capture and
	// the tint at 0.4.
	RunUntil(player->playerView.DoubleVisionEnd());
	player->inventory.powerUpBits |= 1;
	player->inventory.powerUpEndTime[0] = gameLocal.time + 4000;
	const std::vector<std::string> berserk = Draw();
	// The tint drawn over the captured scene, then the capture.
	ASSERT_EQ(berserk.size(), 2u);
	EXPECT_EQ(berserk[0], "pic 0 0 640 480 0 0 1 1");
	EXPECT_EQ(berserk[1], "pic 0 0 640 480 0 1 1 0");
	EXPECT_EQ(recorder.Calls("color 1 1 1 0.4").size(), 1u);
	player->inventory.powerUpBits = 0;
}

TEST_F(PlayerViewDrawTest, AnInfluenceMaterialIsDrawnOverTheCapturedScene) {
	StartRoom();
	Frames(1);
	player->SetInfluenceView("textures/decals/tunnel", nullptr, 0.0f, nullptr);
	const std::vector<std::string> pictures = Draw();
	ASSERT_EQ(pictures.size(), 1u);
	EXPECT_EQ(pictures[0], "pic 0 0 640 480 0 0 1 1");
	EXPECT_EQ(recorder.Calls("color 1 1 1 1").size(), 1u);
	player->SetInfluenceView(nullptr, nullptr, 0.0f, nullptr);
}

// The test material covers the screen in third person as in first.
TEST_F(PlayerViewDrawTest, TheTestMaterialIsDrawnInThirdPersonToo) {
	StartRoom();
	Frames(1);
	g_testPostProcess.SetString("textures/decals/tunnel");
	for (const bool thirdPerson : {false, true}) {
		pm_thirdPerson.SetBool(thirdPerson);
		EXPECT_EQ(Draw().size(), 1u) << thirdPerson;
	}
	pm_thirdPerson.SetBool(false);
	g_testPostProcess.SetString("");
}

// The PDA drawn in place of the scene runs by the game's time, which no
// scene gives the frame: its video follows the game however fast the frames.
TEST_F(PlayerViewDrawTest, TheOpenPdaIsDrawnAtTheGamesTime) {
	StartRoom();
	RunUntil(5000);
	axRecordingGui pda;
	pda.draw = [this] { recorder.calls.push_back("pda"); };
	player->pdaGui = &pda;
	player->pdaOpen = true;
	Draw();
	const std::vector<std::string> drawn = {axStr::FormatRotating("time %d", gameLocal.time), "pda"};
	EXPECT_EQ(recorder.calls, drawn);
	EXPECT_EQ(pda.redraws, std::vector<int>{gameLocal.time});
	player->pdaOpen = false;
	player->pdaGui = nullptr;
}

// The low-health tunnel of a restored player, drawn as it was before the save.
TEST_F(PlayerViewDrawTest, ARestoredPlayersTunnelIsDrawnAsTheSavedOnes) {
	StartRoom();
	RunUntil(5000);
	player->health = 81;
	axDict hit;
	player->playerView.ApplyDamageKick(axVec3(1, 0, 0), &hit);
	RunUntil(8000);
	Frames(1);
	Draw();
	const std::vector<std::string> saved = recorder.Calls("color ");
	ASSERT_TRUE(Load(Save()));
	player = gameLocal.GetLocalPlayer();
	ASSERT_NE(player, nullptr);
	EXPECT_EQ(player->health, 81);
	Frames(1);
	Draw();
	EXPECT_EQ(recorder.Calls("color "), saved);
}

} // namespace
