// The renderer's GL start-up and shutdown.
#ifndef VORN3_RENDERER_RENDERINIT_H
#define VORN3_RENDERER_RENDERINIT_H

// The renderer's GL start-up and shutdown over the platform's window.

// Opens the window and its context, starts the input and fills glConfig.
void R_InitOpenGL();
// Asks the window for its present size again, windowed when forced, else
// as r_fullscreen says; the context stays.
void R_ChangeScreen(bool forceWindow);
// Stops the render thread, the input and the window's GL, in that order.
void R_ShutdownOpenGL();
// Stops the render thread when it runs, and from then on prints no longer
// draw through the stopped back end.
void R_StopRenderThread();

#endif
