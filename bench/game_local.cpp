// The level's frame and its potentially visible set beside plain forms: a
// frame of active static entities beside a loop calling the same thinks, the
// PVS built over rooms beside a breadth-first flood over the same portals,
// and a set's setup and tests beside a std::vector<bool> of the same areas.
#include <benchmark/benchmark.h>

#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "framework/CmdSystem.h"
#include "framework/decl/DeclManager.h"
#include "framework/services/Game.h"
#include "game/GameWorld.h"
#include "game/entities/entity/Entity.h"
#include "lib/geometry/Winding.h"
#include "tests/support/CollisionMaps.h"
#include "tests/support/CorridorWorld.h"
#include "tests/support/LeastScripts.h"
#include "tests/support/MemoryFileSystem.h"

namespace {

// Rooms 256 units square in a grid, each joined to its neighbours by a
// doorway 64 wide; each room lists its own record of a doorway, facing back
// into it as a compiled level's do.
class RoomGrid : public axPortalWorld {
public:
	RoomGrid(int columns, int rows) : axPortalWorld(columns * rows), columns(columns), rows(rows) {
		for (int y = 0; y < rows; y++) {
			for (int x = 0; x < columns; x++) {
				if (x + 1 < columns) {
					Join(Area(x, y), Area(x + 1, y), axVec3(ROOM * (x + 1), ROOM * y + ROOM / 2, 64), axVec3(0, 32, 0));
				}
				if (y + 1 < rows) {
					Join(Area(x, y), Area(x, y + 1), axVec3(ROOM * x + ROOM / 2, ROOM * (y + 1), 64), axVec3(32, 0, 0));
				}
			}
		}
	}
	int PointInArea(const axVec3 &point) const override {
		const int x = static_cast<int>(point.x / ROOM);
		const int y = static_cast<int>(point.y / ROOM);
		return point.x >= 0 && point.y >= 0 && x < columns && y < rows ? Area(x, y) : -1;
	}
	// The rooms' neighbours, for the plain flood.
	std::vector<std::vector<int>> Neighbours() const {
		std::vector<std::vector<int>> next(portalsOf.size());
		for (size_t a = 0; a < portalsOf.size(); a++) {
			for (const areaExitPortal_t &p : portalsOf[a]) {
				next[a].push_back(p.areas[1]);
			}
		}
		return next;
	}

private:
	static constexpr float ROOM = 256.0f;
	int Area(int x, int y) const { return y * columns + x; }
	void Join(int a, int b, const axVec3 &centre, const axVec3 &side) {
		const axVec3 up(0, 0, 64);
		for (int from : {a, b}) {
			axWinding w;
			w.AddPoint(centre - side - up);
			w.AddPoint(centre - side + up);
			w.AddPoint(centre + side + up);
			w.AddPoint(centre + side - up);
			axPlane plane;
			w.GetPlane(plane);
			const int cx = from % columns, cy = from / columns;
			if (plane.Distance(axVec3(ROOM * cx + ROOM / 2, ROOM * cy + ROOM / 2, 64)) < 0.0f) {
				w.ReverseSelf();
			}
			AddRecord(from, from == a ? b : a, w);
		}
	}

