// The navigation compiler over the generated levels of the map compiler's
// benchmark: its brush BSP beside dmap's face BSP on the same map, the
// growth of every stage from 16 to 1024 rooms, the indexed brush merge
// beside the walk from the head, the reachabilities' bounds grid beside the
// loop over every pair, the store's vertex and edge hashes beside a
// std::unordered_map of the snapped points, a whole runAAS beside dmap of
// the same level, the navigation file's reading and writing beside strtod
// over its numbers, and point and trace queries beside a linear scan of the
// area bounds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <numeric>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "bench/BenchRatios.h"
#include "bench/CompilerBench.h"
#include "framework/Common.h"
#include "framework/aas/AASFileLocal.h"
#include "lib/core/Lib.h"
#include "lib/text/CmdArgs.h"
#include "lib/text/MapFile.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"
#include "tests/tools/aas/MergeFromTheHead.h"
#include "tests/tools/aas/PairLoopReach.h"
#include "tests/tools/aas/StoreProbe.h"
#include "tools/aas/AASBuild.h"
#include "tools/aas/AASCluster.h"
#include "tools/aas/AASReach.h"
#include "tools/aas/AasCompiler.h"
#include "tools/aas/Brush.h"
#include "tools/aas/BrushBSP.h"
#include "tools/dmap/Dmap.h"
#include "tools/dmap/DmapCommand.h"

namespace {

// The loader with the human type's settings, as a build sets them.
class axBenchBuild : public axAASBuild {
public:
	axBenchBuild() { aasSettings = &settings; }
	axAASSettings settings;
};

// The stages of a build in their order; the blocks' steps, barriers and
// drops give the later ones floors, gaps and ledges to work on.
enum aasStage_t {
	STAGE_LOAD,
	STAGE_MERGE,
	STAGE_EXPAND,
	STAGE_BRUSH_BSP,
	STAGE_PORTALIZE,
	STAGE_REMOVE_OUTSIDE,
	STAGE_GRAVITY,
	STAGE_MERGE_PORTALS,
	STAGE_MELT_PORTALS,
	STAGE_LEDGES,
	STAGE_MERGE_LEAVES,
	STAGE_MERGE_PORTALS_AGAIN,
	STAGE_MELT_PORTALS_AGAIN,
	STAGE_STORE,
	STAGE_REACH,
	STAGE_CLUSTER
};

// One level through the stages of a build, the map parsed and the brush
// BSP built by the stages themselves.
struct aasStages_t {
	axMapFile map;
	axBenchBuild build;
	axBrushList list;
	std::unique_ptr<axBrushBSP> bsp;
	axStrList starts;

