// The fixed pass order of one view and its passes outside the interactions.
#ifndef VORN3_RENDERER_BACKEND_PASSES_DRAWVIEWPASSES_H
#define VORN3_RENDERER_BACKEND_PASSES_DRAWVIEWPASSES_H

// The fixed pass order of one view and the passes that belong to no
// interaction path. Each pass leaves unit 0 active, the other units
// unbound, the texture-coordinate array enabled, generation off and the
// texture matrix at identity.

#include "lib/math/Vector.h"

struct drawSurface_t;
struct shaderStage_t;
struct srfTriangles_t;
struct visibleLight_t;

// Depth pre-pass, interactions, overbright, stage passes, fog and blend
// lights, then the post-process surfaces.
void RB_DrawViewPasses();
// Black (or, for subview materials, darkened) depth of every opaque and
// perforated surface.
void RB_DepthPrePass(drawSurface_t *const *surfs, int numSurfs);
void RB_T_FillDepthBuffer(const drawSurface_t *surf);
// The ambient stages; stops before the first post-process surface until
// the screen was copied, and returns the surfaces handled.
int RB_DrawStagePasses(drawSurface_t *const *surfs, int numSurfs);
void RB_T_RenderShaderPasses(const drawSurface_t *surf);
// Polygon offset, texture matrix and coordinate generation of one stage,
// with position the surface's ambient-cache position; Finish undoes them.
void RB_PrepareStageTexturing(const shaderStage_t *stage, const drawSurface_t *surf, const unsigned char *position);
void RB_FinishStageTexturing(const shaderStage_t *stage, const drawSurface_t *surf, const unsigned char *position);
// A light with shadows gets its scissor and a stencil buffer cleared inside
// it for its volumes to count in; one without draws wherever it reaches.
void RB_PrepareLightStencil(const visibleLight_t *vLight);
// The current light's shadow volumes into the stencil buffer; afterwards
// the light draws only where no volume covers.
void RB_StencilShadowPass(const drawSurface_t *chain);
void RB_T_StencilShadow(const drawSurface_t *surf);
// Multiplies the frame up to overBright in passes of at most 2.
void RB_ApplyOverbright();
void RB_FogAndBlendLights();
void RB_T_FogSurface(const drawSurface_t *surf);
void RB_T_BlendLightSurface(const drawSurface_t *surf);
// Vertex-program parameters 5 to 8: the view origin in the current space
// and the columns of its model matrix.
void RB_SetVertexProgramSpace();
// S, T and Q generation from the space's model-view-projection matrix.
void RB_SetupScreenTexgen();
// S, T and Q generated from the object-space planes, and switched on.
void RB_GenerateObjectPlanes(const float s[4], const float t[4], const float q[4]);
// The texture times one minus the primary colour on the current unit.
void RB_InverseModulateTexEnv();
// The S, T and Q planes (0, 1, 2) times backEnd.lightTextureMatrix, as the
// texture matrix would move the coordinates they generate.
void RB_ApplyTextureMatrixToProjection(axVec4 planes[4]);

#endif
