// Derived data of every world freed and rebuilt around model reloads.
#include "renderer/RenderWorldDerived.h"

#include "renderer/RenderLightLocal.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/world/EntityDerived.h"
#include "renderer/world/LightDerived.h"
#include "renderer/world/RenderEntityLocal.h"
#include "renderer/world/RenderWorldLocal.h"

// Walks the worlds in the render system's list and throws away or remakes what their definitions
// derive. The two freeing functions leave the definitions in their handle slots, one picking
// entities by model pointer and the other taking all entities and lights. R_RebuildWorldReferences
// then links entities to areas again and remakes the lights. A handle slot can be null, so the
// loops test it before use.
void R_CheckForEntityDefsUsingModel(axRenderModel *model) {
	for (int w = 0; w < renderSystemLocal.worldList.Num(); w++) {
		const axRenderWorldLocal *world = renderSystemLocal.worldList[w];
		for (int i = 0; i < world->entityDefs.Num(); i++) {
			axRenderEntityLocal *def = world->entityDefs[i];
			if (def != nullptr && def->parms.hModel == model) {
				R_FreeEntityDerived(def, false, false);
			}
		}
	}
}

void R_FreeDerivedData() {
	for (int w = 0; w < renderSystemLocal.worldList.Num(); w++) {
		const axRenderWorldLocal *world = renderSystemLocal.worldList[w];
		for (int i = 0; i < world->entityDefs.Num(); i++) {
			if (world->entityDefs[i] != nullptr) {
				R_FreeEntityDerived(world->entityDefs[i], false, false);
			}
		}
		for (int i = 0; i < world->lightDefs.Num(); i++) {
			if (world->lightDefs[i] != nullptr) {
				R_FreeLightDerived(world->lightDefs[i]);
			}
		}
	}
}

void R_RebuildWorldReferences() {
	renderSystemLocal.currentView = nullptr;
	for (int w = 0; w < renderSystemLocal.worldList.Num(); w++) {
		axRenderWorldLocal *world = renderSystemLocal.worldList[w];
		for (int i = 0; i < world->entityDefs.Num(); i++) {
			axRenderEntityLocal *def = world->entityDefs[i];
			if (def == nullptr) {
				continue;
			}
			// The first handles are the areas' own models, never pushed down
			// the tree.
			if (i < world->numPortalAreas) {
				// With numPortalAreas at 3, handles 0 to 2 go straight into areas 0 to 2, and
				// handle 3 onwards is linked by R_LinkEntityDefToAreas.
				world->AddEntityRefToArea(def, &world->areas[i]);
			} else {
				R_LinkEntityDefToAreas(def);
			}
		}
		for (int i = 0; i < world->lightDefs.Num(); i++) {
			if (world->lightDefs[i] == nullptr) {
				continue;
			}
			// A copy by value, because FreeLightDef ends the definition that holds the original.
			// The light comes back under the same handle.
			const renderLight_t parms = world->lightDefs[i]->parms;
			world->FreeLightDef(i);
			world->UpdateLightDef(i, &parms);
		}
	}
}
