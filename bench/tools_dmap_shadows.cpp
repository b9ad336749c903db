// The map compiler's static shadows at shadow optimisation levels 3, 4 and
// 5: the pillar room under one point light, and a field of 420 small boxes
// (5,040 triangles) under one; the compile's time and the shadow model's
// side and total indexes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "lib/core/Lib.h"
#include "lib/text/CmdArgs.h"
#include "lib/text/MapFile.h"
#include "framework/filesystem/FileSystem.h"
#include "tests/support/CollisionMaps.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"
#include "tools/dmap/DmapCommand.h"

namespace {

const char *const LIT = "textures/bench/lit";
// The grid has 21 columns and 20 rows at a pitch of 42 units. With 16-unit boxes it spans -440 to
// 416 in x and -420 to 394 in y, inside the room's walls at 512, and neighbours stay 26 units
// apart.
constexpr int FIELD_SIDE = 21;
constexpr int FIELD_ROWS = 20;

axMapEntity *Light(const char *origin, const char *radius) {
	axMapEntity *light = NewMapEntity("light", "light_1");
	light->epairs.Set("origin", origin);
	light->epairs.Set("light_radius", radius);
	return light;
}

// The benchmark body calls this for each combination of arguments; the static flag makes the later
// calls return at once, so every level compiles the same sources.
void WriteShadowMaps() {
	static bool written = false;
	if (written) {
		return;
	}
	written = true;
	axMapFile pillar;
	axMapEntity *world = NewMapEntity("worldspawn");
	AddBoxRoom(world, axBounds(axVec3(-256, -256, 0), axVec3(256, 256, 256)), 16, LIT);
	// The pillar runs from the floor at 0 to the ceiling at 256.
	AddBoxBrush(world, axBounds(axVec3(-24, -24, 0), axVec3(24, 24, 256)), LIT);
	pillar.AddEntity(world);
	axMapEntity *start = NewMapEntity("info_player_start");
	start->epairs.Set("origin", "-160 -160 64");
	pillar.AddEntity(start);
	pillar.AddEntity(Light("-150 70 180", "480 480 480"));
	pillar.Write("maps/shadow_pillar", "map");

	axMapFile field;
	world = NewMapEntity("worldspawn");
	AddBoxRoom(world, axBounds(axVec3(-512, -512, 0), axVec3(512, 512, 256)), 16, LIT);
	for (int r = 0; r < FIELD_ROWS; r++) {
		for (int c = 0; c < FIELD_SIDE; c++) {
			const axVec3 corner(-440.0f + c * 42.0f, -420.0f + r * 42.0f, 0.0f);
			// Heights vary from 24 to 63 units, below the light at 220: row 1, column 2 gives 24 +
			// 13 % 40 = 37.
			AddBoxBrush(world, axBounds(corner, corner + axVec3(16, 16, 24 + (r * 7 + c * 3) % 40)), LIT);
		}
	}
	field.AddEntity(world);
	start = NewMapEntity("info_player_start");
	start->epairs.Set("origin", "-480 -480 200");
	field.AddEntity(start);
	field.AddEntity(Light("0 0 220", "1000 1000 400"));
	field.Write("maps/shadow_field", "map");
}

// The numbers after the shadow model's "noCaps" and "numIndexes" labels.
void ShadowIndexes(const char *procName, int &sides, int &total) {
	void *buffer = nullptr;
	sides = total = -1;
	if (axLib::fileSystem->ReadFile(procName, &buffer) < 0) {
		return;
	}
	const std::string proc(static_cast<const char *>(buffer));
	axLib::fileSystem->FreeFile(buffer);
	const size_t model = proc.find("shadowModel {");
	if (model == std::string::npos) {
		return;
	}
	// The search starts at the model, so labels earlier in the file are passed over. The label is
	// repeated in the format because sscanf must match it before it reaches the number.
	std::sscanf(proc.c_str() + proc.find("/* noCaps = */", model), "/* noCaps = */ %d", &sides);
	std::sscanf(proc.c_str() + proc.find("/* numIndexes = */", model), "/* numIndexes = */ %d", &total);
}

void BM_DmapShadowOpt(benchmark::State &state) {
	WriteShadowMaps();
	const char *const map = state.range(0) == 0 ? "shadow_pillar" : "shadow_field";
	const std::string line = "dmap noCM noAAS shadowOpt " + std::to_string(state.range(1)) + " " + map;
	const axCmdArgs args(line.c_str(), false);
	for (auto _ : state) {
		Dmap(args);
		TestCommon().Clear();
	}
	int sides = 0;
	int total = 0;
	// Read after the timed loop, so it adds nothing to the compile's time. The command takes the
	// bare map name, but the output lies under maps/.
	ShadowIndexes((std::string("maps/") + map + ".proc").c_str(), sides, total);
	state.counters["side_indexes"] = sides;
	state.counters["indexes"] = total;
}
BENCHMARK(BM_DmapShadowOpt)
	->ArgsProduct({{0, 1}, {3, 4, 5}})
	->ArgNames({"field", "shadowOpt"})
	->Iterations(1)
	->Unit(benchmark::kMillisecond);

}  // namespace

// A const at namespace scope has internal linkage by default; this declaration makes it external,
// so that the main in tools_dmap.cpp can link to it.
extern const char *const SHADOW_BENCH_MATERIALS;
const char *const SHADOW_BENCH_MATERIALS = "textures/bench/lit\n{\n\tdiffusemap textures/bench/wall.tga\n}\n";
