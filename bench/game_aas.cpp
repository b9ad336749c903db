// The navigation run-time on the slice's compiled file and on room levels
// compiled by runAAS: routes cold (caches built) and warm beside a plain
// Dijkstra and an A* over the links priced as the cache prices them, the
// nearest goal beside a breadth-first search, the reachable-area query, and
// in the 64-room level's clip world the path search round 0 to 256 crates
// and the move prediction.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <queue>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "bench/BenchRatios.h"
#include "bench/CompilerBench.h"
#include "bench/RoutePairs.h"
#include "collision/CollisionModelManager.h"
#include "game/GameWorld.h"
#include "framework/aas/AASFileLocal.h"
#include "game/aas/AASLocal.h"
#include "game/ai/AI.h"
#include "game/entities/moveable/Moveable.h"
#include "game/physics/Physics_Monster.h"
#include "lib/text/MapFile.h"
#include "renderer/material/Material.h"
#include "tests/game/aas/GraphAAS.h"
#include "lib/text/CmdArgs.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"
#include "tools/aas/AasCompiler.h"

namespace {

constexpr int NUM_PAIRS = 256;
constexpr int ROUTE_FLAGS = TFL_WALK_MASK;

// The route cache's time model, which the peers search link by link: a
// route is cut at the cluster portals it crosses into pieces inside one
// cluster each. Inside a piece a step costs the next link's time, the time
// through the area between the two links, and the ledge penalty when that
// area is a ledge; crossing a portal costs its largest time through plus
// the 1 each piece starts with. A route that stays in its start cluster
// starts with the time from the origin to its first link and ends with 1;
// one through portals starts at its first link and ends with 2 (the portal
// table's own start), or, crossing into a goal portal from its second
// cluster, with that portal's crossing on top.
struct peerLink_t {
	int fromAreaNum;
	int toAreaNum;
	axVec3 start;
	axVec3 end;
	int travelTime;
	int cluster;  // of the piece the link belongs to
	int firstNext;
	int numNext;
};

// A step from one link to the next: its time, and whether it crosses a portal.
struct peerStep_t {
	int link;
	int time;
	bool crossing;
};

// The three kinds of partial route: still in the start cluster timed from
// the origin, in it untimed from the origin before its first portal, and
// past a portal.
enum peerLayer_t { FROM_ORIGIN, BEFORE_PORTAL, PAST_PORTAL, NUM_LAYERS };

// A level's navigation, its file read a second time for the peers' graph,
// and random start and goal pairs the route finder connects.
struct navLevel_t {
	std::string fileName;
	axAASLocal aas;
	axAASFileLocal file;
	std::vector<peerLink_t> links;
	std::vector<peerStep_t> steps;
	std::vector<int> areaFirstLink;
	std::vector<int> maxThroughTime;
	std::vector<axBounds> entryBounds;  // of the ends of the links into each area
	double fastest = 0.0;               // the most distance one unit of time covers
	std::vector<routePair_t> pairs;
	std::vector<int> walkAreas;

	// The links the cache's floods take: walking ones between areas in
	// clusters. One from portal to portal, in no one cluster, is left out
	// (the levels here have none).
	bool Usable(const axReachability *r) const {
		return !(r->travelType & ~ROUTE_FLAGS) && !(file.areas[r->fromAreaNum].travelFlags & ~ROUTE_FLAGS) &&
			file.areas[r->fromAreaNum].cluster != 0 && file.areas[r->toAreaNum].cluster != 0 &&
			(file.areas[r->fromAreaNum].cluster > 0 || file.areas[r->toAreaNum].cluster > 0);
	}

	// The cluster whose routes the link between the two areas runs in.
	int PieceCluster(int fromAreaNum, int toAreaNum) const {
		const int to = file.areas[toAreaNum].cluster;
		return to > 0 ? to : file.areas[fromAreaNum].cluster;
	}

	bool IsPortal(int areaNum) const { return file.areas[areaNum].cluster < 0; }

