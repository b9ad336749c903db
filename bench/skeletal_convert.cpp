// Skeletal conversions to MD5 records: mesh plus animation conversions per
// second of a generated figure of 50,000 triangles and 100 joints with a
// 100-frame animation from PSK/PSA, IQM, glTF and SMD, each beside assimp's
// import of the same source with its bone weights limited (PSK beside its
// IQM twin, assimp reading no PSK); the vertex map of a 100,000-vertex mesh
// hashed beside a linear search; and the bounds of 100 frames skinned
// through the mesh records beside a plain loop of the same weighted sums.
#include <assimp/cimport.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "bench/BenchRatios.h"
#include "bench/LinearVertexMap.h"
#include "framework/Common.h"
#include "renderer/formats/Md5ConvertCommon.h"
#include "renderer/formats/VertexMap.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/SkeletalConversions.h"
#include "tests/support/SkeletalWriters.h"

namespace {

// Times work in Google Benchmark loops and, after each loop, records a count or a set of bounds
// under the benchmark's name; main hands axRunBenchmarks the pairs of names whose records belong
// together. Inputs are built on first use and then kept: Prepare fills the memory file system and
// a temporary folder, while Corners and Posed hold their results in function statics. Prepare
// reaches its two targets through the globals here, so main has to set both before it runs the
// benchmarks.
axMemoryFileSystem *files;
std::string diskFolder;

// The figure's files in memory for our conversions and on disk for assimp.
void Prepare() {
	// One file stands for the whole set, since the loop below adds the fixtures together.
	// Benchmark functions can be called several times, and this keeps the figure from being
	// generated again.
	if (files->files.count("models/figure.psk")) {
		return;
	}
	for (const auto &file : SkeletalFixtures(GeneratedFigure(50000, 100, 100))) {
		files->AddFile("models/" + file.first, file.second);
		// The stream is a temporary, so the file is flushed and closed at the end of this
		// statement, before assimp opens it.
		std::ofstream(diskFolder + file.first, std::ios::binary) << file.second;
	}
}

// Converts the figure once per iteration into records made afresh, so building and freeing them is
// timed as well. Prepare runs ahead of the loop and stays out of the time.
void Convert(benchmark::State &state, const char *benchmark, const char *format) {
	Prepare();
	int frames = 0;
	int triangles = 0;
	for (auto _ : state) {
		axMd5MeshFile mesh;
		axMd5AnimFile anim;
		if (!ConvertSkeletalFiles(format, FigureMeshPath("models", format), FigureAnimPath("models", format), mesh,
				&anim)) {
			// The return leaves before axBenchRecord, so a failed conversion records no triangle
			// count.
			state.SkipWithError("conversion failed");
			return;
		}
		frames = anim.frames.Num();
		// Reset on each pass, so the record holds the triangles of one conversion and not a
		// running total.
		triangles = 0;
		for (int m = 0; m < mesh.meshes.Num(); m++) {
			triangles += mesh.meshes[m].tris.Num();
		}
	}
	state.counters["frames"] = frames;
	axBenchRecord(benchmark, std::to_string(triangles) + " triangles");
	state.SetItemsProcessed(state.iterations());
}

// The mesh's file first: its triangles are recorded.
void Assimp(benchmark::State &state, const char *benchmark, std::initializer_list<const char *> names) {
	Prepare();
	int triangles = 0;
	for (auto _ : state) {
		// Set again in each iteration: only the first name's triangles are counted, and a later
		// animation file adds none.
		bool mesh = true;
		for (const char *name : names) {
			// Triangulating splits larger polygons, which lets mNumFaces below be compared with
			// the triangle count of our conversion.
			const aiScene *scene = aiImportFile((diskFolder + name).c_str(),
				aiProcess_Triangulate | aiProcess_JoinIdenticalVertices | aiProcess_LimitBoneWeights);
			if (!scene) {
				state.SkipWithError(aiGetErrorString());
				return;
			}
			if (mesh) {
				triangles = 0;
				for (unsigned m = 0; m < scene->mNumMeshes; m++) {
					triangles += static_cast<int>(scene->mMeshes[m]->mNumFaces);
				}
				mesh = false;
			}
			// Released inside the loop, as the records in Convert are also freed within their
			// iteration.
			aiReleaseImport(scene);
		}
	}
	axBenchRecord(benchmark, std::to_string(triangles) + " triangles");
	state.SetItemsProcessed(state.iterations());
}

// The format passed is "psa" although the benchmark is named for PSK; it selects both the mesh and
// the animation path in Convert.
void BM_ConvertPSK(benchmark::State &state) {
	Convert(state, "BM_ConvertPSK", "psa");
}
void BM_ConvertIQM(benchmark::State &state) {
	Convert(state, "BM_ConvertIQM", "iqm");
}
void BM_AssimpIQM(benchmark::State &state) {
	Assimp(state, "BM_AssimpIQM", {"figure.iqm"});
}
void BM_ConvertGLTF(benchmark::State &state) {
	Convert(state, "BM_ConvertGLTF", "gltf");
}
void BM_AssimpGLTF(benchmark::State &state) {
	Assimp(state, "BM_AssimpGLTF", {"figure.gltf"});
}
void BM_ConvertSMD(benchmark::State &state) {
	Convert(state, "BM_ConvertSMD", "smd");
}
void BM_AssimpSMD(benchmark::State &state) {
	Assimp(state, "BM_AssimpSMD", {"figure.smd", "walk.smd"});
}
BENCHMARK(BM_ConvertPSK)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertIQM)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssimpIQM)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertGLTF)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssimpGLTF)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertSMD)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssimpSMD)->Unit(benchmark::kMillisecond);

