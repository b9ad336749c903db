#include "renderer/interaction/Interaction.h"

#include "framework/Common.h"
#include "lib/core/Lib.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/RenderMemory.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/world/RenderEntityLocal.h"
#include "renderer/world/RenderWorldLocal.h"

namespace {

axInteraction **TableCell(const axInteraction *inter) {
	return R_InteractionTableCell(inter->entityDef->world, inter->lightDef->index, inter->entityDef->index);
}

} // namespace

axInteraction **R_InteractionTableCell(const axRenderWorldLocal *world, int lightIndex, int entityIndex) {
	if (world->interactionTable == nullptr || lightIndex < 0 || lightIndex >= world->interactionTableHeight ||
		entityIndex < 0 || entityIndex >= world->interactionTableWidth) {
		return nullptr;
	}
	return &world->interactionTable[lightIndex * world->interactionTableWidth + entityIndex];
}

axInteraction *axInteraction::AllocAndLink(axRenderEntityLocal *edef, axRenderLightLocal *ldef) {
	if (edef == nullptr || ldef == nullptr) {
		axLib::common->Error("axInteraction::AllocAndLink: NULL parm");
	}
	// The pool hands out zeroed records: no surfaces, no areas, frustum and
	// frame count 0.
	axInteraction *inter = edef->world->interactionPool.Alloc();
	inter->entityDef = edef;
	inter->lightDef = ldef;
	inter->numSurfaces = -1;

	inter->lightPrev = nullptr;
	inter->lightNext = ldef->firstInteraction;
	if (ldef->firstInteraction != nullptr) {
		ldef->firstInteraction->lightPrev = inter;
	} else {
		ldef->lastInteraction = inter;
	}
	ldef->firstInteraction = inter;

	inter->entityPrev = nullptr;
	inter->entityNext = edef->firstInteraction;
	if (edef->firstInteraction != nullptr) {
		edef->firstInteraction->entityPrev = inter;
	} else {
		edef->lastInteraction = inter;
	}
	edef->firstInteraction = inter;

	if (axInteraction **cell = TableCell(inter)) {
		if (*cell != nullptr) {
			axLib::common->Error("axInteraction::AllocAndLink: non NULL table entry");
		}
		*cell = inter;
	}
	return inter;
}

void axInteraction::UnlinkAndFree() {
	if (axInteraction **cell = TableCell(this)) {
		if (*cell != this) {
			axLib::common->Error("axInteraction::UnlinkAndFree: interactionTable wasn't set");
		}
		*cell = nullptr;
	}
	UnlinkLists();
	ReleaseSurfaces();
	axRenderWorldLocal *world = entityDef->world;
	while (frustumAreas != nullptr) {
		areaListEntry_t *next = frustumAreas->next;
		world->areaNumberPool.Free(frustumAreas);
		frustumAreas = next;
	}
	world->interactionPool.Free(this);
}

void axInteraction::ReleaseSurfaces() {
	for (int i = 0; i < numSurfaces; i++) {
		surfaceInteraction_t &sint = surfaces[i];
		if (sint.lightTris != nullptr && sint.lightTris != LIGHT_TRIS_DEFERRED) {
			R_FreeStaticTriSurf(sint.lightTris);
		}
		sint.lightTris = nullptr;
		// Without an entity the volume belongs to a precomputed model.
		if (sint.shadowTris != nullptr && entityDef != nullptr) {
			R_FreeStaticTriSurf(sint.shadowTris);
		}
		sint.shadowTris = nullptr;
		R_FreeCullInfo(sint.cullInfo);
	}
	R_StaticFree(surfaces);
	surfaces = nullptr;
	numSurfaces = -1;
}

void axInteraction::UnlinkLists() {
	if (lightPrev != nullptr) {
		lightPrev->lightNext = lightNext;
	} else {
		lightDef->firstInteraction = lightNext;
	}
	if (lightNext != nullptr) {
		lightNext->lightPrev = lightPrev;
	} else {
		lightDef->lastInteraction = lightPrev;
	}
	lightNext = lightPrev = nullptr;

	if (entityPrev != nullptr) {
		entityPrev->entityNext = entityNext;
	} else {
		entityDef->firstInteraction = entityNext;
	}
	if (entityNext != nullptr) {
		entityNext->entityPrev = entityPrev;
	} else {
		entityDef->lastInteraction = entityPrev;
	}
	entityNext = entityPrev = nullptr;
}

void axInteraction::MarkEmpty() {
	numSurfaces = 0;
	UnlinkLists();

	// Walks stop at the first empty interaction: empty ones go last.
	entityPrev = entityDef->lastInteraction;
	if (entityDef->lastInteraction != nullptr) {
		entityDef->lastInteraction->entityNext = this;
	} else {
		entityDef->firstInteraction = this;
	}
	entityDef->lastInteraction = this;

	lightPrev = lightDef->lastInteraction;
	if (lightDef->lastInteraction != nullptr) {
		lightDef->lastInteraction->lightNext = this;
	} else {
		lightDef->firstInteraction = this;
	}
	lightDef->lastInteraction = this;
}

int axInteraction::SurfaceMemory() const {
	int total = 0;
	for (int i = 0; i < numSurfaces; i++) {
		const surfaceInteraction_t &sint = surfaces[i];
		if (sint.lightTris != nullptr && sint.lightTris != LIGHT_TRIS_DEFERRED) {
			total += R_TriSurfMemory(sint.lightTris);
		}
		if (sint.shadowTris != nullptr) {
			total += R_TriSurfMemory(sint.shadowTris);
		}
	}
	return total;
}
