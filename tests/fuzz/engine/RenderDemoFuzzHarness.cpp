// Render demos played back over the two-room level, one input each.
#include "tests/fuzz/engine/RenderDemoFuzzHarness.h"

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "lib/core/Exception.h"
#include <cstdlib>

#include "lib/math/JointTransform.h"
#include "framework/services/ModelManager.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/gui/GuiModel.h"
#include "renderer/models/ModelStatic.h"
#include "renderer/scene/RenderDemo.h"

namespace {

// More frames than a fuzzed input needs to reach every reader.
constexpr int MAX_FUZZ_FRAMES = 64;

} // namespace

// Must run before Seed, Play or LoadLevel. The fixture's SetUp is called by hand because no test
// runner drives it here, and NewWorld comes last so that Seed finds a loaded level.
void axRenderDemoFuzzHarness::Start() {
	SetUp();
	// The renderer's errors are raised through the recording common object,
	// as the reader's own are.
	::common = axLib::common;
	// Without compression the records lie in the file as plain bytes, which the seed writer relies
	// on when it splices a version record in at byte 40.
	cvarSystem->SetCVarInteger("com_compressDemos", 0);
	cvarSystem->SetCVarBool("com_preloadDemos", true);
	cvarSystem->SetCVarBool("com_logDemos", false);
	R_InitGuiModels();
	session = &demoSession;
	NewWorld();
}

void axRenderDemoFuzzHarness::Finish() {
	R_ShutdownGuiModels();
	TearDown();
	// Cleared so that a later NewWorld or LoadLevel deletes null rather than a stale pointer.
	world = nullptr;
}

void axRenderDemoFuzzHarness::NewWorld() {
	delete world;
	world = new axRenderWorldLocal;
	demoSession.rw = world;
	// Load returns an error text, empty on success. This level is built in, so a failure means a
	// broken harness and not a refused input.
	if (!Load("two", TwoRoomProc()).empty()) {
		std::abort();
	}
}

std::string axRenderDemoFuzzHarness::Seed() {
	axDemoFile demo;
	if (!demo.OpenForWriting("demos/seed.demo")) {
		return std::string();
	}
	// The view, entity and light writers and R_BeginDemoRecord are passed no file, so the session
	// has to name it first. It is reset before the local demo goes out of scope.
	demoSession.demo = &demo;
	world->SetPortalState(1, 1);
	world->StartWritingDemo(&demo);

	renderView_t view = {};
	view.width = 320;
	view.height = 240;
	view.fovX = 90.0f;
	view.fovY = 73.5f;
	view.viewAxis = axMat3::identity;
	view.time = 100;
	world->WriteViewRecord(&view);

	axJointMat joints[2];
	joints[0].SetRotation(axMat3::identity);
	joints[1].SetRotation(axMat3::identity);
	joints[1].SetTranslation(axVec3(0.0f, 0.0f, 8.0f));
	renderEntity_t ent = {};
	ent.hModel = renderModelManager->FindModel("_area0");
	ent.bounds = axBounds(axVec3(-8.0f, -8.0f, 0.0f), axVec3(8.0f, 8.0f, 72.0f));
	ent.origin.Set(-64.0f, 0.0f, 16.0f);
	ent.axis = axMat3::identity;
	ent.overrideSkin = declManager->FindSkin("skins/demo");
	ent.overrideMaterial = declManager->FindMaterial("textures/demo");
	ent.numJoints = 2;
	ent.joints = joints;
	world->WriteEntityDefRecord(3, &ent);

	renderLight_t light = PointLight(axVec3(-64.0f, 0.0f, 64.0f), 100.0f);
	light.shader = declManager->FindMaterial("lights/demo");
	world->WriteLightDefRecord(2, &light);
	world->WritePortalStateRecord(1, 0);

	// Play expects a DS_ token before each command; here it is written by hand because the model
	// is asked directly to write itself.
	demo.WriteInt(DS_RENDER);
	static_cast<axRenderModelStatic *>(renderModelManager->FindModel("_area1"))->WriteToDemoFile(&demo);

	axGuiModel gui;
	gui.Clear();
	gui.SetColor(0.5f, 0.25f, 1.0f, 1.0f);
	gui.DrawStretchPic(10, 20, 30, 40, 0, 0, 1, 1, declManager->FindMaterial("gui/a"));
	R_BeginDemoRecord(DC_GUI_MODEL);
	gui.WriteToDemo(&demo);

	R_BeginDemoRecord(DC_CROP_RENDER);
	demo.WriteInt(64);
	demo.WriteInt(64);
	demo.WriteInt(1);
	R_BeginDemoRecord(DC_CAPTURE_RENDER);
	demo.WriteHashString("_scratch");
	R_BeginDemoRecord(DC_UNCROP);
	// The indices match the definitions written above, entity 3 and light 2, so playback frees
	// what it created.
	world->WriteFreeEntityRecord(3);
	world->WriteFreeLightRecord(2);
	R_BeginDemoRecord(DC_END_FRAME);
	demoSession.demo = nullptr;
	demo.Close();
	return files.files["demos/seed.demo"].bytes;
}

