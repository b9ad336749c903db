// Reachabilities of compiled rooms: a floor and a block beside it, one room
// per height, and of files made here by hand.

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/services/GameEdit.h"
#include "framework/aas/AASFileLocal.h"
#include "game/aas/AASLocal.h"
#include "tests/support/RoomMaps.h"
#include "tests/tools/aas/AasTest.h"
#include "tests/tools/aas/PairLoopReach.h"
#include "tools/aas/AASCluster.h"
#include "tools/aas/AASReach.h"

namespace {

class AasReachTest : public axAasTest {
protected:
	// A room 256 x 256 x 256 whose far half (x 128-256) is a block of the
	// height, a player start on the near half; built for the human type
	// (maxStepHeight 18, maxBarrierHeight 32, maxFallHeight 100), its areas
	// beside the block's edge found. Unoptimized, faces keep their edges.
	// With a ceiling, the far half is a passage under it.
	void BuildBlockRoom(float height, bool optimize = true, float ceiling = 0.0f) {
		axMapEntity *world = NewMapEntity("worldspawn");
		AddBoxRoom(world, axBounds(axVec3(0, 0, 0), axVec3(256, 256, 256)), 16, AAS_WALL);
		AddBoxBrush(world, axBounds(axVec3(128, 0, 0), axVec3(256, 256, height)), AAS_WALL);
		if (ceiling > 0.0f) {
			AddBoxBrush(world, axBounds(axVec3(128, 0, ceiling), axVec3(256, 256, 256)), AAS_WALL);
		}
		WriteLevel(world, "64 128 0", "maps/block");
		settings.FromDict("aas48", gameEdit->FindEntityDefDict("aas48", false));
		settings.noOptimize = !optimize;
		build.reset(new axAASBuild());
		ASSERT_TRUE(build->Build("maps/block", &settings));
		file = build->GetFile();
		// The box's 16 moves the block's face to x 112.
		low = file->PointAreaNum(axVec3(64, 128, 1));
		high = file->PointAreaNum(axVec3(116, 128, height + 1));
		ASSERT_TRUE(low > 0 && high > 0 && low != high) << low << " " << high;
	}
	// The reachabilities again, with the file's settings as the case sets them.
	void Reach() { axAASReach().Build(nullptr, file); }
	// The types and times of the records from one area to the other.
	std::vector<std::pair<int, int>> Links(int from, int to) const {
		std::vector<std::pair<int, int>> links;
		for (const axReachability *reach = file->areas[from].reach; reach; reach = reach->next) {
			if (reach->toAreaNum == to) {
				links.push_back({reach->travelType, reach->travelTime});
			}
		}
		return links;
	}
	typedef std::vector<std::pair<int, int>> links_t;

