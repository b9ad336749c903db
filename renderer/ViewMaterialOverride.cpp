// The view's material override lives apart from the entity remap: it reads
// the render system's primary view, which model code must not pull in.
#include "renderer/RemapMaterial.h"

#include "framework/DeclManager.h"
#include "renderer/Material.h"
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
