// The clip world's sector tree beside a plain loop over the clip models'
// bounds and Bullet's dynamic AABB tree on the same boxes: touch queries,
// box traces through the candidates and relinks; and the spline time of an
// arc length beside a chord-sum walk of the same tolerance.
#include <benchmark/benchmark.h>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "collision/CollisionModelManager.h"
#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/entities/entity/Entity.h"
#include "game/physics/SplineArcLength.h"
#include "lib/geometry/Curve_CatmullRomSpline.h"
#include "lib/text/MapEntity.h"
#include "lib/text/MapFile.h"
#include "renderer/material/Material.h"
#include "tests/support/CollisionMaps.h"
#include "tests/support/MemoryFileSystem.h"

namespace {

// Times the clip world's touch queries, box traces and relinks against two baselines, and
// TimeAtArcLength against a walk along the curve. A clip benchmark builds a seeded benchClip_t,
// runs its timed loop over inputs that are the same for its rivals, then repeats or checks the
// work untimed and records the outcome under its own name and model count. PhysicsRatios pairs
// those recorded names. The arc-length pair leaves its answers in arcTimes instead, and
// SameArcTimes compares them. The clip world, collision map and declarations are globals, so one
// benchClip_t must be destroyed before the next is built.
const float WORLD = 4096.0f;
// Centred on zero, so adding an origin gives the bounds of a model placed there. It is both the
// shape of the models and the box that the traces move.
const axBounds crate(axVec3(-8, -8, -8), axVec3(8, 8, 8));

btDbvtVolume Volume(const axBounds &b) {
	return btDbvtVolume::FromMM(btVector3(b[0].x, b[0].y, b[0].z), btVector3(b[1].x, b[1].y, b[1].z));
}

// A level 4096 wide and its clip models, the same boxes in a Bullet tree,
// for the length of one run: the next benchmark takes the game's clip
// world, collision map and declarations over.
struct benchClip_t {
	// The material file is added before the declarations start, and the clip world is initialised
	// before anything links into it. The seed is fixed, so benchmarks with the same count get the
	// same boxes in the same places.
	explicit benchClip_t(int count) {
		files.AddFile(COLLISION_MATERIALS_PATH, COLLISION_MATERIALS);
		declManager->Init();
		axMapFile source;
		axMapEntity *world = NewMapEntity("worldspawn");
		AddBoxBrush(world, axBounds(axVec3(0, 0, -16), axVec3(WORLD, WORLD, 0)), "textures/wall");
		AddBoxBrush(world, axBounds(axVec3(0, 0, 512), axVec3(WORLD, WORLD, 528)), "textures/wall");
		source.AddEntity(world);
		WriteAndParseMap(source, "maps/bench", map);
		collisionModelManager->LoadMap(&map);
		gameLocal.clip.Init();
		owner = std::make_unique<axEntity>();
		owner->entityNumber = 1;
		std::mt19937 random(11);
		std::uniform_real_distribution<float> unit(0.0f, 1.0f);
		axTraceModel trm;
		trm.SetupBox(crate);
		for (int i = 0; i < count; i++) {
			// The crate reaches 8 below its origin, so the lowest possible one rests on the floor
			// at 0 and the highest tops out at 416, below the ceiling at 512.
			const axVec3 origin(unit(random) * WORLD, unit(random) * WORLD, 8.0f + unit(random) * 400.0f);
			models.push_back(std::make_unique<axClipModel>(trm));
			models.back()->SetContents(CONTENTS_SOLID);
			models.back()->Link(gameLocal.clip, owner.get(), i, origin, axMat3::identity);
			origins.push_back(origin);
			// Inserted after Link, when the model's bounds are those at its origin. The leaf holds
			// a bare pointer to a model that models owns, and index i means the same box in
			// models, origins and leaves.
			leaves.push_back(tree.insert(Volume(models.back()->GetAbsBounds()), models.back().get()));
		}
	}
	// The models go first, while the clip world they are linked into and the owner they were given
	// still exist. The trace model cache is cleared only once no model here can still use it, and
	// the declarations go last.
	~benchClip_t() {
		models.clear();
		owner.reset();
		gameLocal.clip.Shutdown();
		axClipModel::ClearTraceModelCache();
		collisionModelManager->FreeMap();
		declManager->Shutdown();
	}
	// A copy would shut the same global clip world, map and declarations down a second time.
	benchClip_t(const benchClip_t &) = delete;
	benchClip_t &operator=(const benchClip_t &) = delete;

