// Effects drawn in a room: screens, scorches, beams, sprites, smoke and the debug tools.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "framework/CVarSystem.h"
#include "gui/UserInterfaceLocal.h"
#include "lib/core/Color.h"
#include "lib/geometry/Winding.h"
#include "lib/text/CmdArgs.h"
#include "lib/text/MapBrush.h"
#include "platform/Threads.h"
#include "renderer/RenderWorld.h"
#include "renderer/models/Model.h"
#include "renderer/backend/RendererCommands.h"
#include "renderer/backend/debug/DebugTables.h"
#include "tests/renderer/view/LevelCapture.h"
#include "tests/support/GlyphFileWriter.h"
#include "tests/support/SdlTimer.h"
#include "tests/tools/dmap/DmapMapTest.h"

namespace {

// A dark wall, so what is added to it and drawn over it shows.
const unsigned int WALL_COLOUR = 0x303030u;
// The screen GUI's field.
const unsigned int SCREEN_COLOUR = 0x1a4ce5u;

std::string DataFile(const char *name) {
	std::ifstream in(std::string(VORN3_DATA_DIR) + "/" + name, std::ios::binary);
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

// A 64-unit block 8 high on the floor of the room's middle, its top the
// screen, the screen's texture running 0 to 1 across it (s along y, t
// along x, as an editor lays a GUI upright).
void AddScreenBrush(axMapEntity *world) {
	axMapBrush *brush = new axMapBrush();
	const axBounds bounds(axVec3(-32, -32, 0), axVec3(32, 32, 8));
	for (int axis = 0; axis < 3; axis++) {
		for (int side = 0; side < 2; side++) {
			axVec3 normal(0.0f, 0.0f, 0.0f);
			normal[axis] = side ? 1.0f : -1.0f;
			axMapBrushSide *brushSide = new axMapBrushSide();
			brushSide->SetPlane(axPlane(normal, side ? bounds[1][axis] : -bounds[0][axis]));
			const bool top = axis == 2 && side == 1;
			brushSide->SetMaterial(top ? "textures/vorn/screen" : "textures/dmap/wall");
			const axVec3 texMat[2] = {axVec3(1.0f / 64.0f, 0.0f, 0.5f), axVec3(0.0f, 1.0f / 64.0f, 0.5f)};
			brushSide->SetTextureMatrix(texMat);
			brush->AddSide(brushSide);
		}
	}
	world->AddPrimitive(brush);
}

// The one-room level compiled by the map compiler, with the effects' data
// of the game: materials, particles and the screen's GUI; drawn under the
// virtual X server.
class EffectsCaptureTest : public axDmapMapTest {
protected:
	static void SetUpTestSuite() {
		StartSdlTimer();
		Sys_InitThreads();
	}
	void SetUp() override {
		files.AddFile("textures/dmap/wall.tga", SolidTGA(WALL_COLOUR));
		for (const char *white : {"guis/assets/white.tga", "textures/decals/vorn_scorch.tga", "textures/sfx/vorn_beam.tga",
				 "textures/particles/vorn_puff.tga"}) {
			files.AddFile(white, SolidTGA(0xffffffu));
		}
		const int sizes[3] = {12, 24, 48};
		for (int i = 0; i < 3; i++) {
			files.AddFile("fonts/english/fontImage_" + std::to_string(sizes[i]) + ".dat", UniformGlyphFile(i, 0.5f));
		}
		files.AddFile("materials/vorn_fx.mtr", DataFile("materials/vorn_fx.mtr"));
		// A beam whose stage colour halves what its vertex colour gives.
		files.AddFile("materials/effects_test.mtr",
			"textures/test/halfbeam { translucent twoSided { blend add map textures/sfx/vorn_beam.tga vertexColor "
			"rgb 0.5 } }\n");
		files.AddFile("particles/vorn_fx.prt", DataFile("particles/vorn_fx.prt"));
		files.AddFile("guis/vorn_screen.gui", DataFile("guis/vorn_screen.gui"));
		axDmapMapTest::SetUp();
		axCVar::RegisterPending();
		savedSession = session;
		session = &quietSession;
		cvarSystem->SetCVarString("r_clear", "0 0 0");
		cvarSystem->SetCVarBool("r_scaleMenusTo43", false);
		declManager->RegisterDeclFolder("particles", ".prt", DECL_PARTICLE);
		ASSERT_NO_FATAL_FAILURE(StartRendererWindow(false));
		renderModelManager->Init();
		uiManagerLocal.Init();

		axMapFile map;
		AddOneRoom(map);
		AddScreenBrush(map.GetEntity(0));
		WriteMap(map, "maps/effects");
		CompileWorld("maps/effects");
		WriteOutputFile();
		// The compile's triangles go back before the renderer's pools do.
		ReleaseDmapData();
		world = renderSystem->AllocRenderWorld();
		ASSERT_TRUE(world->InitFromMap("maps/effects.map"));
	}
	void TearDown() override {
		if (world) {
			renderSystem->FreeRenderWorld(world);
		}
		uiManagerLocal.Shutdown();
		renderModelManager->Shutdown();
		renderSystem->Shutdown();
		for (const char *name : {"r_showTris", "r_showSurfaceInfo"}) {
			cvarSystem->SetCVarInteger(name, 0);
		}
		cvarSystem->SetCVarString("r_clear", "2");
		session = savedSession;
		axDmapMapTest::TearDown();
	}

	// From (0, 0, 64): straight down, or along +x.
	static renderView_t Down(int time) {
		renderView_t view = LevelView(axVec3(0, 0, 64), axMat3(axVec3(0, 0, -1), axVec3(0, 1, 0), axVec3(1, 0, 0)));
		view.time = time;
		return view;
	}
	static renderView_t Ahead(int time) {
		renderView_t view = LevelView(axVec3(0, 0, 64), axMat3::identity);
		view.time = time;
		return view;
	}
	int AddEffect(const char *model, const axVec3 &origin, const float parms[12], const char *material) {
		renderEntity_t ent;
		std::memset(static_cast<void *>(&ent), 0, sizeof(ent));
		ent.hModel = renderModelManager->FindModel(model);
		ent.origin = origin;
		ent.axis.Identity();
		std::memcpy(ent.shaderParms, parms, sizeof(ent.shaderParms));
		ent.bounds = ent.hModel->Bounds(&ent);
		ent.overrideMaterial = material ? declManager->FindMaterial(material) : nullptr;
		return world->AddEntityDef(&ent);
	}

	axQuietSession quietSession;
	axSession *savedSession = nullptr;
	axRenderWorld *world = nullptr;
};

bool Greenish(unsigned int c) {
	const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
	return g > r + 40 && g > b + 40;
}

int Count(const std::vector<unsigned char> &rgba, bool (*match)(unsigned int)) {
	int n = 0;
	for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
		n += match(static_cast<unsigned int>(rgba[i]) << 16 | rgba[i + 1] << 8 | rgba[i + 2]);
	}
	return n;
}

TEST_F(EffectsCaptureTest, TheScreenShowsItsGuiOverItsRectangle) {
	const std::vector<unsigned char> rgba = CaptureLevelView(world, Down(100));
	// The 64-unit screen 56 below the eye covers the middle of the view;
	// its GUI's text runs across the middle, so the probes stay off it.
	for (const float f : {0.42f, 0.58f}) {
		const unsigned int got = CapturedPixel(rgba, f, 0.4f);
		EXPECT_TRUE(NearColour(got, SCREEN_COLOUR)) << f << ": " << std::hex << got;
	}
	for (const float f : {0.1f, 0.9f}) {
		const unsigned int floor = CapturedPixel(rgba, f, 0.5f);
		EXPECT_TRUE(NearColour(floor, WALL_COLOUR)) << f << ": " << std::hex << floor;
	}
}

TEST_F(EffectsCaptureTest, AScorchDarkensTheFloorUntilItHasFaded) {
	const axMaterial *scorch = declManager->FindMaterial("textures/decals/vorn_scorch");
	axFixedWinding w;
	w.AddPoint(axVec5(96, -16, -8, 0, 0));
	w.AddPoint(axVec5(96, 16, -8, 0, 1));
	w.AddPoint(axVec5(128, 16, -8, 1, 1));
	w.AddPoint(axVec5(128, -16, -8, 1, 0));
	world->ProjectDecalOntoWorld(w, axVec3(112, 0, 16), true, 0, scorch, 0);
	// The spot lies ahead of the screen, seen from above.
	renderView_t view = LevelView(axVec3(112, 0, 64), axMat3(axVec3(0, 0, -1), axVec3(0, 1, 0), axVec3(1, 0, 0)));
	view.time = 100;
	unsigned int spot = CapturedPixel(CaptureLevelView(world, view), 0.5f, 0.5f);
	EXPECT_LT((spot >> 8) & 255, (WALL_COLOUR >> 8) & 255) << std::hex << spot;
	// Stay 2 s and fade 1 s: gone after 3 s.
	view.time = 3100;
	spot = CapturedPixel(CaptureLevelView(world, view), 0.5f, 0.5f);
	EXPECT_TRUE(NearColour(spot, WALL_COLOUR)) << std::hex << spot;
}

TEST_F(EffectsCaptureTest, ABeamAndASpriteAddTheirColoursWhereTheyProject) {
	// A red beam across the view 100 ahead, a blue sprite up and to the left.
	const float beam[12] = {1, 0, 0, 1, 0, 0, 0, 0, 100, 40, 64, 8};
	AddEffect("_BEAM", axVec3(100, -40, 64), beam, "textures/sfx/vorn_beam");
	const float sprite[12] = {0, 0, 1, 1, 0, 0, 0, 0, 20, 20, 0, 0};
	AddEffect("_SPRITE", axVec3(100, 50, 100), sprite, "textures/sfx/vorn_beam");
	const std::vector<unsigned char> rgba = CaptureLevelView(world, Ahead(100));
	const unsigned int onBeam = CapturedPixel(rgba, 0.5f, 0.5f);
	EXPECT_TRUE(NearColour(onBeam, 0xff3030u)) << std::hex << onBeam;
	const unsigned int onSprite = CapturedPixel(rgba, 0.25f, 0.26f);
	EXPECT_TRUE(NearColour(onSprite, 0x3030ffu)) << std::hex << onSprite;
	const unsigned int beside = CapturedPixel(rgba, 0.5f, 0.9f);
	EXPECT_TRUE(NearColour(beside, WALL_COLOUR)) << std::hex << beside;
}

// The stage's colour and the vertex colour multiply: a red beam through a
// stage of half colour adds half its red.
TEST_F(EffectsCaptureTest, AVertexColouredStageTakesItsOwnColourToo) {
	const float beam[12] = {1, 0, 0, 1, 0, 0, 0, 0, 100, 40, 64, 8};
	AddEffect("_BEAM", axVec3(100, -40, 64), beam, "textures/test/halfbeam");
	const unsigned int onBeam = CapturedPixel(CaptureLevelView(world, Ahead(100)), 0.5f, 0.5f);
	// Over the wall's grey: what the beam added is its red above the blue.
	const int added = static_cast<int>((onBeam >> 16) & 255) - static_cast<int>(onBeam & 255);
	EXPECT_TRUE(added > 0x70 && added < 0x90) << std::hex << onBeam;
}

TEST_F(EffectsCaptureTest, SmokeRisesInsideItsBoundsAndMoves) {
	const float parms[12] = {1, 1, 1, 1};
	AddEffect("vornSmoke.prt", axVec3(150, 0, 16), parms, nullptr);
	const std::vector<unsigned char> first = CaptureLevelView(world, Ahead(1000));
	const std::vector<unsigned char> second = CaptureLevelView(world, Ahead(1700));
	EXPECT_GT(Count(first, Greenish), 20);
	EXPECT_GT(Count(second, Greenish), 20);
	// Within the screen rectangle of the declaration's bounds.
	const axBounds bounds = renderModelManager->FindModel("vornSmoke.prt")->Bounds(nullptr);
	float minX = 1, maxX = 0, minY = 1, maxY = 0;
	for (int k = 0; k < 8; k++) {
		const axVec3 corner(bounds[k & 1].x + 150.0f, bounds[(k >> 1) & 1].y, bounds[(k >> 2) & 1].z + 16.0f);
		// x along the view, left y, up z, 90 by 73.74 degrees.
		const float sx = 0.5f - 0.5f * corner.y / corner.x;
		const float sy = 0.5f - 0.5f * (corner.z - 64.0f) / (corner.x * 0.75f);
		minX = std::min(minX, sx), maxX = std::max(maxX, sx), minY = std::min(minY, sy), maxY = std::max(maxY, sy);
	}
	int outside = 0;
	for (int y = 0; y < glConfig.windowHeight; y++) {
		for (int x = 0; x < glConfig.windowWidth; x++) {
			const float fx = static_cast<float>(x) / glConfig.windowWidth;
			const float fy = static_cast<float>(y) / glConfig.windowHeight;
			if (fx >= minX - 0.01f && fx <= maxX + 0.01f && fy >= minY - 0.01f && fy <= maxY + 0.01f) {
				continue;
			}
			outside += Greenish(CapturedPixel(first, fx, fy));
		}
	}
	EXPECT_EQ(0, outside);
	EXPECT_NE(first, second);
}

TEST_F(EffectsCaptureTest, ShowTrisDrawsWhiteLinesOverTheWalls) {
	const auto white = [](unsigned int c) { return c == 0xffffffu; };
	EXPECT_EQ(0, Count(CaptureLevelView(world, Ahead(100)), white));
	cvarSystem->SetCVarInteger("r_showTris", 2);
	EXPECT_GT(Count(CaptureLevelView(world, Ahead(100)), white), 100);
}

TEST_F(EffectsCaptureTest, SurfaceInfoWritesTheModelInRedAndTheMaterialInBlue) {
	const auto red = [](unsigned int c) { return c == 0xff0000u; };
	const auto blue = [](unsigned int c) { return c == 0x0000ffu; };
	cvarSystem->SetCVarInteger("r_showSurfaceInfo", 1);
	CaptureLevelView(world, Ahead(100));
	// The texts the first frame queued are drawn from the next on.
	const std::vector<unsigned char> rgba = CaptureLevelView(world, Ahead(100));
	EXPECT_GT(Count(rgba, red), 20);
	EXPECT_GT(Count(rgba, blue), 20);
	RB_ClearDebugLines(0);
	RB_ClearDebugText(0);
}

TEST_F(EffectsCaptureTest, ReloadSurfaceReloadsWhatThePrimaryViewLooksAt) {
	CaptureLevelView(world, Ahead(100));
	axCommon *engineCommon = ::common;
	::common = &*common;
	common->Clear();
	R_ReloadSurface_f(axCmdArgs());
	::common = engineCommon;
	EXPECT_NE(std::string::npos, common->printed.find("Reloading textures/dmap/wall\n")) << common->printed;
}

}  // namespace
