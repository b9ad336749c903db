// Material remaps by skin, override and view material.
#ifndef VORN3_RENDERER_MATERIAL_REMAPMATERIAL_H
#define VORN3_RENDERER_MATERIAL_REMAPMATERIAL_H

class axDeclSkin;
class axMaterial;

// The material a model surface of an entity is drawn with; null drops the
// surface. Undrawn materials are never remapped; under an override a
// deforming material is dropped and any other drawn one replaced; else the
// skin remaps it.
const axMaterial *R_RemapMaterialForEntity(const axMaterial *material, const axDeclSkin *skin,
	const axMaterial *overrideMaterial);

// Replaces a drawn material with the primary view's viewMaterial, else with
// the material r_materialOverride names; false when neither applies.
bool R_ApplyViewMaterialOverride(const axMaterial *&material);

#endif
