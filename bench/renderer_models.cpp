// Render models: MD5 skinning per 1,000 weights beside the SIMD skinning
// call alone, triangle-surface pool allocation beside malloc, and MD5 mesh
// loading per MB beside the lexer reading the same text's tokens.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "bench/ModelBench.h"
#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "lib/core/Heap.h"
#include "lib/text/Lexer.h"
#include "lib/text/Token.h"
#include "framework/services/ModelManager.h"
#include "renderer/RenderWorld.h"
#include "renderer/models/ModelMD5.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/support/Md5MeshWriter.h"
#include "tests/support/MemoryFileSystem.h"

namespace {

// Sizes the joint list in the mesh text, the posed matrices and the entity's joint count together,
// so the joint numbers in the weights stay inside the matrix array.
const int NUM_JOINTS = 32;

// A grid of side x side vertices over a chain of joints, two weights each.
axMd5Desc GridMesh(int side) {
	axMd5Desc desc;
	for (int j = 0; j < NUM_JOINTS; j++) {
		// Joint 0 gets parent -1 and so is the root; each later joint hangs from the one before
		// it, so parents come first in the list.
		desc.joints.push_back({"joint" + std::to_string(j), j - 1, {0, 0, static_cast<float>(j)}, {0, 0, 0.01f * j}});
	}
	axMd5Desc::mesh_t mesh;
	mesh.shader = "models/bench/skin";
	for (int y = 0; y < side; y++) {
		for (int x = 0; x < side; x++) {
			const int v = y * side + x;
			// Weights are pushed two per vertex in the same order as the vertices, so vertex v
			// owns entries 2 * v and 2 * v + 1. Pushing them in another order would break this
			// index.
			mesh.verts.push_back({{x / float(side), y / float(side)}, 2 * v, 2});
			// Rows are shared out evenly over the joints: with side 64, rows 0 and 1 take joint 0
			// and rows 62 and 63 take joint 31; with side 32, row y takes joint y.
			const int joint = (y * NUM_JOINTS) / side;
			mesh.weights.push_back({joint, 0.75f, {static_cast<float>(x), 0.0f, 0.5f}});
			// The next joint wraps, so joint 31 pairs with joint 0 and the index stays in range.
			// The biases 0.75 and 0.25 add up to 1, as a blended position needs.
			mesh.weights.push_back({(joint + 1) % NUM_JOINTS, 0.25f, {static_cast<float>(x), 1.0f, -0.5f}});
			// The last column and row start no quad. A side of 32 gives 31 * 31 quads, or 1,922
			// triangles, over 1,024 vertices.
			if (x + 1 < side && y + 1 < side) {
				mesh.tris.insert(mesh.tris.end(), {v, v + side, v + 1, v + 1, v + side, v + side + 1});
			}
		}
	}
	desc.meshes.push_back(mesh);
	return desc;
}

// Points at a local of main, so it is valid only while main runs.
axMemoryFileSystem *files;

// Writes the grid's text into the memory files once per side, then asks the model manager for it
// by name. The cast is unchecked and relies on the .md5mesh name yielding an axRenderModelMD5.
// Callers use the model but do not delete it.
axRenderModelMD5 *LoadGrid(int side) {
	const std::string name = "models/grid" + std::to_string(side) + ".md5mesh";
	if (!files->files.count(name)) {
		files->AddFile(name, WriteMd5Mesh(GridMesh(side)));
	}
	return static_cast<axRenderModelMD5 *>(renderModelManager->FindModel(name.c_str()));
}

// Built on the first call and kept for the rest of the run, so both skinning benchmarks read the
// same matrices and their summed positions can be compared.
axJointMat *PosedJoints() {
	static axJointMat *joints = nullptr;
	if (!joints) {
		joints = static_cast<axJointMat *>(Mem_AllocAligned(NUM_JOINTS * static_cast<int>(sizeof(axJointMat))));
		for (int j = 0; j < NUM_JOINTS; j++) {
			// This is the sine of half the angle about y. It reaches 0.02 * 31 = 0.62, so 1 - s *
			// s stays positive and the quaternion has unit length; a joint index above 50 would
			// put a negative number under the root.
			const float s = 0.02f * j;
			joints[j].SetRotation(axQuat(0, s, 0, std::sqrt(1.0f - s * s)).ToMat3());
			joints[j].SetTranslation(axVec3(0.1f * j, 0, static_cast<float>(j)));
		}
	}
	return joints;
}

// The vertices a side skinned and the sum of their positions, for the
// skinning pairs' checks.
void RecordSkinned(const std::string &benchmark, const axDrawVert *verts, int numVerts) {
	axVec3 sum(0, 0, 0);
	for (int i = 0; i < numVerts; i++) {
		sum += verts[i].xyz;
	}
	axBenchRecordNumbers(benchmark, {static_cast<double>(numVerts), sum.x, sum.y, sum.z});
}

void BM_MD5Instantiate(benchmark::State &state) {
	axRenderModelMD5 *model = LoadGrid(static_cast<int>(state.range(0)));
	renderEntity_t entity;
	std::memset(static_cast<void *>(&entity), 0, sizeof(entity));
	entity.axis.Identity();
	entity.numJoints = NUM_JOINTS;
	entity.joints = PosedJoints();
	axRenderModel *snapshot = nullptr;
	for (auto _ : state) {
		// The last result goes back in as the snapshot to reuse, starting from null. Only the
		// pointer returned last is kept, and that is the one deleted after the loop.
		snapshot = model->InstantiateDynamicModel(&entity, nullptr, snapshot);
		benchmark::DoNotOptimize(snapshot);
	}
	const srfTriangles_t *skinned = snapshot->Surface(0)->geometry;
	RecordSkinned("BM_MD5Instantiate/" + std::to_string(state.range(0)), skinned->verts, skinned->numVerts);
	delete snapshot;
	state.counters["weights"] = model->Mesh(0)->NumWeights();
	// Items are weights, as in BM_TransformVertsAlone, so the two rates compare directly: the grid
	// has 2,048 weights at side 32 and 8,192 at side 64.
	state.SetItemsProcessed(state.iterations() * model->Mesh(0)->NumWeights());
}
BENCHMARK(BM_MD5Instantiate)->Arg(32)->Arg(64);

// The SIMD processor's skinning of the same weights, nothing else.
void BM_TransformVertsAlone(benchmark::State &state) {
	const int side = static_cast<int>(state.range(0));
	const axMd5Desc desc = GridMesh(side);
	const axMd5Desc::mesh_t &mesh = desc.meshes[0];
	const int numVerts = static_cast<int>(mesh.verts.size());
	const int numWeights = static_cast<int>(mesh.weights.size());
	std::vector<axDrawVert> verts(numVerts);
	// Memory from Mem_AllocAligned has to go back through Mem_FreeAligned, not through free.
	axVec4 *weights = static_cast<axVec4 *>(Mem_AllocAligned(numWeights * static_cast<int>(sizeof(axVec4))));
	int *links = static_cast<int *>(Mem_AllocAligned(numWeights * 2 * static_cast<int>(sizeof(int))));
	for (int i = 0; i < numWeights; i++) {
		const axMd5Desc::weight_t &w = mesh.weights[i];
		// The position is scaled by its bias beforehand and the bias kept in w, so one
		// matrix-by-vector product gives the weighted share, translation included. Position (4, 0,
		// 0.5) at bias 0.75 becomes (3, 0, 0.375, 0.75).
		weights[i] = axVec4(w.pos[0] * w.bias, w.pos[1] * w.bias, w.pos[2] * w.bias, w.bias);
		// A byte offset into the joint array, not an index: joint 3 is stored as 3 *
		// sizeof(axJointMat).
		links[i * 2] = w.joint * static_cast<int>(sizeof(axJointMat));
		// Odd entries are the second and last weight of their vertex, and the 1 marks that end.
		// This holds only while GridMesh gives each vertex two weights.
		links[i * 2 + 1] = i & 1;
	}
	for (auto _ : state) {
		SIMDProcessor->TransformVerts(verts.data(), numVerts, PosedJoints(), weights, links, numWeights);
		benchmark::DoNotOptimize(verts.data());
	}
	RecordSkinned("BM_TransformVertsAlone/" + std::to_string(side), verts.data(), numVerts);
	Mem_FreeAligned(weights);
	Mem_FreeAligned(links);
	state.SetItemsProcessed(state.iterations() * numWeights);
}
BENCHMARK(BM_TransformVertsAlone)->Arg(32)->Arg(64);

// Sizes of the arrays a level's models ask for, in a fixed pseudo-random order.
const std::vector<int> &RequestSizes() {
	static std::vector<int> sizes;
	if (sizes.empty()) {
		uint32_t seed = 1;
		for (int i = 0; i < 4096; i++) {
			// Unsigned arithmetic wraps modulo 2^32, so each run gets the same sequence. The first
			// seed is 69070; shifted right by 8 it is 269, which gives a size of 270. Sizes lie in
			// 1 to 3000, so none is zero.
			seed = seed * 69069 + 1;
			sizes.push_back(1 + static_cast<int>((seed >> 8) % 3000));
		}
	}
	return sizes;
}

// The arrays a side's pass got and their vertices, for the pair's check.
void RecordArrays(const char *benchmark, const std::vector<int> &sizes, const std::vector<bool> &got) {
	double arrays = 0, verts = 0;
	for (size_t i = 0; i < sizes.size(); i++) {
		arrays += got[i] ? 1 : 0;
		verts += got[i] ? sizes[i] : 0;
	}
	axBenchRecordNumbers(benchmark, {arrays, verts});
}

void BM_TriSurfPoolAlloc(benchmark::State &state) {
	const std::vector<int> &sizes = RequestSizes();
	std::vector<axDrawVert *> arrays(sizes.size());
	for (auto _ : state) {
		for (size_t i = 0; i < sizes.size(); i++) {
			arrays[i] = R_AllocVerts(sizes[i]);
		}
		// Freeing every second array first leaves holes between arrays still in use; the next loop
		// then frees their neighbours. BM_Malloc frees in the same order, so both allocators meet
		// the same pattern.
		for (size_t i = 0; i < sizes.size(); i += 2) {
			R_FreeVerts(arrays[i]);
		}
		for (size_t i = 1; i < sizes.size(); i += 2) {
			R_FreeVerts(arrays[i]);
		}
	}
	// The check repeats the requests once outside the timed loop, so recording which ones were met
	// adds nothing to the measured time.
	std::vector<bool> got(sizes.size());
	for (size_t i = 0; i < sizes.size(); i++) {
		arrays[i] = R_AllocVerts(sizes[i]);
		got[i] = arrays[i] != nullptr;
	}
	for (axDrawVert *array : arrays) {
		R_FreeVerts(array);
	}
	RecordArrays("BM_TriSurfPoolAlloc", sizes, got);
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sizes.size()));
}
BENCHMARK(BM_TriSurfPoolAlloc);