	void Load(const std::string &name) {
		fileName = name;
		if (!aas.Init(name.c_str(), 0) || !file.Load(name.c_str(), 0)) {
			axLib::Error("%s did not load", name.c_str());
		}
		// A portal's crossing is priced by its largest time between any
		// link in and any link out.
		maxThroughTime.assign(file.areas.Num(), 0);
		for (int a = 0; a < file.areas.Num(); a++) {
			for (const axReachability *out = file.areas[a].reach; out; out = out->next) {
				for (const axReachability *in = file.areas[a].rev_reach; in; in = in->rev_next) {
					maxThroughTime[a] =
						std::max(maxThroughTime[a], static_cast<int>(aas.TravelTimeThroughArea(a, out->start, in->end)));
				}
			}
		}
		// Links numbered area by area, so an area's leaving links are a run.
		areaFirstLink.assign(file.areas.Num() + 1, 0);
		entryBounds.assign(file.areas.Num(), axBounds());
		for (axBounds &b : entryBounds) {
			b.Clear();
		}
		for (int a = 0; a < file.areas.Num(); a++) {
			areaFirstLink[a] = static_cast<int>(links.size());
			for (const axReachability *r = file.areas[a].reach; r; r = r->next) {
				if (Usable(r)) {
					links.push_back(
						{a, r->toAreaNum, r->start, r->end, r->travelTime, PieceCluster(a, r->toAreaNum), 0, 0});
					entryBounds[r->toAreaNum].AddPoint(r->end);
				}
			}
		}
		areaFirstLink[file.areas.Num()] = static_cast<int>(links.size());
		const bool ledges = !(ROUTE_FLAGS & TRAVEL_FLY);
		for (peerLink_t &l : links) {
			const int area = l.toAreaNum;
			l.firstNext = static_cast<int>(steps.size());
			for (int n = areaFirstLink[area]; n < areaFirstLink[area + 1]; n++) {
				const peerLink_t &next = links[n];
				const bool crossing = next.cluster != l.cluster;
				int time = next.travelTime;
				if (crossing) {
					time += maxThroughTime[area] + 1;
				} else {
					time += aas.TravelTimeThroughArea(area, l.end, next.start);
					if (ledges && (file.areas[area].flags & AREA_LEDGE)) {
						time += LEDGE_TRAVELTIME_PENALTY;
					}
				}
				steps.push_back({n, time, crossing});
				const double covered = (next.start - l.end).Length() + (next.end - next.start).Length();
				fastest = std::max(fastest, covered / time);
			}
			l.numNext = static_cast<int>(steps.size()) - l.firstNext;
		}
		walkAreas = RoutedWalkAreas(file);
		pairs = RandomRoutePairs(aas, walkAreas, NUM_PAIRS, ROUTE_FLAGS);
		TestCommon().Clear();
	}

	// What a partial route of the layer ending with the link adds on
	// reaching the goal, 0 when it cannot end there. A goal portal is also
	// reached by crossing it, priced as any portal; straight from the start
	// cluster only when the goal's first link leads on out of it, as a route
	// in the cluster is then taken there.
	int EndTime(int layer, const peerLink_t &link, const routePair_t &p, int goalCluster) const {
		if (layer == FROM_ORIGIN) {
			return 1;
		}
		if (layer == PAST_PORTAL && link.cluster == goalCluster) {
			return 2;
		}
		if (!IsPortal(p.goal)) {
			return 0;
		}
		const axReachability *onward = file.areas[p.goal].reach;
		if (layer == BEFORE_PORTAL &&
			(!onward || IsPortal(onward->toAreaNum) ||
				file.areas[onward->toAreaNum].cluster == file.areas[p.from].cluster)) {
			return 0;
		}
		return maxThroughTime[p.goal] + 3;
	}

