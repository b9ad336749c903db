// Animated models of the render world: MD3 instantiations of a 1,000-vertex,
// 60-frame cloth beside a plain lerp of the same frames, its load beside
// assimp's aiImportFile of the same file, and liquid steps of a 64 x 64 grid
// beside a plain eight-neighbour filter loop.
#include <assimp/cimport.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <stdlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "lib/core/Lib.h"
#include "renderer/RenderParms.h"
#include "renderer/ViewDef.h"
#include "renderer/models/ModelLiquid.h"
#include "renderer/models/ModelMD3.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/support/Md3Writer.h"
#include "tests/support/MemoryFileSystem.h"

namespace {

// 40 x 25 vertices.
constexpr int CLOTH_COLUMNS = 40;
constexpr int CLOTH_ROWS = 25;
constexpr int CLOTH_FRAMES = 60;
constexpr int LIQUID_GRID = 64;
const char *const CLOTH_NAME = "models/bench/cloth.md3";
const char *const LIQUID_NAME = "models/bench/pool.liquid";
// The entity's frame, the frame it lerps from, and how far back it lies.
constexpr int FRAME_PARM = 7;
constexpr int LAST_FRAME_PARM = 8;
constexpr int BACK_LERP_PARM = 9;

const axMd3Desc &Cloth() {
	static const axMd3Desc desc = ClothMd3(CLOTH_COLUMNS, CLOTH_ROWS, CLOTH_FRAMES, "textures/floor");
	return desc;
}

const std::string &ClothFile() {
	static const std::string bytes = WriteMd3(Cloth());
	return bytes;
}

axMemoryFileSystem *ModelFiles() {
	static axMemoryFileSystem *files = nullptr;
	if (!files) {
		files = static_cast<axMemoryFileSystem *>(axLib::fileSystem);
		files->AddFile(CLOTH_NAME, ClothFile());
		files->AddFile(LIQUID_NAME, "verts_x 64 verts_y 64 size_x 512 size_y 512 liquid_type 2 update_rate 30\n");
	}
	return files;
}

axRenderModelMD3 *ClothModel() {
	static axRenderModelMD3 *model = nullptr;
	if (!model) {
		ModelFiles();
		model = new axRenderModelMD3;
		model->InitFromFile(CLOTH_NAME);
	}
	return model;
}

// The positions between frames 3 and 4 at a quarter of the way back, summed
// per axis; and the triangles, as the snapshot gives them.
struct md3Check_t {
	double sums[3] = {0, 0, 0};
	int triangles = 0;
};

md3Check_t SnapshotCheck(axRenderModelMD3 *model) {
	renderEntity_t entity{};
	entity.axis.Identity();
	entity.shaderParms[FRAME_PARM] = 3;
	entity.shaderParms[LAST_FRAME_PARM] = 4;
	entity.shaderParms[BACK_LERP_PARM] = 0.25f;
	axRenderModel *snapshot = model->InstantiateDynamicModel(&entity, nullptr, nullptr);
	md3Check_t check;
	for (int s = 0; snapshot != nullptr && s < snapshot->NumSurfaces(); s++) {
		const srfTriangles_t *tri = snapshot->Surface(s)->geometry;
		for (int v = 0; v < tri->numVerts; v++) {
			for (int k = 0; k < 3; k++) {
				check.sums[k] += tri->verts[v].xyz[k];
			}
		}
		check.triangles += tri->numIndexes / 3;
	}
	delete snapshot;
	return check;
}

// Each iteration a snapshot between two frames, moving through the frames.
void BM_Md3Instantiate(benchmark::State &state) {
	axRenderModelMD3 *model = ClothModel();
	renderEntity_t entity{};
	entity.axis.Identity();
	int frame = 0;
	for (auto _ : state) {
		entity.shaderParms[FRAME_PARM] = static_cast<float>(frame % CLOTH_FRAMES);
		entity.shaderParms[LAST_FRAME_PARM] = static_cast<float>((frame + 1) % CLOTH_FRAMES);
		entity.shaderParms[BACK_LERP_PARM] = 0.25f;
		axRenderModel *snapshot = model->InstantiateDynamicModel(&entity, nullptr, nullptr);
		benchmark::DoNotOptimize(snapshot);
		delete snapshot;
		frame++;
	}
	const md3Check_t check = SnapshotCheck(model);
	axBenchRecordNumbers("BM_Md3Instantiate", {check.sums[0], check.sums[1], check.sums[2]});
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Md3Instantiate);

// The same frames' positions decoded and lerped into a reused array.
void BM_PlainMd3Lerp(benchmark::State &state) {
	const axMd3Desc::surface_t &surface = Cloth().surfaces[0];
	const int numVerts = surface.numVerts;
	std::vector<float> out(static_cast<size_t>(numVerts) * 3);
	int frame = 0;
	for (auto _ : state) {
		const int16_t *a = &surface.xyz[static_cast<size_t>(frame % CLOTH_FRAMES) * numVerts * 3];
		const int16_t *b = &surface.xyz[static_cast<size_t>((frame + 1) % CLOTH_FRAMES) * numVerts * 3];
		for (int i = 0; i < numVerts * 3; i++) {
			out[static_cast<size_t>(i)] = (a[i] * 0.75f + b[i] * 0.25f) * (1.0f / 64.0f);
		}
		benchmark::DoNotOptimize(out.data());
		frame++;
	}
	// Frame 3 lerped a quarter of the way back from frame 4, as the check's snapshot.
	double sums[3] = {0, 0, 0};
	const int16_t *a = &surface.xyz[static_cast<size_t>(3) * numVerts * 3];
	const int16_t *b = &surface.xyz[static_cast<size_t>(4) * numVerts * 3];
	for (int i = 0; i < numVerts * 3; i++) {
		sums[i % 3] += (a[i] * 0.75f + b[i] * 0.25f) * (1.0f / 64.0f);
	}
	axBenchRecordNumbers("BM_PlainMd3Lerp", {sums[0], sums[1], sums[2]});
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainMd3Lerp);

void BM_Md3Load(benchmark::State &state) {
	ModelFiles();
	for (auto _ : state) {
		axRenderModelMD3 model;
		model.InitFromFile(CLOTH_NAME);
		benchmark::DoNotOptimize(model.NumMD3Surfaces());
	}
	axBenchRecord("BM_Md3Load", std::to_string(SnapshotCheck(ClothModel()).triangles) + " triangles");
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Md3Load);

// The same bytes from a file of their own.
void BM_AssimpImportMd3(benchmark::State &state) {
	char path[] = "/tmp/vorn3_bench_md3_XXXXXX.md3";
	const int fd = mkstemps(path, 4);
	if (fd < 0) {
		state.SkipWithError("no temporary file");
		return;
	}
	FILE *file = fdopen(fd, "wb");
	std::fwrite(ClothFile().data(), 1, ClothFile().size(), file);
	std::fclose(file);
	int triangles = 0;
	for (auto _ : state) {
		const aiScene *scene = aiImportFile(path, 0);
		if (!scene) {
			state.SkipWithError(aiGetErrorString());
			break;
		}
		benchmark::DoNotOptimize(scene->mNumMeshes);
		triangles = 0;
		for (unsigned m = 0; m < scene->mNumMeshes; m++) {
			triangles += static_cast<int>(scene->mMeshes[m]->mNumFaces);
		}
		aiReleaseImport(scene);
	}
	axBenchRecord("BM_AssimpImportMd3", std::to_string(triangles) + " triangles");
	std::remove(path);
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AssimpImportMd3);

// The check of the liquid pair: a fresh pool's first step drops its first
// drop; from the pages it leaves both sides step 29 more times, within the
// second before the next drop, and record both pages.
constexpr int LIQUID_CHECK_STEPS = 29;

void RecordLiquid(const char *benchmark, const float *newest, const float *previous) {
	std::vector<float> heights(newest, newest + LIQUID_GRID * LIQUID_GRID);
	heights.insert(heights.end(), previous, previous + LIQUID_GRID * LIQUID_GRID);
	axBenchRecord(benchmark, axBenchDigest(heights.data(), heights.size() * sizeof(float)));
}

std::vector<float> LiquidPage(const axRenderModelLiquid &model, int page) {
	std::vector<float> heights(LIQUID_GRID * LIQUID_GRID);
	for (int y = 0; y < LIQUID_GRID; y++) {
		for (int x = 0; x < LIQUID_GRID; x++) {
			heights[y * LIQUID_GRID + x] = model.Height(page, x, y);
		}
	}
	return heights;
}

void BM_LiquidStep(benchmark::State &state) {
	ModelFiles();
	axRenderModelLiquid model;
	model.InitFromFile(LIQUID_NAME);
	for (auto _ : state) {
		model.StepWaves();
		benchmark::DoNotOptimize(model.Height(1, 1, 1));
	}
	axRenderModelLiquid fresh;
	fresh.InitFromFile(LIQUID_NAME);
	for (int step = 0; step < 1 + LIQUID_CHECK_STEPS; step++) {
		fresh.StepWaves();
	}
	RecordLiquid("BM_LiquidStep", LiquidPage(fresh, 1).data(), LiquidPage(fresh, 2).data());
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LiquidStep);

// One step of the eight-neighbour filter over two swapped pages: the newest
// is pages[1 - current].
void PlainLiquidStep(std::vector<float> (&pages)[2], int &current) {
	const float *newest = pages[1 - current].data();
	float *oldest = pages[current].data();
	for (int y = 1; y < LIQUID_GRID - 1; y++) {
		for (int x = 1; x < LIQUID_GRID - 1; x++) {
			const int i = y * LIQUID_GRID + x;
			const float sum = newest[i - LIQUID_GRID - 1] + newest[i - LIQUID_GRID] + newest[i - LIQUID_GRID + 1] +
				newest[i - 1] + newest[i + 1] + newest[i + LIQUID_GRID - 1] + newest[i + LIQUID_GRID] +
				newest[i + LIQUID_GRID + 1];
			oldest[i] = 0.97f * (sum * 0.25f - oldest[i]);
		}
	}
	current = 1 - current;
}

// The eight-neighbour filter of two swapped pages, nothing else.
void BM_PlainLiquidFilter(benchmark::State &state) {
	std::vector<float> pages[2] = {std::vector<float>(LIQUID_GRID * LIQUID_GRID, 0.0f),
		std::vector<float>(LIQUID_GRID * LIQUID_GRID, 0.0f)};
	pages[1][LIQUID_GRID * 32 + 32] = 100.0f;
	int current = 0;
	for (auto _ : state) {
		PlainLiquidStep(pages, current);
		benchmark::DoNotOptimize(pages[1 - current].data());
	}
	ModelFiles();
	axRenderModelLiquid fresh;
	fresh.InitFromFile(LIQUID_NAME);
	fresh.StepWaves();
	pages[1] = LiquidPage(fresh, 1);
	pages[0] = LiquidPage(fresh, 2);
	current = 0;
	for (int step = 0; step < LIQUID_CHECK_STEPS; step++) {
		PlainLiquidStep(pages, current);
	}
	RecordLiquid("BM_PlainLiquidFilter", pages[1 - current].data(), pages[current].data());
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainLiquidFilter);

}  // namespace

const std::vector<axBenchRatio> &SceneModelRatios() {
	static const std::vector<axBenchRatio> ratios = {
		axNearPair("BM_Md3Instantiate", "BM_PlainMd3Lerp",
			"the same MD3 frames lerped, ours into a new snapshot model: the positions of one lerp alike within 1e-5",
			1e-5),
		axRecordedPair("BM_Md3Load", "BM_AssimpImportMd3", "import the same MD3 model, the same triangles"),
		axRecordedPair("BM_LiquidStep", "BM_PlainLiquidFilter",
			"the same liquid surface stepped: from one dropped pool, the same heights after 29 steps; ours also "
			"drops a drop a second"),
	};
	return ratios;
}
