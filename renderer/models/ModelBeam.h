// The beam model, and the quad snapshot it shares with sprites.
#ifndef VORN3_RENDERER_MODELS_MODELBEAM_H
#define VORN3_RENDERER_MODELS_MODELBEAM_H

#include "renderer/models/ModelStatic.h"

// The end of a beam's or sprite's snapshot: its four vertices coloured by
// shader parameters 0 to 3, each times 255 truncated, of which the low 8
// bits are kept (2.0 gives 254), and the model bounded by its triangles.
void R_FinishQuadSnapshot(axRenderModelStatic *snapshot, srfTriangles_t *tri, const renderEntity_t *ent);

// A quad from the entity's origin to the world point in its shader
// parameters 8 to 10, parameter 11 wide (0: two units), turned about its
// length to face the view. Shared by every entity; a new snapshot per view.
class axRenderModelBeam : public axRenderModelStatic {
public:
	bool IsLoaded() override { return true; }
	dynamicModelKind_t IsDynamicModel() const override { return DM_CONTINUOUS; }
	axBounds Bounds(const renderEntity_t *ent) const override;
	axRenderModel *InstantiateDynamicModel(const renderEntity_t *ent, const viewDef_t *view,
		axRenderModel *cachedModel) override;
};

#endif
