// Portal states and the areas their open portals connect.
#include "framework/Common.h"
#include "lib/core/Lib.h"
#include "lib/geometry/Winding.h"
#include "renderer/scene/ViewCollection.h"
#include "renderer/world/RenderWorldLocal.h"

// Gives every area one number per portal attribute, so that two areas are connected for an
// attribute exactly when their numbers match. A change of portal state raises connectionCounter
// and floods the new number from one area through the portals that don't block the attribute; a
// query then compares two numbers without walking portals. The counter must be raised before each
// flood, because an area that already holds the current number ends it.
void axRenderWorldLocal::FloodConnectedAreas(area_t *area, int portalAttributeIndex) {
	// Iterative over an explicit stack: a chain of areas as long as the level
	// can't overflow the call stack.
	axList<area_t *> pending(64);
	pending.Append(area);
	while (pending.Num() > 0) {
		area_t *a = pending[pending.Num() - 1];
		pending.SetNum(pending.Num() - 1);
		if (a->connectionNums[portalAttributeIndex] == connectionCounter) {
			continue;
		}
		a->connectionNums[portalAttributeIndex] = connectionCounter;
		for (const areaPortal_t *p = a->portals; p != nullptr; p = p->next) {
			if (!(p->pair->blockFlags & (1 << portalAttributeIndex))) {
				pending.Append(&areas[p->intoArea]);
			}
		}
	}
}

void axRenderWorldLocal::ResetConnections() {
	for (int i = 0; i < numInterAreaPortals; i++) {
		portalPairs[i].blockFlags = 0;
	}
	// Each flood renumbers the whole group its area belongs to, so the last one in a group
	// decides. For a single kind counted from 0, with areas 0 and 1 joined and 2 apart, the
	// numbers end as 2, 2 and 3.
	for (int i = 0; i < numPortalAreas; i++) {
		for (int kind = 0; kind < NUM_PORTAL_ATTRIBUTES; kind++) {
			connectionCounter++;
			FloodConnectedAreas(&areas[i], kind);
		}
	}
}

bool axRenderWorldLocal::AreasAreConnected(int areaNum1, int areaNum2, portalConnection_t connection) {
	if (areaNum1 == -1 || areaNum2 == -1) {
		return false;
	}
	if (areaNum1 < 0 || areaNum1 >= numPortalAreas || areaNum2 < 0 || areaNum2 >= numPortalAreas) {
		axLib::common->Error("axRenderWorldLocal::AreAreasConnected: bad parms: %i, %i", areaNum1, areaNum2);
	}
	// The connection must be exactly one attribute bit: 1 gives kind 0, while 3 has two bits set
	// and matches none.
	int kind = -1;
	for (int i = 0; i < NUM_PORTAL_ATTRIBUTES; i++) {
		if (connection == (1 << i)) {
			kind = i;
		}
	}
	if (kind == -1) {
		axLib::common->Error("axRenderWorldLocal::AreasAreConnected: bad connection number: %i\n", static_cast<int>(connection));
	}
	return areas[areaNum1].connectionNums[kind] == areas[areaNum2].connectionNums[kind];
}

void axRenderWorldLocal::SetPortalState(int portal, int blockingBits) {
	if (portal == 0) {
		return;
	}
	if (portal < 1 || portal > numInterAreaPortals) {
		axLib::common->Error("SetPortalState: bad portal number %i", portal);
	}
	interAreaPortal_t &pair = portalPairs[portal - 1];
	const int old = pair.blockFlags;
	if (old == blockingBits) {
		return;
	}
	pair.blockFlags = blockingBits;
	if (R_RenderDemoBeingWritten()) {
		WritePortalStateRecord(portal, blockingBits);
	}
	for (int kind = 0; kind < NUM_PORTAL_ATTRIBUTES; kind++) {
		// Flooding from one side is enough. After opening, the flood crosses the portal and
		// renumbers both sides; after closing, the far side keeps its old number unless another
		// open path reaches it.
		if ((old ^ blockingBits) & (1 << kind)) {
			connectionCounter++;
			FloodConnectedAreas(&areas[pair.sides[1]->intoArea], kind);
		}
	}
}

int axRenderWorldLocal::GetPortalState(int portal) {
	if (portal == 0) {
		return 0;
	}
	if (portal < 1 || portal > numInterAreaPortals) {
		axLib::common->Error("GetPortalState: bad portal number %i", portal);
	}
	return portalPairs[portal - 1].blockFlags;
}

int axRenderWorldLocal::FindPortal(const axBounds &bounds) const {
	for (int i = 0; i < numInterAreaPortals; i++) {
		axBounds wb;
		portalPairs[i].sides[0]->winding->GetBounds(wb);
		bool touches = true;
		for (int k = 0; k < 3; k++) {
			touches = touches && wb[0][k] <= bounds[1][k] && wb[1][k] >= bounds[0][k];
		}
		if (touches) {
			// Portal handles count from 1, which leaves 0 to mean that no portal touches the
			// bounds.
			return i + 1;
		}
	}
	return 0;
}