void axRenderDemoFuzzHarness::LoadLevel(const std::string &bytes) {
	delete world;
	world = new axRenderWorldLocal;
	demoSession.rw = world;
	// A new time each load: the world reloads instead of keeping the last.
	static int32_t timestamp = 0;
	if (!Load("fuzz", bytes, ++timestamp).empty()) {
		return;
	}
	try {
		int areas[8];
		// With a portal at x = 0, as in the tree seed, these points lie on it, on either side and
		// far outside. The first box spans -64 to 64 and so crosses it.
		const axVec3 points[] = {axVec3(0, 0, 0), axVec3(-100, 0, 64), axVec3(100, 0, 64), axVec3(1e6f, -1e6f, 3)};
		for (const axVec3 &p : points) {
			world->PointInArea(p);
			world->BoundsInAreas(axBounds(p - axVec3(64, 64, 64), p + axVec3(64, 64, 64)), areas, 8);
		}
		// Portals count from 1 and areas from 0. The caps bound the work: a level with 40 of each
		// has portals 1 to 16 and areas 0 to 15 tried.
		for (int portal = 1; portal <= world->NumPortals() && portal <= 16; portal++) {
			world->SetPortalState(portal, PS_BLOCK_ALL);
			world->SetPortalState(portal, PS_BLOCK_NONE);
		}
		for (int area = 0; area < world->NumAreas() && area < 16; area++) {
			for (int portal = 0; portal < world->NumPortalsInArea(area); portal++) {
				world->GetPortal(area, portal);
			}
			world->AreasAreConnected(0, area, PS_BLOCK_VIEW);
		}
		renderEntity_t entity = {};
		entity.hModel = renderModelManager->DefaultModel();
		entity.axis = axMat3::identity;
		world->FreeEntityDef(world->AddEntityDef(&entity));
		const renderLight_t light = PointLight(axVec3(-100, 0, 64), 300);
		world->FreeLightDef(world->AddLightDef(&light));
	} catch (const axException &) {
	}
}

void axRenderDemoFuzzHarness::Play(const std::string &bytes) {
	// A fresh level for each input keeps one demo's entities, lights and portal states out of the
	// next.
	NewWorld();
	files.AddFile("demos/fuzz.demo", bytes);
	axDemoFile demo;
	if (!demo.OpenForReading("demos/fuzz.demo")) {
		return;
	}
	renderView_t view = {};
	int timeOffset = 0;
	try {
		// Only commands for which ProcessDemoCommand returns true count, so the limit bounds
		// frames and not records.
		for (int frames = 0; frames < MAX_FUZZ_FRAMES;) {
			// Preset so that a read which stores nothing ends the loop.
			int token = DS_FINISHED;
			demo.ReadInt(token);
			if (token == DS_RENDER) {
				frames += world->ProcessDemoCommand(&demo, &view, &timeOffset) ? 1 : 0;
			} else if (token == DS_VERSION) {
				demo.ReadInt(demoSession.version);
			} else {
				break;
			}
		}
	} catch (const axException &) {
	}
	demo.Close();
	// A version record may have changed this, and a raised error also arrives here, so the next
	// input starts from 2 again.
	demoSession.version = 2;
}
