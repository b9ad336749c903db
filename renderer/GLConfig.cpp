// The GL configuration record and the software rasteriser check.
#include "renderer/GLConfig.h"

#include <cstring>

// Apart from the GL start-up, so that the code that only reads it (the
// program table, materials, images) links without a window.
axGLConfig glConfig;

bool R_IsSoftwareRasterizer(const char *rendererText) {
	if (!rendererText) {
		return false;
	}
	static const char *const names[] = { "llvmpipe", "softpipe", "Software Rasterizer" };
	for (const char *name : names) {
		if (std::strstr(rendererText, name)) {
			return true;
		}
	}
	return false;
}
