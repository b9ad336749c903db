// The run-time navigation's queries, routes, caches and obstacles.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <queue>
#include <string>
#include <vector>

#include "game/GameLocal.h"
#include "framework/aas/AASFileLocal.h"
#include "game/aas/AASLocal.h"
#include "lib/math/Random.h"
#include "tests/game/aas/GraphAAS.h"
#include "tests/game/aas/TwoRoomAAS.h"

namespace {

// The two-room file: area 1 (cluster 1) and area 3 (cluster 2) joined by the
// portal area 2; walking from one room into the other takes 13.
class AASLocalTest : public testing::Test, public axTwoRoomFile {
protected:
	void SetUp() override { ASSERT_TRUE(aas.Init(TWO_ROOM_NAME, TWO_ROOM_CRC)); }
	// Loads an edited two-room file, or a graph file, into a second object.
	bool LoadText(axAASLocal &other, const std::string &text, const char *name = "maps/other.aas48") {
		files.AddFile(name, text);
		return other.Init(name, 0);
	}
	int Route(const axAAS &nav, int from, const axVec3 &origin, int to, int flags = TFL_WALK_MASK,
		axReachability **reachOut = nullptr) {
		int travelTime = -1;
		axReachability *reach = nullptr;
		const bool found = nav.RouteToGoalArea(from, origin, to, flags, travelTime, &reach);
		if (reachOut) {
			*reachOut = reach;
		}
		return found ? travelTime : -1;
	}

