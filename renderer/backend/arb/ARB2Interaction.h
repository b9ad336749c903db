// The interactions of the ARB2 back end, drawn by its vertex and fragment
// programs.
#ifndef VORN3_RENDERER_BACKEND_ARB_ARB2INTERACTION_H
#define VORN3_RENDERER_BACKEND_ARB_ARB2INTERACTION_H

// The ARB2 interaction programs: lit surfaces of backEnd.vLight drawn
// additively, one draw per interaction. The light loop itself is
// RB_ARB2_DrawInteractions (renderer/backend/InteractionPaths.h).

struct drawSurface_t;
struct rbInteraction_t;

// A chain of lit surfaces linked through nextOnLight. Programs, attribute
// arrays and units 0 and 6 are set once for the whole chain.
void RB_ARB2_CreateDrawInteractions(const drawSurface_t *chain);
// One interaction: program parameters and units 1 to 5, then the draw.
void RB_ARB2_DrawInteraction(const rbInteraction_t *din);
// Fragment parameter 4, which the gamma correction appended to every
// fragment program reads, for programs drawn outside the interactions;
// nothing while gamma is not applied in shaders.
void RB_ARB2_SetGammaParm();

#endif
