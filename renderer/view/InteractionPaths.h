#ifndef VORN3_RENDERER_VIEW_INTERACTIONPATHS_H
#define VORN3_RENDERER_VIEW_INTERACTIONPATHS_H

// The light loops of the interaction paths the pass order runs.

// ARB2 (and GLSL): per light its shadow volumes and lit interactions.
void RB_ARB2_DrawInteractions();

#endif
