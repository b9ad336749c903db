#ifndef VORN3_RENDERER_SHADOW_SHADOWCVARS_H
#define VORN3_RENDERER_SHADOW_SHADOWCVARS_H

#include "framework/CVarSystem.h"

// The settings the shadow-volume builders read.
extern axCVar r_shadows;
extern axCVar r_useTurboShadow;
extern axCVar r_useShadowProjectedCull;

#endif
