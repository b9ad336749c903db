// Overlays: textures projected onto an animated model's base surfaces and
// added as surfaces to each of its instantiations.
#include "renderer/models/ModelOverlay.h"

#include <cstring>

#include "framework/Common.h"
#include "lib/core/Heap.h"
#include "renderer/Alloca16.h"
#include "renderer/material/Material.h"
#include "renderer/models/ModelStatic.h"
#include "renderer/trisurf/TriSurf.h"

// Keeps projected textures as patches, grouped by material, and turns them into extra surfaces of
// a posed model. ProjectOntoModel records which base vertices a projection touches and their
// texture coordinates, but no positions. AddOverlaySurfacesToModel later reads the positions from
// the base surfaces, so it must run after those are skinned. Overlay surfaces carry negative
// numbers, which is how StripOverlaySurfaces and later calls tell them from base surfaces.
axRenderModelOverlay::axRenderModelOverlay() {
	materials.SetGranularity(16);
}

// The overlay owns its sets and their patches, but not the materials they point to.
axRenderModelOverlay::~axRenderModelOverlay() {
	for (int i = 0; i < materials.Num(); i++) {
		for (int j = 0; j < materials[i]->patches.Num(); j++) {
			FreePatch(materials[i]->patches[j]);
		}
		delete materials[i];
	}
	materials.Clear();
}

axRenderModelOverlay *axRenderModelOverlay::Alloc() {
	return new axRenderModelOverlay();
}

void axRenderModelOverlay::Free(axRenderModelOverlay *overlay) {
	delete overlay;
}

// Undoes the three allocations made in ProjectOntoModel. The patch goes last, since the two array
// pointers are read from it.
void axRenderModelOverlay::FreePatch(overlayPatch_t *patch) {
	Mem_Free(patch->verts);
	Mem_Free(patch->indexes);
	Mem_Free(patch);
}

