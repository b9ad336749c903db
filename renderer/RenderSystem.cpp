#include "renderer/RenderSystem.h"

#include "framework/Common.h"
#include "renderer/GLConfig.h"
#include "renderer/ImageManager.h"
#include "renderer/RenderInit.h"
#include "renderer/RenderThread.h"

float ambientLightVector[3] = {0.5f, 0.115f, 0.8925f};

// The renderer's least form: a window whose frames draw nothing yet; each
// frame still goes through the back end and its buffer swap. The images
// exist from Init on and get their textures once GL is up.
class axRenderSystemLocal : public axRenderSystem {
public:
	void Init() override { imageManager->Startup(); }
	void InitOpenGL() override {
		if (!glConfig.isInitialized) {
			R_InitOpenGL();
			imageManager->ReloadAllImages();
		}
	}
	void Shutdown() override {
		imageManager->PurgeAllImages();
		R_ShutdownOpenGL();
		imageManager->ReleaseAll();
	}
	bool IsOpenGLRunning() const override { return glConfig.isInitialized; }
	bool IsFullScreen() const override { return glConfig.isFullscreen; }
	int GetScreenWidth() const override { return glConfig.windowWidth; }
	int GetScreenHeight() const override { return glConfig.windowHeight; }
	void BeginFrame(int, int) override { imageManager->CheckCvars(); }
	void EndFrame(int *frontEndMsec, int *backEndMsec) override {
		R_HandOffFrame();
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
	// No models are loaded yet.
	void PrintMemInfo(axMemInfo *info) override { imageManager->PrintMemInfo(info); }
};

static axRenderSystemLocal renderSystemLocal;
axRenderSystem *renderSystem = &renderSystemLocal;
