// The renderer's console commands.
#ifndef VORN3_RENDERER_BACKEND_RENDERERCOMMANDS_H
#define VORN3_RENDERER_BACKEND_RENDERERCOMMANDS_H

#include "renderer/backend/BackEnd.h"

class axCmdArgs;


// sizeUp and sizeDown: r_screenFraction in steps of 10, between 10 and 100.
void R_SizeUp_f(const axCmdArgs &args);
void R_SizeDown_f(const axCmdArgs &args);

// reloadSurface: the material seen from the primary view and its images.
void R_ReloadSurface_f(const axCmdArgs &args);

#endif
