// The render system interface.
#ifndef VORN3_FRAMEWORK_SERVICES_RENDERSYSTEM_H
#define VORN3_FRAMEWORK_SERVICES_RENDERSYSTEM_H

class axDrawVert;
class axMaterial;
class axVec2;
class axVec3;
class axRenderWorld;
class axVec4;
struct axGuiFont;
struct axMemInfo;
struct renderView_t;

// Virtual 2-D screen of every 2-D drawing.
constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;

// The render system: the renderer's start, stop and the frames drawn through it.
class axRenderSystem {
public:
	virtual ~axRenderSystem() = default;

	// Prepares the renderer's data without opening a window.
	virtual void Init() = 0;
	// Opens the window and the GL context.
	virtual void InitOpenGL() = 0;
	// Closes the window and the GL context; the renderer's data stay, as for
	// a server without a window.
	virtual void ShutdownOpenGL() = 0;
	virtual void Shutdown() = 0;
	virtual bool IsOpenGLRunning() const = 0;
	virtual bool IsFullScreen() const = 0;
	virtual int GetScreenWidth() const = 0;
	virtual int GetScreenHeight() const = 0;

	// A new world without a level, kept in the world list until freed.
	virtual axRenderWorld *AllocRenderWorld() = 0;
	// Frees the world and its definitions; null changes nothing.
	virtual void FreeRenderWorld(axRenderWorld *world) = 0;

	// Around a level's media requests: what the level does not use is freed
	// at the end, what it uses is loaded then.
	virtual void BeginLevelLoad() = 0;
	virtual void EndLevelLoad() = 0;
	// Loads a font's three glyph files into the record; false when one is missing.
	virtual bool RegisterFont(const char *fontName, axGuiFont &out) = 0;

	virtual void BeginFrame(int windowWidth, int windowHeight) = 0;
	// Ends the frame and presents it; the timings go out when asked for.
	virtual void EndFrame(int *frontEndMsec, int *backEndMsec) = 0;
	// Pushes a crop of the window that the following views and 2-D drawing
	// are scaled into; sizes are in the 640 x 480 virtual screen unless
	// forced. Errors on bad sizes and on a full stack.
	virtual void CropRenderSize(int width, int height, bool makePowerOfTwo = false, bool forceDimensions = false) = 0;
	// Copies the current crop's pixels into the named image.
	virtual void CaptureRenderToImage(const char *imageName) = 0;
	// Draws what is queued and writes the current crop as a TGA file.
	virtual void CaptureRenderToFile(const char *fileName, bool fixAlpha = false) = 0;
	virtual void UnCrop() = 0;
	// Ends the frame and reads the current crop into rgba (4 bytes a pixel).
	virtual void EndFrameReadback(unsigned char *rgba, int *frontEndMsec, int *backEndMsec) = 0;
	// The time in milliseconds that the frame's 2-D drawing runs at (its
	// videos and timed materials), as a scene's view gives its own: a screen
	// drawn in place of a scene runs by its caller's clock, not by the wall
	// clock that BeginFrame takes.
	virtual void SetFrameTime(int milliseconds) = 0;
	// The colour of the 2-D drawing that follows.
	virtual void SetColor(const axVec4 &rgba) = 0;
	virtual void SetColor4(float r, float g, float b, float a) = 0;
	virtual void DrawStretchPic(float x, float y, float w, float h, float s1, float t1, float s2, float t2,
		const axMaterial *material) = 0;
	// Triangles of the virtual screen; with clip, cut to the rectangle.
	virtual void DrawStretchPicVerts(const axDrawVert *verts, int numVerts, const int *indexes, int numIndexes,
		const axMaterial *material, bool clip = false, float minX = 0.0f, float minY = 0.0f,
		float maxX = SCREEN_WIDTH, float maxY = SCREEN_HEIGHT) = 0;
	virtual void DrawStretchTri(const axVec2 &p1, const axVec2 &p2, const axVec2 &p3, const axVec2 &t1,
		const axVec2 &t2, const axVec2 &t3, const axMaterial *material) = 0;
	// One 8 x 16 character of the font material (16 x 16 cells of 256 bytes).
	virtual void DrawSmallChar(int x, int y, int ch, const axMaterial *material) = 0;
	// One 16 x 16 character.
	virtual void DrawBigChar(int x, int y, int ch, const axMaterial *material) = 0;
	// Texts of 8-wide (small) or 16-wide (big) characters; without forceColor
	// the text's colour escapes change the colour.
	virtual void DrawSmallStringExt(int x, int y, const char *text, const float *color, bool forceColor,
		const axMaterial *material) = 0;
	virtual void DrawBigStringExt(int x, int y, const char *text, const float *color, bool forceColor,
		const axMaterial *material) = 0;
	// The frame's 2-D drawing so far into the render demo being recorded;
	// the 2-D drawing a played demo read, over the frame.
	virtual void WriteDemoPics() = 0;
	virtual void DrawDemoPics() = 0;
	// The point through the current view (or the last primary one): x and y
	// from -1 to 1, the depth from 0 to 1.
	virtual void GlobalToNormalizedDeviceCoordinates(const axVec3 &global, axVec3 &ndc) = 0;
	// The GL configuration's current width and height.
	virtual void GetGLSettings(int *width, int *height) = 0;
	// Adds the image and model totals to the memory report.
	virtual void PrintMemInfo(axMemInfo *info) = 0;
	// Redraws width x height pixels (in window-sized tiles), averaged over
	// blends redraws, into a TGA file: the session's screen, or the view
	// rendered in the main world when one is given.
	virtual void TakeScreenshot(int width, int height, const char *fileName, int blends,
		const renderView_t *ref = nullptr) = 0;
	// The pixels (RGBA) become the named image's contents, a cube map when
	// height is six times width; false when there is no such image.
	virtual bool UploadImage(const char *imageName, const unsigned char *data, int width, int height) = 0;
};

extern axRenderSystem *renderSystem;

// The direction the "_ambient" image's normals point to.
extern float ambientLightVector[3];

#endif
