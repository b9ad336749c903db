// The video-mode table r_mode indexes.
#ifndef VORN3_RENDERER_BACKEND_GL_VIDMODES_H
#define VORN3_RENDERER_BACKEND_GL_VIDMODES_H

#include "renderer/backend/BackEnd.h"

class axCmdArgs;

// One row of the video-mode table, which r_mode indexes.
struct axVidMode {
	const char *description;
	int width;
	int height;
};

const int NUM_VID_MODES = 38;
// Not in size order: rows 22, 27, 36 and 37 break it.
extern const axVidMode r_vidModes[NUM_VID_MODES];

// One pair of the size-ordered list: a row and its index.
struct vidModeOrder_t {
	const axVidMode *mode;
	int index;
};

// Smaller width first, equal widths by smaller height.
int R_SortModeBySize(const void *a, const void *b);
// The table in size order, built on first use and never rebuilt.
const vidModeOrder_t *R_ModeOrder();


// listModes.
void R_ListModes_f(const axCmdArgs &args);

#endif
