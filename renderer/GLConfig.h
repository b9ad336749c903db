// The GL configuration the back end reads.
#ifndef VORN3_RENDERER_GLCONFIG_H
#define VORN3_RENDERER_GLCONFIG_H

// Texture units the back end keeps state for.
constexpr int MAX_TEXTURE_UNITS = 8;

// The GL configuration the whole back end reads: the driver's strings,
// limits and capabilities, and the window's pixel format and size as the
// platform opened them. Zero until a context exists.
struct axGLConfig {
	const char *rendererText;
	const char *vendorText;
	const char *versionText;
	// Every extension test searches it for the name as a plain substring.
	const char *extensionText;
	// The version string's leading number.
	float versionNumber;

	// GL_MAX_TEXTURE_SIZE; 0 while unknown, which limits nothing.
	int maxTextureSize;
	// At most MAX_TEXTURE_UNITS.
	int maxTextureUnits;
	int maxTextureCoords;
	int maxTextureImageUnits;
	// 1 without anisotropic filtering.
	float maxAnisotropy;

	int colorBits;
	int depthBits;
	int stencilBits;

	bool hasMultitexture;
	bool hasTextureCompression;
	bool hasAnisotropicFilter;
	bool hasLodBias;
	bool hasEnvAdd;
	bool hasEnvCombine;
	bool hasCubeMap;
	bool hasEnvDot3;
	bool hasTexture3D;
	// GL_EXT_shared_texture_palette, for 8-bit normal maps.
	bool hasSharedPalette;
	bool hasVertexBufferObject;
	bool hasVertexProgram;
	bool hasFragmentProgram;
	bool hasTwoSidedStencil;
	bool hasNonPowerOfTwo;
	bool hasDepthBoundsTest;

	int windowWidth;
	int windowHeight;
	// Display refresh in Hz; the platform stores 0 (unknown).
	int refreshRate;
	bool isFullscreen;

	// The ARB2 path's programs can run: vertex and fragment programs exist.
	bool allowArb2Path;
	bool hasGLSL;
	bool allowGlslPath;
	// A GL context exists and the record is valid.
	bool isInitialized;
	// Nothing sets it yet: no window here needs an opaque alpha channel.
	bool fillWindowAlpha;
	// From the driver: framebuffer objects and their colour attachments.
	bool hasFramebufferObject;
	int maxColorAttachments;

	// What materials test for their fragment-program condition; follows
	// hasFragmentProgram.
	bool ARBFragmentProgramAvailable;
};

extern axGLConfig glConfig;
// Whether the GL_RENDERER string names one of the software rasterisers
// (llvmpipe, softpipe, swrast), whose texture filtering is costly.
bool R_IsSoftwareRasterizer(const char *rendererText);

#endif