	// The least time from the origin to the goal in the cache's model; with
	// a heuristic (A*), the distance left to the goal's entries over the
	// fastest speed any step of the model allows.
	int Search(const routePair_t &p, bool heuristic, std::vector<int> &label) const {
		const int numLinks = static_cast<int>(links.size());
		const int finish = NUM_LAYERS * numLinks;
		const axBounds &goalEntries = entryBounds[p.goal];
		const auto h = [&](int state) {
			if (!heuristic || state == finish) {
				return 0;
			}
			const axVec3 &at = links[state % numLinks].end;
			axVec3 gap;
			for (int i = 0; i < 3; i++) {
				gap[i] = std::max(std::max(goalEntries[0][i] - at[i], at[i] - goalEntries[1][i]), 0.0f);
			}
			// A hair under, so that rounding cannot lift it above a time.
			return static_cast<int>(gap.Length() / fastest * (1.0 - 1e-6));
		};
		label.assign(finish + 1, INT32_MAX);
		// Estimate, time, state: an entry whose time is above its state's
		// label was overtaken.
		using entry_t = std::tuple<int, int, int>;
		std::priority_queue<entry_t, std::vector<entry_t>, std::greater<entry_t>> open;
		const auto reach = [&](int state, int time) {
			if (time < label[state]) {
				label[state] = time;
				open.push({time + h(state), time, state});
			}
		};
		const aasArea_t &fromArea = file.areas[p.from];
		const int goalClusterNum = file.areas[p.goal].cluster;
		const int goalCluster = goalClusterNum < 0 ? file.portals[-goalClusterNum].clusters[0] : goalClusterNum;
		const bool sameCluster = fromArea.cluster > 0 &&
			(goalClusterNum == fromArea.cluster ||
				(goalClusterNum < 0 && (file.portals[-goalClusterNum].clusters[0] == fromArea.cluster ||
					file.portals[-goalClusterNum].clusters[1] == fromArea.cluster)));
		for (int l = areaFirstLink[p.from]; l < areaFirstLink[p.from + 1]; l++) {
			const int originTime = aas.TravelTimeThroughArea(p.from, p.origin, links[l].start);
			if (fromArea.cluster < 0) {
				reach(PAST_PORTAL * numLinks + l, originTime + links[l].travelTime);
				continue;
			}
			if (sameCluster) {
				reach(FROM_ORIGIN * numLinks + l, originTime + links[l].travelTime);
			}
			reach(BEFORE_PORTAL * numLinks + l, links[l].travelTime);
		}
		while (!open.empty()) {
			const auto [f, g, state] = open.top();
			open.pop();
			if (g > label[state]) {
				continue;
			}
			if (state == finish) {
				return g;
			}
			const int layer = state / numLinks;
			const peerLink_t &link = links[state % numLinks];
			if (link.toAreaNum == p.goal) {
				const int end = EndTime(layer, link, p, goalCluster);
				if (end) {
					reach(finish, g + end);
				}
				continue;
			}
			for (int k = link.firstNext; k < link.firstNext + link.numNext; k++) {
				const peerStep_t &step = steps[k];
				if (step.crossing && layer == FROM_ORIGIN) {
					continue;
				}
				const int nextLayer = step.crossing ? PAST_PORTAL : layer;
				reach(nextLayer * numLinks + step.link, g + step.time);
			}
		}
		return 0;
	}
};

std::map<std::string, std::unique_ptr<navLevel_t>> &Levels() {
	static std::map<std::string, std::unique_ptr<navLevel_t>> &levels =
		*new std::map<std::string, std::unique_ptr<navLevel_t>>();
	return levels;
}

// 0 rooms stands for the slice.
navLevel_t &Level(int rooms) {
	const std::string key = std::to_string(rooms);
	std::unique_ptr<navLevel_t> &level = Levels()[key];
	if (!level) {
		level.reset(new navLevel_t());
		if (rooms == 0) {
			level->Load("maps/slice.aas48");
		} else {
			WriteRoomMap(rooms);
			RunAAS_f(axCmdArgs(("runAAS " + RoomMapName(rooms)).c_str(), false));
			TestCommon().Clear();
			level->Load(RoomMapName(rooms) + ".aas48");
		}
	}
	return *level;
}

// The routes' travel times, one a pair, for the pairs' checks.
void RouteAll(navLevel_t &level, std::vector<double> &times) {
	times.resize(level.pairs.size());
	for (size_t i = 0; i < level.pairs.size(); i++) {
		const routePair_t &p = level.pairs[i];
		int time = 0;
		axReachability *reach;
		benchmark::DoNotOptimize(level.aas.RouteToGoalArea(p.from, p.origin, p.goal, ROUTE_FLAGS, time, &reach));
		times[i] = time;
	}
}

void RecordRoutes(const char *benchmark, benchmark::State &state, const std::vector<double> &times) {
	axBenchRecordNumbers(std::string(benchmark) + "/" + std::to_string(state.range(0)), times);
}

void Counters(benchmark::State &state, const navLevel_t &level) {
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(level.pairs.size()));
	state.counters["areas"] = level.file.areas.Num();
	state.counters["links"] = static_cast<double>(level.links.size());
}

