// The static model: surfaces added and finished, the default box, purging
// and reloading, vertex caches and its listings.
#include "renderer/models/ModelStatic.h"

#include <cstring>

#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "lib/geometry/Winding.h"
#include "lib/math/Math.h"
#include "renderer/material/Material.h"
#include "renderer/VertexCache.h"
#include "renderer/trisurf/TriSurf.h"

// Holds a list of numbered surfaces, owns their geometry and prepares it for drawing. Surfaces are
// collected with AddSurface and then completed by FinishSurfaces, which falls back to a default
// box if one lacks geometry or material. Purging drops the geometry but keeps the name, so
// LoadModel can read the model again. The snapshots of animated models use the same list, finding
// and replacing surfaces by number.
axRenderModelStatic::axRenderModelStatic()
	: overlaySurfaceCount(0), name("<undefined>"), shadowHull(nullptr), staticWorldModel(false), defaulted(false),
	  purged(false), fastLoad(false), reloadable(true), levelLoadReferenced(false), timestamp(0), backSideCount(0) {
	surfaces.SetGranularity(16);
	bounds.Clear();
}

axRenderModelStatic::~axRenderModelStatic() {
	PurgeModel();
}

// The flag must be set before loading, because FinishSurfaces reads it. It stays set, so a later
// reload is fast too.
void axRenderModelStatic::InitFromFileFast(const char *fileName) {
	fastLoad = true;
	InitFromFile(fileName);
}

// Leaves an empty model that counts as loaded, whatever it held before. A name such as "_area12"
// marks it as part of the static world.
void axRenderModelStatic::InitEmpty(const char *fileName) {
	staticWorldModel = axStr::CompareN(fileName, "_area", 5) == 0;
	name = fileName;
	reloadable = false;
	PurgeModel();
	// PurgeModel has just set this flag, so it is cleared afterwards.
	purged = false;
	bounds.Zero();
}

// The model takes over the geometry, which PurgeModel later frees. A surface without geometry is
// accepted and leaves the bounds alone.
void axRenderModelStatic::AddSurface(modelSurface_t surface) {
	surfaces.Append(surface);
	if (surface.geometry) {
		bounds.AddBounds(surface.geometry->bounds);
	}
}

void axRenderModelStatic::PurgeModel() {
	for (int i = 0; i < surfaces.Num(); i++) {
		R_FreeStaticTriSurf(surfaces[i].geometry);
	}
	surfaces.Clear();
	overlaySurfaceCount = 0;
	backSideCount = 0;
	purged = true;
}

void axRenderModelStatic::LoadModel() {
	PurgeModel();
	InitFromFile(name.Text());
}

void axRenderModelStatic::FinishSurfaces() {
	purged = false;
	bounds.Zero();
	if (surfaces.Num() == 0) {
		return;
	}
	// A fast load gets bounds only: no back sides, no cleanup and no surface areas.
	if (fastLoad) {
		for (int i = 0; i < surfaces.Num(); i++) {
			srfTriangles_t *tri = surfaces[i].geometry;
			R_BoundTriSurf(tri);
			bounds.AddBounds(tri->bounds);
		}
		return;
	}
	const int numOriginal = surfaces.Num();
	for (int i = 0; i < numOriginal; i++) {
		if (!surfaces[i].geometry) {
			// The box replaces all surfaces before the error is raised, so the model is left with
			// something drawable. BuildDefaultBox calls FinishSurfaces itself, this time with a
			// surface that has geometry.
			BuildDefaultBox();
			axLib::Error("Model %s, surface %i had NULL geometry", name.Text(), i);
		}
		if (!surfaces[i].material) {
			BuildDefaultBox();
			axLib::Error("Model %s, surface %i had NULL shader", name.Text(), i);
		}
	}
	// Copies are made of what was loaded, never of earlier copies or overlays.
	const int numLoaded = NumLoadedSurfaces();
	for (int i = 0; i < numLoaded; i++) {
		const modelSurface_t &surf = surfaces[i];
		if (!surf.material->ShouldCreateBackSides()) {
			continue;
		}
		srfTriangles_t *copy = R_CopyStaticTriSurf(surf.geometry);
		R_ReverseTriangles(copy);
		// The copy keeps the original's number, and a search by number finds the original first.
		// Appending can move the list, so surf must not be read after this call.
		AddSurface({surf.surfaceNum, surf.material, copy});
		backSideCount++;
	}
	// Runs after the back sides are added, so that the reversed copies are cleaned up as well.
	for (int i = 0; i < surfaces.Num(); i++) {
		R_CleanupTriangles(surfaces[i].geometry, surfaces[i].geometry->generateNormals, true,
			surfaces[i].material->UseUnsmoothedTangents());
	}
	for (int i = 0; i < surfaces.Num(); i++) {
		const srfTriangles_t *tri = surfaces[i].geometry;
		for (int j = 0; j + 2 < tri->numIndexes; j += 3) {
			// Back sides count too, so a material that has them gets the area of both.
			surfaces[i].material->AddToSurfaceArea(axWinding::TriangleArea(tri->verts[tri->indexes[j]].xyz,
				tri->verts[tri->indexes[j + 1]].xyz, tri->verts[tri->indexes[j + 2]].xyz));
		}
	}
	// Starts over, because the box so far was zeroed and may have been widened by AddSurface.
	bounds.Clear();
	for (int i = 0; i < surfaces.Num(); i++) {
		srfTriangles_t *tri = surfaces[i].geometry;
		if (surfaces[i].material->Deform() != DFRM_NONE) {
			// A deform can move vertices out of their box, so it becomes a cube around the middle,
			// with half the diagonal plus 20 as radius. A box from (0, 0, 0) to (6, 8, 0) has
			// radius 5 + 20 = 25 and becomes (-22, -21, -25) to (28, 29, 25).
			const axVec3 mid = (tri->bounds[0] + tri->bounds[1]) * 0.5f;
			const float radius = (tri->bounds[0] - mid).Length() + 20.0f;
			for (int k = 0; k < 3; k++) {
				tri->bounds[0][k] = mid[k] - radius;
				tri->bounds[1][k] = mid[k] + radius;
			}
		}
		bounds.AddBounds(tri->bounds);
	}
}

