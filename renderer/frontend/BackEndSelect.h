// Which back end draws: the ARB2 check and the r_renderer choice.
#ifndef VORN3_RENDERER_FRONTEND_BACKENDSELECT_H
#define VORN3_RENDERER_FRONTEND_BACKENDSELECT_H

#include "framework/CVarSystem.h"

extern axCVar r_renderer;

// Lets the ARB2 path run where the GL has vertex and fragment programs.
void R_ARB2_Init();
// Chooses the back end by r_renderer, once it was modified (start-up marks
// it so): the asked one when the GL allows it, else the best allowed.
void SetbackEndRenderer();

// What the choice sets beside backEndChoice.
extern bool backEndUsesPrograms;
extern float backEndLightLimit;

#endif
