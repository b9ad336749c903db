#ifndef VORN3_RENDERER_BACKENDCVARS_H
#define VORN3_RENDERER_BACKENDCVARS_H

#include "framework/CVarSystem.h"

// Back-end settings that materials consult while they parse and draw.
extern axCVar r_noLight;
extern axCVar r_useConstantMaterials;

#endif
