// What the worlds derive, thrown away and rebuilt.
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

// The model manager reaches the worlds through these, set when the first
// world is made: nothing derives from a model before, and the model code
// builds and runs without the worlds and the frame cycle behind them.
struct renderWorldHooks_t {
	void (*checkForEntityDefsUsingModel)(axRenderModel *model);
	void (*freeDerivedData)();
	void (*rebuildWorldReferences)();
};
extern renderWorldHooks_t renderWorldHooks;

#endif
