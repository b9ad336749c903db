// Walk and fly paths, nearest goals and the stored path answers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "game/aas/AASLocal.h"
#include "lib/math/Random.h"
#include "tests/game/aas/GraphAAS.h"
#include "tests/game/aas/TwoRoomAAS.h"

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

// A path asked again is the stored answer only while nothing of the
// navigation changed: each door, obstacle and reload gives the new one.
TEST_F(AASPathsTest, AStoredPathGoesWithEveryChangeOfTheNavigation) {
	const auto ask = [this](bool fly, int goalArea, const axVec3 &goal, aasPath_t &path) {
		return fly ? aas.FlyPathToGoal(path, 1, roomA, goalArea, goal, TFL_WALK_MASK)
				   : aas.WalkPathToGoal(path, 1, roomA, goalArea, goal, TFL_WALK_MASK);
	};
	const axBounds doorway(axVec3(66, 8, 8), axVec3(78, 56, 56));
	const axBounds onTheDoorway(axVec3(66, 30, 0), axVec3(78, 34, 10));
	const struct {
		const char *change;
		std::function<void()> close;
		std::function<void()> open;
	} changes[] = {
		{"door", [&] { aas.SetAreaState(doorway, AREACONTENTS_CLUSTERPORTAL | AREACONTENTS_OBSTACLE, true); },
			[&] { aas.SetAreaState(doorway, AREACONTENTS_CLUSTERPORTAL | AREACONTENTS_OBSTACLE, false); }},
		{"obstacle", [&] { aas.AddObstacle(onTheDoorway); }, [&] { aas.RemoveAllObstacles(); }},
	};
	for (const bool fly : {false, true}) {
		for (const auto &c : changes) {
			SCOPED_TRACE(std::string(c.change) + (fly ? " flying" : " walking"));
			aasPath_t open;
			ASSERT_TRUE(ask(fly, 3, roomB, open));
			ASSERT_EQ(open.moveGoal, roomB);
			const uint32_t before = aas.NavigationChanges();
			c.close();
			EXPECT_NE(aas.NavigationChanges(), before);
			aasPath_t shut;
			EXPECT_FALSE(ask(fly, 3, roomB, shut));
			EXPECT_EQ(shut.moveGoal, roomA);
			// Asked again while shut: the same answer.
			EXPECT_FALSE(ask(fly, 3, roomB, shut));
			EXPECT_EQ(shut.moveGoal, roomA);
			c.open();
			aasPath_t again;
			EXPECT_TRUE(ask(fly, 3, roomB, again));
			EXPECT_EQ(again.moveGoal, open.moveGoal);
			EXPECT_EQ(again.moveAreaNum, open.moveAreaNum);
		}
	}
	// The same points with another goal area, other flags or a point a bit
	// apart are other questions.
	aasPath_t path;
	EXPECT_TRUE(aas.WalkPathToGoal(path, 1, roomA, 3, roomB, TFL_WALK_MASK));
	EXPECT_FALSE(aas.WalkPathToGoal(path, 1, roomA, 3, roomB, TRAVEL_FLY));
	const axVec3 apart(roomB.x, std::nextafter(roomB.y, 100.0f), roomB.z);
	EXPECT_TRUE(aas.WalkPathToGoal(path, 1, roomA, 3, apart, TFL_WALK_MASK));
	EXPECT_EQ(path.moveGoal, apart);
	// An area outside the file is refused with the routing's message each
	// time it is asked.
	common->Clear();
	EXPECT_FALSE(aas.WalkPathToGoal(path, 1, roomA, 4, roomB, TFL_WALK_MASK));
	EXPECT_FALSE(aas.WalkPathToGoal(path, 1, roomA, 4, roomB, TFL_WALK_MASK));
	EXPECT_EQ(common->printed, "RouteToGoalArea: goalAreaNum 4 out of range\n"
							   "RouteToGoalArea: goalAreaNum 4 out of range\n");
	// A file loaded anew starts a new count.
	const uint32_t loaded = aas.NavigationChanges();
	aas.Shutdown();
	ASSERT_TRUE(aas.Init(TWO_ROOM_NAME, TWO_ROOM_CRC));
	EXPECT_NE(aas.NavigationChanges(), loaded);
}

// Many more questions than the store holds, each asked twice at once and
// again after all the others: every answer as a navigation asked each
// question once gives it.
TEST_F(AASPathsTest, StoredPathsAnswerAsTheSearch) {
	axAASLocal fresh;
	ASSERT_TRUE(fresh.Init(TWO_ROOM_NAME, TWO_ROOM_CRC));
	struct asked_t {
		axVec3 origin;
		axVec3 goal;
		int goalArea;
		bool found;
		aasPath_t path;
	};
	std::vector<asked_t> asked;
	axRandom random(3);
	for (int i = 0; i < 2000; i++) {
		asked_t a;
		a.goalArea = 1 + 2 * (i % 2);
		const float x = a.goalArea == 1 ? 0.0f : 80.0f;
		a.origin = axVec3(random.RandomFloat() * 64.0f, random.RandomFloat() * 64.0f, 0.0f);
		a.goal = axVec3(x + random.RandomFloat() * 64.0f, random.RandomFloat() * 80.0f, 0.0f);
		a.found = fresh.WalkPathToGoal(a.path, 1, a.origin, a.goalArea, a.goal, TFL_WALK_MASK);
		asked.push_back(a);
	}
	const auto answersAsSearched = [this](const asked_t &a) {
		aasPath_t path;
		return aas.WalkPathToGoal(path, 1, a.origin, a.goalArea, a.goal, TFL_WALK_MASK) == a.found &&
			std::memcmp(&path, &a.path, sizeof(path)) == 0;
	};
	for (size_t i = 0; i < asked.size(); i++) {
		ASSERT_TRUE(answersAsSearched(asked[i])) << i;
		ASSERT_TRUE(answersAsSearched(asked[i])) << i;
	}
	for (size_t i = 0; i < asked.size(); i++) {
		ASSERT_TRUE(answersAsSearched(asked[i])) << i;
	}
}
} // namespace