	explicit aasStages_t(const std::string &mapName) : bsp(new axBrushBSP()) {
		map.Parse(mapName.c_str());
		starts.Append("info_player_start");
	}
	~aasStages_t() { list.Free(); }
	void Run(int stage) {
		switch (stage) {
		case STAGE_LOAD:
			list = build.LoadBrushes(&map, list);
			break;
		case STAGE_MERGE:
			list.Merge(BrushMergeAllowed);
			break;
		case STAGE_EXPAND:
			for (axBrush *b = list.Head(); b; b = b->next) {
				b->ExpandForAxialBox(build.settings.boundingBoxes[0]);
			}
			break;
		case STAGE_BRUSH_BSP:
			bsp->Build(list, AREACONTENTS_SOLID, ChopAllowed, MergeAllowed);
			list = axBrushList();
			break;
		case STAGE_PORTALIZE:
			bsp->Portalize();
			break;
		case STAGE_REMOVE_OUTSIDE:
			if (!bsp->RemoveOutside(&map, AREACONTENTS_SOLID, starts)) {
				axLib::Error("the generated level leaked");
			}
			break;
		case STAGE_GRAVITY:
			build.SubdivideByGravity(*bsp);
			break;
		case STAGE_MERGE_PORTALS:
		case STAGE_MERGE_PORTALS_AGAIN:
			bsp->MergePortals(AREACONTENTS_SOLID);
			break;
		case STAGE_MELT_PORTALS:
		case STAGE_MELT_PORTALS_AGAIN:
			bsp->MeltPortals(AREACONTENTS_SOLID);
			break;
		case STAGE_LEDGES:
			build.SubdivideLedges(*bsp);
			break;
		case STAGE_MERGE_LEAVES:
			build.MergeLeaves(*bsp);
			break;
		case STAGE_STORE:
			build.StoreAAS(*bsp);
			build.GetFile()->settings = build.settings;
			break;
		case STAGE_REACH:
			axAASReach().Build(&map, build.GetFile());
			break;
		case STAGE_CLUSTER:
			axAASClusterBuilder().Build(build.GetFile());
			break;
		}
	}
	void RunTo(int lastStage) {
		for (int i = 0; i <= lastStage; i++) {
			Run(i);
		}
	}
};

// The brushes a side's merge left, for the merge pairs' checks.
void RecordMerged(const std::string &benchmark, int brushes) {
	axBenchRecord(benchmark, std::to_string(brushes) + " brushes merged");
}

// One level through the stages up to the last one; the time from the first
// timed stage on goes to the benchmark.
void RunAasStages(benchmark::State &state, int firstTimed, int lastStage) {
	const int rooms = static_cast<int>(state.range(0));
	const bool blocks = lastStage > STAGE_REMOVE_OUTSIDE;
	WriteRoomMap(rooms, blocks);
	for (auto _ : state) {
		state.PauseTiming();
		std::unique_ptr<aasStages_t> stages(new aasStages_t(RoomMapName(rooms, blocks)));
		for (int i = 0; i <= lastStage; i++) {
			if (i == firstTimed) {
				state.ResumeTiming();
			}
			stages->Run(i);
			if (i == STAGE_REMOVE_OUTSIDE && firstTimed == STAGE_BRUSH_BSP && lastStage == STAGE_REMOVE_OUTSIDE) {
				// Its run stops with an error when the level leaks.
				axBenchRecord("RunAasStages/brushBSPPortalsFlood/" + std::to_string(rooms), "sealed");
			}
			if (i == STAGE_MERGE) {
				state.counters["mergedBrushes"] = stages->list.Num();
				if (lastStage == STAGE_MERGE) {
					RecordMerged("RunAasStages/merge/" + std::to_string(rooms), stages->list.Num());
				}
			}
		}
		state.PauseTiming();
		if (lastStage >= STAGE_STORE) {
			state.counters["areas"] = stages->build.GetFile()->areas.Num();
			state.counters["faces"] = stages->build.GetFile()->faces.Num();
		}
		stages.reset();
		TestCommon().Clear();
		state.ResumeTiming();
	}
	state.SetComplexityN(rooms);
}

// The merge as it was: a walk from the head again after every merge.
void BM_AasMergeFromTheHead(benchmark::State &state) {
	const int rooms = static_cast<int>(state.range(0));
	WriteRoomMap(rooms);
	for (auto _ : state) {
		state.PauseTiming();
		axMapFile map;
		map.Parse(RoomMapName(rooms).c_str());
		axBenchBuild build;
		axBrushList list = build.LoadBrushes(&map, axBrushList());
		state.ResumeTiming();
		MergeFromTheHead(list);
		state.PauseTiming();
		RecordMerged("BM_AasMergeFromTheHead/" + std::to_string(rooms), list.Num());
		list.Free();
		state.ResumeTiming();
	}
	state.SetComplexityN(rooms);
}

// Beside the brush BSP, its portals and its flood: dmap's face BSP, portals
// and flood on the same level, each from its loaded brushes.
void BM_DmapFaceBSPPortalsFlood(benchmark::State &state) {
	const int rooms = static_cast<int>(state.range(0));
	WriteRoomMap(rooms);
	const std::string name = RoomMapName(rooms);
	for (auto _ : state) {
		state.PauseTiming();
		dmapState.Reset();
		dmapState.noLightCarve = true;
		axStr::Copynz(dmapState.baseName, name.c_str(), sizeof(dmapState.baseName));
		LoadDMapFile(name.c_str());
		dmapEntity_t *world = &dmapState.entities[0];
		state.ResumeTiming();
		world->tree = FaceBSP(CollectStructuralFaces(world->primitives));
		MakeTreePortals(world->tree);
		FilterBrushesIntoTree(world);
		const bool sealed = FloodEntities(world->tree);
		FillOutside(world);
		state.PauseTiming();
		axBenchRecord("BM_DmapFaceBSPPortalsFlood/" + std::to_string(rooms), sealed ? "sealed" : "leaked");
		ReleaseDmapData();
		delete dmapState.mapFile;
		dmapState.mapFile = nullptr;
		dmapState.planes.ClearPlanes();
		TestCommon().Clear();
		state.ResumeTiming();
	}
}

// The stored file of a level with blocks, made once per size, whose
// reachabilities the two pair rules replace again and again.
struct storedLevel_t {
	std::unique_ptr<aasStages_t> stages;
	axAASFileLocal *file;
};

storedLevel_t &StoredLevel(int rooms) {
	// Held to the end of the process: destroyed at exit, the trees would
	// print through services the run has already shut down.
	static std::map<int, storedLevel_t> &levels = *new std::map<int, storedLevel_t>();
	storedLevel_t &level = levels[rooms];
	if (!level.stages) {
		WriteRoomMap(rooms, true);
		level.stages.reset(new aasStages_t(RoomMapName(rooms, true)));
		level.stages->RunTo(STAGE_STORE);
		level.file = level.stages->build.GetFile();
		TestCommon().Clear();
	}
	return level;
}

// The reachabilities a side found, for the reach pairs' checks.
void RecordReach(const std::string &benchmark, const axAASReach &reach) {
	axBenchRecord(benchmark, std::to_string(reach.NumReachabilities()) + " reachabilities");
}

void BM_AasReachBoundsGrid(benchmark::State &state) {
	storedLevel_t &level = StoredLevel(static_cast<int>(state.range(0)));
	for (auto _ : state) {
		axAASReach reach;
		reach.Build(&level.stages->map, level.file);
		state.counters["reachabilities"] = reach.NumReachabilities();
		RecordReach("BM_AasReachBoundsGrid/" + std::to_string(state.range(0)), reach);
		TestCommon().Clear();
	}
	state.SetComplexityN(state.range(0));
}

void BM_AasReachPairLoop(benchmark::State &state) {
	storedLevel_t &level = StoredLevel(static_cast<int>(state.range(0)));
	for (auto _ : state) {
		axPairLoopReach reach;
		reach.Build(*level.file);
		RecordReach("BM_AasReachPairLoop/" + std::to_string(state.range(0)), reach);
		TestCommon().Clear();
	}
	state.SetComplexityN(state.range(0));
}

// The corners of every portal the store turns into a face, after the last
// melt, and the bounds the store's vertex cells start from.
struct storePortals_t {
	std::vector<std::vector<axVec3>> windings;
	axBounds bounds;
};

const storePortals_t &StorePortals(int rooms) {
	static std::map<int, storePortals_t> portals;
	storePortals_t &found = portals[rooms];
	if (found.windings.empty()) {
		WriteRoomMap(rooms, true);
		aasStages_t stages(RoomMapName(rooms, true));
		stages.RunTo(STAGE_MELT_PORTALS_AGAIN);
		found.bounds = stages.bsp->treeBounds;
		std::unordered_set<const axBrushBSPPortal *> seen;
		std::function<void(const axBrushBSPNode *)> walk = [&](const axBrushBSPNode *node) {
			if (!node->IsLeaf()) {
				walk(node->children[0]);
				walk(node->children[1]);
				return;
			}
			if (node->contents & AREACONTENTS_SOLID) {
				return;
			}
			for (const axBrushBSPPortal *p = node->portals; p; p = p->NextOf(node)) {
				if (seen.insert(p).second) {
					std::vector<axVec3> points;
					for (int i = 0; i < p->winding->GetNumPoints(); i++) {
						points.push_back((*p->winding)[i].ToVec3());
					}
					found.windings.push_back(points);
				}
			}
		};
		walk(stages.bsp->root);
		TestCommon().Clear();
	}
	return found;
}

void BM_AasStoreHashes(benchmark::State &state) {
	const storePortals_t &portals = StorePortals(static_cast<int>(state.range(0)));
	for (auto _ : state) {
		state.PauseTiming();
		axStoreProbe probe;
		probe.Start(portals.bounds, 0, 0, 0);
		state.ResumeTiming();
		for (const std::vector<axVec3> &w : portals.windings) {
			int v1num = -1;
			for (size_t i = 0; i < w.size(); i++) {
				int edgeNum;
				probe.FindOrAddEdge(w[i], w[(i + 1) % w.size()], edgeNum, v1num);
				if (edgeNum != 0) {
					const aasEdge_t &edge = probe.GetFile()->edges[std::abs(edgeNum)];
					v1num = edge.vertexNum[edgeNum < 0 ? 0 : 1];
				}
			}
		}
		state.counters["vertices"] = probe.GetFile()->vertices.Num();
		state.counters["edges"] = probe.GetFile()->edges.Num();
		state.PauseTiming();
		axBenchRecordNumbers("BM_AasStoreHashes/" + std::to_string(state.range(0)),
			{static_cast<double>(probe.GetFile()->vertices.Num()), static_cast<double>(probe.GetFile()->edges.Num())});
		state.ResumeTiming();
	}
	state.counters["portals"] = portals.windings.size();
}

// The same vertices and edges through maps keyed by the snapped point and
// by the vertex pair.
struct snappedPoint_t {
	float c[3];
	bool operator==(const snappedPoint_t &o) const { return std::memcmp(c, o.c, sizeof(c)) == 0; }
};

struct snappedPointHash_t {
	size_t operator()(const snappedPoint_t &p) const {
		uint32_t bits[3];
		std::memcpy(bits, p.c, sizeof(bits));
		return (static_cast<size_t>(bits[0]) * 73856093u) ^ (static_cast<size_t>(bits[1]) * 19349663u) ^
			   (static_cast<size_t>(bits[2]) * 83492791u);
	}
};

void BM_UnorderedMapOfSnappedPoints(benchmark::State &state) {
	const storePortals_t &portals = StorePortals(static_cast<int>(state.range(0)));
	auto snap = [](float c) {
		const float rounded = std::floor(c + 0.5f);
		return std::fabs(c - rounded) < 0.01f ? rounded : c;
	};
	for (auto _ : state) {
		std::unordered_map<snappedPoint_t, int, snappedPointHash_t> vertices;
		std::unordered_map<uint64_t, int> edges;
		auto vertex = [&](const axVec3 &p) {
			const snappedPoint_t key = {{snap(p.x), snap(p.y), snap(p.z)}};
			return vertices.emplace(key, static_cast<int>(vertices.size())).first->second;
		};
		for (const std::vector<axVec3> &w : portals.windings) {
			for (size_t i = 0; i < w.size(); i++) {
				const int a = vertex(w[i]);
				const int b = vertex(w[(i + 1) % w.size()]);
				if (a != b && !edges.count(static_cast<uint64_t>(b) << 32 | static_cast<uint32_t>(a))) {
					edges.emplace(static_cast<uint64_t>(a) << 32 | static_cast<uint32_t>(b), static_cast<int>(edges.size()) + 1);
				}
			}
		}
		state.counters["vertices"] = vertices.size();
		state.counters["edges"] = edges.size() + 1;
		state.PauseTiming();
		axBenchRecordNumbers("BM_UnorderedMapOfSnappedPoints/" + std::to_string(state.range(0)),
			{static_cast<double>(vertices.size()), static_cast<double>(edges.size() + 1)});
		state.ResumeTiming();
	}
}

// The whole command, both navigation types, beside dmap's render geometry
// of the same level.
void BM_RunAAS(benchmark::State &state) {
	const int rooms = static_cast<int>(state.range(0));
	WriteRoomMap(rooms, true);
	const std::string line = "runAAS " + RoomMapName(rooms, true);
	double brushes = 0.0;
	for (auto _ : state) {
		RunAAS_f(axCmdArgs(line.c_str(), false));
		state.PauseTiming();
		brushes = PrintedCount(TestCommon().printed, "original brushes");
		TestCommon().Clear();
		state.ResumeTiming();
	}
	axBenchRecordNumbers("BM_RunAAS/" + std::to_string(rooms), {brushes});
}

void BM_DmapOfTheLevel(benchmark::State &state) {
	const int rooms = static_cast<int>(state.range(0));
	WriteRoomMap(rooms, true);
	const std::string line = "dmap noCM noAAS " + RoomMapName(rooms, true);
	double brushes = 0.0;
	for (auto _ : state) {
		Dmap(axCmdArgs(line.c_str(), false));
		state.PauseTiming();
		brushes = PrintedCount(TestCommon().printed, "total brushes");
		TestCommon().Clear();
		state.ResumeTiming();
	}
	axBenchRecordNumbers("BM_DmapOfTheLevel/" + std::to_string(rooms), {brushes});
}

// A navigation file of a floor of size x size areas, each 64 units square
// with its floor face, under a plane tree that halves the longer side: every
// list holds numbers for the reader. Faces name only the areas their 16-bit
// fields can hold.
void BuildFloorGrid(axAASFileLocal &file, int size) {
	file.Clear();
	file.planeList.FindOrAddPlane(axPlane(0, 0, 1, 0), 0.00001f, 0.01f);
	std::vector<int> xPlanes(size + 1), yPlanes(size + 1);
	for (int k = 0; k <= size; k++) {
		xPlanes[k] = file.planeList.FindOrAddPlane(axPlane(1, 0, 0, -64.0f * k), 0.00001f, 0.01f);
		yPlanes[k] = file.planeList.FindOrAddPlane(axPlane(0, 1, 0, -64.0f * k), 0.00001f, 0.01f);
	}
	auto vertex = [size](int i, int j) { return i * (size + 1) + j; };
	for (int i = 0; i <= size; i++) {
		for (int j = 0; j <= size; j++) {
			file.vertices.Append(axVec3(64.0f * i, 64.0f * j, 0.0f));
		}
	}
	// Edge 1 + 2 (i (size + 1) + j) runs along x from corner (i, j), the
	// next one along y.
	file.edges.Append(aasEdge_t{{0, 0}});
	for (int i = 0; i <= size; i++) {
		for (int j = 0; j <= size; j++) {
			file.edges.Append(aasEdge_t{{vertex(i, j), i < size ? vertex(i + 1, j) : vertex(i, j)}});
			file.edges.Append(aasEdge_t{{vertex(i, j), j < size ? vertex(i, j + 1) : vertex(i, j)}});
		}
	}
	auto alongX = [&](int i, int j) { return 1 + 2 * vertex(i, j); };
	auto alongY = [&](int i, int j) { return 2 + 2 * vertex(i, j); };
	file.faces.Append(aasFace_t{});
	file.areas.Append(aasArea_t{});
	for (int i = 0; i < size; i++) {
		for (int j = 0; j < size; j++) {
			const int areaNum = file.areas.Num();
			aasFace_t face = {0, FACE_FLAG_FLOOR, 4, file.edgeIndex.Num(),
				{static_cast<int16_t>(areaNum <= INT16_MAX ? areaNum : 0), 0}};
			file.edgeIndex.Append(alongX(i, j));
			file.edgeIndex.Append(alongY(i + 1, j));
			file.edgeIndex.Append(-alongX(i, j + 1));
			file.edgeIndex.Append(-alongY(i, j));
			file.faceIndex.Append(file.faces.Append(face));
			aasArea_t area = {};
			area.firstFace = file.faceIndex.Num() - 1;
			area.numFaces = 1;
			area.flags = AREA_FLOOR | AREA_REACHABLE_WALK;
			file.areas.Append(area);
		}
	}
	file.nodes.Append(aasNode_t{});
	std::function<int(int, int, int, int)> split = [&](int i0, int i1, int j0, int j1) -> int {
		if (i1 - i0 == 1 && j1 - j0 == 1) {
			return -(1 + i0 * size + j0);
		}
		const bool onX = i1 - i0 >= j1 - j0;
		const int mid = onX ? (i0 + i1) / 2 : (j0 + j1) / 2;
		const int n = file.nodes.Num();
		file.nodes.Append(aasNode_t{static_cast<uint16_t>(onX ? xPlanes[mid] : yPlanes[mid]), {0, 0}});
		const int front = onX ? split(mid, i1, j0, j1) : split(i0, i1, mid, j1);
		const int back = onX ? split(i0, mid, j0, j1) : split(i0, i1, j0, mid);
		file.nodes[n].children[0] = front;
		file.nodes[n].children[1] = back;
		return n;
	};
	split(0, size, 0, size);
	file.DeleteClusters();
}

// 316 x 316: about 10^5 areas.
constexpr int FILE_GRID = 316;

// The bytes of a written file, for the file pairs' checks.
std::string FileDigest(const char *name) {
	void *buffer = nullptr;
	const int length = axLib::fileSystem->ReadFile(name, &buffer);
	const std::string digest = axBenchDigest(buffer, length > 0 ? length : 0);
	axLib::fileSystem->FreeFile(buffer);
	return digest;
}

void BM_AASFileWrite(benchmark::State &state) {
	axAASFileLocal file;
	BuildFloorGrid(file, FILE_GRID);
	for (auto _ : state) {
		file.Write("maps/grid.aas48", 0);
		TestCommon().Clear();
	}
	axBenchRecord("BM_AASFileWrite", FileDigest("maps/grid.aas48"));
}

void BM_AASFileLoad(benchmark::State &state) {
	{
		axAASFileLocal file;
		BuildFloorGrid(file, FILE_GRID);
		file.Write("maps/grid.aas48", 0);
	}
	for (auto _ : state) {
		axAASFileLocal file;
		benchmark::DoNotOptimize(file.Load("maps/grid.aas48", 0));
		TestCommon().Clear();
	}
	// What the loaded file holds, written again.
	axAASFileLocal loaded;
	loaded.Load("maps/grid.aas48", 0);
	loaded.Write("maps/gridAgain.aas48", 0);
	TestCommon().Clear();
	axBenchRecord("BM_AASFileLoad", FileDigest("maps/gridAgain.aas48"));
}

// strtod over every number of the same file, which any reader must do.
void BM_StrtodOverTheFile(benchmark::State &state) {
	std::string text;
	{
		axAASFileLocal file;
		BuildFloorGrid(file, FILE_GRID);
		file.Write("maps/grid.aas48", 0);
		void *buffer = nullptr;
		const int length = axLib::fileSystem->ReadFile("maps/grid.aas48", &buffer);
		text.assign(static_cast<const char *>(buffer), length);
		axLib::fileSystem->FreeFile(buffer);
	}
	for (auto _ : state) {
		double sum = 0.0;
		for (const char *p = text.c_str(); *p;) {
			if ((*p >= '0' && *p <= '9') || *p == '-') {
				char *end;
				sum += std::strtod(p, &end);
				p = end > p ? end : p + 1;
			} else {
				p++;
			}
		}
		benchmark::DoNotOptimize(sum);
	}
	axBenchRecord("BM_StrtodOverTheFile", axBenchDigest(text.data(), text.size()));
}

// 64 x 64 areas.
constexpr int QUERY_GRID = 64;

struct queries_t {
	axAASFileLocal file;
	std::vector<axVec3> points;
	queries_t() {
		BuildFloorGrid(file, QUERY_GRID);
		file.FinishAreas();
		std::mt19937 random(1);
		std::uniform_real_distribution<float> xy(1.0f, 64.0f * QUERY_GRID - 300.0f);
		for (int i = 0; i < 1024; i++) {
			points.push_back(axVec3(xy(random), xy(random), 0.0f));
		}
	}
};

queries_t &Queries() {
	static queries_t queries;
	return queries;
}

// The first area whose bounds hold the point, 0 none.
int ScanForPoint(const queries_t &q, const axVec3 &p) {
	for (int a = 1; a < q.file.areas.Num(); a++) {
		if (q.file.areas[a].bounds.ContainsPoint(p)) {
			return a;
		}
	}
	return 0;
}

// The areas whose bounds the trace from the point crosses.
int ScanForTrace(const queries_t &q, const axVec3 &p) {
	int crossed = 0;
	for (int a = 1; a < q.file.areas.Num(); a++) {
		crossed += q.file.areas[a].bounds.LineIntersection(p, p + axVec3(256, 0, 0));
	}
	return crossed;
}

// What a side found for every query point, for the query pairs' checks.
std::vector<int> Query(const queries_t &q, const std::function<int(const axVec3 &)> &query) {
	std::vector<int> found;
	for (const axVec3 &p : q.points) {
		found.push_back(query(p));
	}
	return found;
}

void RecordQueries(const char *benchmark, const queries_t &q, const std::function<int(const axVec3 &)> &query) {
	const std::vector<int> found = Query(q, query);
	axBenchRecord(benchmark, axBenchDigest(found.data(), found.size() * sizeof(int)));
}

// The areas all the traces crossed.
void RecordCrossed(const char *benchmark, const queries_t &q, const std::function<int(const axVec3 &)> &query) {
	const std::vector<int> found = Query(q, query);
	axBenchRecordNumbers(benchmark, {static_cast<double>(std::accumulate(found.begin(), found.end(), 0))});
}

void BM_AASPointAreaNum(benchmark::State &state) {
	const queries_t &q = Queries();
	size_t i = 0;
	for (auto _ : state) {
		benchmark::DoNotOptimize(q.file.PointAreaNum(q.points[i++ & 1023]));
	}
	RecordQueries("BM_AASPointAreaNum", q, [&q](const axVec3 &p) { return q.file.PointAreaNum(p); });
	state.SetItemsProcessed(state.iterations());
}

void BM_AreaBoundsScanForPoint(benchmark::State &state) {
	const queries_t &q = Queries();
	size_t i = 0;
	for (auto _ : state) {
		benchmark::DoNotOptimize(ScanForPoint(q, q.points[i++ & 1023]));
	}
	RecordQueries("BM_AreaBoundsScanForPoint", q, [&q](const axVec3 &p) { return ScanForPoint(q, p); });
	state.SetItemsProcessed(state.iterations());
}

// Traces over four or five areas, with the areas they cross recorded.
void BM_AASTrace(benchmark::State &state) {
	const queries_t &q = Queries();
	int areas[32];
	size_t i = 0;
	for (auto _ : state) {
		const axVec3 &p = q.points[i++ & 1023];
		aasTrace_t trace;
		trace.maxAreas = 32;
		trace.areas = areas;
		benchmark::DoNotOptimize(q.file.Trace(trace, p, p + axVec3(256, 0, 0)));
	}
	RecordCrossed("BM_AASTrace", q, [&q, &areas](const axVec3 &p) {
		aasTrace_t trace;
		trace.maxAreas = 32;
		trace.areas = areas;
		q.file.Trace(trace, p, p + axVec3(256, 0, 0));
		return trace.numAreas;
	});
	state.SetItemsProcessed(state.iterations());
}

void BM_AreaBoundsScanForTrace(benchmark::State &state) {
	const queries_t &q = Queries();
	size_t i = 0;
	for (auto _ : state) {
		benchmark::DoNotOptimize(ScanForTrace(q, q.points[i++ & 1023]));
	}
	RecordCrossed("BM_AreaBoundsScanForTrace", q, [&q](const axVec3 &p) { return ScanForTrace(q, p); });
	state.SetItemsProcessed(state.iterations());
}

void Doublings(benchmark::internal::Benchmark *b) {
	for (int rooms = 16; rooms <= 1024; rooms *= 2) {
		b->Arg(rooms);
	}
	b->Unit(benchmark::kMillisecond)->Iterations(1)->Complexity();
}

// The stored file's 16-bit face numbers hold the blocks' level up to 512
// rooms; 1024 need more than 32767 faces, which stops the build.
void StoredDoublings(benchmark::internal::Benchmark *b) {
	for (int rooms = 16; rooms <= 512; rooms *= 2) {
		b->Arg(rooms);
	}
	b->Unit(benchmark::kMillisecond)->Iterations(1)->Complexity();
}

BENCHMARK_CAPTURE(RunAasStages, load, STAGE_LOAD, STAGE_LOAD)->Apply(Doublings);
BENCHMARK_CAPTURE(RunAasStages, merge, STAGE_MERGE, STAGE_MERGE)->Apply(Doublings);
BENCHMARK_CAPTURE(RunAasStages, expand, STAGE_EXPAND, STAGE_EXPAND)->Apply(Doublings);
BENCHMARK_CAPTURE(RunAasStages, brushBSP, STAGE_BRUSH_BSP, STAGE_BRUSH_BSP)->Apply(Doublings);
BENCHMARK_CAPTURE(RunAasStages, portalize, STAGE_PORTALIZE, STAGE_PORTALIZE)->Apply(Doublings);
BENCHMARK_CAPTURE(RunAasStages, removeOutside, STAGE_REMOVE_OUTSIDE, STAGE_REMOVE_OUTSIDE)->Apply(Doublings);
BENCHMARK_CAPTURE(RunAasStages, gravity, STAGE_GRAVITY, STAGE_GRAVITY)->Apply(Doublings);
BENCHMARK_CAPTURE(RunAasStages, mergePortals, STAGE_MERGE_PORTALS, STAGE_MERGE_PORTALS)->Apply(Doublings);
BENCHMARK_CAPTURE(RunAasStages, meltPortals, STAGE_MELT_PORTALS, STAGE_MELT_PORTALS)->Apply(Doublings);
BENCHMARK_CAPTURE(RunAasStages, ledges, STAGE_LEDGES, STAGE_LEDGES)->Apply(Doublings);
BENCHMARK_CAPTURE(RunAasStages, mergeLeaves, STAGE_MERGE_LEAVES, STAGE_MERGE_LEAVES)->Apply(Doublings);
BENCHMARK_CAPTURE(RunAasStages, mergePortalsAgain, STAGE_MERGE_PORTALS_AGAIN, STAGE_MERGE_PORTALS_AGAIN)
	->Apply(Doublings);
BENCHMARK_CAPTURE(RunAasStages, meltPortalsAgain, STAGE_MELT_PORTALS_AGAIN, STAGE_MELT_PORTALS_AGAIN)
	->Apply(Doublings);
BENCHMARK_CAPTURE(RunAasStages, store, STAGE_STORE, STAGE_STORE)->Apply(StoredDoublings);
BENCHMARK_CAPTURE(RunAasStages, reach, STAGE_REACH, STAGE_REACH)->Apply(StoredDoublings);
BENCHMARK_CAPTURE(RunAasStages, cluster, STAGE_CLUSTER, STAGE_CLUSTER)->Apply(StoredDoublings);
BENCHMARK(BM_AasMergeFromTheHead)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(1)->Complexity();
BENCHMARK_CAPTURE(RunAasStages, brushBSPPortalsFlood, STAGE_BRUSH_BSP, STAGE_REMOVE_OUTSIDE)
	->Arg(16)
	->Arg(64)
	->Arg(256)
	->Unit(benchmark::kMillisecond)
	->Iterations(3);
BENCHMARK(BM_DmapFaceBSPPortalsFlood)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AasReachBoundsGrid)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(1)->Complexity();
BENCHMARK(BM_AasReachPairLoop)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(1)->Complexity();
BENCHMARK(BM_AasStoreHashes)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_UnorderedMapOfSnappedPoints)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RunAAS)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DmapOfTheLevel)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AASFileWrite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AASFileLoad)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StrtodOverTheFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AASPointAreaNum);
BENCHMARK(BM_AreaBoundsScanForPoint);
BENCHMARK(BM_AASTrace);
BENCHMARK(BM_AreaBoundsScanForTrace);

