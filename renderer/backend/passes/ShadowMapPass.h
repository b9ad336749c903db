// The shadow maps of the GLSL back end and the surfaces lit through them.
#ifndef VORN3_RENDERER_BACKEND_PASSES_SHADOWMAPPASS_H
#define VORN3_RENDERER_BACKEND_PASSES_SHADOWMAPPASS_H

// The shadow maps of the GLSL back end: each side of the current light's
// map drawn into its level's framebuffer, and the lit surfaces drawn by the
// shadow-mapping programs that look the map up. The light loop is
// RB_GLSL_DrawInteractions (renderer/backend/InteractionPaths.h).

struct drawSurface_t;
struct rbInteraction_t;

// Maps 0 to 1 onto -1 to 1 on each axis, stored row by row.
extern const float textureToClipMatrix[16];
extern const char *const shadowMapSideNames[6];
// The default spread of the lookup samples by level of detail.
extern const float shadowMapSampleSizes[5];

// Which shadow list the passes draw, 'G' global or 'L' local: it names the
// maps SaveColorBuffer writes.
void RB_SetShadowMapPassKind(char kind);
// One side of backEnd.vLight's map (-1: the light's own projection) from
// the shadow surfaces of the chain; clear first with clear set.
void RB_ShadowMapPass(const drawSurface_t *chain, int side, bool clear);
// A chain of lit surfaces with the shadow-mapping program of the light's
// type and the light model.
void RB_GLSL_CreateShadowMapInteractions(const drawSurface_t *chain);
// The map and the lookup uniforms of one interaction.
void RB_GLSL_SetShadowUniforms(const rbInteraction_t *din);
// The bound colour buffer into a TGA file below the save path.
void RB_SaveColorBuffer(const char *fileName);
// The view's viewport and scissor once more.
void RB_RestoreViewViewport();

#endif
