// Imported model files: loads per second of a generated 100,000-triangle
// mesh from OBJ, ASE, LightWave and Maya ASCII beside assimp's import of the
// same file (Maya beside our OBJ load, which assimp does not read), Collada
// documents read beside assimp's Collada import, the position weld beside an
// exact-match hash map, and the load of a 1024 x 1024 heightmap.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/BenchRatios.h"
#include "bench/ImportPairs.h"
#include "bench/ModelBench.h"
#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "framework/services/ModelManager.h"
#include "renderer/models/Model.h"
#include "renderer/models/import/ColladaParser.h"
#include "renderer/models/import/VectorWeldGrid.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/MeshFileWriters.h"

namespace {

// 6 faces of 91 x 91 squares: 99,372 triangles.
const int DIVISIONS = 91;

// Points at a local of main, set before the benchmarks run and valid until main returns.
axMemoryFileSystem *files;
// Ends in a slash, since file names are appended to it directly.
std::string diskFolder;

// Built on the first call and shared from then on, so the writers of the different formats
// describe one mesh.
const meshDescription_t &LargeMesh() {
	static const meshDescription_t mesh = DividedCubeMesh(DIVISIONS);
	return mesh;
}

// The file in memory for our readers and on disk for assimp's.
std::string Prepare(const char *name, std::string (*write)(const meshDescription_t &)) {
	const std::string relative = std::string("models/") + name;
	// The name alone is the key, not the writer: benchmarks that share a name must pass the same
	// writer, or the second would get the first one's bytes. The entry in memory also stands for
	// the copy on disk, so the two are written together, once, whichever side of a pair runs
	// first.
	if (!files->files.count(relative)) {
		const std::string bytes = write(LargeMesh());
		files->AddFile(relative, bytes);
		// The temporary stream closes at the end of this statement, so the bytes are on disk
		// before an import opens the file.
		std::ofstream(diskFolder + name, std::ios::binary) << bytes;
	}
	return relative;
}

void Load(benchmark::State &state, const char *benchmark, const char *name,
	std::string (*write)(const meshDescription_t &)) {
	// Prepare runs while the arguments are evaluated, so a missing file is generated before the
	// load benchmark is entered.
	R_BenchLoadModel(state, benchmark, Prepare(name, write));
}

void Assimp(benchmark::State &state, const char *benchmark, const char *name,
	std::string (*write)(const meshDescription_t &)) {
	// The returned path names the copy in memory; the import below needs the one on disk, so only
	// the writing matters here.
	Prepare(name, write);
	R_BenchAssimpImport(state, benchmark, diskFolder + name);
}

void BM_LoadOBJ(benchmark::State &state) {
	Load(state, "BM_LoadOBJ", "large.obj", WriteOBJ);
}
void BM_AssimpOBJ(benchmark::State &state) {
	Assimp(state, "BM_AssimpOBJ", "large.obj", WriteOBJ);
}
void BM_LoadASE(benchmark::State &state) {
	Load(state, "BM_LoadASE", "large.ase", WriteASE);
}
void BM_AssimpASE(benchmark::State &state) {
	Assimp(state, "BM_AssimpASE", "large.ase", WriteASE);
}
void BM_LoadLWO2(benchmark::State &state) {
	Load(state, "BM_LoadLWO2", "large.lwo", WriteLWO2);
}
void BM_AssimpLWO2(benchmark::State &state) {
	Assimp(state, "BM_AssimpLWO2", "large.lwo", WriteLWO2);
}
// Has no assimp partner: main pairs it with BM_LoadOBJ, which loads the same mesh from another
// format.
void BM_LoadMayaASCII(benchmark::State &state) {
	Load(state, "BM_LoadMayaASCII", "large.ma", WriteMayaASCII);
}
BENCHMARK(BM_LoadOBJ)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssimpOBJ)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadASE)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssimpASE)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLWO2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssimpLWO2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMayaASCII)->Unit(benchmark::kMillisecond);

void BM_ReadCollada(benchmark::State &state) {
	const std::string relative = Prepare("large.dae", WriteCollada);
	int triangles = 0;
	for (auto _ : state) {
		int32_t timestamp;
		const ColladaParser document(relative.c_str(), timestamp);
		benchmark::DoNotOptimize(document.meshLibrary.Num());
		// The document's faces, each a fan of its size less two triangles.
		triangles = 0;
		// Counted inside the loop from zero, so the recorded number is that of one document
		// however many iterations ran. A face of 4 corners adds 2 triangles.
		for (int m = 0; m < document.meshLibrary.Num(); m++) {
			for (const int size : (*document.meshLibrary.GetIndex(m))->faceSizes) {
				triangles += size - 2;
			}
		}
	}
	R_BenchRecordTriangles("BM_ReadCollada", triangles);
	state.SetItemsProcessed(state.iterations());
}
void BM_AssimpCollada(benchmark::State &state) {
	Assimp(state, "BM_AssimpCollada", "large.dae", WriteCollada);
}
BENCHMARK(BM_ReadCollada)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssimpCollada)->Unit(benchmark::kMillisecond);

