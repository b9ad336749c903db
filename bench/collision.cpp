// Collision traces against generated worlds of 10^4 and 10^5 polygons,
// beside Bullet's ray test and convex sweeps on the same triangles, and a
// map's model build beside loading its "cm" file.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "collision/CollisionModelManagerLocal.h"
#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "lib/core/Lib.h"
#include "lib/text/MapEntity.h"
#include "lib/text/MapFile.h"
#include "platform/Sys.h"
#include "tests/support/CollisionMaps.h"
#include "tests/support/MemoryFileSystem.h"

namespace {

axCollisionModelManagerLocal &cm = collisionModelManagerLocal;

// A floor with a grid of pillars of random heights: five faces each.
void AddPillarWorld(axMapFile &map, int pillarsPerSide) {
	axMapEntity *world = NewMapEntity("worldspawn");
	// Pillars are 16 wide and stand 32 apart, so 45 a side cover 1440 units.
	const float extent = pillarsPerSide * 32.0f;
	AddBoxBrush(world, axBounds(axVec3(-16.0f, -16.0f, -16.0f), axVec3(extent, extent, 0.0f)), "textures/wall");
	// The fixed seed gives the same heights each time a size is rebuilt.
	std::mt19937 random(1);
	for (int i = 0; i < pillarsPerSide; i++) {
		for (int j = 0; j < pillarsPerSide; j++) {
			// Heights run from 16 to 127, below the 150 at which the lowest move of Moves()
			// starts.
			const float height = 16.0f + static_cast<float>(random() % 112);
			const axVec3 lo(i * 32.0f, j * 32.0f, 0.0f);
			AddBoxBrush(world, axBounds(lo, lo + axVec3(16.0f, 16.0f, height)), "textures/wall");
		}
	}
	map.AddEntity(world);
}

// One loaded world and the same triangles in a Bullet world.
struct benchWorld_t {
	// Members are destroyed in reverse order: the Bullet world goes first, then the parts it
	// points to, and the shape before the triangles it reads. Keep this order when adding members.
	axMapFile map;
	float extent = 0.0f;
	std::unique_ptr<btTriangleMesh> triangles;
	std::unique_ptr<btBvhTriangleMeshShape> shape;
	std::unique_ptr<btCollisionObject> object;
	std::unique_ptr<btDefaultCollisionConfiguration> configuration;
	std::unique_ptr<btCollisionDispatcher> dispatcher;
	std::unique_ptr<btDbvtBroadphase> broadphase;
	std::unique_ptr<btCollisionWorld> world;
};

// The one world kept between benchmarks. It belongs with what the collision manager has loaded, so
// both are replaced together in World().
benchWorld_t *current = nullptr;
int currentPillars = 0;

// Returns the cached world while the size stays the same, since the library may call a benchmark
// function several times. Another size deletes the old world, so a reference from an earlier call
// is then dangling.
benchWorld_t &World(int pillarsPerSide) {
	if (current && currentPillars == pillarsPerSide) {
		return *current;
	}
	delete current;
	cm.FreeMap();
	current = new benchWorld_t();
	currentPillars = pillarsPerSide;
	axMapFile source;
	AddPillarWorld(source, pillarsPerSide);
	// For 45 this is maps/pillars45; BM_BuildMapModels spells out the matching "cm" name, so
	// change both together.
	const std::string name = "maps/pillars" + std::to_string(pillarsPerSide);
	WriteAndParseMap(source, name.c_str(), current->map);
	cm.LoadMap(&current->map);
	current->extent = pillarsPerSide * 32.0f;
	const cmModel_t *model = cm.models[0];
	current->triangles = std::make_unique<btTriangleMesh>();
	for (int i = 0; i < model->polygonsByNumber.Num(); i++) {
		const cmPolygon_t *p = model->polygonsByNumber[i];
		axVec3 v[CM_MAX_POLYGON_EDGES];
		for (int j = 0; j < p->numEdges; j++) {
			// Edge numbers carry a sign for direction: the magnitude picks the edge, and the
			// signed number picks which of its ends comes first.
			const cmEdge_t &edge = model->edges[CM_Abs(p->edges[j])];
			v[j] = model->vertices[CM_EdgeFirstVertex(edge, p->edges[j])].p;
		}
		// A fan around the first vertex: a four-sided polygon gives 0,1,2 and 0,2,3. The winding
		// follows the polygon's, which the ray test's backface filter depends on.
		for (int j = 1; j + 1 < p->numEdges; j++) {
			current->triangles->addTriangle(btVector3(v[0].x, v[0].y, v[0].z), btVector3(v[j].x, v[j].y, v[j].z),
											btVector3(v[j + 1].x, v[j + 1].y, v[j + 1].z));
		}
	}
	benchWorld_t &w = *current;
	// The shape builds its tree from the triangles here and keeps only a pointer to them, so the
	// mesh must be complete by now and outlive the shape.
	w.shape = std::make_unique<btBvhTriangleMeshShape>(w.triangles.get(), true);
	w.object = std::make_unique<btCollisionObject>();
	w.object->setCollisionShape(w.shape.get());
	w.configuration = std::make_unique<btDefaultCollisionConfiguration>();
	w.dispatcher = std::make_unique<btCollisionDispatcher>(w.configuration.get());
	w.broadphase = std::make_unique<btDbvtBroadphase>();
	w.world = std::make_unique<btCollisionWorld>(w.dispatcher.get(), w.broadphase.get(), w.configuration.get());
	// The object needs its shape before this call, as the world takes its bounding box from the
	// shape.
	w.world->addCollisionObject(w.object.get());
	w.world->updateAabbs();
	return w;
}

// Moves from above the pillars: random starts, random directions pointing
// down, of the given length.
struct move_t {
	axVec3 start;
	axVec3 end;
};

// The seed is fixed, so both sides of a pair get the same moves for the same world and length.
std::vector<move_t> Moves(const benchWorld_t &w, float length) {
	std::mt19937 random(7);
	std::uniform_real_distribution<float> unit(0.0f, 1.0f);
	// The timed loops wrap their index with & 1023, so this count must stay at 1024 or change
	// together with that mask.
	std::vector<move_t> moves(1024);
	for (move_t &move : moves) {
		move.start = axVec3(unit(random) * w.extent, unit(random) * w.extent, 150.0f + unit(random) * 50.0f);
		// The downward part lies between 0.2 and 1.2 before normalizing, so the vector is never
		// zero. Even the flattest direction drops about 0.27 a unit: a move of 4000 passes floor
		// level from a start at 200, while one of 64 ends no lower than 86 and can miss
		// everything.
		axVec3 dir(unit(random) - 0.5f, unit(random) - 0.5f, -unit(random) - 0.2f);
		dir.Normalize();
		move.end = move.start + dir * length;
	}
	return moves;
}

// These values are the third benchmark argument and so the end of its name:
// BM_CollisionTrace/45/64/1 is the box.
enum { SHAPE_POINT, SHAPE_BOX, SHAPE_CYLINDER };

// What a side's traces hit over the 1024 moves (once, after its timed
// loop): how many hit and the mean fraction travelled, for the pair's check.
template <typename Trace> void RecordTraces(const std::string &benchmark, const std::vector<move_t> &moves, Trace trace) {
	double hits = 0.0, fractions = 0.0;
	for (const move_t &move : moves) {
		const float fraction = trace(move);
		// A fraction of 1 means the move reached its end, so a trace passed in here must return 1
		// for a miss.
		hits += fraction < 1.0f;
		fractions += fraction;
	}
	axBenchRecordNumbers(benchmark, {hits, fractions / moves.size()});
}

// Spells the name as the library does for three arguments, such as BM_CollisionTrace/45/4000/2.
// Ratios() builds the same strings to find the records.
std::string TraceName(const char *benchmark, const benchmark::State &state) {
	return std::string(benchmark) + "/" + std::to_string(state.range(0)) + "/" + std::to_string(state.range(1)) + "/" +
		std::to_string(state.range(2));
}

// state.range(0): pillars per side; range(1): move length; range(2): shape.
void BM_CollisionTrace(benchmark::State &state) {
	benchWorld_t &w = World(static_cast<int>(state.range(0)));
	const std::vector<move_t> moves = Moves(w, static_cast<float>(state.range(1)));
	axTraceModel trm;
	if (state.range(2) == SHAPE_BOX) {
		trm.SetupBox(axBounds(axVec3(-16, -16, -16), axVec3(16, 16, 16)));
	} else if (state.range(2) == SHAPE_CYLINDER) {
		trm.SetupCylinder(axBounds(axVec3(-16, -16, -32), axVec3(16, 16, 32)), 8);
	}
	// A point trace passes no model at all, so the trace model left unset above is not used.
	const axTraceModel *shape = state.range(2) == SHAPE_POINT ? nullptr : &trm;
	auto trace = [shape](const move_t &move) {
		axTraceResult result;
		cm.Translation(&result, move.start, move.end, shape, axMat3::identity, 1, 0, axVec3(0, 0, 0),
					   axMat3::identity);
		return result.fraction;
	};
	size_t i = 0;
	int hits = 0;
	for (auto _ : state) {
		// Counting the hits, with DoNotOptimize below, keeps the compiler from dropping the
		// traces.
		hits += trace(moves[i++ & 1023]) < 1.0f;
	}
	RecordTraces(TraceName("BM_CollisionTrace", state), moves, trace);
	state.SetItemsProcessed(state.iterations());
	state.counters["polygons"] = cm.models[0]->numPolygons;
	benchmark::DoNotOptimize(hits);
}

void BM_BulletTrace(benchmark::State &state) {
	benchWorld_t &w = World(static_cast<int>(state.range(0)));
	const std::vector<move_t> moves = Moves(w, static_cast<float>(state.range(1)));
	// Bullet takes half extents, so these are the same sizes as the bounds in BM_CollisionTrace:
	// 16 each way, and 32 up and down for the cylinder, whose axis is z.
	btBoxShape box(btVector3(16, 16, 16));
	btCylinderShapeZ cylinder(btVector3(16, 16, 32));
	// A point also gets the cylinder here, but the ray branch returns before using it.
	const btConvexShape *convex = state.range(2) == SHAPE_BOX ? static_cast<btConvexShape *>(&box) : &cylinder;
	const bool point = state.range(2) == SHAPE_POINT;
	auto trace = [&w, convex, point](const move_t &move) {
		const btVector3 from(move.start.x, move.start.y, move.start.z);
		const btVector3 to(move.end.x, move.end.y, move.end.z);
		if (point) {
			btCollisionWorld::ClosestRayResultCallback callback(from, to);
			// Rays skip triangles seen from behind. The flag has to be set before the test runs.
			callback.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
			w.world->rayTest(from, to, callback);
			return callback.hasHit() ? callback.m_closestHitFraction : 1.0f;
		}
		// Both transforms keep the identity rotation, so the sweep is a pure translation like the
		// one it is compared with.
		btTransform start, end;
		start.setIdentity();
		end.setIdentity();
		start.setOrigin(from);
		end.setOrigin(to);
		btCollisionWorld::ClosestConvexResultCallback callback(from, to);
		w.world->convexSweepTest(convex, start, end, callback);
		return callback.hasHit() ? callback.m_closestHitFraction : 1.0f;
	};
	size_t i = 0;
	int hits = 0;
	for (auto _ : state) {
		hits += trace(moves[i++ & 1023]) < 1.0f;
	}
	RecordTraces(TraceName("BM_BulletTrace", state), moves, trace);
	state.SetItemsProcessed(state.iterations());
	benchmark::DoNotOptimize(hits);
}

// Twelve runs a side. With five faces a pillar, 45 a side give 10,125 faces and 142 give 100,820.
// The size is the outer loop, so the world is rebuilt only when it changes; Ratios() must walk the
// same values.
void TraceArgs(benchmark::internal::Benchmark *b) {
	for (int pillars : { 45, 142 }) {
		for (int length : { 64, 4000 }) {
			for (int shape : { SHAPE_POINT, SHAPE_BOX, SHAPE_CYLINDER }) {
				b->Args({ pillars, length, shape });
			}
		}
	}
}
BENCHMARK(BM_CollisionTrace)->Apply(TraceArgs);
BENCHMARK(BM_BulletTrace)->Apply(TraceArgs);

// What the world model holds after a load, for the pair's check.
void RecordWorldModel(const char *benchmark) {
	// Reads whatever the manager holds now, so call it while a map is loaded.
	const cmModel_t *model = cm.models[0];
	axBenchRecordNumbers(benchmark, {double(cm.NumModels()), double(model->numVertices), double(model->numEdges),
		double(model->numPolygons), double(model->numBrushes), model->bounds[0].x, model->bounds[0].y,
		model->bounds[0].z, model->bounds[1].x, model->bounds[1].y, model->bounds[1].z});
}

// A map's models built from its brushes, then the same models read from
// the "cm" file the build wrote.
void BM_BuildMapModels(benchmark::State &state) {
	benchWorld_t &w = World(45);
	for (auto _ : state) {
		cm.FreeMap();
		// Without the file the load has to build the models. This removal is inside the timed loop
		// and counts towards the result.
		axLib::fileSystem->RemoveFile("maps/pillars45.cm");
		cm.LoadMap(&w.map);
	}
	RecordWorldModel("BM_BuildMapModels");
	state.counters["polygons"] = cm.models[0]->numPolygons;
}
BENCHMARK(BM_BuildMapModels)->Unit(benchmark::kMillisecond);

void BM_LoadMapFile(benchmark::State &state) {
	// World() has loaded this map at least once, so the "cm" file exists even when this benchmark
	// runs alone.
	benchWorld_t &w = World(45);
	for (auto _ : state) {
		// The file stays in place here, the one difference from BM_BuildMapModels. The last pass
		// leaves the map loaded, so the cached world still matches the manager.
		cm.FreeMap();
		cm.LoadMap(&w.map);
	}
	RecordWorldModel("BM_LoadMapFile");
	state.counters["polygons"] = cm.models[0]->numPolygons;
}
BENCHMARK(BM_LoadMapFile)->Unit(benchmark::kMillisecond);

std::vector<axBenchRatio> Ratios() {
	std::vector<axBenchRatio> ratios;
	for (int pillars : { 45, 142 }) {
		for (int length : { 64, 4000 }) {
			for (int shape : { SHAPE_POINT, SHAPE_BOX, SHAPE_CYLINDER }) {
				const std::string args =
					std::to_string(pillars) + "/" + std::to_string(length) + "/" + std::to_string(shape);
				// Hit counts and mean fractions may differ by 3 % here, whereas the model pair
				// below has no tolerance.
				ratios.push_back(axNearPair("BM_CollisionTrace/" + args, "BM_BulletTrace/" + args,
					"the same traces through the same pillars' level; as many of the 1024 hit and the same mean "
					"fraction travelled, within 3 % (a few moves that graze a pillar hit on one side only)",
					0.03));
			}
		}
	}
	ratios.push_back(axRecordedPair("BM_LoadMapFile", "BM_BuildMapModels",
		"the same map; loading it against building its models, the same models, vertices, edges, polygons, brushes "
		"and bounds"));
	return ratios;
}

} // namespace

int main(int argc, char **argv) {
	axLib::common = common;
	axLib::sys = sys;
	axMemoryFileSystem files;
	// The material text must be there before the declaration manager starts in the callback below,
	// and the file system stays in scope until the runs return.
	files.AddFile(COLLISION_MATERIALS_PATH, COLLISION_MATERIALS);
	return axRunBenchmarks(argc, argv, Ratios(), [] { declManager->Init(); });
}
