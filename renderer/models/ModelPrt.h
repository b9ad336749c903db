// The particle model that shows a particle declaration.
#ifndef VORN3_RENDERER_MODELS_MODELPRT_H
#define VORN3_RENDERER_MODELS_MODELPRT_H

#include "renderer/models/ModelStatic.h"

class axDeclParticle;

// A particle system shown as a model: every view evaluates each stage of
// the declaration named like the model at the view's time into a static
// snapshot, one surface per stage numbered by the stage. The entity's
// shader parameters give the time offset (4), the random sequence (5) and
// the stop time (8), so one model serves every entity.
class axRenderModelPrt : public axRenderModelStatic {
public:
	axRenderModelPrt();

	void InitFromFile(const char *fileName) override;
	void TouchData() override;
	int Memory() const override;
	dynamicModelKind_t IsDynamicModel() const override { return DM_CONTINUOUS; }
	// The declaration's, whatever the entity.
	axBounds Bounds(const renderEntity_t *ent) const override;
	float DepthHack() const override;
	// Refills the snapshot passed back while r_useCachedDynamicModels is on.
	axRenderModel *InstantiateDynamicModel(const renderEntity_t *ent, const viewDef_t *view,
		axRenderModel *cachedModel) override;

	const axDeclParticle *Declaration() const { return particleSystem; }

private:
	const axDeclParticle *particleSystem;
};

#endif
