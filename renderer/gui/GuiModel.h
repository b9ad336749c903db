// The GUI model that batches 2-D drawing into textured triangles.
#ifndef VORN3_RENDERER_GUI_GUIMODEL_H
#define VORN3_RENDERER_GUI_GUIMODEL_H

#include <cstdint>

#include "lib/core/List.h"
#include "lib/geometry/DrawVert.h"
#include "lib/math/Vector.h"

class axDemoFile;
class axMaterial;

// One run of triangles drawn with one material and colour. Index values are
// relative to firstVert.
struct guiDrawBatch_t {
	const axMaterial *material;
	float color[4];
	int32_t firstVert;
	int32_t numVerts;
	int32_t firstIndex;
	int32_t numIndexes;
};

// Collects the 2-D drawing of the 640 x 480 virtual screen as textured
// triangles, batched by material and colour. Drawing is ignored while the GL
// context is down.
class axGuiModel {
public:
	axGuiModel();

	// Empties the model and starts a batch, so there always is a current one.
	void Clear();
	// Starts a batch at the ends of the vertices and indexes with the
	// previous batch's material and colour.
	void AdvanceSurf();
	void SetColor(float r, float g, float b, float a);
	// A rectangle, clipped to the virtual screen with its texture
	// coordinates moved along.
	void DrawStretchPic(float x, float y, float w, float h, float s1, float t1, float s2, float t2,
		const axMaterial *material);
	// Triangles as given; with clip, each is clipped to the rectangle.
	void DrawStretchPicVerts(const axDrawVert *verts, int numVerts, const int32_t *indexes, int numIndexes,
		const axMaterial *material, bool clip, float minX, float minY, float maxX, float maxY);
	void DrawStretchTri(const axVec2 &p1, const axVec2 &p2, const axVec2 &p3, const axVec2 &t1, const axVec2 &t2,
		const axVec2 &t3, const axMaterial *material);

	// Queues the batches as a view of the whole 640 x 480 virtual screen in
	// the current crop; nothing when nothing was drawn.
	void EmitFullScreen();
	// Adds the batches to the current view, placed by the model matrix.
	void EmitToCurrentView(const float modelMatrix[16], bool weaponDepth);

	// The model's vertices, indexes and batches; materials go by name.
	void WriteToDemo(axDemoFile *demo) const;
	// Reads what WriteToDemo wrote. Counts, ranges and indexes are checked:
	// a bad model is dropped, the model left empty, with an Error naming
	// the demo. The current batch stays as it was.
	void ReadFromDemo(axDemoFile *demo);

	const axList<guiDrawBatch_t> &Batches() const { return batches; }
	const axList<int32_t> &Indexes() const { return indexes; }
	const axList<axDrawVert> &Verts() const { return verts; }

private:
	guiDrawBatch_t *currentBatch;
	axList<guiDrawBatch_t> batches;
	axList<int32_t> indexes;
	axList<axDrawVert> verts;

	void SetMaterial(const axMaterial *material);
	// One batch as a draw surface of the current view.
	void EmitSurface(const guiDrawBatch_t &batch, const float modelMatrix[16], const float modelViewMatrix[16],
		bool weaponDepth);
	// Appends a vertex of the virtual screen: z 0, facing the viewer.
	void AppendVert(float x, float y, float s, float t);
	// Past their first step the lists grow by half, so that a GUI of many
	// windows fills them in linear time.
	void AppendIndex(int32_t index);
	static constexpr int LIST_STEP = 1000;
};

// Makes the render system's GUI and demo GUI models, each cleared; and
// deletes them.
void R_InitGuiModels();
void R_ShutdownGuiModels();

#endif