void BM_Malloc(benchmark::State &state) {
	const std::vector<int> &sizes = RequestSizes();
	std::vector<void *> arrays(sizes.size());
	for (auto _ : state) {
		for (size_t i = 0; i < sizes.size(); i++) {
			arrays[i] = std::malloc(static_cast<size_t>(sizes[i]) * sizeof(axDrawVert));
			// Without this the compiler could drop a malloc whose memory is only freed again, and
			// the loop would measure nothing.
			benchmark::DoNotOptimize(arrays[i]);
		}
		for (size_t i = 0; i < sizes.size(); i += 2) {
			std::free(arrays[i]);
		}
		for (size_t i = 1; i < sizes.size(); i += 2) {
			std::free(arrays[i]);
		}
	}
	std::vector<bool> got(sizes.size());
	for (size_t i = 0; i < sizes.size(); i++) {
		arrays[i] = std::malloc(static_cast<size_t>(sizes[i]) * sizeof(axDrawVert));
		got[i] = arrays[i] != nullptr;
	}
	for (void *array : arrays) {
		std::free(array);
	}
	RecordArrays("BM_Malloc", sizes, got);
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sizes.size()));
}
BENCHMARK(BM_Malloc);

// Small enough that the reader's temporary vertices stay on the stack.
const int LOAD_SIDE = 64;

