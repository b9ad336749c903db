// Forwards the per-view collection header to the interaction code.
#ifndef VORN3_RENDERER_INTERACTION_VIEWCOLLECTION_H
#define VORN3_RENDERER_INTERACTION_VIEWCOLLECTION_H

// What interactions take from the per-view collection of lights and
// surfaces.
#include "renderer/scene/ViewCollection.h"

#endif
