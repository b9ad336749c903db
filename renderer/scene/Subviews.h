// The subviews a view's surfaces need: mirrors and render maps.
#ifndef VORN3_RENDERER_SCENE_SUBVIEWS_H
#define VORN3_RENDERER_SCENE_SUBVIEWS_H

class axBounds;
struct drawSurface_t;
struct viewDef_t;

// Renders the views the current view's surfaces need first: mirrors and
// the render maps of their stages. True when any surface made one.
bool R_GenerateSubviews();
// The subviews of one surface; true when it needs them, even if none drew.
bool R_GenerateSurfaceSubview(const drawSurface_t *drawSurf);
// The current view reflected through the surface's first triangle, clipped
// at its plane; null when that triangle has no area.
viewDef_t *R_MirrorViewBySurface(const drawSurface_t *drawSurf);

// Whether the surface is certainly not seen in the current view: all its
// vertices beyond one clip plane, one triangle facing away (unless GUIs on
// surfaces are being drawn), or nothing left after the side planes clip
// it. Otherwise ndcBounds holds what is left in normalised device
// coordinates (x and y -1 to 1, z 0 to 1).
bool R_PreciseCullSurface(const drawSurface_t *drawSurf, axBounds &ndcBounds);

#endif