// Adds at most one patch per base surface. Whole triangles are kept, not clipped to the texture's
// edge, and a surface without a touched triangle leaves nothing.
void axRenderModelOverlay::ProjectOntoModel(const axRenderModel *model, const axPlane localTextureAxis[2],
	const axMaterial *material) {
	// The scratch arrays are sized for the largest surface, so one pair serves all surfaces in
	// turn.
	int maxVerts = 0;
	int maxIndexes = 0;
	for (int i = 0; i < model->NumSurfaces(); i++) {
		const srfTriangles_t *tri = model->Surface(i)->geometry;
		if (!tri) {
			continue;
		}
		maxVerts = tri->numVerts > maxVerts ? tri->numVerts : maxVerts;
		maxIndexes = tri->numIndexes > maxIndexes ? tri->numIndexes : maxIndexes;
	}
	axAlloca16Holder vertsHolder;
	axAlloca16Holder indexesHolder;
	const int vertBytes = (maxVerts > 0 ? maxVerts : 1) * static_cast<int>(sizeof(overlayPatchVertex_t));
	overlayPatchVertex_t *overlayVerts = static_cast<overlayPatchVertex_t *>(AOS4_Alloca(vertBytes, vertsHolder));
	int *overlayIndexes =
		static_cast<int *>(AOS4_Alloca16((maxIndexes > 0 ? maxIndexes : 1) * static_cast<int>(sizeof(int)), indexesHolder));

	for (int surfNum = 0; surfNum < model->NumBaseSurfaces(); surfNum++) {
		const modelSurface_t *surf = model->Surface(surfNum);
		const srfTriangles_t *tri = surf->geometry;
		if (!tri || !surf->material || !surf->material->AllowOverlays()) {
			continue;
		}
		// Texture space runs from 0 to 1 on both axes. A distance of 1.5 or -0.2 on either axis
		// skips the whole surface; 0 and 1 still keep it.
		const float d0 = tri->bounds.PlaneDistance(localTextureAxis[0]);
		const float d1 = tri->bounds.PlaneDistance(localTextureAxis[1]);
		if (d0 < 0.0f || d0 > 1.0f || d1 < 0.0f || d1 > 1.0f) {
			continue;
		}
		const int numVerts = tri->numVerts > 0 ? tri->numVerts : 1;
		axAlloca16Holder cullHolder;
		axAlloca16Holder texHolder;
		axAlloca16Holder remapHolder;
		unsigned char *cullBits = static_cast<unsigned char *>(AOS4_Alloca16(numVerts, cullHolder));
		axVec2 *texCoords = static_cast<axVec2 *>(AOS4_Alloca16(numVerts * static_cast<int>(sizeof(axVec2)), texHolder));
		int *vertexRemap = static_cast<int *>(AOS4_Alloca16(numVerts * static_cast<int>(sizeof(int)), remapHolder));
		// Filling every byte with 0xFF makes each int -1, which marks a vertex the patch doesn't
		// hold yet.
		SIMDProcessor->Memset(vertexRemap, -1, numVerts * static_cast<int>(sizeof(int)));
		SIMDProcessor->OverlayPointCull(cullBits, texCoords, localTextureAxis, tri->verts, tri->numVerts);

		int numPatchVerts = 0;
		int numPatchIndexes = 0;
		for (int i = 0; i + 2 < tri->numIndexes; i += 3) {
			const int v1 = tri->indexes[i];
			const int v2 = tri->indexes[i + 1];
			const int v3 = tri->indexes[i + 2];
			// A triangle is dropped only if its corners share a cull bit. Bits 1, 1, 3 have 1 in
			// common and drop it; bits 1, 2, 1 have none, so it stays even though each corner is
			// outside.
			if (cullBits[v1] & cullBits[v2] & cullBits[v3]) {
				continue;
			}
			for (int v : {v1, v2, v3}) {
				// Vertices are renumbered in order of first use: triangles (5, 8, 2) and (8, 9, 2)
				// give indexes 0, 1, 2, 1, 3, 2 and four patch vertices.
				if (vertexRemap[v] == -1) {
					vertexRemap[v] = numPatchVerts;
					overlayVerts[numPatchVerts].vertexNum = v;
					overlayVerts[numPatchVerts].st[0] = texCoords[v][0];
					overlayVerts[numPatchVerts].st[1] = texCoords[v][1];
					numPatchVerts++;
				}
				overlayIndexes[numPatchIndexes++] = vertexRemap[v];
			}
		}
		if (!numPatchIndexes) {
			continue;
		}
		overlayPatch_t *patch = static_cast<overlayPatch_t *>(Mem_Alloc(static_cast<int>(sizeof(overlayPatch_t))));
		// The index is a quick first guess that may go stale when surfaces are added or removed;
		// the number identifies the surface.
		patch->surfaceIndex = surfNum;
		patch->surfaceNum = surf->surfaceNum;
		patch->numIndexes = numPatchIndexes;
		patch->indexes = static_cast<int *>(Mem_Alloc(numPatchIndexes * static_cast<int>(sizeof(int))));
		std::memcpy(patch->indexes, overlayIndexes, static_cast<size_t>(numPatchIndexes) * sizeof(int));
		patch->numVerts = numPatchVerts;
		patch->verts = static_cast<overlayPatchVertex_t *>(
			Mem_Alloc(numPatchVerts * static_cast<int>(sizeof(overlayPatchVertex_t))));
		std::memcpy(patch->verts, overlayVerts, static_cast<size_t>(numPatchVerts) * sizeof(overlayPatchVertex_t));

		// A new set goes to the end, so its position is the value of set after the search. That
		// position also decides the overlay's surface number.
		int set = 0;
		while (set < materials.Num() && materials[set]->material != material) {
			set++;
		}
		if (set == materials.Num()) {
			overlayMaterialSet_t *newSet = new overlayMaterialSet_t;
			newSet->material = material;
			newSet->patches.SetGranularity(16);
			materials.Append(newSet);
		}
		materials[set]->patches.Append(patch);
		AOS4_FreeAlloca16(remapHolder);
		AOS4_FreeAlloca16(texHolder);
		AOS4_FreeAlloca16(cullHolder);
	}
	for (int i = 0; i < materials.Num(); i++) {
		axList<overlayPatch_t *> &patches = materials[i]->patches;
		// The limit counts patches per material, not projections: one that touches three surfaces
		// uses three places. The oldest patches are at the front and go first.
		while (patches.Num() > MAX_OVERLAY_PATCHES) {
			FreePatch(patches[0]);
			patches.RemoveIndex(0);
		}
	}
	AOS4_FreeAlloca16(indexesHolder);
	AOS4_FreeAlloca16(vertsHolder);
}

