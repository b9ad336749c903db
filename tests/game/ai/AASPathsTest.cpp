#include <gtest/gtest.h>

#include <string>

#include "game/ai/AASLocal.h"
#include "tests/game/ai/GraphAAS.h"
#include "tests/game/ai/TwoRoomAAS.h"

namespace {

class AASPathsTest : public testing::Test, public axTwoRoomFile {
protected:
	void SetUp() override { ASSERT_TRUE(aas.Init(TWO_ROOM_NAME, TWO_ROOM_CRC)); }
	bool LoadText(axAASLocal &other, const std::string &text) {
		files.AddFile("maps/other.aas48", text);
		return other.Init("maps/other.aas48", 0);
	}

	axAASLocal aas;
	const axVec3 roomA = axVec3(32, 32, 0);
	const axVec3 roomB = axVec3(112, 32, 0);
};

// Accepts the areas of a set.
class axAcceptAreas : public axAASCallback {
public:
	explicit axAcceptAreas(std::initializer_list<int> areas) : areas(areas) {}
	bool TestArea(const axAAS *, int areaNum) override {
		tested.push_back(areaNum);
		return std::find(areas.begin(), areas.end(), areaNum) != areas.end();
	}
	std::vector<int> areas;
	std::vector<int> tested;
};

TEST_F(AASPathsTest, WalkPathsCutStraightToTheGoal) {
	aasPath_t path;
	// The same area: straight to the goal.
	EXPECT_TRUE(aas.WalkPathToGoal(path, 1, roomA, 1, axVec3(10, 10, 0), TFL_WALK_MASK));
	EXPECT_EQ(path.moveGoal, axVec3(10, 10, 0));
	EXPECT_EQ(path.type, PATH_WALK);
	// Through the portal into the other room along a free line.
	EXPECT_TRUE(aas.WalkPathToGoal(path, 1, roomA, 3, roomB, TFL_WALK_MASK));
	EXPECT_EQ(path.moveGoal, roomB);
	EXPECT_EQ(path.moveAreaNum, 3);
	EXPECT_EQ(path.type, PATH_WALK);
	EXPECT_EQ(path.reachability, nullptr);
	// No route: false, the path where the search left it.
	EXPECT_FALSE(aas.WalkPathToGoal(path, 1, roomA, 3, roomB, TRAVEL_FLY));
	EXPECT_EQ(path.moveGoal, roomA);
	axAASLocal none;
	EXPECT_TRUE(none.WalkPathToGoal(path, 1, roomA, 3, roomB, TFL_WALK_MASK));
	EXPECT_EQ(path.moveGoal, roomB);
}

TEST_F(AASPathsTest, ABarrierJumpIsTheNextMove) {
	axAASLocal jump;
	ASSERT_TRUE(LoadText(jump, Edited("2 2 (63 32 1) (65 32 1) 0 3", "16 2 (63 32 1) (65 32 1) 0 3")));
	aasPath_t path;
	EXPECT_TRUE(jump.WalkPathToGoal(path, 1, roomA, 3, roomB, TFL_WALK_MASK | TRAVEL_BARRIERJUMP));
	EXPECT_EQ(path.type, PATH_BARRIERJUMP);
	EXPECT_EQ(path.moveGoal, axVec3(63, 32, 1));
	EXPECT_EQ(path.secondaryGoal, axVec3(65, 32, 1));
	ASSERT_NE(path.reachability, nullptr);
	EXPECT_EQ(path.reachability->toAreaNum, 2);
}

TEST_F(AASPathsTest, WalkLinesStayOnTheFloor) {
	axVec3 end;
	int endArea = -1;
	EXPECT_TRUE(aas.WalkPathValid(1, roomA, 3, roomB, TFL_WALK_MASK, end, endArea));
	EXPECT_EQ(endArea, 3);
	// A ledge area in the way: no line across it.
	axAASLocal ledge;
	ASSERT_TRUE(LoadText(ledge, Edited("2 ( 96 4 6 6 -1 0 )", "2 ( 100 4 6 6 -1 0 )")));
	EXPECT_FALSE(ledge.WalkPathValid(1, roomA, 3, roomB, TFL_WALK_MASK, end, endArea));
	// Off the floor's side: no area goes on where the floor ends.
	EXPECT_FALSE(aas.WalkPathValid(1, roomA, 0, axVec3(32, 200, 0), TFL_WALK_MASK, end, endArea));
	EXPECT_EQ(end.y, 64.0f);
}

TEST_F(AASPathsTest, FlyPathsFollowFreeTraces) {
	aasPath_t path;
	const axVec3 high(32, 32, 32);
	const axVec3 highB(112, 32, 32);
	EXPECT_TRUE(aas.FlyPathToGoal(path, 1, high, 3, highB, TFL_WALK_MASK));
	EXPECT_EQ(path.moveGoal, highB);
	EXPECT_EQ(path.moveAreaNum, 3);
	axVec3 end;
	int endArea;
	EXPECT_TRUE(aas.FlyPathValid(1, high, 3, highB, TFL_WALK_MASK, end, endArea));
	EXPECT_EQ(endArea, 3);
	// Into the ground: blocked at the floor.
	EXPECT_FALSE(aas.FlyPathValid(1, high, 1, axVec3(32, 32, -32), TFL_WALK_MASK, end, endArea));
	EXPECT_NEAR(end.z, 0.0f, 0.2f);
}

TEST_F(AASPathsTest, TheNearestGoalAvoidsObstacles) {
	aasGoal_t goal;
	axAcceptAreas start({1});
	EXPECT_TRUE(aas.FindNearestGoal(goal, 1, roomA, roomB, TFL_WALK_MASK, nullptr, 0, start));
	EXPECT_EQ(goal.areaNum, 1);
	EXPECT_EQ(goal.origin, roomA);

	axAcceptAreas other({3});
	EXPECT_TRUE(aas.FindNearestGoal(goal, 1, roomA, roomB, TFL_WALK_MASK, nullptr, 0, other));
	EXPECT_EQ(goal.areaNum, 3);
	EXPECT_EQ(goal.origin, aas.AreaCenter(3));

	// A box on the doorway, grown by the traveller's box, cuts the links.
	aasObstacle_t obstacle;
	obstacle.absBounds = axBounds(axVec3(70, 30, 0), axVec3(74, 34, 8));
	axAcceptAreas blocked({3});
	EXPECT_FALSE(aas.FindNearestGoal(goal, 1, roomA, roomB, TFL_WALK_MASK, &obstacle, 1, blocked));
	EXPECT_EQ(obstacle.expAbsBounds, axBounds(axVec3(54, 14, -72), axVec3(90, 50, 8)));
	// Area 0 or none loaded: false, the goal the start.
	EXPECT_FALSE(aas.FindNearestGoal(goal, 0, roomA, roomB, TFL_WALK_MASK, nullptr, 0, other));
	EXPECT_EQ(goal.areaNum, 0);
}

// Areas without floors: no straight line is valid past the first link.
TEST_F(AASPathsTest, WithoutFloorsThePathStopsAtTheFirstLink) {
	std::vector<graphArea_t> areas(5);
	std::vector<graphLink_t> links = {
		{1, 2, axVec3(0, 0, 0), axVec3(10, 0, 0), 1},
		{2, 3, axVec3(10, 0, 0), axVec3(20, 0, 0), 1},
		{3, 4, axVec3(20, 0, 0), axVec3(30, 0, 0), 1},
		{4, 5, axVec3(30, 0, 0), axVec3(40, 0, 0), 1},
	};
	axAASLocal chain;
	ASSERT_TRUE(LoadText(chain, GraphAASText(areas, links)));
	aasPath_t path;
	EXPECT_TRUE(chain.WalkPathToGoal(path, 1, axVec3(0, 0, 0), 5, axVec3(40, 0, 0), TFL_WALK_MASK));
	EXPECT_EQ(path.moveAreaNum, 1);
	EXPECT_EQ(path.moveGoal, axVec3(0, 0, 0));
}

} // namespace
