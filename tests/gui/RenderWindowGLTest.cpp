// The render window drawn by GL: the mesh inside the window only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/CVarSystem.h"
#include "framework/decl/DeclManager.h"
#include "framework/session/Session.h"
#include "game/anim/DeclModelDef.h"
#include "framework/services/GameEdit.h"
#include "gui/UserInterfaceLocal.h"
#include "lib/math/JointTransform.h"
#include "renderer/image/ImageManager.h"
#include "renderer/material/Material.h"
#include "renderer/models/Model.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/framework/EngineTest.h"
#include "tests/renderer/view/LevelCapture.h"
#include "tests/support/GlyphFileWriter.h"
#include "tests/support/Md5MeshWriter.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/QuietSession.h"
#include "tests/support/RecordingCommon.h"

namespace {

// Every channel is exact at five bits, what the default texture formats keep.
const unsigned int STAGE_COLOUR = 0xd64a21u;
const unsigned int CLEAR_COLOUR = 0x0000ffu;

// One joint at the origin and a quad in the plane x = 0 over y 0..300 and
// z -300..300: seen along +x from the window's default camera, it fills the
// left half of the view.
axMd5Desc HalfViewMesh() {
	axMd5Desc desc;
	desc.joints = {{"origin", -1, {0, 0, 0}, {0, 0, 0}}};
	axMd5Desc::mesh_t quad;
	quad.shader = "models/solid";
	quad.verts = {{{0, 0}, 0, 1}, {{1, 0}, 1, 1}, {{1, 1}, 2, 1}, {{0, 1}, 3, 1}};
	quad.tris = {0, 1, 2, 0, 2, 3};
	quad.weights = {{0, 1, {0, 0, -300}}, {0, 1, {0, 300, -300}}, {0, 1, {0, 300, 300}}, {0, 1, {0, 0, 300}}};
	desc.meshes = {quad};
	return desc;
}

// The entity class "still" with the animation "pose", which holds every
// joint at its bind place: the model's joints are then the identity.
class axStillGameEdit : public axGameEdit {
public:
	const axMD5Anim *ANIM_GetAnimFromEntityDef(const char *classname, const char *animname) override {
		return !strcmp(classname, "still") && !strcmp(animname, "pose") ? reinterpret_cast<const axMD5Anim *>(this)
																		  : nullptr;
	}
	int ANIM_GetLength(const axMD5Anim *anim) override { return anim ? 1000 : 0; }
	void ANIM_CreateAnimFrame(const axRenderModel *, const axMD5Anim *, int numJoints, axJointMat *frame, int,
		const axVec3 &, bool) override {
		axMat3 identity;
		identity.Identity();
		for (int i = 0; i < numJoints; i++) {
			frame[i].SetRotation(identity);
			frame[i].SetTranslation(axVec3(0.0f, 0.0f, 0.0f));
		}
	}
};

// A GUI whose render window covers the top right quarter of the screen,
// drawn through the renderer into a window of the virtual X server and
// read back before the frame's swap.
class RenderWindowGLTest : public axCaptureTest {
protected:
	void SetUp() override {
		StartCapture("0 0 1");
		savedGameEdit = gameEdit;
		gameEdit = &stillEdit;
		cvarSystem->SetCVarBool("r_scaleMenusTo43", false);
		const int sizes[3] = {12, 24, 48};
		for (int i = 0; i < 3; i++) {
			files.AddFile(std::string("fonts/english/fontImage_") + std::to_string(sizes[i]) + ".dat",
				UniformGlyphFile(i, 0.5f));
		}
		files.AddFile("textures/solid.tga", SolidTGA(STAGE_COLOUR));
		files.AddFile("materials/solid.mtr", "models/solid { twoSided { map textures/solid.tga } }\n");
		files.AddFile("models/half.md5mesh", WriteMd5Mesh(HalfViewMesh()));
		files.AddFile("guis/render.gui",
			"windowDef Desktop { rect 0, 0, 640, 480 "
			"renderDef R { rect 320, 0, 320, 240 model \"models/half.md5mesh\" animClass \"still\" anim \"pose\" } }");
		axMaterial::InstallParser();
		declManager->Init();
		// The game registers the model definitions the parser looks models up in.
		declManager->RegisterDeclType("model", DECL_MODELDEF, axDeclAllocatorOf<axDeclModelDef>);
		imageManager->Startup();
		R_InitTriSurfData();
		ASSERT_NO_FATAL_FAILURE(StartRendererWindow(false));
		renderModelManager->Init();
		uiManagerLocal.Init();
	}
	void TearDown() override {
		uiManagerLocal.Shutdown();
		renderModelManager->Shutdown();
		renderSystem->Shutdown();
		R_ShutdownTriSurfData();
		declManager->Shutdown();
		gameEdit = savedGameEdit;
		EndCapture();
	}

	// One frame of the GUI at the time.
	std::vector<unsigned char> Capture(axUserInterface *gui, int time) {
		renderSystem->BeginFrame(glConfig.windowWidth, glConfig.windowHeight);
		gui->Redraw(time);
		std::vector<unsigned char> rgba(static_cast<size_t>(glConfig.windowWidth) * glConfig.windowHeight * 4);
		renderSystem->EndFrameReadback(rgba.data(), nullptr, nullptr);
		return rgba;
	}

	axStillGameEdit stillEdit;
	axGameEdit *savedGameEdit = nullptr;
};

// (x, y) as fractions of the screen from the top left, and whether the
// mesh's stage colour shows there.
struct probe_t {
	float x;
	float y;
	bool mesh;
};

const probe_t PROBES[] = {
	{0.55f, 0.25f, true},   // the left half of the window, where the mesh is
	{0.70f, 0.05f, true},
	{0.70f, 0.45f, true},
	{0.90f, 0.25f, false},  // the window's right half, beside the mesh
	{0.25f, 0.25f, false},  // left of the window, level with the mesh
	{0.60f, 0.75f, false},  // below it
	{0.25f, 0.75f, false},
};

TEST_F(RenderWindowGLTest, TheMeshsUnlitStageShowsInsideTheWindowOnly) {
	axUserInterface *gui = uiManager->FindGui("guis/render.gui", true, true);
	ASSERT_NE(gui, nullptr);
	for (int time : {100, 200}) {
		SCOPED_TRACE(time);
		const std::vector<unsigned char> frame = Capture(gui, time);
		for (const probe_t &probe : PROBES) {
			const unsigned int got = CapturedPixel(frame, probe.x, probe.y);
			EXPECT_EQ(NearColour(got, STAGE_COLOUR), probe.mesh) << probe.x << " " << probe.y << ": " << std::hex << got;
		}
		const unsigned int outside = CapturedPixel(frame, 0.25f, 0.75f);
		EXPECT_TRUE(NearColour(outside, CLEAR_COLOUR)) << std::hex << outside;
	}
	uiManager->DeAlloc(gui);
}

}  // namespace
