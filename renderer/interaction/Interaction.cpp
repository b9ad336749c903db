// Interaction records: the light-by-entity table, the two lists each record
// is linked in, and the release of its surfaces.
#include "renderer/interaction/Interaction.h"

#include "framework/Common.h"
#include "lib/core/Lib.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/RenderMemory.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/world/RenderEntityLocal.h"
#include "renderer/world/RenderWorldLocal.h"

namespace {

// Keeps the records that pair one light with one entity. A record sits in up to three places: its
// cell in the world's table, the light's list and the entity's list. Linking fills them, and
// freeing clears them before the record goes back to its pool. Without a table, or with an index
// outside it, the cell is null and just the lists are used.
axInteraction **TableCell(const axInteraction *inter) {
	return R_InteractionTableCell(inter->entityDef->world, inter->lightDef->index, inter->entityDef->index);
}

} // namespace

axInteraction **R_InteractionTableCell(const axRenderWorldLocal *world, int lightIndex, int entityIndex) {
	if (world->interactionTable == nullptr || lightIndex < 0 || lightIndex >= world->interactionTableHeight ||
		entityIndex < 0 || entityIndex >= world->interactionTableWidth) {
		return nullptr;
	}
	// One row per light, one column per entity: with a width of 100, light 3 and entity 7 share
	// cell 307.
	return &world->interactionTable[lightIndex * world->interactionTableWidth + entityIndex];
}

namespace {

// The two lists an interaction is in, the light's and the entity's, each
// kept through its own link pair and its definition's first and last.
template <axInteraction *axInteraction::*next, axInteraction *axInteraction::*prev, class Def>
void PushFront(axInteraction *inter, Def *def) {
	inter->*prev = nullptr;
	inter->*next = def->firstInteraction;
	if (def->firstInteraction != nullptr) {
		def->firstInteraction->*prev = inter;
	} else {
		// The list was empty, so the record is its last as well as its first.
		def->lastInteraction = inter;
	}
	def->firstInteraction = inter;
}

// The mirror of PushFront; it overwrites both links, so the record must not be in that list at the
// time.
template <axInteraction *axInteraction::*next, axInteraction *axInteraction::*prev, class Def>
void PushBack(axInteraction *inter, Def *def) {
	inter->*next = nullptr;
	inter->*prev = def->lastInteraction;
	if (def->lastInteraction != nullptr) {
		def->lastInteraction->*next = inter;
	} else {
		def->firstInteraction = inter;
	}
	def->lastInteraction = inter;
}

// The record must be in def's list: a null link is taken to mean that it is the first or last
// there, and def's end pointer is moved to its neighbour.
template <axInteraction *axInteraction::*next, axInteraction *axInteraction::*prev, class Def>
void Unlink(axInteraction *inter, Def *def) {
	if (inter->*prev != nullptr) {
		(inter->*prev)->*next = inter->*next;
	} else {
		def->firstInteraction = inter->*next;
	}
	if (inter->*next != nullptr) {
		(inter->*next)->*prev = inter->*prev;
	} else {
		def->lastInteraction = inter->*prev;
	}
	inter->*next = nullptr;
	inter->*prev = nullptr;
}

} // namespace

axInteraction *axInteraction::AllocAndLink(axRenderEntityLocal *edef, axRenderLightLocal *ldef) {
	if (edef == nullptr || ldef == nullptr) {
		axLib::common->Error("axInteraction::AllocAndLink: NULL parm");
	}
	// The pool hands out zeroed records: no surfaces, no areas, frustum and
	// frame count 0.
	axInteraction *inter = edef->world->interactionPool.Alloc();
	inter->entityDef = edef;
	inter->lightDef = ldef;
	// -1 means the surfaces have not been made, unlike 0, which MarkEmpty sets for a pair known to
	// have none. Loops over the surfaces run zero times for both.
	inter->numSurfaces = -1;
	PushFront<&axInteraction::lightNext, &axInteraction::lightPrev>(inter, ldef);
	PushFront<&axInteraction::entityNext, &axInteraction::entityPrev>(inter, edef);

	if (axInteraction **cell = TableCell(inter)) {
		// A pair has one record at most, so a filled cell is an error.
		if (*cell != nullptr) {
			axLib::common->Error("axInteraction::AllocAndLink: non NULL table entry");
		}
		*cell = inter;
	}
	return inter;
}

// Undoes AllocAndLink and releases what the record gathered since. The cell and the lists are
// found through entityDef and lightDef, so the record itself is freed last.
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
		// Read before the entry goes back to the pool, because its link may not be used
		// afterwards.
		areaListEntry_t *next = frustumAreas->next;
		world->areaNumberPool.Free(frustumAreas);
		frustumAreas = next;
	}
	world->interactionPool.Free(this);
}

void axInteraction::ReleaseSurfaces() {
	for (int i = 0; i < numSurfaces; i++) {
		surfaceInteraction_t &sint = surfaces[i];
		// LIGHT_TRIS_DEFERRED is a marker and not a mesh, so it must not reach the free call.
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
	// Back to the state of a new record, whose surfaces are still to be made.
	numSurfaces = -1;
}

void axInteraction::UnlinkLists() {
	Unlink<&axInteraction::lightNext, &axInteraction::lightPrev>(this, lightDef);
	Unlink<&axInteraction::entityNext, &axInteraction::entityPrev>(this, entityDef);
}

void axInteraction::MarkEmpty() {
	numSurfaces = 0;
	// The record must leave both lists before it is added at their ends. Its table cell stays, so
	// the pair is still found as known to be empty.
	UnlinkLists();
	// Walks stop at the first empty interaction: empty ones go last.
	PushBack<&axInteraction::entityNext, &axInteraction::entityPrev>(this, entityDef);
	PushBack<&axInteraction::lightNext, &axInteraction::lightPrev>(this, lightDef);
}

// Adds up the light and shadow meshes of the surfaces; the surface array and the cull data are not
// counted. A record whose surfaces are not made gives 0.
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
