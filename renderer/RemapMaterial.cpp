#include "renderer/RemapMaterial.h"

#include "framework/DeclManager.h"
#include "framework/DeclSkin.h"
#include "renderer/Material.h"
#include "renderer/RenderCVars.h"
#include "renderer/frontend/RenderSystemLocal.h"

const axMaterial *R_RemapMaterialForEntity(const axMaterial *material, const axDeclSkin *skin,
	const axMaterial *overrideMaterial) {
	if (!material || !material->IsDrawn()) {
		return material;
	}
	if (overrideMaterial) {
		return material->Deform() != DFRM_NONE ? nullptr : overrideMaterial;
	}
	return skin ? skin->RemapMaterial(material) : material;
}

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
