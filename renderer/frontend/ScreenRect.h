#ifndef VORN3_RENDERER_FRONTEND_SCREENRECT_H
#define VORN3_RENDERER_FRONTEND_SCREENRECT_H

#include <cstdint>

// A pixel rectangle with inclusive bounds, y growing upward, and a window
// depth range from 0 to 1.
struct axScreenRect {
	int16_t x1;
	int16_t y1;
	int16_t x2;
	int16_t y2;
	float zmin;
	float zmax;
};

#endif
