// A light's interactions for the view: found or created for each entity
// its volume touches, and freed when the world lets them go.
#include <cinttypes>
#include <cstring>

#include "framework/Common.h"
#include "lib/core/Lib.h"
#include "platform/Threads.h"
#include "renderer/BackEndChoice.h"
#include "renderer/GLConfig.h"
#include "renderer/material/Material.h"
#include "renderer/RenderCVars.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/RenderMemory.h"
#include "renderer/ViewDef.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/interaction/Interaction.h"
#include "renderer/interaction/ViewCollection.h"
#include "renderer/view/ViewCulling.h"
#include "renderer/view/ViewTransforms.h"
#include "renderer/world/LightDerived.h"
#include "renderer/world/RenderEntityLocal.h"
#include "renderer/world/RenderWorldLocal.h"

namespace {

// Whether the entity, seen in no view, keeps its shadow out of this one.
bool ShadowSuppressed(const axRenderEntityLocal *edef, const axRenderLightLocal *light, const viewDef_t *view) {
	if (r_skipSuppress.GetBool()) {
		return false;
	}
	const renderEntity_t &parms = edef->parms;
	// Zero in either field means no suppression, so a view whose id is 0 does not match a field
	// left at 0.
	return (parms.suppressShadowInView != 0 && parms.suppressShadowInView == view->renderView.viewId) ||
		   (parms.suppressShadowForLight != 0 && parms.suppressShadowForLight == light->parms.lightNumber);
}

// Looks the pair up in its table cell when the table is in use and covers both indexes, else by
// walking the entity's list. Null means the pair has no interaction yet.
axInteraction *FindInteraction(axRenderWorldLocal *world, axRenderEntityLocal *edef, axRenderLightLocal *light) {
	if (r_useInteractionTable.GetBool()) {
		if (axInteraction **cell = R_InteractionTableCell(world, light->index, edef->index)) {
			// A null cell is an answer too: AllocAndLink enters new interactions in the table, so
			// the list need not be walked.
			return *cell;
		}
	}
	for (axInteraction *inter = edef->firstInteraction; inter != nullptr; inter = inter->entityNext) {
		if (inter->lightDef == light) {
			return inter;
		}
	}
	return nullptr;
}

} // namespace

// Walks the areas the light touches and the entities in each. A pair met again through a second
// area finds the interaction made the first time, so no duplicate arises. With a null current
// view, as in GenerateAllInteractions, the visibility tests and the view records are skipped.
void axRenderWorldLocal::GatherLightInteractions(axRenderLightLocal *light) {
	const viewDef_t *view = renderSystemLocal.currentView;
	for (const areaRef_t *lref = light->lightRefs; lref != nullptr; lref = lref->ownerNext) {
		const area_t *area = lref->area;
		for (const areaRef_t *eref = area->entityRefs.areaNext; eref != &area->entityRefs; eref = eref->areaNext) {
			axRenderEntityLocal *edef = eref->entity;
			const bool inView = edef->viewNumber == renderSystemLocal.viewNumber;
			if (view != nullptr && !inView) {
				// Only its shadow could reach the view.
				if (!R_LightCastsShadows(light->lightMaterial) || ShadowSuppressed(edef, light, view)) {
					continue;
				}
			}
			// GenerateAllInteractions clears the flag for its own run, so these entities get their
			// interactions there and are passed over by later gathers.
			if (edef->parms.noDynamicInteractions && generateAllInteractionsCalled) {
				continue;
			}
			axInteraction *inter = FindInteraction(this, edef, light);
			if (inter == nullptr) {
				inter = axInteraction::AllocAndLink(edef, light);
				float modelMatrix[16];
				if (view != nullptr && inView) {
					std::memcpy(modelMatrix, edef->visibleEntity->modelMatrix, sizeof(modelMatrix));
				} else {
					R_AxisToModelMatrix(edef->parms.axis, edef->parms.origin, modelMatrix);
				}
				// A pair that fails this cull keeps an empty interaction; the next gather finds it
				// and moves on without culling again.
				if (R_CullModelBounds(edef->referenceBounds, modelMatrix, 6, light->frustum)) {
					inter->MarkEmpty();
					continue;
				}
			} else if (inter->IsEmpty()) {
				continue;
			}
			// Entities that only shadow the view need view records too.
			if (view != nullptr && !inView) {
				// This stamps the entity with the current view number, so inView is true when a
				// later light or area meets it in the same view.
				R_GetViewEntity(edef);
			}
		}
	}
}

void axRenderWorldLocal::GenerateAllInteractions() {
	if (!glConfig.isInitialized) {
		return;
	}
	const uint32_t start = Sys_Milliseconds();
	generateAllInteractionsCalled = false;
	renderSystemLocal.currentView = nullptr;
	staticAllocCount = 0;
	for (int i = 0; i < lightDefs.Num(); i++) {
		if (lightDefs[i] != nullptr) {
			GatherLightInteractions(lightDefs[i]);
		}
	}
	axLib::common->Printf("axRenderWorld::GenerateAllInteractions, msec = %i, staticAllocCount = %" PRId64 ".\n",
		static_cast<int>(Sys_Milliseconds() - start), staticAllocCount);

	if (r_useInteractionTable.GetBool()) {
		R_StaticFree(interactionTable);
		// The margin leaves cells for entities and lights added later: 50 entity slots and 20
		// light slots with a margin of 100 give 150 by 120 cells. The new table starts cleared and
		// is refilled from the lights' lists.
		const int margin = backEndSelected ? 1024 : 100;
		interactionTableWidth = entityDefs.Num() + margin;
		interactionTableHeight = lightDefs.Num() + margin;
		const int size = interactionTableWidth * interactionTableHeight * static_cast<int>(sizeof(axInteraction *));
		interactionTable = static_cast<axInteraction **>(R_ClearedStaticAlloc(size));
		int count = 0;
		for (int i = 0; i < lightDefs.Num(); i++) {
			const axRenderLightLocal *light = lightDefs[i];
			if (light == nullptr) {
				continue;
			}
			for (axInteraction *inter = light->firstInteraction; inter != nullptr; inter = inter->lightNext) {
				// One row per light: with a width of 150, light 2 and entity 5 meet in cell 305.
				interactionTable[light->index * interactionTableWidth + inter->entityDef->index] = inter;
				count++;
			}
		}
		axLib::common->Printf("interactionTable size: %i bytes\n", size);
		axLib::common->Printf("%d interaction take %zd bytes\n", count, count * sizeof(axInteraction));
	}
	generateAllInteractionsCalled = true;
}

void axRenderWorldLocal::FreeInteractions() {
	for (int i = 0; i < entityDefs.Num(); i++) {
		axRenderEntityLocal *def = entityDefs[i];
		if (def == nullptr) {
			continue;
		}
		// UnlinkAndFree takes the head off the list, so the loop rereads firstInteraction instead
		// of following a link in a freed record.
		while (def->firstInteraction != nullptr) {
			def->firstInteraction->UnlinkAndFree();
		}
	}
}
