// Apart from the entity remapping, which the model code uses without the
// render system.
#include "renderer/material/RemapMaterial.h"

#include "framework/decl/DeclManager.h"
#include "renderer/material/Material.h"
#include "renderer/RenderCVars.h"
#include "renderer/frontend/RenderSystemLocal.h"

bool R_ApplyViewMaterialOverride(const axMaterial *&material) {
	if (!material || !material->IsDrawn()) {
		return false;
	}
	if (renderSystemLocal.primaryViewParameters.viewMaterial) {
		material = renderSystemLocal.primaryViewParameters.viewMaterial;
		return true;
	}
	const char *name = r_materialOverride.GetString();
	if (name[0] != '\0') {
		material = declManager->FindMaterial(name);
		return true;
	}
	return false;
}
