// A walk or flight whose route turns back: routes through cluster portals leave out
// the way from the walker to the area's first link, routes inside a cluster
// count it, so two neighbouring areas can each send the walk to the other.

#include "framework/services/GameEdit.h"
#include "framework/aas/AASFileLocal.h"
#include "game/aas/AASLocal.h"
#include "tests/tools/aas/AasTest.h"

namespace {

// A room 640 x 480 whose west wall opens by two cluster-portal doorways
// (y 96-160 and 224-288) into a corridor behind it, the second cluster. In
// the room's west end a divider and short walls make a goal room round the
// first doorway (open to the east at y 112-176) and a pocket round the
// second (open at y 192-256). Every material is solid but the portals', so
// the portal doorways need the material parser: host build only.
class AasWalkLoopTest : public axAasTest {
protected:
	void SetUp() override {
		axAasTest::SetUp();
		axMapEntity *world = NewMapEntity("worldspawn");
		AddBoxRoom(world, axBounds(axVec3(-96, 0, 0), axVec3(640, 480, 256)), 16, AAS_WALL);
		AddBoxBrush(world, axBounds(axVec3(-16, 0, 0), axVec3(0, 96, 256)), AAS_WALL);
		AddBoxBrush(world, axBounds(axVec3(-16, 160, 0), axVec3(0, 224, 256)), AAS_WALL);
		AddBoxBrush(world, axBounds(axVec3(-16, 288, 0), axVec3(0, 480, 256)), AAS_WALL);
		for (const float y : {96.0f, 224.0f}) {
			AddBoxBrush(world, axBounds(axVec3(-16, y, 128), axVec3(0, y + 64, 256)), AAS_WALL);
			AddBoxBrush(world, axBounds(axVec3(-16, y, 0), axVec3(0, y + 64, 128)), "textures/editor/areaportal");
		}
		AddBoxBrush(world, axBounds(axVec3(0, 176, 0), axVec3(176, 192, 256)), AAS_WALL);
		AddBoxBrush(world, axBounds(axVec3(0, 320, 0), axVec3(176, 336, 256)), AAS_WALL);
		AddBoxBrush(world, axBounds(axVec3(160, 0, 0), axVec3(176, 112, 256)), AAS_WALL);
		AddBoxBrush(world, axBounds(axVec3(160, 256, 0), axVec3(176, 320, 256)), AAS_WALL);
		WriteLevel(world, "300 300 0", "maps/loop");
		settings.FromDict("aas48", gameEdit->FindEntityDefDict("aas48", false));
		ASSERT_TRUE(build.Build("maps/loop", &settings));
		ASSERT_TRUE(aas.Init("maps/loop.aas48", 0));
		goal = aas.PointAreaNum(axVec3(64, 64, 1));
		ASSERT_NE(goal, 0);
	}
	// The first link of the route from the area at the point.
	axReachability *First(int area, const axVec3 &origin) const {
		int time = 0;
		axReachability *reach = nullptr;
		EXPECT_TRUE(aas.RouteToGoalArea(area, origin, goal, TFL_WALK_MASK, time, &reach));
		return reach;
	}

	axAASSettings settings;
	axAASBuild build;
	axAASLocal aas;
	int goal = 0;
};

TEST_F(AasWalkLoopTest, AWalkOrFlightSentBackWhereItCameFromWarnsOfALocalMinimum) {
	// Two clusters joined by the two portals.
	ASSERT_EQ(build.GetFile()->portals.Num(), 3);
	ASSERT_EQ(build.GetFile()->clusters.Num(), 3);
	// From the room's north side, far from the goal room's opening, the way
	// through the pocket's portal and the corridor is the shorter: the route
	// steps into the strip before the openings. Entering the strip right
	// beside the room, the route inside the cluster wins and turns back.
	const axVec3 origin(240, 456, 1);
	const int area = aas.PointAreaNum(origin);
	ASSERT_NE(area, 0);
	const axReachability *out = First(area, origin);
	ASSERT_NE(out, nullptr);
	const int strip = out->toAreaNum;
	const axReachability *back = First(strip, out->end);
	ASSERT_NE(back, nullptr);
	EXPECT_EQ(back->toAreaNum, area);

	common->Clear();
	aasPath_t path;
	EXPECT_TRUE(aas.WalkPathToGoal(path, area, origin, goal, aas.AreaCenter(goal), TFL_WALK_MASK));
	ASSERT_EQ(common->warnings.size(), 1u);
	EXPECT_EQ(common->warnings[0], axStr::FormatRotating(
		"axAASLocal::WalkPathToGoal: local routing minimum going from area %d to area %d", area, goal));
	EXPECT_EQ(path.type, PATH_WALK);
	EXPECT_EQ(path.moveGoal, back->end);
	EXPECT_EQ(path.moveAreaNum, area);
	// Asked again, the stored answer warns as the search did.
	common->Clear();
	aasPath_t again;
	EXPECT_TRUE(aas.WalkPathToGoal(again, area, origin, goal, aas.AreaCenter(goal), TFL_WALK_MASK));
	EXPECT_EQ(common->warnings.size(), 1u);
	EXPECT_EQ(again.moveGoal, back->end);
	// A flyer sent along the same links turns back the same way.
	common->Clear();
	EXPECT_TRUE(aas.FlyPathToGoal(path, area, origin, goal, aas.AreaCenter(goal), TFL_WALK_MASK));
	ASSERT_EQ(common->warnings.size(), 1u);
	EXPECT_EQ(common->warnings[0], axStr::FormatRotating(
		"axAASLocal::FlyPathToGoal: local routing minimum going from area %d to area %d", area, goal));
	EXPECT_EQ(path.moveGoal, back->end);
	EXPECT_EQ(path.moveAreaNum, area);

	// From beside the goal room's opening the route goes straight in.
	const axVec3 near(240, 144, 1);
	common->Clear();
	EXPECT_TRUE(aas.WalkPathToGoal(path, aas.PointAreaNum(near), near, goal, aas.AreaCenter(goal), TFL_WALK_MASK));
	EXPECT_TRUE(common->warnings.empty());
	EXPECT_EQ(path.moveAreaNum, goal);
}

} // namespace
