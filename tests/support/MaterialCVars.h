// The settings a material's parse reads, down to its images' loads, registered for tests.
#ifndef VORN3_TESTS_SUPPORT_MATERIALCVARS_H
#define VORN3_TESTS_SUPPORT_MATERIALCVARS_H

#include "framework/CVarSystem.h"
#include "renderer/image/ImageCVars.h"
#include "renderer/backend/BackEndCVars.h"

// The settings a material's parse reads, down to its images' loads.
inline void RegisterMaterialCVars() {
	axCVar *const cvars[] = {&r_noLight, &r_useConstantMaterials, &image_filter, &image_anisotropy, &image_lodbias,
		&image_downSize, &image_forceDownSize, &image_roundDown, &image_colorMipLevels, &image_preload,
		&image_useCompression, &image_useAllFormats, &image_useNormalCompression, &image_usePrecompressedTextures,
		&image_writePrecompressedTextures, &image_writeNormalTGA, &image_writeNormalTGAPalletized, &image_writeTGA,
		&image_useOfflineCompression, &image_cacheMinK, &image_cacheMegs, &image_useCache,
		&image_showBackgroundLoads, &image_downSizeSpecular, &image_downSizeBump, &image_downSizeSpecularLimit,
		&image_downSizeBumpLimit, &image_ignoreHighQuality, &image_downSizeLimit};
	for (axCVar *cvar : cvars) {
		cvarSystem->Register(cvar);
	}
}

#endif
