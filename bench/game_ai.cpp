// Monsters chasing one enemy through sixteen rooms on their compiled navigation:
// their think beside the parts it calls run directly, the route and travel
// distance queries cold and warm beside a plain A* over the areas, and the
// wander step beside the bare move predictions it makes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <queue>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchRatios.h"
#include "bench/RoutePairs.h"
#include "bench/VornBenchLevel.h"
#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "game/GameWorld.h"
#include "game/ai/AI.h"
#include "platform/Sys.h"
#include "lib/text/MapEntity.h"

namespace {

const char *const MAP_NAME = "maps/rooms16";
const int ROOMS = 16;
const float PITCH = 272.0f;

// The whole of a file of the compiled benchmark level.
std::string BenchLevelFile(const char *name) {
	std::ifstream in(std::string(VORN3_BENCH_LEVEL_DIR) + "/" + name, std::ios::binary);
	std::stringstream bytes;
	bytes << in.rdbuf();
	if (!in || bytes.str().empty()) {
		common->FatalError("the bench level's %s is missing: build the target vorn3_bench_level", name);
	}
	return bytes.str();
}

// The shipped vorn in the sixteen rooms of the level the build compiles
// (four rows of corridors joined through their first rooms, a step, barrier
// or drop in a corner of each), its collision and "aas48" navigation read as
// compiled, with an enemy walking round the first room.
class axChaseBenchLevel : public axVornBenchLevel {
public:
	axChaseBenchLevel()
		: axVornBenchLevel({"def/monster_vorn.def", "def/damage.def", "def/projectile.def", "def/vorn_ragdoll.def",
			  "af/vorn.af", "script/vorn_defs.script", "script/ai_vorn.script"}) {
		// The level's materials without their images, parsed so that the
		// doorways' area portals do not block.
		files.AddFile("materials/rooms16.mtr", "textures/slice/floor\n{\n}\ntextures/slice/wall\n{\n}\n"
												"textures/editor/areaportal\n{\n\tareaportal\n\tnoshadows\n}\n");
		axMaterial::InstallParser();
		ReadDecls();
		declManager->RegisterDeclFolder("af", ".af", DECL_AF);
		const std::string path(MAP_NAME);
		files.AddFile(path + ".map", BenchLevelFile("rooms16.map"));
		files.AddFile(path + ".cm", BenchLevelFile("rooms16.cm"));
		files.AddFile(path + ".aas48", BenchLevelFile("rooms16.aas48"));
		gameLocal.clip.Shutdown();
		collisionModelManager->FreeMap();
		if (!map.Parse((path + ".map").c_str())) {
			common->FatalError("the bench level did not parse");
		}
		collisionModelManager->LoadMap(&map);
		gameLocal.clip.Init();
		gameLocal.gravity.Set(0.0f, 0.0f, -1066.0f);
		if (!aas.Init((path + ".aas48").c_str(), map.GetGeometryCRC())) {
			common->FatalError("the bench level's navigation did not load");
		}
		gameLocal.aasList.Append(&aas);
		gameLocal.aasNames.Append("aas48");
	}
	~axChaseBenchLevel() {
		gameLocal.aasList.Clear();
		gameLocal.aasNames.Clear();
	}
	// The origin of the level's entity of the name.
	axVec3 Spot(const std::string &name) const {
		const axMapEntity *spot = map.FindEntity(name.c_str());
		if (!spot) {
			common->FatalError("the bench level has no %s", name.c_str());
		}
		return spot->epairs.GetVector("origin");
	}
	// Monsters at the level's spots (four to a room, from the last room on),
	// woken with the enemy set, so that their script goes to the chase on
	// its first frame.
	std::vector<axAI *> Hunters(int count) {
		prey = static_cast<axActor *>(Vorn("axActor", "prey", PreyOrigin(0), 0));
		std::vector<axAI *> hunters;
		for (int i = 0; i < count; i++) {
			const std::string name = std::to_string(i);
			axAI *ai = static_cast<axAI *>(Vorn("axAI", ("vorn_" + name).c_str(), Spot("spot_" + name), 1));
			// No player stands in the room to wake it.
			ai->flags.neverDormant = true;
			ai->SetEnemy(prey);
			const int yes = 1;
			std::memcpy(ai->scriptObject.GetVariable("AI_ACTIVATED", ev_boolean), &yes, sizeof(yes));
			hunters.push_back(ai);
		}
		return hunters;
	}
	// The enemy goes round the middle of the first room, 48 out, at 29
	// units a second, and every 16 s for 16 s round the last room's, so the
	// monsters keep walking from room to room.
	static axVec3 PreyOrigin(int time) {
		const float a = static_cast<float>(time) * 0.0006f;
		const float far = (time / 16000) % 2 ? 3.0f * PITCH : 0.0f;
		return axVec3(far + 128.0f + 48.0f * std::cos(a), far + 128.0f + 48.0f * std::sin(a), 1.0f);
	}
	void NextFrame() {
		gameLocal.previousTime = gameLocal.time;
		gameLocal.time += USERCMD_MSEC;
		gameLocal.framenum++;
		prey->SetOrigin(PreyOrigin(gameLocal.time));
	}

