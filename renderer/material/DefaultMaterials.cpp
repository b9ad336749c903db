// The fallback material and the default light materials.
#include "renderer/material/DefaultMaterials.h"

#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "renderer/frontend/RenderSystemLocal.h"

void R_InitDefaultMaterials() {
	renderSystemLocal.fallbackMaterial = declManager->FindMaterial("_default", false);
	if (!renderSystemLocal.fallbackMaterial) {
		axLib::common->FatalError("_default material not found");
	}
	// Loaded now, so that the first light that names no material finds them.
	declManager->FindMaterial("_default");
	declManager->FindMaterial("lights/defaultPointLight");
	declManager->FindMaterial("lights/defaultProjectedLight");
}
