// The interactions of the ARB back end, drawn by texture environments.
#ifndef VORN3_RENDERER_BACKEND_ARB_ARBINTERACTION_H
#define VORN3_RENDERER_BACKEND_ARB_ARBINTERACTION_H

// The ARB back end's interactions of backEnd.vLight through texture
// environments and the window's alpha channel. The light loop is
// RB_ARB_DrawInteractions (renderer/backend/InteractionPaths.h).

struct rbInteraction_t;

// Two units: the falloff, the bump map's dot product where the GL combines
// it, then the colour; up to three passes.
void RB_ARB_DrawInteraction(const rbInteraction_t *din);
// Three units: the bump map's dot product, then colour and falloff at once.
void RB_ARB_DrawThreeUnitInteraction(const rbInteraction_t *din);

#endif
