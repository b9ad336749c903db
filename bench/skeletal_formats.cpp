// Skeletal model files: loads per second of a generated figure of 50,000
// triangles and 100 joints with a 100-frame animation from glTF, GLB, IQM,
// SMD and md5meshs beside assimp's import of the same file, PSK beside our
// own IQM load of the same mesh (assimp reads no PSK), and the glTF mesh
// extraction of 100,000 vertexes with the hashed vertex map beside a linear
// search of the vertexes used so far.

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "bench/BenchRatios.h"
#include "bench/ImportPairs.h"
#include "bench/LinearVertexMap.h"
#include "bench/ModelBench.h"
#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "framework/services/ModelManager.h"
#include "renderer/formats/GltfExtract.h"
#include "renderer/formats/GltfModel.h"
#include "renderer/models/Model.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/SkeletalWriters.h"

namespace {

// Times model loads and mesh extraction, pairing each benchmark by name with the one it is
// measured against. Load and Assimp make sure the fixtures exist and leave the timed loop to the
// helpers R_BenchLoadModel and R_BenchAssimpImport; the first gets a path in the memory file
// system, the second one on disk. Extract keeps its own loop and walks a separate, larger model
// that LargePrimitive builds once. main must set files and diskFolder before the run, as both
// set-up functions use files.
axMemoryFileSystem *files;
std::string diskFolder;

// The figure's files in memory for our readers and on disk for assimp's.
void Prepare() {
	// The GLB stands for the whole set, so later calls return without generating the figure again.
	if (files->files.count("models/figure.glb")) {
		return;
	}
	std::map<std::string, std::string> fixtures = SkeletalFixtures(GeneratedFigure(50000, 100, 100));
	// The same bytes under a second name: our loader takes figure.md5meshs and assimp takes
	// figure.md5mesh, so that pair still reads equal content.
	fixtures["figure.md5mesh"] = fixtures.at("figure.md5meshs");
	for (const auto &file : fixtures) {
		files->AddFile("models/" + file.first, file.second);
		std::ofstream(diskFolder + file.first, std::ios::binary) << file.second;
	}
}

// Prepare is called here, ahead of the helper, so a benchmark also works when a filter runs it
// alone.
void Load(benchmark::State &state, const char *benchmark, const char *name) {
	Prepare();
	R_BenchLoadModel(state, benchmark, std::string("models/") + name);
}

void Assimp(benchmark::State &state, const char *benchmark, const char *name) {
	Prepare();
	R_BenchAssimpImport(state, benchmark, diskFolder + name);
}

void BM_LoadGLTF(benchmark::State &state) {
	Load(state, "BM_LoadGLTF", "figure.gltf");
}
void BM_AssimpGLTF(benchmark::State &state) {
	Assimp(state, "BM_AssimpGLTF", "figure.gltf");
}
void BM_LoadGLB(benchmark::State &state) {
	Load(state, "BM_LoadGLB", "figure.glb");
}
void BM_AssimpGLB(benchmark::State &state) {
	Assimp(state, "BM_AssimpGLB", "figure.glb");
}
void BM_LoadIQM(benchmark::State &state) {
	Load(state, "BM_LoadIQM", "figure.iqm");
}
void BM_AssimpIQM(benchmark::State &state) {
	Assimp(state, "BM_AssimpIQM", "figure.iqm");
}
void BM_LoadSMD(benchmark::State &state) {
	Load(state, "BM_LoadSMD", "figure.smd");
}
void BM_AssimpSMD(benchmark::State &state) {
	Assimp(state, "BM_AssimpSMD", "figure.smd");
}
void BM_LoadMD5Meshs(benchmark::State &state) {
	Load(state, "BM_LoadMD5Meshs", "figure.md5meshs");
}
void BM_AssimpMD5Mesh(benchmark::State &state) {
	Assimp(state, "BM_AssimpMD5Mesh", "figure.md5mesh");
}
// Has no assimp partner; main pairs it with BM_LoadIQM, so both must record the same number of
// triangles.
void BM_LoadPSK(benchmark::State &state) {
	Load(state, "BM_LoadPSK", "figure.psk");
}
BENCHMARK(BM_LoadGLTF)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssimpGLTF)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGLB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssimpGLB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadIQM)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssimpIQM)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSMD)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssimpSMD)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMD5Meshs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssimpMD5Mesh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPSK)->Unit(benchmark::kMillisecond);

