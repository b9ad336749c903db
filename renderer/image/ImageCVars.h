// The image settings: filters, downsizing, formats, preloading and caching.
#ifndef VORN3_RENDERER_IMAGE_IMAGECVARS_H
#define VORN3_RENDERER_IMAGE_IMAGECVARS_H

#include "framework/CVarSystem.h"

// The image settings: filters, downsizing, formats, preloading, caching and
// the debugging writes.
extern axCVar image_filter;
extern axCVar image_anisotropy;
extern axCVar image_lodbias;
extern axCVar image_downSize;
extern axCVar image_forceDownSize;
extern axCVar image_roundDown;
extern axCVar image_colorMipLevels;
extern axCVar image_preload;
extern axCVar image_useCompression;
extern axCVar image_useAllFormats;
extern axCVar image_useNormalCompression;
extern axCVar image_usePrecompressedTextures;
extern axCVar image_writePrecompressedTextures;
extern axCVar image_writeNormalTGA;
extern axCVar image_writeNormalTGAPalletized;
extern axCVar image_writeTGA;
extern axCVar image_useOfflineCompression;
extern axCVar image_cacheMinK;
extern axCVar image_cacheMegs;
extern axCVar image_useCache;
extern axCVar image_showBackgroundLoads;
extern axCVar image_downSizeSpecular;
extern axCVar image_downSizeBump;
extern axCVar image_downSizeSpecularLimit;
extern axCVar image_downSizeBumpLimit;
extern axCVar image_ignoreHighQuality;
extern axCVar image_downSizeLimit;

// The six names image_filter allows, null-ended.
extern const char *imageFilterNames[];

#endif
