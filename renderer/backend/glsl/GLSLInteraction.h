// The interactions of the GLSL back end.
#ifndef VORN3_RENDERER_BACKEND_GLSL_GLSLINTERACTION_H
#define VORN3_RENDERER_BACKEND_GLSL_GLSLINTERACTION_H

// Lit surfaces of backEnd.vLight drawn with the GLSL interaction programs,
// additively, one draw per interaction. The light loop is
// RB_GLSL_DrawInteractions (renderer/backend/InteractionPaths.h).

struct drawSurface_t;
struct glslProgram_t;
struct rbInteraction_t;

// A chain of lit surfaces with the Phong or Blinn-Phong program.
void RB_GLSL_CreateDrawInteractions(const drawSurface_t *chain);
// Points the current program's six attribute arrays at the surface's
// vertices; false for a surface without them.
bool RB_GLSL_PointArrays(const drawSurface_t *surf);
// Enables or disables the six attribute arrays of the current program.
void RB_GLSL_EnableArrays(bool enable);
// Units 6 (or 5) down to 1 unbound, unit 0 active, no program.
void RB_GLSL_FinishChain(int highestUnit);
// One interaction: uniforms and units 0 to 4, the shadow map when the
// chain's program looks one up, then the draw.
void RB_GLSL_DrawInteraction(const rbInteraction_t *din);

// Set while a chain is drawn with a shadow-mapping program.
extern bool glslChainUsesShadowMap;

#endif
