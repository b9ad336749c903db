// Predictions and area tests on a level whose navigation the compiler built
// from the same brushes the clip world holds.

#include <gtest/gtest.h>

#include "game/GameWorld.h"
#include "game/Pvs.h"
#include "game/aas/AASLocal.h"
#include "game/ai/AI.h"
#include "tests/game/physics/PhysicsTest.h"
#include "tests/support/CorridorWorld.h"
#include "tools/aas/AASBuild.h"

namespace {

// The clip world and the human type's navigation (step height 18) of one
// level, a player start seeding the flood.
class axNavigationLevelTest : public axPhysicsTest {
protected:
	// A world entity of the box room around the interior, walls 16 thick.
	static axMapEntity *Room(const axBounds &interior) {
		axMapEntity *world = NewMapEntity("worldspawn");
		AddBoxRoom(world, interior, 16, "textures/wall");
		return world;
	}
	void Compile(axMapEntity *world, const char *name, const char *startOrigin) {
		axMapFile source;
		source.AddEntity(world);
		AddPlayerStart(source, startOrigin);
		LoadLevel(source, name);
		settings.fileExtension = "aas48";
		settings.playerFlood = true;
		settings.maxStepHeight = 18;
		axAASBuild build;
		ASSERT_TRUE(build.Build(name, &settings));
		ASSERT_TRUE(aas.Init(axStr(name) + ".aas48", 0));
	}

	axAASSettings settings;
	axAASLocal aas;
};

// A room 1024 x 512 x 256: from x 128 four steps of 16, 32 deep, climb along
// +x to a platform 64 high over x 256-512, y 0-256, that drops to the floor
// at x 512.
class AINavigationLevelTest : public axNavigationLevelTest {
protected:
	void SetUp() override {
		axNavigationLevelTest::SetUp();
		axMapEntity *world = Room(axBounds(axVec3(0, 0, 0), axVec3(1024, 512, 256)));
		for (int step = 0; step < 4; step++) {
			const float x = 128.0f + 32.0f * static_cast<float>(step);
			AddBoxBrush(world, axBounds(axVec3(x, 0, 0), axVec3(x + 32, 256, 16.0f * static_cast<float>(step + 1))),
				"textures/wall");
		}
		AddBoxBrush(world, axBounds(axVec3(256, 0, 0), axVec3(512, 256, 64)), "textures/wall");
		Compile(world, "maps/steps", "64 64 0");
		walker = Spawn<axEntity>(1, "walker");
		GiveBox(walker, axBounds(axVec3(-16, -16, 0), axVec3(16, 16, 64)), axVec3(64, 64, 1), CONTENTS_BODY);
	}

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
			axAI::PredictPath(walker, &aas, axVec3(64, 64, 1), axVec3(200, 0, 0), c.time, 100, STOP_BLOCKED, path));
		EXPECT_EQ(path.endEvent, 0) << c.time;
		EXPECT_NEAR(path.endPos.z, c.height, 0.5f) << c.time;
	}
	EXPECT_GT(path.endPos.x, 256.0f);
	// Without navigation the step height is 14 and the first step blocks.
	EXPECT_TRUE(axAI::PredictPath(walker, nullptr, axVec3(64, 64, 1), axVec3(200, 0, 0), 1000, 100,
		STOP_BLOCKED, path));
	EXPECT_EQ(path.endEvent, STOP_BLOCKED);
	EXPECT_NEAR(path.endPos.x, 112.0f, 0.5f);
}

TEST_F(AINavigationLevelTest, TheWalkStopsWhereItEntersTheLedgeArea) {
	const axVec3 onPlatform(320, 128, 65);
	const int platform = aas.PointAreaNum(onPlatform);
	ASSERT_NE(platform, 0);
	EXPECT_EQ(aas.AreaFlags(platform) & AREA_LEDGE, 0);
	axPredictedPath path;
	ASSERT_TRUE(axAI::PredictPath(walker, &aas, onPlatform, axVec3(400, 0, 0), 1000, 100, STOP_ENTER_LEDGE_AREA, path));
	EXPECT_EQ(path.endEvent, STOP_ENTER_LEDGE_AREA);
	EXPECT_GT(path.endPos.x, onPlatform.x);
	EXPECT_LT(path.endPos.x, 512.0f);
	EXPECT_NEAR(path.endPos.z, 64.0f, 0.5f);
	EXPECT_EQ(path.blockingEntity, gameLocal.world);
	// Just past the stop the area is the ledge's.
	EXPECT_NE(aas.AreaFlags(aas.PointAreaNum(path.endPos + axVec3(1, 0, 0))) & AREA_LEDGE, 0);
	// A straight walk along the platform is valid; one off it, across the
	// ledge area and down the drop, is not.
	axVec3 end;
	int endArea = 0;
	EXPECT_TRUE(aas.WalkPathValid(platform, onPlatform, 0, axVec3(320, 32, 65), TFL_WALK_MASK, end, endArea));
	EXPECT_FALSE(aas.WalkPathValid(platform, onPlatform, 0, axVec3(640, 128, 1), TFL_WALK_MASK, end, endArea));
	// Not asked for, the ledge does not stop the walk: it goes over the drop.
	EXPECT_FALSE(axAI::PredictPath(walker, &aas, onPlatform, axVec3(400, 0, 0), 1000, 100, 0, path));
	EXPECT_GT(path.endPos.x, 512.0f);
}

