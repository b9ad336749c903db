// The normal-map baker's progress display in the game window.
#ifndef VORN3_RENDERER_BACKEND_BAKE_BAKEPROGRESS_H
#define VORN3_RENDERER_BACKEND_BAKE_BAKEPROGRESS_H

#include <cstdint>

// The display's state: the 2-D drawing state, white, an orthographic
// projection over (0, 1) x (1, 0) with depth -1 ... 1, identity model-view;
// the window cleared to red.
void RB_BakeProgressBegin();
// The RGBA map zoomed over the whole window on red, flushed and swapped.
void RB_BakeProgressShow(const uint8_t *rgba, int width, int height);

#endif
