// The render system's one implementation and its global instance.
#ifndef VORN3_RENDERER_FRONTEND_RENDERSYSTEMLOCAL_H
#define VORN3_RENDERER_FRONTEND_RENDERSYSTEMLOCAL_H

#include <cstdint>

#include "lib/core/List.h"
#include "renderer/Font.h"
#include "framework/services/RenderSystem.h"
#include "renderer/RenderWorld.h"
#include "renderer/ViewDef.h"
#include "renderer/frontend/RenderCrop.h"

class axCinematic;
class axGuiModel;
class axImage;
class axRenderWorldLocal;

// The render system: start and stop (RenderSystem.cpp) and the frame cycle
// with its crops and captures (frontend/RenderSystemFrame.cpp). Frame and
// crop operations do nothing while the GL context is down.
class axRenderSystemLocal : public axRenderSystem {
public:
	axRenderSystemLocal() { ResetState(); }
	~axRenderSystemLocal() override;

	void Init() override;
	void InitOpenGL() override;
	void ShutdownOpenGL() override;
	void Shutdown() override;
	bool IsOpenGLRunning() const override;
	bool IsFullScreen() const override;
	int GetScreenWidth() const override;
	int GetScreenHeight() const override;
	axRenderWorld *AllocRenderWorld() override;
	void FreeRenderWorld(axRenderWorld *world) override;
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
	void SetFrameTime(int milliseconds) override;
	// 2-D drawing goes into guiDrawModel (gui/RenderSystemDraw2D.cpp); without
	// GL it draws nothing.
	void SetColor(const axVec4 &rgba) override;
	void SetColor4(float r, float g, float b, float a) override;
	void DrawStretchPic(float x, float y, float w, float h, float s1, float t1, float s2, float t2,
		const axMaterial *material) override;
	void DrawStretchPicVerts(const axDrawVert *verts, int numVerts, const int *indexes, int numIndexes,
		const axMaterial *material, bool clip, float minX, float minY, float maxX, float maxY) override;
	void DrawStretchTri(const axVec2 &p1, const axVec2 &p2, const axVec2 &p3, const axVec2 &t1, const axVec2 &t2,
		const axVec2 &t3, const axMaterial *material) override;
	void DrawSmallChar(int x, int y, int ch, const axMaterial *material) override;
	void DrawBigChar(int x, int y, int ch, const axMaterial *material) override;
	void DrawSmallStringExt(int x, int y, const char *text, const float *color, bool forceColor,
		const axMaterial *material) override;
	void DrawBigStringExt(int x, int y, const char *text, const float *color, bool forceColor,
		const axMaterial *material) override;
	void WriteDemoPics() override;
	void DrawDemoPics() override;
	// view/RenderSystemView.cpp.
	void GlobalToNormalizedDeviceCoordinates(const axVec3 &global, axVec3 &ndc) override;
	void GetGLSettings(int *width, int *height) override;
	void PrintMemInfo(axMemInfo *info) override;
	// backend/ScreenShot.cpp.
	void TakeScreenshot(int width, int height, const char *fileName, int blends, const renderView_t *ref) override;
	bool UploadImage(const char *imageName, const unsigned char *data, int width, int height) override;

	// Back to the empty state of program start: no back end chosen, no
	// worlds, views, counters or GUI models.
	void ResetState();

	// What 2-D drawing collects, and what demo playback fills; made by Init.
	axGuiModel *guiDrawModel = nullptr;
	axGuiModel *demoGuiDrawModel = nullptr;

	const renderCrop_t &CurrentCrop() const { return cropStack[currentRenderCrop]; }

	// Incremented by every BeginFrame; sent with each set-buffer command.
	int32_t frameNumber = 0;
	// 1 after Init, then one more per view rendered and per vid_restart: the
	// front end's stamp.
	int32_t viewNumber = 0;
	// The time of the frame's 2-D drawing: the wall clock at BeginFrame, then
	// the time of the last scene or of SetFrameTime.
	float frameTimeSeconds = 0.0f;
	// Replaces the window size given to BeginFrame while its width is set.
	int32_t forcedViewSize[2] = {0, 0};
	// Reset at the start of every view: the draw-surface sort tie-break.
	float sortBias = 0.0f;
	// Every world AllocRenderWorld made, and the world of the last primary
	// view (null once freed).
	axList<axRenderWorldLocal *> worldList;
	axRenderWorldLocal *mainWorld = nullptr;
	// The last primary view: its parameters and its definition.
	renderView_t primaryViewParameters = {};
	viewDef_t *primaryView = nullptr;
	// r_lockSurfaces: the last view rendered unlocked, whose surfaces a
	// locked scene keeps drawing, and the real camera's view beside it.
	viewDef_t unlockedView = {};
	viewDef_t lockedCameraView = {};
	// "_default": what new GUI batches and surfaces without a material
	// draw with.
	const axMaterial *fallbackMaterial = nullptr;
	// What testImage and testVideo show over the frame, and the video's
	// start in seconds.
	axImage *testImageRef = nullptr;
	axCinematic *testVideoRef = nullptr;
	float testVideoStartTime = 0.0f;
	// The view the front end is processing; null between views.
	viewDef_t *currentView = nullptr;
	// Cleared, with an identity model matrix from Init on.
	visibleEntity_t identityViewEntity = {};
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
	// The 2-D drawing so far as a full-screen view beneath what follows.
	void EmitGuiModel();
	// The end of a frame up to the swap command, common to both endings.
	void FinishFrameCommands(int *frontEndMsec);
	// Runs the current list on this thread unless it is empty or skipped,
	// then starts a new one; the back end's milliseconds on it.
	int ExecuteCommandsInline();
	// Ends the frame reading the rectangle into rgba before the swap.
	void EndFrameRect(const int *rect, unsigned char *rgba, int *frontEndMsec, int *backEndMsec);
};

extern axRenderSystemLocal renderSystemLocal;

#endif
