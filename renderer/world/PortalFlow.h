// The portal levels a flow through the world's portals is clipped by.
#ifndef VORN3_RENDERER_WORLD_PORTALFLOW_H
#define VORN3_RENDERER_WORLD_PORTALFLOW_H

#include <cstdint>

#include "lib/math/Plane.h"
#include "renderer/frontend/ScreenRect.h"

class axFixedWinding;
class axWinding;
class axVec3;
struct areaPortal_t;
struct viewDef_t;

// A portal level holds at most this many edge planes and the portal's own.
constexpr int MAX_PORTAL_PLANES = 20;
// A portal closer than this to the flow's origin is passed without clipping.
constexpr float PORTAL_NEAR = 1.0f;
// A portal this far behind the origin still counts as in front of it.
constexpr float PORTAL_BEHIND = -0.1f;
// Flows go no deeper than this many portals: each level lives on the call
// stack, and a level can hold a chain of any length.
constexpr int MAX_PORTAL_FLOW_DEPTH = 256;

// One level of a flow through portals, on the call stack: the portal side
// passed to reach it (null at the root) and the planes, facing out, that
// bound what is still visible through the chain.
struct flowStack_t {
	const areaPortal_t *portal;
	const flowStack_t *next;
	// Portals passed since the root.
	int32_t depth;
	axScreenRect rect;
	int32_t numPlanes;
	axPlane planes[MAX_PORTAL_PLANES + 1];
};

// Whether a level of the chain passed the portal side: no side is passed
// twice in one chain.
bool R_PortalInChain(const flowStack_t *level, const areaPortal_t *p);
// The portal's winding in w, clipped to what lies behind every plane of
// the level and of root (either may be null); false when nothing remains or
// the winding has more points than w holds.
bool R_ClipPortalToLevels(const areaPortal_t *p, const flowStack_t *level, const flowStack_t *root,
	axFixedWinding &w);
// The view's pixel rectangle of the world-space winding, grown by one.
axScreenRect R_ScreenRectOfWinding(const viewDef_t *view, const axWinding &w);
// The planes from origin through up to MAX_PORTAL_PLANES edges of w.
void R_FlowPlanesFromWinding(const axVec3 &origin, const axWinding &w, flowStack_t *level);

#endif
