// The sprite model, a quad facing the entity's +x axis.
#ifndef VORN3_RENDERER_MODELS_MODELSPRITE_H
#define VORN3_RENDERER_MODELS_MODELSPRITE_H

#include "renderer/models/ModelStatic.h"

// A quad in the entity's y-z plane facing its +x axis, shader parameter 8
// wide and 9 high. Shared by every entity; the snapshot is refilled while
// r_useCachedDynamicModels is on.
class axRenderModelSprite : public axRenderModelStatic {
public:
	bool IsLoaded() override { return true; }
	dynamicModelKind_t IsDynamicModel() const override { return DM_CONTINUOUS; }
	axBounds Bounds(const renderEntity_t *ent) const override;
	axRenderModel *InstantiateDynamicModel(const renderEntity_t *ent, const viewDef_t *view,
		axRenderModel *cachedModel) override;
};

#endif
