#ifndef VORN3_RENDERER_VIEWDEF_H
#define VORN3_RENDERER_VIEWDEF_H

#include "renderer/RenderWorld.h"

// One view the front end builds for the back end.
struct viewDef_t {
	renderView_t renderView;
};

// The material an entity draws in place of a surface's: the override
// material, else the skin's remapping, else the surface's own.
const axMaterial *R_RemapMaterialForEntity(const axMaterial *material, const axDeclSkin *skin,
	const axMaterial *overrideMaterial);

#endif