	axMemoryFileSystem files;
	axMapFile map;
	std::unique_ptr<axEntity> owner;
	std::vector<std::unique_ptr<axClipModel>> models;
	// The places drawn at the start. Relinks offset from these and not from the current place, so
	// rounding does not build up over many passes.
	std::vector<axVec3> origins;
	btDbvt tree;
	// Kept because Bullet's update takes the leaf itself; it reinserts that same node, so these
	// pointers stay good from one pass to the next.
	std::vector<btDbvtNode *> leaves;
};

// The size is half an edge: 64 gives cubes 128 wide. With its own fixed seed, each touch benchmark
// gets the same list.
std::vector<axBounds> Queries(int count, float size) {
	std::mt19937 random(13);
	std::uniform_real_distribution<float> unit(0.0f, 1.0f);
	std::vector<axBounds> queries(count);
	for (axBounds &q : queries) {
		const axVec3 at(unit(random) * WORLD, unit(random) * WORLD, unit(random) * 400.0f);
		q = axBounds(at - axVec3(size, size, size), at + axVec3(size, size, size));
	}
	return queries;
}

// Query bounds widened as the clip world widens them.
axBounds Widened(axBounds b) {
	b[0] -= axClipModel::linkMargin;
	b[1] += axClipModel::linkMargin;
	return b;
}

// The comparisons are strict, so boxes that only share a face overlap: one ending at x = 8 touches
// one starting at x = 8. Bullet's volume test is inclusive too, which the equal touch counts rely
// on.
bool Overlap(const axBounds &a, const axBounds &b) {
	return !(a[0].x > b[1].x || a[0].y > b[1].y || a[0].z > b[1].z || a[1].x < b[0].x || a[1].y < b[0].y ||
		a[1].z < b[0].z);
}

// Bullet calls Process for each leaf whose volume meets the query. The caller supplies the array,
// with room for all the hits, and a new collect_t for each query so that count starts at 0.
struct collect_t : btDbvt::ICollide {
	axClipModel **list = nullptr;
	int count = 0;
	void Process(const btDbvtNode *leaf) override { list[count++] = static_cast<axClipModel *>(leaf->data); }
};

// How many models the queries touched in all, untimed.
template <class Touch>
void RecordTouches(benchmark::State &state, const char *name, const std::vector<axBounds> &queries, Touch touch) {
	// A model touched by two queries counts twice, so this is a sum over queries and not a number
	// of distinct models.
	int touched = 0;
	for (const axBounds &q : queries) {
		touched += touch(q);
	}
	axBenchRecord(name + std::to_string(state.range(0)), std::to_string(touched) + " models touched");
}

void BM_ClipTouch(benchmark::State &state) {
	benchClip_t c(static_cast<int>(state.range(0)));
	const std::vector<axBounds> queries = Queries(1024, 64.0f);
	std::vector<axClipModel *> list(axClip::MAX_CANDIDATES);
	size_t i = 0;
	for (auto _ : state) {
		// The mask wraps the index after 1024 queries, 1023 being followed by 0, so the query
		// count must stay a power of two that matches it.
		benchmark::DoNotOptimize(
			gameLocal.clip.ClipModelsTouchingBounds(queries[i++ & 1023], -1, list.data(), axClip::MAX_CANDIDATES));
	}
	state.SetItemsProcessed(state.iterations());
	RecordTouches(state, "BM_ClipTouch/", queries, [&list](const axBounds &q) {
		return gameLocal.clip.ClipModelsTouchingBounds(q, -1, list.data(), axClip::MAX_CANDIDATES);
	});
}

void BM_PlainTouch(benchmark::State &state) {
	benchClip_t c(static_cast<int>(state.range(0)));
	const std::vector<axBounds> queries = Queries(1024, 64.0f);
	std::vector<axClipModel *> list(axClip::MAX_CANDIDATES);
	size_t i = 0;
	const auto touch = [&c, &list](const axBounds &query) {
		// BM_ClipTouch passes its queries unwidened because the clip world does this itself.
		// Without it here the baseline would search smaller boxes.
		const axBounds q = Widened(query);
		int count = 0;
		for (const auto &model : c.models) {
			// A mask of -1 has all bits set, so the contents test turns away only a model whose
			// contents are 0.
			if (model->IsEnabled() && (model->GetContents() & -1) && Overlap(model->GetAbsBounds(), q)) {
				list[count++] = model.get();
			}
		}
		return count;
	};
	for (auto _ : state) {
		benchmark::DoNotOptimize(touch(queries[i++ & 1023]));
	}
	state.SetItemsProcessed(state.iterations());
	RecordTouches(state, "BM_PlainTouch/", queries, touch);
}

void BM_DbvtTouch(benchmark::State &state) {
	benchClip_t c(static_cast<int>(state.range(0)));
	const std::vector<axBounds> queries = Queries(1024, 64.0f);
	std::vector<axClipModel *> list(axClip::MAX_CANDIDATES);
	size_t i = 0;
	const auto touch = [&c, &list](const axBounds &query) {
		collect_t collect;
		collect.list = list.data();
		c.tree.collideTV(c.tree.m_root, Volume(Widened(query)), collect);
		return collect.count;
	};
	for (auto _ : state) {
		benchmark::DoNotOptimize(touch(queries[i++ & 1023]));
	}
	state.SetItemsProcessed(state.iterations());
	RecordTouches(state, "BM_DbvtTouch/", queries, touch);
}

// Box traces 256 long against the clip models alone: the candidates, each
// traced by the collision model manager; the three differ in how they find them.
struct move_t {
	axVec3 start;
	axVec3 end;
};

std::vector<move_t> Moves() {
	std::mt19937 random(17);
	std::uniform_real_distribution<float> unit(0.0f, 1.0f);
	std::vector<move_t> moves(1024);
	// A move may leave the level: from z = 50 straight down it ends at -206, under the floor. That
	// does not matter, as only clip models are traced. Normalizing first makes each move 256 long
	// whatever the drawn direction.
	for (move_t &m : moves) {
		m.start = axVec3(unit(random) * WORLD, unit(random) * WORLD, 50.0f + unit(random) * 300.0f);
		axVec3 dir(unit(random) - 0.5f, unit(random) - 0.5f, unit(random) - 0.5f);
		dir.Normalize();
		m.end = m.start + dir * 256.0f;
	}
	return moves;
}

// The hits of all the moves and the sum of their fractions, untimed.
template <class Trace>
void RecordTraces(benchmark::State &state, const char *name, const std::vector<move_t> &moves, Trace trace) {
	int hits = 0;
	double fractions = 0.0;
	for (const move_t &m : moves) {
		const float fraction = trace(m);
		// A fraction of 1 is a miss; 0.25 would be a stop after 64 of the 256 units. Summing the
		// fractions shows a difference in where the moves stop even when the number of hits
		// agrees.
		hits += fraction < 1.0f;
		fractions += fraction;
	}
	char text[64];
	std::snprintf(text, sizeof(text), "%d hits, fractions summing to %.3f", hits, fractions);
	axBenchRecord(name + std::to_string(state.range(0)), text);
}

// The nearest hit of the candidates, as the clip world keeps it.
void TraceList(axTraceResult &results, axClipModel **list, int count, const move_t &m, const axTraceModel *trm) {
	// Starting at 1 makes an empty list a miss. Since only a smaller fraction replaces the result,
	// the first of two equally near hits is kept.
	results.fraction = 1.0f;
	for (int j = 0; j < count; j++) {
		axTraceResult trace;
		collisionModelManager->Translation(&trace, m.start, m.end, trm, axMat3::identity, CONTENTS_SOLID,
			list[j]->Handle(), list[j]->GetOrigin(), list[j]->GetAxis());
		if (trace.fraction < results.fraction) {
			results = trace;
		}
	}
}

void BM_ClipBoxTrace(benchmark::State &state) {
	benchClip_t c(static_cast<int>(state.range(0)));
	const std::vector<move_t> moves = Moves();
	axClipModel &box = gameLocal.clip.scratchClipModel;
	axTraceModel trm;
	trm.SetupBox(crate);
	// Loaded once before the timed loop, so the timing covers the search and the traces but not
	// the setup of the moving box.
	box.LoadModel(trm);
	size_t i = 0;
	const auto trace = [&box](const move_t &m) {
		axTraceResult results;
		gameLocal.clip.TranslationEntities(results, m.start, m.end, &box, axMat3::identity, CONTENTS_SOLID, nullptr);
		return results.fraction;
	};
	for (auto _ : state) {
		benchmark::DoNotOptimize(trace(moves[i++ & 1023]));
	}
	state.SetItemsProcessed(state.iterations());
	RecordTraces(state, "BM_ClipBoxTrace/", moves, trace);
}

void BM_PlainBoxTrace(benchmark::State &state) {
	benchClip_t c(static_cast<int>(state.range(0)));
	const std::vector<move_t> moves = Moves();
	axTraceModel trm;
	trm.SetupBox(crate);
	std::vector<axClipModel *> list(axClip::MAX_CANDIDATES);
	size_t i = 0;
	const auto trace = [&c, &trm, &list](const move_t &m) {
		axBounds swept;
		// The box around the whole move: from x = 100 straight along x for 256 units it spans 92
		// to 364. On a slanted move it also takes in models the box never meets, which TraceList
		// then finds to be misses.
		swept.FromBoundsTranslation(trm.bounds, m.start, axMat3::identity, m.end - m.start);
		const axBounds b = Widened(swept);
		int count = 0;
		for (const auto &model : c.models) {
			if (Overlap(model->GetAbsBounds(), b)) {
				list[count++] = model.get();
			}
		}
		axTraceResult results;
		TraceList(results, list.data(), count, m, &trm);
		return results.fraction;
	};
	for (auto _ : state) {
		benchmark::DoNotOptimize(trace(moves[i++ & 1023]));
	}
	state.SetItemsProcessed(state.iterations());
	RecordTraces(state, "BM_PlainBoxTrace/", moves, trace);
}

void BM_DbvtBoxTrace(benchmark::State &state) {
	benchClip_t c(static_cast<int>(state.range(0)));
	const std::vector<move_t> moves = Moves();
	axTraceModel trm;
	trm.SetupBox(crate);
	std::vector<axClipModel *> list(axClip::MAX_CANDIDATES);
	size_t i = 0;
	const auto trace = [&c, &trm, &list](const move_t &m) {
		axBounds swept;
		swept.FromBoundsTranslation(trm.bounds, m.start, axMat3::identity, m.end - m.start);
		const axBounds b = Widened(swept);
		collect_t collect;
		collect.list = list.data();
		c.tree.collideTV(c.tree.m_root, Volume(b), collect);
		axTraceResult results;
		TraceList(results, list.data(), collect.count, m, &trm);
		return results.fraction;
	};
	for (auto _ : state) {
		benchmark::DoNotOptimize(trace(moves[i++ & 1023]));
	}
	state.SetItemsProcessed(state.iterations());
	RecordTraces(state, "BM_DbvtBoxTrace/", moves, trace);
}

// Every clip model moved a little and linked again.
void BM_ClipRelink(benchmark::State &state) {
	benchClip_t c(static_cast<int>(state.range(0)));
	float step = 1.0f;
	for (auto _ : state) {
		for (size_t j = 0; j < c.models.size(); j++) {
			c.models[j]->Link(gameLocal.clip, c.owner.get(), static_cast<int>(j), c.origins[j] + axVec3(step, 0, 0), axMat3::identity);
		}
		// The offset flips between +1 and -1, so from the second pass on each model moves 2 units
		// and stays within 1 of its origin.
		step = -step;
	}
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(c.models.size()));
	// The step was flipped after the last pass, so -step is the offset the models were left at:
	// after three passes they stand at +1 while step is -1.
	int placed = 0;
	for (size_t j = 0; j < c.models.size(); j++) {
		placed += (c.models[j]->GetOrigin() - c.origins[j] - axVec3(-step, 0, 0)).Length() < 1e-3f;
	}
	axBenchRecord("BM_ClipRelink/" + std::to_string(state.range(0)), std::to_string(placed) + " moved and linked");
}

