// Routes and walk paths over the slice's compiled navigation.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "game/aas/AASLocal.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"

namespace {

std::string ReadFile(const char *path) {
	std::ifstream in(path, std::ios::binary);
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

// The slice's navigation as the build compiled it: room A (areas of one
// cluster) and room B with its steps and ledge (the other), joined by the
// doorway's portal area.
class AASSliceTest : public testing::Test {
protected:
	void SetUp() override {
		const std::string text = ReadFile(SLICE_AAS48);
		ASSERT_FALSE(text.empty()) << SLICE_AAS48;
		files.AddFile("maps/slice.aas48", text);
		ASSERT_TRUE(aas.Init("maps/slice.aas48", 0));
		start = aas.PointReachableAreaNum(startPos, aas.DefaultSearchBounds(), AREA_REACHABLE_WALK);
		ledge = aas.PointAreaNum(ledgePos);
	}
	int Route(int from, const axVec3 &origin, int to, int flags, axReachability **reach = nullptr) const {
		int travelTime = 0;
		axReachability *first = nullptr;
		const bool found = aas.RouteToGoalArea(from, origin, to, flags, travelTime, &first);
		if (reach) {
			*reach = first;
		}
		return found ? travelTime : -1;
	}

	axCommonRecording common;
	axMemoryFileSystem files;
	axAASLocal aas;
	const axVec3 startPos = axVec3(64, 160, 1);
	const axVec3 ledgePos = axVec3(876, 420, 65);
	const axBounds doorway = axBounds(axVec3(512, 224, 0), axVec3(528, 288, 128));
	int start = 0;
	int ledge = 0;
};

TEST_F(AASSliceTest, TheRouteToTheLedgeRunsThroughTheDoorway) {
	ASSERT_NE(start, 0);
	ASSERT_TRUE(aas.AreaFlags(ledge) & AREA_LEDGE);
	const int time = Route(start, startPos, ledge, TFL_WALK_MASK);
	ASSERT_GT(time, 0);
	// Follow the route link by link: it crosses the doorway's portal area.
	const int door = aas.PointAreaNum(axVec3(520, 256, 1));
	ASSERT_EQ(aas.AreaFlags(door) & AREA_REACHABLE_WALK, AREA_REACHABLE_WALK);
	bool throughDoorway = false;
	int area = start;
	axVec3 origin = startPos;
	for (int i = 0; i < 32 && area != ledge; i++) {
		axReachability *reach = nullptr;
		ASSERT_GT(Route(area, origin, ledge, TFL_WALK_MASK, &reach), 0);
		ASSERT_NE(reach, nullptr);
		area = reach->toAreaNum;
		origin = reach->end;
		throughDoorway |= area == door;
	}
	EXPECT_EQ(area, ledge);
	EXPECT_TRUE(throughDoorway);
	EXPECT_GT(aas.TravelTimeToGoalArea(start, startPos, ledge, TFL_WALK_MASK), 0);
}

TEST_F(AASSliceTest, AClosedDoorwayCutsTheRouteUntilItOpens) {
	const int time = Route(start, startPos, ledge, TFL_WALK_MASK);
	ASSERT_GT(time, 0);
	EXPECT_TRUE(aas.SetAreaState(doorway, AREACONTENTS_CLUSTERPORTAL | AREACONTENTS_OBSTACLE, true));
	EXPECT_EQ(aas.NumCaches(ROUTECACHE_AREA), 0);
	EXPECT_EQ(aas.NumCaches(ROUTECACHE_PORTAL), 0);
	EXPECT_EQ(Route(start, startPos, ledge, TFL_WALK_MASK), -1);
	// The closed area is no one's reachable area.
	const int door = aas.PointAreaNum(axVec3(520, 256, 1));
	EXPECT_NE(aas.PointReachableAreaNum(axVec3(520, 256, 1), aas.DefaultSearchBounds(), AREA_REACHABLE_WALK), door);
	EXPECT_TRUE(aas.SetAreaState(doorway, AREACONTENTS_CLUSTERPORTAL | AREACONTENTS_OBSTACLE, false));
	EXPECT_EQ(Route(start, startPos, ledge, TFL_WALK_MASK), time);
}

TEST_F(AASSliceTest, AWalkPathHeadsForTheFirstCorner) {
	aasPath_t path;
	ASSERT_TRUE(aas.WalkPathToGoal(path, start, startPos, ledge, aas.AreaCenter(ledge), TFL_WALK_MASK));
	EXPECT_NE(path.moveGoal, startPos);
	EXPECT_NE(path.moveAreaNum, 0);
	// The pillar stands between the start and the doorway: not straight there.
	EXPECT_NE(path.moveAreaNum, ledge);
	int edges[256];
	const int numEdges = aas.GetWallEdges(start, axBounds(startPos - axVec3(256, 256, 256),
		startPos + axVec3(256, 256, 256)), TRAVEL_WALK, edges, 256);
	EXPECT_GT(numEdges, 0);
	aas.SortWallEdges(edges, numEdges);
	// Sorted chains join end to start.
	int joins = 0;
	for (int i = 0; i + 1 < numEdges; i++) {
		int a[2];
		int b[2];
		aas.GetEdgeVertexNumbers(edges[i], a);
		aas.GetEdgeVertexNumbers(edges[i + 1], b);
		joins += a[1] == b[0];
	}
	EXPECT_GT(joins, 0);
}

// Round the pillar the walk follows the route as far as a straight line
// holds, then stops at the last 8-unit sample of the next leg that is
// still walkable from the start: a step further is not.
TEST_F(AASSliceTest, AWalkRoundACornerStopsAtTheLastWalkableSample) {
	aasPath_t path;
	ASSERT_TRUE(aas.WalkPathToGoal(path, start, startPos, ledge, aas.AreaCenter(ledge), TFL_WALK_MASK));
	axVec3 endPos;
	int endArea;
	ASSERT_TRUE(aas.WalkPathValid(start, startPos, 0, path.moveGoal, TFL_WALK_MASK, endPos, endArea));
	// The leg that was cut: from the last link end reached in a straight
	// line to the start of the first link that is not.
	int area = start;
	axVec3 from = startPos;
	axVec3 legEnd;
	for (int i = 0; i < 10; i++) {
		axReachability *reach = nullptr;
		ASSERT_GT(Route(area, from, ledge, TFL_WALK_MASK, &reach), 0);
		if (area != start && !aas.WalkPathValid(start, startPos, 0, reach->start, TFL_WALK_MASK, endPos, endArea)) {
			legEnd = reach->start;
			break;
		}
		ASSERT_EQ(reach->travelType, TRAVEL_WALK);
		ASSERT_TRUE(aas.WalkPathValid(start, startPos, 0, reach->end, TFL_WALK_MASK, endPos, endArea));
		area = reach->toAreaNum;
		from = reach->end;
		ASSERT_NE(area, ledge);
	}
	ASSERT_NE(legEnd, axVec3());
	const axVec3 leg = legEnd - from;
	const int numSteps = static_cast<int>(leg.Length() / 8.0f) + 1;
	const float along = (path.moveGoal - from) * leg / leg.LengthSqr();
	const int step = static_cast<int>(std::lround(along * numSteps));
	EXPECT_TRUE(path.moveGoal.Compare(from + leg * (static_cast<float>(step) / numSteps), 0.01f));
	// Part of the leg is walked: the corner is cut.
	EXPECT_GT(step, 0);
	ASSERT_LT(step + 1, numSteps);
	const axVec3 next = from + leg * (static_cast<float>(step + 1) / numSteps);
	EXPECT_FALSE(aas.WalkPathValid(start, startPos, 0, next, TFL_WALK_MASK, endPos, endArea));
}

} // namespace
