// The render system's default materials.
#ifndef VORN3_RENDERER_MATERIAL_DEFAULTMATERIALS_H
#define VORN3_RENDERER_MATERIAL_DEFAULTMATERIALS_H

// Keeps the material "_default" as the render system's fallback material
// and loads the two default light materials; the game data must declare
// "_default", else the program ends.
void R_InitDefaultMaterials();

#endif
