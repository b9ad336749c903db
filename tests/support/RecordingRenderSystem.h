// axRecordingRenderSystem: a renderer that keeps every 2-D drawing call as a line of text.
#ifndef VORN3_TESTS_SUPPORT_RECORDINGRENDERSYSTEM_H
#define VORN3_TESTS_SUPPORT_RECORDINGRENDERSYSTEM_H

#include <string>
#include <vector>

#include "lib/core/Str.h"
#include "lib/math/Vector.h"
#include "framework/services/RenderSystem.h"
#include "renderer/RenderWorld.h"

// A renderer that keeps every 2-D drawing call as a line of text:
// "time milliseconds", "color r g b a", "pic x y w h s1 t1 s2 t2",
// "verts numVerts numIndexes", "tri x1 y1 x2 y2 x3 y3", "char x y c",
// "bigchar x y c", "small x y text" and "big x y text" (numbers with up to
// two decimals, forced colours marked " forced"). Frames are counted.
class axRecordingRenderSystem : public axRenderSystem {
public:
	void Init() override {}
	void InitOpenGL() override {}
	void ShutdownOpenGL() override {}
	void Shutdown() override {}
	bool IsOpenGLRunning() const override { return false; }
	bool IsFullScreen() const override { return false; }
	int GetScreenWidth() const override { return SCREEN_WIDTH; }
	int GetScreenHeight() const override { return SCREEN_HEIGHT; }
	axRenderWorld *AllocRenderWorld() override { return nullptr; }
	void FreeRenderWorld(axRenderWorld *world) override { delete world; }
	void BeginLevelLoad() override {}
	void EndLevelLoad() override {}
	// No font files are read here.
	bool RegisterFont(const char *, axGuiFont &) override { return false; }
	void BeginFrame(int, int) override { frames++; }
	void EndFrame(int *, int *) override {}
	void CropRenderSize(int, int, bool, bool) override {}
	void CaptureRenderToImage(const char *) override {}
	void CaptureRenderToFile(const char *, bool) override {}
	void UnCrop() override {}
	void EndFrameReadback(unsigned char *, int *, int *) override {}
	void SetFrameTime(int milliseconds) override { calls.push_back(axStr::FormatRotating("time %d", milliseconds)); }
	void SetColor(const axVec4 &c) override { SetColor4(c.x, c.y, c.z, c.w); }
	void SetColor4(float r, float g, float b, float a) override {
		calls.push_back(axStr::FormatRotating("color %g %g %g %g", r, g, b, a));
	}
	void DrawStretchPic(float x, float y, float w, float h, float s1, float t1, float s2, float t2,
		const axMaterial *) override {
		calls.push_back(axStr::FormatRotating("pic %g %g %g %g %g %g %g %g", x, y, w, h, s1, t1, s2, t2));
	}
	void DrawStretchPicVerts(const axDrawVert *, int numVerts, const int *, int numIndexes, const axMaterial *, bool,
		float, float, float, float) override {
		calls.push_back(axStr::FormatRotating("verts %d %d", numVerts, numIndexes));
	}
	void DrawStretchTri(const axVec2 &p1, const axVec2 &p2, const axVec2 &p3, const axVec2 &, const axVec2 &,
		const axVec2 &, const axMaterial *) override {
		calls.push_back(axStr::FormatRotating("tri %g %g %g %g %g %g", p1.x, p1.y, p2.x, p2.y, p3.x, p3.y));
	}
	void DrawSmallChar(int x, int y, int ch, const axMaterial *) override {
		calls.push_back(axStr::FormatRotating("char %d %d %c", x, y, ch));
	}
	void DrawBigChar(int x, int y, int ch, const axMaterial *) override {
		calls.push_back(axStr::FormatRotating("bigchar %d %d %c", x, y, ch));
	}
	void DrawSmallStringExt(int x, int y, const char *text, const float *, bool forceColor,
		const axMaterial *) override {
		calls.push_back(axStr::FormatRotating("small %d %d %s%s", x, y, text, forceColor ? " forced" : ""));
	}
	void DrawBigStringExt(int x, int y, const char *text, const float *, bool forceColor, const axMaterial *) override {
		calls.push_back(axStr::FormatRotating("big %d %d %s%s", x, y, text, forceColor ? " forced" : ""));
	}
	void WriteDemoPics() override { calls.push_back("writeDemoPics"); }
	void DrawDemoPics() override { calls.push_back("drawDemoPics"); }
	void GlobalToNormalizedDeviceCoordinates(const axVec3 &, axVec3 &ndc) override { ndc.Zero(); }
	void GetGLSettings(int *width, int *height) override { *width = *height = 0; }
	void PrintMemInfo(axMemInfo *) override {}
	void TakeScreenshot(int, int, const char *, int, const renderView_t *) override {}
	bool UploadImage(const char *, const unsigned char *, int, int) override { return false; }

	// The calls that begin with the prefix.
	std::vector<std::string> Calls(const std::string &prefix) const {
		std::vector<std::string> found;
		for (const std::string &call : calls) {
			if (call.compare(0, prefix.size(), prefix) == 0) {
				found.push_back(call);
			}
		}
		return found;
	}

	std::vector<std::string> calls;
	int frames = 0;
};

#endif
