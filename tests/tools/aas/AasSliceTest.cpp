// The slice, the game's first level, compiled as the build compiles it:
// dmap writes its render geometry, then the navigation compiler builds both
// types' files with the compiled BSP's side clipping.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/services/GameEdit.h"
#include "framework/aas/AASFileLocal.h"
#include "framework/aas/AASFileManager.h"
#include "lib/text/MapBrush.h"
#include "renderer/image/ImageManager.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/tools/aas/AasTest.h"
#include "tools/dmap/Dmap.h"
#include "tools/dmap/DmapCommand.h"

namespace {

// A level the build writes, its render geometry compiled first.
class AasCompiledLevelTest : public axAasTest {
protected:
	// Each step needs the one before: dmap starts only once the image manager and the triangle
	// surface data are up and the map is written. Its geometry CRC is kept, since the tests hand
	// it to every load of a navigation file. A fatal failure here ends only this helper, but as
	// SetUp calls it, GoogleTest then skips the test's body.
	void Compile(const char *level) {
		image_preload.SetBool(false);
		imageManager->Startup();
		R_InitTriSurfData();
		const std::string name = std::string("maps/") + level + ".map";
		AddWrittenMap((std::string(level) + ".map").c_str(), name.c_str());
		axMapFile map;
		ASSERT_TRUE(map.Parse(name.c_str()));
		mapCRC = map.GetGeometryCRC();
		// The render geometry alone.
		try {
			// An error in dmap arrives as an exception. Catching it here turns it into a failure
			// that shows the error together with everything printed up to it.
			Dmap_f(axCmdArgs((std::string("dmap -noCM -noAAS ") + level).c_str(), false));
		} catch (const axException &e) {
			FAIL() << e.GetError() << common->printed;
		}
		ASSERT_TRUE(files.files.count(std::string("maps/") + level + ".proc")) << common->printed;
		// The output of dmap is dropped, so that a test's searches see only what its own commands
		// print.
		common->Clear();
	}
	// Undoes Compile in reverse, dmap's state first and the images last, and leaves the base
	// fixture's part for the end.
	void TearDown() override {
		dmapState.Reset();
		R_ShutdownTriSurfData();
		imageManager->ReleaseAll();
		axAasTest::TearDown();
	}

	// The count comes first because indexing would insert an empty entry for an absent path. An
	// absent file and an empty one both give an empty string.
	std::string Bytes(const std::string &path) { return files.files.count(path) ? files.files[path].bytes : ""; }
	// The compiled file through the file manager, with the map's CRC.
	std::unique_ptr<axAASFile> Load(const char *name) {
		// The caller owns the file that the manager returns, and a null result stays null, which
		// the tests check before reading.
		return std::unique_ptr<axAASFile>(aasFileManager->LoadAAS(name, mapCRC));
	}
	// Reads a type's settings from its entity definition, for a test that calls axAASBuild
	// directly instead of through the command.
	axAASSettings Settings(const char *type) {
		axAASSettings settings;
		settings.FromDict(type, gameEdit->FindEntityDefDict(type, false));
		return settings;
	}