void BM_DbvtUpdate(benchmark::State &state) {
	benchClip_t c(static_cast<int>(state.range(0)));
	float step = 1.0f;
	for (auto _ : state) {
		for (size_t j = 0; j < c.leaves.size(); j++) {
			btDbvtVolume volume = Volume(Widened(crate + c.origins[j] + axVec3(step, 0, 0)));
			c.tree.update(c.leaves[j], volume);
		}
		step = -step;
	}
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(c.leaves.size()));
	int placed = 0;
	for (size_t j = 0; j < c.leaves.size(); j++) {
		const btVector3 centre = c.leaves[j]->volume.Center();
		// Widening moves both corners outward by the same amount, so the centre can be checked
		// against the unwidened box.
		const axVec3 expected = (crate + c.origins[j] + axVec3(-step, 0, 0)).GetCenter();
		placed += (axVec3(centre.x(), centre.y(), centre.z()) - expected).Length() < 1e-2f;
	}
	axBenchRecord("BM_DbvtUpdate/" + std::to_string(state.range(0)), std::to_string(placed) + " moved and linked");
}

void ClipArgs(benchmark::internal::Benchmark *b) {
	// PhysicsRatios builds its names from the same three counts, so a change here must be made
	// there too.
	b->Arg(100)->Arg(1000)->Arg(4000);
}

