// Beam models: the quad from an entity to a world point, turned to the view.
#include "renderer/models/ModelBeam.h"

#include <cstring>

#include "framework/decl/DeclManager.h"
#include "renderer/RenderParms.h"
#include "renderer/ViewDef.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/view/ViewTransforms.h"

namespace {

// Builds a beam as a four-vertex quad in the entity's local space, rebuilt for each view because
// its sideways direction depends on the eye. The entity's shader parameters supply end point,
// width and colour. Bounds and the instantiation both take the end from LocalBeamEnd, so box and
// quad agree on it.
enum { BEAM_END_X = 8, BEAM_WIDTH = 11 };

// The parameters hold a world position, while vertices and bounds are local, so the point is taken
// back through the entity's matrix.
axVec3 LocalBeamEnd(const renderEntity_t *ent) {
	float modelMatrix[16];
	R_AxisToModelMatrix(ent->axis, ent->origin, modelMatrix);
	const axVec3 target(ent->shaderParms[BEAM_END_X], ent->shaderParms[BEAM_END_X + 1],
		ent->shaderParms[BEAM_END_X + 2]);
	axVec3 local;
	R_GlobalPointToLocal(modelMatrix, target, local);
	return local;
}

}  // namespace

// The vertex positions must be written before this call, since the bounds are computed from them.
void R_FinishQuadSnapshot(axRenderModelStatic *snapshot, srfTriangles_t *tri, const renderEntity_t *ent) {
	unsigned char color[4];
	for (int k = 0; k < 4; k++) {
		color[k] = static_cast<unsigned char>(axMath::TruncateToInt(ent->shaderParms[k] * 255.0f) & 255);
	}
	for (int i = 0; i < 4; i++) {
		std::memcpy(tri->verts[i].color, color, 4);
	}
	R_BoundTriSurf(tri);
	snapshot->SetBounds(tri->bounds);
}

axBounds axRenderModelBeam::Bounds(const renderEntity_t *ent) const {
	if (ent == nullptr) {
		return axBounds(axVec3(-8.0f, -8.0f, -8.0f), axVec3(8.0f, 8.0f, 8.0f));
	}
	axBounds b(axVec3(0.0f, 0.0f, 0.0f));
	b.AddPoint(LocalBeamEnd(ent));
	const float width = ent->shaderParms[BEAM_WIDTH];
	if (width != 0.0f) {
		// The quad can turn any way about its length, so the box grows by half the width on all
		// three axes.
		const axVec3 half(width * 0.5f, width * 0.5f, width * 0.5f);
		b[0] -= half;
		b[1] += half;
	}
	return b;
}

axRenderModel *axRenderModelBeam::InstantiateDynamicModel(const renderEntity_t *ent, const viewDef_t *view,
	axRenderModel *cachedModel) {
	// The old snapshot goes even when null is returned below; the caller must not use its pointer
	// again.
	delete cachedModel;
	if (ent == nullptr || view == nullptr) {
		return nullptr;
	}
	axRenderModelStatic *snapshot = new axRenderModelStatic();
	snapshot->InitEmpty("_beam_Snapshot_");
	srfTriangles_t *tri = snapshot->AllocSurfaceTriangles(4, 6);
	std::memset(static_cast<void *>(tri->verts), 0, 4 * sizeof(axDrawVert));
	const float st[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
	for (int i = 0; i < 4; i++) {
		tri->verts[i].st[0] = st[i][0];
		tri->verts[i].st[1] = st[i][1];
	}
	// Both triangles wind the same way and share the edge between vertices 1 and 2.
	const int order[6] = {0, 2, 1, 2, 3, 1};
	std::memcpy(tri->indexes, order, sizeof(order));
	tri->numVerts = 4;
	tri->numIndexes = 6;
	snapshot->AddSurface({0, declManager->FindMaterial("_default"), tri});

	float modelMatrix[16];
	R_AxisToModelMatrix(ent->axis, ent->origin, modelMatrix);
	axVec3 localView;
	R_GlobalPointToLocal(modelMatrix, view->renderView.viewOrigin, localView);
	const axVec3 target = LocalBeamEnd(ent);
	// Perpendicular to both the beam and the line from the eye to its middle. With the end at (10,
	// 0, 0) and the eye at (5, -10, 0) it is (0, 0, 100), normalised to (0, 0, 1); a width of 4
	// makes that (0, 0, 2).
	axVec3 minor = target.Cross(target * 0.5f - localView);
	// Seen along its line the beam has no side to face: it keeps no width.
	if (minor.LengthSqr() > 0.0f) {
		minor.Normalize();
	} else {
		minor.Zero();
	}
	const float width = ent->shaderParms[BEAM_WIDTH];
	if (width != 0.0f) {
		minor *= width * 0.5f;
	}
	tri->verts[0].xyz = minor;
	tri->verts[1].xyz = -minor;
	tri->verts[2].xyz = target + minor;
	tri->verts[3].xyz = target - minor;
	R_FinishQuadSnapshot(snapshot, tri, ent);
	return snapshot;
}
