// The render system's start, GL start-up, shutdown, level loads and the
// settings it hands out.
#include "framework/services/RenderSystem.h"

#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "platform/GLimp.h"
#include "platform/RenderThread.h"
#include "renderer/backend/BackEnd.h"
#include "renderer/BackEndChoice.h"
#include "renderer/cinematic/Cinematic.h"
#include "renderer/material/DefaultMaterials.h"
#include "renderer/FrameCounters.h"
#include "renderer/FrameData.h"
#include "renderer/Framebuffer.h"
#include "renderer/GLConfig.h"
#include "renderer/image/ImageManager.h"
#include "renderer/material/Material.h"
#include "renderer/image/MegaTexture.h"
#include "framework/services/ModelManager.h"
#include "renderer/RenderCVars.h"
#include "renderer/RenderInit.h"
#include "renderer/RenderWorldDerived.h"
#include "renderer/VertexCache.h"
#include "renderer/frontend/BackEndSelect.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/gui/GuiModel.h"
#include "renderer/trisurf/TriSurf.h"

float ambientLightVector[3] = {0.5f, 0.115f, 0.8925f};

// The images exist from Init on and get their textures once GL is up.
void axRenderSystemLocal::Init() {
	common->Printf("------- Initializing renderSystem --------\n");
	viewNumber = 1;
	ambientLightVector[0] = 0.5f;
	ambientLightVector[1] = 0.115f;
	ambientLightVector[2] = 0.8925f;
	backEnd = {};
	R_InitCommands();
	R_InitGuiModels();
	axMaterial::InstallParser();
	R_InitTriSurfData();
	imageManager->Startup();
	R_StartCinematicDecoder();
	R_ApplyHardwareGamma();
	R_InitDefaultMaterials();
	renderModelManager->Init();
	identityViewEntity.modelMatrix[0] = 1.0f;
	identityViewEntity.modelMatrix[5] = 1.0f;
	identityViewEntity.modelMatrix[10] = 1.0f;
	savedVidWidth = 0;
	savedVidHeight = 0;
	common->Printf("renderSystem initialized.\n");
	common->Printf("--------------------------------------\n");
}

void axRenderSystemLocal::InitOpenGL() {
	if (!glConfig.isInitialized) {
		R_InitOpenGL();
		imageManager->ReloadAllImages();
		Framebuffer::Init();
		R_ReportGLError();
	}
}

void axRenderSystemLocal::ShutdownOpenGL() {
	if (!glConfig.isInitialized) {
		return;
	}
	// Prints must not draw through the stopped back end.
	common->SetRefreshOnPrint(false);
	R_StopRenderThread();
	// Nothing derived from the context or its buffers outlives it.
	renderModelManager->FreeModelVertexCaches();
	R_FreeDerivedData();
	vertexCache.PurgeAll();
	imageManager->PurgeAllImages();
	R_ShutdownOpenGL();
}

void axRenderSystemLocal::Shutdown() {
	common->Printf("axRenderSystem::Shutdown()\n");
	common->SetRefreshOnPrint(false);
	// The render thread may still read the frame memory, and the surfaces
	// the models free wait in it.
	R_StopRenderThread();
	// The test video is the render system's own.
	delete testVideoRef;
	testVideoRef = nullptr;
	renderModelManager->Shutdown();
	R_ShutdownFrameData();
	vertexCache.Shutdown();
	R_ShutdownTriSurfData();
	imageManager->PurgeAllImages();
	R_ShutdownOpenGL();
	imageManager->ReleaseAll();
	R_StopCinematicDecoder();
	R_ShutdownCommands();
	R_ShutdownGuiModels();
	RB_FreeDebugTables();
	ResetState();
}

axRenderSystemLocal::~axRenderSystemLocal() {
	worldList.Clear();
}

void axRenderSystemLocal::ResetState() {
	screenshotActive = false;
	frameNumber = 0;
	viewNumber = 0;
	frameTimeSeconds = 0.0f;
	forcedViewSize[0] = forcedViewSize[1] = 0;
	viewportShift[0] = viewportShift[1] = 0;
	backEndChoice = BE_NONE;
	backEndUsesPrograms = false;
	backEndLightLimit = 1.0f;
	sortBias = 0.0f;
	worldList.Clear();
	worldList.SetGranularity(16);
	mainWorld = nullptr;
	primaryViewParameters = {};
	primaryView = nullptr;
	fallbackMaterial = nullptr;
	testImageRef = nullptr;
	testVideoRef = nullptr;
	testVideoStartTime = 0.0f;
	currentView = nullptr;
	frameCounters = {};
	identityViewEntity = {};
	stencilIncrOp = stencilDecrOp = 0;
	for (renderCrop_t &crop : cropStack) {
		crop = {};
	}
	currentRenderCrop = 0;
	guiNestingDepth = 0;
	guiDrawModel = demoGuiDrawModel = nullptr;
	savedVidWidth = savedVidHeight = 0;
	captureRect = nullptr;
	captureBuffer = nullptr;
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
	renderModelManager->BeginLevelLoad();
	imageManager->BeginLevelLoad();
}

void axRenderSystemLocal::EndLevelLoad() {
	renderModelManager->EndLevelLoad();
	imageManager->EndLevelLoad();
	// The render thread holds the context: the grid is left to r_showImages.
	if (r_forceLoadImages.GetBool() && glConfig.isInitialized && !glimpRenderThreadEnabled) {
		RB_DrawImageGrid();
	}
}

void axRenderSystemLocal::GetGLSettings(int *width, int *height) {
	*width = glConfig.windowWidth;
	*height = glConfig.windowHeight;
}

bool axRenderSystemLocal::UploadImage(const char *imageName, const unsigned char *data, int width, int height) {
	axImage *image = imageManager->FindImage(imageName);
	if (!image) {
		return false;
	}
	// Set here, on the main thread the level loads run on.
	image->madeInMemory = true;
	// GL belongs to the render thread: it uploads a copy before it runs the
	// next frame.
	if (glimpRenderThreadEnabled) {
		imageManager->QueueImageUpload(image, data, width, height);
		return true;
	}
	image->UploadPixels(data, width, height);
	return true;
}

void axRenderSystemLocal::PrintMemInfo(axMemInfo *info) {
	imageManager->PrintMemInfo(info);
	renderModelManager->PrintMemInfo(info);
}

axRenderSystemLocal renderSystemLocal;