BENCHMARK(BM_ClipTouch)->Apply(ClipArgs);
BENCHMARK(BM_PlainTouch)->Apply(ClipArgs);
BENCHMARK(BM_DbvtTouch)->Apply(ClipArgs);
BENCHMARK(BM_ClipBoxTrace)->Apply(ClipArgs);
BENCHMARK(BM_PlainBoxTrace)->Apply(ClipArgs);
BENCHMARK(BM_DbvtBoxTrace)->Apply(ClipArgs);
BENCHMARK(BM_ClipRelink)->Apply(ClipArgs);
BENCHMARK(BM_DbvtUpdate)->Apply(ClipArgs);

// A gently winding path of 16 knots, about 8,000 long.
axCurve_CatmullRomSpline<axVec3> Path() {
	axCurve_CatmullRomSpline<axVec3> path;
	for (int i = 0; i < 16; i++) {
		path.AddValue(1000.0f * i, axVec3(500.0f * i, 200.0f * std::sin(0.7f * i), 50.0f * std::cos(0.3f * i)));
	}
	return path;
}

const float TOLERANCE = 0.05f;
// Four entries, to suit the index mask of 3. All lie within the path, so the walk reaches them
// before it runs out of curve.
const float LENGTHS[4] = {700.0f, 2900.0f, 5100.0f, 7300.0f};

