#ifndef VORN3_RENDERER_BACKEND_H
#define VORN3_RENDERER_BACKEND_H

// The back end: runs a frame's commands on the thread that holds the GL
// context. A frame draws nothing yet and ends in its buffer swap.

#include "renderer/GLConfig.h"

// What one texture unit has bound, as far as the back end knows; -1 is
// unknown, so the next bind goes to GL.
struct rbTextureUnit_t {
	int current2DMap;
	int current3DMap;
	int currentCubeMap;
	// The GL texture-environment mode.
	int texEnv;
	// The enabled target, a textureType_t.
	int textureType;
};

struct rbGLState_t {
	rbTextureUnit_t tmu[MAX_TEXTURE_UNITS];
	// The active texture unit.
	int currentUnit;
};

struct backEndState_t {
	// Frames the back end has run, on whichever thread; images record it
	// when they are bound.
	int frameCount;
	rbGLState_t glState;
	// Frame-buffer copies into images.
	int copyFrameBufferCount;
	// The view being drawn, if any, and its time in seconds; a cinematic
	// reset while it is drawn starts playing at that time.
	bool hasCurrentView;
	float currentViewTime;
};

extern backEndState_t backEnd;

void RB_ExecuteBackEndCommands();
// Makes a texture unit the active one ("GL_SelectTexture: unit = %i" for a
// unit the GL does not have).
void GL_SelectTexture(int unit);
// Sets every bound name of every unit to -1: creating a texture changes the
// binding behind the cache.
void RB_ResetTextureBindings();

#endif
