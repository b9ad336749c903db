// A floor lit by one light in a window: its falloff, shadows, vertex colours and gamma.
#include <gtest/gtest.h>

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/CommonLocal.h"
#include "framework/decl/DeclManager.h"
#include "framework/filesystem/FileSystem.h"
#include "framework/services/ModelManager.h"
#include "framework/session/Session.h"
#include "lib/text/CmdArgs.h"
#include "renderer/GLConfig.h"
#include "renderer/image/ImageManager.h"
#include "renderer/material/Material.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/RenderWorld.h"
#include "renderer/ViewDef.h"
#include "renderer/backend/arb/ARB2Interaction.h"
#include "renderer/backend/gl/VidRestart.h"
#include "renderer/backend/passes/DrawInteraction.h"
#include "renderer/models/ModelStatic.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/world/RenderWorldLocal.h"
#include "tests/framework/EngineTest.h"
#include "tests/renderer/view/LevelCapture.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/QuietSession.h"
#include "tests/support/RecordingCommon.h"
#include "tests/support/ShippedData.h"
#include "tests/support/TriSurfShapes.h"

namespace {

// The floor is the square z = 0, x and y from -256 to 256, in a level of
// one area; the light hangs over its centre and reaches its edges.
const float FLOOR_HALF = 256.0f;
const float LIGHT_HEIGHT = 64.0f;
// The light's colour: each channel of the floor keeps its ratio.
const float LIGHT_COLOUR[3] = { 0.4f, 0.2f, 0.1f };

// The floor seen from above under the virtual X server, lit only by the
// interaction pass: it has no ambient stage.
class LitFloorCaptureTest : public axCaptureTest {
protected:
	void SetUp() override {
		StartCapture("0 0 0");
		AddShippedPrograms(files);
		files.AddFile("textures/floor_local.tga", SolidTGA(0x8080ffu));
		files.AddFile("textures/floor_d.tga", SolidTGA(0xffffffu));
		// The shipped default light and its image.
		files.AddFile("lights/radial.tga", ShippedGeneratedFile("lights/radial.tga"));
		files.AddFile("materials/default.mtr", ShippedSourceFile("materials/default.mtr"));
		files.AddFile("materials/floor.mtr",
			"textures/floor { bumpmap textures/floor_local.tga diffusemap textures/floor_d.tga }\n"
			"textures/box { diffusemap _white }\n");
		files.AddFile("maps/floor.proc", OneRoomLevel("textures/floor"));
		axMaterial::InstallParser();
		declManager->Init();
		imageManager->Startup();
		R_InitTriSurfData();
		ASSERT_NO_FATAL_FAILURE(OpenLevelWindow("maps/floor.map", world));
	}
	void TearDown() override {
		if (box) {
			// The box goes before the window: shutting the renderer down
			// frees every triangle surface.
			renderModelManager->RemoveModel(box);
			world->FreeEntityDef(boxHandle);
			delete box;
		}
		CloseLevelWindow(world);
		R_ShutdownTriSurfData();
		declManager->Shutdown();
		EndCapture();
	}

	int AddLight() {
		renderLight_t light = {};
		light.axis.Identity();
		light.origin.Set(0.0f, 0.0f, LIGHT_HEIGHT);
		light.pointLight = true;
		light.lightRadius.Set(FLOOR_HALF, FLOOR_HALF, FLOOR_HALF);
		light.shader = declManager->FindMaterial("lights/defaultPointLight");
		for (int i = 0; i < 3; i++) {
			light.shaderParms[i] = LIGHT_COLOUR[i];
		}
		light.shaderParms[3] = 1.0f;
		return world->AddLightDef(&light);
	}

	// A cube of 16 units with its near lower edge at (56, -8, 24): its
	// shadow falls on the floor from about x = 90 to x = 190 around y = 0.
	void AddBox() {
		box = new axRenderModelStatic;
		box->InitEmpty("box");
		srfTriangles_t *tri = MakeCube();
		for (int i = 0; i < tri->numVerts; i++) {
			tri->verts[i].xyz = axVec3(56.0f, -8.0f, 24.0f) + tri->verts[i].xyz * 16.0f;
		}
		box->AddSurface({ 0, declManager->FindMaterial("textures/box"), tri });
		box->FinishSurfaces();
		renderEntity_t entity = {};
		entity.hModel = box;
		entity.axis.Identity();
		boxHandle = world->AddEntityDef(&entity);
	}

	// The view from above the centre looking straight down, +x to the
	// right of the window, the floor filling it.
	std::vector<unsigned char> Capture() {
		axMat3 axis;
		axis[0].Set(0.0f, 0.0f, -1.0f);
		axis[1].Set(-1.0f, 0.0f, 0.0f);
		axis[2].Set(0.0f, 1.0f, 0.0f);
		return CaptureLevelView(world, LevelView(axVec3(0.0f, 0.0f, FLOOR_HALF), axis));
	}

