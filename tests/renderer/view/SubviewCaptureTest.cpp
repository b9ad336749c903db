// Subviews: the mirror and the screens drawing their views, and the limits on subviews.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "framework/CVarSystem.h"
#include "framework/decl/DeclManager.h"
#include "lib/core/Str.h"
#include "renderer/image/ImageManager.h"
#include "renderer/material/Material.h"
#include "renderer/RenderWorld.h"
#include "renderer/ViewDef.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/scene/Subviews.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/renderer/scene/SceneModels.h"
#include "tests/renderer/view/LevelCapture.h"
#include "tests/support/ShippedData.h"

namespace {

// The room's walls, each of its own colour; the marker lies on the back
// wall's +y half.
const unsigned int BACK_COLOUR = 0xc83c28u;
const unsigned int MARKER_COLOUR = 0x28b450u;
const unsigned int LEFT_COLOUR = 0xc8c828u;
const unsigned int RIGHT_COLOUR = 0x8040c0u;
const unsigned int FLOOR_COLOUR = 0x404040u;
const unsigned int XRAY_COLOUR = 0x28c8c8u;
const unsigned int CLEAR_COLOUR = 0x0000ffu;
// The mirror's own stage adds this grey.
const unsigned int SHEEN = 0x202020u;

// The quad of the four corners in order, its two triangles, into the text
// of a "proc" surface.
void Quad(const axVec3 (&c)[4], std::string &verts, std::string &indexes, int &count) {
	const float st[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
	for (int i = 0; i < 4; i++) {
		axStr text;
		axStr::Format(text, "( %g %g %g %g %g 0 0 1 ) ", c[i].x, c[i].y, c[i].z, st[i][0], st[i][1]);
		verts += text.Text();
	}
	axStr index;
	axStr::Format(index, "%i %i %i %i %i %i ", count, count + 1, count + 2, count, count + 2, count + 3);
	indexes += index.Text();
	count += 4;
}

std::string Surface(const char *material, const std::vector<std::array<axVec3, 4>> &quads) {
	std::string verts, indexes;
	int count = 0;
	for (const auto &q : quads) {
		const axVec3 corners[4] = {q[0], q[1], q[2], q[3]};
		Quad(corners, verts, indexes, count);
	}
	axStr head;
	axStr::Format(head, "{ \"%s\" %i %i\n", material, count, count / 4 * 6);
	return std::string(head.Text()) + verts + "\n" + indexes + "\n}\n";
}

// A room of 512 by 512 by 256 about the origin, its floor at z 0, every
// surface facing in.
std::string ViewsLevel() {
	const float r = 256.0f;
	const float top = 256.0f;
	const std::string surfaces =
		Surface("textures/test/front", {{axVec3(r, -r, 0), axVec3(r, r, 0), axVec3(r, r, top), axVec3(r, -r, top)}}) +
		Surface("textures/test/back", {{axVec3(-r, -r, 0), axVec3(-r, -r, top), axVec3(-r, r, top), axVec3(-r, r, 0)}}) +
		Surface("textures/test/marker",
			{{axVec3(-r + 1, 64, 64), axVec3(-r + 1, 64, 192), axVec3(-r + 1, 200, 192), axVec3(-r + 1, 200, 64)}}) +
		Surface("textures/test/left", {{axVec3(-r, r, 0), axVec3(-r, r, top), axVec3(r, r, top), axVec3(r, r, 0)}}) +
		Surface("textures/test/right", {{axVec3(-r, -r, 0), axVec3(r, -r, 0), axVec3(r, -r, top), axVec3(-r, -r, top)}}) +
		Surface("textures/test/floor", {{axVec3(-r, -r, 0), axVec3(-r, r, 0), axVec3(r, r, 0), axVec3(r, -r, 0)},
										   {axVec3(-r, -r, top), axVec3(r, -r, top), axVec3(r, r, top), axVec3(-r, r, top)}});
	return "mapProcFile003\n\nmodel { \"_area0\" 6\n" + surfaces + "}\n\nnodes { 1\n( 0 0 1 1000 ) -1 -1\n}\n";
}

// A square in the plane x = centre.x facing -x, st 0 to 1 across it.
sceneSurface_t FacingBack(const char *material, const axVec3 &centre, float half) {
	sceneSurface_t wall = SceneWall(material, centre, half);
	wall.indexes = {0, 2, 1, 0, 3, 2};
	return wall;
}

// A square in the plane y = centre.y facing +y.
sceneSurface_t FacingLeft(const char *material, const axVec3 &centre, float half) {
	const axVec3 c = centre;
	return {material,
		{{c + axVec3(-half, 0, half), 0, 0}, {c + axVec3(half, 0, half), 1, 0}, {c + axVec3(half, 0, -half), 1, 1},
			{c + axVec3(-half, 0, -half), 0, 1}},
		{0, 2, 1, 0, 3, 2}};
}

class SubviewCaptureTest : public axCaptureTest {
protected:
	void SetUp() override {
		StartCapture("0 0 1");
		const struct {
			const char *name;
			unsigned int colour;
		} walls[] = {{"front", 0x808080u}, {"back", BACK_COLOUR}, {"marker", MARKER_COLOUR}, {"left", LEFT_COLOUR},
			{"right", RIGHT_COLOUR}, {"floor", FLOOR_COLOUR}, {"xrayed", XRAY_COLOUR}};
		std::string materials;
		for (const auto &wall : walls) {
			const std::string image = std::string("textures/test/") + wall.name + ".tga";
			files.AddFile(image.c_str(), SolidTGA(wall.colour));
			materials += std::string("textures/test/") + wall.name + " { twoSided { map " + image + " } }\n";
		}
		materials += "textures/test/tiny { { remoteRenderMap 0 0 } }\n";
		files.AddFile("materials/test.mtr", materials);
		files.AddFile("materials/vorn_views.mtr", ShippedSourceFile("materials/vorn_views.mtr"));
		files.AddFile("maps/views.proc", ViewsLevel());
		axMaterial::InstallParser();
		declManager->Init();
		imageManager->Startup();
		R_InitTriSurfData();
		ASSERT_NO_FATAL_FAILURE(OpenLevelWindow("maps/views.map", world));

		// On the front wall the mirror and, to its left, the monitor on a
		// camera looking at the left wall; on the right wall the x-ray panel,
		// out of the front view (an x-ray view draws only what x-ray views
		// alone draw, and would leave the monitor's map black).
		AddEntity(SceneModel("mirror", {FacingBack("textures/vorn/mirror", axVec3(254, 0, 128), 96)}));
		remoteView = LevelView(axVec3(0, 0, 128), LookingAt(axVec3(0, 1, 0)));
		AddEntity(SceneModel("monitor", {FacingBack("textures/vorn/monitor", axVec3(254, 180, 128), 40)}), 0,
			&remoteView);
		AddEntity(SceneModel("xray", {FacingLeft("textures/vorn/xray", axVec3(100, -254, 128), 64)}));
		// On the front wall's right a screen whose map is smaller than a pixel.
		AddEntity(SceneModel("tiny", {FacingBack("textures/test/tiny", axVec3(254, -180, 128), 40)}), 0, &remoteView);
		// Seen only by x-ray views: a square in front of the panel.
		AddEntity(SceneModel("xrayed", {FacingLeft("textures/test/xrayed", axVec3(100, -200, 128), 24)}), 2);
	}
	void TearDown() override {
		cvarSystem->SetCVarInteger("r_skipSubviews", 0);
		CloseLevelWindow(world);
		R_ShutdownTriSurfData();
		declManager->Shutdown();
		EndCapture();
	}

	static axMat3 LookingAt(const axVec3 &forward) {
		axMat3 axis;
		axis[0] = forward;
		axis[2].Set(0, 0, 1);
		axis[1] = axis[2].Cross(axis[0]);
		return axis;
	}

	void AddEntity(axRenderModel *model, int xrayMode = 0, renderView_t *remote = nullptr) {
		renderEntity_t entity;
		std::memset(static_cast<void *>(&entity), 0, sizeof(entity));
		entity.hModel = model;
		entity.axis.Identity();
		entity.bounds = model->Bounds();
		entity.xrayMode = xrayMode;
		entity.remoteView = remote;
		for (int i = 0; i < 4; i++) {
			entity.shaderParms[i] = 1.0f;
		}
		ASSERT_GE(world->AddEntityDef(&entity), 0);
	}

	std::vector<unsigned char> Capture(const axVec3 &forward) {
		return CaptureLevelView(world, LevelView(axVec3(0, 0, 128), LookingAt(forward)));
	}

	renderView_t remoteView = {};
	axRenderWorld *world = nullptr;
};

unsigned int Plus(unsigned int colour, unsigned int add) {
	unsigned int out = 0;
	for (int shift = 0; shift <= 16; shift += 8) {
		const unsigned int c = ((colour >> shift) & 255) + ((add >> shift) & 255);
		out |= (c > 255 ? 255 : c) << shift;
	}
	return out;
}

// The columns of a row of the capture whose colour is near the colour.
std::vector<float> ColumnsOf(const std::vector<unsigned char> &rgba, float fy, unsigned int colour) {
	std::vector<float> columns;
	for (int x = 0; x < 64; x++) {
		if (NearColour(CapturedPixel(rgba, (x + 0.5f) / 64.0f, fy), colour)) {
			columns.push_back((x + 0.5f) / 64.0f);
		}
	}
	return columns;
}

TEST_F(SubviewCaptureTest, TheMirrorShowsTheRoomBehindReversedAndTheScreensTheirViews) {
	// The back wall seen directly: its marker on the right.
	const std::vector<unsigned char> back = Capture(axVec3(-1, 0, 0));
	const std::vector<float> direct = ColumnsOf(back, 0.5f, MARKER_COLOUR);
	ASSERT_FALSE(direct.empty());
	EXPECT_GT(direct.front(), 0.5f);

	// In the mirror: the back wall with the sheen, its marker on the left.
	const std::vector<unsigned char> front = Capture(axVec3(1, 0, 0));
	EXPECT_TRUE(NearColour(CapturedPixel(front, 0.6f, 0.5f), Plus(BACK_COLOUR, SHEEN)))
		<< std::hex << CapturedPixel(front, 0.6f, 0.5f);
	const std::vector<float> mirrored = ColumnsOf(front, 0.5f, Plus(MARKER_COLOUR, SHEEN));
	ASSERT_FALSE(mirrored.empty());
	EXPECT_LT(mirrored.back(), 0.5f);

	// The screen of no size renders nothing and raises nothing.
	EXPECT_TRUE(recorded->errors.empty()) << recorded->errors[0];
	// The monitor shows the remote camera's wall.
	const unsigned int monitor = CapturedPixel(front, 0.5f - 180.0f / 254.0f * 0.5f, 0.5f);
	EXPECT_TRUE(NearColour(monitor, LEFT_COLOUR)) << std::hex << monitor;
	// The x-ray panel shows the square the main view leaves out, and only
	// within the panel.
	const std::vector<unsigned char> right = Capture(axVec3(0, -1, 0));
	const std::vector<float> xrayed = ColumnsOf(right, 0.5f, XRAY_COLOUR);
	ASSERT_FALSE(xrayed.empty());
	// The panel spans x 36 to 164 on the wall 254 away, +x to the left.
	EXPECT_GT(xrayed.front(), 0.5f - 164.0f / 254.0f * 0.5f);
	EXPECT_LT(xrayed.back(), 0.5f - 36.0f / 254.0f * 0.5f);

	// Without subviews the mirror is its own stage over the cleared frame.
	cvarSystem->SetCVarInteger("r_skipSubviews", 1);
	const std::vector<unsigned char> skipped = Capture(axVec3(1, 0, 0));
	EXPECT_TRUE(NearColour(CapturedPixel(skipped, 0.6f, 0.5f), Plus(CLEAR_COLOUR, SHEEN)))
		<< std::hex << CapturedPixel(skipped, 0.6f, 0.5f);

}

// The view the front capture renders, still current in its frame, its
// draw surfaces collected and sorted.
class SubviewFrameTest : public SubviewCaptureTest {
protected:
	viewDef_t *BeginFrontView() {
		renderSystem->BeginFrame(glConfig.windowWidth, glConfig.windowHeight);
		const renderView_t view = LevelView(axVec3(0, 0, 128), LookingAt(axVec3(1, 0, 0)));
		world->RenderScene(&view);
		return renderSystemLocal.primaryView;
	}
	void EndView() {
		renderSystemLocal.currentView = nullptr;
		renderSystem->EndFrame(nullptr, nullptr);
	}
	// A surface of the mirror's material over the triangles, in the view's
	// world.
	drawSurface_t MirrorSurface(viewDef_t *view, srfTriangles_t &tri, axDrawVert *verts, int numVerts, int *indexes,
		int numIndexes) {
		tri.verts = verts;
		tri.numVerts = numVerts;
		tri.indexes = indexes;
		tri.numIndexes = numIndexes;
		tri.bounds.Clear();
		for (int i = 0; i < numVerts; i++) {
			tri.bounds.AddPoint(verts[i].xyz);
		}
		drawSurface_t surf{};
		surf.surface = &tri;
		surf.entity = &view->worldEntity;
		surf.material = declManager->FindMaterial("textures/vorn/mirror");
		return surf;
	}
};

TEST_F(SubviewFrameTest, AViewWithFourAncestorsGeneratesNoSubviews) {
	for (int ancestors : {3, 4, 5}) {
		viewDef_t *front = BeginFrontView();
		std::vector<viewDef_t> chain(static_cast<size_t>(ancestors));
		for (int i = 0; i + 1 < ancestors; i++) {
			chain[static_cast<size_t>(i)].parentView = &chain[static_cast<size_t>(i) + 1];
		}
		viewDef_t deep = *front;
		deep.parentView = &chain[0];
		renderSystemLocal.currentView = &deep;
		const int views = renderSystemLocal.viewNumber;
		const bool generated = R_GenerateSubviews();
		EXPECT_EQ(generated, ancestors < 4) << ancestors << " ancestors";
		EXPECT_EQ(renderSystemLocal.viewNumber > views, ancestors < 4) << ancestors << " ancestors";
		EndView();
	}
}

TEST_F(SubviewFrameTest, AMirrorWhoseFirstTriangleHasNoAreaMakesNoView) {
	viewDef_t *front = BeginFrontView();
	renderSystemLocal.currentView = front;
	// A quad whose first triangle runs along one edge, then the whole quad.
	srfTriangles_t tri{};
	axDrawVert verts[4]{};
	verts[0].xyz.Set(254, -96, 224);
	verts[1].xyz.Set(254, 0, 224);
	verts[2].xyz.Set(254, 96, 224);
	verts[3].xyz.Set(254, 96, 32);
	int indexes[6] = {0, 1, 2, 0, 3, 2};
	const drawSurface_t surf = MirrorSurface(front, tri, verts, 4, indexes, 6);
	EXPECT_EQ(R_MirrorViewBySurface(&surf), nullptr);
	// With its corners turned the first triangle has an area and reflects.
	indexes[1] = 3;
	indexes[4] = 1;
	const viewDef_t *mirror = R_MirrorViewBySurface(&surf);
	ASSERT_NE(mirror, nullptr);
	EXPECT_NEAR(mirror->renderView.viewOrigin.x, 508.0f, 0.01f);
	EXPECT_NEAR(std::fabs(mirror->clipPlane.Normal().x), 1.0f, 1e-6f);
	EndView();
}

TEST_F(SubviewFrameTest, InAMirrorsViewASurfaceBehindTheMirrorIsCulled) {
	viewDef_t *front = BeginFrontView();
	renderSystemLocal.currentView = front;
	// One triangle across the view at x 254, facing the eye.
	const axVec3 corners[3] = {axVec3(254, -96, 224), axVec3(254, 96, 32), axVec3(254, 96, 224)};
	axDrawVert verts[3]{};
	for (int i = 0; i < 3; i++) {
		verts[i].xyz = corners[i];
	}
	srfTriangles_t tri{};
	int indexes[3] = {0, 1, 2};
	const drawSurface_t surf = MirrorSurface(front, tri, verts, 3, indexes, 3);
	// A mirror's view keeps what lies in front of its plane, x below the
	// plane's distance here.
	const struct {
		int clipPlanes;
		float mirrorX;
		bool culled;
	} cases[] = {{0, 0.0f, false}, {1, 300.0f, false}, {1, 200.0f, true}};
	for (const auto &c : cases) {
		front->clipPlaneCount = c.clipPlanes;
		front->clipPlane = axPlane(-1.0f, 0.0f, 0.0f, c.mirrorX);
		axBounds ndc;
		EXPECT_EQ(R_PreciseCullSurface(&surf, ndc), c.culled) << c.clipPlanes << " planes at " << c.mirrorX;
	}
	front->clipPlaneCount = 0;
	EndView();
}

}  // namespace