// Every route on a navigation just loaded: each builds its caches.
void BM_RouteCold(benchmark::State &state) {
	navLevel_t &level = Level(static_cast<int>(state.range(0)));
	std::vector<double> times;
	for (auto _ : state) {
		state.PauseTiming();
		level.aas.Shutdown();
		level.aas.Init(level.fileName.c_str(), 0);
		state.ResumeTiming();
		RouteAll(level, times);
	}
	RecordRoutes("BM_RouteCold", state, times);
	state.counters["cacheKB"] = level.aas.CacheMemory() / 1024.0;
	state.counters["areaCaches"] = level.aas.NumCaches(ROUTECACHE_AREA);
	state.counters["portalCaches"] = level.aas.NumCaches(ROUTECACHE_PORTAL);
	Counters(state, level);
}

void BM_RouteWarm(benchmark::State &state) {
	navLevel_t &level = Level(static_cast<int>(state.range(0)));
	std::vector<double> times;
	RouteAll(level, times);
	for (auto _ : state) {
		RouteAll(level, times);
	}
	RecordRoutes("BM_RouteWarm", state, times);
	state.counters["cacheKB"] = level.aas.CacheMemory() / 1024.0;
	Counters(state, level);
}

void RunSearches(benchmark::State &state, const char *benchmark, bool heuristic) {
	const navLevel_t &level = Level(static_cast<int>(state.range(0)));
	std::vector<int> label;
	std::vector<double> times(level.pairs.size());
	for (auto _ : state) {
		for (size_t i = 0; i < level.pairs.size(); i++) {
			const int time = level.Search(level.pairs[i], heuristic, label);
			benchmark::DoNotOptimize(time);
			times[i] = time;
		}
	}
	RecordRoutes(benchmark, state, times);
	Counters(state, level);
	state.counters["fastest"] = level.fastest;
}

void BM_PlainDijkstra(benchmark::State &state) {
	RunSearches(state, "BM_PlainDijkstra", false);
}

void BM_AStar(benchmark::State &state) {
	RunSearches(state, "BM_AStar", true);
}

// Cover without the game's PVS: an area whose centre the navigation's own
// trace cannot join to the hiding point.
class axTraceCover : public axAASCallback {
public:
	explicit axTraceCover(const axVec3 &hidePos) : hidePos(hidePos) {}
	bool TestArea(const axAAS *aas, int areaNum) override {
		aasTrace_t trace;
		return aas->Trace(trace, aas->AreaCenter(areaNum) + axVec3(0, 0, 32), hidePos);
	}

private:
	axVec3 hidePos;
};

// How many of the pairs' starts found cover, for the cover pairs' checks.
void RecordCoverFound(const char *benchmark, const benchmark::State &state, int found) {
	axBenchRecordNumbers(std::string(benchmark) + "/" + std::to_string(state.range(0)), {double(found)});
}

void BM_FindNearestCover(benchmark::State &state) {
	navLevel_t &level = Level(static_cast<int>(state.range(0)));
	auto pass = [&level]() {
		int found = 0;
		for (const routePair_t &p : level.pairs) {
			axTraceCover cover(p.origin + axVec3(0, 0, 32));
			aasGoal_t goal;
			found += level.aas.FindNearestGoal(goal, p.from, p.origin, p.origin, ROUTE_FLAGS, nullptr, 0, cover);
		}
		return found;
	};
	for (auto _ : state) {
		benchmark::DoNotOptimize(pass());
	}
	RecordCoverFound("BM_FindNearestCover", state, pass());
	Counters(state, level);
}

