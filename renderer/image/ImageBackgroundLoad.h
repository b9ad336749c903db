// The background image reads the main thread finishes at the frame hand-off.
#ifndef VORN3_RENDERER_IMAGE_IMAGEBACKGROUNDLOAD_H
#define VORN3_RENDERER_IMAGE_IMAGEBACKGROUNDLOAD_H

// The file system is the main thread's alone. While the render thread runs
// the back end, the background reads it starts and finishes leave their
// opens, hand-offs and closes here; the main thread runs them at the frame
// hand-off, while the render thread is idle.
void R_ServiceBackgroundImageReads();

#endif
