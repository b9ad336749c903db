// A render system that only counts quads, for the GUI benchmarks.
#ifndef VORN3_BENCH_COUNTINGRENDERSYSTEM_H
#define VORN3_BENCH_COUNTINGRENDERSYSTEM_H

#include <cstdint>

#include "lib/geometry/DrawVert.h"
#include "renderer/Font.h"
#include "framework/services/RenderSystem.h"
#include "tests/support/RecordingRenderSystem.h"

// Counts the quads and nothing else, so the drawing cost is the GUI's own.
class axCountingRenderSystem : public axRecordingRenderSystem {
public:
	bool RegisterFont(const char *fontName, axGuiFont &out) override { return R_RegisterFont(fontName, out); }
	void SetColor4(float, float, float, float) override { colors++; }
	void DrawStretchPicVerts(const axDrawVert *verts, int, const int *, int, const axMaterial *, bool, float,
		float, float, float) override {
		quads++;
		sum += verts[0].xyz.x;
	}
	int64_t quads = 0;
	int64_t colors = 0;
	float sum = 0.0f;
};

// The GUI benchmarks' render system.
extern axCountingRenderSystem guiBenchCounter;

// What a plain loop hands the render system for one picture: its colour,
// then the four corners through the interface, as the drawing context
// calls it.
inline void BenchPlainQuad(const float xs[4], const float ys[4]) {
	static const int indexes[6] = {3, 0, 2, 2, 0, 1};
	axDrawVert verts[4];
	for (int v = 0; v < 4; v++) {
		verts[v] = axDrawVert();
		verts[v].xyz = axVec3(xs[v], ys[v], 0);
		verts[v].st = axVec2(xs[v] / 640.0f, ys[v] / 480.0f);
	}
	renderSystem->SetColor4(1, 1, 1, 1);
	renderSystem->DrawStretchPicVerts(verts, 4, indexes, 6, nullptr, false, 0, 0, 640, 480);
}

#endif
