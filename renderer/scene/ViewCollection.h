// The lights, entity surfaces and interactions one view collects.
#ifndef VORN3_RENDERER_SCENE_VIEWCOLLECTION_H
#define VORN3_RENDERER_SCENE_VIEWCOLLECTION_H

#include "lib/math/Vector.h"
#include "renderer/frontend/ScreenRect.h"
#include "renderer/scene/RenderDemo.h"

// What one view collects after its portal flow: the lights that add
// something with their scissors, the entities' draw surfaces, and the lit
// and shadow surfaces the lights gather. Everything works on the render
// system's current view and takes its memory from the frame.

class axMaterial;
class axRenderEntityLocal;
class axRenderLightLocal;
class axRenderModel;
struct drawSurface_t;
struct srfTriangles_t;
struct vertCache_t;
struct viewDef_t;
struct visibleEntity_t;
struct visibleLight_t;

// The world's part of a view: the entities and lights its portal flow
// reaches, and the frustum's far distance shrunk to what they span.
void R_FindViewDefs(viewDef_t *view);
// The three passes over the view's lights and entities, in order.
void R_AddLightSurfaces();
void R_AddEntitySurfaces();
void R_TrimViewLights();

// The definition's record in the current view, made and linked on first
// request.
visibleEntity_t *R_GetViewEntity(axRenderEntityLocal *def);
visibleLight_t *R_GetViewLight(axRenderLightLocal *light);

// Links one lit or shadow surface onto the front of a light's list; a null
// entity is the view's world. Without a material there are no registers.
void R_AddLightSurfToList(drawSurface_t **list, const srfTriangles_t *tri, const visibleEntity_t *space,
	const axRenderLightLocal *light, const axMaterial *material, const axScreenRect &scissor, bool viewInsideShadow);

axScreenRect R_LightScreenRect(const visibleLight_t *vLight);
axScreenRect R_ClipLightFrustumToScreen(const visibleLight_t *vLight);
axScreenRect R_EntityScreenRect(const visibleEntity_t *vEntity);

// Calls the entity's callback with the current view; true when the dynamic
// model is to be rebuilt.
bool R_IssueEntityDefCallback(axRenderEntityLocal *def);
// The model to draw the entity with in the current view, or null.
axRenderModel *R_EntityDefDynamicModel(axRenderEntityLocal *def);

// Vertex-cache builders; false when the cache could not take the data.
bool R_EnsureAmbientCache(srfTriangles_t *tri, bool needsLighting);
bool R_BuildLightVectorCache(const axRenderEntityLocal *def, const axRenderLightLocal *light, srfTriangles_t *tri);
void R_UploadShadowVertexes(srfTriangles_t *tri);
// The pairs of each vertex, w 1 and w 0, that the shadow vertex program
// pushes away from the light; shared by every light of the surface.
void R_BuildProjectedShadowCache(srfTriangles_t *tri);
// Whether the back end draws shadow volumes through that program.
bool R_ShadowsUseVertexProgram();
// The same pairs with the w 0 twin already pushed away from the light (in
// the surface's space), for drawing without the program; in this frame's
// temporary space, null when it is full.
vertCache_t *R_BuildLightProjectedShadowCache(const srfTriangles_t *tri, const axVec3 &localLightOrigin);
// Frame-temporary texture coordinates of a draw surface.
void R_BuildSpecularTexCoords(drawSurface_t *surf, const axVec3 &lightOrigin, const axVec3 &viewOrigin);
void R_BuildSkyboxTexCoords(drawSurface_t *surf, const axVec3 &viewOrigin);
void R_BuildWobbleSkyTexCoords(drawSurface_t *surf, const axVec3 &viewOrigin);

// What a draw surface needs once its registers are set: its deforms, its
// sky coordinates and the GUI it shows.
void R_FinishDrawSurf(drawSurface_t *surf);

#endif
