#ifndef VORN3_RENDERER_SCENE_INTERACTIONCALLS_H
#define VORN3_RENDERER_SCENE_INTERACTIONCALLS_H

class axRenderEntityLocal;
class axRenderWorldLocal;
struct visibleLight_t;

// Where the view's collection meets the interactions. Until entity-light
// interactions are built a light gathers none and an entity has none to add.
inline void R_GatherLightInteractions(axRenderWorldLocal *, visibleLight_t *) {}
inline void R_AddEntityInteractionsToView(axRenderEntityLocal *) {}

#endif
