// The entry points of the surface deforms a material may ask for.
#ifndef VORN3_RENDERER_DEFORM_DEFORM_H
#define VORN3_RENDERER_DEFORM_DEFORM_H

struct axDrawVert;
struct drawSurface_t;
struct srfTriangles_t;
struct viewDef_t;

// Surface deforms: for one view, a frame-memory copy of a draw surface's
// geometry turned to face the viewer, pushed or wobbled as its material
// asks. The source geometry is never changed.

// The deformed geometry of the draw surface in the view: a cleared frame
// record with no vertices of its own, the new vertices (frame memory) in
// verts. Null when the kind deforms nothing here or the geometry does not
// fit it (the warnings and messages say why).
srfTriangles_t *R_DeformedSurface(const drawSurface_t *drawSurf, const viewDef_t *view, axDrawVert *&verts);

// Points the draw surface at its deformed geometry for the current view,
// uploaded as frame-temporary vertices; without room for them it keeps its
// own.
void R_DeformDrawSurf(drawSurface_t *drawSurf);

#endif