	axAASLocal aas;
	axActor *prey = nullptr;
};

// A second of chase first, so the monsters walk when measured.
void StartChase(axChaseBenchLevel &level, const std::vector<axAI *> &hunters) {
	for (int frame = 0; frame < 60; frame++) {
		level.NextFrame();
		for (axAI *ai : hunters) {
			ai->Think();
		}
	}
}

// The monsters' places, and how many of them a side moved from those, for
// the think pairs' checks.
std::vector<axVec3> Places(const std::vector<axAI *> &hunters) {
	std::vector<axVec3> places;
	for (const axAI *ai : hunters) {
		places.push_back(ai->GetPhysics()->GetOrigin());
	}
	return places;
}

void RecordMoved(const std::string &benchmark, const std::vector<axAI *> &hunters, const std::vector<axVec3> &before) {
	int moved = 0;
	for (size_t i = 0; i < hunters.size(); i++) {
		moved += hunters[i]->GetPhysics()->GetOrigin() != before[i] ? 1 : 0;
	}
	axBenchRecord(benchmark, std::to_string(moved) + " of " + std::to_string(hunters.size()) + " monsters moved");
}

void BM_Think(benchmark::State &state) {
	axChaseBenchLevel level;
	const std::vector<axAI *> hunters = level.Hunters(static_cast<int>(state.range(0)));
	StartChase(level, hunters);
	const std::vector<axVec3> before = Places(hunters);
	for (auto _ : state) {
		level.NextFrame();
		for (axAI *ai : hunters) {
			ai->Think();
		}
	}
	RecordMoved("BM_Think/" + std::to_string(state.range(0)), hunters, before);
	int walking = 0;
	for (axAI *ai : hunters) {
		walking += ai->GetMove().moveCommand == MOVE_TO_ENEMY;
	}
	state.counters["chasing"] = walking;
	state.counters["toPrey"] = (hunters[0]->GetPhysics()->GetOrigin() - level.prey->GetPhysics()->GetOrigin()).Length();
	state.counters["x0"] = hunters[0]->GetPhysics()->GetOrigin().x;
	state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Think)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

// The alternative: the calls a walking monster's think makes, each made
// directly: the enemy's place, the script's frame, the animated move (route,
// turn, the animation's delta through the monster physics), the chatter and
// blink, the animator and the presentation.
void BM_ThinkParts(benchmark::State &state) {
	axChaseBenchLevel level;
	const std::vector<axAI *> hunters = level.Hunters(static_cast<int>(state.range(0)));
	StartChase(level, hunters);
	const std::vector<axVec3> before = Places(hunters);
	for (auto _ : state) {
		level.NextFrame();
		for (axAI *ai : hunters) {
			ai->GetWalkIK().ClearJointMods();
			ai->UpdateEnemyPosition();
			ai->UpdateAIScript();
			ai->AnimMove();
			ai->PlayChatter();
			ai->CheckBlink();
			ai->UpdateMuzzleFlash();
			ai->UpdateAnimation();
			ai->Present();
			ai->UpdateDamageEffects();
			ai->LinkCombat();
		}
	}
	RecordMoved("BM_ThinkParts/" + std::to_string(state.range(0)), hunters, before);
	state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ThinkParts)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);


// Walk areas of the level, paired at random where a route joins them.
constexpr int NUM_PAIRS = 64;
constexpr int ROUTE_FLAGS = TFL_WALK_MASK;

