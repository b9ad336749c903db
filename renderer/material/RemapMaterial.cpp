// The material an entity's model surface is drawn with, and a skin's remap
// of it: the skin's own, defined here because it reads the material's
// stages, so the framework's skins link without the renderer.
#include "renderer/material/RemapMaterial.h"

#include "framework/decl/DeclSkin.h"
#include "renderer/material/Material.h"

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

const axMaterial *axDeclSkin::RemapMaterial(const axMaterial *shader) const {
	if (!shader) {
		return nullptr;
	}
	// A material that is never drawn is never replaced.
	if (!shader->GetNumStages() && !shader->GetEntityGui() && !shader->GlobalGui()) {
		return shader;
	}
	for (int i = 0; i < mappings.Num(); i++) {
		if (!mappings[i].from || mappings[i].from == shader) {
			return mappings[i].to;
		}
	}
	return shader;
}
