// The navigation compiler over the generated levels of the map compiler's
// benchmark: its brush BSP beside dmap's face BSP on the same map, the
// growth of every stage from 16 to 1024 rooms, the indexed brush merge
// beside the walk from the head, the navigation file's reading and writing
// beside strtod over its numbers, and point and trace queries beside a
// linear scan of the area bounds.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "bench/CompilerBench.h"
#include "framework/Common.h"
#include "game/ai/AASFileLocal.h"
#include "lib/core/Lib.h"
#include "lib/text/MapFile.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"
#include "tools/aas/AASBuild.h"
#include "tools/aas/Brush.h"
#include "tools/aas/BrushBSP.h"
#include "tests/tools/aas/MergeFromTheHead.h"
#include "tools/dmap/Dmap.h"

namespace {

// The loader with the human type's settings, as a build sets them.
class axBenchBuild : public axAASBuild {
public:
	axBenchBuild() { aasSettings = &settings; }
	axAASSettings settings;
};

// One level's brushes through the stages up to the last one (0 load, 1
// merge, 2 expansion, 3 brush BSP, 4 portals, 5 outside removal); the time
// from the first timed stage on goes to the benchmark.
void RunAasStages(benchmark::State &state, int firstTimed, int lastStage) {
	const int rooms = static_cast<int>(state.range(0));
	WriteRoomMap(rooms);
	axStrList starts;
	starts.Append("info_player_start");
	for (auto _ : state) {
		state.PauseTiming();
		axMapFile map;
		map.Parse(RoomMapName(rooms).c_str());
		axBenchBuild build;
		axBrushList list;
		std::unique_ptr<axBrushBSP> bsp(new axBrushBSP());
		const std::function<void()> stages[] = {
			[&] { list = build.LoadBrushes(&map, list); },
			[&] { list.Merge(BrushMergeAllowed); },
			[&] {
				for (axBrush *b = list.Head(); b; b = b->next) {
					b->ExpandForAxialBox(build.settings.boundingBoxes[0]);
				}
			},
			[&] {
				bsp->Build(list, AREACONTENTS_SOLID, ChopAllowed, MergeAllowed);
				list = axBrushList();
			},
			[&] { bsp->Portalize(); },
			[&] {
				if (!bsp->RemoveOutside(&map, AREACONTENTS_SOLID, starts)) {
					axLib::Error("the generated level leaked");
				}
			},
		};
		for (int i = 0; i <= lastStage; i++) {
			if (i == firstTimed) {
				state.ResumeTiming();
			}
			stages[i]();
			if (i == 1) {
				state.counters["mergedBrushes"] = list.Num();
			}
		}
		state.PauseTiming();
		list.Free();
		bsp.reset();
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
		FloodEntities(world->tree);
		FillOutside(world);
		state.PauseTiming();
		ReleaseDmapData();
		delete dmapState.mapFile;
		dmapState.mapFile = nullptr;
		dmapState.planes.ClearPlanes();
		TestCommon().Clear();
		state.ResumeTiming();
	}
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

void BM_AASFileWrite(benchmark::State &state) {
	axAASFileLocal file;
	BuildFloorGrid(file, FILE_GRID);
	for (auto _ : state) {
		file.Write("maps/grid.aas48", 0);
		TestCommon().Clear();
	}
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

void BM_AASPointAreaNum(benchmark::State &state) {
	const queries_t &q = Queries();
	size_t i = 0;
	for (auto _ : state) {
		benchmark::DoNotOptimize(q.file.PointAreaNum(q.points[i++ & 1023]));
	}
	state.SetItemsProcessed(state.iterations());
}

void BM_AreaBoundsScanForPoint(benchmark::State &state) {
	const queries_t &q = Queries();
	size_t i = 0;
	for (auto _ : state) {
		const axVec3 &p = q.points[i++ & 1023];
		int found = 0;
		for (int a = 1; a < q.file.areas.Num() && !found; a++) {
			if (q.file.areas[a].bounds.ContainsPoint(p)) {
				found = a;
			}
		}
		benchmark::DoNotOptimize(found);
	}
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
	state.SetItemsProcessed(state.iterations());
}

void BM_AreaBoundsScanForTrace(benchmark::State &state) {
	const queries_t &q = Queries();
	size_t i = 0;
	for (auto _ : state) {
		const axVec3 &p = q.points[i++ & 1023];
		int crossed = 0;
		for (int a = 1; a < q.file.areas.Num(); a++) {
			crossed += q.file.areas[a].bounds.LineIntersection(p, p + axVec3(256, 0, 0));
		}
		benchmark::DoNotOptimize(crossed);
	}
	state.SetItemsProcessed(state.iterations());
}

void Doublings(benchmark::internal::Benchmark *b) {
	for (int rooms = 16; rooms <= 1024; rooms *= 2) {
		b->Arg(rooms);
	}
	b->Unit(benchmark::kMillisecond)->Iterations(1)->Complexity();
}

BENCHMARK_CAPTURE(RunAasStages, load, 0, 0)->Apply(Doublings);
BENCHMARK_CAPTURE(RunAasStages, merge, 1, 1)->Apply(Doublings);
BENCHMARK_CAPTURE(RunAasStages, expand, 2, 2)->Apply(Doublings);
BENCHMARK_CAPTURE(RunAasStages, brushBSP, 3, 3)->Apply(Doublings);
BENCHMARK_CAPTURE(RunAasStages, portalize, 4, 4)->Apply(Doublings);
BENCHMARK_CAPTURE(RunAasStages, removeOutside, 5, 5)->Apply(Doublings);
BENCHMARK(BM_AasMergeFromTheHead)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(1)->Complexity();
BENCHMARK_CAPTURE(RunAasStages, brushBSPPortalsFlood, 3, 5)
	->Arg(16)
	->Arg(64)
	->Arg(256)
	->Unit(benchmark::kMillisecond)
	->Iterations(3);
BENCHMARK(BM_DmapFaceBSPPortalsFlood)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(3);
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
		ratios.push_back({std::string("RunAasStages/brushBSPPortalsFlood/") + n,
			std::string("BM_DmapFaceBSPPortalsFlood/") + n});
		ratios.push_back({std::string("RunAasStages/merge/") + n,
			std::string("BM_AasMergeFromTheHead/") + n});
	}
	ratios.push_back({"BM_AASFileLoad", "BM_StrtodOverTheFile"});
	ratios.push_back({"BM_AASFileWrite", "BM_StrtodOverTheFile"});
	ratios.push_back({"BM_AASPointAreaNum", "BM_AreaBoundsScanForPoint"});
	ratios.push_back({"BM_AASTrace", "BM_AreaBoundsScanForTrace"});
	return ratios;
}

} // namespace

int main(int argc, char **argv) {
	return RunCompilerBenchmarks(argc, argv, Ratios());
}
