// Static models the scene tests build by hand from triangles with their materials.
#ifndef VORN3_TESTS_RENDERER_SCENE_SCENEMODELS_H
#define VORN3_TESTS_RENDERER_SCENE_SCENEMODELS_H

#include <cstring>
#include <vector>

#include "framework/decl/DeclManager.h"
#include "lib/math/Vector.h"
#include "framework/services/ModelManager.h"
#include "renderer/RenderParms.h"
#include "renderer/models/ModelStatic.h"
#include "renderer/trisurf/TriSurf.h"

// Static models the scene cases build by hand: surfaces of triangles with
// texture coordinates, each with its material.
struct sceneVertex_t {
	axVec3 xyz;
	float s, t;
};

struct sceneSurface_t {
	const char *material;
	std::vector<sceneVertex_t> verts;
	// Three a triangle; every vertex in order when empty.
	std::vector<int> indexes;
};

inline srfTriangles_t *SceneTriangles(const axRenderModel *model, const sceneSurface_t &surface) {
	const int numIndexes = surface.indexes.empty() ? static_cast<int>(surface.verts.size())
												   : static_cast<int>(surface.indexes.size());
	srfTriangles_t *tri = model->AllocSurfaceTriangles(static_cast<int>(surface.verts.size()), numIndexes);
	for (size_t i = 0; i < surface.verts.size(); i++) {
		axDrawVert &v = tri->verts[i];
		std::memset(static_cast<void *>(&v), 0, sizeof(v));
		v.xyz = surface.verts[i].xyz;
		v.st[0] = surface.verts[i].s;
		v.st[1] = surface.verts[i].t;
		v.normal.Set(0.0f, 0.0f, 1.0f);
	}
	for (int i = 0; i < numIndexes; i++) {
		tri->indexes[i] = surface.indexes.empty() ? i : surface.indexes[static_cast<size_t>(i)];
	}
	tri->numVerts = static_cast<int>(surface.verts.size());
	tri->numIndexes = numIndexes;
	R_BoundTriSurf(tri);
	return tri;
}

// A model of the surfaces, numbered in order; the model manager owns it.
inline axRenderModel *SceneModel(const char *name, const std::vector<sceneSurface_t> &surfaces) {
	axRenderModel *model = renderModelManager->AllocModel();
	model->InitEmpty(name);
	for (size_t i = 0; i < surfaces.size(); i++) {
		model->AddSurface({static_cast<int>(i), declManager->FindMaterial(surfaces[i].material),
			SceneTriangles(model, surfaces[i])});
	}
	renderModelManager->AddModel(model);
	return model;
}

// A square of side 2 x half about the point in the plane x = point.x,
// facing +x, with st 0 to 1 (s along y, t along -z).
inline sceneSurface_t SceneWall(const char *material, const axVec3 &centre, float half) {
	const axVec3 c = centre;
	return {material,
		{{c + axVec3(0, -half, half), 0, 0}, {c + axVec3(0, half, half), 1, 0}, {c + axVec3(0, half, -half), 1, 1},
			{c + axVec3(0, -half, -half), 0, 1}},
		{0, 1, 2, 0, 2, 3}};
}

// A square of side 2 x half about the point in the plane z = point.z,
// facing +z, with st 0 to 1 (s along x, t along y).
inline sceneSurface_t SceneFloor(const char *material, const axVec3 &centre, float half) {
	const axVec3 c = centre;
	return {material,
		{{c + axVec3(-half, -half, 0), 0, 0}, {c + axVec3(-half, half, 0), 0, 1}, {c + axVec3(half, half, 0), 1, 1},
			{c + axVec3(half, -half, 0), 1, 0}},
		{0, 1, 2, 0, 2, 3}};
}

inline renderEntity_t SceneEntity(axRenderModel *model, const axVec3 &origin) {
	renderEntity_t ent;
	std::memset(static_cast<void *>(&ent), 0, sizeof(ent));
	ent.hModel = model;
	ent.origin = origin;
	ent.axis.Identity();
	ent.bounds = model->Bounds(nullptr);
	return ent;
}

#endif