// The level with one monster, the navigation file read a second time for
// the A*'s graph, and the pairs.
class axRouteBenchLevel : public axChaseBenchLevel {
public:
	axRouteBenchLevel() : ai(Hunters(1)[0]) {
		if (!file.Load((std::string(MAP_NAME) + ".aas48").c_str(), 0)) {
			common->FatalError("the bench level's navigation did not load");
		}
		pairs = RandomRoutePairs(aas, RoutedWalkAreas(file), NUM_PAIRS, ROUTE_FLAGS);
	}
	// The navigation as just loaded: no route caches.
	void FreshRoutes() {
		aas.Shutdown();
		aas.Init((std::string(MAP_NAME) + ".aas48").c_str(), 0);
	}
	// The least travel time over the areas: each area entered once, at the
	// end of the reachability that settles it; the heuristic is the
	// straight line to the goal at the walk's 3 units per time unit.
	int AStar(const routePair_t &p) {
		const axVec3 &goalCenter = file.areas[p.goal].center;
		const auto h = [&](const axVec3 &pos) { return static_cast<int>((goalCenter - pos).Length() * 0.33333334f); };
		cost.assign(file.areas.Num(), INT32_MAX);
		entry.resize(file.areas.Num());
		using entry_t = std::pair<int, int>;
		std::priority_queue<entry_t, std::vector<entry_t>, std::greater<entry_t>> open;
		cost[p.from] = 0;
		entry[p.from] = p.origin;
		open.push({h(p.origin), p.from});
		while (!open.empty()) {
			const auto [f, a] = open.top();
			open.pop();
			const int g = cost[a];
			if (f - h(entry[a]) > g) {
				continue;
			}
			if (a == p.goal) {
				return g;
			}
			for (const axReachability *r = file.areas[a].reach; r; r = r->next) {
				if ((r->travelType & ~ROUTE_FLAGS) || (file.areas[r->toAreaNum].travelFlags & ~ROUTE_FLAGS)) {
					continue;
				}
				const int t = g + aas.TravelTimeThroughArea(a, entry[a], r->start) + r->travelTime;
				if (t < cost[r->toAreaNum]) {
					cost[r->toAreaNum] = t;
					entry[r->toAreaNum] = r->end;
					open.push({t + h(r->end), r->toAreaNum});
				}
			}
		}
		return 0;
	}

	axAI *ai;
	axAASFileLocal file;
	std::vector<routePair_t> pairs;
	std::vector<int> cost;
	std::vector<axVec3> entry;
};

// Each returns how many of the pairs it found a route between.
int AllPaths(axRouteBenchLevel &level) {
	int routed = 0;
	for (const routePair_t &p : level.pairs) {
		aasPath_t path;
		routed += level.ai->PathToGoal(path, p.from, p.origin, p.goal, level.aas.AreaCenter(p.goal)) ? 1 : 0;
	}
	return routed;
}

int AllDistances(axRouteBenchLevel &level) {
	int routed = 0;
	for (const routePair_t &p : level.pairs) {
		routed += level.ai->TravelDistance(p.origin, level.aas.AreaCenter(p.goal)) > 0.0f ? 1 : 0;
	}
	return routed;
}

// The pairs a side routed a pass, for the route pairs' checks.
void RecordRouted(const std::string &benchmark, int routed) {
	axBenchRecord(benchmark, std::to_string(routed) + " pairs routed");
}

void RouteCounters(benchmark::State &state, const axRouteBenchLevel &level) {
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(level.pairs.size()));
	state.counters["areas"] = level.file.areas.Num();
	state.counters["pairs"] = static_cast<double>(level.pairs.size());
}

// Every query on the navigation just loaded (each builds its caches), or
// again on the caches the first round built.
void Routes(benchmark::State &state, const char *name, int (*queries)(axRouteBenchLevel &), bool cold) {
	axRouteBenchLevel level;
	int routed = queries(level);
	for (auto _ : state) {
		if (cold) {
			state.PauseTiming();
			level.FreshRoutes();
			state.ResumeTiming();
		}
		benchmark::DoNotOptimize(routed = queries(level));
	}
	RecordRouted(name, routed);
	RouteCounters(state, level);
}

void BM_PathToGoalCold(benchmark::State &state) {
	Routes(state, "BM_PathToGoalCold", AllPaths, true);
}
BENCHMARK(BM_PathToGoalCold)->Unit(benchmark::kMicrosecond);

void BM_PathToGoalWarm(benchmark::State &state) {
	Routes(state, "BM_PathToGoalWarm", AllPaths, false);
}
BENCHMARK(BM_PathToGoalWarm)->Unit(benchmark::kMicrosecond);

void BM_TravelDistanceCold(benchmark::State &state) {
	Routes(state, "BM_TravelDistanceCold", AllDistances, true);
}
BENCHMARK(BM_TravelDistanceCold)->Unit(benchmark::kMicrosecond);

void BM_TravelDistanceWarm(benchmark::State &state) {
	Routes(state, "BM_TravelDistanceWarm", AllDistances, false);
}
BENCHMARK(BM_TravelDistanceWarm)->Unit(benchmark::kMicrosecond);

// The alternative: a plain A* with a binary heap for each pair.
void BM_AreaAStar(benchmark::State &state) {
	axRouteBenchLevel level;
	int routed = 0;
	for (auto _ : state) {
		routed = 0;
		for (const routePair_t &p : level.pairs) {
			routed += level.AStar(p) > 0 ? 1 : 0;
		}
		benchmark::DoNotOptimize(routed);
	}
	RecordRouted("BM_AreaAStar", routed);
	RouteCounters(state, level);
}
BENCHMARK(BM_AreaAStar)->Unit(benchmark::kMicrosecond);

