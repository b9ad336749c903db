// The console report of the memory the main world's interactions hold.
#include "framework/Common.h"
#include "lib/core/Lib.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/interaction/Interaction.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/world/RenderEntityLocal.h"
#include "renderer/world/RenderWorldLocal.h"

// Walks the entities' lists alone, which meets each interaction once although it also hangs in its
// light's list. Without a main world the loop does not run and the report prints zeros.
void R_ShowInteractionMemory_f(const axCmdArgs &) {
	int entities = 0;
	int interactions = 0;
	int deferred = 0;
	int empty = 0;
	int bytes = 0;
	int lightTris = 0, lightTriIndexes = 0, lightTriVerts = 0;
	int shadowTris = 0, shadowTriIndexes = 0, shadowTriVerts = 0;
	const axRenderWorldLocal *world = renderSystemLocal.mainWorld;
	for (int i = 0; world != nullptr && i < world->entityDefs.Num(); i++) {
		const axRenderEntityLocal *def = world->entityDefs[i];
		// Entities without interactions are left out of the entity count.
		if (def == nullptr || def->firstInteraction == nullptr) {
			continue;
		}
		entities++;
		for (const axInteraction *inter = def->firstInteraction; inter != nullptr; inter = inter->entityNext) {
			interactions++;
			bytes += inter->SurfaceMemory();
			// A deferred interaction has numSurfaces -1 and an empty one 0, so neither has slots
			// to walk.
			if (inter->IsDeferred()) {
				deferred++;
				continue;
			}
			if (inter->IsEmpty()) {
				empty++;
				continue;
			}
			for (int j = 0; j < inter->numSurfaces; j++) {
				const surfaceInteraction_t &sint = inter->surfaces[j];
				// The deferred marker is not null but points at no triangles, so it must be ruled
				// out before the counts are read.
				if (sint.lightTris != nullptr && sint.lightTris != LIGHT_TRIS_DEFERRED) {
					lightTris++;
					lightTriIndexes += sint.lightTris->numIndexes;
					lightTriVerts += sint.lightTris->numVerts;
				}
				if (sint.shadowTris != nullptr) {
					shadowTris++;
					shadowTriIndexes += sint.shadowTris->numIndexes;
					shadowTriVerts += sint.shadowTris->numVerts;
				}
			}
		}
	}
	// Whole kilobytes, rounded down: 2047 bytes print as 1k.
	axLib::common->Printf("%i entities with %i total interactions totalling %ik\n", entities, interactions, bytes / 1024);
	axLib::common->Printf("%i deferred interactions, %i empty interactions\n", deferred, empty);
	axLib::common->Printf("%5i indexes %5i verts in %5i light tris\n", lightTriIndexes, lightTriVerts, lightTris);
	axLib::common->Printf("%5i indexes %5i verts in %5i shadow tris\n", shadowTriIndexes, shadowTriVerts, shadowTris);
}
