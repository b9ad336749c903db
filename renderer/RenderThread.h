// The hand-off of frames to the render thread.
#ifndef VORN3_RENDERER_RENDERTHREAD_H
#define VORN3_RENDERER_RENDERTHREAD_H

// The hand-off of one frame between the main thread, which builds it, and
// the render thread, which runs it with the GL context (r_multithread set
// at start-up). The main thread builds the next frame in the other
// frame-memory set meanwhile.

// Main thread: hands the current set over and moves on to the other. With
// a buffer, returns once the rectangle's pixels (4 bytes each, RGBA) are in it.
// Returns the milliseconds the back end spent on the last frame it has
// finished: the one handed over before, or with a buffer this one.
int R_HandOffFrameToRenderThread(const int *rect, unsigned char *buffer);
// Render thread: waits for a handed-over frame, runs it, marks it done.
// Returns after every hand-off signal, even one that carries no frame.
void R_RenderThreadFrame();
// Main thread: returns once the last frame handed over has been run.
void R_WaitRenderThreadDone();

#endif