// The same test on the areas in breadth-first order over the same links.
void BM_BreadthFirstCover(benchmark::State &state) {
	navLevel_t &level = Level(static_cast<int>(state.range(0)));
	std::vector<int> seen(level.file.areas.Num(), 0);
	std::vector<int> open;
	int mark = 0;
	auto pass = [&]() {
		int covered = 0;
		for (const routePair_t &p : level.pairs) {
			axTraceCover cover(p.origin + axVec3(0, 0, 32));
			mark++;
			open.assign(1, p.from);
			seen[p.from] = mark;
			int found = 0;
			for (size_t i = 0; i < open.size() && !found; i++) {
				const int a = open[i];
				if (cover.TestArea(&level.aas, a)) {
					found = a;
					break;
				}
				for (int l = level.areaFirstLink[a]; l < level.areaFirstLink[a + 1]; l++) {
					const int to = level.links[l].toAreaNum;
					if (seen[to] != mark) {
						seen[to] = mark;
						open.push_back(to);
					}
				}
			}
			covered += found != 0;
		}
		return covered;
	};
	for (auto _ : state) {
		benchmark::DoNotOptimize(pass());
	}
	RecordCoverFound("BM_BreadthFirstCover", state, pass());
	Counters(state, level);
}

void BM_PointReachableAreaNum(benchmark::State &state) {
	navLevel_t &level = Level(static_cast<int>(state.range(0)));
	std::mt19937 random(9);
	std::vector<axVec3> points;
	for (int i = 0; i < 1024; i++) {
		const aasArea_t &area = level.file.areas[level.walkAreas[random() % level.walkAreas.size()]];
		const axVec3 size = area.bounds[1] - area.bounds[0];
		points.push_back(area.bounds[0] + axVec3(size.x * (random() % 1000) / 1000.0f,
			size.y * (random() % 1000) / 1000.0f, size.z * (random() % 1000) / 1000.0f + 8.0f));
	}
	const axBounds search = level.aas.DefaultSearchBounds();
	size_t i = 0;
	for (auto _ : state) {
		benchmark::DoNotOptimize(level.aas.PointReachableAreaNum(points[i++ & 1023], search, AREA_REACHABLE_WALK));
	}
	state.SetItemsProcessed(state.iterations());
}

// The 64-room level's collision models in the clip world, a walker and a
// mover of the human's box, crates to go round, and a navigation of one
// area without walls, so that the crates are all the path search meets.
constexpr int PREDICT_ROOMS = 64;
constexpr int MAX_CRATES = 256;
const axBounds walkerBox(axVec3(-16, -16, 0), axVec3(16, 16, 64));

struct clipLevel_t {
	axMapFile map;
	axAASLocal open;
	axEntity *walker = nullptr;
	axEntity *mover = nullptr;
	axPhysics_Monster moverPhysics;
	std::vector<axMoveable *> crates;
};