	// Set by Compile from the parsed map. The navigation file carries the same number below its
	// version line.
	uint32_t mapCRC = 0;
};

class AasSliceTest : public AasCompiledLevelTest {
protected:
	// The base fixture goes first because Compile writes the map through it. SetUp runs before
	// each test, so every test compiles the level anew and none sees another's files.
	void SetUp() override {
		axAasTest::SetUp();
		Compile("slice");
	}
};

// Walks the linked list of reachabilities leaving one area and returns the first that ends in the
// other, or null if none does. The starting number is used as an index unchecked, so callers
// assert that it is a real area first.
const axReachability *FindReach(const axAASFile &file, int from, int to) {
	for (const axReachability *reach = file.areas[from].reach; reach; reach = reach->next) {
		if (reach->toAreaNum == to) {
			return reach;
		}
	}
	return nullptr;
}

TEST_F(AasSliceTest, RunAASPrintsEveryStageAndWritesTheSameBytesEveryTime) {
	EXPECT_EQ(RunLine("runAAS slice"), "");
	const std::string printed = common->printed;
	// The search position only moves forward, past each stage found. That proves the order as well
	// as the presence: the second [Merge Portals] must come after [Ledge Subdivision], and all of
	// aas48 must be done before aas96 begins.
	size_t at = 0;
	for (const char *extension : {"aas48", "aas96"}) {
		const std::string stages[] = {"[Brush Load]\n", "[Brush Merge]\n", "    69 brush sides clipped\n",
			"[Brush BSP]\n", "[Portalize BSP]\n", "[Remove Outside]\n", "[Gravitational Subdivision]\n",
			"[Merge Portals]\n", "[Melt Portals]\n", "[Ledge Subdivision]\n", "[Merge Leaf Nodes]\n",
			"[Merge Portals]\n", "[Melt Portals]\n", "[Store AAS]\n", "[Reachability]\n", "[Clustering]\n",
			"[Write AAS]\n", std::string("writing maps/slice.") + extension + "\n", "done.\n",
			"     0 seconds to create AAS\n"};
		for (const std::string &stage : stages) {
			const size_t found = printed.find(stage, at);
			// This must be fatal, as npos plus the stage's size would leave a meaningless position
			// for the next search.
			ASSERT_NE(found, std::string::npos) << extension << ": " << stage << printed.substr(at);
			at = found + stage.size();
		}
	}
	const std::string first = Bytes("maps/slice.aas48");
	// With a start position of 0, rfind can match only at the very beginning, so 0 means that the
	// file opens with the version and the map's CRC.
	EXPECT_EQ(first.rfind(std::string("VornAAS \"1.07\"\n\n") + std::to_string(mapCRC) + "\n", 0), 0u) << first;
	// A second full build over the first must give the same bytes, so nothing in the file may
	// depend on the run.
	EXPECT_EQ(RunLine("runAAS slice"), "");
	EXPECT_EQ(Bytes("maps/slice.aas48"), first);

	// The reachabilities and clusters computed again are those of the build.
	common->Clear();
	EXPECT_EQ(RunLine("runReach slice"), "");
	EXPECT_TRUE(Printed("[Reachability]\n")) << common->printed;
	// One line for each of the two types, aas48 and aas96. The output was cleared before the
	// command, so lines of the builds cannot count.
	EXPECT_EQ(Count(" seconds to calculate reachability\n"), 2u);
	EXPECT_EQ(Bytes("maps/slice.aas48"), first);
}

TEST_F(AasSliceTest, TheHumanTypeWalksStepsClustersTheRoomsAndFallsOffTheLedge) {
	EXPECT_EQ(RunLine("runAAS slice"), "");
	const std::unique_ptr<axAASFile> file = Load("maps/slice.aas48");
	ASSERT_TRUE(file);
	axMapFile map;
	ASSERT_TRUE(map.Parse("maps/slice.map"));
	const axMapEntity *player = nullptr;
	// The loop ends at the first player start, because a non-null pointer fails its condition.
	for (int i = 0; i < map.GetNumEntities() && !player; i++) {
		const axMapEntity *entity = map.GetEntity(i);
		player = std::strcmp(entity->epairs.GetString("classname"), "info_player_start") == 0 ? entity : nullptr;
	}
	ASSERT_TRUE(player);
	// The point is raised by one so that it lies inside the area above the floor and not on the
	// floor's plane. The probes below do the same: z 17 stands for a step's top at 16.
	const int start = file->PointAreaNum(player->epairs.GetVector("origin") + axVec3(0, 0, 1));
	ASSERT_GT(start, 0);
	EXPECT_TRUE(file->areas[start].flags & AREA_FLOOR);
	// A point that lies in no area gives 0, which is why real areas are tested as greater than 0.
	EXPECT_EQ(file->PointAreaNum(axVec3(344, 256, 128)), 0);

	const int roomB = file->PointAreaNum(axVec3(700, 100, 1));
	ASSERT_GT(roomB, 0);
	EXPECT_GT(file->areas[start].cluster, 0);
	EXPECT_GT(file->areas[roomB].cluster, 0);
	EXPECT_NE(file->areas[start].cluster, file->areas[roomB].cluster);
	ASSERT_GT(file->portals.Num(), 1);
	// Entry 0 of the portals is unused, so the doorway needs a count above 1 and the loop starts
	// at 1.
	for (int i = 1; i < file->portals.Num(); i++) {
		// The doorway's brush, grown by the box's 16.
		const axBounds &bounds = file->areas[file->portals[i].areaNum].bounds;
		EXPECT_TRUE(axBounds(axVec3(496, 208, 0), axVec3(544, 304, 128)).ContainsPoint(bounds[0]));
		EXPECT_TRUE(axBounds(axVec3(496, 208, 0), axVec3(544, 304, 128)).ContainsPoint(bounds[1]));
	}

	// The floor before the steps, each of the three steps and the ledge,
	// each step up from the one below. The panel's navigation brush before
	// the steps splits the first step's top at x 784.
	const struct {
		// Each pair holds a point on the lower floor and one on the upper, 16 higher. The first
		// step's top is probed at x 776 as the upper end of one pair and at x 792 as the lower end
		// of the next, on either side of the split at 784.
		axVec3 lower, upper;
	} stairs[] = {{axVec3(760, 232, 1), axVec3(776, 232, 17)}, {axVec3(792, 232, 17), axVec3(816, 232, 33)},
		{axVec3(816, 232, 33), axVec3(848, 232, 49)}, {axVec3(848, 232, 49), axVec3(900, 232, 65)}};
	for (const auto &pair : stairs) {
		const int lower = file->PointAreaNum(pair.lower);
		const int upper = file->PointAreaNum(pair.upper);
		// Two probes in the same area would have no reachability between them, so distinct areas
		// are required before the search.
		ASSERT_TRUE(lower > 0 && upper > 0 && lower != upper) << pair.upper.ToString();
		const axReachability *up = FindReach(*file, lower, upper);
		const axReachability *down = FindReach(*file, upper, lower);
		ASSERT_TRUE(up && down) << pair.upper.ToString();
		EXPECT_EQ(up->travelType, TRAVEL_WALK);
		EXPECT_EQ(up->travelTime, 0);
		EXPECT_EQ(down->travelType, TRAVEL_WALK);
		EXPECT_EQ(down->travelTime, 1);
	}

	// The ledge's edge beside the steps drops 64 onto room B's floor.
	for (const float y : {100.0f, 412.0f}) {
		const int ledge = file->PointAreaNum(axVec3(870, y, 65));
		const int floor = file->PointAreaNum(axVec3(840, y, 1));
		ASSERT_TRUE(ledge > 0 && floor > 0);
		EXPECT_TRUE(file->areas[ledge].flags & AREA_LEDGE);
		const axReachability *fall = FindReach(*file, ledge, floor);
		ASSERT_TRUE(fall);
		EXPECT_EQ(fall->travelType, TRAVEL_WALKOFFLEDGE);
		// The division is of whole numbers: 64 * 50 is 3200, over 1066 gives 3, and with the 100
		// added the time is 103.
		EXPECT_EQ(fall->travelTime, 64 * 50 / 1066 + 100);
		// The drop leads one way only: nothing may climb the 64 units back from the floor directly
		// to the ledge.
		EXPECT_FALSE(FindReach(*file, floor, ledge));
	}
}

TEST_F(AasSliceTest, TheLargeTypeHasNoAreaInRoomB) {
	EXPECT_EQ(RunLine("runAAS slice"), "");
	const std::unique_ptr<axAASFile> file = Load("maps/slice.aas96");
	ASSERT_TRUE(file);
	ASSERT_GT(file->areas.Num(), 1);
	// The count asserted above keeps this loop from passing on an empty file. No area may extend
	// past x 512, where the doorway's brush begins.
	for (int i = 1; i < file->areas.Num(); i++) {
		EXPECT_LE(file->areas[i].bounds[1].x, 512.0f) << i;
	}
	EXPECT_EQ(file->PointAreaNum(axVec3(700, 256, 1)), 0);
	// The counterpart in the first room shows that the 0 above comes from the room and not from a
	// file that finds no point at all.
	EXPECT_GT(file->PointAreaNum(axVec3(64, 256, 1)), 0);
}

TEST_F(AasSliceTest, TheBrushMapsHoldTheSolidLeavesAndTheLedges) {
	EXPECT_EQ(RunLine("runAAS -writeBrushMap slice"), "");
	EXPECT_TRUE(Printed("writing maps/slice_aas48.map...\n[Brush BSP]\n")) << common->printed;
	// The text is matched as one piece, so the ledge map must be written after the portals are
	// melted and before the ledges are subdivided.
	EXPECT_TRUE(Printed("[Melt Portals]\n\r    85 points inserted\nwriting maps/slice_aas48_ledge.map...\n"
						"[Ledge Subdivision]\n\r    14 ledges\n"))
		<< common->printed;
	axMapFile leaves;
	ASSERT_TRUE(leaves.Parse("maps/slice_aas48.map"));
	EXPECT_GT(leaves.GetEntity(0)->GetNumPrimitives(), 0);
	axMapFile ledges;
	ASSERT_TRUE(ledges.Parse("maps/slice_aas48_ledge.map"));
	ASSERT_EQ(ledges.GetNumEntities(), 1);
	const axMapEntity *world = ledges.GetEntity(0);
	// One brush for each of the 14 ledges reported in the output.
	ASSERT_EQ(world->GetNumPrimitives(), 14);
	for (int i = 0; i < world->GetNumPrimitives(); i++) {
		// The type is asserted before the static_cast below, which does not check it.
		ASSERT_EQ(world->GetPrimitive(i)->GetType(), axMapPrimitive::TYPE_BRUSH);
		const axMapBrush *brush = static_cast<const axMapBrush *>(world->GetPrimitive(i));
		EXPECT_GE(brush->GetNumSides(), 6);
		for (int j = 0; j < brush->GetNumSides(); j++) {
			EXPECT_STREQ(brush->GetSide(j)->GetMaterial(), "textures/base_trim/bluetex4q_ed");
		}
	}
	// The large type finds no ledge: its map holds no primitive.
	axMapFile none;
	// The file is written even without a ledge, with a world entity that holds nothing.
	ASSERT_TRUE(none.Parse("maps/slice_aas96_ledge.map"));
	EXPECT_EQ(none.GetEntity(0)->GetNumPrimitives(), 0);
}

TEST_F(AasSliceTest, WrittenAndLoadedAgainEveryListIsEqual) {
	const axAASSettings settings = Settings("aas48");
	axAASBuild build;
	// The build is run directly, so that its lists stay in memory to be compared with those read
	// back from the file it wrote.
	ASSERT_TRUE(build.Build("maps/slice", &settings));
	const axAASFileLocal &built = *build.GetFile();
	axAASFileLocal loaded;
	ASSERT_TRUE(loaded.Load("maps/slice.aas48", mapCRC));
	// Lists are equal if their lengths match and the given comparison holds for each pair. The
	// length is checked first, so that no index runs past the shorter list.
	auto same = [](const auto &a, const auto &b, auto equal) {
		if (a.Num() != b.Num()) {
			return false;
		}
		for (int i = 0; i < a.Num(); i++) {
			if (!equal(a[i], b[i])) {
				return false;
			}
		}
		return true;
	};
	// Compares the raw memory of two elements. Planes and vertices use their own operator instead,
	// as bytes would tell -0 from 0, which are equal as floats.
	auto bytes = [](const auto &x, const auto &y) { return std::memcmp(&x, &y, sizeof(x)) == 0; };
	EXPECT_TRUE(same(built.planeList, loaded.planeList, [](const axPlane &a, const axPlane &b) { return a == b; }));
	EXPECT_TRUE(same(built.vertices, loaded.vertices, [](const axVec3 &a, const axVec3 &b) { return a == b; }));
	EXPECT_TRUE(same(built.edges, loaded.edges, bytes));
	EXPECT_TRUE(same(built.edgeIndex, loaded.edgeIndex, bytes));
	EXPECT_TRUE(same(built.faces, loaded.faces, bytes));
	EXPECT_TRUE(same(built.faceIndex, loaded.faceIndex, bytes));
	EXPECT_TRUE(same(built.nodes, loaded.nodes, bytes));
	EXPECT_TRUE(same(built.portals, loaded.portals, bytes));
	EXPECT_TRUE(same(built.portalIndex, loaded.portalIndex, bytes));
	EXPECT_TRUE(same(built.clusters, loaded.clusters, bytes));
	// Fatal, because the loop indexes both lists by the same number. Areas are compared field by
	// field since each holds a pointer to its reachabilities, which differs between the two
	// copies.
	ASSERT_EQ(built.areas.Num(), loaded.areas.Num());
	for (int i = 0; i < built.areas.Num(); i++) {
		const aasArea_t &a = built.areas[i];
		const aasArea_t &b = loaded.areas[i];
		EXPECT_TRUE(a.numFaces == b.numFaces && a.firstFace == b.firstFace && a.flags == b.flags &&
					a.contents == b.contents && a.cluster == b.cluster && a.clusterAreaNum == b.clusterAreaNum)
			<< i;
		// The reachabilities come back in the order opposite to the written.
		std::vector<const axReachability *> written;
		// The written list is stacked and then taken from the back: one written as 1, 2, 3 must be
		// read back as 3, 2, 1. An empty stack inside the second loop means that too many came
		// back, a rest after it too few.
		for (const axReachability *r = a.reach; r; r = r->next) {
			written.push_back(r);
		}
		for (const axReachability *r = b.reach; r; r = r->next) {
			ASSERT_FALSE(written.empty()) << i;
			const axReachability *w = written.back();
			written.pop_back();
			EXPECT_TRUE(w->travelType == r->travelType && w->toAreaNum == r->toAreaNum &&
						w->fromAreaNum == r->fromAreaNum && w->start == r->start && w->end == r->end &&
						w->edgeNum == r->edgeNum && w->travelTime == r->travelTime)
				<< i;
		}
		EXPECT_TRUE(written.empty()) << i;
	}
}

TEST_F(AasSliceTest, OptimizeKeepsOnlyWhatAreasFloorsAndReachabilitiesUse) {
	EXPECT_EQ(RunLine("runAAS -noOptimize slice"), "");
	axAASFileLocal whole;
	// Loaded before the next command, which writes to the same path.
	ASSERT_TRUE(whole.Load("maps/slice.aas48", mapCRC));
	EXPECT_EQ(RunLine("runAAS slice"), "");
	axAASFileLocal optimized;
	ASSERT_TRUE(optimized.Load("maps/slice.aas48", mapCRC));
	EXPECT_LT(optimized.vertices.Num(), whole.vertices.Num());
	EXPECT_LT(optimized.edges.Num(), whole.edges.Num());
	// Optimizing leaves the number of faces and reachabilities alone; what shrinks is the edges
	// and vertices below them.
	EXPECT_EQ(optimized.faces.Num(), whole.faces.Num());
	EXPECT_EQ(optimized.NumReachabilities(), whole.NumReachabilities());
	std::vector<bool> used(optimized.vertices.Num());
	for (int i = 1; i < optimized.faces.Num(); i++) {
		const aasFace_t &face = optimized.faces[i];
		// Only floors keep their edges. Other faces stay in the list with an edge count of 0.
		if (!(face.flags & FACE_FLAG_FLOOR)) {
			EXPECT_EQ(face.numEdges, 0) << i;
		}
		for (int j = 0; j < face.numEdges; j++) {
			// The sign of an edge index gives the direction in which the face runs along the edge,
			// so the absolute value is the edge's number.
			const aasEdge_t &edge = optimized.edges[std::abs(optimized.edgeIndex[face.firstEdge + j])];
			used[edge.vertexNum[0]] = used[edge.vertexNum[1]] = true;
		}
	}
	// Each vertex left in the file must be an end of some floor face's edge.
	EXPECT_EQ(std::count(used.begin(), used.end(), false), 0);
}

// The monsters' benchmark level: sixteen rooms in rows of four, each a
// cluster of its own, a step, a barrier or a drop in a corner of each.
class AasBenchRoomsTest : public AasCompiledLevelTest {
protected:
	void SetUp() override {
		axAasTest::SetUp();
		Compile("rooms16");
	}
};

TEST_F(AasBenchRoomsTest, EachRoomIsAClusterAndEverySpotIsReachedFromTheStart) {
	EXPECT_EQ(RunLine("runAAS rooms16"), "");
	const std::unique_ptr<axAASFile> file = Load("maps/rooms16.aas48");
	ASSERT_TRUE(file);
	// Index 0 of each list is unused: a cluster a room, a portal a doorway.
	EXPECT_EQ(file->clusters.Num(), 17);
	// Fifteen doorways besides the unused entry, the fewest that can join sixteen rooms.
	EXPECT_EQ(file->portals.Num(), 16);

	axMapFile map;
	ASSERT_TRUE(map.Parse("maps/rooms16.map"));
	// The player start's.
	const int start = file->PointAreaNum(axVec3(128, 128, 1));
	ASSERT_GT(start, 0);
	// The areas the start's walks, barrier jumps and drops lead to.
	std::vector<bool> reached(static_cast<size_t>(file->areas.Num()));
	std::vector<int> open = {start};
	reached[static_cast<size_t>(start)] = true;
	// A flood over the reachabilities, with the areas still to be visited on a stack. Areas are
	// marked when pushed, so each enters once and loops in the graph come to an end.
	while (!open.empty()) {
		const int area = open.back();
		open.pop_back();
		for (const axReachability *r = file->areas[area].reach; r; r = r->next) {
			if (!reached[static_cast<size_t>(r->toAreaNum)]) {
				reached[static_cast<size_t>(r->toAreaNum)] = true;
				open.push_back(r->toAreaNum);
			}
		}
	}
	std::vector<int> spotsInCluster(static_cast<size_t>(file->clusters.Num()));
	for (int i = 0; i < 64; i++) {
		const axMapEntity *spot = map.FindEntity(("spot_" + std::to_string(i)).c_str());
		ASSERT_TRUE(spot) << i;
		const int area = file->PointAreaNum(spot->epairs.GetVector("origin") + axVec3(0, 0, 1));
		ASSERT_GT(area, 0) << i;
		EXPECT_TRUE(reached[static_cast<size_t>(area)]) << i;
		// Fatal, since the cluster is the index into the counts below, where 0 is the unused
		// entry.
		ASSERT_GT(file->areas[area].cluster, 0) << i;
		spotsInCluster[static_cast<size_t>(file->areas[area].cluster)]++;
	}
	// The 64 spots spread evenly over the 16 clusters, 4 in each.
	for (int c = 1; c < file->clusters.Num(); c++) {
		EXPECT_EQ(spotsInCluster[static_cast<size_t>(c)], 4) << c;
	}

	// Onto the first room's block, 8 high, a walk leads from the floor; onto
	// the second's, 24 high, a barrier jump; onto the third's, 40 high,
	// nothing; down from each a walk or a walk off its ledge.
	const struct {
		// The rooms' corners are 272 apart in x, 256 of room and 16 between. An up of 0 says that
		// no reachability leads onto the block.
		float x, height;
		int up, down;
	} blocks[] = {{0, 8, TRAVEL_WALK, TRAVEL_WALK}, {272, 24, TRAVEL_BARRIERJUMP, TRAVEL_WALKOFFLEDGE},
		{544, 40, 0, TRAVEL_WALKOFFLEDGE}};
	for (const auto &block : blocks) {
		const axBounds corner(axVec3(block.x, 0, -1), axVec3(block.x + 256, 128, 64));
		int up = 0, down = 0;
		for (int a = 1; a < file->areas.Num(); a++) {
			for (const axReachability *r = file->areas[a].reach; r; r = r->next) {
				// Both ends must lie in the room's corner, which leaves out reachabilities that
				// cross into another room or the rest of this one.
				if (!corner.ContainsPoint(r->start) || !corner.ContainsPoint(r->end)) {
					continue;
				}
				const bool fromFloor = r->start.z < 1.0f, onTop = std::fabs(r->end.z - block.height) < 1.0f;
				// The types found are or-ed together, so the result stays 0 when nothing matches,
				// as expected for the block 40 high. Heights are compared within 1 unit, which
				// still separates the lowest top, at 8, from the floor.
				up |= fromFloor && onTop ? r->travelType : 0;
				down |= std::fabs(r->start.z - block.height) < 1.0f && r->end.z < 1.0f ? r->travelType : 0;
			}
		}
		EXPECT_EQ(up, block.up) << block.height;
		EXPECT_EQ(down, block.down) << block.height;
	}
}

} // namespace
