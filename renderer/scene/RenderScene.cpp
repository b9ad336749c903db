// A caller's camera becomes one view of the world.
#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "lib/core/Lib.h"
#include "platform/Threads.h"
#include "renderer/scene/ViewCollection.h"
#include "renderer/FrameCounters.h"
#include "renderer/FrameData.h"
#include "renderer/GLConfig.h"
#include "renderer/RenderCVars.h"
#include "renderer/ViewDef.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/gui/GuiModel.h"
#include "renderer/view/ViewSetup.h"
#include "renderer/world/RenderWorldLocal.h"

namespace {

// A left-handed axis (row 0 . (row 1 x row 2) not above 0) mirrors the view.
bool IsMirrored(const axMat3 &axis) {
	return axis[0] * axis[1].Cross(axis[2]) <= 0.0f;
}

} // namespace

void axRenderWorldLocal::SetRenderView(const renderView_t *renderView) {
	renderSystemLocal.primaryViewParameters = *renderView;
}

void axRenderWorldLocal::RenderScene(const renderView_t *renderView) {
	if (!glConfig.isInitialized || r_skipFrontEnd.GetBool()) {
		return;
	}
	if (renderView->fovX <= 0.0f || renderView->fovY <= 0.0f) {
		axLib::common->Error("axRenderWorld::RenderScene: bad FOVs: %f, %f", renderView->fovX, renderView->fovY);
	}

	// 2-D drawing issued before the scene lies beneath it.
	renderSystemLocal.guiDrawModel->EmitFullScreen();
	renderSystemLocal.guiDrawModel->Clear();

	const uint32_t startTime = Sys_Milliseconds();
	auto *view = static_cast<viewDef_t *>(R_ClearedFrameAlloc(sizeof(viewDef_t)));
	view->renderView = *renderView;
	if (renderSystemLocal.screenshotActive) {
		view->renderView.forceUpdate = true;
	}

	R_SetViewportForRenderView(view);
	view->subview = false;
	view->flowOrigin = renderView->viewOrigin;
	view->timeSeconds = renderView->time * 0.001f;
	renderSystemLocal.frameTimeSeconds = view->timeSeconds;
	view->renderWorld = this;
	view->mirrored = IsMirrored(renderView->viewAxis);

	// A lock set before any view of this world was kept locks the first.
	if (!r_lockSurfaces.GetBool() || renderSystemLocal.unlockedView.renderWorld != this) {
		renderSystemLocal.unlockedView = *view;
	}
	if (r_lockSurfaces.GetBool()) {
		// Culling and surfaces stay those of the frame the lock began at;
		// the real camera is kept for the back end.
		viewDef_t &scratch = renderSystemLocal.lockedCameraView;
		scratch = *view;
		R_BuildWorldToEyeMatrix(&scratch);
		R_BuildViewFrustum(&scratch);
		R_BuildProjectionMatrix(&scratch);
		*view = renderSystemLocal.unlockedView;
	}

	renderSystemLocal.mainWorld = this;
	renderSystemLocal.primaryViewParameters = *renderView;
	renderSystemLocal.primaryView = view;

	R_RenderOneView(view);

	if (R_RenderDemoBeingWritten()) {
		WriteViewRecord(renderView);
	}
	frameCounters.frontEndMsec += static_cast<int32_t>(Sys_Milliseconds() - startTime);
	renderSystemLocal.guiDrawModel->Clear();
}
