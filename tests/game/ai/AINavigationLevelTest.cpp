// Predictions and area tests on a level whose navigation the compiler built
// from the same brushes the clip world holds.

#include <gtest/gtest.h>

#include <string>

#include "game/ai/AASLocal.h"
#include "game/ai/AI.h"
#include "tests/game/physics/PhysicsTest.h"
#include "tools/aas/AASBuild.h"

namespace {

// A room 1024 x 512 x 256: from x 128 four steps of 16, 32 deep, climb along
// +x to a platform 64 high over x 256-512, y 0-256, that drops to the floor
// at x 512. The human type's navigation (step height 18) from the player
// start at (64 64 0).
class AINavigationLevelTest : public axPhysicsTest {
protected:
	void SetUp() override {
		axPhysicsTest::SetUp();
		axMapFile source;
		axMapEntity *world = NewMapEntity("worldspawn");
		AddBoxRoom(world, axBounds(axVec3(0, 0, 0), axVec3(1024, 512, 256)), 16, "textures/wall");
		for (int step = 0; step < 4; step++) {
			const float x = 128.0f + 32.0f * static_cast<float>(step);
			AddBoxBrush(world, axBounds(axVec3(x, 0, 0), axVec3(x + 32, 256, 16.0f * static_cast<float>(step + 1))),
				"textures/wall");
		}
		AddBoxBrush(world, axBounds(axVec3(256, 0, 0), axVec3(512, 256, 64)), "textures/wall");
		source.AddEntity(world);
		axMapEntity *start = NewMapEntity("info_player_start");
		start->epairs.Set("origin", "64 64 0");
		source.AddEntity(start);
		LoadLevel(source, "maps/steps");

		settings.fileExtension = "aas48";
		settings.playerFlood = true;
		settings.maxStepHeight = 18;
		axAASBuild build;
		ASSERT_TRUE(build.Build("maps/steps", &settings));
		ASSERT_TRUE(aas.Init("maps/steps.aas48", 0));
		walker = Spawn<axEntity>(1, "walker");
		GiveBox(walker, axBounds(axVec3(-16, -16, 0), axVec3(16, 16, 64)), axVec3(64, 64, 1), CONTENTS_BODY);
	}

	axAASSettings settings;
	axAASLocal aas;
	axEntity *walker = nullptr;
};

TEST_F(AINavigationLevelTest, TheWalkClimbsTheStepsItsNavigationAllows) {
	axPredictedPath path;
	// 200 units a second from x 64: a step of 16 climbed per frame of 100
	// ms once at the stair, up the four onto the platform, nothing blocking.
	struct climbCase_t {
		int time;
		float height;
	};
	const climbCase_t climbs[] = {{200, 0}, {300, 32}, {400, 48}, {500, 64}, {1000, 64}};
	for (const climbCase_t &c : climbs) {
		EXPECT_FALSE(
			axAI::PredictPath(walker, &aas, axVec3(64, 64, 1), axVec3(200, 0, 0), c.time, 100, SE_BLOCKED, path));
		EXPECT_EQ(path.endEvent, 0) << c.time;
		EXPECT_NEAR(path.endPos.z, c.height, 0.5f) << c.time;
	}
	EXPECT_GT(path.endPos.x, 256.0f);
	// Without navigation the step height is 14 and the first step blocks.
	EXPECT_TRUE(axAI::PredictPath(walker, nullptr, axVec3(64, 64, 1), axVec3(200, 0, 0), 1000, 100, SE_BLOCKED, path));
	EXPECT_EQ(path.endEvent, SE_BLOCKED);
	EXPECT_NEAR(path.endPos.x, 112.0f, 0.5f);
}

TEST_F(AINavigationLevelTest, TheWalkStopsWhereItEntersTheLedgeArea) {
	const axVec3 onPlatform(320, 128, 65);
	const int platform = aas.PointAreaNum(onPlatform);
	ASSERT_NE(platform, 0);
	EXPECT_EQ(aas.AreaFlags(platform) & AREA_LEDGE, 0);
	axPredictedPath path;
	ASSERT_TRUE(axAI::PredictPath(walker, &aas, onPlatform, axVec3(400, 0, 0), 1000, 100, SE_ENTER_LEDGE_AREA, path));
	EXPECT_EQ(path.endEvent, SE_ENTER_LEDGE_AREA);
	EXPECT_GT(path.endPos.x, onPlatform.x);
	EXPECT_LT(path.endPos.x, 512.0f);
	EXPECT_NEAR(path.endPos.z, 64.0f, 0.5f);
	EXPECT_EQ(path.blockingEntity, gameLocal.world);
	// Just past the stop the area is the ledge's.
	EXPECT_NE(aas.AreaFlags(aas.PointAreaNum(path.endPos + axVec3(1, 0, 0))) & AREA_LEDGE, 0);
	// Not asked for, the ledge does not stop the walk: it goes over the drop.
	EXPECT_FALSE(axAI::PredictPath(walker, &aas, onPlatform, axVec3(400, 0, 0), 1000, 100, 0, path));
	EXPECT_GT(path.endPos.x, 512.0f);
}

} // namespace
