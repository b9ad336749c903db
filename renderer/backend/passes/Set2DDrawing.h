// The 2-D drawing state of the offline tools.
#ifndef VORN3_RENDERER_BACKEND_PASSES_SET2DDRAWING_H
#define VORN3_RENDERER_BACKEND_PASSES_SET2DDRAWING_H

// The plain 2-D state the offline tools draw in: the whole window, a
// 640 x 480 orthographic projection (depth 0 to 1), identity model-view, no
// blending, culling, depth or stencil test.
void RB_Set2DDrawing();

#endif