	axAASLocal aas;
	const axVec3 roomA = axVec3(32, 32, 0);
	const axVec3 roomB = axVec3(112, 32, 0);
};

TEST_F(AASLocalTest, InitKeepsTheSameFileAndReloadsAnother) {
	common->Clear();
	ASSERT_EQ(aas.AddObstacle(axBounds(axVec3(66, 30, 0), axVec3(78, 34, 10))), 0);
	EXPECT_EQ(Route(aas, 1, roomA, 3), -1);
	EXPECT_TRUE(aas.Init("MAPS/Two.AAS48", TWO_ROOM_CRC));
	EXPECT_EQ(common->printed, std::string("Keeping ") + TWO_ROOM_NAME + "\n");
	// The obstacle went with the keeping.
	EXPECT_EQ(Route(aas, 1, roomA, 3), 13);
	EXPECT_GT(aas.CacheMemory(), 0);

	common->Clear();
	files.AddFile(TWO_ROOM_NAME, Edited("1234", "99"));
	EXPECT_TRUE(aas.Init(TWO_ROOM_NAME, 99));
	EXPECT_EQ(common->printed.find("Keeping"), std::string::npos);
	EXPECT_EQ(aas.CacheMemory(), 0);

	common->Clear();
	EXPECT_FALSE(aas.Init("maps/none.aas48", 1));
	EXPECT_EQ(aas.GetSettings(), nullptr);
}

TEST_F(AASLocalTest, QueriesAnswerNeutrallyWithoutAFileOrOutsideTheLists) {
	axAASLocal none;
	const axAAS *cases[] = {&none, &aas};
	for (const axAAS *nav : cases) {
		for (int area : {0, -1, 4, 1 << 30}) {
			axVec3 p(5, 6, 7);
			nav->PushPointIntoAreaNum(area, p);
			EXPECT_EQ(p, axVec3(5, 6, 7));
			EXPECT_EQ(nav->AreaCenter(area), axVec3(0, 0, 0));
			EXPECT_EQ(nav->AreaFlags(area), 0);
			EXPECT_EQ(nav->AreaTravelFlags(area), 0);
			int edges[4];
			EXPECT_EQ(nav->GetWallEdges(area, axBounds(axVec3(-1000, -1000, -1000), axVec3(1000, 1000, 1000)),
						  TRAVEL_WALK, edges, 4),
				0);
		}
		for (int edge : {0, 29, -29, INT32_MIN}) {
			int verts[2] = {7, 7};
			nav->GetEdgeVertexNumbers(edge, verts);
			EXPECT_EQ(verts[0], 0);
			EXPECT_EQ(verts[1], 0);
		}
		EXPECT_EQ(nav->GetPlane(-1).Normal(), axVec3(0, 0, 0));
		EXPECT_EQ(nav->GetPlane(16).Normal(), axVec3(0, 0, 0));
	}
	EXPECT_EQ(none.PointAreaNum(roomA), 0);
	aasTrace_t trace;
	trace.fraction = 0.5f;
	EXPECT_TRUE(none.Trace(trace, roomA, roomB));
	EXPECT_EQ(trace.fraction, 0.0f);
	EXPECT_EQ(none.AddObstacle(axBounds(axVec3(0, 0, 0), axVec3(1, 1, 1))), -1);
	EXPECT_EQ(none.TravelTimeToGoalArea(1, roomA, 3, TFL_WALK_MASK), 0);
	EXPECT_FALSE(none.SetAreaState(axBounds(axVec3(0, 0, 0), axVec3(1, 1, 1)), 0xc, true));
	EXPECT_EQ(aas.AreaFlags(2), AREA_CROUCH | AREA_REACHABLE_WALK);
	EXPECT_EQ(aas.GetPlane(8).Normal(), axVec3(0, 0, 1));
}

TEST_F(AASLocalTest, PointLookupsAnswerAsTheFilesTreeWhenAskedAgain) {
	axAASFileLocal file;
	ASSERT_TRUE(file.Load(TWO_ROOM_NAME, TWO_ROOM_CRC));
	// A grid over both rooms and past them, finer than the kept answers,
	// with points on the node planes, signed zeros and non-finite values.
	std::vector<axVec3> points;
	for (int x = -8; x <= 200; x += 4) {
		for (int z = -8; z <= 24; z += 8) {
			points.emplace_back(static_cast<float>(x), 32.0f, static_cast<float>(z));
		}
	}
	const float inf = std::numeric_limits<float>::infinity();
	const float nan = std::numeric_limits<float>::quiet_NaN();
	for (const float v : {0.0f, -0.0f, 64.0f, 80.0f, inf, -inf, nan}) {
		points.emplace_back(v, 32.0f, 16.0f);
		points.emplace_back(72.0f, v, 16.0f);
		points.emplace_back(72.0f, 32.0f, v);
	}
	for (int round = 0; round < 3; round++) {
		for (int i = 0; i < 2000; i++) {
			const axVec3 &p = points[(round == 1 ? points.size() - 1 - i % points.size() : i) % points.size()];
			ASSERT_EQ(aas.PointAreaNum(p), file.PointAreaNum(p)) << p.ToString() << " round " << round;
			ASSERT_EQ(aas.PointReachableAreaNum(p, aas.DefaultSearchBounds(), AREA_REACHABLE_WALK),
				file.PointReachableAreaNum(p, aas.DefaultSearchBounds(), AREA_REACHABLE_WALK, TRAVEL_INVALID))
				<< p.ToString();
		}
	}
}

TEST_F(AASLocalTest, EdgesRunBackwardsForNegativeNumbers) {
	axVec3 a, b, c, d;
	aas.GetEdge(2, a, b);
	aas.GetEdge(-2, c, d);
	EXPECT_EQ(a, axVec3(0, 64, 0));
	EXPECT_EQ(b, axVec3(64, 64, 0));
	EXPECT_EQ(c, b);
	EXPECT_EQ(d, a);
}

TEST_F(AASLocalTest, WallEdgesLeaveOutLinkedAndSharedEdges) {
	const axBounds all(axVec3(-1000, -1000, -1000), axVec3(1000, 1000, 1000));
	int edges[16];
	// Area 1's floor: edges 1 to 4; edge 3 (x 64) is crossed by the walk
	// link to the portal area... by edge number 0, so every edge is a wall.
	const int n = aas.GetWallEdges(1, axBounds(axVec3(0, 0, 0), axVec3(1, 1, 1)), TRAVEL_WALK, edges, 16);
	EXPECT_EQ(std::vector<int>(edges, edges + n), (std::vector<int>{1, 2, 3, 4}));
	// The links lead into the other areas, whose floors add their edges.
	const int all3 = aas.GetWallEdges(1, all, TRAVEL_WALK, edges, 16);
	EXPECT_EQ(all3, 12);
	// A link of a travel type outside the flags leads nowhere.
	EXPECT_EQ(aas.GetWallEdges(1, all, TRAVEL_FLY, edges, 16), 4);
	// The limit stops the collection.
	EXPECT_EQ(aas.GetWallEdges(1, all, TRAVEL_WALK, edges, 3), 3);
}

TEST_F(AASLocalTest, WallEdgesSortIntoChains) {
	// Edges 13 (2-8), 14 (8-9) and 15 (9-3) are one chain; given shuffled
	// they come back in order.
	int edges[] = {15, 13, 14};
	aas.SortWallEdges(edges, 3);
	EXPECT_EQ(std::vector<int>(edges, edges + 3), (std::vector<int>{13, 14, 15}));
	// A reversed edge joins by its swapped vertices: -15 runs 3-9.
	int reversed[] = {-14, 4, -15};
	aas.SortWallEdges(reversed, 3);
	EXPECT_EQ(std::vector<int>(reversed, reversed + 3), (std::vector<int>{-15, -14, 4}));
}

TEST_F(AASLocalTest, RoutesAcrossThePortal) {
	struct routeCase_t {
		const char *name;
		int from;
		axVec3 origin;
		int to;
		int travelTime;
		int toArea;
		const char *printed;
	};
	const routeCase_t cases[] = {
		{"same area", 1, roomA, 1, 0, 0, ""},
		{"into the other room", 1, roomA, 3, 13, 2, ""},
		{"back", 3, roomB, 1, 13, 2, ""},
		// Into the portal area: through the portal (the link's time, 1 for
		// the goal, 1 at the portal and its largest time through, 4) beats
		// the way in the cluster, which adds the origin's way to the link.
		{"into the portal", 1, roomA, 2, 3 + 1 + 1 + 1 + 4, 2, ""},
		{"from the portal", 2, axVec3(72, 32, 0), 3, 5 + 2, 3, ""},
		{"area 0", 0, roomA, 3, -1, 0, "RouteToGoalArea: areaNum 0 out of range\n"},
		{"area count", 4, roomA, 3, -1, 0, "RouteToGoalArea: areaNum 4 out of range\n"},
		{"goal 0", 1, roomA, 0, -1, 0, "RouteToGoalArea: goalAreaNum 0 out of range\n"},
		{"goal count", 1, roomA, 4, -1, 0, "RouteToGoalArea: goalAreaNum 4 out of range\n"},
	};
	for (const routeCase_t &c : cases) {
		common->Clear();
		axReachability *reach = nullptr;
		EXPECT_EQ(Route(aas, c.from, c.origin, c.to, TFL_WALK_MASK, &reach), c.travelTime) << c.name;
		EXPECT_EQ(reach ? reach->toAreaNum : 0, c.toArea) << c.name;
		EXPECT_EQ(common->printed, c.printed) << c.name;
	}
	EXPECT_EQ(aas.TravelTimeToGoalArea(1, roomA, 3, TFL_WALK_MASK), 13);
	// No link of the flags: unreachable.
	EXPECT_EQ(aas.TravelTimeToGoalArea(1, roomA, 3, TRAVEL_FLY), 0);
}

TEST_F(AASLocalTest, TimesThroughAreas) {
	axAASLocal water;
	ASSERT_TRUE(LoadText(water, Edited("3 ( 65 0 12 6 2 0 )", "3 ( 65 2 12 6 2 0 )")));
	const axVec3 o(0, 0, 0);
	EXPECT_EQ(aas.TravelTimeThroughArea(1, o, axVec3(30, 0, 0)), 10);
	EXPECT_EQ(water.TravelTimeThroughArea(3, o, axVec3(30, 0, 0)), 20);
	EXPECT_EQ(aas.TravelTimeThroughArea(1, o, axVec3(0.5f, 0, 0)), 1);
	EXPECT_EQ(aas.TravelTimeThroughArea(1, o, o), 1);
}

TEST_F(AASLocalTest, ClosingThePortalDropsTheCachesAndReopeningRestoresTheRoute) {
	ASSERT_EQ(Route(aas, 1, roomA, 3), 13);
	ASSERT_GT(aas.NumCaches(ROUTECACHE_AREA), 0);
	ASSERT_GT(aas.NumCaches(ROUTECACHE_PORTAL), 0);
	const axBounds doorway(axVec3(66, 8, 8), axVec3(78, 56, 56));
	// Contents the portal area lacks: nothing met.
	EXPECT_FALSE(aas.SetAreaState(doorway, AREACONTENTS_WATER, true));
	EXPECT_TRUE(aas.SetAreaState(doorway, AREACONTENTS_CLUSTERPORTAL | AREACONTENTS_OBSTACLE, true));
	EXPECT_EQ(aas.NumCaches(ROUTECACHE_AREA), 0);
	EXPECT_EQ(aas.NumCaches(ROUTECACHE_PORTAL), 0);
	EXPECT_EQ(aas.CacheMemory(), 0);
	EXPECT_EQ(Route(aas, 1, roomA, 3), -1);
	EXPECT_EQ(aas.PointReachableAreaNum(axVec3(72, 32, 8), aas.DefaultSearchBounds(), AREA_REACHABLE_WALK) == 2,
		false);
	// Closing again still meets the area.
	EXPECT_TRUE(aas.SetAreaState(doorway, 0xc, true));
	EXPECT_TRUE(aas.SetAreaState(doorway, 0xc, false));
	EXPECT_EQ(Route(aas, 1, roomA, 3), 13);
}

TEST_F(AASLocalTest, ObstaclesDisableLinksUntilTheLastOneGoes) {
	const axBounds box(axVec3(66, 30, 0), axVec3(78, 34, 10));
	const int first = aas.AddObstacle(box);
	const int second = aas.AddObstacle(box);
	EXPECT_EQ(first, 0);
	EXPECT_EQ(second, 1);
	EXPECT_EQ(Route(aas, 1, roomA, 3), -1);
	// Unknown handles change nothing.
	aas.RemoveObstacle(-1);
	aas.RemoveObstacle(2);
	aas.RemoveObstacle(second);
	EXPECT_EQ(Route(aas, 1, roomA, 3), -1);
	aas.RemoveObstacle(first);
	EXPECT_EQ(Route(aas, 1, roomA, 3), 13);

	// One far away touches nothing of the route.
	aas.AddObstacle(axBounds(axVec3(1000, 1000, 1000), axVec3(1001, 1001, 1001)));
	EXPECT_EQ(Route(aas, 1, roomA, 3), 13);
	aas.AddObstacle(box);
	aas.RemoveAllObstacles();
	EXPECT_EQ(Route(aas, 1, roomA, 3), 13);
}

// The game's obstacles stand in every navigation type and go from all of
// them by the first one's handle; without a type there is nowhere to put one.
TEST_F(AASLocalTest, TheGamesObstaclesStandInEveryNavigationType) {
	const axBounds box(axVec3(66, 30, 0), axVec3(78, 34, 10));
	EXPECT_EQ(gameLocalObject.AddAASObstacle(box), -1);
	axAASLocal other;
	ASSERT_TRUE(LoadText(other, TWO_ROOM_AAS));
	gameLocal.aasList.Append(&aas);
	gameLocal.aasList.Append(&other);
	const int handle = gameLocalObject.AddAASObstacle(box);
	EXPECT_EQ(handle, 0);
	for (const axAAS *nav : {&aas, &other}) {
		EXPECT_EQ(Route(*nav, 1, roomA, 3), -1);
	}
	gameLocalObject.RemoveAASObstacle(handle);
	for (const axAAS *nav : {&aas, &other}) {
		EXPECT_EQ(Route(*nav, 1, roomA, 3), 13);
	}
	gameLocal.aasList.Clear();
}

TEST_F(AASLocalTest, ACacheCountsFortyEightBytesAndThreePerEntry) {
	EXPECT_EQ(axRouteCache(ROUTECACHE_AREA, 100, 1, 1, TFL_WALK_MASK).Accounted(), 348);
}

TEST_F(AASLocalTest, StatsReportTheFileAndTheCaches) {
	Route(aas, 1, roomA, 3);
	common->Clear();
	aas.Stats();
	const std::string &out = common->printed;
	EXPECT_EQ(out.compare(0, 16, "[maps/two.aas48]"), 0) << out;
	for (const char *line : {" areas\n", " max tree depth\n", " reachable areas\n", " reachabilities\n",
			 " KB max routing cache\n", "     2 area cache (0 KB)\n", "     1 portal cache (0 KB)\n",
			 "     3 total cache (0 KB)\n", "     8 area travel times (0 KB)\n", "     4 area cache entries (0 KB)\n",
			 "     4 portal cache entries (0 KB)\n"}) {
		EXPECT_NE(out.find(line), std::string::npos) << line << " in\n" << out;
	}
	axAASLocal none;
	common->Clear();
	none.Stats();
	EXPECT_EQ(common->printed, "");
}

// A chain of areas 1 - 2 - 3 along x, 90 apart, in one cluster.
std::vector<graphLink_t> ChainLinks() {
	return {
		{1, 2, axVec3(40, 0, 0), axVec3(50, 0, 0), 3},
		{2, 1, axVec3(50, 0, 0), axVec3(40, 0, 0), 3},
		{2, 3, axVec3(130, 0, 0), axVec3(140, 0, 0), 3},
		{3, 2, axVec3(140, 0, 0), axVec3(130, 0, 0), 3},
	};
}

TEST_F(AASLocalTest, ALedgeOnTheRouteCostsWalkersMore) {
	std::vector<graphArea_t> areas(3);
	axAASLocal plain;
	ASSERT_TRUE(LoadText(plain, GraphAASText(areas, ChainLinks()), "maps/plain.aas48"));
	areas[1].flags |= AREA_LEDGE;
	axAASLocal ledge;
	ASSERT_TRUE(LoadText(ledge, GraphAASText(areas, ChainLinks()), "maps/ledge.aas48"));
	const axVec3 origin(40, 0, 0);
	const int walk = Route(plain, 1, origin, 3);
	ASSERT_GT(walk, 0);
	EXPECT_EQ(Route(ledge, 1, origin, 3), walk + 250);
	EXPECT_EQ(Route(ledge, 1, origin, 3, TFL_FLY_MASK), walk);
}

TEST_F(AASLocalTest, TravelTimesStopAtTheLargestInsteadOfWrapping) {
	std::vector<graphArea_t> areas(3);
	std::vector<graphLink_t> links = ChainLinks();
	links[0].travelTime = 65000;
	links[2].travelTime = 65000;
	axAASLocal far;
	ASSERT_TRUE(LoadText(far, GraphAASText(areas, links)));
	EXPECT_EQ(Route(far, 1, axVec3(40, 0, 0), 3), 65535);
}

TEST_F(AASLocalTest, AnAreaWithMoreThanTheLinkLimitIsRefused) {
	std::vector<graphArea_t> areas(2);
	std::vector<graphLink_t> links;
	for (int i = 0; i < MAX_REACH_PER_AREA + 1; i++) {
		links.push_back({1, 2, axVec3(0, 0, 0), axVec3(1, 0, 0), 1});
	}
	axAASLocal crowded;
	common->Clear();
	EXPECT_FALSE(LoadText(crowded, GraphAASText(areas, links)));
	EXPECT_NE(common->printed.find("area 1 has 257 reachabilities"), std::string::npos) << common->printed;
	EXPECT_EQ(crowded.GetSettings(), nullptr);
	EXPECT_TRUE(common->errors.empty());
}

TEST_F(AASLocalTest, AGoalWithMoreThan256EnteringLinksIsFlooded) {
	// 300 areas each with one link into area 1, the goal: its flood reads a
	// through-time for every entering link.
	constexpr int numAreas = 301;
	std::vector<graphArea_t> areas(numAreas);
	std::vector<graphLink_t> links;
	for (int i = 2; i <= numAreas; i++) {
		links.push_back({i, 1, axVec3(static_cast<float>(i), 0, 0), axVec3(0, 0, 0), 5});
	}
	axAASLocal star;
	ASSERT_TRUE(LoadText(star, GraphAASText(areas, links)));
	for (int i = 2; i <= numAreas; i++) {
		ASSERT_EQ(Route(star, i, axVec3(static_cast<float>(i), 0, 0), 1), 5 + 1 + 1) << i;
	}
}

TEST_F(AASLocalTest, AnAreaOutsideEveryClusterHasNoRoutes) {
	axAASLocal outside;
	ASSERT_TRUE(LoadText(outside, Edited("3 ( 65 0 12 6 2 0 )", "3 ( 65 0 12 6 0 0 )")));
	EXPECT_EQ(Route(outside, 1, roomA, 3), -1);
	EXPECT_EQ(Route(outside, 3, roomB, 1), -1);
}

TEST_F(AASLocalTest, MemoryPastTheLimitDropsTheOldestCaches) {
	// 1000 areas in a line: every goal's cache counts 48 + 3000 bytes.
	constexpr int numAreas = 1000;
	std::vector<graphArea_t> areas(numAreas);
	std::vector<graphLink_t> links;
	for (int i = 1; i < numAreas; i++) {
		const axVec3 p(static_cast<float>(i) * 10.0f, 0, 0);
		links.push_back({i, i + 1, p, p, 1});
		links.push_back({i + 1, i, p, p, 1});
	}
	axAASLocal line;
	ASSERT_TRUE(LoadText(line, GraphAASText(areas, links)));
	int goal = 2;
	while (line.CacheMemory() <= MAX_ROUTECACHE_MEMORY) {
		ASSERT_GT(Route(line, 1, axVec3(10, 0, 0), goal++), 0);
	}
	const int before = line.NumCaches(ROUTECACHE_AREA);
	// The next query first drops down to the limit, then adds its own.
	Route(line, 1, axVec3(10, 0, 0), goal);
	EXPECT_LE(line.CacheMemory(), MAX_ROUTECACHE_MEMORY + 3048 + 51);
	EXPECT_LE(line.NumCaches(ROUTECACHE_AREA), before);
	// The first goal's cache was the oldest: routing to it builds it again.
	const int memory = line.CacheMemory();
	Route(line, 1, axVec3(10, 0, 0), 2);
	EXPECT_GT(line.CacheMemory(), memory - 3048 - 51);
}

// Dijkstra over the links with the route finder's through-area times: a
// link's label is the time from its start to the goal. The area's time is
// its best leaving link's; 0 for unreachable.
int DijkstraTime(const axAASLocal &nav, const std::vector<graphLink_t> &links, int from, int goal) {
	std::vector<int> label(links.size(), 0);
	std::vector<bool> done(links.size(), false);
	using entry_t = std::pair<int, int>;
	std::priority_queue<entry_t, std::vector<entry_t>, std::greater<entry_t>> queue;
	for (size_t i = 0; i < links.size(); i++) {
		if (links[i].to == goal) {
			label[i] = links[i].travelTime + 1;
			queue.push({label[i], static_cast<int>(i)});
		}
	}
	while (!queue.empty()) {
		const auto [time, r] = queue.top();
		queue.pop();
		if (done[static_cast<size_t>(r)]) {
			continue;
		}
		done[static_cast<size_t>(r)] = true;
		const graphLink_t &leave = links[static_cast<size_t>(r)];
		for (size_t i = 0; i < links.size(); i++) {
			const graphLink_t &enter = links[i];
			if (enter.to != leave.from || enter.to == goal || done[i]) {
				continue;
			}
			const int t = time + enter.travelTime + nav.TravelTimeThroughArea(leave.from, leave.start, enter.end);
			if (label[i] == 0 || t < label[i]) {
				label[i] = t;
				queue.push({t, static_cast<int>(i)});
			}
		}
	}
	int best = 0;
	for (size_t i = 0; i < links.size(); i++) {
		if (links[i].from == from && label[i] && (!best || label[i] < best)) {
			best = label[i];
		}
	}
	return best;
}

// Every link leaves and enters at area centres, so each area is crossed in
// the same time whichever links a route takes: the flood's one best link
// per area is then the best route.
TEST_F(AASLocalTest, RoutesInOneClusterMatchDijkstra) {
	constexpr int numAreas = 40;
	axRandom random(7);
	std::vector<graphArea_t> areas(numAreas);
	std::vector<axVec3> centres;
	for (int i = 0; i < numAreas; i++) {
		centres.emplace_back(random.RandomFloat() * 1000.0f, random.RandomFloat() * 1000.0f, 0.0f);
	}
	std::vector<graphLink_t> links;
	for (int i = 1; i <= numAreas; i++) {
		for (int k = 0; k < 3; k++) {
			const int to = 1 + random.RandomInt(numAreas);
			if (to == i) {
				continue;
			}
			const axVec3 a = centres[static_cast<size_t>(i - 1)];
			const axVec3 b = centres[static_cast<size_t>(to - 1)];
			links.push_back({i, to, a, b, 1 + random.RandomInt(300)});
		}
	}
	axAASLocal graph;
	ASSERT_TRUE(LoadText(graph, GraphAASText(areas, links)));
	int compared = 0;
	for (int from = 1; from <= numAreas; from++) {
		for (int goal = 1; goal <= numAreas; goal++) {
			if (from == goal) {
				continue;
			}
			const axVec3 origin = centres[static_cast<size_t>(from - 1)];
			const int expected = DijkstraTime(graph, links, from, goal);
			axReachability *reach = nullptr;
			const int got = Route(graph, from, origin, goal, TFL_WALK_MASK, &reach);
			if (!expected) {
				EXPECT_EQ(got, -1) << from << " to " << goal;
				continue;
			}
			// The route adds the way from the origin to its first link.
			ASSERT_NE(reach, nullptr);
			EXPECT_EQ(got - graph.TravelTimeThroughArea(from, origin, reach->start), expected) << from << " to " << goal;
			compared += expected != 0;
		}
	}
	EXPECT_GT(compared, numAreas * numAreas / 2);
}

} // namespace
