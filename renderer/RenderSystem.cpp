#include "renderer/RenderSystem.h"

#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "platform/RenderThread.h"
#include "renderer/Cinematic.h"
#include "renderer/FrameData.h"
#include "renderer/GLConfig.h"
#include "renderer/ImageManager.h"
#include "renderer/Material.h"
#include "renderer/MegaTexture.h"
#include "renderer/ModelManager.h"
#include "renderer/RenderInit.h"
#include "renderer/backend/GLProbe.h"
#include "renderer/backend/GfxInfo.h"
#include "renderer/backend/ScreenShot.h"
#include "renderer/backend/VidRestart.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/trisurf/TriSurf.h"

float ambientLightVector[3] = {0.5f, 0.115f, 0.8925f};

// The images exist from Init on and get their textures once GL is up.
void axRenderSystemLocal::Init() {
	viewNumber = 1;
	identityViewEntity.modelMatrix[0] = 1.0f;
	identityViewEntity.modelMatrix[5] = 1.0f;
	identityViewEntity.modelMatrix[10] = 1.0f;
	axMaterial::InstallParser();
	imageManager->Startup();
	R_StartCinematicDecoder();
	R_InitTriSurfData();
	renderModelManager->Init();
	cmdSystem->AddCommand("MakeMegaTexture", axMegaTexture::MakeMegaTexture_f, CMD_FL_RENDERER | CMD_FL_CHEAT,
		"processes giant images");
	cmdSystem->AddCommand("gfxInfo", R_GfxInfo_f, CMD_FL_RENDERER, "show graphics info");
	cmdSystem->AddCommand("screenshot", R_ScreenShot_f, CMD_FL_RENDERER, "takes a screenshot");
	cmdSystem->AddCommand("vid_restart", R_RestartVideo, CMD_FL_RENDERER, "restarts renderSystem");
}

void axRenderSystemLocal::InitOpenGL() {
	if (!glConfig.isInitialized) {
		R_InitOpenGL();
		imageManager->ReloadAllImages();
		R_ReportGLError();
	}
}

void axRenderSystemLocal::Shutdown() {
	// The render thread may still read the frame memory, and the surfaces
	// the models free wait in it.
	Sys_StopRenderThread();
	renderModelManager->Shutdown();
	R_ShutdownFrameData();
	R_ShutdownTriSurfData();
	imageManager->PurgeAllImages();
	R_ShutdownOpenGL();
	imageManager->ReleaseAll();
	R_StopCinematicDecoder();
	cmdSystem->RemoveCommand("MakeMegaTexture");
	cmdSystem->RemoveCommand("gfxInfo");
	cmdSystem->RemoveCommand("screenshot");
	cmdSystem->RemoveCommand("vid_restart");
}

bool axRenderSystemLocal::IsOpenGLRunning() const {
	return glConfig.isInitialized;
}

bool axRenderSystemLocal::IsFullScreen() const {
	return glConfig.isFullscreen;
}

int axRenderSystemLocal::GetScreenWidth() const {
	return glConfig.windowWidth;
}

int axRenderSystemLocal::GetScreenHeight() const {
	return glConfig.windowHeight;
}

void axRenderSystemLocal::BeginLevelLoad() {
	imageManager->BeginLevelLoad();
}

void axRenderSystemLocal::EndLevelLoad() {
	imageManager->EndLevelLoad();
}

void axRenderSystemLocal::PrintMemInfo(axMemInfo *info) {
	imageManager->PrintMemInfo(info);
	renderModelManager->PrintMemInfo(info);
}

axRenderSystemLocal renderSystemLocal;
axRenderSystem *renderSystem = &renderSystemLocal;
