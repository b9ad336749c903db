// Making and freeing the render system's worlds.
#include "renderer/RenderWorldDerived.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/world/RenderWorldLocal.h"

axRenderWorld *axRenderSystemLocal::AllocRenderWorld() {
	renderWorldHooks = { R_CheckForEntityDefsUsingModel, R_FreeDerivedData, R_RebuildWorldReferences };
	axRenderWorldLocal *world = new axRenderWorldLocal;
	worldList.Append(world);
	return world;
}

void axRenderSystemLocal::FreeRenderWorld(axRenderWorld *world) {
	if (world == nullptr) {
		return;
	}
	if (world == mainWorld) {
		mainWorld = nullptr;
	}
	if (world == unlockedView.renderWorld) {
		// A locked scene of this world is gone with it.
		unlockedView.renderWorld = nullptr;
	}
	axRenderWorldLocal *local = static_cast<axRenderWorldLocal *>(world);
	worldList.RemoveIndex(worldList.FindIndex(local));
	delete local;
}
