// The material an entity's model surface is drawn with.
#include "renderer/RemapMaterial.h"

#include "framework/decl/DeclSkin.h"
#include "renderer/Material.h"

const axMaterial *R_RemapMaterialForEntity(const axMaterial *material, const axDeclSkin *skin,
	const axMaterial *overrideMaterial) {
	if (!material || !material->IsDrawn()) {
		return material;
	}
	if (overrideMaterial) {
		// An override wins over the skin. A deforming material yields null instead, which callers
		// must handle; null and undrawn materials were already returned unchanged.
		return material->Deform() != DFRM_NONE ? nullptr : overrideMaterial;
	}
	return skin ? skin->RemapMaterial(material) : material;
}
