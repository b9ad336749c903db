// The render world's insides for tests that see the map compiler, whose records share names.
#ifndef VORN3_TESTS_RENDERER_WORLD_COMPILEDLEVELWORLD_H
#define VORN3_TESTS_RENDERER_WORLD_COMPILEDLEVELWORLD_H

#include "renderer/RenderWorld.h"

// The map compiler's records share names with the render world's: tests
// that see the compiler reach the world's insides through these.

axRenderWorld *NewRenderWorld();
void DeleteRenderWorld(axRenderWorld *world);
// The distance of the point from the plane of side 0 or 1 of the portal
// (1-based), and the area that side leads into.
float PortalSideDistance(axRenderWorld *world, int portal, int side, const axVec3 &point);
int PortalSideInto(axRenderWorld *world, int portal, int side);
// The light's area and a bit per area it is linked into.
int LightArea(axRenderWorld *world, int lightHandle);
int LightAreaBits(axRenderWorld *world, int lightHandle);

#endif
