#ifndef VORN3_RENDERER_RENDERWORLDDERIVED_H
#define VORN3_RENDERER_RENDERWORLDDERIVED_H

class axRenderModel;

// The data render worlds derive from their entity and light definitions.
// No render world exists yet, so none of these finds anything to do.

// Frees the derived data of every entity that shows the model.
void R_CheckForEntityDefsUsingModel(axRenderModel *model);
// Frees the derived data of every definition of every world.
void R_FreeDerivedData();
// Re-creates the area references of every definition of every world.
void R_RebuildWorldReferences();

#endif
