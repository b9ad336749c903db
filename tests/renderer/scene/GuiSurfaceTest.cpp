// GUI surfaces of the scene: screens redrawn at the game's time, skipped, counted or facing away.
#include <gtest/gtest.h>

#include "framework/CVarSystem.h"
#include "framework/decl/DeclManager.h"
#include "framework/services/Game.h"
#include "renderer/FrameCounters.h"
#include "renderer/ViewDef.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/gui/GuiModel.h"
#include "renderer/world/RenderWorldLocal.h"
#include "tests/renderer/scene/SceneModels.h"
#include "tests/renderer/scene/SceneTest.h"
#include "tests/support/RecordingGui.h"

namespace {

class GuiSurfaceTest : public SceneTest {
protected:
	void SetUp() override {
		// With guiSurf entity the surface takes its GUI from the entity, which AddScreen fills in.
		files.AddFile("materials/screens.mtr", "textures/screen { guiSurf entity }\n");
		SceneTest::SetUp();
	}
	void TearDown() override {
		// The setting and the nesting depth are global and outlive the fixture. They are reset
		// here so that a test that stops early can't leave GUIs switched off for the next.
		cvarSystem->SetCVarInteger("r_skipGuiShaders", 0);
		renderSystemLocal.guiNestingDepth = 0;
		SceneTest::TearDown();
	}
	// A screen facing the view from x 200, at the time.
	void AddScreen(sceneSurface_t screen) {
		renderEntity_t ent = SceneEntity(SceneModel("models/screen", {screen}), axVec3(150, 0, 0));
		// The entity points at the fixture's GUI, which must live as long as the world may draw
		// the entity.
		ent.gui[0] = &gui;
		world->AddEntityDef(&ent);
	}
	void Render(int time) {
		// Cleared for each render, so the count read afterwards belongs to that render alone.
		frameCounters.guiSurfs = 0;
		renderView_t view = ViewFrom(axVec3(200, 0, 0), time);
		// The view looks along -x, from 200 towards the screen at 150.
		view.viewAxis = axMat3(axVec3(-1, 0, 0), axVec3(0, -1, 0), axVec3(0, 0, 1));
		world->RenderScene(&view);
	}

	axRecordingGui gui;
};

TEST_F(GuiSurfaceTest, AScreenRedrawsItsGuiOntoItselfAtTheGamesTime) {
	const axMaterial *drawn = declManager->FindMaterial("textures/room1");
	gui.draw = [drawn] { renderSystem->DrawStretchPic(0, 0, 640, 480, 0, 0, 1, 1, drawn); };
	AddScreen(SceneWall("textures/screen", axVec3(0, 0, 0), 20));
	Render(1234);
	// GUIs run on the game's time.
	ASSERT_EQ(1u, gui.redraws.size());
	// The view was rendered at 1234, so using the view's time instead of the game's would show up
	// here.
	EXPECT_EQ(game->GetTime(1), gui.redraws[0]);
	EXPECT_EQ(1, frameCounters.guiSurfs);
	// The GUI's rectangle became a surface of the view, on the screen.
	const viewDef_t *view = QueuedView();
	ASSERT_NE(nullptr, view);
	bool onScreen = false;
	for (int i = 0; i < view->drawSurfaceCount; i++) {
		const drawSurface_t *surf = view->drawSurfaces[i];
		// The material alone isn't enough, as it could also be on a room's surfaces; a surface
		// drawn by the GUI has an entity without a definition.
		if (surf->material == drawn && surf->entity->definition == nullptr) {
			const float *m = surf->entity->modelMatrix;
			// GUI (640, 0) is s = 1 along y, at the screen's plane.
			EXPECT_NEAR(150.0f, m[12], 1e-3f);
			// The wall is 40 wide and the GUI 640, so one GUI unit is 0.0625 units along y and x
			// 640 lands 40 further on.
			EXPECT_NEAR(40.0f / 640.0f, m[1], 1e-5f);
			onScreen = true;
		}
	}
	EXPECT_TRUE(onScreen);
	// The GUI draw model is left empty.
	EXPECT_EQ(0, renderSystemLocal.guiDrawModel->Verts().Num());
}

TEST_F(GuiSurfaceTest, ScreensAreSkippedBySettingAndBeyondFourLevels) {
	AddScreen(SceneWall("textures/screen", axVec3(0, 0, 0), 20));
	cvarSystem->SetCVarInteger("r_skipGuiShaders", 1);
	Render(0);
	EXPECT_TRUE(gui.redraws.empty());
	EXPECT_EQ(0, frameCounters.guiSurfs);
	cvarSystem->SetCVarInteger("r_skipGuiShaders", 0);
	// The depth is set by hand in place of nesting real GUIs. At 4 the screen is skipped, at 3 it
	// may still go one level deeper.
	renderSystemLocal.guiNestingDepth = 4;
	Render(0);
	EXPECT_TRUE(gui.redraws.empty());
	EXPECT_EQ(0, frameCounters.guiSurfs);
	renderSystemLocal.guiNestingDepth = 3;
	Render(0);
	EXPECT_EQ(1u, gui.redraws.size());
	// The depth raised during the redraw is lowered again, so the next screen starts from the same
	// level. The one redraw counted above is the first of the three renders to reach the GUI.
	EXPECT_EQ(3, renderSystemLocal.guiNestingDepth);
}

TEST_F(GuiSurfaceTest, AScreenWithoutTextureAreaIsStillRedrawnAndCounted) {
	sceneSurface_t flat = SceneWall("textures/screen", axVec3(0, 0, 0), 20);
	// Moving one vertex's s leaves the st triangle without area, so no mapping from the GUI to the
	// wall can be derived. The redraw and the count must not depend on it.
	flat.verts[1].s = 0;
	AddScreen(flat);
	Render(0);
	EXPECT_EQ(1u, gui.redraws.size());
	EXPECT_EQ(1, frameCounters.guiSurfs);
}

TEST_F(GuiSurfaceTest, AScreenFacingAwayIsNotRedrawn) {
	sceneSurface_t away = SceneWall("textures/screen", axVec3(0, 0, 0), 20);
	// Swapping the last two indexes of each triangle turns the screen's front away while its
	// position stays in view.
	away.indexes = {0, 2, 1, 0, 3, 2};
	AddScreen(away);
	Render(0);
	EXPECT_TRUE(gui.redraws.empty());
}

}  // namespace
