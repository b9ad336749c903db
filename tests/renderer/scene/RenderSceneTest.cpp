// Rendering scenes of the two rooms: doors, fields of view, skips, mirrors and locked surfaces.
#include <cstring>
#include <string>

#include "framework/CVarSystem.h"
#include "framework/decl/DeclManager.h"
#include "renderer/FrameData.h"
#include "renderer/ViewDef.h"
#include "renderer/frontend/RenderCommands.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/gui/GuiModel.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/world/RenderEntityLocal.h"
#include "tests/renderer/scene/SceneTest.h"

using RenderSceneTest = SceneTest;

// Drives RenderScene with hand-made cameras and checks what it leaves behind: the queued draw
// commands, the global render system state and the 2-D drawing. A case makes its camera with
// ViewFrom, renders it and reads the result back through QueuedView, whose surfaces RoomsDrawn
// turns into a string such as "10". Cvars and the screenshot flag are global and
// SceneTest::TearDown does not touch them, so a case that changes one sets it back itself, mostly
// straight after the render and before its checks.
TEST_F(RenderSceneTest, AViewFromInsideARoomDrawsBothRoomsThroughTheOpenDoor) {
	const renderView_t rv = ViewFrom(axVec3(-200, 0, 64), 1500);
	world->RenderScene(&rv);
	const viewDef_t *view = QueuedView();
	ASSERT_NE(view, nullptr);
	EXPECT_EQ(renderSystemLocal.primaryView, view);
	EXPECT_EQ(renderSystemLocal.mainWorld, world);
	EXPECT_EQ(renderSystemLocal.currentView, nullptr);
	EXPECT_EQ(view->renderWorld, world);
	EXPECT_EQ(view->originArea, 0);
	// The view's time is in milliseconds: 1500 gives 1.5 seconds.
	EXPECT_FLOAT_EQ(view->timeSeconds, 1.5f);
	EXPECT_FALSE(view->mirrored);
	// The corners are inclusive, so a 640 x 480 crop ends at 639 and 479.
	EXPECT_TRUE(view->viewport.x1 == 0 && view->viewport.x2 == 639 && view->viewport.y1 == 0 && view->viewport.y2 == 479);
	EXPECT_TRUE(view->scissor.x1 == 0 && view->scissor.x2 == 639 && view->scissor.y2 == 479);
	// Both rooms, each with its area's entity, its vertices in the cache
	// and its entity's portal scissor; the far one inside the doorway's.
	// The flow found the far room last, so its surface came first.
	EXPECT_EQ(RoomsDrawn(view), "10");
	for (int i = 0; i < view->drawSurfaceCount; i++) {
		const drawSurface_t *surf = view->drawSurfaces[i];
		EXPECT_NE(surf->surface->ambientCache, nullptr);
		ASSERT_NE(surf->entity->definition, nullptr);
		EXPECT_EQ(surf->scissor.x1, surf->entity->scissor.x1);
		EXPECT_NE(surf->registers, nullptr);
	}
	// Surface 0 is the far room, the "1" of "10", so its scissor must be cut on both sides by the
	// doorway.
	const axScreenRect &door = view->drawSurfaces[0]->scissor;
	EXPECT_GT(door.x1, 0);
	EXPECT_LT(door.x2, 639);
	EXPECT_LE(view->drawSurfaces[0]->sortKey, view->drawSurfaces[1]->sortKey);
}

TEST_F(RenderSceneTest, AClosedDoorHidesTheFarRoomWhileTheAreasStayConnectedForLocation) {
	// This blocks sight alone. Location is a separate bit of the portal's state, which is why the
	// two areas still count as connected at the end.
	world->SetPortalState(1, PS_BLOCK_VIEW);
	const renderView_t rv = ViewFrom(axVec3(-200, 0, 64));
	world->RenderScene(&rv);
	ASSERT_NE(QueuedView(), nullptr);
	EXPECT_EQ(RoomsDrawn(QueuedView()), "0");
	EXPECT_TRUE(world->AreasAreConnected(0, 1, PS_BLOCK_LOCATION));
}

