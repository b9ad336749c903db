#include "framework/DeclSkin.h"
#include "renderer/ViewDef.h"

const axMaterial *R_RemapMaterialForEntity(const axMaterial *material, const axDeclSkin *skin,
	const axMaterial *overrideMaterial) {
	if (overrideMaterial) {
		return overrideMaterial;
	}
	if (skin) {
		return skin->RemapMaterial(material);
	}
	return material;
}
