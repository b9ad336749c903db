#ifndef VORN3_TESTS_RENDERER_RENDERERWINDOW_H
#define VORN3_TESTS_RENDERER_RENDERERWINDOW_H

#include <gtest/gtest.h>

#include <GL/glx.h>
#include <SDL.h>

#include "framework/CVarSystem.h"
#include "platform/GLimp.h"
#include "renderer/RenderSystem.h"
#include "renderer/gui/GuiModel.h"

// Opens the renderer's window in the virtual X server, without
// multisampling, the render-thread switch read as start-up reads it.
inline void StartRendererWindow(bool multithread) {
	XInitThreads();
	ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
	cvarSystem->SetCVarBool("r_multithread", multithread);
	cvarSystem->SetCVarInteger("r_multiSamples", 0);
	GLimp_InitMultithread();
	// The 2-D drawing of each frame goes into the GUI model Init makes.
	R_InitGuiModels();
	renderSystem->InitOpenGL();
	ASSERT_TRUE(renderSystem->IsOpenGLRunning());
}

#endif