// Appends one quad and needs room for 4 more vertices and 6 more indexes. Corners are given as -1
// or 1 and scaled by 8, which makes the box 16 units wide.
void axRenderModelStatic::AppendBoxFace(srfTriangles_t *tri, const axVec3 &v1, const axVec3 &v2, const axVec3 &v3,
	const axVec3 &v4) {
	const axVec3 corners[4] = {v1, v2, v3, v4};
	const float st[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
	const int n = tri->numVerts;
	for (int i = 0; i < 4; i++) {
		axDrawVert &v = tri->verts[n + i];
		std::memset(static_cast<void *>(&v), 0, sizeof(v));
		v.xyz = corners[i] * 8.0f;
		v.st[0] = st[i][0];
		v.st[1] = st[i][1];
	}
	const int order[6] = {0, 1, 2, 0, 2, 3};
	for (int i = 0; i < 6; i++) {
		// Indexes are shifted by the vertices already present: the second face starts at 4 and
		// gets 4, 5, 6, 4, 6, 7.
		tri->indexes[tri->numIndexes + i] = n + order[i];
	}
	tri->numVerts += 4;
	tri->numIndexes += 6;
}

void axRenderModelStatic::BuildDefaultBox() {
	defaulted = true;
	PurgeModel();
	// Six faces with 4 vertices and 6 indexes each. Faces share no vertices, so each can have its
	// own texture corners.
	srfTriangles_t *tri = AllocSurfaceTriangles(24, 36);
	AppendBoxFace(tri, axVec3(-1, 1, 1), axVec3(1, 1, 1), axVec3(1, -1, 1), axVec3(-1, -1, 1));
	AppendBoxFace(tri, axVec3(-1, 1, -1), axVec3(-1, -1, -1), axVec3(1, -1, -1), axVec3(1, 1, -1));
	AppendBoxFace(tri, axVec3(1, -1, 1), axVec3(1, 1, 1), axVec3(1, 1, -1), axVec3(1, -1, -1));
	AppendBoxFace(tri, axVec3(-1, -1, 1), axVec3(-1, -1, -1), axVec3(-1, 1, -1), axVec3(-1, 1, 1));
	AppendBoxFace(tri, axVec3(-1, -1, 1), axVec3(1, -1, 1), axVec3(1, -1, -1), axVec3(-1, -1, -1));
	AppendBoxFace(tri, axVec3(-1, 1, 1), axVec3(-1, 1, -1), axVec3(1, 1, -1), axVec3(1, 1, 1));
	tri->generateNormals = true;
	AddSurface({0, declManager->FindMaterial("_default"), tri});
	FinishSurfaces();
}

// The lookup itself is the purpose; its result isn't used.
void axRenderModelStatic::TouchData() {
	for (int i = 0; i < surfaces.Num(); i++) {
		if (surfaces[i].material) {
			declManager->FindMaterial(surfaces[i].material->GetName(), true);
		}
	}
}

// Releases the cached copies but not the geometry. The pointers are cleared so that a second call
// doesn't free them again.
void axRenderModelStatic::FreeVertexCache() {
	for (int i = 0; i < surfaces.Num(); i++) {
		srfTriangles_t *tri = surfaces[i].geometry;
		if (!tri) {
			continue;
		}
		if (tri->ambientCache) {
			vertexCache.Free(tri->ambientCache);
			tri->ambientCache = nullptr;
		}
		if (tri->shadowCache) {
			vertexCache.Free(tri->shadowCache);
			tri->shadowCache = nullptr;
		}
	}
}

void axRenderModelStatic::Print() const {
	axCommon *common = axLib::common;
	common->Printf("%s\n", name.Text());
	common->Printf("Static model.\n");
	common->Printf("bounds: (%f %f %f) to (%f %f %f)\n", bounds[0][0], bounds[0][1], bounds[0][2], bounds[1][0],
		bounds[1][1], bounds[1][2]);
	common->Printf("    verts  tris material\n");
	for (int i = 0; i < NumSurfaces(); i++) {
		const modelSurface_t *surf = Surface(i);
		const char *materialName = surf->material ? surf->material->GetName() : "";
		const srfTriangles_t *tri = surf->geometry;
		if (!tri) {
			common->Printf("%2i: %s, NULL surface geometry\n", i, materialName);
			continue;
		}
		common->Printf("%2i: %5i %5i %s", i, tri->numVerts, tri->numIndexes / 3, materialName);
		common->Printf(tri->generateNormals ? " (smoothed)\n" : "\n");
	}
}

void axRenderModelStatic::List() const {
	int totalTris = 0;
	int totalVerts = 0;
	// Stays 'C' if no surface with geometry lacks a perfect hull, so a model without geometry
	// shows it as well.
	char closed = 'C';
	for (int i = 0; i < surfaces.Num(); i++) {
		const srfTriangles_t *tri = surfaces[i].geometry;
		if (!tri) {
			continue;
		}
		totalTris += tri->numIndexes / 3;
		totalVerts += tri->numVerts;
		if (!tri->perfectHull) {
			closed = ' ';
		}
	}
	axCommon *common = axLib::common;
	common->Printf("%c%4ik %3i %4i %4i %s", closed, Memory() / 1024, NumSurfaces(), totalVerts, totalTris, Name());
	if (IsDynamicModel() == DM_CACHED) {
		common->Printf(" (DM_CACHED)");
	}
	if (IsDynamicModel() == DM_CONTINUOUS) {
		common->Printf(" (DM_CONTINUOUS)");
	}
	if (defaulted) {
		common->Printf(" (DEFAULTED)");
	}
	// Only the x axis is tested, so a model that is flat in x is listed as empty too.
	if (bounds[1][0] <= bounds[0][0]) {
		common->Printf(" (EMPTY BOUNDS)");
	}
	if (bounds[1][0] - bounds[0][0] > 100000) {
		common->Printf(" (HUGE BOUNDS)");
	}
	common->Printf("\n");
}

int axRenderModelStatic::Memory() const {
	// This is the size of this class even when called on a derived model, whose own fields aren't
	// included.
	int total = static_cast<int>(sizeof(*this));
	total += name.HeapAllocated();
	total += surfaces.Num() * static_cast<int>(sizeof(modelSurface_t));
	if (shadowHull) {
		total += R_TriSurfMemory(shadowHull);
	}
	for (int i = 0; i < surfaces.Num(); i++) {
		if (surfaces[i].geometry) {
			total += R_TriSurfMemory(surfaces[i].geometry);
		}
	}
	return total;
}

// Gives room only; the caller sets the vertex and index counts as it fills them, and owns the
// result until AddSurface takes it.
srfTriangles_t *axRenderModelStatic::AllocSurfaceTriangles(int numVerts, int numIndexes) const {
	srfTriangles_t *tri = R_AllocStaticTriSurf();
	R_AllocStaticTriSurfVerts(tri, numVerts);
	R_AllocStaticTriSurfIndexes(tri, numIndexes);
	return tri;
}

// For triangles that were not added to a model; added ones are freed by PurgeModel, and freeing
// them here as well would free them twice.
void axRenderModelStatic::FreeSurfaceTriangles(srfTriangles_t *tris) const {
	R_FreeStaticTriSurf(tris);
}

// The cached model is released first, because the error ends the call without a result.
axRenderModel *axRenderModelStatic::InstantiateDynamicModel(const renderEntity_t *, const viewDef_t *,
	axRenderModel *cachedModel) {
	delete cachedModel;
	axLib::Error("InstantiateDynamicModel called on static model '%s'", name.Text());
}

// Returns the first match. When there is none, surfaceIndex is left unset, so callers must check
// the result before using it.
bool axRenderModelStatic::FindSurfaceByNumber(int number, int *surfaceIndex) const {
	for (int i = 0; i < surfaces.Num(); i++) {
		if (surfaces[i].surfaceNum == number) {
			*surfaceIndex = i;
			return true;
		}
	}
	return false;
}

bool axRenderModelStatic::DeleteSurfaceByNumber(int number) {
	int index;
	if (!FindSurfaceByNumber(number, &index)) {
		return false;
	}
	R_FreeStaticTriSurf(surfaces[index].geometry);
	// Later surfaces move down by one, so an index or pointer to them taken earlier no longer
	// fits.
	surfaces.RemoveIndex(index);
	return true;
}

// Compacts the list in one pass and keeps the order: numbers 0, -1, 1, -2 become 0, 1. Kept
// surfaces take their geometry pointers along.
void axRenderModelStatic::DeleteNegativeSurfaces() {
	int kept = 0;
	for (int i = 0; i < surfaces.Num(); i++) {
		if (surfaces[i].surfaceNum < 0) {
			R_FreeStaticTriSurf(surfaces[i].geometry);
		} else {
			surfaces[kept++] = surfaces[i];
		}
	}
	surfaces.SetNum(kept);
}
