// The records of a world's areas, portals, area references and area tree.
#ifndef VORN3_RENDERER_WORLD_AREARECORDS_H
#define VORN3_RENDERER_WORLD_AREARECORDS_H

#include <cstdint>

#include "lib/math/Plane.h"

class axRenderEntityLocal;
class axRenderLightLocal;
class axWinding;
struct interAreaPortal_t;

// One definition's membership in one area: a link of the area's circular
// list and of the owner's chain. In a list head both owners are null.
struct areaRef_t {
	areaRef_t *areaNext;
	areaRef_t *areaPrev;
	areaRef_t *ownerNext;
	axRenderEntityLocal *entity;
	axRenderLightLocal *light;
	struct area_t *area;
};

// One side of a portal, owned by the area it leads out of; its winding's
// plane faces into that area.
struct areaPortal_t {
	int32_t intoArea;
	axWinding *winding;
	axPlane plane;
	areaPortal_t *next;
	interAreaPortal_t *pair;
};

// A portal of the level file; its 1-based position is its portal handle.
// Side 0 leads out of the file's positive-side area.
struct interAreaPortal_t {
	areaPortal_t *sides[2];
	// PS_BLOCK_ bits.
	int32_t blockFlags;
	axRenderLightLocal *fogLight;
	interAreaPortal_t *nextFogged;
};

// Connection kinds: the view (PS_BLOCK_VIEW) and two kinds the game queries.
constexpr int NUM_PORTAL_ATTRIBUTES = 3;

struct area_t {
	int32_t areaNum;
	// Areas connected for a kind share its stamp.
	int32_t connectionNums[NUM_PORTAL_ATTRIBUTES];
	// The render system's view number of the last view or push that reached it.
	int32_t viewNumber;
	areaPortal_t *portals;
	// New entity references go to the tail, new light references to the head.
	areaRef_t entityRefs;
	areaRef_t lightRefs;
};

// One area of a list of area numbers.
struct areaListEntry_t {
	areaListEntry_t *next;
	int32_t areaNum;
};

// A node of the area tree. A child > 0 is a later node, 0 solid space, and
// c < 0 the leaf of area -1 - c.
struct areaNode_t {
	axPlane plane;
	int32_t children[2];
	// The one area every leaf below names; -1 none, -2 several.
	int32_t commonChildrenArea;
};

#endif
