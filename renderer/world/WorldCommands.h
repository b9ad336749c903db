// The render worlds' console commands.
#ifndef VORN3_RENDERER_WORLD_WORLDCOMMANDS_H
#define VORN3_RENDERER_WORLD_WORLDCOMMANDS_H

class axCmdArgs;

// The render worlds' console commands; the listings and modulateLights
// work on the main world.
void R_RegenerateWorld_f(const axCmdArgs &args);
void R_ModulateLights_f(const axCmdArgs &args);
void R_ListRenderEntityDefs_f(const axCmdArgs &args);
void R_ListRenderLightDefs_f(const axCmdArgs &args);

#endif