void BM_MD5Load(benchmark::State &state) {
	axRenderModelMD5 *model = LoadGrid(LOAD_SIDE);
	for (auto _ : state) {
		model->LoadModel();
	}
	axBenchRecord("BM_MD5Load", std::to_string(model->Mesh(0)->NumWeights()) + " weights");
	// The name must match the one LoadGrid builds, since operator[] would add an empty entry for
	// an unknown name and the byte count would be 0.
	const size_t bytes = files->files["models/grid" + std::to_string(LOAD_SIDE) + ".md5mesh"].bytes.size();
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_MD5Load)->Unit(benchmark::kMillisecond);

// The lexer alone over the same text: the floor of any text model reader.
void BM_MD5Tokens(benchmark::State &state) {
	// Called for its side effect: the text must be in the memory files even when BM_MD5Load was
	// filtered out of the run.
	LoadGrid(LOAD_SIDE);
	const std::string &text = files->files["models/grid" + std::to_string(LOAD_SIDE) + ".md5mesh"].bytes;
	for (auto _ : state) {
		axLexer src(text.c_str(), static_cast<int>(text.size()), "bench", LEXER_RAW_BACKSLASH | LEXER_PATH_NAMES);
		axToken token;
		while (src.ReadToken(&token)) {
		}
	}
	// An untimed pass with the same flags counts the tokens equal to "weight", one per weight
	// line. The result is recorded in the same wording as BM_MD5Load's, so the two texts can be
	// compared.
	axLexer src(text.c_str(), static_cast<int>(text.size()), "bench", LEXER_RAW_BACKSLASH | LEXER_PATH_NAMES);
	axToken token;
	int weights = 0;
	while (src.ReadToken(&token)) {
		weights += token == "weight" ? 1 : 0;
	}
	axBenchRecord("BM_MD5Tokens", std::to_string(weights) + " weights");
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_MD5Tokens)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
	axLib::common = common;
	axMemoryFileSystem memoryFiles;
	files = &memoryFiles;
	// Names must match the registered and recorded ones, argument suffix included. The skinning
	// sums may differ by rounding, while the allocation counts must be equal.
	return axRunBenchmarks(argc, argv,
		{axNearPair("BM_MD5Instantiate/32", "BM_TransformVertsAlone/32",
			 "the same 32-joint model's vertices transformed, as many at the same summed place within 1e-4; ours also builds the surface",
			 1e-4),
			axNearPair("BM_MD5Instantiate/64", "BM_TransformVertsAlone/64",
				"the same 64-joint model's vertices transformed, as many at the same summed place within 1e-4; ours also builds the surface",
				1e-4),
			axNearPair("BM_TriSurfPoolAlloc", "BM_Malloc", "the same surface allocations, all of them made for as many vertices", 0.0),
			axRecordedPair("BM_MD5Load", "BM_MD5Tokens", "the same MD5 text tokenised, as many weights read; ours also builds the model")},
		R_StartModelBench, R_StopModelBench);
}
