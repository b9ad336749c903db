// The GUI model's batches: pictures and triangles of the virtual screen
// clipped and appended to the current material and colour run.
#include "renderer/gui/GuiModel.h"

#include <cstring>

#include "lib/geometry/Winding.h"
#include "lib/math/Plane.h"
#include "renderer/GLConfig.h"
#include "renderer/material/Material.h"
#include "framework/services/RenderSystem.h"
#include "renderer/frontend/RenderSystemLocal.h"

namespace {

// Clip epsilon of DrawStretchPicVerts' rectangle.
constexpr float GUI_CLIP_EPSILON = 0.1f;

}  // namespace

// currentBatch stays null until Clear, and the drawing methods dereference it, so a new model must
// be cleared before use.
axGuiModel::axGuiModel() : currentBatch(nullptr), batches(16), indexes(LIST_STEP), verts(LIST_STEP) {}

void axGuiModel::Clear() {
	batches.SetNum(0);
	indexes.SetNum(0);
	verts.SetNum(0);
	// Set to null before AdvanceSurf, so the new batch takes the fallback material and white
	// instead of reading a batch already removed.
	currentBatch = nullptr;
	AdvanceSurf();
}

void axGuiModel::AdvanceSurf() {
	// Built as a local copy because Append may move the array; currentBatch points into it and is
	// taken afresh afterwards.
	guiDrawBatch_t batch;
	if (currentBatch) {
		batch.material = currentBatch->material;
		std::memcpy(batch.color, currentBatch->color, sizeof(batch.color));
	} else {
		batch.material = renderSystemLocal.fallbackMaterial;
		batch.color[0] = batch.color[1] = batch.color[2] = batch.color[3] = 1.0f;
	}
	batch.firstVert = verts.Num();
	batch.numVerts = 0;
	batch.firstIndex = indexes.Num();
	batch.numIndexes = 0;
	currentBatch = &batches[batches.Append(batch)];
}

void axGuiModel::SetColor(float r, float g, float b, float a) {
	if (!glConfig.isInitialized) {
		return;
	}
	const float *c = currentBatch->color;
	if (c[0] == r && c[1] == g && c[2] == b && c[3] == a) {
		return;
	}
	// A batch with no vertices yet is recoloured in place, so changing the colour several times in
	// a row leaves no empty batches behind.
	if (currentBatch->numVerts) {
		AdvanceSurf();
	}
	currentBatch->color[0] = r;
	currentBatch->color[1] = g;
	currentBatch->color[2] = b;
	currentBatch->color[3] = a;
}

void axGuiModel::SetMaterial(const axMaterial *material) {
	if (material == currentBatch->material) {
		return;
	}
	// As with colour, a new batch starts only if the current one already has vertices.
	if (currentBatch->numVerts) {
		AdvanceSurf();
	}
	const_cast<axMaterial *>(material)->EnsureNotPurged();
	currentBatch->material = material;
}

// Counts the vertex in the current batch. AppendIndex does not count, so its callers must raise
// numIndexes themselves.
void axGuiModel::AppendVert(float x, float y, float s, float t) {
	axDrawVert v;
	// Fields not set below stay zero.
	std::memset(static_cast<void *>(&v), 0, sizeof(v));
	v.xyz.Set(x, y, 0.0f);
	v.st.Set(s, t);
	v.normal.Set(0.0f, 0.0f, 1.0f);
	v.tangents[0].Set(1.0f, 0.0f, 0.0f);
	v.tangents[1].Set(0.0f, 1.0f, 0.0f);
	axGrowForAppend(verts, LIST_STEP);
	verts.Append(v);
	currentBatch->numVerts++;
}

void axGuiModel::AppendIndex(int32_t index) {
	axGrowForAppend(indexes, LIST_STEP);
	indexes.Append(index);
}

void axGuiModel::DrawStretchPic(float x, float y, float w, float h, float s1, float t1, float s2, float t2,
	const axMaterial *material) {
	if (!glConfig.isInitialized || !material) {
		return;
	}
	// The texture coordinate moves by the share of the width cut off, so it must be worked out
	// before w shrinks. With x -10, w 40 and s from 0 to 1, s1 becomes 0.25 and w 30.
	if (x < 0.0f) {
		s1 += (s2 - s1) * -x / w;
		w += x;
		x = 0.0f;
	}
	if (y < 0.0f) {
		t1 += (t2 - t1) * -y / h;
		h += y;
		y = 0.0f;
	}
	// At x 620 and w 40, half lies beyond 640: s2 goes from 1 to 0.5 and w becomes 20.
	if (x + w > SCREEN_WIDTH) {
		s2 -= (s2 - s1) * (x + w - SCREEN_WIDTH) / w;
		w = SCREEN_WIDTH - x;
	}
	if (y + h > SCREEN_HEIGHT) {
		t2 -= (t2 - t1) * (y + h - SCREEN_HEIGHT) / h;
		h = SCREEN_HEIGHT - y;
	}
	// A rectangle wholly off the screen ends up here with a negative size: x -50 and w 40 leave w
	// -10. It is dropped before the material can change.
	if (w <= 0.0f || h <= 0.0f) {
		return;
	}
	SetMaterial(material);

	// Taken after SetMaterial, which may start a batch and so move firstVert.
	const int32_t first = verts.Num() - currentBatch->firstVert;
	AppendVert(x, y, s1, t1);
	AppendVert(x + w, y, s2, t1);
	AppendVert(x + w, y + h, s2, t2);
	AppendVert(x, y + h, s1, t2);
	// The corners run from the top left through the top right; the two triangles share the
	// diagonal from 0 to 2.
	static const int32_t quad[6] = { 3, 0, 2, 2, 0, 1 };
	for (int32_t index : quad) {
		AppendIndex(first + index);
	}
	currentBatch->numIndexes += 6;
}

