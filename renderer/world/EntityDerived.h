// What a world derives from its entity definitions, and its release.
#ifndef VORN3_RENDERER_WORLD_ENTITYDERIVED_H
#define VORN3_RENDERER_WORLD_ENTITYDERIVED_H

#include "renderer/view/ViewTransforms.h"

class axRenderEntityLocal;

// What a world derives from its entity definitions, freed whenever a
// definition changes or goes.

// Frees the interactions, the instantiated models (the cached one unless
// kept), the decals and overlay (unless kept) and unlinks the entity from
// every area.
void R_FreeEntityDerived(axRenderEntityLocal *def, bool keepDecals, bool keepCachedModel);
// The joints and GUIs a played demo's record gave the definition, freed
// (scene/RenderDemoRead.cpp).
void R_FreeDemoEntityParms(axRenderEntityLocal *def);
void R_FreeEntityDecals(axRenderEntityLocal *def);
void R_FreeEntityOverlay(axRenderEntityLocal *def);
// Drops the entity's decal triangles faded by the time.
void R_RemoveFadedEntityDecals(axRenderEntityLocal *def, int time);
// Drops the model instantiated for the frame.
void R_ClearEntityDynamicModel(axRenderEntityLocal *def);
// Links the entity into every area its reference bounds reach.
void R_LinkEntityDefToAreas(axRenderEntityLocal *def);

#endif
