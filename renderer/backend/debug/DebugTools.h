// The debug pass of a view: the r_show and r_test tools.
#ifndef VORN3_RENDERER_BACKEND_DEBUG_DEBUGTOOLS_H
#define VORN3_RENDERER_BACKEND_DEBUG_DEBUGTOOLS_H

// The debug pass of a view: the r_show and r_test tools and the debug
// tables, drawn over the view after its passes. Nothing under the render
// thread or for a view without entities.

class axBounds;
struct drawSurface_t;

void RB_RenderDebugTools(drawSurface_t **drawSurfs, int numDrawSurfs);
// r_showOverDraw: every surface drawn with "textures/common/overdrawtest",
// before the view's passes.
void RB_SubstituteOverdrawMaterial();
// r_showTrace: what a trace along the eye ray sees of each surface.
void RB_ShowTraceHits(drawSurface_t **drawSurfs, int numDrawSurfs);

// Shared by the tools.
void RB_DrawBoundsLines(const axBounds &bounds);
void RB_DrawBoundsIfNotEmpty(const axBounds &bounds);
// A polygon covering the whole view, every GL state saved around it.
void RB_PolygonClear();
// The mean stencil value of the window: "overdraw: %5.1f\n".
void RB_CountStencilBuffer();
// The count of every stencil value that occurs.
void RB_ScanStencilBuffer();

// The tools' common steps: the view's world-to-eye matrix and scissor; a
// surface's matrix and scissor when they changed; no texture; the state
// the tools end with.
void RB_DebugWorldSetup();
void RB_SimpleSurfaceSetup(const drawSurface_t *surf);
void RB_DebugNoTexture();
void RB_DebugRestore();

// The tools, in the order the pass runs them.
void RB_ShowLightCount(int mode);
void RB_ShowShadowCount(int mode);
void RB_ShowTexturePolarity(drawSurface_t **drawSurfs, int numDrawSurfs);
void RB_ShowTangentSpace(drawSurface_t **drawSurfs, int numDrawSurfs, int mode);
void RB_ShowVertexColor(drawSurface_t **drawSurfs, int numDrawSurfs);
void RB_ShowTris(drawSurface_t **drawSurfs, int numDrawSurfs, int mode);
void RB_ShowUnsmoothedTangents(drawSurface_t **drawSurfs, int numDrawSurfs);
void RB_ShowSurfaceInfo();
void RB_ShowEdges(drawSurface_t **drawSurfs, int numDrawSurfs);
void RB_ShowNormals(drawSurface_t **drawSurfs, int numDrawSurfs, float length);
void RB_ShowViewEntitys(int mode);
void RB_ShowLights(int mode);
void RB_ShowTextureVectors(drawSurface_t **drawSurfs, int numDrawSurfs, float length);
void RB_ShowDominantTris(drawSurface_t **drawSurfs, int numDrawSurfs);
void RB_TestGamma();
void RB_TestGammaBias();
void RB_TestImage();
void RB_ShowPortals();
void RB_ShowSilhouette();
void RB_ShowDepthBuffer();
void RB_ShowIntensity();
void RB_ShowDebugLines();
void RB_ShowDebugText();
void RB_ShowDebugPolygons();

#endif