// The corners of a mesh of 100,000 vertexes, each used by about six
// triangles, in a scattered order of first use.
const std::vector<int> &Corners() {
	// Filled on the first call with 200,000 triangles of three corners, 600,000 entries, and
	// shared by both map benchmarks.
	static std::vector<int> corners;
	if (corners.empty()) {
		const int numVerts = 100000;
		for (int t = 0; t < 2 * numVerts; t++) {
			for (int k = 0; k < 3; k++) {
				// 7919 shares no factor with 100,000, so each run of 100,000 triangles meets every
				// vertex once per k, which makes six uses over both runs. Triangle 0 gets 0, 4729
				// and 9458; triangle 1 gets 7919, 12648 and 17377.
				corners.push_back(static_cast<int>((static_cast<long long>(t) * 7919 + k * 104729) % numVerts));
			}
		}
	}
	return corners;
}

// Runs the same corners through either map type, which needs Start, Find and Add.
template <class VertexMap> void MapCorners(benchmark::State &state, const char *benchmark) {
	const std::vector<int> &corners = Corners();
	int vertexes = 0;
	for (auto _ : state) {
		VertexMap map;
		// The size must match numVerts in Corners, as the corner values run from 0 to 99,999.
		map.Start(100000);
		vertexes = 0;
		for (int corner : corners) {
			// A negative result means the corner has no vertex yet. It then takes the next free
			// number, so vertexes ends as the count of distinct corners.
			if (map.Find(corner) < 0) {
				map.Add(corner, vertexes++);
			}
		}
	}
	state.counters["vertexes"] = vertexes;
	axBenchRecord(benchmark, std::to_string(vertexes) + " vertexes");
	state.SetItemsProcessed(state.iterations());
}

void BM_VertexMapHashed(benchmark::State &state) {
	MapCorners<axVertexMap>(state, "BM_VertexMapHashed");
}
void BM_VertexMapLinear(benchmark::State &state) {
	MapCorners<linearVertexMap_t>(state, "BM_VertexMapLinear");
}
BENCHMARK(BM_VertexMapHashed)->Unit(benchmark::kMillisecond);
// Held to one iteration, because a linear search repeated for 600,000 corners is already long.
BENCHMARK(BM_VertexMapLinear)->Unit(benchmark::kMillisecond)->Iterations(1);

// The figure's mesh and the model-space joints of its 100 frames.
struct posedFigure_t {
	axMd5MeshFile mesh;
	// One list per frame, indexed by joint; an empty vector also tells Posed that nothing is built
	// yet.
	std::vector<axList<axMd5JointTransform>> frames;
};

const posedFigure_t &Posed() {
	static posedFigure_t posed;
	if (posed.frames.empty()) {
		Prepare();
		axMd5AnimFile anim;
		ConvertSkeletalFiles("iqm", "models/figure.iqm", "", posed.mesh, &anim);
		for (int f = 0; f < anim.frames.Num(); f++) {
			// A copy of the mesh's joints supplies the parent indexes; origin and orientation are
			// overwritten for this frame.
			axList<axMd5Joint> joints = posed.mesh.joints;
			for (int j = 0; j < joints.Num(); j++) {
				const axMd5JointFrame &local = anim.frames[f].joints[j];
				const axQuat q = local.orientation.ToQuat();
				const int p = joints[j].parent;
				// The parent's entry must already be in model space, so parents have to come
				// before their children. The local origin is turned by the parent's axes and added
				// to its origin; a root, with a negative parent, keeps its local values.
				joints[j].origin = p < 0 ? local.origin : joints[p].origin + local.origin * joints[p].orientation.ToMat3();
				joints[j].orientation = p < 0 ? q : q * joints[p].orientation;
			}
			axList<axMd5JointTransform> transforms;
			R_Md5BuildJointTransforms(joints, transforms);
			posed.frames.push_back(transforms);
		}
	}
	return posed;
}