clipLevel_t &ClipLevel() {
	static clipLevel_t *level = nullptr;
	if (level) {
		return *level;
	}
	Level(PREDICT_ROOMS);
	// The obstacle gathering tells creatures from props by their class.
	axClass::InitClasses();
	level = new clipLevel_t();
	level->map.Parse(RoomMapName(PREDICT_ROOMS).c_str());
	collisionModelManager->LoadMap(&level->map);
	gameLocal.clip.Init();
	gameLocal.gravity.Set(0.0f, 0.0f, -1066.0f);
	auto spawn = [](auto *ent, int slot) {
		ent->entityNumber = slot;
		gameLocal.entities[slot] = ent;
		gameLocal.spawnIds[slot]++;
		return ent;
	};
	level->walker = spawn(new axEntity, 1);
	level->walker->GetPhysics()->SetClipBox(walkerBox, 1.0f);
	level->walker->GetPhysics()->SetContents(CONTENTS_BODY);
	level->mover = spawn(new axEntity, 2);
	axPhysics_Monster &phys = level->moverPhysics;
	phys.SetSelf(level->mover);
	phys.SetGravity(gameLocal.GetGravity());
	phys.SetClipBox(walkerBox, 1.0f);
	phys.SetContents(CONTENTS_BODY);
	phys.SetClipMask(CONTENTS_SOLID);
	phys.SetOrigin(axVec3(0, 256, 1));
	level->mover->SetPhysics(&phys);
	// Crates 16 wide and 48 high (above a step) scattered over 896 x 512
	// between the mover's start and its goal.
	std::mt19937 random(3);
	std::uniform_real_distribution<float> x(64.0f, 960.0f);
	std::uniform_real_distribution<float> y(-256.0f, 256.0f);
	for (int i = 0; i < MAX_CRATES; i++) {
		axMoveable *crate = spawn(new axMoveable, 3 + i);
		crate->GetPhysics()->SetClipBox(axBounds(axVec3(-8, -8, 0), axVec3(8, 8, 48)), 1.0f);
		crate->GetPhysics()->SetContents(0);
		crate->GetPhysics()->SetOrigin(axVec3(x(random), 256.0f + y(random), 0.0f));
		level->crates.push_back(crate);
	}
	level->open.Init("maps/open.aas48", 0);
	TestCommon().Clear();
	return *level;
}

// The path search from one side of the crates to the other, with the
// first N of them solid.
void BM_FindPathAroundObstacles(benchmark::State &state) {
	clipLevel_t &level = ClipLevel();
	const int count = static_cast<int>(state.range(0));
	for (int i = 0; i < MAX_CRATES; i++) {
		level.crates[i]->GetPhysics()->SetContents(i < count ? CONTENTS_SOLID : 0);
	}
	const axVec3 start(0, 256, 1);
	const axVec3 seek(1024, 256, 1);
	int found = 0;
	int blocked = 0;
	for (auto _ : state) {
		axObstaclePath path;
		found += axAI::FindPathAroundObstacles(&level.moverPhysics, &level.open, nullptr, start, seek, path);
		blocked += path.firstObstacle != nullptr;
	}
	state.counters["found"] = static_cast<double>(found) / state.iterations();
	state.counters["blocked"] = static_cast<double>(blocked) / state.iterations();
	state.SetItemsProcessed(state.iterations());
	TestCommon().Clear();
}

// One second of walking at 200 units a second in frames of 100 ms from
// random area centres of the 64-room level, to a wall or a ledge.
void BM_PredictPath(benchmark::State &state) {
	clipLevel_t &level = ClipLevel();
	navLevel_t &nav = Level(PREDICT_ROOMS);
	std::mt19937 random(4);
	std::uniform_real_distribution<float> angle(0.0f, axMath::TWO_PI);
	std::vector<std::pair<axVec3, axVec3>> moves;
	for (int i = 0; i < 1024; i++) {
		const float a = angle(random);
		moves.push_back({nav.aas.AreaCenter(nav.walkAreas[random() % nav.walkAreas.size()]) + axVec3(0, 0, 1),
			axVec3(std::cos(a), std::sin(a), 0.0f) * 200.0f});
	}
	size_t i = 0;
	for (auto _ : state) {
		const auto &m = moves[i++ & 1023];
		axPredictedPath path;
		benchmark::DoNotOptimize(axAI::PredictPath(level.walker, &nav.aas, m.first, m.second, 1000, 100,
			STOP_BLOCKED | STOP_ENTER_LEDGE_AREA, path));
	}
	state.SetItemsProcessed(state.iterations());
}

void Levels(benchmark::internal::Benchmark *b) {
	for (const int rooms : {0, 64, 256, 1024}) {
		b->Arg(rooms);
	}
	b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_RouteCold)->Apply(Levels);