// A monster asked for a wander step in the first room: in the open toward
// +x/+y (the diagonal 45 is free), or in the corner by the origin toward
// -x/-y (225 and 270 blocked by the walls, 180 being the turn back, 0 free).
struct wanderCase_t {
	axVec3 origin;
	axVec3 dest;
	std::vector<float> dirs;
};

const wanderCase_t WANDER_CASES[] = {
	{axVec3(64, 160, 1), axVec3(200, 240, 1), {45}},
	{axVec3(24, 24, 1), axVec3(-200, -200, 1), {225, 270, 0}},
};

void Wander(benchmark::State &state, bool bare) {
	axChaseBenchLevel level;
	const wanderCase_t &c = WANDER_CASES[state.range(0)];
	axAI *ai = static_cast<axAI *>(level.Vorn("axAI", "wanderer", c.origin, 1));
	const axVec3 org = ai->GetPhysics()->GetOrigin();
	const std::string name = (bare ? "BM_WanderPredictions/" : "BM_NewWanderDir/") + std::to_string(state.range(0));
	for (auto _ : state) {
		if (bare) {
			for (const float dir : c.dirs) {
				axPredictedPath path;
				benchmark::DoNotOptimize(axAI::PredictPath(ai, ai->GetAAS(), org,
					axAngles(0.0f, dir, 0.0f).ToForward() * 48.0f, 1000, 1000,
					STOP_BLOCKED | STOP_ENTER_LEDGE_AREA | STOP_ENTER_OBSTACLE, path));
			}
		} else {
			benchmark::DoNotOptimize(ai->NewWanderDir(c.dest));
		}
	}
	// The direction taken: the cases' last. The bare side's is the first of
	// its predictions that no stop event ended.
	if (!bare) {
		state.counters["wanderYaw"] = ai->GetMove().wanderYaw;
		axBenchRecordNumbers(name, {ai->GetMove().wanderYaw});
	} else {
		for (const float dir : c.dirs) {
			axPredictedPath path;
			if (!axAI::PredictPath(ai, ai->GetAAS(), org, axAngles(0.0f, dir, 0.0f).ToForward() * 48.0f, 1000, 1000,
					STOP_BLOCKED | STOP_ENTER_LEDGE_AREA | STOP_ENTER_OBSTACLE, path)) {
				axBenchRecordNumbers(name, {dir});
				break;
			}
		}
	}
	state.counters["predictions"] = static_cast<double>(c.dirs.size());
	state.SetItemsProcessed(state.iterations());
}

void BM_NewWanderDir(benchmark::State &state) {
	Wander(state, false);
}
BENCHMARK(BM_NewWanderDir)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The alternative: the bare predictions it makes, in the same directions.
void BM_WanderPredictions(benchmark::State &state) {
	Wander(state, true);
}
BENCHMARK(BM_WanderPredictions)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv) {
	axLib::common = common;
	axLib::cvarSystem = cvarSystem;
	axLib::sys = sys;
	const std::vector<axBenchRatio> ratios = {
		axRecordedPair("BM_Think/1", "BM_ThinkParts/1",
			"one walking monster's think, whole against the calls it makes (script, move, animator, presentation) made one "
			"by one; it moved"),
		axRecordedPair("BM_Think/16", "BM_ThinkParts/16",
			"16 walking monsters' thinks, whole against the calls they make made one by one; as many moved"),
		axRecordedPair("BM_Think/64", "BM_ThinkParts/64",
			"64 walking monsters' thinks, whole against the calls they make made one by one; as many moved"),
		{"BM_PathToGoalCold", "BM_AreaAStar", "a route between the same areas, route cache cold; as many pairs routed",
			axSameRecorded("BM_PathToGoalCold", "BM_AreaAStar")},
		{"BM_PathToGoalWarm", "BM_AreaAStar", "a route between the same areas, route cache warm; as many pairs routed",
			axSameRecorded("BM_PathToGoalWarm", "BM_AreaAStar")},
		{"BM_TravelDistanceCold", "BM_AreaAStar", "the travel between the same areas, cache cold; as many pairs routed",
			axSameRecorded("BM_TravelDistanceCold", "BM_AreaAStar")},
		{"BM_TravelDistanceWarm", "BM_AreaAStar", "the travel between the same areas, cache warm; as many pairs routed",
			axSameRecorded("BM_TravelDistanceWarm", "BM_AreaAStar")},
		axNearPair("BM_NewWanderDir/0", "BM_WanderPredictions/0",
			"a wander direction chosen from the same predicted moves: the same one", 0.0),
		axNearPair("BM_NewWanderDir/1", "BM_WanderPredictions/1",
			"a wander direction chosen from the same predicted moves, blocked: the same one", 0.0),
	};
	return axRunBenchmarks(argc, argv, ratios, axCVar::RegisterPending, nullptr);
}
