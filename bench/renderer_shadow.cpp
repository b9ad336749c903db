// Shadow volumes of a closed 5,000-triangle model lit from outside: the
// precise builder (clipped to the light's frustums, projected onto their far
// planes) and the turbo builder (extruded to infinity) per volume, beside
// the facing test of every triangle alone, which both start with.
#include <cmath>
#include <vector>

#include "bench/BenchRatios.h"
#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "lib/core/Lib.h"
#include "lib/simd/Simd.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/shadow/InteractionCull.h"
#include "renderer/RenderCVars.h"
#include "renderer/shadow/ShadowVolume.h"
#include "renderer/trisurf/TriSurf.h"

namespace {

// With the identity as the model's matrix, model space and world space coincide, so BM_FacingAlone
// can measure the model's own face planes against the global light origin without a transform.
constexpr float IDENTITY[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// A torus of 50 x 50 quads: 2,500 vertices, 5,000 triangles, closed.
srfTriangles_t *Torus() {
	const int n = 50;
	srfTriangles_t *tri = R_AllocStaticTriSurf();
	tri->numVerts = n * n;
	tri->numIndexes = n * n * 6;
	R_AllocStaticTriSurfVerts(tri, tri->numVerts);
	R_AllocStaticTriSurfIndexes(tri, tri->numIndexes);
	for (int i = 0; i < n; i++) {
		for (int j = 0; j < n; j++) {
			const float u = 6.2831853f * i / n;
			const float v = 6.2831853f * j / n;
			axDrawVert &vert = tri->verts[i * n + j];
			vert = axDrawVert{};
			// The tube of radius 15 runs round a ring of radius 40, so the torus reaches 55 from
			// the centre in x and y and 15 in z. The light at (120, 20, 30) lies outside it.
			vert.xyz = axVec3((40 + 15 * std::cos(v)) * std::cos(u), (40 + 15 * std::cos(v)) * std::sin(u), 15 * std::sin(v));
		}
	}
	int k = 0;
	for (int i = 0; i < n; i++) {
		for (int j = 0; j < n; j++) {
			// The modulo joins the last row and column to the first, which closes the surface
			// without doubled seam vertices: i = j = 49 gives a = 2499, b = 49, c = 0, d = 2450.
			// The two triangles run along the diagonal a-c in opposite directions, so their
			// winding agrees.
			const int a = i * n + j;
			const int b = ((i + 1) % n) * n + j;
			const int c = ((i + 1) % n) * n + (j + 1) % n;
			const int d = i * n + (j + 1) % n;
			const int quad[6] = {a, c, b, a, d, c};
			for (int q : quad) {
				tri->indexes[k++] = q;
			}
		}
	}
	R_CleanupTriangles(tri, false, true, false);
	return tri;
}

// A point light beside the torus, whose box holds all of it.
axRenderLightLocal Light() {
	axRenderLightLocal light;
	light.parms.pointLight = true;
	light.parms.origin = axVec3(120, 20, 30);
	light.parms.axis.Identity();
	light.parms.lightRadius = axVec3(400, 400, 400);
	light.globalLightOrigin = light.parms.origin;
	for (int i = 0; i < 3; i++) {
		const axVec3 dir = light.parms.axis[i];
		// Each axis gets two planes 400 from the origin with outward normals; for x they lie at
		// 120 + 400 = 520 and 120 - 400 = -280.
		light.frustum[i] = axPlane(dir, dir * light.parms.origin + 400);
		light.frustum[i + 3] = axPlane(-dir, -(dir * light.parms.origin) + 400);
	}
	R_BuildShadowFrustums(&light);
	return light;
}

// Both are filled by Start, and the benchmarks only read them.
srfTriangles_t *model;
axRenderLightLocal light;

// The triangles a side found facing the light (and the trailing 1), for the
// shadow pairs' checks.
void RecordFacing(const char *benchmark, const unsigned char *facing) {
	axBenchRecord(benchmark, axBenchDigest(facing, static_cast<size_t>(model->numIndexes / 3 + 1)));
}

void Shadows(benchmark::State &state, const char *name, bool turbo) {
	r_useTurboShadow.SetBool(turbo);
	for (auto _ : state) {
		// A fresh, zeroed record for each volume keeps facing results from being carried over, so
		// each iteration pays for them again. Freeing both results is timed too.
		interactionCullInfo_t cullInfo{};
		srfTriangles_t *shadow = R_CreateShadowVolume(IDENTITY, model, &light, SG_DYNAMIC, cullInfo);
		benchmark::DoNotOptimize(shadow);
		R_ReallyFreeStaticTriSurf(shadow);
		R_FreeCullInfo(cullInfo);
	}
	// One more volume outside the timing supplies the facing bytes. They belong to cullInfo and
	// not to the shadow, so the shadow can go at once, but the digest must be taken before
	// R_FreeCullInfo.
	interactionCullInfo_t cullInfo{};
	R_ReallyFreeStaticTriSurf(R_CreateShadowVolume(IDENTITY, model, &light, SG_DYNAMIC, cullInfo));
	if (cullInfo.facing) {
		RecordFacing(name, cullInfo.facing);
	}
	R_FreeCullInfo(cullInfo);
	state.SetItemsProcessed(state.iterations());
}

void BM_PreciseShadow(benchmark::State &state) {
	Shadows(state, "BM_PreciseShadow", false);
}
BENCHMARK(BM_PreciseShadow);

void BM_TurboShadow(benchmark::State &state) {
	Shadows(state, "BM_TurboShadow", true);
}
BENCHMARK(BM_TurboShadow);

void BM_FacingAlone(benchmark::State &state) {
	const int numFaces = model->numIndexes / 3;
	std::vector<float> side(numFaces);
	std::vector<unsigned char> facing(numFaces + 1);
	for (auto _ : state) {
		for (int i = 0; i < numFaces; i++) {
			side[i] = model->facePlanes[i].Distance(light.globalLightOrigin);
			// A light exactly in a face's plane, at distance 0, counts as facing.
			facing[i] = side[i] >= 0.0f;
		}
		// RecordFacing digests numFaces + 1 bytes, so this last one must be set for the digests to
		// agree.
		facing[numFaces] = 1;
		benchmark::DoNotOptimize(facing.data());
	}
	RecordFacing("BM_FacingAlone", facing.data());
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FacingAlone);

// The cvars must be registered before Shadows sets r_useTurboShadow, and the surface data must be
// set up before Torus allocates from it.
void Start() {
	cmdSystem->Init();
	cvarSystem->Init();
	axLib::cvarSystem = cvarSystem;
	axCVar::RegisterPending();
	R_InitTriSurfData();
	model = Torus();
	light = Light();
}

void Stop() {
	R_ReallyFreeStaticTriSurf(model);
	R_ShutdownTriSurfData();
}

} // namespace

int main(int argc, char **argv) {
	axLib::common = common;
	return axRunBenchmarks(argc, argv, {axRecordedPair("BM_TurboShadow", "BM_FacingAlone",
		 "the same triangles' facing to the light, the same ones facing; ours also builds the shadow"),
		axRecordedPair("BM_PreciseShadow", "BM_TurboShadow",
			"the same model's shadow volume, precise against turbo, from the same triangles facing the light")},
		Start, Stop);
}
