#ifndef VORN3_RENDERER_RENDERWORLDDERIVED_H
#define VORN3_RENDERER_RENDERWORLDDERIVED_H

class axRenderModel;

// What the render system's worlds derive from their definitions, thrown
// away and rebuilt around model reloads and level changes.

// Frees the derived data of every entity that shows the model.
void R_CheckForEntityDefsUsingModel(axRenderModel *model);
// Frees the derived data of every definition of every world.
void R_FreeDerivedData();
// Links every entity again and derives every light anew: area entities
// into their own area only.
void R_RebuildWorldReferences();

#endif