// Rebuilds one surface per material set from the current pose of the base surfaces. The model must
// be a static snapshot.
void axRenderModelOverlay::AddOverlaySurfacesToModel(axRenderModel *baseModel) {
	if (!baseModel || baseModel->IsDefaultModel() || baseModel->NumSurfaces() == 0) {
		return;
	}
	if (baseModel->IsDynamicModel() != DM_STATIC) {
		axLib::Error("axRenderModelOverlay::AddOverlaySurfacesToModel: baseModel is not a static model");
	}
	axRenderModelStatic *staticModel = static_cast<axRenderModelStatic *>(baseModel);
	staticModel->overlaySurfaceCount = 0;
	// With no sets left, overlay surfaces from an earlier fill still have to go.
	if (!materials.Num()) {
		staticModel->DeleteNegativeSurfaces();
		return;
	}
	for (int k = 0; k < materials.Num(); k++) {
		axList<overlayPatch_t *> &patches = materials[k]->patches;
		int numVerts = 0;
		int numIndexes = 0;
		for (int i = 0; i < patches.Num(); i++) {
			numVerts += patches[i]->numVerts;
			numIndexes += patches[i]->numIndexes;
		}
		// Set 0 becomes surface -1 and set 2 becomes -3, so they can't collide with mesh surfaces,
		// which are numbered from 0.
		const int overlayNum = -1 - k;
		int surfaceIndex;
		srfTriangles_t *newTri;
		if (staticModel->FindSurfaceByNumber(overlayNum, &surfaceIndex)) {
			newTri = staticModel->surfaces[surfaceIndex].geometry;
			// These counts are what the last fill used, so at least that much room is known to
			// exist.
			if (newTri && newTri->numVerts >= numVerts && newTri->numIndexes >= numIndexes) {
				R_FreeStaticTriSurfVertexCaches(newTri);
			} else {
				R_FreeStaticTriSurf(newTri);
				newTri = R_AllocStaticTriSurf();
				R_AllocStaticTriSurfVerts(newTri, numVerts);
				R_AllocStaticTriSurfIndexes(newTri, numIndexes);
				// Just position and texture coordinates are written below; the other vertex fields
				// keep these zeros.
				SIMDProcessor->Memset(newTri->verts, 0, numVerts * static_cast<int>(sizeof(axDrawVert)));
				staticModel->surfaces[surfaceIndex].geometry = newTri;
			}
		} else {
			newTri = R_AllocStaticTriSurf();
			R_AllocStaticTriSurfVerts(newTri, numVerts);
			R_AllocStaticTriSurfIndexes(newTri, numIndexes);
			SIMDProcessor->Memset(newTri->verts, 0, numVerts * static_cast<int>(sizeof(axDrawVert)));
			staticModel->surfaces.Append({overlayNum, materials[k]->material, newTri});
		}

		int runningVerts = 0;
		int runningIndexes = 0;
		for (int i = 0; i < patches.Num(); i++) {
			overlayPatch_t *patch = patches[i];
			const modelSurface_t *baseSurf = nullptr;
			// The guess holds only if the surface found there still has the right number.
			// Otherwise the number is searched for and the guess updated; if the surface is gone,
			// so is the patch.
			if (patch->surfaceIndex < staticModel->NumSurfaces() &&
				staticModel->Surface(patch->surfaceIndex)->surfaceNum == patch->surfaceNum) {
				baseSurf = staticModel->Surface(patch->surfaceIndex);
			} else if (staticModel->FindSurfaceByNumber(patch->surfaceNum, &surfaceIndex)) {
				patch->surfaceIndex = surfaceIndex;
				baseSurf = staticModel->Surface(surfaceIndex);
			} else {
				FreePatch(patch);
				patches.RemoveIndex(i);
				// Removal moves the next patch into this slot, so the index steps back to avoid
				// skipping it.
				i--;
				continue;
			}
			const srfTriangles_t *baseTri = baseSurf->geometry;
			for (int j = 0; j < patch->numIndexes; j++) {
				// Patch indexes start at 0, so they are shifted by the vertices already placed:
				// after a first patch of 10 vertices, index 3 becomes 13.
				newTri->indexes[runningIndexes + j] = runningVerts + patch->indexes[j];
			}
			for (int j = 0; j < patch->numVerts; j++) {
				const int vertexNum = patch->verts[j].vertexNum;
				if (!baseTri || vertexNum < 0 || vertexNum >= baseTri->numVerts) {
					axLib::common->Warning("axRenderModelOverlay::AddOverlaySurfacesToModel: overlay vertex out of "
										   "range.  Model has probably changed since generating the overlay.");
					// Freeing the patch keeps it from failing again on the next call, and the
					// half-filled surface is removed with its geometry.
					FreePatch(patch);
					patches.RemoveIndex(i);
					staticModel->DeleteSurfaceByNumber(overlayNum);
					return;
				}
				axDrawVert &v = newTri->verts[runningVerts + j];
				v.xyz = baseTri->verts[vertexNum].xyz;
				v.st[0] = patch->verts[j].st[0];
				v.st[1] = patch->verts[j].st[1];
			}
			runningVerts += patch->numVerts;
			runningIndexes += patch->numIndexes;
		}
		// Dropped patches can leave these below the sums the arrays were sized for.
		newTri->numVerts = runningVerts;
		newTri->numIndexes = runningIndexes;
		R_BoundTriSurf(newTri);
		staticModel->overlaySurfaceCount++;
	}
}

void axRenderModelOverlay::StripOverlaySurfaces(axRenderModel *baseModel) {
	axRenderModelStatic *staticModel = static_cast<axRenderModelStatic *>(baseModel);
	staticModel->DeleteNegativeSurfaces();
	staticModel->overlaySurfaceCount = 0;
}
