#ifndef VORN3_RENDERER_RENDERTHREAD_H
#define VORN3_RENDERER_RENDERTHREAD_H

// The hand-off of one frame between the main thread, which builds it, and
// the back end, which runs it with the GL context: inline on the main thread
// or, with r_multithread set at start-up, on the render thread.

// Main thread: runs the finished frame or hands it to the render thread.
void R_HandOffFrame();
// Render thread: waits for a handed-over frame, runs it, marks it done.
// Returns after every hand-off signal, even one that carries no frame.
void R_RenderThreadFrame();
// Main thread: returns once the last frame handed over has been run.
void R_WaitRenderThreadDone();

#endif
