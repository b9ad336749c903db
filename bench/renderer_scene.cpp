// The front end of one view of a generated level of rooms in a row, seen
// from the first room down the row through open doorways: portal flow,
// light and entity collection, interactions and the sort. Beside it the
// portal flow alone, and the same view with portals off, where every area
// is collected whole. The counters are those r_showPrimitives reports.
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "framework/session/Session.h"
#include "lib/core/Lib.h"
#include "lib/core/Str.h"
#include "renderer/FrameData.h"
#include "renderer/GLConfig.h"
#include "renderer/image/ImageCVars.h"
#include "renderer/image/ImageManager.h"
#include "renderer/material/Material.h"
#include "framework/services/ModelManager.h"
#include "renderer/VertexCache.h"
#include "renderer/ViewDef.h"
#include "renderer/frontend/BackEndSelect.h"
#include "renderer/frontend/RenderCommands.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/gui/GuiModel.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/world/RenderWorldLocal.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/NoVertexBuffers.h"

// The traces', decals' and particles' benchmarks (renderer_scene_effects.cpp).
void StopSceneEffects();
// The reference must lead to one lasting vector: main takes begin() and end() from two separate
// calls, and they form a range only if both come from the same object.
const std::vector<axBenchRatio> &SceneEffectRatios();
// The animated models' benchmarks (renderer_scene_models.cpp).
const std::vector<axBenchRatio> &SceneModelRatios();

