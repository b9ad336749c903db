#ifndef VORN3_RENDERER_SCENE_SUBVIEWS_H
#define VORN3_RENDERER_SCENE_SUBVIEWS_H

class axBounds;
struct drawSurface_t;

// Whether the surface is certainly not seen in the current view: all its
// vertices beyond one clip plane, one triangle facing away (unless GUIs on
// surfaces are being drawn), or nothing left after the side planes clip
// it. Otherwise ndcBounds holds what is left in normalised device
// coordinates (x and y -1 to 1, z 0 to 1).
bool R_PreciseCullSurface(const drawSurface_t *drawSurf, axBounds &ndcBounds);

#endif
