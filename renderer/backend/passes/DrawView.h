// What every back-end pass shares to draw a view's surfaces.
#ifndef VORN3_RENDERER_BACKEND_PASSES_DRAWVIEW_H
#define VORN3_RENDERER_BACKEND_PASSES_DRAWVIEW_H

// What every back-end pass shares: drawing one surface from the vertex
// cache, the depth hacks, the walk over a view's surfaces and the start of
// a view. The back end's per-view state lives in backEnd (renderer/backend/BackEnd.h).

struct drawSurface_t;
struct drawViewCommand_t;
struct srfTriangles_t;
struct visibleEntity_t;

typedef void (*drawSurfPass_t)(const drawSurface_t *surf);

// The RC_DRAW_VIEW command: the view's surfaces in the pass order.
void RB_DrawView(const drawViewCommand_t *cmd);
// Viewport, projection and scissor; depth and stencil cleared for 3-D views.
void RB_BeginViewDrawing();
// lightScale and overBright: lights brighter than the back end's limit are
// scaled down and the frame multiplied up afterwards.
void RB_ComputeLightScale();

// The whole surface from its index array or index buffer, counted in the
// back end's statistics.
void RB_DrawIndexedSurface(const srfTriangles_t *tri);
// The first numIndexes indexes of a shadow volume, in the shadow counters.
void RB_DrawShadowIndexedSurface(const srfTriangles_t *tri, int numIndexes);
// Without the vertex cache: glBegin and glEnd.
void RB_DrawTrianglesImmediate(const srfTriangles_t *tri);
// Positions and texture coordinates from the ambient cache, else immediate.
void RB_DrawSurfaceFromCache(const srfTriangles_t *tri);
void RB_T_DrawSurfaceFromCache(const drawSurface_t *surf);

void RB_BeginWeaponDepthHack();
void RB_BeginModelDepthHack(float depth);
void RB_EndDepthHack();
// The depth hacks of a space (weapon, then model); true when one was applied.
bool RB_BeginSpaceDepthHacks(const visibleEntity_t *space);
// The surface's scissor when r_useScissor is set and it differs from the
// current one.
void RB_SetSurfaceScissor(const drawSurface_t *surf);

// Loads each surface's matrices and scissor, with the depth hacks, around
// the pass function.
void RB_ForEachDrawSurf(drawSurface_t *const *surfs, int numSurfs, drawSurfPass_t pass);
// The same over a chain linked through nextOnLight.
void RB_ForEachDrawSurfInChain(const drawSurface_t *chain, drawSurfPass_t pass);

#endif
