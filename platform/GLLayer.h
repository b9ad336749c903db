// The GL translation layer's switches and its start-up and shutdown.
#ifndef VORN3_PLATFORM_GLLAYER_H
#define VORN3_PLATFORM_GLLAYER_H

#include <cstdint>

// The GL translation layer's own switches. The layer takes them from its
// LIBGL_ environment variables when it starts; the settings module then
// overrides them with the numbers of the settings file. Mesa draws here,
// so the switches are kept for the settings' sake and steer nothing else.
struct glLayerState_t {
	// The number each switch holds, indexed by glLayerOption_t.
	int32_t value[27];
	// LIBGL_FB: framebuffer output, and through an FBO.
	int32_t framebuffer;
	int32_t fbo;
};

extern glLayerState_t glLayer;

// The layer's start-up, with its files below the configuration path (none
// when it is empty), and its shutdown, around the settings module's steps.
void GLLayer_Init(const char *configPath);
void GLLayer_Shutdown();
// The window's first GL start brings the layer up, over the configuration
// path in use; it goes down when the program exits. Later calls do nothing.
void GLLayer_Start(const char *configPath);
// The layer behaves as if the option's variable had held the number when
// it read its environment.
void GLLayer_SetOption(int option, int value);

#endif
