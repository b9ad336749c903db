// axGuiRenderSystem: the recording renderer keeping every quad of the 2-D drawing.
#ifndef VORN3_TESTS_SUPPORT_GUIRENDERSYSTEM_H
#define VORN3_TESTS_SUPPORT_GUIRENDERSYSTEM_H

#include <vector>

#include "lib/geometry/DrawVert.h"
#include "renderer/Font.h"
#include "tests/support/RecordingRenderSystem.h"

// One DrawStretchPicVerts call: its four corners, the colour set before it,
// the material and whether it asked to be clipped.
struct recordedQuad_t {
	axDrawVert verts[4];
	int numVerts;
	int numIndexes;
	axVec4 color;
	const axMaterial *material;
	bool clip;
	float minX, minY, maxX, maxY;
	float X() const { return verts[0].xyz.x; }
	float Y() const { return verts[0].xyz.y; }
	float W() const { return verts[1].xyz.x - verts[0].xyz.x; }
	float H() const { return verts[3].xyz.y - verts[0].xyz.y; }
};

// The recording renderer with a screen of a chosen size, fonts read from the
// file system and every quad of the 2-D drawing kept.
class axGuiRenderSystem : public axRecordingRenderSystem {
public:
	int GetScreenWidth() const override { return width; }
	int GetScreenHeight() const override { return height; }
	bool RegisterFont(const char *fontName, axGuiFont &out) override { return R_RegisterFont(fontName, out); }
	void SetColor4(float r, float g, float b, float a) override {
		color = axVec4(r, g, b, a);
		axRecordingRenderSystem::SetColor4(r, g, b, a);
	}
	void DrawStretchPicVerts(const axDrawVert *verts, int numVerts, const int *indexes, int numIndexes,
		const axMaterial *material, bool clip, float minX, float minY, float maxX, float maxY) override {
		axRecordingRenderSystem::DrawStretchPicVerts(verts, numVerts, indexes, numIndexes, material, clip, minX,
			minY, maxX, maxY);
		recordedQuad_t quad{};
		for (int i = 0; i < numVerts && i < 4; i++) {
			quad.verts[i] = verts[i];
		}
		quad.numVerts = numVerts;
		quad.numIndexes = numIndexes;
		quad.color = color;
		quad.material = material;
		quad.clip = clip;
		quad.minX = minX;
		quad.minY = minY;
		quad.maxX = maxX;
		quad.maxY = maxY;
		quads.push_back(quad);
	}
	void Clear() {
		calls.clear();
		quads.clear();
	}

	int width = 640;
	int height = 480;
	axVec4 color = axVec4(1, 1, 1, 1);
	std::vector<recordedQuad_t> quads;
};

#endif
