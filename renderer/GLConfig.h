#ifndef VORN3_RENDERER_GLCONFIG_H
#define VORN3_RENDERER_GLCONFIG_H

// The GL configuration the whole back end reads: the window's pixel format
// and size as the platform opened them.
struct axGLConfig {
	int colorBits;
	int depthBits;
	int stencilBits;

	int windowWidth;
	int windowHeight;
	// Display refresh in Hz; the platform stores 0 (unknown).
	int refreshRate;
	bool isFullscreen;
	// A GL context exists and the record is valid.
	bool isInitialized;
};

extern axGLConfig glConfig;

#endif
