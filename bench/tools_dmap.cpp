// The map compiler over generated levels of N rooms (N = 1, 10, 100, 1000)
// in a grid joined by area-portal doorways: the time and peak heap of each
// stage, the growth of the whole compile with N, and the compile beside
// only parsing the source and beside compiling without the optimiser.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "bench/CompilerBench.h"
#include "framework/Common.h"
#include "lib/core/Heap.h"
#include "lib/core/Lib.h"
#include "lib/text/MapFile.h"
#include "platform/Sys.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"
#include "tools/dmap/Dmap.h"
#include "tools/dmap/DmapCommand.h"

namespace {

// The heap the system gives the engine, with its high-water mark.
// Blocks taken before the counting began may come back through it, so the
// count can dip; only differences are reported.
int64_t heapInUse = 0;
int64_t heapPeak = 0;

void *CountingAlloc(size_t bytes) {
	void *block = std::malloc(bytes);
	heapInUse += static_cast<int64_t>(malloc_usable_size(block));
	heapPeak = heapInUse > heapPeak ? heapInUse : heapPeak;
	return block;
}

void CountingFree(void *block) {
	heapInUse -= static_cast<int64_t>(malloc_usable_size(block));
	std::free(block);
}

void ResetOptions() {
	dmapState.Reset();
	dmapState.shadowOptLevel = 1;
	dmapState.noLightCarve = true;
	dmapState.carve = true;
}

struct stage_t {
	const char *name;
	std::function<void(dmapEntity_t *)> run;
};

// The world's compile, stage by stage, as the command runs it.
const std::vector<stage_t> &Stages() {
	static const std::vector<stage_t> stages = {
		{"faceBsp", [](dmapEntity_t *e) { e->tree = FaceBSP(CollectStructuralFaces(e->primitives)); }},
		{"portals", [](dmapEntity_t *e) { MakeTreePortals(e->tree); }},
		{"filter", [](dmapEntity_t *e) { FilterBrushesIntoTree(e); }},
		{"flood", [](dmapEntity_t *e) {
			 if (!FloodEntities(e->tree)) {
				 axLib::Error("the generated level leaked");
			 }
			 FillOutside(e);
		 }},
		{"clipSides", [](dmapEntity_t *e) { ClipSidesByTree(e); }},
		{"areas", [](dmapEntity_t *e) { FloodAreas(e); }},
		{"surfaces", [](dmapEntity_t *e) { PutPrimitivesInAreas(e); }},
		{"lights", [](dmapEntity_t *e) { ProcessEntityLights(e); }},
		{"optimize", [](dmapEntity_t *e) { OptimizeEntity(e); }},
		{"tjunctions", [](dmapEntity_t *e) { FixGlobalTjunctions(e); }},
		{"write", [](dmapEntity_t *) { WriteOutputFile(); }},
	};
	return stages;
}

double Milliseconds(std::chrono::steady_clock::time_point since) {
	return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// Each stage's milliseconds and the most heap in use while it ran, above
// what the compile held before it.
void BM_DmapStages(benchmark::State &state) {
	const int rooms = static_cast<int>(state.range(0));
	WriteRoomMap(rooms);
	const std::string name = RoomMapName(rooms);
	std::vector<double> ms(Stages().size() + 1, 0.0);
	std::vector<double> peakKB(Stages().size() + 1, 0.0);
	for (auto _ : state) {
		ResetOptions();
		axStr::Copynz(dmapState.baseName, name.c_str(), sizeof(dmapState.baseName));
		int64_t before = heapInUse;
		heapPeak = heapInUse;
		auto start = std::chrono::steady_clock::now();
		LoadDMapFile(name.c_str());
		ms[0] += Milliseconds(start);
		peakKB[0] = std::max(peakKB[0], (heapPeak - before) / 1024.0);
		dmapEntity_t *world = &dmapState.entities[0];
		for (size_t i = 0; i < Stages().size(); i++) {
			before = heapInUse;
			heapPeak = heapInUse;
			start = std::chrono::steady_clock::now();
			Stages()[i].run(world);
			ms[i + 1] += Milliseconds(start);
			peakKB[i + 1] = std::max(peakKB[i + 1], (heapPeak - before) / 1024.0);
		}
		ReleaseDmapData();
		delete dmapState.mapFile;
		dmapState.mapFile = nullptr;
		dmapState.planes.ClearPlanes();
		TestCommon().Clear();
	}
	const double iterations = static_cast<double>(state.iterations());
	state.counters["load_ms"] = ms[0] / iterations;
	state.counters["load_peakKB"] = peakKB[0];
	for (size_t i = 0; i < Stages().size(); i++) {
		state.counters[std::string(Stages()[i].name) + "_ms"] = ms[i + 1] / iterations;
		state.counters[std::string(Stages()[i].name) + "_peakKB"] = peakKB[i + 1];
	}
}

void RunDmap(benchmark::State &state, const char *options, const char *benchmark) {
	const int rooms = static_cast<int>(state.range(0));
	WriteRoomMap(rooms);
	const std::string line = std::string("dmap noCM noAAS ") + options + " " + RoomMapName(rooms);
	const axCmdArgs args(line.c_str(), false);
	double brushes = 0.0, areas = 0.0;
	for (auto _ : state) {
		heapPeak = heapInUse;
		const int64_t before = heapInUse;
		Dmap(args);
		state.counters["peakKB"] = (heapPeak - before) / 1024.0;
		state.PauseTiming();
		brushes = PrintedCount(TestCommon().printed, "total brushes");
		areas = PrintedCount(TestCommon().printed, "areas");
		TestCommon().Clear();
		state.ResumeTiming();
	}
	const std::string n = "/" + std::to_string(rooms);
	// The brushes it read, for the pair with the parse; the areas too, for the
	// pair with the unoptimised compile.
	axBenchRecordNumbers(benchmark + n + ".brushes", {brushes});
	axBenchRecordNumbers(benchmark + n, {brushes, areas});
	state.SetComplexityN(rooms);
}

void BM_Dmap(benchmark::State &state) {
	RunDmap(state, "", "BM_Dmap");
}

void BM_DmapNoOpt(benchmark::State &state) {
	RunDmap(state, "noOpt", "BM_DmapNoOpt");
}

// Only reading the source, which every compile starts with.
void BM_ParseMap(benchmark::State &state) {
	const int rooms = static_cast<int>(state.range(0));
	WriteRoomMap(rooms);
	const std::string name = RoomMapName(rooms);
	for (auto _ : state) {
		axMapFile map;
		benchmark::DoNotOptimize(map.Parse(name.c_str()));
	}
	axMapFile map;
	map.Parse(name.c_str());
	double brushes = 0.0;
	for (int e = 0; e < map.GetNumEntities(); e++) {
		brushes += map.GetEntity(e)->GetNumPrimitives();
	}
	axBenchRecordNumbers("BM_ParseMap/" + std::to_string(rooms), {brushes});
	state.SetComplexityN(rooms);
}

void RoomCounts(benchmark::internal::Benchmark *b) {
	b->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_DmapStages)->Apply(RoomCounts)->Iterations(1);
BENCHMARK(BM_Dmap)->Apply(RoomCounts)->Iterations(1)->Complexity();
BENCHMARK(BM_DmapNoOpt)->Apply(RoomCounts)->Iterations(1)->Complexity();
BENCHMARK(BM_ParseMap)->Apply(RoomCounts)->Complexity();

std::vector<axBenchRatio> Ratios() {
	std::vector<axBenchRatio> ratios;
	for (const char *n : {"1", "10", "100", "1000"}) {
		ratios.push_back(axBenchRatio(std::string("BM_Dmap/") + n, std::string("BM_ParseMap/") + n,
			"the same map of " + std::string(n) + " rooms read, as many brushes; ours also compiles it (a floor)",
			axSameNumbers(std::string("BM_Dmap/") + n + ".brushes", std::string("BM_ParseMap/") + n, 0.0)));
		ratios.push_back(axNearPair(std::string("BM_Dmap/") + n, std::string("BM_DmapNoOpt/") + n,
			"the same map compiled, with the optimisation against without: as many brushes and areas", 0.0));
	}
	return ratios;
}

} // namespace

// The lit material of the static-shadow levels (tools_dmap_shadows.cpp).
extern const char *const SHADOW_BENCH_MATERIALS;

int main(int argc, char **argv) {
	return RunCompilerBenchmarks(argc, argv, Ratios(), [](axMemoryFileSystem &files) {
		Mem_SetSystemAllocator({CountingAlloc, CountingFree});
		files.AddFile("materials/bench_shadows.mtr", SHADOW_BENCH_MATERIALS);
	});
}
