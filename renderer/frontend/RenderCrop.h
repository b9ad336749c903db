// Render crops: the window rectangle views and 2-D drawing are scaled into.
#ifndef VORN3_RENDERER_FRONTEND_RENDERCROP_H
#define VORN3_RENDERER_FRONTEND_RENDERCROP_H

#include "renderer/frontend/ScreenRect.h"

// A render crop: the part of the window, in pixels, that views and 2-D
// drawing are scaled into.
struct renderCrop_t {
	int x;
	int y;
	int width;
	int height;
};

constexpr int MAX_RENDER_CROPS = 8;

// The window rectangle of a rectangle of the 640 x 480 virtual screen
// inside the crop (depth 0 to 1).
axScreenRect R_ViewportForRect(const renderCrop_t &crop, int x, int y, int width, int height);
// The largest power of two not above the size; a size above 2^19 that is
// none becomes 2^20.
int R_PowerOfTwoCropSize(int size);

#endif
