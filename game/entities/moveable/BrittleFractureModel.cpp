// The drawn pane: every shard and every decal as two triangle surfaces of
// one model in world coordinates, fallen shards fading out.
#include "game/entities/moveable/BrittleFracture.h"

#include "game/GameWorld.h"
#include "game/physics/ClipModel.h"
#include "lib/core/Color.h"
#include "lib/simd/Simd.h"
#include "renderer/material/Material.h"
#include "renderer/models/Model.h"
#include "renderer/trisurf/TriSurf.h"

namespace {

const char *const SNAPSHOT_MODEL_NAME = "_BrittleFracture_Snapshot_";
// A fallen shard stays whole this long, then fades over the rest of its life.
constexpr int SHARD_FADE_START = 2000;
// One part in 3000 per millisecond: full strength until 2000 ms after the fall, half at 3500 ms,
// and zero at 5000 ms.
constexpr float SHARD_FADE_RATE = 0.00033333333f;

// A fan over n points has n - 2 triangles, so a five-sided outline gives 3 and fewer than three
// points give none. It must agree with the loop in AppendPolygon, because the surfaces are
// allocated from this count.
int TrianglesOf(const axWinding &winding) {
	return winding.GetNumPoints() > 2 ? winding.GetNumPoints() - 2 : 0;
}

// The fan of the polygon's triangles with the shard's place, normal and
// colour and the polygon's texture coordinates; a back side for each when
// asked.
void AppendPolygon(srfTriangles_t *tri, const axWinding &winding, const axVec3 &origin, const axMat3 &axis,
	const axMat3 &tangentAxis, const uint8_t color[4], bool backSides) {
	// Triangles share no vertices: a four-sided polygon becomes (0, 1, 2) and (0, 2, 3) and writes
	// 6 vertices. Nothing checks for room here, so the caller must have allocated enough.
	for (int j = 2; j < winding.GetNumPoints(); j++) {
		const int corners[3] = {0, j - 1, j};
		for (int corner : corners) {
			axDrawVert &v = tri->verts[tri->numVerts++];
			const axVec5 &p = winding[corner];
			v.xyz = origin + p.ToVec3() * axis;
			v.st.Set(p.s, p.t);
			v.normal = tangentAxis[0];
			v.tangents[0] = tangentAxis[1];
			v.tangents[1] = tangentAxis[2];
			for (int c = 0; c < 4; c++) {
				v.color[c] = color[c];
			}
		}
		const int last = tri->numVerts;
		tri->indexes[tri->numIndexes++] = last - 3;
		tri->indexes[tri->numIndexes++] = last - 2;
		tri->indexes[tri->numIndexes++] = last - 1;
		if (backSides) {
			// The back face reuses the same three vertices with the first two swapped, which
			// reverses the winding. It costs indexes but no vertices, and keeps the front's
			// normal.
			tri->indexes[tri->numIndexes++] = last - 2;
			tri->indexes[tri->numIndexes++] = last - 3;
			tri->indexes[tri->numIndexes++] = last - 1;
		}
	}
}

void FinishSurface(axRenderModel *model, int surfaceNum, const axMaterial *material, srfTriangles_t *tri) {
	// AppendPolygon has already filled in normals and tangents, so the surface is marked as having
	// them.
	tri->tangentsCalculated = true;
	SIMDProcessor->MinMax(tri->bounds[0], tri->bounds[1], tri->verts, tri->numVerts);
	model->AddSurface(modelSurface_t{surfaceNum, material, tri});
}

}

// Finds the pane through the entity number in the render entity; the number is range-checked
// before it indexes the entity table.
bool axBrittleFracture::ModelCallback(renderEntity_t *renderEntity, const renderView_t *renderView) {
	const int num = renderEntity->entityNum;
	axEntity *ent = num >= 0 && num < MAX_GENTITIES ? gameLocal.entities[num] : nullptr;
	if (!ent || !ent->IsType(axBrittleFracture::Type)) {
		gameLocal.Error("axBrittleFracture::ModelCallback: callback with NULL game entity");
	}
	return static_cast<axBrittleFracture *>(ent)->BuildSnapshotModel(renderEntity, renderView);
}