void axGuiModel::DrawStretchPicVerts(const axDrawVert *dverts, int numVerts, const int32_t *dindexes,
	int numIndexes, const axMaterial *material, bool clip, float minX, float minY, float maxX, float maxY) {
	if (!glConfig.isInitialized || !dverts || numVerts <= 0 || !dindexes || numIndexes <= 0 || !material) {
		return;
	}
	SetMaterial(material);

	// Vertices are copied whole, with their own normals and other fields, and the indexes are only
	// shifted, so the caller must keep them within numVerts.
	if (!clip) {
		const int32_t offset = verts.Num() - currentBatch->firstVert;
		for (int i = 0; i < numVerts; i++) {
			axGrowForAppend(verts, LIST_STEP);
			verts.Append(dverts[i]);
		}
		for (int i = 0; i < numIndexes; i++) {
			AppendIndex(dindexes[i] + offset);
		}
		currentBatch->numVerts += numVerts;
		currentBatch->numIndexes += numIndexes;
		return;
	}

	// The planes face inward: with minX 100, x 130 lies 30 inside and x 90 lies 10 outside.
	const axPlane edges[4] = {
		axPlane(1.0f, 0.0f, 0.0f, -minX),
		axPlane(-1.0f, 0.0f, 0.0f, maxX),
		axPlane(0.0f, 1.0f, 0.0f, -minY),
		axPlane(0.0f, -1.0f, 0.0f, maxY),
	};
	// One or two indexes left over at the end are ignored.
	for (int i = 0; i + 2 < numIndexes; i += 3) {
		axWinding polygon;
		bool outside = false;
		for (int j = 0; j < 3; j++) {
			const int32_t index = dindexes[i + j];
			// An index out of range empties the polygon, so the point count below skips this
			// triangle alone and the others are still drawn.
			if (index < 0 || index >= numVerts) {
				outside = false;
				polygon.SetNumPoints(0);
				break;
			}
			const axDrawVert &v = dverts[index];
			polygon.AddPoint(axVec5(v.xyz.x, v.xyz.y, 0.0f, v.st.x, v.st.y));
			if (v.xyz.x < minX || v.xyz.x > maxX || v.xyz.y < minY || v.xyz.y > maxY) {
				outside = true;
			}
		}
		// Triangles wholly inside skip the clipping.
		if (outside) {
			for (const axPlane &edge : edges) {
				if (!polygon.ClipInPlace(edge, GUI_CLIP_EPSILON, false)) {
					break;
				}
			}
		}
		const int n = polygon.GetNumPoints();
		if (n < 3) {
			continue;
		}
		const int32_t first = verts.Num() - currentBatch->firstVert;
		// Only position and texture coordinates pass through the polygon; AppendVert sets the rest
		// anew.
		for (int j = 0; j < n; j++) {
			AppendVert(polygon[j].x, polygon[j].y, polygon[j].s, polygon[j].t);
		}
		// A fan around the first point: 5 points give 0 1 2, 0 2 3 and 0 3 4, so 9 indexes.
		for (int j = 2; j < n; j++) {
			AppendIndex(first);
			AppendIndex(first + j - 1);
			AppendIndex(first + j);
			currentBatch->numIndexes += 3;
		}
	}
}

void axGuiModel::DrawStretchTri(const axVec2 &p1, const axVec2 &p2, const axVec2 &p3, const axVec2 &t1,
	const axVec2 &t2, const axVec2 &t3, const axMaterial *material) {
	if (!glConfig.isInitialized || !material) {
		return;
	}
	SetMaterial(material);
	const int32_t first = verts.Num() - currentBatch->firstVert;
	AppendVert(p1.x, p1.y, t1.x, t1.y);
	AppendVert(p2.x, p2.y, t2.x, t2.y);
	AppendVert(p3.x, p3.y, t3.x, t3.y);
	// The order 1, 0, 2 reverses the winding in which the points were given.
	AppendIndex(first + 1);
	AppendIndex(first + 0);
	AppendIndex(first + 2);
	currentBatch->numIndexes += 3;
}

void R_InitGuiModels() {
	// Deletes models from an earlier call, which would otherwise leak.
	R_ShutdownGuiModels();
	renderSystemLocal.guiDrawModel = new axGuiModel;
	// The first batch takes fallbackMaterial as it is at this moment.
	renderSystemLocal.guiDrawModel->Clear();
	renderSystemLocal.demoGuiDrawModel = new axGuiModel;
	renderSystemLocal.demoGuiDrawModel->Clear();
}

// The pointers are set to null so that a repeated call deletes nothing twice.
void R_ShutdownGuiModels() {
	delete renderSystemLocal.guiDrawModel;
	renderSystemLocal.guiDrawModel = nullptr;
	delete renderSystemLocal.demoGuiDrawModel;
	renderSystemLocal.demoGuiDrawModel = nullptr;
}