// The last frame's bounds, for the pair's check.
void RecordBounds(const char *benchmark, const axBounds &bounds) {
	axBenchRecordNumbers(benchmark, {bounds[0].x, bounds[0].y, bounds[0].z, bounds[1].x, bounds[1].y, bounds[1].z});
}

void BM_FrameBounds(benchmark::State &state) {
	const posedFigure_t &posed = Posed();
	axBounds bounds;
	for (auto _ : state) {
		for (const axList<axMd5JointTransform> &frame : posed.frames) {
			posed.mesh.GetBounds(frame, bounds);
			// Only the last frame's bounds are recorded, so this keeps the compiler from dropping
			// the work on the others.
			benchmark::DoNotOptimize(bounds);
		}
	}
	RecordBounds("BM_FrameBounds", bounds);
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(posed.frames.size()));
}

void BM_PlainFrameBounds(benchmark::State &state) {
	const posedFigure_t &posed = Posed();
	axBounds bounds;
	for (auto _ : state) {
		for (const axList<axMd5JointTransform> &frame : posed.frames) {
			// Cleared per frame; otherwise the bounds would grow over the whole animation.
			bounds.Clear();
			for (int m = 0; m < posed.mesh.meshes.Num(); m++) {
				const axMd5Mesh &mesh = posed.mesh.meshes[m];
				for (int v = 0; v < mesh.verts.Num(); v++) {
					axVec3 p(0.0f, 0.0f, 0.0f);
					// A vertex owns numWeights consecutive weights from firstWeight, and w steps
					// through them.
					const axMd5Weight *w = &mesh.weights[mesh.verts[v].firstWeight];
					for (int k = 0; k < mesh.verts[v].numWeights; k++, w++) {
						const axMd5JointTransform &t = frame[w->joint];
						// Each weight's position is turned and moved by its joint, then scaled by
						// its bias. Two weights of 0.5 that land on x = 0 and x = 2 put the vertex
						// at x = 1.
						p += w->bias * (t.worldOrigin + w->position * t.worldAxis);
					}
					bounds.AddPoint(p);
				}
			}
			benchmark::DoNotOptimize(bounds);
		}
	}
	RecordBounds("BM_PlainFrameBounds", bounds);
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(posed.frames.size()));
}
BENCHMARK(BM_FrameBounds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFrameBounds)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
	axLib::common = common;
	axMemoryFileSystem memoryFiles;
	// The object lives on main's stack, so the pointer holds for the whole run.
	files = &memoryFiles;
	// A writable array, because mkdtemp replaces the X characters in place.
	char folder[] = "/tmp/vorn3_skeletal_convert_XXXXXX";
	diskFolder = std::string(mkdtemp(folder)) + "/";
	// The names must match the strings the benchmarks record under. The bounds are paired with a
	// tolerance, since the two ways of summing may round differently.
	const int result = axRunBenchmarks(argc, argv,
		{axRecordedPair("BM_ConvertPSK", "BM_AssimpIQM", "import the same figure (PSK against IQM), the same triangles"),
			axRecordedPair("BM_ConvertIQM", "BM_AssimpIQM", "import the same IQM model, the same triangles"),
			axRecordedPair("BM_ConvertGLTF", "BM_AssimpGLTF", "import the same glTF model, the same triangles"),
			axRecordedPair("BM_ConvertSMD", "BM_AssimpSMD", "import the same SMD model and animation, the same triangles"),
			axRecordedPair("BM_VertexMapHashed", "BM_VertexMapLinear", "map the same corners to vertices, as many vertices"),
			axNearPair("BM_FrameBounds", "BM_PlainFrameBounds", "the same frames' bounds, alike within 1e-5", 1e-5)});
	// Runs after the benchmarks, with their result already kept for the exit code.
	std::system(("rm -rf " + diskFolder).c_str());
	return result;
}
