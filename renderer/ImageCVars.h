#ifndef VORN3_RENDERER_IMAGECVARS_H
#define VORN3_RENDERER_IMAGECVARS_H

#include "framework/CVarSystem.h"

// The image settings the readers consult.
extern axCVar image_roundDown;

#endif
