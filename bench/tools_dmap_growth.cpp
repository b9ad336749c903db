// The map compiler's growth on levels of N x N rooms (N = 4, 8, 16) in one
// area, the doorways left open and a block in a corner of each room, so
// that the floor and the ceiling are each one optimised group: the time and
// the peak memory of the whole compile per triangle that the optimiser
// takes in (the most in one area), the .proc it wrote named by its digest.
// No other program compiles these levels, so nothing is paired: the growth
// with the triangles is the library's own fit, as for BM_Dmap.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/BenchRatios.h"
#include "bench/CompilerBench.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/core/Lib.h"
#include "lib/text/CmdArgs.h"
#include "lib/text/MapFile.h"
#include "tests/support/RecordingCommon.h"
#include "tests/support/RoomMaps.h"
#include "tools/dmap/DmapCommand.h"

namespace {

std::string OpenRoomsName(int side) {
	return "maps/openrooms" + std::to_string(side);
}

void WriteOpenRooms(int side) {
	axMapFile map;
	AddRooms(map, side * side, false);
	AddRoomBlocks(map, side * side);
	map.Write(OpenRoomsName(side).c_str(), "map");
}

// The process's memory from its status: the most it has held since the
// high-water mark was last reset (by writing 5 to clear_refs), or what it
// holds now; in bytes.
void ResetPeakMemory() {
	if (FILE *f = std::fopen("/proc/self/clear_refs", "w")) {
		std::fputs("5", f);
		std::fclose(f);
	}
}

double StatusBytes(const char *label) {
	double kb = 0.0;
	if (FILE *f = std::fopen("/proc/self/status", "r")) {
		char line[256];
		const size_t length = std::strlen(label);
		while (std::fgets(line, sizeof(line), f) != nullptr) {
			if (std::strncmp(line, label, length) == 0) {
				kb = std::strtod(line + length, nullptr);
			}
		}
		std::fclose(f);
	}
	return kb * 1024.0;
}

// The largest count the optimiser printed as taken in: one area's groups.
double TrianglesIn(const std::string &printed) {
	double most = 0.0;
	for (size_t at = printed.find(" tris in\n"); at != std::string::npos; at = printed.find(" tris in\n", at + 1)) {
		const size_t line = printed.rfind('\n', at);
		const double count = std::strtod(printed.c_str() + (line == std::string::npos ? 0 : line + 1), nullptr);
		most = count > most ? count : most;
	}
	return most;
}

std::string ProcDigest(const std::string &name) {
	void *buffer = nullptr;
	const int length = axLib::fileSystem->ReadFile((name + ".proc").c_str(), &buffer);
	if (length < 0) {
		return "no .proc written";
	}
	const std::string digest = axBenchDigest(buffer, static_cast<size_t>(length));
	axLib::fileSystem->FreeFile(buffer);
	return ".proc " + digest;
}

void BM_DmapGrowth(benchmark::State &state) {
	const int side = static_cast<int>(state.range(0));
	WriteOpenRooms(side);
	const std::string name = OpenRoomsName(side);
	const std::string line = "dmap noCM noAAS " + name;
	const axCmdArgs args(line.c_str(), false);
	double triangles = 0.0;
	double peak = 0.0;
	double held = 0.0;
	for (auto _ : state) {
		ResetPeakMemory();
		held = StatusBytes("VmRSS:");
		Dmap(args);
		state.PauseTiming();
		peak = StatusBytes("VmHWM:");
		triangles = TrianglesIn(TestCommon().printed);
		TestCommon().Clear();
		state.ResumeTiming();
	}
	// The compile's own peak, above what the process held before it, per
	// triangle; the time per triangle in seconds.
	state.counters["tris"] = triangles;
	state.counters["peakMB"] = peak / (1024.0 * 1024.0);
	state.counters["peak_per_tri"] = triangles > 0.0 ? (peak - held) / triangles : 0.0;
	state.counters["time_per_tri"] =
		benchmark::Counter(triangles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
	state.SetLabel(ProcDigest(name));
	state.SetComplexityN(static_cast<int64_t>(triangles));
}

BENCHMARK(BM_DmapGrowth)->Arg(4)->Arg(8)->Arg(16)->Iterations(1)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
