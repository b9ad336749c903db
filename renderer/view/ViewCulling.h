// Culling of model bounds against the planes of a volume.
#ifndef VORN3_RENDERER_VIEW_VIEWCULLING_H
#define VORN3_RENDERER_VIEW_VIEWCULLING_H

#include "lib/geometry/Bounds.h"
#include "lib/math/Plane.h"
#include "renderer/frontend/ScreenRect.h"

// Culling of model-space bounds against planes facing out of a volume, by
// r_useCulling: 0 never, 1 the bounding sphere, 2 the sphere then the box.

// True when the sphere about the bounds lies wholly in front of a plane.
bool R_SphereCullModelBounds(const axBounds &bounds, const float modelMatrix[16], int numPlanes,
	const axPlane *planes);
// True when culled by the sphere or (r_useCulling 2) when every corner of the
// box lies in front of one plane. Counts box culls in and out.
bool R_CullModelBounds(const axBounds &bounds, const float modelMatrix[16], int numPlanes, const axPlane *planes);

// The current view's screen rectangle of bounds in its frustum space (x along
// the view, y left and z up, both divided by the distance), with the depth
// range under r_useDepthBoundsTest.
void R_ScreenRectFromFrustumSpaceBounds(const axBounds &bounds, axScreenRect &rect);

// The colours that tell lights and entities apart in the debug drawing:
// red, green, blue, yellow, magenta, cyan, white, purple by index & 7.
const axVec4 &R_DebugColor(int index);
// The rectangle outlined by the current view's world in that colour;
// nothing for an empty one.
void R_DrawScreenRectDebug(const axScreenRect &rect, int colorIndex);

#endif
