// Sprite models: the quad snapshot sized by the entity's parameters.
#include "renderer/models/ModelSprite.h"

#include <algorithm>
#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/decl/DeclManager.h"
#include "renderer/RenderCVars.h"
#include "renderer/RenderParms.h"
#include "renderer/models/ModelBeam.h"
#include "renderer/trisurf/TriSurf.h"

namespace {

// Builds a four-vertex snapshot and sets its size from two of the entity's shader parameters.
// NewSnapshot writes what stays the same between fills, and InstantiateDynamicModel sets the
// corners each time, so a cached snapshot needs only new positions.
enum { SPRITE_WIDTH = 8, SPRITE_HEIGHT = 9 };

axRenderModelStatic *NewSnapshot() {
	axRenderModelStatic *snapshot = new axRenderModelStatic();
	snapshot->InitEmpty("_sprite_Snapshot_");
	srfTriangles_t *tri = snapshot->AllocSurfaceTriangles(4, 6);
	const float st[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
	for (int i = 0; i < 4; i++) {
		axDrawVert &v = tri->verts[i];
		std::memset(static_cast<void *>(&v), 0, sizeof(v));
		v.normal.Set(1.0f, 0.0f, 0.0f);
		v.tangents[0].Set(0.0f, 1.0f, 0.0f);
		v.tangents[1].Set(0.0f, 0.0f, 1.0f);
		v.st[0] = st[i][0];
		v.st[1] = st[i][1];
	}
	// The two triangles share the diagonal from corner 1 to corner 3.
	const int order[6] = {0, 1, 3, 1, 2, 3};
	std::memcpy(tri->indexes, order, sizeof(order));
	tri->numVerts = 4;
	tri->numIndexes = 6;
	snapshot->AddSurface({0, declManager->FindMaterial("_default"), tri});
	return snapshot;
}

}  // namespace

// A cube with half the larger side as its radius: a sprite 20 wide and 32 high gives -16 to 16 on
// each axis. Without an entity the cube is 16 units wide.
axBounds axRenderModelSprite::Bounds(const renderEntity_t *ent) const {
	if (ent == nullptr) {
		return axBounds(axVec3(-8.0f, -8.0f, -8.0f), axVec3(8.0f, 8.0f, 8.0f));
	}
	const float r = std::max(ent->shaderParms[SPRITE_HEIGHT], ent->shaderParms[SPRITE_WIDTH]) * 0.5f;
	return axBounds(axVec3(-r, -r, -r), axVec3(r, r, r));
}

// Takes over cachedModel: it is reused or deleted. Reuse relies on it coming from NewSnapshot,
// with the quad as surface 0.
axRenderModel *axRenderModelSprite::InstantiateDynamicModel(const renderEntity_t *ent, const viewDef_t *view,
	axRenderModel *cachedModel) {
	axRenderModelStatic *snapshot = nullptr;
	if (cachedModel != nullptr && r_useCachedDynamicModels.GetBool() && ent != nullptr && view != nullptr) {
		snapshot = static_cast<axRenderModelStatic *>(cachedModel);
		R_FreeStaticTriSurfVertexCaches(snapshot->Surface(0)->geometry);
	} else {
		delete cachedModel;
		if (ent == nullptr || view == nullptr) {
			return nullptr;
		}
		snapshot = NewSnapshot();
	}
	srfTriangles_t *tri = snapshot->Surface(0)->geometry;
	const float w = ent->shaderParms[SPRITE_WIDTH] * 0.5f;
	const float h = ent->shaderParms[SPRITE_HEIGHT] * 0.5f;
	// The corner order must match the texture coordinates in NewSnapshot. At 20 by 32, corner 0 is
	// (0, 10, 16) and corner 2 is (0, -10, -16).
	tri->verts[0].xyz.Set(0.0f, w, h);
	tri->verts[1].xyz.Set(0.0f, -w, h);
	tri->verts[2].xyz.Set(0.0f, -w, -h);
	tri->verts[3].xyz.Set(0.0f, w, -h);
	R_FinishQuadSnapshot(snapshot, tri, ent);
	return snapshot;
}
