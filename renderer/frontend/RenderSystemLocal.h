#ifndef VORN3_RENDERER_FRONTEND_RENDERSYSTEMLOCAL_H
#define VORN3_RENDERER_FRONTEND_RENDERSYSTEMLOCAL_H

#include <cstdint>

#include "renderer/Font.h"
#include "renderer/RenderSystem.h"
#include "renderer/frontend/RenderCrop.h"

// The render system: start and stop (RenderSystem.cpp) and the frame cycle
// with its crops and captures (frontend/RenderSystemFrame.cpp). Frame and
// crop operations do nothing while the GL context is down.
class axRenderSystemLocal : public axRenderSystem {
public:
	void Init() override;
	void InitOpenGL() override;
	void Shutdown() override;
	bool IsOpenGLRunning() const override;
	bool IsFullScreen() const override;
	int GetScreenWidth() const override;
	int GetScreenHeight() const override;
	void BeginLevelLoad() override;
	void EndLevelLoad() override;
	bool RegisterFont(const char *fontName, axGuiFont &out) override { return R_RegisterFont(fontName, out); }
	void BeginFrame(int windowWidth, int windowHeight) override;
	void EndFrame(int *frontEndMsec, int *backEndMsec) override;
	void CropRenderSize(int width, int height, bool makePowerOfTwo, bool forceDimensions) override;
	void CaptureRenderToImage(const char *imageName) override;
	void CaptureRenderToFile(const char *fileName, bool fixAlpha) override;
	void UnCrop() override;
	void EndFrameReadback(unsigned char *rgba, int *frontEndMsec, int *backEndMsec) override;
	// Without GL the 2-D drawing draws nothing.
	void SetColor(const axVec4 &) override {}
	void SetColor4(float, float, float, float) override {}
	void DrawStretchPicVerts(const axDrawVert *, int, const int *, int, const axMaterial *, bool, float, float, float,
		float) override {}
	void DrawStretchPic(float, float, float, float, float, float, float, float, const axMaterial *) override {}
	void DrawSmallChar(int, int, int, const axMaterial *) override {}
	void DrawSmallStringExt(int, int, const char *, const float *, bool, const axMaterial *) override {}
	void DrawBigStringExt(int, int, const char *, const float *, bool, const axMaterial *) override {}
	void PrintMemInfo(axMemInfo *info) override;

	const renderCrop_t &CurrentCrop() const { return cropStack[currentRenderCrop]; }

	// Incremented by every BeginFrame; sent with each set-buffer command.
	int32_t frameNumber = 0;
	float frameTimeSeconds = 0.0f;
	// Replaces the window size given to BeginFrame while its width is set.
	int32_t forcedViewSize[2] = {0, 0};
	renderCrop_t cropStack[MAX_RENDER_CROPS] = {};
	int32_t currentRenderCrop = 0;
	int32_t guiNestingDepth = 0;
	// The GL configuration's size, put back at the end of the frame.
	int32_t savedVidWidth = 0;
	int32_t savedVidHeight = 0;
	// Set while a screenshot redraws the screen.
	bool screenshotActive = false;
	// Pixel offset of the viewport, for the tiles of a large capture.
	int32_t viewportShift[2] = {0, 0};
	// A capture of the next frame: EndFrame reads this rectangle into the
	// buffer (RGBA) before the frame's swap, then clears both.
	const int *captureRect = nullptr;
	unsigned char *captureBuffer = nullptr;

private:
	// The end of a frame up to the swap command, common to both endings.
	void FinishFrameCommands(int *frontEndMsec, int *backEndMsec);
	// Runs the current list on this thread unless it is empty or skipped,
	// then starts a new one.
	void ExecuteCommandsInline();
	// Ends the frame reading the rectangle into rgba before the swap.
	void EndFrameRect(const int *rect, unsigned char *rgba, int *frontEndMsec, int *backEndMsec);
};

extern axRenderSystemLocal renderSystemLocal;

#endif