bool axBrittleFracture::BuildSnapshotModel(renderEntity_t *renderEntity, const renderView_t *renderView) {
	// A model made afresh (a restored pane's) is filled whatever the saved
	// pane last drew.
	const bool empty = renderEntity->hModel->NumSurfaces() == 0;
	// If the pane changes again after a build in the same game time, modelDirty stays set and the
	// next game time picks the change up.
	if (!renderView || lastModelUpdate == gameLocal.time || (!modelDirty && !empty)) {
		return false;
	}
	lastModelUpdate = gameLocal.time;
	modelDirty = false;

	// A first pass counts triangles, since both surfaces are allocated at full size before a
	// vertex is written.
	int numTris = 0;
	int numDecalTris = 0;
	for (const glassShard_t *shard : shardList) {
		numTris += TrianglesOf(shard->outline);
		for (const axFixedWinding *decal : shard->decalPolys) {
			numDecalTris += TrianglesOf(*decal);
		}
	}

	axRenderModel *model = renderEntity->hModel;
	model->InitEmpty(SNAPSHOT_MODEL_NAME);
	const bool shardBacks = surfaceMaterial && surfaceMaterial->ShouldCreateBackSides();
	const bool decalBacks = decalMaterial && decalMaterial->ShouldCreateBackSides();
	// Three vertices per triangle either way, but six indexes with back sides: a four-sided shard
	// takes 6 vertices and 6 or 12 indexes.
	srfTriangles_t *tris = model->AllocSurfaceTriangles(3 * numTris, (shardBacks ? 6 : 3) * numTris);
	srfTriangles_t *decalTris = model->AllocSurfaceTriangles(3 * numDecalTris, (decalBacks ? 6 : 3) * numDecalTris);
	// AppendPolygon uses these counts as its write positions, so they have to start at zero.
	tris->numVerts = tris->numIndexes = 0;
	decalTris->numVerts = decalTris->numIndexes = 0;

	for (const glassShard_t *shard : shardList) {
		float fade = 1.0f;
		// An attached shard has a fallTime of -1, which must not be taken for a time; HasFallen
		// keeps its fade at 1.
		if (shard->HasFallen() && gameLocal.time - shard->fallTime > SHARD_FADE_START) {
			fade = 1.0f - static_cast<float>(gameLocal.time - shard->fallTime - SHARD_FADE_START) * SHARD_FADE_RATE;
		}
		// The fade scales the colour as well as being the alpha, so materials that ignore alpha
		// but use vertex colour darken too.
		const uint32_t packed = PackColor(axVec4(renderEntity->shaderParms[SHADERPARM_RED] * fade,
			renderEntity->shaderParms[SHADERPARM_GREEN] * fade, renderEntity->shaderParms[SHADERPARM_BLUE] * fade,
			fade));
		uint8_t color[4];
		for (int c = 0; c < 4; c++) {
			// Red in the top byte, alpha in the lowest.
			color[c] = static_cast<uint8_t>(packed >> (24 - 8 * c));
		}
		// Attached and fallen shards are placed alike, from the collision shape.
		const axVec3 &origin = shard->collision->GetOrigin();
		const axMat3 &axis = shard->collision->GetAxis();
		axPlane plane;
		shard->outline.GetPlane(plane);
		// The outline's normal is turned into world space and completed to a basis: row 0 is the
		// normal, rows 1 and 2 the tangents. Decals lie in the shard's plane and share it.
		const axMat3 tangentAxis = (plane.Normal() * axis).ToMat3();
		AppendPolygon(tris, shard->outline, origin, axis, tangentAxis, color, shardBacks);
		for (const axFixedWinding *decal : shard->decalPolys) {
			AppendPolygon(decalTris, *decal, origin, axis, tangentAxis, color, decalBacks);
		}
	}
	// Surface 0 is the glass and surface 1 the decals; the second is added even when there are no
	// decals.
	FinishSurface(model, 0, surfaceMaterial, tris);
	FinishSurface(model, 1, decalMaterial, decalTris);
	return true;
}