// 300,000 positions, each of the 100,000 points three times, twice nudged
// within the slop.
const std::vector<axVec3> &WeldPositions() {
	static std::vector<axVec3> positions;
	// Filled once, so both welds get the same vectors in the same order.
	if (positions.empty()) {
		uint32_t seed = 7;
		for (int i = 0; i < 100000; i++) {
			// Unsigned arithmetic wraps, which makes the sequence the same in each run. The first
			// step gives 7 * 69069 + 1 = 483484, hence x = 1888 * 0.25 = 472, y = 1545 * 0.25 =
			// 386.25 and z = 0. Coordinates sit on steps of 0.25 or 0.5, far wider than the 0.01
			// tolerance, so different points cannot be taken for nudged copies.
			seed = seed * 69069 + 1;
			const axVec3 p((seed >> 8) % 4096 * 0.25f, (seed >> 4) % 4096 * 0.25f, i % 512 * 0.5f);
			positions.push_back(p);
			positions.push_back(p + axVec3(0.004f, 0, 0));
			positions.push_back(p + axVec3(0, -0.004f, 0.002f));
		}
	}
	return positions;
}

// A weld's outcome: how many vectors it kept, each vector's match checked
// within the tolerance of it.
void RecordWeld(const char *benchmark, const std::vector<axVec3> &positions, const std::vector<int> &remap,
	float epsilon) {
	int kept = 0;
	for (size_t i = 0; i < positions.size(); i++) {
		const axVec3 &a = positions[i];
		const axVec3 &b = positions[remap[i]];
		// Written as a negated "within" test so that a NaN difference fails too. A failure records
		// its own text in place of the count.
		if (!(std::fabs(a.x - b.x) <= epsilon && std::fabs(a.y - b.y) <= epsilon && std::fabs(a.z - b.z) <= epsilon)) {
			axBenchRecord(benchmark, "a vector matched one beyond the tolerance");
			return;
		}
		// A vector mapped to its own index is one the weld kept; the others point at an earlier
		// match.
		kept += remap[i] == static_cast<int>(i);
	}
	axBenchRecord(benchmark, std::to_string(kept) + " vectors kept");
}

void BM_WeldGrid(benchmark::State &state) {
	const std::vector<axVec3> &positions = WeldPositions();
	std::vector<int> remap(positions.size());
	// Starts inside out, so the first position replaces both bounds on each axis.
	axVec3 mins(1e30f, 1e30f, 1e30f), maxs(-1e30f, -1e30f, -1e30f);
	for (const axVec3 &p : positions) {
		for (int k = 0; k < 3; k++) {
			mins[k] = p[k] < mins[k] ? p[k] : mins[k];
			maxs[k] = p[k] > maxs[k] ? p[k] : maxs[k];
		}
	}
	const float epsilon = 0.01f;
	// Adds 0.64 on each side, so no position lies on the edge of the grid's bounds.
	const axVec3 widen(64 * epsilon, 64 * epsilon, 64 * epsilon);
	for (auto _ : state) {
		// A new grid for each iteration: one left filled would already hold the vectors. Its setup
		// and release are therefore part of the time, while the bounds above are not.
		axVectorWeldGrid<axVec3, 3> grid;
		grid.Init(mins - widen, maxs + widen);
		for (size_t i = 0; i < positions.size(); i++) {
			remap[i] = grid.FindOrAddVector(positions.data(), static_cast<int>(i), epsilon);
		}
		grid.Free();
		benchmark::DoNotOptimize(remap.data());
	}
	RecordWeld("BM_WeldGrid", positions, remap, epsilon);
	// Items are vectors, 300,000 to an iteration, so the rate can be read against the hash map's.
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(positions.size()));
}
BENCHMARK(BM_WeldGrid)->Unit(benchmark::kMillisecond);

