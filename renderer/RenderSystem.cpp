#include "renderer/RenderSystem.h"

// The renderer's least form: no window and no GL yet. Frames are accepted
// and drop out unseen, so start-up and the session can draw through it.
class axRenderSystemLocal : public axRenderSystem {
public:
	void Init() override {}
	void InitOpenGL() override {}
	void Shutdown() override {}
	bool IsOpenGLRunning() const override { return false; }
	bool IsFullScreen() const override { return false; }
	int GetScreenWidth() const override { return SCREEN_WIDTH; }
	int GetScreenHeight() const override { return SCREEN_HEIGHT; }
	void BeginFrame(int, int) override {}
	void EndFrame(int *frontEndMsec, int *backEndMsec) override {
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
	// No images or models are loaded yet.
	void PrintMemInfo(axMemInfo *) override {}
};

static axRenderSystemLocal renderSystemLocal;
axRenderSystem *renderSystem = &renderSystemLocal;