	int columns;
	int rows;
};

// Rooms in a grid as near square as the count allows.
std::unique_ptr<RoomGrid> Rooms(int count) {
	int columns = 1;
	while (columns * columns < count) {
		columns *= 2;
	}
	return std::make_unique<RoomGrid>(columns, count / columns);
}

void BM_PvsInit(benchmark::State &state) {
	const std::unique_ptr<RoomGrid> rooms = Rooms(static_cast<int>(state.range(0)));
	gameLocal.gameRenderWorld = rooms.get();
	axPVS pvs;
	for (auto _ : state) {
		pvs.Init();
		benchmark::DoNotOptimize(pvs.NumAreas());
		pvs.Shutdown();
	}
	// The areas and the portals' sides the last build flooded through; the
	// pairs it joins (fewer: it tests sight) are counted for the report.
	pvs.Init();
	double joined = 0.0;
	for (int a = 0; a < pvs.NumAreas(); a++) {
		const pvsHandle_t handle = pvs.SetupCurrentPVS(a, PVS_STATIC_ONLY);
		for (int b = 0; b < pvs.NumAreas(); b++) {
			joined += pvs.InCurrentPVS(handle, b);
		}
		pvs.FreeCurrentPVS(handle);
	}
	state.counters["joined"] = joined;
	axBenchRecordNumbers("BM_PvsInit/" + std::to_string(state.range(0)), {double(pvs.NumAreas()), double(pvs.NumPortals())});
	pvs.Shutdown();
	gameLocal.gameRenderWorld = nullptr;
}
BENCHMARK(BM_PvsInit)->Arg(2)->Arg(16)->Arg(64);

// The plain alternative: from every room, a breadth-first flood through the
// doorways, with no test of sight through them.
void BM_PortalFlood(benchmark::State &state) {
	const std::unique_ptr<RoomGrid> rooms = Rooms(static_cast<int>(state.range(0)));
	const std::vector<std::vector<int>> next = rooms->Neighbours();
	std::vector<std::vector<bool>> rows;
	for (auto _ : state) {
		rows.assign(next.size(), std::vector<bool>(next.size()));
		for (size_t start = 0; start < next.size(); start++) {
			std::queue<int> open;
			open.push(static_cast<int>(start));
			rows[start][start] = true;
			while (!open.empty()) {
				const int area = open.front();
				open.pop();
				for (int other : next[static_cast<size_t>(area)]) {
					if (!rows[start][static_cast<size_t>(other)]) {
						rows[start][static_cast<size_t>(other)] = true;
						open.push(other);
					}
				}
			}
		}
		benchmark::DoNotOptimize(rows.data());
	}
	double joined = 0.0, sides = 0.0;
	for (const std::vector<bool> &row : rows) {
		for (const bool reached : row) {
			joined += reached;
		}
	}
	for (const std::vector<int> &doorways : next) {
		sides += doorways.size();
	}
	state.counters["joined"] = joined;
	axBenchRecordNumbers("BM_PortalFlood/" + std::to_string(state.range(0)), {double(next.size()), sides});
}
BENCHMARK(BM_PortalFlood)->Arg(2)->Arg(16)->Arg(64);

const int TESTS = 4096;

// A set formed from one room of 64, then 4,096 tests of rooms in it.
// The tests a side found visible over one pass from each of the 64 areas,
// for the pair's check.
template <class PASS> void RecordSeen(const char *benchmark, PASS pass) {
	int seen = 0;
	for (int area = 0; area < 64; area++) {
		seen += pass(area);
	}
	axBenchRecord(benchmark, std::to_string(seen) + " tests visible");
}

void BM_PvsSetupAndTests(benchmark::State &state) {
	const std::unique_ptr<RoomGrid> rooms = Rooms(64);
	gameLocal.gameRenderWorld = rooms.get();
	axPVS pvs;
	pvs.Init();
	int area = 0;
	int seen = 0;
	auto pass = [&pvs](int from) {
		int visible = 0;
		const pvsHandle_t handle = pvs.SetupCurrentPVS(from, PVS_STATIC_ONLY);
		for (int i = 0; i < TESTS; i++) {
			visible += pvs.InCurrentPVS(handle, (i * 37) & 63);
		}
		pvs.FreeCurrentPVS(handle);
		return visible;
	};
	for (auto _ : state) {
		seen += pass(area);
		area = (area + 1) & 63;
	}
	benchmark::DoNotOptimize(seen);
	RecordSeen("BM_PvsSetupAndTests", pass);
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * TESTS);
	pvs.Shutdown();
	gameLocal.gameRenderWorld = nullptr;
}
BENCHMARK(BM_PvsSetupAndTests);

// The same sets as vectors of booleans, copied out of the built rows.
void BM_VectorBoolSetAndTests(benchmark::State &state) {
	const std::unique_ptr<RoomGrid> rooms = Rooms(64);
	gameLocal.gameRenderWorld = rooms.get();
	axPVS pvs;
	pvs.Init();
	std::vector<std::vector<bool>> rows(64, std::vector<bool>(64));
	for (int a = 0; a < 64; a++) {
		const pvsHandle_t handle = pvs.SetupCurrentPVS(a, PVS_STATIC_ONLY);
		for (int b = 0; b < 64; b++) {
			rows[static_cast<size_t>(a)][static_cast<size_t>(b)] = pvs.InCurrentPVS(handle, b);
		}
		pvs.FreeCurrentPVS(handle);
	}
	pvs.Shutdown();
	gameLocal.gameRenderWorld = nullptr;
	int area = 0;
	int seen = 0;
	auto pass = [&rows](int from) {
		int visible = 0;
		const std::vector<bool> set = rows[static_cast<size_t>(from)];
		for (int i = 0; i < TESTS; i++) {
			visible += set[static_cast<size_t>((i * 37) & 63)];
		}
		return visible;
	};
	for (auto _ : state) {
		seen += pass(area);
		area = (area + 1) & 63;
	}
	benchmark::DoNotOptimize(seen);
	RecordSeen("BM_VectorBoolSetAndTests", pass);
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * TESTS);
}
BENCHMARK(BM_VectorBoolSetAndTests);

