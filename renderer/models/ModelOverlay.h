// Texture overlays that follow an animated model.
#ifndef VORN3_RENDERER_MODELS_MODELOVERLAY_H
#define VORN3_RENDERER_MODELS_MODELOVERLAY_H

#include "lib/core/List.h"
#include "lib/math/Plane.h"

class axMaterial;
class axRenderModel;
class axRenderModelStatic;

// A used vertex of a base surface and its texture coordinates.
struct overlayPatchVertex_t {
	int vertexNum;
	float st[2];
};

// What one projection left on one base surface.
struct overlayPatch_t {
	int surfaceIndex;
	int surfaceNum;
	int numIndexes;
	int *indexes;
	int numVerts;
	overlayPatchVertex_t *verts;
};

struct overlayMaterialSet_t {
	const axMaterial *material;
	axList<overlayPatch_t *> patches;
};

// Textures projected onto an animated model: per base surface the touched
// triangles and their texture coordinates, turned into extra surfaces of
// every instantiation so the overlay follows the animation.
class axRenderModelOverlay {
public:
	static const int MAX_OVERLAY_PATCHES = 16;

	axRenderModelOverlay();
	~axRenderModelOverlay();
	axRenderModelOverlay(const axRenderModelOverlay &) = delete;
	axRenderModelOverlay &operator=(const axRenderModelOverlay &) = delete;

	static axRenderModelOverlay *Alloc();
	static void Free(axRenderModelOverlay *overlay);

	// The texture axes are planes in the model's space whose distances give s and t.
	void ProjectOntoModel(const axRenderModel *model, const axPlane localTextureAxis[2], const axMaterial *material);
	void AddOverlaySurfacesToModel(axRenderModel *baseModel);
	static void StripOverlaySurfaces(axRenderModel *baseModel);
	static void FreePatch(overlayPatch_t *patch);

	int NumMaterialSets() const { return materials.Num(); }
	const overlayMaterialSet_t *MaterialSet(int index) const { return materials[index]; }

private:
	axList<overlayMaterialSet_t *> materials;
};

#endif