namespace {

// Sets the number of areas and lights, and one fewer portals and nodes, since those lie between
// neighbouring rooms.
constexpr int ROOMS = 16;
// RoomsProc writes half of this as the plain number 128, so the two have to change together.
constexpr float ROOM_LENGTH = 256.0f;

// A quad of the material in the model text: four corners, two triangles.
std::string Quad(const char *material, const axVec3 corners[4]) {
	axStr text;
	axStr::Format(text, "{ \"%s\" 4 6\n", material);
	for (int i = 0; i < 4; i++) {
		axStr vert;
		axStr::Format(vert, "( %g %g %g %d %d 0 0 1 ) ", static_cast<double>(corners[i].x),
			static_cast<double>(corners[i].y), static_cast<double>(corners[i].z), i & 1, i >> 1);
		text += vert;
	}
	text += "\n0 1 2 2 1 3\n}\n";
	return text.Text();
}

// Room i spans x from i * 256 - 128 to i * 256 + 128; its floor, ceiling and
// side walls, each its own surface. Doorways in the planes between them.
std::string RoomsProc() {
	std::string text = "mapProcFile003\n\n";
	for (int i = 0; i < ROOMS; i++) {
		const float x0 = i * ROOM_LENGTH - 128.0f;
		const float x1 = x0 + ROOM_LENGTH;
		// The corner orders differ so that all four quads wind the same way seen from inside the
		// room: the floor's corners run toward +y, the ceiling's toward -y.
		const axVec3 floor[4] = {axVec3(x0, -128, 0), axVec3(x1, -128, 0), axVec3(x0, 128, 0), axVec3(x1, 128, 0)};
		const axVec3 ceiling[4] = {axVec3(x0, 128, 192), axVec3(x1, 128, 192), axVec3(x0, -128, 192), axVec3(x1, -128, 192)};
		const axVec3 left[4] = {axVec3(x0, 128, 0), axVec3(x1, 128, 0), axVec3(x0, 128, 192), axVec3(x1, 128, 192)};
		const axVec3 right[4] = {axVec3(x1, -128, 0), axVec3(x0, -128, 0), axVec3(x1, -128, 192), axVec3(x0, -128, 192)};
		axStr head;
		// The 4 is the number of surfaces that follow, one for each Quad call below.
		axStr::Format(head, "model { \"_area%i\" 4\n", i);
		text += head.Text() + Quad("textures/floor", floor) + Quad("textures/ceiling", ceiling) +
				Quad("textures/wall", left) + Quad("textures/wall", right) + "}\n\n";
	}
	axStr portals;
	axStr::Format(portals, "interAreaPortals { %i %i\n", ROOMS, ROOMS - 1);
	text += portals.Text();
	for (int i = 0; i + 1 < ROOMS; i++) {
		// The plane between rooms i and i + 1: x = 128 for the first doorway and 3712 for the
		// last. The opening is 96 wide and 128 high, smaller than the room's 256 by 192 end, so
		// each portal narrows the view.
		const float b = i * ROOM_LENGTH + 128.0f;
		axStr p;
		axStr::Format(p, "4 %i %i ( %g -48 0 ) ( %g -48 128 ) ( %g 48 128 ) ( %g 48 0 )\n", i + 1, i,
			static_cast<double>(b), static_cast<double>(b), static_cast<double>(b), static_cast<double>(b));
		text += p.Text();
	}
	axStr nodes;
	axStr::Format(nodes, "}\n\nnodes { %i\n", ROOMS - 1);
	text += nodes.Text();
	for (int i = 0; i + 1 < ROOMS; i++) {
		// Positive children are node numbers; negative ones are areas, stored as -1 - area. Node i
		// passes its far side on to node i + 1, except the last, where -ROOMS = -16 means area 15.
		const int positive = i + 2 < ROOMS ? i + 1 : -ROOMS;
		axStr n;
		// The plane is a normal and the negated distance. Node 0 is written as ( 1 0 0 -128 ) 1
		// -1: node 1 in front, area 0 behind.
		axStr::Format(n, "( 1 0 0 %g ) %i %i\n", static_cast<double>(-(i * ROOM_LENGTH + 128.0f)), positive, -1 - i);
		text += n.Text();
	}
	return text + "}\n";
}

// Made in Start and deleted in Stop, as is the world below, so the benchmarks can use both only
// between those two calls.
axMemoryFileSystem *files = nullptr;
axNoVertexBuffers noBuffers;
axRenderWorldLocal *world = nullptr;

renderView_t ViewDownTheRow() {
	renderView_t view;
	std::memset(static_cast<void *>(&view), 0, sizeof(view));
	view.width = 640;
	view.height = 480;
	view.fovX = 90.0f;
	// Follows from fovX and the 640 by 480 picture: 2 * atan(480 / 640) = 2 * 36.87 = 73.74
	// degrees.
	view.fovY = 73.74f;
	// Inside room 0, which spans x from -128 to 128, and at y = 0, the middle of every doorway.
	view.viewOrigin.Set(-100, 0, 64);
	view.viewAxis.Identity();
	return view;
}

// The lights and entities the view found visible.
std::vector<double> VisibleDefs(const viewDef_t *view) {
	double lights = 0.0, entities = 0.0;
	for (const visibleLight_t *v = view->lightList; v != nullptr; v = v->next) {
		lights++;
	}
	for (const visibleEntity_t *v = view->entityList; v != nullptr; v = v->next) {
		entities++;
	}
	return {lights, entities};
}

// The counts of the last view, as r_showPrimitives gives them; answers the
// draws, triangles, lights and entities for the pairs' checks.
std::vector<double> CountView(benchmark::State &state) {
	// The view is the one the last RenderScene left behind, so this has to run after that call and
	// before the frame data is toggled.
	const viewDef_t *view = renderSystemLocal.primaryView;
	int indexes = 0;
	for (int i = 0; i < view->drawSurfaceCount; i++) {
		indexes += view->drawSurfaces[i]->surface->numIndexes;
	}
	const std::vector<double> defs = VisibleDefs(view);
	state.counters["draws"] = view->drawSurfaceCount;
	state.counters["tris"] = indexes / 3;
	state.counters["lights"] = defs[0];
	// RenderViews picks the lights and entities out by position, as counts[2] and counts[3], so
	// this order is fixed.
	return {double(view->drawSurfaceCount), double(indexes / 3), defs[0], defs[1]};
}

void RenderViews(benchmark::State &state, bool portals) {
	cvarSystem->SetCVarBool("r_usePortals", portals);
	const renderView_t view = ViewDownTheRow();
	std::vector<double> counts;
	for (auto _ : state) {
		world->RenderScene(&view);
		benchmark::DoNotOptimize(renderSystemLocal.primaryView);
		// Counting sits inside the timed loop, so its cost is part of both sides of the portals
		// pair.
		counts = CountView(state);
		R_ToggleFrameData();
	}
	// The cvar is global. It goes back to true so that a benchmark run later, such as
	// BM_PortalFlowOnly, has portals on.
	cvarSystem->SetCVarBool("r_usePortals", true);
	axBenchRecordNumbers(portals ? "BM_RenderSceneFrontEnd" : "BM_RenderSceneWithoutPortals", counts);
	if (portals) {
		// What the portal flow's pair compares: the lights and entities found.
		axBenchRecordNumbers("BM_RenderSceneFrontEnd.defs", {counts[2], counts[3]});
	}
	state.SetItemsProcessed(state.iterations());
}

void BM_RenderSceneFrontEnd(benchmark::State &state) {
	RenderViews(state, true);
}
BENCHMARK(BM_RenderSceneFrontEnd);

void BM_RenderSceneWithoutPortals(benchmark::State &state) {
	RenderViews(state, false);
}
BENCHMARK(BM_RenderSceneWithoutPortals);

// The portal flow of the same view alone.
void BM_PortalFlowOnly(benchmark::State &state) {
	const renderView_t rv = ViewDownTheRow();
	// One full render sets up the view that the loop works on. The frame data is toggled only
	// after the recording, because the view and its lists are read until then.
	world->RenderScene(&rv);
	viewDef_t *view = renderSystemLocal.primaryView;
	for (auto _ : state) {
		// FindVisibleDefs takes no argument; the view reaches it through currentView, which is set
		// before each call and cleared after it.
		renderSystemLocal.currentView = view;
		world->FindVisibleDefs();
		renderSystemLocal.currentView = nullptr;
		benchmark::DoNotOptimize(view->entityList);
	}
	axBenchRecordNumbers("BM_PortalFlowOnly", VisibleDefs(view));
	R_ToggleFrameData();
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PortalFlowOnly);

void Start() {
	cmdSystem->Init();
	cvarSystem->Init();
	// The library gets its pointer to the cvar system before the pending cvars are registered.
	axLib::cvarSystem = cvarSystem;
	axCVar::RegisterPending();
	files = new axMemoryFileSystem;
	// These names are used elsewhere: RoomsProc asks for the three textures, the light loop for
	// lights/plain, and the decals and particles for textures/floor.
	files->AddFile("materials/bench.mtr",
		"textures/floor { { map _white } diffusemap _white }\n"
		"textures/ceiling { { map _black } diffusemap _white }\n"
		"textures/wall { { map _white } diffusemap _white }\n"
		"lights/plain { { map _white } }\n");
	files->AddFile("maps/rooms.proc", RoomsProc(), 1);
	files->AddFile("particles/bench.prt",
		"particle benchPuffs { { material textures/floor count 1000 time 2 bunching 1 distribution sphere 8 8 8 "
		"speed \"20\" size \"4\" } }\n");
	axMaterial::InstallParser();
	image_preload.SetBool(false);
	imageManager->Startup();
	declManager->Init();
	declManager->RegisterDeclFolder("particles", ".prt", DECL_PARTICLE);
	R_InitTriSurfData();
	renderModelManager->Init();
	R_InitFrameData();
	// Set before vertexCache.Init, so the cache already finds these calls in place when it starts.
	vertexBufferCalls = &noBuffers;
	vertexCache.Init();
	R_InitGuiModels();
	glConfig.isInitialized = true;
	backEndUsesPrograms = true;
	// The same 640 by 480 as the view in ViewDownTheRow.
	renderSystemLocal.cropStack[0] = {0, 0, 640, 480};
	world = new axRenderWorldLocal;
	world->InitFromMap("maps/rooms.map");
	for (int i = 0; i < ROOMS; i++) {
		renderLight_t light;
		std::memset(static_cast<void *>(&light), 0, sizeof(light));
		light.axis.Identity();
		light.pointLight = true;
		// The light hangs in the middle of its room, halfway up to the ceiling at 192. Its radius
		// of 200 reaches 72 units past the doorway planes, 128 from the centre, so it also touches
		// the neighbouring rooms.
		light.origin.Set(i * ROOM_LENGTH, 0, 96);
		light.lightRadius.Set(200, 200, 200);
		light.shader = declManager->FindMaterial("lights/plain");
		light.shaderParms[0] = light.shaderParms[1] = light.shaderParms[2] = 1.0f;
		world->AddLightDef(&light);
	}
}

// Tears down users before what they use: both worlds go before the models, triangle surfaces,
// declarations and images, and the memory files go last.
void Stop() {
	StopSceneEffects();
	vertexCache.Shutdown();
	delete world;
	R_ShutdownFrameData();
	R_ShutdownGuiModels();
	renderModelManager->Shutdown();
	R_ShutdownTriSurfData();
	declManager->Shutdown();
	imageManager->ReleaseAll();
	delete files;
}

} // namespace

int main(int argc, char **argv) {
	axLib::common = common;
	// The portal flow makes no draws, so its ratio is checked against the ".defs" record of lights
	// and entities instead of the full set of counts.
	std::vector<axBenchRatio> ratios = {
		axNearPair("BM_RenderSceneFrontEnd", "BM_RenderSceneWithoutPortals",
			"the same scene's front end, through the portals or without them: as many draws, triangles, lights and "
			"entities",
			0.0),
		axBenchRatio("BM_PortalFlowOnly", "BM_RenderSceneFrontEnd",
			"the portal flow's share of the same scene's front end, as many lights and entities found",
			axSameRecorded("BM_PortalFlowOnly", "BM_RenderSceneFrontEnd.defs"))};
	ratios.insert(ratios.end(), SceneEffectRatios().begin(), SceneEffectRatios().end());
	ratios.insert(ratios.end(), SceneModelRatios().begin(), SceneModelRatios().end());
	return axRunBenchmarks(argc, argv, ratios, Start, Stop);
}
