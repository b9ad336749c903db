// The game's effects beside the plain work they stand for: the smoke pool
// emitting and drawing its particles beside a loop that builds the same
// quads into one array, and the frame commands of a 200-frame animation
// run across it beside a walk over a std::vector of the same commands.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "bench/ModelBench.h"
#include "framework/Common.h"
#include "framework/decl/DeclParticle.h"
#include "game/GameWorld.h"
#include "game/SmokeParticles.h"
#include "game/anim/Anim.h"
#include "game/anim/AnimManager.h"
#include "game/anim/DeclModelDef.h"
#include "game/entities/entity/Entity.h"
#include "game/framework/Class.h"
#include "renderer/models/Model.h"
#include "tests/support/Md5AnimWriter.h"
#include "tests/support/Md5MeshWriter.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/NullRenderWorld.h"

namespace {

// Start writes a particle declaration per count, a mesh, an animation and a model definition as
// text into the memory file system that main owns, then brings up the declaration types and game
// classes. The benchmarks look those declarations up by name, so they depend on Start having run.
// Each leaves a result under its own name after its timed loop, and main joins the names into
// pairs whose results should agree. The gameLocal globals are shared by all of them, and Stop
// takes the setup down again.
axMemoryFileSystem *files = nullptr;
axNullRenderWorld renderWorld;
// Shared by the animation Start writes, the range of frames run and the vector walked beside it;
// the two recorded digests agree only while all three use the same length.
const int NUM_FRAMES = 200;

// Start declares only the counts 1000 and 10000, so a new Arg on either smoke benchmark also needs
// its count in Start's loop, and a pair in main.
const axDeclParticle *Smoke(int count) {
	return static_cast<const axDeclParticle *>(
		declManager->FindType(DECL_PARTICLE, ("bench_smoke" + std::to_string(count)).c_str(), false));
}

renderView_t View(int time) {
	renderView_t view;
	std::memset(&view, 0, sizeof(view));
	view.time = time;
	view.viewAxis = axMat3::identity;
	return view;
}

// Every particle emitted at once, then the model built for a view.
// The quads' indexes a side made, for the smoke pairs' checks.
void RecordIndexes(const std::string &benchmark, int indexes) {
	axBenchRecord(benchmark, std::to_string(indexes) + " indexes");
}

void BM_SmokeEmitAndDraw(benchmark::State &state) {
	const int count = static_cast<int>(state.range(0));
	const axDeclParticle *smoke = Smoke(count);
	axSmokeParticles *pool = new axSmokeParticles;
	int time = 1000;
	for (auto _ : state) {
		// Each pass begins with a newly initialised pool, so the smoke of one pass is not carried
		// into the next.
		pool->Init();
		gameLocal.time = time;
		pool->EmitSmoke(smoke, time, 0.5f, axVec3(0, 0, 0), axMat3::identity);
		// Drawing 100 ms after the emission makes the particles 0.1 seconds old, the age the plain
		// loop gives its own.
		gameLocal.time = time + 100;
		const renderView_t view = View(time + 100);
		benchmark::DoNotOptimize(pool->UpdateRenderEntity(&pool->RenderEntity(), &view));
		time += 16;
	}
	// Counted outside the timing, from the model the last pass left. A missing model or a surface
	// without geometry adds nothing; 1000 particles drawn in full give 6000.
	int indexes = 0;
	if (const axRenderModel *model = pool->RenderEntity().hModel) {
		for (int i = 0; i < model->NumSurfaces(); i++) {
			indexes += model->Surface(i)->geometry ? model->Surface(i)->geometry->numIndexes : 0;
		}
	}
	RecordIndexes("BM_SmokeEmitAndDraw/" + std::to_string(count), indexes);
	pool->Shutdown();
	delete pool;
	state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SmokeEmitAndDraw)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same particles built by the stage into one array with their indexes.
void BM_SmokeQuadsLoop(benchmark::State &state) {
	const int count = static_cast<int>(state.range(0));
	const axParticleStage *stage = Smoke(count)->stages[0];
	// Four corners and six indexes a particle: 1000 particles take 4000 vertices and 6000 indexes.
	std::vector<axDrawVert> verts(static_cast<size_t>(4 * count));
	std::vector<int> indexes(static_cast<size_t>(6 * count));
	const renderView_t view = View(1100);
	renderEntity_t entity;
	std::memset(&entity, 0, sizeof(entity));
	int numIndexes = 0;
	for (auto _ : state) {
		// The pool is given a diversity of 0.5; here that becomes 32767.5, cut to a starting seed
		// of 32767.
		uint32_t seed = static_cast<uint32_t>(static_cast<int>(0.5f * 65535.0f));
		int numVerts = 0;
		for (int n = 0; n < count; n++) {
			particleEval_t g;
			g.entity = &entity;
			g.view = &view;
			g.index = n;
			// The fraction of the particle's life gone by: Start declares a time of 2.0, so an age
			// of 0.1 gives 0.05.
			g.frac = 0.1f / stage->time;
			g.random = seed;
			g.seed = seed;
			g.age = 0.1f;
			// The write position moves on by what the stage returned, so a particle that yields no
			// vertices leaves no gap.
			numVerts += stage->BuildParticle(&g, verts.data() + numVerts);
			// Steps the seed so that each particle differs; being unsigned, the product wraps at
			// 32 bits. The first step takes 32767 to 2263183924.
			seed = seed * 69069u + 1u;
		}
		numIndexes = 0;
		for (int v = 0; v + 3 < numVerts; v += 4) {
			// Two triangles sharing the edge from v to v + 3; the second quad, at v = 4, gives 4,
			// 6, 7 and 4, 7, 5.
			const int quad[6] = {v, v + 2, v + 3, v, v + 3, v + 1};
			for (int i : quad) {
				indexes[static_cast<size_t>(numIndexes++)] = i;
			}
		}
		// The array is never read in the loop, so its address is let out and memory clobbered to
		// keep the compiler from dropping the writes.
		benchmark::DoNotOptimize(indexes.data());
		benchmark::ClobberMemory();
	}
	RecordIndexes("BM_SmokeQuadsLoop/" + std::to_string(count), numIndexes);
	state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SmokeQuadsLoop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The walk's frame commands across all its frames, one a frame.
void BM_RunFrameCommands(benchmark::State &state) {
	const axDeclModelDef *def =
		static_cast<const axDeclModelDef *>(declManager->FindType(DECL_MODELDEF, "bench_walker", false));
	const axAnim *walk = def->GetAnim(1);
	axEntity ent;
	for (auto _ : state) {
		// Starting from -1 rather than 0 takes in the first frame too, so the range to 199 covers
		// 200 frames.
		walk->RunFrameCommands(&ent, -1, NUM_FRAMES - 1);
	}
	// The kinds the walk met, frame by frame, from the animation's tables.
	std::string kinds;
	for (int frame = 0; frame < walk->FrameCommandSpans().Num(); frame++) {
		// A span is a run in one command array shared by all frames, beginning at first; a frame
		// with a count of zero adds nothing to the text.
		const axFrameCommandSpan &span = walk->FrameCommandSpans()[frame];
		for (int i = 0; i < span.count; i++) {
			kinds += std::to_string(frame) + ":" + std::to_string(walk->FrameCommands()[span.first + i].type) + " ";
		}
	}
	axBenchRecord("BM_RunFrameCommands", axBenchDigest(kinds.data(), kinds.size()));
	state.SetItemsProcessed(state.iterations() * NUM_FRAMES);
}
BENCHMARK(BM_RunFrameCommands);

// The same walk over a vector of the commands' kinds, one a frame.
void BM_FrameCommandVectorWalk(benchmark::State &state) {
	std::vector<std::vector<int>> frames(NUM_FRAMES, std::vector<int>{FC_FOOTSTEP});
	int ran = 0;
	for (auto _ : state) {
		for (int frame = 0; frame < NUM_FRAMES; frame++) {
			for (int kind : frames[static_cast<size_t>(frame)]) {
				ran += kind;
			}
		}
		benchmark::DoNotOptimize(ran);
	}
	// The text must keep the "frame:kind " form used for the animation's tables, or the digests
	// would differ for equal commands.
	std::string kinds;
	for (int frame = 0; frame < NUM_FRAMES; frame++) {
		for (int kind : frames[static_cast<size_t>(frame)]) {
			kinds += std::to_string(frame) + ":" + std::to_string(kind) + " ";
		}
	}
	axBenchRecord("BM_FrameCommandVectorWalk", axBenchDigest(kinds.data(), kinds.size()));
	state.SetItemsProcessed(state.iterations() * NUM_FRAMES);
}
BENCHMARK(BM_FrameCommandVectorWalk);

void Start() {
	for (int count : {1000, 10000}) {
		files->AddFile("particles/bench" + std::to_string(count) + ".prt",
			"particle bench_smoke" + std::to_string(count) + " { {\n count " + std::to_string(count) +
				"\n material textures/bench\n time 2.0\n bunching 0\n distribution sphere 16 16 16\n speed \"20\"\n"
				" size \"8\"\n color 0.6 0.6 0.6 1\n} }\n");
	}
	axMd5Desc mesh;
	mesh.joints.push_back({"origin", -1, {0, 0, 0}, {0, 0, 0}});
	axMd5Desc::mesh_t surface;
	surface.shader = "bench/figure";
	surface.verts = {{{0, 0}, 0, 1}, {{1, 0}, 1, 1}, {{0, 1}, 2, 1}};
	surface.tris = {0, 2, 1};
	surface.weights = {{0, 1, {-4, 0, 0}}, {0, 1, {4, 0, 0}}, {0, 1, {0, 0, 8}}};
	mesh.meshes = {surface};
	files->AddFile("models/bench/walker.md5mesh", WriteMd5Mesh(mesh));
	axMd5AnimDesc anim;
	// A single root joint with one animated component, so each frame below holds just one number,
	// running from 0 to 199.
	anim.joints.push_back({"origin", -1, 1, 0, {0, 0, 0}, {0, 0, 0}});
	AssignMd5AnimComponents(anim);
	for (int f = 0; f < NUM_FRAMES; f++) {
		anim.frames.push_back({static_cast<float>(f)});
		anim.bounds.push_back({{-8, -8, 0}, {8, 8, 8}});
	}
	files->AddFile("models/bench/walk.md5anim", WriteMd5Anim(anim));
	std::string def = "model bench_walker {\n\tmesh models/bench/walker.md5mesh\n\tanim walk models/bench/walk.md5anim {\n";
	// The definition numbers its frames from 1, while the tables and the vector walk count from 0:
	// "frame 1" here is frame 0 there.
	for (int f = 1; f <= NUM_FRAMES; f++) {
		def += "\t\tframe " + std::to_string(f) + " footstep\n";
	}
	files->AddFile("def/bench.def", def + "\t}\n}\n");
	R_StartModelBench();
	declManager->RegisterDeclType("model", DECL_MODELDEF, axDeclAllocatorOf<axDeclModelDef>);
	declManager->RegisterDeclFolder("def", ".def", DECL_ENTITYDEF);
	declManager->RegisterDeclFolder("particles", ".prt", DECL_PARTICLE);
	axClass::InitClasses();
	gameLocal.gameRenderWorld = &renderWorld;
	gameLocal.localClientNum = 0;
	gameLocal.isNewFrame = true;
}

void Stop() {
	gameLocal.gameRenderWorld = nullptr;
	axClass::ShutdownClasses();
	R_StopModelBench();
	animManager.Shutdown();
}

}  // namespace

// The memory file system is a local that must outlive the run, and files must point at it before
// axRunBenchmarks is given Start, which writes through it. The paired names have to match the
// recorded ones exactly, with the "/1000" or "/10000" ending.
int main(int argc, char **argv) {
	axLib::common = common;
	axMemoryFileSystem memoryFiles;
	files = &memoryFiles;
	return axRunBenchmarks(argc, argv,
		{axRecordedPair("BM_SmokeEmitAndDraw/1000", "BM_SmokeQuadsLoop/1000",
			 "the quads of 1000 smoke particles, as many indexes; ours also emits and ages them"),
			axRecordedPair("BM_SmokeEmitAndDraw/10000", "BM_SmokeQuadsLoop/10000",
				"the quads of 10000 smoke particles, as many indexes; ours also emits and ages them"),
			axRecordedPair("BM_RunFrameCommands", "BM_FrameCommandVectorWalk",
				"the same frame commands walked, the same kinds on every frame")},
		Start, Stop);
}