std::vector<axBenchRatio> Ratios() {
	std::vector<axBenchRatio> ratios;
	for (const char *n : {"16", "64", "256"}) {
		ratios.push_back(axRecordedPair(std::string("RunAasStages/brushBSPPortalsFlood/") + n,
			std::string("BM_DmapFaceBSPPortalsFlood/") + n,
			"the same level's BSP, portals and flood, both finding it sealed; ours splits by brushes, dmap by faces"));
		ratios.push_back(axRecordedPair(std::string("RunAasStages/merge/") + n, std::string("BM_AasMergeFromTheHead/") + n,
			"the same brushes merged, as many left"));
	}
	for (const char *n : {"16", "64", "256"}) {
		ratios.push_back(axRecordedPair(std::string("BM_AasReachBoundsGrid/") + n, std::string("BM_AasReachPairLoop/") + n,
			"the same areas' reachabilities found, as many"));
		ratios.push_back(axNearPair(std::string("BM_RunAAS/") + n, std::string("BM_DmapOfTheLevel/") + n,
			"the same level compiled from as many brushes: areas against the map (a floor, not a peer)", 0.0));
	}
	for (const char *n : {"64", "256"}) {
		ratios.push_back(axNearPair(std::string("BM_AasStoreHashes/") + n, std::string("BM_UnorderedMapOfSnappedPoints/") + n,
			"the same snapped points stored once each: as many vertices and edges", 0.0));
	}
	ratios.push_back(axRecordedPair("BM_AASFileLoad", "BM_StrtodOverTheFile",
		"read the same AAS file's numbers, ours whole: the file it built writes the same bytes again; ours also "
		"builds the file"));
	ratios.push_back(axRecordedPair("BM_AASFileWrite", "BM_StrtodOverTheFile",
		"the same AAS file's bytes written against read"));
	ratios.push_back(axRecordedPair("BM_AASPointAreaNum", "BM_AreaBoundsScanForPoint", "the area of the same points, the same ones"));
	// Of the 1024 traces, one crosses an area fewer in ours than in the
	// bounds test.
	ratios.push_back(axNearPair("BM_AASTrace", "BM_AreaBoundsScanForTrace",
		"the same traces through the areas, as many areas crossed in all within 0.1 %", 1e-3));
	return ratios;
}

} // namespace

int main(int argc, char **argv) {
	return RunCompilerBenchmarks(argc, argv, Ratios());
}
