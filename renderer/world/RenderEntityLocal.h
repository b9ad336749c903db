// An entity definition of a render world.
#ifndef VORN3_RENDERER_WORLD_RENDERENTITYLOCAL_H
#define VORN3_RENDERER_WORLD_RENDERENTITYLOCAL_H

#include <cstdint>

#include "lib/geometry/Bounds.h"
#include "renderer/RenderWorld.h"

class axRenderModelDecal;
class axRenderModelOverlay;
class axRenderWorldLocal;
struct areaRef_t;

// An entity definition of a render world: the caller's record and what the
// world derives from it.
class axRenderEntityLocal {
public:
	renderEntity_t parms{};
	// From the axis and origin of parms, translation in elements 12 to 14.
	float modelMatrix[16]{};
	axRenderWorldLocal *world = nullptr;
	int32_t index = 0;
	int32_t lastModifiedFrameNum = 0;
	// Written into the demo being recorded.
	bool archived = false;
	// The joints and GUIs of parms were made by the demo reader: the world
	// frees them when the parameters are replaced or the definition freed.
	bool demoParms = false;
	// The model instantiated for the frame numbered, -1 for none.
	axRenderModel *dynamicModel = nullptr;
	int32_t dynamicModelFrameNum = -1;
	axRenderModel *cachedDynamicModel = nullptr;
	// In entity space.
	axBounds referenceBounds{axVec3(0.0f, 0.0f, 0.0f), axVec3(0.0f, 0.0f, 0.0f)};
	// The view number of the last view that added the entity, and its
	// entity in that view.
	int32_t viewNumber = 0;
	struct visibleEntity_t *visibleEntity = nullptr;
	// The view number of the last view one of its surfaces was drawn in.
	int32_t visibleCount = 0;
	// The decals projected onto the entity's static model, chained, and the
	// overlay of its animated one.
	axRenderModelDecal *decals = nullptr;
	axRenderModelOverlay *overlay = nullptr;
	// The chain of the entity's area references (ownerNext).
	areaRef_t *entityRefs = nullptr;
	class axInteraction *firstInteraction = nullptr;
	class axInteraction *lastInteraction = nullptr;
	// An area model that shows the portal sky.
	bool hasPortalSkySurface = false;
};

#endif
