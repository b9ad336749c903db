// The one way a surface enters a view.
#ifndef VORN3_RENDERER_VIEW_DRAWSURFACES_H
#define VORN3_RENDERER_VIEW_DRAWSURFACES_H

struct axScreenRect;
class axMaterial;
struct renderEntity_t;
struct srfTriangles_t;
struct visibleEntity_t;

// Room the first draw surface of a view takes; a full array doubles.
constexpr int INITIAL_DRAWSURFS = 16384;

// Appends one draw surface to the current view: the only way a surface
// enters a view. Its registers are evaluated with the entity's parameters
// unless the material's are constant; under the render thread the surface
// record is copied into the frame.
void R_AddDrawSurf(const srfTriangles_t *tri, const visibleEntity_t *space, const renderEntity_t *renderEntity,
	const axMaterial *material, const axScreenRect &scissor);

// The triangles a draw surface of this frame points at: under the render
// thread a copy in frame memory, as the back end draws the frame while the
// main thread changes the record.
const srfTriangles_t *R_FrameSurface(const srfTriangles_t *tri);

#endif
