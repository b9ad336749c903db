// Model imports through our loader and through assimp, each recording the
// triangles it imported, for the pairs that set one against the other.
#ifndef VORN3_BENCH_IMPORTPAIRS_H
#define VORN3_BENCH_IMPORTPAIRS_H

#include <assimp/cimport.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <string>

#include "bench/BenchRatios.h"
#include "framework/services/ModelManager.h"
#include "renderer/models/Model.h"
#include "renderer/trisurf/TriSurf.h"

inline void R_BenchRecordTriangles(const char *benchmark, int triangles) {
	axBenchRecord(benchmark, std::to_string(triangles) + " triangles");
}

// The file loaded by its name in the game's files, as the engine loads it.
inline void R_BenchLoadModel(benchmark::State &state, const char *benchmark, const std::string &relative) {
	int triangles = 0;
	for (auto _ : state) {
		axRenderModel *model = renderModelManager->AllocModel();
		model->InitFromFile(relative.c_str());
		triangles = 0;
		for (int i = 0; i < model->NumSurfaces(); i++) {
			triangles += model->Surface(i)->geometry->numIndexes / 3;
		}
		renderModelManager->FreeModel(model);
	}
	state.counters["triangles"] = triangles;
	R_BenchRecordTriangles(benchmark, triangles);
	state.SetItemsProcessed(state.iterations());
}

// The same file imported by assimp from disk, triangulated and welded.
inline void R_BenchAssimpImport(benchmark::State &state, const char *benchmark, const std::string &path) {
	int triangles = 0;
	for (auto _ : state) {
		const aiScene *scene = aiImportFile(path.c_str(), aiProcess_Triangulate | aiProcess_JoinIdenticalVertices);
		if (!scene) {
			state.SkipWithError(aiGetErrorString());
			return;
		}
		triangles = 0;
		for (unsigned m = 0; m < scene->mNumMeshes; m++) {
			triangles += static_cast<int>(scene->mMeshes[m]->mNumFaces);
		}
		aiReleaseImport(scene);
	}
	R_BenchRecordTriangles(benchmark, triangles);
	state.SetItemsProcessed(state.iterations());
}

#endif