// Four rooms in a row along x, 256 wide, behind walls 16 thick whose 64-wide
// doorways zigzag: by y 0-64, 448-512, 0-64. Render areas split the walls
// down the middle, with portals across the doorways, so no line of sight
// runs from the first room through all three doorways into the last.
class axZigzagWorld : public axPortalWorld {
public:
	axZigzagWorld() : axPortalWorld(4) {
		Join(0, 264, 0);
		Join(1, 520, 448);
		Join(2, 776, 0);
	}
	int PointInArea(const axVec3 &point) const override {
		int area = 0;
		while (area < 3 && point.x >= SPLITS[area]) {
			area++;
		}
		return area;
	}
	int BoundsInAreas(const axBounds &bounds, int *areas, int maxAreas) const override {
		int n = 0;
		for (int a = PointInArea(bounds[0]); a <= PointInArea(bounds[1]) && n < maxAreas; a++) {
			areas[n++] = a;
		}
		return n;
	}

private:
	static constexpr float SPLITS[3] = {264, 520, 776};
	void Join(int a, float x, float y) {
		axWinding w;
		w.AddPoint(axVec3(x, y, 0));
		w.AddPoint(axVec3(x, y, 256));
		w.AddPoint(axVec3(x, y + 64, 256));
		w.AddPoint(axVec3(x, y + 64, 0));
		AddFacingRecord(a, a + 1, w, axVec3(x - 8, y + 32, 128));
		AddFacingRecord(a + 1, a, w, axVec3(x + 8, y + 32, 128));
	}
};

class AICoverTest : public axNavigationLevelTest {
protected:
	void SetUp() override {
		axNavigationLevelTest::SetUp();
		axMapEntity *world = Room(axBounds(axVec3(0, 0, 0), axVec3(1040, 512, 256)));
		AddBoxBrush(world, axBounds(axVec3(256, 64, 0), axVec3(272, 512, 256)), "textures/wall");
		AddBoxBrush(world, axBounds(axVec3(512, 0, 0), axVec3(528, 448, 256)), "textures/wall");
		AddBoxBrush(world, axBounds(axVec3(768, 64, 0), axVec3(784, 512, 256)), "textures/wall");
		Compile(world, "maps/zigzag", "128 256 0");
		gameLocal.gameRenderWorld = &render;
		gameLocal.pvs.Init();
	}
	void TearDown() override {
		gameLocal.pvs.Shutdown();
		axNavigationLevelTest::TearDown();
	}
	int Area(const axVec3 &point) const { return aas.PointAreaNum(point); }

	axZigzagWorld render;
	const axVec3 hidePos = axVec3(128, 256, 0);
};

TEST_F(AICoverTest, CoverIsWhereNoPVSAreaOfTheHidePositionReaches) {
	// The last room lies outside the first one's set; the third does not.
	ASSERT_FALSE(gameLocal.pvs.AreaSees(0, 3));
	ASSERT_TRUE(gameLocal.pvs.AreaSees(0, 2));
	axAASFindCover cover(hidePos);
	struct areaCase_t {
		const char *name;
		axVec3 point;
		bool accepted;
	};
	const areaCase_t cases[] = {
		{"the hide position's own room", axVec3(200, 400, 1), false},
		{"round one corner, still in sight of the set", axVec3(640, 256, 1), false},
		{"the last room", axVec3(912, 256, 1), true},
	};
	for (const areaCase_t &c : cases) {
		const int area = Area(c.point);
		ASSERT_NE(area, 0) << c.name;
		EXPECT_EQ(cover.TestArea(&aas, area), c.accepted) << c.name;
	}
	// An area whose box around its centre reaches back across the split into
	// the third room is seen, though the walls hide the centre itself.
	const int doorway = Area(axVec3(776, 32, 1));
	ASSERT_NE(doorway, 0);
	const axVec3 centre = aas.AreaCenter(doorway);
	ASSERT_TRUE(centre.x >= 776 && centre.x - 16 < 776) << centre.ToString();
	EXPECT_FALSE(cover.TestArea(&aas, doorway));
}

TEST_F(AICoverTest, TheNearestCoverIsInTheLastRoom) {
	const axVec3 origin(200, 256, 1);
	axAASFindCover cover(hidePos);
	aasGoal_t goal;
	ASSERT_TRUE(aas.FindNearestGoal(goal, Area(origin), origin, hidePos, TFL_WALK_MASK, nullptr, 0, cover));
	EXPECT_EQ(goal.origin, aas.AreaCenter(goal.areaNum));
	EXPECT_GE(goal.origin.x - 16, 776.0f) << goal.origin.ToString();
	EXPECT_TRUE(cover.TestArea(&aas, goal.areaNum));
	// Hiding from the last room itself, its neighbour can no longer serve,
	// and the search starting in view of everything finds the first room.
	axAASFindCover fromLast(axVec3(912, 256, 0));
	const axVec3 inLast(912, 256, 1);
	ASSERT_TRUE(aas.FindNearestGoal(goal, Area(inLast), inLast, inLast, TFL_WALK_MASK, nullptr, 0, fromLast));
	EXPECT_LT(goal.origin.x + 16, 264.0f) << goal.origin.ToString();
}

} // namespace
