// What one light does to one entity: its lit and shadow surfaces per model
// surface, kept between frames until either side changes.
#ifndef VORN3_RENDERER_INTERACTION_INTERACTION_H
#define VORN3_RENDERER_INTERACTION_INTERACTION_H

#include <cstdint>

#include "lib/geometry/Frustum.h"
#include "renderer/frontend/ScreenRect.h"
#include "renderer/shadow/InteractionCull.h"

class axMaterial;
class axRenderEntityLocal;
class axRenderLightLocal;
class axRenderModel;
struct areaListEntry_t;
struct srfTriangles_t;

// The lit-triangle marker of a surface whose ambient surface was not seen
// yet: its lit triangles are built the first time it is.
#define LIGHT_TRIS_DEFERRED (reinterpret_cast<srfTriangles_t *>(-1))

// What one surface of the entity's model makes of one light; all zero for a
// surface that takes no part.
struct surfaceInteraction_t {
	// Shares the ambient surface's vertices; LIGHT_TRIS_DEFERRED or null.
	srfTriangles_t *lightTris;
	srfTriangles_t *shadowTris;
	srfTriangles_t *ambientTris;
	// Remapped for the entity.
	const axMaterial *shader;
	// Kept only while the lit triangles are deferred.
	interactionCullInfo_t cullInfo;
};

enum interactionFrustumState_t : int32_t {
	FRUSTUM_UNINITIALIZED,
	FRUSTUM_INVALID,
	FRUSTUM_VALID,
	FRUSTUM_VALIDAREAS,
};

// The pairing of one entity with one light of the same world. Created
// without surfaces, built when a view first needs it, kept while neither
// side changes. Records come from the world's interactionPool, zeroed.
class axInteraction {
public:
	// -1 not yet built, 0 empty (contributes nothing), else the model's
	// surface count.
	int32_t numSurfaces;
	// Renderer static memory, zero-filled.
	surfaceInteraction_t *surfaces;
	axRenderEntityLocal *entityDef;
	axRenderLightLocal *lightDef;
	axInteraction *lightNext;
	axInteraction *lightPrev;
	axInteraction *entityNext;
	axInteraction *entityPrev;
	interactionFrustumState_t frustumState;
	// Everything the entity can shadow from this light.
	axFrustum frustum;
	// Entries from the world's areaNumberPool.
	areaListEntry_t *frustumAreas;
	int32_t dynamicModelFrameCount;

	// A new interaction, not yet built, at the front of both lists and in
	// the world's table.
	static axInteraction *AllocAndLink(axRenderEntityLocal *edef, axRenderLightLocal *ldef);
	// Out of the table and both lists, its surfaces and areas released,
	// back to the pool.
	void UnlinkAndFree();
	// Frees every surface; not built afterwards.
	void ReleaseSurfaces();
	// Empty, moved to the end of both lists.
	void MarkEmpty();
	// Out of both lists only.
	void UnlinkLists();
	// Builds every slot for the entity's instantiated model.
	void BuildSurfaces(axRenderModel *model);
	// Adds the lit and shadow surfaces to the light's visibleLight_t of the
	// current view.
	void AddToView();
	// True when the interaction cannot touch the view.
	bool IsOutsideView(const axFrustum &viewFrustum);
	// The screen rectangle bounding the interaction's shadow.
	axScreenRect ShadowScissorRect(const axFrustum &viewFrustum);
	// Bytes held by the lit triangles and shadow volumes.
	int SurfaceMemory() const;

	bool IsEmpty() const { return numSurfaces == 0; }
	bool IsDeferred() const { return numSurfaces == -1; }
	// The light's and the entity's shadow settings allow shadows.
	bool HasShadows() const;
};

// The world's table cell of the pair; null without a table or outside it
// (a handle given straight to an update can lie beyond the table).
axInteraction **R_InteractionTableCell(const class axRenderWorldLocal *world, int lightIndex, int entityIndex);

// Prints the four lines of interaction memory of the main world.
void R_ShowInteractionMemory_f(const class axCmdArgs &args);

#endif