// A one-primitive figure of 100,000 vertexes in a GLB of its own.
const axGltfModel &LargePrimitive() {
	static axGltfModel model;
	// An empty mesh list marks the first call. Both extraction benchmarks then share the loaded
	// model, and loading it stays outside their timed loops.
	if (model.meshes.Num() == 0) {
		axSkeletalFigure figure = GeneratedFigure(195000, 100, 1);
		// Written to memory only, since assimp takes no part in the extraction pair.
		files->AddFile("models/extract.glb", WriteGlb(figure));
		// Asks the loader for the meshes, which is what the walk below is given to read.
		model.Load("models/extract.glb", GLTF_READ_MESHES);
	}
	return model;
}

// Counts what the walk hands out.
struct countingSink_t {
	int vertexes = 0;
	int indexes = 0;
	// Part of the interface the walk calls; a pure count has nothing to set up.
	void Begin(const char *, int, int) {}
	// Returns the number before the increment, so the first vertex is 0 and the numbers have no
	// gaps.
	int AddVertex(const axDrawVert &) { return vertexes++; }
	void AddIndex(int) { indexes++; }
};

// The vertex map type is the only difference between the two benchmarks. Equal vertex counts show
// that both maps merged the same corners.
template <class VertexMap> void Extract(benchmark::State &state, const char *benchmark) {
	const axGltfModel &model = LargePrimitive();
	int vertexes = 0;
	for (auto _ : state) {
		// A fresh sink per iteration, so the recorded count is that of one walk.
		countingSink_t sink;
		R_WalkGLTFMesh<VertexMap>(model, sink);
		vertexes = sink.vertexes;
	}
	state.counters["vertexes"] = vertexes;
	axBenchRecord(benchmark, std::to_string(vertexes) + " vertexes");
	state.SetItemsProcessed(state.iterations());
}

void BM_ExtractHashed(benchmark::State &state) {
	Extract<axVertexMap>(state, "BM_ExtractHashed");
}
void BM_ExtractLinear(benchmark::State &state) {
	Extract<linearVertexMap_t>(state, "BM_ExtractLinear");
}
BENCHMARK(BM_ExtractHashed)->Unit(benchmark::kMillisecond);
// One iteration is enough here, as the search through the vertexes used so far grows with each new
// vertex.
BENCHMARK(BM_ExtractLinear)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char **argv) {
	axLib::common = common;
	axMemoryFileSystem memoryFiles;
	// Points into main's frame, which outlives the benchmarks that add and read files through it.
	files = &memoryFiles;
	// mkdtemp writes the unique name into this array, so it cannot be a string constant.
	char folder[] = "/tmp/vorn3_skeletal_formats_XXXXXX";
	// The slash is added because file names are appended to diskFolder directly.
	diskFolder = std::string(mkdtemp(folder)) + "/";
	// Each name here must equal the one its benchmark passes to its helper. The last two arguments
	// are the functions that start and stop what the model loads need.
	const int result = axRunBenchmarks(argc, argv,
		{axRecordedPair("BM_LoadGLTF", "BM_AssimpGLTF", "load the same glTF model, the same triangles"),
			axRecordedPair("BM_LoadGLB", "BM_AssimpGLB", "load the same GLB model, the same triangles"),
			axRecordedPair("BM_LoadIQM", "BM_AssimpIQM", "load the same IQM model, the same triangles"),
			axRecordedPair("BM_LoadSMD", "BM_AssimpSMD", "load the same SMD model, the same triangles"),
			axRecordedPair("BM_LoadMD5Meshs", "BM_AssimpMD5Mesh", "load the same MD5 mesh, the same triangles"),
			axRecordedPair("BM_LoadPSK", "BM_LoadIQM", "load the same figure from PSK against from IQM, the same triangles"),
			axRecordedPair("BM_ExtractHashed", "BM_ExtractLinear", "extract the same vertices, as many of them")},
		R_StartModelBench, R_StopModelBench);
	std::system(("rm -rf " + diskFolder).c_str());
	return result;
}
