// Material stages drawn by the shipped programs on a floor seen from above: reflections and glass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/CVarSystem.h"
#include "framework/decl/DeclManager.h"
#include "renderer/image/ImageManager.h"
#include "renderer/material/Material.h"
#include "framework/services/RenderSystem.h"
#include "renderer/RenderWorld.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/renderer/view/LevelCapture.h"

namespace {

// The six faces of the cube map, each its own colour: +x, -x, +y, -y, +z, -z.
const char *const FACES[6] = { "px", "nx", "py", "ny", "pz", "nz" };
const unsigned int FACE_COLOURS[6] = { 0xff0000u, 0x00ffffu, 0x00ff00u, 0xff00ffu, 0x0000ffu, 0xffff00u };
const unsigned int PLUS_X = FACE_COLOURS[0];
const unsigned int PLUS_Z = FACE_COLOURS[4];

// Each channel full where the colour has it and dark where it has none;
// the gamma applied in the shaders keeps a full channel above 200.
bool Shows(unsigned int got, unsigned int want) {
	for (int shift = 0; shift <= 16; shift += 8) {
		const unsigned int g = (got >> shift) & 255;
		if ((want >> shift) & 255 ? g < 200 : g > 40) {
			return false;
		}
	}
	return true;
}

// A floor of one material seen from straight above, +x to the right of the
// window, under the virtual X server: the material stages drawn by the
// programs the game ships, no light.
class StageProgramCaptureTest : public axCaptureTest {
protected:
	void SetUp() override {
		StartCapture("0 0 0");
		AddShippedPrograms(files);
		for (int i = 0; i < 6; i++) {
			files.AddFile(std::string("textures/sky_") + FACES[i] + ".tga", SolidTGA(FACE_COLOURS[i]));
		}
		files.AddFile("textures/flat_local.tga", SolidTGA(0x8080ffu));
		// A normal leaning 45 degrees towards +s, which runs along +x.
		files.AddFile("textures/tilted_local.tga", SolidTGA(0xda80dau));
		files.AddFile("materials/stages.mtr",
			"textures/mirror { { cubeMap textures/sky texgen reflect } }\n"
			"textures/flatMirror { bumpmap textures/flat_local.tga { cubeMap textures/sky texgen reflect } }\n"
			"textures/tiltedMirror { bumpmap textures/tilted_local.tga { cubeMap textures/sky texgen reflect } }\n"
			"textures/glass { { map textures/flat_local.tga glassWarp } }\n"
			"guis/red { { map _white color 1, 0, 0, 1 } }\n");
		axMaterial::InstallParser();
		declManager->Init();
		imageManager->Startup();
		R_InitTriSurfData();
	}
	void TearDown() override {
		CloseLevelWindow(world);
		R_ShutdownTriSurfData();
		declManager->Shutdown();
		EndCapture();
	}

	void OpenFloor(const char *material) {
		files.AddFile("maps/floor.proc", OneRoomLevel(material));
		ASSERT_NO_FATAL_FAILURE(OpenLevelWindow("maps/floor.map", world));
	}
	std::vector<unsigned char> Capture() {
		axMat3 axis;
		axis[0].Set(0.0f, 0.0f, -1.0f);
		axis[1].Set(-1.0f, 0.0f, 0.0f);
		axis[2].Set(0.0f, 1.0f, 0.0f);
		return CaptureLevelView(world, LevelView(axVec3(0.0f, 0.0f, 256.0f), axis));
	}

	axRenderWorld *world = nullptr;
};

// A reflecting material and the cube face its floor shows from above.
struct reflectionCase_t {
	const char *name;
	const char *material;
	unsigned int face;
};

class StageReflectionTest : public StageProgramCaptureTest, public testing::WithParamInterface<reflectionCase_t> {};

TEST_P(StageReflectionTest, TheFloorMirrorsTheCubeFaceItsNormalTurnsTheEyeTo) {
	ASSERT_NO_FATAL_FAILURE(OpenFloor(GetParam().material));
	const std::vector<unsigned char> rgba = Capture();
	for (float x : { 0.3f, 0.5f, 0.7f }) {
		const unsigned int got = CapturedPixel(rgba, x, 0.5f);
		EXPECT_TRUE(Shows(got, GetParam().face)) << x << ": " << std::hex << got;
	}
	EXPECT_TRUE(recorded->errors.empty());
}

// Straight down onto a level floor the eye comes back up (+z); a normal
// leaning towards +x turns it along +x.
INSTANTIATE_TEST_SUITE_P(Materials, StageReflectionTest,
	testing::Values(reflectionCase_t{ "Plain", "textures/mirror", PLUS_Z },
		reflectionCase_t{ "FlatBumpMap", "textures/flatMirror", PLUS_Z },
		reflectionCase_t{ "TiltedBumpMap", "textures/tiltedMirror", PLUS_X }),
	[](const testing::TestParamInfo<reflectionCase_t> &info) { return info.param.name; });

TEST_F(StageProgramCaptureTest, GlassShowsTheScratchImageWhereItLiesOnTheScreen) {
	ASSERT_NO_FATAL_FAILURE(OpenFloor("textures/glass"));
	// The screen behind the glass: green, red over its left half.
	cvarSystem->SetCVarString("r_clear", "0 1 0");
	renderSystem->BeginFrame(glConfig.windowWidth, glConfig.windowHeight);
	renderSystem->CropRenderSize(SCREEN_WIDTH, SCREEN_HEIGHT, true, false);
	renderSystem->DrawStretchPic(0, 0, SCREEN_WIDTH / 2, SCREEN_HEIGHT, 0, 0, 1, 1,
		declManager->FindMaterial("guis/red"));
	renderSystem->CaptureRenderToImage("_scratch");
	renderSystem->UnCrop();
	renderSystem->EndFrame(nullptr, nullptr);
	cvarSystem->SetCVarString("r_clear", "0 0 0");

	const std::vector<unsigned char> rgba = Capture();
	for (float x : { 0.1f, 0.4f }) {
		EXPECT_TRUE(Shows(CapturedPixel(rgba, x, 0.5f), 0xff0000u)) << x << ": " << std::hex << CapturedPixel(rgba, x, 0.5f);
	}
	for (float x : { 0.6f, 0.9f }) {
		EXPECT_TRUE(Shows(CapturedPixel(rgba, x, 0.5f), 0x00ff00u)) << x << ": " << std::hex << CapturedPixel(rgba, x, 0.5f);
	}
	EXPECT_TRUE(recorded->errors.empty());
}

}  // namespace
