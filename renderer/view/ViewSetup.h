// The matrices, frustum and viewport a view is drawn with.
#ifndef VORN3_RENDERER_VIEW_VIEWSETUP_H
#define VORN3_RENDERER_VIEW_VIEWSETUP_H

struct drawSurface_t;
struct viewDef_t;

// The view's world-to-eye matrix (its worldEntity's model-view; the model
// matrix keeps only its three diagonal ones), from viewOrigin and viewAxis.
void R_BuildWorldToEyeMatrix(viewDef_t *view);
// The projection: r_znear (a quarter with quarterNearPlane), r_jitter, and
// no far plane under r_useInfiniteFarZ or before a back end is chosen.
void R_BuildProjectionMatrix(viewDef_t *view);
// The infinite projection centred on r_centerX and r_centerY (in viewport
// widths), its jitter a fraction of the view's size; a view without a
// near plane or a field of view keeps the projection it had.
void R_BuildCenteredProjectionMatrix(viewDef_t *view);
// A projection of the view's fields of view from zNear to zFar, centred on
// r_centerX and r_centerY; out keeps what it held when zFar is not beyond
// zNear or a field of view is empty.
void R_BuildFiniteProjectionMatrix(const viewDef_t *view, float out[16], float zNear, float zFar);
// Five planes facing out of the view volume and the frustum volume.
void R_BuildViewFrustum(viewDef_t *view);

// The viewport of the view's rectangle in the current render crop, and a
// scissor over all of it with the full depth range.
void R_SetViewportForRenderView(viewDef_t *view);

// The render-view entry: sets the view up, collects and sorts its surfaces
// and queues it for drawing. A view without area does nothing.
void R_RenderOneView(viewDef_t *view);

// Ascending sort keys; equal keys compare equal.
int R_CompareDrawSurfaces(const drawSurface_t *a, const drawSurface_t *b);

#endif
