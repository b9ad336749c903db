// A collision model converted from a render model's surfaces.
#include <cstring>
#include <cstdlib>
#include <new>

#include "collision/CollisionModelManagerLocal.h"
#include "framework/Common.h"
#include "framework/services/ModelManager.h"
#include "renderer/models/Model.h"
#include "renderer/trisurf/TriSurf.h"

// Model file kinds a collision model is converted from.
static const char *const cm_renderModelExtensions[] = { "ase", "lwo", "ma",	  "md5meshs", "obj", "dae",
														"psk", "iqm", "smd", "gltf",	 "glb" };

// Compares what follows the last dot, ignoring case, so "crate.LWO" passes as "lwo". A name
// without a dot is refused.
static bool CM_HasRenderModelExtension(const char *fileName) {
	const char *dot = std::strrchr(fileName, '.');
	if (!dot) {
		return false;
	}
	for (const char *extension : cm_renderModelExtensions) {
		if (axStr::CompareNoCase(dot + 1, extension) == 0) {
			return true;
		}
	}
	return false;
}

// Both the counting pass and the pass that adds triangles ask this, so the arrays are sized for
// exactly the surfaces that get converted; a change here reaches both.
static bool CM_SurfaceTakesPart(const modelSurface_t *surface, bool collisionHull) {
	if (!surface->material || !surface->geometry) {
		return false;
	}
	// The mask drops bits 20 and 21: a material whose contents hold nothing but those two gives no
	// polygons.
	if (!(CM_MaterialContents(surface->material) & 0xffcfffff)) {
		return false;
	}
	// Once one surface has a collision hull material, the surfaces without one are left out.
	return !collisionHull || CM_MaterialIsCollisionHull(surface->material);
}

cmModel_t *axCollisionModelManagerLocal::ModelFromRenderModel(const char *fileName) {
	// The extension is tested first, so other names never reach the model manager. Null is
	// returned before a model is made.
	if (!CM_HasRenderModelExtension(fileName) || !renderModelManager->CheckModel(fileName)) {
		return nullptr;
	}
	const axRenderModel *renderModel = renderModelManager->FindModel(fileName);
	cmModel_t *model = NewModel();
	model->name = fileName;
	model->node = NewNode(model, 8);
	// The tree starts as a single leaf; BuildNodeTree is given it once the triangles are in.
	model->node->planeType = -1;
	model->numVertices = model->numEdges = 0;
	const axBounds hashBounds = renderModel->Bounds();

	bool collisionHull = false;
	for (int i = 0; i < renderModel->NumSurfaces(); i++) {
		const modelSurface_t *surface = renderModel->Surface(i);
		if (surface->material && CM_MaterialIsCollisionHull(surface->material)) {
			collisionHull = true;
		}
	}
	// Upper limits that count no sharing: a surface of 12 triangles has 36 indexes and gets room
	// for 36 edges.
	int maxVertices = 0;
	int maxEdges = 0;
	for (int i = 0; i < renderModel->NumSurfaces(); i++) {
		const modelSurface_t *surface = renderModel->Surface(i);
		if (CM_SurfaceTakesPart(surface, collisionHull)) {
			maxVertices += surface->geometry->numVerts;
			maxEdges += surface->geometry->numIndexes;
		}
	}
	// At least one of each, as calloc may return null for a size of zero, which the check below
	// would take for lack of memory.
	model->maxVertices = maxVertices > 0 ? maxVertices : 1;
	model->maxEdges = maxEdges > 0 ? maxEdges : 1;
	// Zeroed memory leaves every sideSet empty, so no cached side counts as valid yet.
	model->vertices = static_cast<cmVertex_t *>(std::calloc(model->maxVertices, sizeof(cmVertex_t)));
	model->edges = static_cast<cmEdge_t *>(std::calloc(model->maxEdges, sizeof(cmEdge_t)));
	if (!model->vertices || !model->edges) {
		throw std::bad_alloc();
	}
	BeginBuildState();
	build->vertexHash.ResizeIndex(model->maxVertices);
	build->edgeHash.ResizeIndex(model->maxEdges);
	ResetVertexEdgeHash(hashBounds);
	axFixedWinding w;
	for (int i = 0; i < renderModel->NumSurfaces(); i++) {
		const modelSurface_t *surface = renderModel->Surface(i);
		if (!CM_SurfaceTakesPart(surface, collisionHull)) {
			continue;
		}
		const srfTriangles_t *tri = surface->geometry;
		// One or two indexes left over at the end are ignored: 7 indexes give triangles at 0 and
		// 3.
		for (int j = 0; j + 2 < tri->numIndexes; j += 3) {
			// Taken backwards, so indexes 0, 1, 2 become the winding 2, 1, 0. That turns the
			// winding's normal round, and the negation after GetPlane turns it back; change both
			// or neither.
			const int a = tri->indexes[j + 2];
			const int b = tri->indexes[j + 1];
			const int c = tri->indexes[j];
			// Indexes come from a model file: a bad one drops its triangle.
			if (a < 0 || b < 0 || c < 0 || a >= tri->numVerts || b >= tri->numVerts || c >= tri->numVerts) {
				continue;
			}
			w.Clear();
			w.AddPoint(tri->verts[a].xyz);
			w.AddPoint(tri->verts[b].xyz);
			w.AddPoint(tri->verts[c].xyz);
			axPlane plane;
			w.GetPlane(plane);
			plane = -plane;
			PolygonFromWinding(model, &w, plane, surface->material, 1);
		}
	}
	model->node = BuildNodeTree(model, model->node);
	model->isConvex = false;
	FinalizeModel(model);
	EndBuildState();
	axLib::common->Printf("loaded collision model %s\n", model->name.Text());
	return model;
}