// The time at each length: ours, then the walk's.
float arcTimes[2][4] = { { -1, -1, -1, -1 }, { -2, -2, -2, -2 } };

void BM_TimeAtArcLength(benchmark::State &state) {
	const axCurve_CatmullRomSpline<axVec3> path = Path();
	size_t i = 0;
	for (auto _ : state) {
		benchmark::DoNotOptimize(TimeAtArcLength(path, LENGTHS[i++ & 3], TOLERANCE));
	}
	// Solved again untimed, so that all four answers are filled in however few iterations the
	// timed loop made.
	for (int l = 0; l < 4; l++) {
		arcTimes[0][l] = TimeAtArcLength(path, LENGTHS[l], TOLERANCE);
	}
}

// The walk from the first knot in steps whose chords are no longer than the
// tolerance, summing them until the length is reached.
void BM_ChordSumWalk(benchmark::State &state) {
	const axCurve_CatmullRomSpline<axVec3> path = Path();
	// The path moves at most about 0.6 units a millisecond.
	const float dt = TOLERANCE / 0.6f;
	const float end = path.GetTime(path.GetNumValues() - 1);
	size_t i = 0;
	const auto walk = [&path, dt, end](float length) {
		float sum = 0.0f;
		float t = 0.0f;
		axVec3 last = path.GetCurrentValue(0.0f);
		// The sum is tested before each step, so the time returned is that of the first sample at
		// or past the length, up to one dt late. The second test ends the walk at the last knot.
		while (sum < length && t < end) {
			t += dt;
			const axVec3 next = path.GetCurrentValue(t);
			sum += (next - last).Length();
			last = next;
		}
		return t;
	};
	for (auto _ : state) {
		benchmark::DoNotOptimize(walk(LENGTHS[i++ & 3]));
	}
	for (int l = 0; l < 4; l++) {
		arcTimes[1][l] = walk(LENGTHS[l]);
	}
}