	axRenderWorld *world = nullptr;
	axRenderModelStatic *box = nullptr;
	int boxHandle = -1;
};

unsigned int Channel(unsigned int colour, int index) {
	return (colour >> (16 - 8 * index)) & 255;
}

// The interaction programs, or with r_testARBProgram the programs that work
// the light out for each pixel: the same light either way.
class LitFloorProgramTest : public LitFloorCaptureTest, public ::testing::WithParamInterface<bool> {
protected:
	void TearDown() override {
		cvarSystem->SetCVarBool("r_testARBProgram", false);
		LitFloorCaptureTest::TearDown();
	}
};

TEST_P(LitFloorProgramTest, APointLightsColourFallsOffFromBelowItToTheRimOfItsImage) {
	cvarSystem->SetCVarBool("r_testARBProgram", GetParam());
	const std::vector<unsigned char> dark = Capture();
	EXPECT_TRUE(NearColour(CapturedPixel(dark, 0.5f, 0.5f), 0)) << "unlit, the floor stays black";

	AddLight();
	const std::vector<unsigned char> lit = Capture();
	// From the centre outwards along +x: 0, 64, 128 and 240 units away.
	const float fractions[] = { 0.5f, 0.625f, 0.75f, 0.97f };
	unsigned int red[4];
	for (int i = 0; i < 4; i++) {
		const unsigned int got = CapturedPixel(lit, fractions[i], 0.5f);
		red[i] = Channel(got, 0);
		if (i == 0) {
			EXPECT_GT(red[i], 80u) << std::hex << got;
			// The light's colour: green about half of red, blue a quarter,
			// bent only by the gamma applied in the shader.
			EXPECT_LT(Channel(got, 1), red[i]) << std::hex << got;
			EXPECT_LT(Channel(got, 2), Channel(got, 1)) << std::hex << got;
		} else {
			EXPECT_LT(red[i], red[i - 1]) << fractions[i] << ": " << std::hex << got;
		}
	}
	EXPECT_LE(red[3], 12u) << "past the rim of the light image";
	// Symmetric about the light.
	const int mirrored = static_cast<int>(Channel(CapturedPixel(lit, 0.25f, 0.5f), 0));
	EXPECT_NEAR(mirrored, static_cast<int>(red[2]), CAPTURE_TOLERANCE);
}

TEST_F(LitFloorCaptureTest, ALockSetBeforeARestartKeepsTheFirstViewAfterIt) {
	cvarSystem->SetCVarBool("r_lockSurfaces", true);
	R_RestartVideo(axCmdArgs("vid_restart", false));
	AddLight();
	// The first view after the restart is the one locked, and drawn.
	const std::vector<unsigned char> first = Capture();
	const std::vector<unsigned char> second = Capture();
	cvarSystem->SetCVarBool("r_lockSurfaces", false);
	const std::vector<unsigned char> unlocked = Capture();
	const unsigned int centre = CapturedPixel(unlocked, 0.5f, 0.5f);
	EXPECT_GT(Channel(centre, 0), 80u) << std::hex << centre;
	EXPECT_TRUE(NearColour(CapturedPixel(first, 0.5f, 0.5f), centre)) << std::hex << CapturedPixel(first, 0.5f, 0.5f);
	EXPECT_TRUE(NearColour(CapturedPixel(second, 0.5f, 0.5f), centre)) << std::hex << CapturedPixel(second, 0.5f, 0.5f);
	EXPECT_TRUE(recorded->errors.empty());
}

// The words a restart's hook was given, one line a call.
void RecordRestartHook(void *told, const axCmdArgs &args) {
	*static_cast<std::string *>(told) += std::string(args.Args(0)) + "\n";
}

TEST_F(LitFloorCaptureTest, EitherRestartFreesWhatTheWorldDerivedAndRegeneratesIt) {
	const int lightHandle = AddLight();
	AddBox();
	// In the manager's list, as the models a level loads are.
	renderModelManager->AddModel(box);
	const unsigned int lit = CapturedPixel(Capture(), 0.5f, 0.5f);
	ASSERT_GT(Channel(lit, 0), 80u) << std::hex << lit;
	std::string told;
	com_reloadImagesCallback = RecordRestartHook;
	com_reloadImagesArg = &told;
	const axRenderLightLocal *light = static_cast<axRenderWorldLocal *>(world)->lightDefs[lightHandle];
	const srfTriangles_t *boxSurface = box->Surface(0)->geometry;
	// The hook hears the restart first; a full one reloads the images as
	// reloadImages does, which tells the hook too.
	const struct {
		const char *command;
		const char *told;
	} restarts[] = { { "vid_restart partial windowed", "vid_restart partial windowed\n" },
		{ "vid_restart", "vid_restart\nreloadImages reload\n" } };
	for (const auto &restart : restarts) {
		const char *command = restart.command;
		SCOPED_TRACE(command);
		EXPECT_NE(nullptr, light->firstInteraction) << "the drawn frame lit the box";
		EXPECT_NE(nullptr, boxSurface->ambientCache) << "the drawn frame cached the box's vertexes";
		recorded->Clear();
		told.clear();
		R_RestartVideo(axCmdArgs(command, false));
		EXPECT_EQ(restart.told, told);
		EXPECT_NE(recorded->printed.find("Regenerated world, staticAllocCount = "), std::string::npos)
			<< recorded->printed;
		light = static_cast<axRenderWorldLocal *>(world)->lightDefs[lightHandle];
		EXPECT_EQ(nullptr, light->firstInteraction);
		EXPECT_EQ(nullptr, boxSurface->ambientCache);
		const unsigned int after = CapturedPixel(Capture(), 0.5f, 0.5f);
		EXPECT_TRUE(NearColour(after, lit)) << std::hex << after << " " << lit;
	}
	com_reloadImagesCallback = nullptr;
	com_reloadImagesArg = nullptr;
	EXPECT_TRUE(recorded->errors.empty());
}

// With llvmpipe (the test's GL) anisotropic filtering took seconds a frame
// over a floor seen at a grazing angle, whatever image_anisotropy asks.
TEST_F(LitFloorCaptureTest, TheSoftwareRasterizerFiltersTexturesWithoutAnisotropy) {
	ASSERT_TRUE(R_IsSoftwareRasterizer(glConfig.rendererText)) << glConfig.rendererText;
	EXPECT_FALSE(glConfig.hasAnisotropicFilter);
	EXPECT_EQ(glConfig.maxAnisotropy, 1.0f);
	cvarSystem->SetCVarInteger("image_anisotropy", 8);
	imageManager->ChangeTextureFilter();
	axImage *floor = imageManager->ImageFromFile("textures/floor_d.tga", TF_DEFAULT, true, TR_REPEAT, TD_DEFAULT);
	ASSERT_NE(floor, nullptr);
	floor->Bind();
	float anisotropy = 0.0f;
	glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
	EXPECT_EQ(anisotropy, 1.0f);
}

// The renderer strings of the software rasterisers, and of hardware.
TEST(SoftwareRasterizerTest, TheRendererStringTellsSoftwareFromHardware) {
	const struct {
		const char *text;
		bool software;
	} cases[] = { { "llvmpipe (LLVM 15.0.6, 256 bits)", true }, { "softpipe", true },
		{ "Mesa X11 Software Rasterizer", true }, { "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", false },
		{ "NVIDIA GeForce GTX 1080/PCIe/SSE2", false }, { "", false }, { nullptr, false } };
	for (const auto &c : cases) {
		EXPECT_EQ(R_IsSoftwareRasterizer(c.text), c.software) << (c.text ? c.text : "(none)");
	}
}

INSTANTIATE_TEST_SUITE_P(Programs, LitFloorProgramTest, ::testing::Values(false, true),
	[](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Test" : "Interaction"; });

// Whether shadows are on, whether the shadow vertex program projects them,
// and whether the floor beyond the box is darker than the point as far from
// the light on the other side.
struct shadowCase_t {
	const char *name;
	bool shadows;
	bool vertexProgram;
	bool darker;
};

class LitFloorShadowTest : public LitFloorCaptureTest, public ::testing::WithParamInterface<shadowCase_t> {
protected:
	void TearDown() override {
		cvarSystem->SetCVarBool("r_shadows", false);
		cvarSystem->SetCVarBool("r_useShadowVertexProgram", true);
		LitFloorCaptureTest::TearDown();
	}
};

TEST_P(LitFloorShadowTest, ABoxBetweenLightAndFloorDarkensItOnlyWithShadowsOn) {
	cvarSystem->SetCVarBool("r_shadows", GetParam().shadows);
	cvarSystem->SetCVarBool("r_useShadowVertexProgram", GetParam().vertexProgram);
	AddLight();
	AddBox();
	const std::vector<unsigned char> lit = Capture();
	// 140 units from the light along +x (behind the box) and along -x.
	const int behind = static_cast<int>(Channel(CapturedPixel(lit, 0.5f + 140.0f / 512.0f, 0.5f), 0));
	const int open = static_cast<int>(Channel(CapturedPixel(lit, 0.5f - 140.0f / 512.0f, 0.5f), 0));
	EXPECT_GT(open, 20);
	if (GetParam().darker) {
		EXPECT_LT(behind, open / 4);
	} else {
		EXPECT_NEAR(behind, open, CAPTURE_TOLERANCE);
	}
}

INSTANTIATE_TEST_SUITE_P(Shadows, LitFloorShadowTest,
	::testing::Values(shadowCase_t{ "On", true, true, true },
		shadowCase_t{ "OnWithoutTheVertexProgram", true, false, true }, shadowCase_t{ "Off", false, true, false }),
	[](const ::testing::TestParamInfo<shadowCase_t> &info) { return info.param.name; });

TEST_F(LitFloorShadowTest, TheShadowFallsInTheSamePlaceWithAndWithoutTheVertexProgram) {
	cvarSystem->SetCVarBool("r_shadows", true);
	AddLight();
	AddBox();
	const std::vector<unsigned char> projected = Capture();
	cvarSystem->SetCVarBool("r_useShadowVertexProgram", false);
	const std::vector<unsigned char> unprojected = Capture();
	// Every pixel of the two frames alike, but for a few along the
	// shadow's edges; and there is a shadow.
	int differing = 0;
	int dark = 0;
	const int pixels = glConfig.windowWidth * glConfig.windowHeight;
	for (int i = 0; i < pixels; i++) {
		differing += std::abs(projected[i * 4] - unprojected[i * 4]) > 8;
	}
	for (float x = 0.5f + 100.0f / 512.0f; x < 0.5f + 180.0f / 512.0f; x += 4.0f / 512.0f) {
		dark += Channel(CapturedPixel(unprojected, x, 0.5f), 0) < 8;
	}
	EXPECT_LE(differing, pixels / 200);
	EXPECT_GT(dark, 10);
}

// The vertex parameters 16 and 17 each vertex-colour mode gives: colour =
// vertex colour x 16 + 17. Any other mode leaves what was there.
struct vertexColourCase_t {
	int32_t vertexColor;
	float modulate;
	float add;
};

class ARB2InteractionParmTest : public LitFloorCaptureTest, public ::testing::WithParamInterface<vertexColourCase_t> {
protected:
	// One interaction of a surface without triangles, on the unit images.
	void DrawOne(int32_t vertexColor) {
		static srfTriangles_t empty;
		static drawSurface_t surf;
		surf.surface = &empty;
		rbInteraction_t din = {};
		din.surf = &surf;
		din.lightImage = din.lightFalloffImage = din.bumpImage = din.diffuseImage = din.specularImage =
			imageManager->whiteImage;
		din.vertexColor = vertexColor;
		din.diffuseColor.Set(0.25f, 0.5f, 0.75f, 1.0f);
		RB_ARB2_DrawInteraction(&din);
	}
	static axVec4 Parm(GLenum target, GLuint index) {
		axVec4 v;
		glGetProgramEnvParameterfvARB(target, index, v.ToFloatPtr());
		return v;
	}
};

TEST_P(ARB2InteractionParmTest, EachVertexColourModeSetsItsModulateAndAddVectors) {
	const float sentinel[4] = { 7, 7, 7, 7 };
	glProgramEnvParameter4fvARB(GL_VERTEX_PROGRAM_ARB, 16, sentinel);
	glProgramEnvParameter4fvARB(GL_VERTEX_PROGRAM_ARB, 17, sentinel);
	DrawOne(GetParam().vertexColor);
	const axVec4 modulate = Parm(GL_VERTEX_PROGRAM_ARB, 16);
	const axVec4 add = Parm(GL_VERTEX_PROGRAM_ARB, 17);
	for (int c = 0; c < 4; c++) {
		EXPECT_EQ(GetParam().modulate, modulate[c]);
		EXPECT_EQ(GetParam().add, add[c]);
	}
	EXPECT_EQ(0.5f, Parm(GL_FRAGMENT_PROGRAM_ARB, 0)[1]);
}

INSTANTIATE_TEST_SUITE_P(Modes, ARB2InteractionParmTest,
	::testing::Values(vertexColourCase_t{ SVC_IGNORE, 0, 1 }, vertexColourCase_t{ SVC_MODULATE, 1, 0 },
		vertexColourCase_t{ SVC_INVERSE_MODULATE, -1, 1 }, vertexColourCase_t{ 3, 7, 7 }));

TEST_F(LitFloorCaptureTest, GammaInShaderGivesTheFragmentProgramBrightnessAndInverseGamma) {
	cvarSystem->SetCVarFloat("r_brightness", 1.5f);
	cvarSystem->SetCVarFloat("r_gamma", 2.0f);
	AddLight();
	Capture();
	float parm[4];
	glGetProgramEnvParameterfvARB(GL_FRAGMENT_PROGRAM_ARB, 4, parm);
	EXPECT_EQ(1.5f, parm[0]);
	EXPECT_EQ(1.5f, parm[2]);
	EXPECT_EQ(0.5f, parm[3]);
	cvarSystem->SetCVarFloat("r_brightness", 0.942864f);
	cvarSystem->SetCVarFloat("r_gamma", 1.2f);
}

}  // namespace
