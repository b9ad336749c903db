// Interactions of a one-room level: 16 point lights over 64 entities of
// four 12-triangle boxes each. Per frame every light gathers its
// interactions (found through the world's table, beside walking each
// entity's list), and every interaction builds its lit triangles and shadow
// volumes anew, beside building the lit triangles alone.
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "framework/session/Session.h"
#include "lib/core/Lib.h"
#include "renderer/GLConfig.h"
#include "renderer/material/Material.h"
#include "framework/services/ModelManager.h"
#include "renderer/RenderCVars.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/interaction/Interaction.h"
#include "renderer/models/ModelStatic.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/world/RenderEntityLocal.h"
#include "renderer/world/RenderWorldLocal.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/QuietSession.h"

namespace {

// Start lays the entities out in rows of 8 and the lights in rows of 4; both benchmark loops rely
// on these counts.
constexpr int NUM_ENTITIES = 64;
constexpr int NUM_LIGHTS = 16;

const char *const MATERIALS = "lights/benchLight { { map _white } }\n"
							  "textures/benchLit { diffusemap _white }\n";

// One area of one floor triangle; the tree's only leaf holds every point.
const char *const LEVEL = "mapProcFile003\n"
						  "model { \"_area0\" 1 { \"textures/benchLit\" 3 3\n"
						  "( -2048 -2048 0 0 0 0 0 1 ) ( 2048 -2048 0 1 0 0 0 1 ) ( 0 2048 0 0 1 0 0 1 )\n"
						  "0 1 2 } }\n"
						  "nodes { 1 ( 0 0 1 -100000 ) -1 -1 }\n";

axMemoryFileSystem *files;
axQuietSession quietSession;
axRenderWorldLocal *world;
std::vector<axRenderModelStatic *> models;

// Builds a cube from eight shared corners, with at as its lowest corner and not its centre. The
// caller gets the surface and passes it on to a model.
srfTriangles_t *Box(const axVec3 &at, float size) {
	srfTriangles_t *tri = R_AllocStaticTriSurf();
	tri->numVerts = 8;
	tri->numIndexes = 36;
	R_AllocStaticTriSurfVerts(tri, 8);
	R_AllocStaticTriSurfIndexes(tri, 36);
	for (int i = 0; i < 8; i++) {
		tri->verts[i] = axDrawVert{};
		// The bits of i pick the corner, bit 0 for x, bit 1 for y and bit 2 for z, so i = 5 is (1,
		// 0, 1) times size.
		tri->verts[i].xyz = at + size * axVec3(static_cast<float>(i & 1), static_cast<float>((i >> 1) & 1),
											static_cast<float>((i >> 2) & 1));
	}
	// Two triangles for each face: z low, z high, y low, y high, x low, x high. The numbers are
	// corners as counted above, so the two loops must change together.
	const int indexes[36] = {0, 3, 2, 0, 1, 3, 4, 7, 5, 4, 6, 7, 0, 5, 1, 0, 4, 5,
		2, 7, 6, 2, 3, 7, 0, 6, 4, 0, 2, 6, 1, 7, 3, 1, 5, 7};
	for (int i = 0; i < 36; i++) {
		tri->indexes[i] = indexes[i];
	}
	return tri;
}

// The entities each light's interactions pair it with, in the light's
// order, for the gathering pair's check.
void RecordInteractions(const char *benchmark) {
	std::string pairs;
	for (int i = 0; i < NUM_LIGHTS; i++) {
		for (const axInteraction *inter = world->lightDefs[i]->firstInteraction; inter != nullptr;
			 inter = inter->lightNext) {
			// Adds text such as "3:17 " for light 3 and entity 17. The digest covers the order as
			// well, so both ways of gathering must leave each light's list in the same sequence.
			pairs += std::to_string(i) + ":" + std::to_string(inter->entityDef->index) + " ";
		}
	}
	axBenchRecord(benchmark, axBenchDigest(pairs.data(), pairs.size()));
}

// The lit triangles' indexes and the sum of their vertices' places, for the
// building pair's check.
struct litSum_t {
	double indexes = 0.0;
	double places = 0.0;
	void Add(const srfTriangles_t *lit) {
		// LIGHT_TRIS_DEFERRED is a marker in place of a pointer and must not be followed, so it is
		// tested before lit is read.
		if (lit == nullptr || lit == LIGHT_TRIS_DEFERRED) {
			return;
		}
		indexes += lit->numIndexes;
		for (int i = 0; i < lit->numIndexes; i++) {
			// Summed for each index and not for each vertex, so a corner shared by three triangles
			// counts three times. The result does not depend on how the vertices are numbered or
			// on unused ones; the order of adding can change the last digits, which the pair's
			// tolerance allows for.
			const axVec3 &xyz = lit->verts[lit->indexes[i]].xyz;
			places += xyz.x + xyz.y + xyz.z;
		}
	}
};

void Gather(benchmark::State &state, bool table) {
	// Set before the timed loop and left as it is afterwards, so each of the two benchmarks has to
	// choose its own way here.
	r_useInteractionTable.SetBool(table);
	for (auto _ : state) {
		for (int i = 0; i < NUM_LIGHTS; i++) {
			world->GatherLightInteractions(world->lightDefs[i]);
		}
	}
	RecordInteractions(table ? "BM_GatherThroughTable" : "BM_GatherWalkingLists");
	// One item is one light paired with one entity: 16 x 64 = 1024 a pass.
	state.SetItemsProcessed(state.iterations() * NUM_LIGHTS * NUM_ENTITIES);
}

void BM_GatherThroughTable(benchmark::State &state) {
	Gather(state, true);
}
BENCHMARK(BM_GatherThroughTable);

void BM_GatherWalkingLists(benchmark::State &state) {
	Gather(state, false);
}
BENCHMARK(BM_GatherWalkingLists);

// Every interaction of the level built anew: a frame where everything
// moved.
void BM_BuildInteractions(benchmark::State &state) {
	int64_t built = 0;
	for (auto _ : state) {
		for (int i = 0; i < NUM_LIGHTS; i++) {
			for (axInteraction *inter = world->lightDefs[i]->firstInteraction; inter != nullptr;
				 inter = inter->lightNext) {
				// The walk stops at the first empty interaction, so those behind it in the light's
				// list are not rebuilt or counted.
				if (inter->IsEmpty()) {
					break;
				}
				// The old surfaces are released before new ones are built in their place. The last
				// pass leaves its surfaces standing, and the sum after the loop reads them.
				inter->ReleaseSurfaces();
				inter->BuildSurfaces(inter->entityDef->parms.hModel);
				built++;
			}
		}
	}
	litSum_t sum;
	for (int i = 0; i < NUM_LIGHTS; i++) {
		for (const axInteraction *inter = world->lightDefs[i]->firstInteraction; inter != nullptr;
			 inter = inter->lightNext) {
			for (int s = 0; s < inter->numSurfaces; s++) {
				sum.Add(inter->surfaces[s].lightTris);
			}
		}
	}
	axBenchRecordNumbers("BM_BuildInteractions", {sum.indexes, sum.places});
	// Items here are interactions really built, while BM_LitTrianglesAlone counts every light with
	// every entity, so the two item rates have different bases.
	state.SetItemsProcessed(built);
	state.counters["interactions/frame"] = static_cast<double>(built) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BuildInteractions);

// The lit triangles of every surface alone, without the interaction's
// bookkeeping or shadows.
void BM_LitTrianglesAlone(benchmark::State &state) {
	// Visits each light with each entity and its four surfaces, 16 x 64 x 4 = 4096 builds. The
	// timed passes hand in null, so that the summing stays out of the time; one more pass then
	// fills the sum.
	auto pass = [](litSum_t *sum) {
		for (int i = 0; i < NUM_LIGHTS; i++) {
			const axRenderLightLocal *light = world->lightDefs[i];
			for (int e = 0; e < NUM_ENTITIES; e++) {
				// The benchmark's entities were added last, so they are counted from the end of
				// the list. With one earlier entry Num() would be 65, and e = 0 would give index
				// 1.
				const axRenderEntityLocal *def = world->entityDefs[world->entityDefs.Num() - NUM_ENTITIES + e];
				for (int s = 0; s < def->parms.hModel->NumSurfaces(); s++) {
					const modelSurface_t *surf = def->parms.hModel->Surface(s);
					// Each surface starts with an empty cull info, and whatever the build puts in
					// it is freed below, even when no lit triangles come back.
					interactionCullInfo_t cullInfo{};
					srfTriangles_t *lit = R_BuildLitTriangles(def->modelMatrix, def->parms, surf->geometry, light,
						surf->material, cullInfo);
					benchmark::DoNotOptimize(lit);
					if (sum != nullptr) {
						sum->Add(lit);
					}
					if (lit != nullptr) {
						R_ReallyFreeStaticTriSurf(lit);
					}
					R_FreeCullInfo(cullInfo);
				}
			}
		}
	};
	for (auto _ : state) {
		pass(nullptr);
	}
	litSum_t sum;
	pass(&sum);
	axBenchRecordNumbers("BM_LitTrianglesAlone", {sum.indexes, sum.places});
	state.SetItemsProcessed(state.iterations() * NUM_LIGHTS * NUM_ENTITIES);
}
BENCHMARK(BM_LitTrianglesAlone);

// Order matters: the files are added and the material parser installed before declManager starts,
// and the world is loaded before entities and lights are added to it.
void Start() {
	cmdSystem->Init();
	cvarSystem->Init();
	axLib::cvarSystem = cvarSystem;
	axCVar::RegisterPending();
	session = &quietSession;
	files = new axMemoryFileSystem;
	files->AddFile("materials/bench.mtr", MATERIALS);
	files->AddFile("maps/bench.proc", LEVEL, 1);
	axMaterial::InstallParser();
	declManager->Init();
	R_InitTriSurfData();
	renderModelManager->Init();
	r_shadows.SetBool(true);
	world = new axRenderWorldLocal;
	world->InitFromMap("maps/bench.map");

	const axMaterial *lit = declManager->FindMaterial("textures/benchLit");
	for (int e = 0; e < NUM_ENTITIES; e++) {
		axRenderModelStatic *model = new axRenderModelStatic;
		model->InitEmpty("benchBoxes");
		// An 8 x 8 grid 96 units apart, from -384 to 288 on both axes; e = 9 stands at (-288,
		// -288).
		const axVec3 at(static_cast<float>((e % 8) * 96 - 384), static_cast<float>((e / 8) * 96 - 384), 0.0f);
		for (int s = 0; s < 4; s++) {
			// Boxes 16 high start every 24 units, which leaves gaps of 8. The topmost ends at 88,
			// below the lights at 128.
			model->AddSurface({s, lit, Box(at + axVec3(0, 0, 24.0f * s), 16.0f)});
		}
		model->FinishSurfaces();
		models.push_back(model);
		renderEntity_t entity{};
		entity.hModel = model;
		entity.axis.Identity();
		world->AddEntityDef(&entity);
	}
	for (int i = 0; i < NUM_LIGHTS; i++) {
		renderLight_t light{};
		light.axis.Identity();
		light.pointLight = true;
		// A 4 x 4 grid 192 units apart, from -288 to 288; i = 5 hangs at (-96, -96, 128). With a
		// radius of 320, neighbouring lights overlap and reach many of the same entities.
		light.origin = axVec3(static_cast<float>((i % 4) * 192 - 288), static_cast<float>((i / 4) * 192 - 288), 128.0f);
		light.lightRadius = axVec3(320, 320, 320);
		light.shader = declManager->FindMaterial("lights/benchLight");
		world->AddLightDef(&light);
	}
	// Every surface counts as seen, so its lit triangles are built at once.
	renderSystemLocal.viewNumber = 1;
	for (axRenderModelStatic *model : models) {
		for (int s = 0; s < model->NumSurfaces(); s++) {
			model->Surface(s)->geometry->ambientViewCount = renderSystemLocal.viewNumber;
		}
	}
	glConfig.isInitialized = true;
	// Comes last, when the lights, the entities and the surfaces' view counts are in place. The
	// benchmarks walk the interactions made here.
	world->GenerateAllInteractions();
}

void Stop() {
	// The world goes first, because its entities point to the models. The models go before the
	// surface memory and the declarations, since they hold box surfaces and a material from them.
	delete world;
	for (axRenderModelStatic *model : models) {
		delete model;
	}
	renderModelManager->Shutdown();
	R_ShutdownTriSurfData();
	declManager->Shutdown();
	delete files;
}

} // namespace

int main(int argc, char **argv) {
	axLib::common = common;
	// The gathered lists are compared as exact digests, but the built triangles within 1e-6, as
	// their sums are floating point and may be added up in a different order.
	return axRunBenchmarks(argc, argv,
		{axRecordedPair("BM_GatherThroughTable", "BM_GatherWalkingLists",
			 "gather the same light-entity interactions, the same entities in every light's list"),
			axNearPair("BM_BuildInteractions", "BM_LitTrianglesAlone",
				"the lit triangles of the same interactions, as many indexes and the same sum of their places "
				"(1e-6); ours also builds them",
				1e-6)},
		Start,
		Stop);
}