// The same weld through the standard library's hash map of cubes one
// tolerance wide: a vector's match lies in one of the 27 cubes around its own.
void BM_WeldUnorderedMapCells(benchmark::State &state) {
	const std::vector<axVec3> &positions = WeldPositions();
	std::vector<int> remap(positions.size());
	const float epsilon = 0.01f;
	// The offset of 2^20 keeps cube numbers positive: y = -0.004 falls in cube -1, which becomes
	// 1048575. The key below relies on that and on numbers under 2^21; the largest here, from x
	// near 1023.75, is about 1150951.
	auto cell = [epsilon](float value) { return static_cast<int64_t>(std::floor(value / epsilon)) + (1 << 20); };
	// Packs three 21-bit numbers, z lowest, then y from bit 21 and x from bit 42. A negative or
	// larger number would spill into its neighbour's bits and mix up cubes.
	auto key = [](int64_t x, int64_t y, int64_t z) { return static_cast<uint64_t>((x << 42) | (y << 21) | z); };
	for (auto _ : state) {
		std::unordered_map<uint64_t, std::vector<int>> cells;
		cells.reserve(positions.size());
		for (size_t i = 0; i < positions.size(); i++) {
			const axVec3 &v = positions[i];
			const int64_t x = cell(v.x), y = cell(v.y), z = cell(v.z);
			int found = -1;
			// The test of found in the three loop heads ends the whole search at the first match,
			// which need not be the nearest one.
			for (int dx = -1; dx <= 1 && found < 0; dx++) {
				for (int dy = -1; dy <= 1 && found < 0; dy++) {
					for (int dz = -1; dz <= 1 && found < 0; dz++) {
						const auto near = cells.find(key(x + dx, y + dy, z + dz));
						if (near == cells.end()) {
							continue;
						}
						for (const int j : near->second) {
							const axVec3 &w = positions[j];
							// Still needed after the cube lookup: vectors in neighbouring cubes
							// can lie almost 0.02 apart on an axis.
							if (std::fabs(w.x - v.x) <= epsilon && std::fabs(w.y - v.y) <= epsilon &&
								std::fabs(w.z - v.z) <= epsilon) {
								found = j;
								break;
							}
						}
					}
				}
			}
			// Only unmatched vectors enter the map, so a match is always a kept vector and chains
			// of near neighbours cannot stretch the tolerance.
			if (found < 0) {
				found = static_cast<int>(i);
				cells[key(x, y, z)].push_back(found);
			}
			remap[i] = found;
		}
		benchmark::DoNotOptimize(remap.data());
	}
	RecordWeld("BM_WeldUnorderedMapCells", positions, remap, epsilon);
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(positions.size()));
}
BENCHMARK(BM_WeldUnorderedMapCells)->Unit(benchmark::kMillisecond);

void BM_LoadFLT(benchmark::State &state) {
	// The library may call this function several times; the heightmap is generated just once, and
	// only in memory, as no assimp import reads it.
	if (!files->files.count("models/large.flt")) {
		std::vector<float> heights(1024 * 1024);
		for (int r = 0; r < 1024; r++) {
			for (int c = 0; c < 1024; c++) {
				// Heights run from 2 to 98, row by row: row 10, column 20 gives 2 + 130 % 97 = 35.
				heights[r * 1024 + c] = 2.0f + (r * 7 + c * 3) % 97;
			}
		}
		files->AddFile("models/large.flt", WriteFLT(heights));
	}
	for (auto _ : state) {
		// A fresh model for each load, freed in the same iteration, so loads neither reuse earlier
		// surfaces nor pile up.
		axRenderModel *model = renderModelManager->AllocModel();
		model->InitFromFile("models/large.flt");
		benchmark::DoNotOptimize(model->NumSurfaces());
		renderModelManager->FreeModel(model);
	}
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoadFLT)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
	axLib::common = common;
	axMemoryFileSystem memoryFiles;
	files = &memoryFiles;
	// A writable array, because mkdtemp replaces the X's in place.
	char folder[] = "/tmp/vorn3_model_import_XXXXXX";
	diskFolder = std::string(mkdtemp(folder)) + "/";
	// The names in these pairs must match the ones the benchmarks are registered and recorded
	// under. BM_LoadOBJ serves in two pairs, and BM_LoadFLT in none, so it is timed alone.
	const int result = axRunBenchmarks(argc, argv,
		{axRecordedPair("BM_LoadOBJ", "BM_AssimpOBJ", "import the same OBJ model, the same triangles"),
			axRecordedPair("BM_LoadASE", "BM_AssimpASE", "import the same ASE model, the same triangles"),
			axRecordedPair("BM_LoadLWO2", "BM_AssimpLWO2", "import the same LWO2 model, the same triangles"),
			axRecordedPair(
				"BM_LoadMayaASCII", "BM_LoadOBJ", "import the same mesh from Maya ASCII against from OBJ, the same triangles"),
			axRecordedPair("BM_ReadCollada", "BM_AssimpCollada",
				"read the same Collada document, the same triangles (ours reads the document, assimp also builds its scene)"),
			axRecordedPair("BM_WeldGrid", "BM_WeldUnorderedMapCells",
				"weld the same 300,000 vectors within 0.01 on every axis, the same vectors kept")},
		R_StartModelBench, R_StopModelBench);
	// Runs after the last import has read its file; the result is kept aside so the cleanup does
	// not affect the exit code.
	std::system(("rm -rf " + diskFolder).c_str());
	return result;
}
