#include "renderer/RenderSystem.h"

#include <cstring>

#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "renderer/Cinematic.h"
#include "renderer/FrameCounters.h"
#include "renderer/GLConfig.h"
#include "renderer/ImageManager.h"
#include "renderer/Material.h"
#include "renderer/MegaTexture.h"
#include "renderer/ModelManager.h"
#include "renderer/RenderInit.h"
#include "renderer/RenderThread.h"
#include "renderer/trisurf/TriSurf.h"

float ambientLightVector[3] = {0.5f, 0.115f, 0.8925f};

// The renderer's least form: a window whose frames draw nothing yet; each
// frame still goes through the back end and its buffer swap. The images
// exist from Init on and get their textures once GL is up.
class axRenderSystemLocal : public axRenderSystem {
public:
	void Init() override {
		axMaterial::InstallParser();
		imageManager->Startup();
		R_StartCinematicDecoder();
		R_InitTriSurfData();
		renderModelManager->Init();
		cmdSystem->AddCommand("MakeMegaTexture", axMegaTexture::MakeMegaTexture_f, CMD_FL_RENDERER | CMD_FL_CHEAT,
			"processes giant images");
	}
	void InitOpenGL() override {
		if (!glConfig.isInitialized) {
			R_InitOpenGL();
			imageManager->ReloadAllImages();
		}
	}
	void Shutdown() override {
		renderModelManager->Shutdown();
		R_ShutdownTriSurfData();
		imageManager->PurgeAllImages();
		R_ShutdownOpenGL();
		imageManager->ReleaseAll();
		R_StopCinematicDecoder();
		cmdSystem->RemoveCommand("MakeMegaTexture");
	}
	bool IsOpenGLRunning() const override { return glConfig.isInitialized; }
	bool IsFullScreen() const override { return glConfig.isFullscreen; }
	int GetScreenWidth() const override { return glConfig.windowWidth; }
	int GetScreenHeight() const override { return glConfig.windowHeight; }
	void BeginLevelLoad() override { imageManager->BeginLevelLoad(); }
	void EndLevelLoad() override { imageManager->EndLevelLoad(); }
	void BeginFrame(int, int) override { imageManager->CheckCvars(); }
	void EndFrame(int *frontEndMsec, int *backEndMsec) override {
		R_HandOffFrame();
		std::memset(&frameCounters, 0, sizeof(frameCounters));
		if (frontEndMsec) {
			*frontEndMsec = 0;
		}
		if (backEndMsec) {
			*backEndMsec = 0;
		}
	}
	// Without GL the 2-D drawing draws nothing.
	void SetColor(const axVec4 &) override {}
	void SetColor4(float, float, float, float) override {}
	void DrawStretchPic(float, float, float, float, float, float, float, float, const axMaterial *) override {}
	void DrawSmallChar(int, int, int, const axMaterial *) override {}
	void DrawSmallStringExt(int, int, const char *, const float *, bool, const axMaterial *) override {}
	void DrawBigStringExt(int, int, const char *, const float *, bool, const axMaterial *) override {}
	void PrintMemInfo(axMemInfo *info) override {
		imageManager->PrintMemInfo(info);
		renderModelManager->PrintMemInfo(info);
	}
};

static axRenderSystemLocal renderSystemLocal;
axRenderSystem *renderSystem = &renderSystemLocal;
