// The scene tests' set-up and teardown, their views and the rooms a view drew.
#include "tests/renderer/scene/SceneTest.h"

#include <cstring>

#include "framework/CVarSystem.h"
#include "renderer/FrameData.h"
#include "renderer/GLConfig.h"
#include "renderer/image/ImageCVars.h"
#include "renderer/image/ImageManager.h"
#include "renderer/material/Material.h"
#include "renderer/ViewDef.h"
#include "renderer/frontend/RenderCommands.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/gui/GuiModel.h"

// Builds and takes down the state a scene needs, and gives the tests a camera and two ways to read
// the result. Set-up goes from the materials file and images through the base world, frame memory
// and vertex cache to the level, loaded last. Teardown has an order of its own, since the cache
// and the frame both hold on to surfaces.
void SceneTest::SetUp() {
	files.AddFile("materials/scene.mtr",
		"textures/room0 { { map _white } diffusemap _white }\n"
		"textures/room1 { { map _black } }\n"
		"lights/plain { { map _white } }\n"
		"lights/none { }\n"
		"lights/dim { { map _white rgb 0.0005 } }\n"
		"lights/fog { fogLight }\n");
	axMaterial::InstallParser();
	image_preload.SetBool(false);
	imageManager->Startup();
	WorldTest::SetUp();
	R_InitFrameData();
	// The cache must find the buffer calls in place when it starts, so they are set before Init.
	vertexBufferCalls = &noBuffers;
	vertexCache.Init();
	R_InitGuiModels();
	glConfig.isInitialized = true;
	// The bottom crop matches the size ViewFrom gives its views.
	renderSystemLocal.cropStack[0] = {0, 0, 640, 480};
	renderSystemLocal.currentRenderCrop = 0;
	ASSERT_EQ("", Load("two", TwoRoomProc()));
}

void SceneTest::TearDown() {
	glConfig.isInitialized = false;
	renderSystemLocal.currentView = nullptr;
	renderSystemLocal.primaryView = nullptr;
	renderSystemLocal.mainWorld = nullptr;
	R_ShutdownGuiModels();
	// The cache lets go of the surfaces' blocks, and the frame of the
	// surfaces it frees late, before the surfaces' pools go.
	vertexCache.Shutdown();
	vertexBufferCalls = nullptr;
	delete world;
	// Cleared so that the base teardown does not meet a deleted world.
	world = nullptr;
	R_ShutdownFrameData();
	WorldTest::TearDown();
	imageManager->ReleaseAll();
}

renderView_t SceneTest::ViewFrom(const axVec3 &origin, int time) {
	renderView_t view;
	std::memset(static_cast<void *>(&view), 0, sizeof(view));
	view.width = 640;
	view.height = 480;
	view.fovX = view.fovY = 90.0f;
	view.viewOrigin = origin;
	view.viewAxis.Identity();
	view.time = time;
	return view;
}

// The last view command wins, because 2-D drawing may queue a view ahead of the scene's.
const viewDef_t *SceneTest::QueuedView() {
	const viewDef_t *last = nullptr;
	for (const renderCommand_t *cmd = frameData->commandHead; cmd != nullptr; cmd = cmd->next) {
		if (cmd->commandId == RC_DRAW_VIEW) {
			last = static_cast<const drawViewCommand_t *>(cmd)->view;
		}
	}
	return last;
}

// Takes the last character of the material's name: "textures/room1" gives "1". The view must not
// be null.
std::string SceneTest::RoomsDrawn(const viewDef_t *view) {
	std::string rooms;
	for (int i = 0; i < view->drawSurfaceCount; i++) {
		const char *name = view->drawSurfaces[i]->material->GetName();
		rooms += name[std::strlen(name) - 1];
	}
	return rooms;
}