// Empty when both found each length at the same time to a thousandth, else
// why not: the walk's chords fall short of the arc and its float sum drifts,
// so it ends a little late.
std::string SameArcTimes() {
	for (int l = 0; l < 4; l++) {
		// The margin is relative: a time of 2000 may differ by 2. Negating the comparison makes a
		// NaN count as a mismatch.
		if (!(std::fabs(arcTimes[0][l] - arcTimes[1][l]) <= 1e-3f * arcTimes[0][l])) {
			return axStr::FormatRotating("length %g is at %g in ours, %g in the walk", LENGTHS[l], arcTimes[0][l],
				arcTimes[1][l]);
		}
	}
	return "";
}

BENCHMARK(BM_TimeAtArcLength);
BENCHMARK(BM_ChordSumWalk);

}

std::vector<axBenchRatio> PhysicsRatios() {
	std::vector<axBenchRatio> ratios;
	for (const char *n : {"100", "1000", "4000"}) {
		// The count completes the recorded name, as in BM_ClipTouch/100, and must match the text
		// the benchmark recorded under.
		const std::string a(n);
		const std::string touch = "the clip models of " + a + " touching the same 1024 bounds, the touches counted alike";
		ratios.push_back(axRecordedPair("BM_ClipTouch/" + a, "BM_PlainTouch/" + a, touch));
		ratios.push_back(axRecordedPair("BM_ClipTouch/" + a, "BM_DbvtTouch/" + a, touch));
		const std::string trace = "the same 1024 box moves traced among " + a + " clip models, the hits and fractions alike";
		ratios.push_back(axRecordedPair("BM_ClipBoxTrace/" + a, "BM_PlainBoxTrace/" + a, trace));
		ratios.push_back(axRecordedPair("BM_ClipBoxTrace/" + a, "BM_DbvtBoxTrace/" + a, trace));
		ratios.push_back(axRecordedPair("BM_ClipRelink/" + a, "BM_DbvtUpdate/" + a, "every one of " + a + " models moved and linked again; each checked where it was put"));
	}
	ratios.push_back({"BM_TimeAtArcLength", "BM_ChordSumWalk",
		"the time at four arc lengths of the same path, the answers alike to a thousandth", SameArcTimes});
	return ratios;
}
