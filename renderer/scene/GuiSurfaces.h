// GUIs shown on the surfaces of models.
#ifndef VORN3_RENDERER_SCENE_GUISURFACES_H
#define VORN3_RENDERER_SCENE_GUISURFACES_H

#include "lib/math/Vector.h"

class axUserInterface;
struct drawSurface_t;
struct srfTriangles_t;

// GUIs shown on model surfaces: the GUI's 640 x 480 virtual screen spans
// one unit of the surface's texture coordinates from the integer corner
// nearest the centre of its texture range.

// The model-space position of that corner, the directions in which s and
// t grow by one, and the unit normal. A surface of fewer than three
// indexes, or whose first triangle has no texture area, has the zero frame.
void R_SurfaceTextureFrame(const srfTriangles_t *tri, axVec3 &origin, axVec3 axis[3]);

// Redraws the GUI at the view's time onto the surface of the current view,
// unless GUIs on surfaces are skipped or four levels deep already.
void R_DrawGuiOnSurface(axUserInterface *gui, const drawSurface_t *drawSurf);

#endif
