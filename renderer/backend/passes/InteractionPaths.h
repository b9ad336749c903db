// The light loops of the ARB2, ARB and GLSL interaction paths.
#ifndef VORN3_RENDERER_BACKEND_PASSES_INTERACTIONPATHS_H
#define VORN3_RENDERER_BACKEND_PASSES_INTERACTIONPATHS_H

// The light loops of the interaction paths the pass order runs.

// Per light its shadow volumes and lit interactions: ARB2 programs, the ARB
// multitexture passes, and GLSL with stencil shadows or shadow maps.
void RB_ARB2_DrawInteractions();
void RB_ARB_DrawInteractions();
void RB_GLSL_DrawInteractions();

#endif
