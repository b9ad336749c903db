#ifndef VORN3_RENDERER_WORLD_ENTITYDERIVED_H
#define VORN3_RENDERER_WORLD_ENTITYDERIVED_H

#include "renderer/view/ViewTransforms.h"

class axRenderEntityLocal;

// What a world derives from its entity definitions, freed whenever a
// definition changes or goes.

// Frees the instantiated models (the cached one unless kept) and unlinks
// the entity from every area.
void R_FreeEntityDerived(axRenderEntityLocal *def, bool keepDecals, bool keepCachedModel);
// Drops the model instantiated for the frame.
void R_ClearEntityDynamicModel(axRenderEntityLocal *def);
// Links the entity into every area its reference bounds reach.
void R_LinkEntityDefToAreas(axRenderEntityLocal *def);


#endif