TEST_F(RenderSceneTest, BadFieldsOfViewAreErrorsWithBothValues) {
	struct Case {
		float fovX, fovY;
		const char *error;
	};
	// One zero and one negative value, on either axis in turn: a single bad angle is enough, and
	// the message still prints both.
	const Case cases[] = {
		{0.0f, 90.0f, "axRenderWorld::RenderScene: bad FOVs: 0.000000, 90.000000"},
		{90.0f, -1.5f, "axRenderWorld::RenderScene: bad FOVs: 90.000000, -1.500000"},
	};
	for (const Case &c : cases) {
		renderView_t rv = ViewFrom(axVec3(-200, 0, 64));
		rv.fovX = c.fovX;
		rv.fovY = c.fovY;
		EXPECT_EQ(ErrorOf([&] { world->RenderScene(&rv); }), c.error);
	}
}

TEST_F(RenderSceneTest, SkippingTheFrontEndQueuesNothingAndKeepsTheTwoDDrawing) {
	renderSystemLocal.guiDrawModel->DrawStretchPic(0, 0, 10, 10, 0, 0, 1, 1, declManager->FindMaterial("textures/room0"));
	// The state before the skipped render is kept for comparison. One stretched picture is a quad,
	// hence the 4 vertices.
	const int batches = renderSystemLocal.guiDrawModel->Batches().Num();
	const int verts = renderSystemLocal.guiDrawModel->Batches()[0].numVerts;
	ASSERT_EQ(verts, 4);
	cvarSystem->SetCVarBool("r_skipFrontEnd", true);
	const renderView_t rv = ViewFrom(axVec3(-200, 0, 64));
	world->RenderScene(&rv);
	cvarSystem->SetCVarBool("r_skipFrontEnd", false);
	EXPECT_EQ(QueuedView(), nullptr);
	EXPECT_EQ(renderSystemLocal.guiDrawModel->Batches().Num(), batches);
	EXPECT_EQ(renderSystemLocal.guiDrawModel->Batches()[0].numVerts, verts);

	// Otherwise the 2-D drawing goes first, as a view of its own beneath.
	world->RenderScene(&rv);
	// The skipped call queued nothing, so both views counted here come from the second call.
	// QueuedView would not do, as it returns just the last one.
	int views = 0;
	for (const renderCommand_t *cmd = frameData->commandHead; cmd != nullptr; cmd = cmd->next) {
		views += cmd->commandId == RC_DRAW_VIEW;
	}
	EXPECT_EQ(views, 2);
	// Queuing the 2-D view empties the GUI model but leaves it a first batch, now with no
	// vertices.
	EXPECT_EQ(renderSystemLocal.guiDrawModel->Batches()[0].numVerts, 0);
}

TEST_F(RenderSceneTest, ALeftHandedAxisMirrorsAndAScreenshotForcesAnUpdate) {
	renderView_t rv = ViewFrom(axVec3(-200, 0, 64));
	// Negating one axis of three flips the handedness of the basis, which is how a mirror's view
	// is recognised.
	rv.viewAxis[1] = -rv.viewAxis[1];
	renderSystemLocal.screenshotActive = true;
	world->RenderScene(&rv);
	renderSystemLocal.screenshotActive = false;
	ASSERT_NE(QueuedView(), nullptr);
	EXPECT_TRUE(QueuedView()->mirrored);
	EXPECT_TRUE(QueuedView()->renderView.forceUpdate);
	// The update is forced in the queued view's own copy of the parameters; the stored primary
	// ones keep the caller's value.
	EXPECT_FALSE(renderSystemLocal.primaryViewParameters.forceUpdate);
}

