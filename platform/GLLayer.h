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

// The layer's start-up and shutdown, around the settings module's steps.
void GLLayer_Init();
void GLLayer_Shutdown();
// The layer behaves as if the option's variable had held the number when
// it read its environment.
void GLLayer_SetOption(int option, int value);

#endif
