// A high-polygon model's surfaces combined into one, so that both bakers
// trace or draw a single surface.
#include <cstring>

#include "framework/decl/DeclManager.h"
#include "framework/services/ModelManager.h"
#include "renderer/models/Model.h"
#include "renderer/trisurf/TriSurf.h"
#include "tools/renderbump/RenderBump.h"

// Appends the vertices and indexes of each surface with geometry to one mesh sized by a first
// counting pass. The source model is freed only at the end, because its geometry is read
// throughout, and the caller must go on with the returned model.
axRenderModel *CombineModelSurfaces(axRenderModel *model) {
	int numVerts = 0;
	int numIndexes = 0;
	for (int i = 0; i < model->NumSurfaces(); i++) {
		const srfTriangles_t *tri = model->Surface(i)->geometry;
		if (tri) {
			numVerts += tri->numVerts;
			numIndexes += tri->numIndexes;
		}
	}
	srfTriangles_t *combined = R_AllocStaticTriSurf();
	R_AllocStaticTriSurfVerts(combined, numVerts);
	R_AllocStaticTriSurfIndexes(combined, numIndexes);
	combined->bounds.Clear();
	for (int i = 0; i < model->NumSurfaces(); i++) {
		const srfTriangles_t *tri = model->Surface(i)->geometry;
		if (!tri) {
			continue;
		}
		for (int k = 0; k < tri->numIndexes; k++) {
			// Indexes are raised by the vertices already copied: after a first surface of 24
			// vertices, index 5 of the second becomes 29. So numVerts may only grow after this
			// loop.
			combined->indexes[combined->numIndexes + k] = tri->indexes[k] + combined->numVerts;
		}
		if (tri->numVerts > 0) {
			std::memcpy(combined->verts + combined->numVerts, tri->verts, tri->numVerts * sizeof(axDrawVert));
		}
		combined->numIndexes += tri->numIndexes;
		combined->numVerts += tri->numVerts;
		combined->bounds.AddBounds(tri->bounds);
	}
	axRenderModel *result = renderModelManager->AllocModel();
	result->AddSurface({0, declManager->FindMaterial("_default"), combined});
	renderModelManager->FreeModel(model);
	return result;
}