TEST_F(RenderSceneTest, LockedSurfacesKeepTheSceneWhileTheCameraTurns) {
	const renderView_t ahead = ViewFrom(axVec3(-200, 0, 64));
	world->RenderScene(&ahead);
	ASSERT_EQ(RoomsDrawn(QueuedView()), "10");

	// Turned round, the rooms lie behind the eye.
	renderView_t behind = ahead;
	// Negating two axes is a half turn about z, so the basis stays right-handed and the view is
	// not mirrored.
	behind.viewAxis[0] = -behind.viewAxis[0];
	behind.viewAxis[1] = -behind.viewAxis[1];
	world->RenderScene(&behind);
	EXPECT_EQ(RoomsDrawn(QueuedView()), "");

	// The camera ahead is rendered again before locking because the lock holds the previous scene,
	// and the last one drew no rooms.
	world->RenderScene(&ahead);
	cvarSystem->SetCVarBool("r_lockSurfaces", true);
	world->RenderScene(&behind);
	cvarSystem->SetCVarBool("r_lockSurfaces", false);
	EXPECT_EQ(RoomsDrawn(QueuedView()), "10");
	// The two cameras part here: the locked camera view carries the real one, facing -x, while the
	// queued view keeps the one the scene was collected for, facing +x.
	EXPECT_EQ(renderSystemLocal.lockedCameraView.renderView.viewAxis[0], axVec3(-1, 0, 0));
	EXPECT_EQ(QueuedView()->renderView.viewAxis[0], axVec3(1, 0, 0));
}

TEST_F(RenderSceneTest, AGuiOnASurfaceOfALockedSceneIsPlacedForTheRealCamera) {
	const renderView_t ahead = ViewFrom(axVec3(-200, 0, 64));
	renderView_t behind = ahead;
	behind.viewAxis[0] = -behind.viewAxis[0];
	behind.viewAxis[1] = -behind.viewAxis[1];
	axGuiModel gui;
	gui.Clear();
	gui.DrawStretchPic(0, 0, 10, 10, 0, 0, 1, 1, declManager->FindMaterial("textures/room0"));
	const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
	for (const bool lock : {false, true}) {
		// Both passes start from the view ahead, so the locked pass has a scene with both rooms to
		// hold on to.
		world->RenderScene(&ahead);
		cvarSystem->SetCVarBool("r_lockSurfaces", lock);
		world->RenderScene(&behind);
		viewDef_t *view = renderSystemLocal.primaryView;
		// EmitToCurrentView works on currentView, which RenderScene leaves null, so the finished
		// view is put back for the call and cleared after it.
		renderSystemLocal.currentView = view;
		gui.EmitToCurrentView(identity, false);
		renderSystemLocal.currentView = nullptr;
		cvarSystem->SetCVarBool("r_lockSurfaces", false);
		// The GUI is emitted with an identity model matrix, so its model-view must equal the
		// camera's own. Under the lock that is the real camera's matrix, not that of the view
		// being drawn.
		const float *camera = lock ? renderSystemLocal.lockedCameraView.worldEntity.modelViewMatrix
								   : view->worldEntity.modelViewMatrix;
		ASSERT_GT(view->drawSurfaceCount, 0);
		// The GUI's surface is the one just added, at the end of the list. Unlocked, the camera
		// facing away drew no rooms, so a count above zero also shows that the GUI arrived.
		const float *placed = view->drawSurfaces[view->drawSurfaceCount - 1]->entity->modelViewMatrix;
		for (int i = 0; i < 16; i++) {
			EXPECT_FLOAT_EQ(placed[i], camera[i]) << lock << " " << i;
		}
	}
	// The locked scene is the one seen ahead; the real camera looks behind.
	EXPECT_NE(std::memcmp(renderSystemLocal.primaryView->worldEntity.modelViewMatrix,
				  renderSystemLocal.lockedCameraView.worldEntity.modelViewMatrix, 16 * sizeof(float)),
		0);
}

// The time and origin are stored without a render: no view is queued.
TEST_F(RenderSceneTest, SetRenderViewOnlyStoresThePrimaryParameters) {
	const renderView_t rv = ViewFrom(axVec3(1, 2, 3), 77);
	world->SetRenderView(&rv);
	EXPECT_EQ(renderSystemLocal.primaryViewParameters.time, 77);
	EXPECT_EQ(renderSystemLocal.primaryViewParameters.viewOrigin, axVec3(1, 2, 3));
	EXPECT_EQ(QueuedView(), nullptr);
}
