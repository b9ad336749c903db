#ifndef VORN3_RENDERER_RENDERCVARS_H
#define VORN3_RENDERER_RENDERCVARS_H

#include "framework/CVarSystem.h"

// The renderer settings the model code and the frame cycle read.
extern axCVar r_useCachedDynamicModels;
extern axCVar r_showSkel;
extern axCVar r_skipSuppress;
extern axCVar r_jointNameScale;
extern axCVar r_jointNameOffset;
extern axCVar r_useDeferredTangents;
extern axCVar r_skipOverlays;
extern axCVar r_lockSurfaces;
extern axCVar r_showSurfaces;
extern axCVar r_materialOverride;

#endif