BENCHMARK(BM_RouteWarm)->Apply(Levels);
BENCHMARK(BM_PlainDijkstra)->Apply(Levels);
BENCHMARK(BM_AStar)->Apply(Levels);
BENCHMARK(BM_FindNearestCover)->Apply(Levels);
BENCHMARK(BM_BreadthFirstCover)->Apply(Levels);
BENCHMARK(BM_PointReachableAreaNum)->Apply(Levels);
BENCHMARK(BM_FindPathAroundObstacles)->Arg(0)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PredictPath)->Unit(benchmark::kMicrosecond);

// The route cache floods one time per area, which runs on from the link
// out of the area best for the area alone, where the peers keep a time per
// link: a cache route may be a little longer than the peer's, never shorter.
constexpr double ROUTE_TIME_TOLERANCE = 0.005;
const char *const ROUTE_TIMES_ALIKE =
	"the cache's time model; per route the peer's time at most the cache's, summed within 0.5 % (the cache keeps one "
	"time per area, the peer one per link)";

// The check of a route pair: as many routes on both sides, none of the
// peer's longer than the cache's, the sums within the tolerance; with an
// optimum named, the peer's times also those of that search.
std::function<std::string()> SameRoutes(
	const std::string &ours, const std::string &peer, const std::string &optimum = std::string()) {
	return [ours, peer, optimum]() -> std::string {
		const std::map<std::string, std::string> &results = axBenchResults();
		const auto a = results.find(ours);
		const auto b = results.find(peer);
		if (a == results.end() || b == results.end()) {
			return "a side recorded no result";
		}
		if (!optimum.empty() && (!results.count(optimum) || results.at(optimum) != b->second)) {
			return "times other than " + optimum + "'s";
		}
		std::istringstream cacheTimes(a->second);
		std::istringstream peerTimes(b->second);
		double cacheSum = 0.0;
		double peerSum = 0.0;
		int routes = 0;
		for (double c, p; cacheTimes >> c;) {
			if (!(peerTimes >> p)) {
				return "fewer routes on the peer's side";
			}
			if (p > c) {
				return "route " + std::to_string(routes) + " longer on the peer's side";
			}
			cacheSum += c;
			peerSum += p;
			routes++;
		}
		if (!routes || !peerTimes.eof() || cacheSum - peerSum > ROUTE_TIME_TOLERANCE * cacheSum) {
			char text[96];
			std::snprintf(text, sizeof(text), "travel times differ (%.0f against %.0f over %d routes)", cacheSum,
				peerSum, routes);
			return text;
		}
		return std::string();
	};
}

std::vector<axBenchRatio> Ratios() {
	std::vector<axBenchRatio> ratios;
	for (const char *n : {"0", "64", "256", "1024"}) {
		const std::string arg = std::string("/") + n;
		const auto routes = [&](const char *ours, const char *peer, const char *warmth, const std::string &optimum) {
			ratios.push_back(axBenchRatio(ours + arg, peer + arg,
				std::string("routes between the same areas, cache ") + warmth + ": " + ROUTE_TIMES_ALIKE,
				SameRoutes(ours + arg, peer + arg, optimum)));
		};
		routes("BM_RouteCold", "BM_PlainDijkstra", "cold", "");
		routes("BM_RouteWarm", "BM_PlainDijkstra", "warm", "");
		// The A*'s heuristic is below every time left, so it finds the
		// Dijkstra's times.
		routes("BM_RouteWarm", "BM_AStar", "warm", "BM_PlainDijkstra" + arg);
		ratios.push_back(axNearPair("BM_FindNearestCover" + arg, "BM_BreadthFirstCover" + arg,
			"the nearest cover from the same areas, found from as many (ours nearest by travel time, the peer by "
			"links crossed)",
			0.0));
	}
	return ratios;
}

// The slice's file as the build compiled it, and one open area.
void AddFiles(axMemoryFileSystem &files) {
	files.AddFile("maps/open.aas48", GraphAASText(std::vector<graphArea_t>(1), {}));
	std::ifstream in(SLICE_AAS48, std::ios::binary);
	std::stringstream text;
	text << in.rdbuf();
	files.AddFile("maps/slice.aas48", text.str());
}

} // namespace

int main(int argc, char **argv) {
	return RunCompilerBenchmarks(argc, argv, Ratios(), AddFiles);
}