	axAASSettings settings;
	std::unique_ptr<axAASBuild> build;
	axAASFileLocal *file = nullptr;
	int low = 0;
	int high = 0;
};

TEST_F(AasReachTest, StepsBarriersAndDropsByHeight) {
	struct heightCase_t {
		float height;
		links_t up;
		links_t down;
	};
	const heightCase_t cases[] = {
		{10, {{TRAVEL_WALK, 0}}, {{TRAVEL_WALK, 1}}},
		{30, {{TRAVEL_BARRIERJUMP, 100}}, {{TRAVEL_WALKOFFLEDGE, 30 * 50 / 1066 + 100}}},
		// maxBarrierHeight 32 and maxFallHeight 100: neither way.
		{64, {}, {{TRAVEL_WALKOFFLEDGE, 64 * 50 / 1066 + 100}}},
		{100, {}, {}},
	};
	for (const heightCase_t &c : cases) {
		BuildBlockRoom(c.height);
		EXPECT_EQ(Links(low, high), c.up) << c.height;
		EXPECT_EQ(Links(high, low), c.down) << c.height;
	}
}

TEST_F(AasReachTest, CrouchingFallingAndTheTimesOfTheSettings) {
	BuildBlockRoom(30);
	// No barrier jump into or out of a crouching area; a step up into one
	// costs the crouch start.
	file->areas[high].flags |= AREA_CROUCH;
	Reach();
	EXPECT_EQ(Links(low, high), links_t{});
	file->areas[high].flags &= ~AREA_CROUCH;
	file->areas[low].flags |= AREA_CROUCH;
	Reach();
	EXPECT_EQ(Links(low, high), links_t{});

	BuildBlockRoom(10);
	file->areas[high].flags |= AREA_CROUCH;
	Reach();
	EXPECT_EQ(Links(low, high), (links_t{{TRAVEL_WALK, 100}}));

	// A drop of 100: 100 x 50 / 1066 = 4.69 once the fall may be 100.
	BuildBlockRoom(100);
	file->settings.maxFallHeight = 101;
	file->settings.tt_startWalkOffLedge = 0;
	Reach();
	EXPECT_EQ(Links(high, low), (links_t{{TRAVEL_WALKOFFLEDGE, 4}}));
	file->settings.maxFallHeight = 100;
	Reach();
	EXPECT_EQ(Links(high, low), links_t{});
}

TEST_F(AasReachTest, ARouteIntoACrouchingPassageCostsTheCrouchStart) {
	// A step of 10 up into a passage 76 high: the file marks it as an area
	// only a crouching creature fits, and its reachabilities are built again.
	BuildBlockRoom(10, true, 86);
	auto route = [&](const char *path) {
		axAASLocal aas;
		EXPECT_TRUE(aas.Init(path, 0));
		int time = 0;
		axReachability *first = nullptr;
		EXPECT_TRUE(aas.RouteToGoalArea(low, aas.AreaCenter(low), high, TFL_WALK_MASK, time, &first));
		EXPECT_TRUE(first && first->travelType == TRAVEL_WALK && first->toAreaNum == high);
		return time;
	};
	const int standing = route("maps/block.aas48");
	file->areas[high].flags |= AREA_CROUCH;
	Reach();
	axAASClusterBuilder().Build(file);
	ASSERT_TRUE(file->Write("maps/crouch.aas48", 0));
	EXPECT_EQ(route("maps/crouch.aas48"), standing + file->settings.tt_startCrouching);
	EXPECT_EQ(file->settings.tt_startCrouching, 100);
}

TEST_F(AasReachTest, AWaterJumpOutOfTheSurfaceNamesTheFloorsEdge) {
	BuildBlockRoom(30, false);
	// The floor area under water: its top, a surface facing up, lies along
	// the block's top edge, and so does its own floor's edge below.
	file->areas[low].contents |= AREACONTENTS_WATER;
	file->areas[low].flags |= AREA_LIQUID;
	Reach();
	ASSERT_EQ(Links(low, high), (links_t{{TRAVEL_WATERJUMP, 100}}));
	int floorEdge = 0;
	const aasArea_t &area = file->areas[low];
	for (int i = 0; i < area.numFaces; i++) {
		const aasFace_t &face = file->faces[std::abs(file->faceIndex[area.firstFace + i])];
		for (int j = 0; (face.flags & FACE_FLAG_FLOOR) && j < face.numEdges; j++) {
			const int edgeNum = std::abs(file->edgeIndex[face.firstEdge + j]);
			const axVec3 &v0 = file->vertices[file->edges[edgeNum].vertexNum[0]];
			const axVec3 &v1 = file->vertices[file->edges[edgeNum].vertexNum[1]];
			if (std::fabs(v0.x - 112.0f) < 0.5f && std::fabs(v1.x - 112.0f) < 0.5f) {
				floorEdge = edgeNum;
			}
		}
	}
	ASSERT_GT(floorEdge, 0);
	const axReachability *jump = file->areas[low].reach;
	while (jump->toAreaNum != high) {
		jump = jump->next;
	}
	EXPECT_EQ(jump->edgeNum, floorEdge);
	// Out of the surface and 15 over the block's edge.
	EXPECT_NEAR(jump->end.x, 112.0f + 15.0f, 0.01f);
	EXPECT_NEAR(jump->end.z, 30.0f, 0.01f);
	// A crouching area takes neither the jump nor the barrier.
	file->areas[high].flags |= AREA_CROUCH;
	Reach();
	EXPECT_EQ(Links(low, high), links_t{});
}

TEST_F(AasReachTest, TravelTimesAreClampedAndWithoutGravityNothingFalls) {
	BuildBlockRoom(30);
	file->settings.tt_barrierJump = 70000;
	file->settings.tt_startWalkOffLedge = -5;
	Reach();
	EXPECT_EQ(Links(low, high), (links_t{{TRAVEL_BARRIERJUMP, 65535}}));
	EXPECT_EQ(Links(high, low), (links_t{{TRAVEL_WALKOFFLEDGE, 0}}));
	// The fall's time divides by the gravity's length.
	file->settings.gravity.Zero();
	file->settings.DeriveGravity();
	file->settings.tt_startWalkOffLedge = 100;
	Reach();
	EXPECT_EQ(Links(high, low), links_t{});
	EXPECT_EQ(Links(low, high), (links_t{{TRAVEL_BARRIERJUMP, 65535}}));
	for (const float time : {-1.0f, 0.0f, 103.9f, 65535.0f, 1e9f}) {
		EXPECT_EQ(ClampTravelTime(time), time < 0 ? 0 : time > 65535 ? 65535 : static_cast<int>(time)) << time;
	}
}

TEST_F(AasReachTest, FloorEdgesWithin0Point2OfTheVerticalPlaneAreCompared) {
	BuildBlockRoom(10);
	// Moves the block's top edge that faces the floor away from it.
	auto shift = [this](float dx) {
		for (int i = 0; i < file->vertices.Num(); i++) {
			axVec3 &v = file->vertices[i];
			if (v.z == 10.0f && std::fabs(v.x - 112.0f) < 0.5f) {
				v.x = 112.0f + dx;
			}
		}
	};
	shift(0.2f);
	Reach();
	EXPECT_EQ(Links(low, high), (links_t{{TRAVEL_WALK, 0}}));
	shift(0.3f);
	Reach();
	EXPECT_EQ(Links(low, high), links_t{});
}

TEST_F(AasReachTest, CandidatesPreferLowerThenLongerWithinAUnit) {
	struct offer_t {
		float height;
		float length;
	};
	struct candidateCase_t {
		std::vector<offer_t> offers;
		int winner;
	};
	const candidateCase_t cases[] = {
		{{{5, 10}, {5.5f, 20}}, 1},
		{{{5, 10}, {5.5f, 20}, {5.2f, 1}}, 2},
		{{{5, 10}, {6.5f, 20}}, 0},
		{{{5, 10}, {5.5f, 5}}, 0},
	};
	for (const candidateCase_t &c : cases) {
		aasReachCandidate_t candidate;
		EXPECT_FALSE(candidate.found);
		for (size_t i = 0; i < c.offers.size(); i++) {
			candidate.Offer(axVec3(0, 0, 0), axVec3(0, 0, 0), c.offers[i].height, c.offers[i].length,
				axVec3(1, 0, 0), static_cast<int>(i) + 1);
		}
		EXPECT_TRUE(candidate.found);
		EXPECT_EQ(candidate.edgeNum, c.winner + 1) << c.offers.size();
	}
}

TEST_F(AasReachTest, TheBoundsGridFindsThePairsOfThePairLoop) {
	axMapFile map;
	AddRooms(map, 64);
	AddRoomBlocks(map, 64);
	// A start in every room: where materials have no contents of their own
	// (the big-endian build) the area portals close the doorways.
	for (int n = 0; n < 64; n++) {
		axMapEntity *start = NewMapEntity("info_player_deathmatch");
		start->epairs.Set("origin", axStr::FormatRotating("%d %d 1", (n % 8) * 272 + 64, (n / 8) * 272 + 200));
		map.AddEntity(start);
	}
	WriteMap(map, "maps/rooms64");
	files.AddFile(ROOM_MATERIALS_PATH, ROOM_MATERIALS);
	settings.FromDict("aas48", gameEdit->FindEntityDefDict("aas48", false));
	axAASBuild rooms;
	ASSERT_TRUE(rooms.Build("maps/rooms64", &settings));
	axAASFileLocal &grid = *rooms.GetFile();
	ASSERT_GT(grid.areas.Num(), 100);
	// The blocks' steps, barriers and drops come from the pair rule.
	int pairRecords = 0;
	for (int i = 1; i < grid.areas.Num(); i++) {
		for (const axReachability *r = grid.areas[i].reach; r; r = r->next) {
			pairRecords += r->travelType != TRAVEL_WALK || r->travelTime != 1;
		}
	}
	EXPECT_GT(pairRecords, 64);
	grid.Write("maps/grid.aas48", 0);
	axPairLoopReach().Build(grid);
	axAASClusterBuilder().Build(&grid);
	grid.Write("maps/plain.aas48", 0);
	EXPECT_EQ(files.files["maps/grid.aas48"].bytes, files.files["maps/plain.aas48"].bytes);
}

// A file of a hub area and many areas around it, each beyond one face of
// the hub: flying from the hub takes a link through every face.
TEST_F(AasReachTest, FlyingLinksEveryFaceAndCrowdedAreasAreReported) {
	axAASFileLocal hub;
	hub.Clear();
	hub.planeList.FindOrAddPlane(axPlane(1, 0, 0, 0), 0.00001f, 0.01f);
	hub.settings.allowFlyReachabilities = true;
	hub.faces.Append(aasFace_t{});
	hub.areas.Append(aasArea_t{});
	constexpr int AROUND = 300;
	aasArea_t center = {};
	center.firstFace = 0;
	center.numFaces = AROUND;
	hub.areas.Append(center);
	for (int i = 0; i < AROUND; i++) {
		hub.faces.Append(aasFace_t{0, 0, 0, 0, {1, static_cast<int16_t>(i + 2)}});
		hub.faceIndex.Append(i + 1);
	}
	for (int i = 0; i < AROUND; i++) {
		aasArea_t area = {};
		area.firstFace = hub.faceIndex.Num();
		area.numFaces = 1;
		hub.faceIndex.Append(-(i + 1));
		hub.areas.Append(area);
	}
	axAASReach reach;
	reach.Build(nullptr, &hub);
	EXPECT_EQ(reach.NumReachabilities(), 2 * AROUND);
	EXPECT_TRUE(Printed(axStr::FormatRotating("%6d reachable areas\n", AROUND + 1)));
	EXPECT_TRUE(Printed(axStr::FormatRotating("WARNING: area 1 has %d reachabilities\n", AROUND)));
	EXPECT_EQ(Count("WARNING: area "), 1u);
	for (int i = 1; i < hub.areas.Num(); i++) {
		EXPECT_TRUE(hub.areas[i].flags & AREA_REACHABLE_FLY);
		for (const axReachability *r = hub.areas[i].reach; r; r = r->next) {
			EXPECT_EQ(r->travelType, TRAVEL_FLY);
			EXPECT_EQ(r->travelTime, 1);
		}
	}

	// Nothing but the dummy area.
	axAASFileLocal empty;
	empty.areas.Append(aasArea_t{});
	common->Clear();
	axAASReach().Build(nullptr, &empty);
	EXPECT_EQ(common->printed, "[Reachability]\n     0 reachable areas\n\r     0 reachabilities\n");
}

} // namespace