// A level of its world and the count of func_statics, each thinking every
// frame; started once per count.
class FrameLevel {
public:
	explicit FrameLevel(int count) {
		files.AddFile(LEAST_SCRIPT_DEFS_PATH, LEAST_SCRIPT_DEFS);
		files.AddFile("script/vorn_main.script", "void vorn_main() {}\n");
		files.AddFile(COLLISION_MATERIALS_PATH, COLLISION_MATERIALS);
		files.AddFile("def/level.def", "entityDef worldspawn { \"spawnclass\" \"axWorldspawn\" }\n"
									   "entityDef func_static { \"spawnclass\" \"axStaticEntity\" }\n");
		std::string map = "Version 2\n{\n\"classname\" \"worldspawn\"\n}\n";
		for (int i = 0; i < count; i++) {
			map += "{\n\"classname\" \"func_static\"\n\"runGui\" \"1\"\n}\n";
		}
		files.AddFile("maps/bench.map", map);
		declManager->Init();
		game->Init();
		game->InitFromNewMap("maps/bench.map", nullptr, nullptr, false, false, 0);
		for (axEntity *ent = gameLocal.activeEntities.Next(); ent; ent = ent->activeListNode.Next()) {
			thinkers.push_back(ent);
		}
	}
	~FrameLevel() {
		game->Shutdown();
		declManager->Shutdown();
	}
	FrameLevel(const FrameLevel &) = delete;
	FrameLevel &operator=(const FrameLevel &) = delete;

	std::vector<axEntity *> thinkers;

private:
	axMemoryFileSystem files;
};

// The clock's step on the last pass and the entities still thinking, for the
// pairs' checks. The step is taken a pass at a time: an empty loop runs
// hundreds of millions of passes, more than the clock's range holds.
void RecordThinks(const char *benchmark, const benchmark::State &state, int step, const FrameLevel &level) {
	double active = 0.0;
	for (const axEntity *ent : level.thinkers) {
		active += ent->thinkFlags != 0;
	}
	axBenchRecordNumbers(std::string(benchmark) + "/" + std::to_string(state.range(0)),
		{double(step), active, double(level.thinkers.size())});
}

// The game clock a pass on, and the step between two readings, both taken
// round the clock's range rather than overflowing it.
int NextClock(int time) {
	return static_cast<int>(static_cast<unsigned>(time) + USERCMD_MSEC);
}
int ClockStep(int before, int after) {
	return static_cast<int>(static_cast<unsigned>(after) - static_cast<unsigned>(before));
}

void BM_RunFrame(benchmark::State &state) {
	FrameLevel level(static_cast<int>(state.range(0)));
	int step = 0;
	for (auto _ : state) {
		const int before = gameLocal.time;
		game->RunFrame(nullptr);
		step = ClockStep(before, gameLocal.time);
	}
	RecordThinks("BM_RunFrame", state, step, level);
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_RunFrame)->Arg(0)->Arg(100)->Arg(1000);

// The plain alternative: the clock and the same entities' thinks in a loop;
// one that stopped thinking is passed over, as the frame takes it off its
// list.
void BM_PlainThinkLoop(benchmark::State &state) {
	FrameLevel level(static_cast<int>(state.range(0)));
	int step = 0;
	for (auto _ : state) {
		const int before = gameLocal.time;
		gameLocal.time = NextClock(gameLocal.time);
		for (axEntity *ent : level.thinkers) {
			if (ent->thinkFlags) {
				ent->Think();
			}
		}
		step = ClockStep(before, gameLocal.time);
	}
	RecordThinks("BM_PlainThinkLoop", state, step, level);
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_PlainThinkLoop)->Arg(0)->Arg(100)->Arg(1000);

}

std::vector<axBenchRatio> GameLocalRatios() {
	std::vector<axBenchRatio> ratios;
	for (const char *n : {"0", "100", "1000"}) {
		ratios.push_back(axNearPair(std::string("BM_RunFrame/") + n, std::string("BM_PlainThinkLoop/") + n,
			std::string("the thinks of ") + n +
				" entities, the clock on one frame a pass and as many still thinking; ours also runs the rest of the "
				"game frame",
			0.0));
	}
	for (const char *n : {"2", "16", "64"}) {
		ratios.push_back(axNearPair(std::string("BM_PvsInit/") + n, std::string("BM_PortalFlood/") + n,
			std::string("the portals of ") + n +
				" areas flooded from every area, as many areas and portal sides; ours also tests sight through "
				"them, so joins fewer pairs (the counter \"joined\")",
			0.0));
	}
	ratios.push_back(axRecordedPair("BM_PvsSetupAndTests", "BM_VectorBoolSetAndTests",
		"the same areas set visible and tested, as many found visible from every area"));
	return ratios;
}
