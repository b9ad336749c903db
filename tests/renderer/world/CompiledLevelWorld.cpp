// The render world's insides reached for tests that also see the map compiler.
#include "tests/renderer/world/CompiledLevelWorld.h"

#include "renderer/RenderLightLocal.h"
#include "renderer/world/RenderWorldLocal.h"

namespace {

// The cast is unchecked, so the world handed to the functions below must be an axRenderWorldLocal,
// such as NewRenderWorld makes.
axRenderWorldLocal *Local(axRenderWorld *world) {
	return static_cast<axRenderWorldLocal *>(world);
}

} // namespace

axRenderWorld *NewRenderWorld() {
	return new axRenderWorldLocal;
}

void DeleteRenderWorld(axRenderWorld *world) {
	delete Local(world);
}

// Portals count from 1 but portalPairs from 0, so portal 1 reads portalPairs[0].
float PortalSideDistance(axRenderWorld *world, int portal, int side, const axVec3 &point) {
	return Local(world)->portalPairs[portal - 1].sides[side]->plane.Distance(point);
}

int PortalSideInto(axRenderWorld *world, int portal, int side) {
	return Local(world)->portalPairs[portal - 1].sides[side]->intoArea;
}

int LightArea(axRenderWorld *world, int lightHandle) {
	return Local(world)->lightDefs[lightHandle]->areaNum;
}

int LightAreaBits(axRenderWorld *world, int lightHandle) {
	int bits = 0;
	// One reference per linked area hangs on the ownerNext chain. Areas 0 and 1 give 1 | 2 = 3.
	for (const areaRef_t *ref = Local(world)->lightDefs[lightHandle]->lightRefs; ref != nullptr; ref = ref->ownerNext) {
		bits |= 1 << ref->area->areaNum;
	}
	return bits;
}
