// The back end's settings that materials and command execution read.
#ifndef VORN3_RENDERER_BACKEND_BACKENDCVARS_H
#define VORN3_RENDERER_BACKEND_BACKENDCVARS_H

#include "framework/CVarSystem.h"

// Back-end settings: what materials consult while they parse and draw, and
// what the command execution reads.
extern axCVar r_noLight;
extern axCVar r_useConstantMaterials;
extern axCVar r_clear;
extern axCVar r_finish;
extern axCVar r_frontBuffer;
extern axCVar r_skipBackEnd;
extern axCVar r_skipCopyTexture;
extern axCVar r_singleArea;
extern axCVar r_showOverDraw;
extern axCVar r_debugRenderToTexture;
extern axCVar r_useStateCaching;
extern axCVar r_useScissor;
extern axCVar r_fillWindowAlphaChan;

#endif
