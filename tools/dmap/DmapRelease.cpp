/*
 * Frees what a map compile has gathered: the build brush, each entity's tree, primitives and
 * areas, and then the lights. Pointers and counts are reset on the way, so a second call finds
 * nothing to free.
 */
#include "lib/core/Heap.h"
#include "tools/dmap/Dmap.h"

void ReleaseDmapData() {
	if (buildBrush != nullptr) {
		DeleteBspBrush(buildBrush);
		buildBrush = nullptr;
	}
	for (int i = 0; i < dmapState.numEntities; i++) {
		dmapEntity_t &e = dmapState.entities[i];
		DeleteBspTree(e.tree);
		e.tree = nullptr;
		for (dmapPrimitive_t *prim = e.primitives, *next; prim != nullptr; prim = next) {
			next = prim->next;
			if (prim->brush != nullptr) {
				DeleteBspBrush(prim->brush);
			}
			DeleteTriList(prim->tris);
			Mem_Free(prim);
		}
		e.primitives = nullptr;
		for (int j = 0; j < e.numAreas; j++) {
			for (triGroup_t *group = e.areas[j].groups, *next; group != nullptr; group = next) {
				// Both the link and the triangle list have to be read before the group holding
				// them is freed.
				next = group->next;
				DeleteTriList(group->triList);
				Mem_Free(group);
			}
		}
		Mem_Free(e.areas);
		e.areas = nullptr;
	}
	Mem_Free(dmapState.entities);
	dmapState.entities = nullptr;
	dmapState.numEntities = 0;
	for (int i = 0; i < dmapState.lights.Num(); i++) {
		R_ReleaseLightDefDerived(&dmapState.lights[i]->def);
		delete dmapState.lights[i];
	}
	dmapState.lights.Clear();
}
