#ifndef VORN3_RENDERER_GLCONFIG_H
#define VORN3_RENDERER_GLCONFIG_H

// Texture units the back end keeps state for.
constexpr int MAX_TEXTURE_UNITS = 8;

// The GL configuration the whole back end reads: the driver's limits and
// capabilities, and the window's pixel format and size as the platform
// opened them. Zero until a context exists.
struct axGLConfig {
	// GL_MAX_TEXTURE_SIZE; 0 while unknown, which limits nothing.
	int maxTextureSize;
	// At most MAX_TEXTURE_UNITS.
	int maxTextureUnits;
	// 1 without anisotropic filtering.
	float maxAnisotropy;

	int colorBits;
	int depthBits;
	int stencilBits;

	int windowWidth;
	int windowHeight;
	// Display refresh in Hz; the platform stores 0 (unknown).
	int refreshRate;
	bool isFullscreen;

	bool hasTextureCompression;
	bool hasAnisotropicFilter;
	bool hasLodBias;
	bool hasCubeMap;
	bool hasTexture3D;
	// GL_EXT_shared_texture_palette, for 8-bit normal maps.
	bool hasSharedPalette;
	// GL_ARB_fragment_program is there.
	bool ARBFragmentProgramAvailable;
	// A GL context exists and the record is valid.
	bool isInitialized;
};

extern axGLConfig glConfig;

#endif
