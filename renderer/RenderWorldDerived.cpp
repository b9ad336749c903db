#include "renderer/RenderWorldDerived.h"

void R_CheckForEntityDefsUsingModel(axRenderModel *) {}

void R_FreeDerivedData() {}

void R_RebuildWorldReferences() {}
