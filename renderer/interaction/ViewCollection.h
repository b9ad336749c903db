#ifndef VORN3_RENDERER_INTERACTION_VIEWCOLLECTION_H
#define VORN3_RENDERER_INTERACTION_VIEWCOLLECTION_H

#include "renderer/frontend/ScreenRect.h"

class axMaterial;
class axRenderEntityLocal;
class axRenderLightLocal;
class axRenderModel;
struct drawSurface_t;
struct srfTriangles_t;
struct visibleEntity_t;

// What interactions take from the per-view collection of lights and
// surfaces.

// The entity's record in the current view, made and linked on first
// request.
visibleEntity_t *R_GetViewEntity(axRenderEntityLocal *def);
// The model to draw for the current view, or null.
axRenderModel *R_EntityDefDynamicModel(axRenderEntityLocal *def);
// False when the vertex cache could not take the surface's vertices.
bool R_EnsureAmbientCache(srfTriangles_t *tri, bool needsLighting);
// False when the vertex cache could not take the light vectors.
bool R_BuildLightVectorCache(const axRenderEntityLocal *def, const axRenderLightLocal *light, srfTriangles_t *tri);
// The surface's own shadow vertices into its shadowCache.
void R_UploadShadowVertexes(srfTriangles_t *tri);
// Two shadow vertices per vertex (w 1, w 0) into the shadowCache.
void R_BuildProjectedShadowCache(srfTriangles_t *tri);
// Pushes one lit or shadow surface onto a visibleLight_t list; a null
// entity is the view's worldEntity.
void R_AddLightSurfToList(drawSurface_t **list, const srfTriangles_t *tri, const visibleEntity_t *space,
	const axRenderLightLocal *light, const axMaterial *material, const axScreenRect &scissor, bool viewInsideShadow);

#endif
