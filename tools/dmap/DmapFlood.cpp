// Flooding the tree: from the entities to the outside, filling what no
// entity reaches, and the areas between the area portals.
#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "lib/core/Lib.h"
#include "lib/text/MapEntity.h"
#include "renderer/material/Material.h"
#include "tools/dmap/Dmap.h"

// Works on a tree whose leaves are joined by portals, in steps that build on each other.
// FloodEntities numbers in occupied the leaves that can be reached from entities and returns
// whether filling may go ahead. FillOutside turns the open leaves without such a number opaque,
// and FloodAreas then groups the remaining open leaves into numbered areas, stopping at portals
// for which a side is found. For the world entity it also rebuilds interAreaPortals, the table of
// sides that join two areas. The recursive helpers share the c_ counters, which are reset before
// each walk.
int numInterAreaPortals;
dmapInterAreaPortal_t interAreaPortals[MAX_INTER_AREA_PORTALS];

namespace {

int c_floodedLeafs;
int c_areas;
int c_areaFloods;
int c_outside;
int c_inside;
int c_solid;

// The node on the other side of the portal and the link that continues
// node's list.
bspNode_t *Other(const bspPortal_t *p, const bspNode_t *node) {
	return p->nodes[0] == node ? p->nodes[1] : p->nodes[0];
}
bspPortal_t *NextOf(const bspPortal_t *p, const bspNode_t *node) {
	return p->next[p->nodes[1] == node ? 1 : 0];
}

// Depth first, so dist is the length of the path taken, not the shortest one. Each leaf still gets
// one more than the neighbour it was entered from, and LeakFile relies on this to find a lower
// number at each step back to 1.
void FloodFromLeaf_r(bspNode_t *node, int dist) {
	node->occupied = dist;
	c_floodedLeafs++;
	for (bspPortal_t *p = node->portals; p != nullptr; p = NextOf(p, node)) {
		bspNode_t *other = Other(p, node);
		if (other->occupied == 0 && !other->opaque) {
			FloodFromLeaf_r(other, dist + 1);
		}
	}
}

// Returns false only when the origin lies in an opaque leaf. A point exactly on a plane (distance
// 0) goes to children[0].
bool PlaceEntityInTree(bspNode_t *node, const axVec3 &origin, dmapEntity_t *e) {
	while (node->planeNum != -1) {
		const axPlane &plane = dmapState.planes[node->planeNum];
		node = node->children[plane.Distance(origin) >= 0.0f ? 0 : 1];
	}
	if (node->opaque) {
		return false;
	}
	node->occupant = e;
	// A leaf that an earlier entity's flood has reached keeps its number; flooding again would
	// find nothing new.
	if (node->occupied != 0) {
		return true;
	}
	node->occupied = 1;
	c_floodedLeafs++;
	for (bspPortal_t *p = node->portals; p != nullptr; p = NextOf(p, node)) {
		bspNode_t *other = Other(p, node);
		if (other->occupied == 0 && !other->opaque) {
			// The entity's own leaf is 1 and its neighbours start at 2, since 0 means not reached.
			FloodFromLeaf_r(other, 2);
		}
	}
	return true;
}

// Lights switched on later and fog volumes do not stand in the world.
bool SkipsFlood(const axDict &keys) {
	// The presence of the key is enough; its value is not read.
	if (keys.FindKey("noFlood") != nullptr) {
		return true;
	}
	if (axStr::Compare(keys.GetString("classname"), "light") != 0) {
		return false;
	}
	if (keys.GetString("light_start")[0] != '\0') {
		return true;
	}
	const char *texture = keys.GetString("texture");
	return texture[0] != '\0' && declManager->FindMaterial(texture)->IsFogLight();
}

// Must run after a successful FloodEntities: with occupied still 0 everywhere, each open leaf
// would be filled. Leaves that are already opaque are only counted, and a reached leaf is left as
// it is.
void FillOutside_r(bspNode_t *node) {
	if (node->planeNum != -1) {
		FillOutside_r(node->children[0]);
		FillOutside_r(node->children[1]);
		return;
	}
	if (node->occupied != 0) {
		c_inside++;
	} else if (node->opaque) {
		c_solid++;
	} else {
		node->opaque = true;
		c_outside++;
	}
}

void ClearAreas_r(bspNode_t *node) {
	// -1 marks a leaf as not yet visited, so the whole tree has to be cleared before FindAreas_r
	// runs.
	node->area = -1;
	if (node->planeNum != -1) {
		ClearAreas_r(node->children[0]);
		ClearAreas_r(node->children[1]);
	}
}

void FloodAreaLeafs_r(bspNode_t *node) {
	node->area = c_areas;
	c_areaFloods++;
	for (bspPortal_t *p = node->portals; p != nullptr; p = NextOf(p, node)) {
		// Portal_EntityFlood goes first: it turns away portals without onNode and those touching
		// an opaque leaf before a side is looked up. A side found by FindSideForPortal is the
		// border between two areas.
		if (!Portal_EntityFlood(p) || FindSideForPortal(p) != nullptr) {
			continue;
		}
		bspNode_t *other = Other(p, node);
		if (other->area != -1 || other->opaque) {
			continue;
		}
		FloodAreaLeafs_r(other);
	}
}

void FindAreas_r(bspNode_t *node) {
	if (node->planeNum != -1) {
		FindAreas_r(node->children[0]);
		FindAreas_r(node->children[1]);
		return;
	}
	if (node->opaque || node->area != -1) {
		return;
	}
	c_areaFloods = 0;
	FloodAreaLeafs_r(node);
	axLib::common->Printf("area %i has %i leafs\n", c_areas, c_areaFloods);
	// Raised only after the flood, so areas count from 0 and c_areas ends as their number: three
	// separate floods give areas 0, 1 and 2 and numAreas 3.
	c_areas++;
}

void CheckAreas_r(const bspNode_t *node) {
	if (node->planeNum != -1) {
		CheckAreas_r(node->children[0]);
		CheckAreas_r(node->children[1]);
		return;
	}
	if (!node->opaque && node->area < 0) {
		axLib::common->Error("CheckAreas_r: area = %i", node->area);
	}
}

// One side can be cut into several portals between the same two areas; the pair is compared in
// both orders so that it is stored once.
bool HasInterAreaPortal(const bspSide_t *side, int a, int b) {
	for (int i = 0; i < numInterAreaPortals; i++) {
		const dmapInterAreaPortal_t &iap = interAreaPortals[i];
		if (iap.side == side && ((iap.area0 == a && iap.area1 == b) || (iap.area0 == b && iap.area1 == a))) {
			return true;
		}
	}
	return false;
}

void FindInterAreaPortals_r(bspNode_t *node) {
	if (node->planeNum != -1) {
		FindInterAreaPortals_r(node->children[0]);
		FindInterAreaPortals_r(node->children[1]);
		return;
	}
	if (node->opaque) {
		return;
	}
	for (bspPortal_t *p = node->portals; p != nullptr; p = NextOf(p, node)) {
		const bspNode_t *other = Other(p, node);
		// Each pair of areas is met from its lower-numbered side.
		if (p->onNode == nullptr || other->opaque || other->area <= node->area) {
			continue;
		}
		bspSide_t *side = FindSideForPortal(p);
		if (side == nullptr) {
			axLib::common->Warning("FindSideForPortal failed at %s", p->winding->GetCenter().ToString(2));
			continue;
		}
		if (side->visibleHull == nullptr || HasInterAreaPortal(side, node->area, other->area)) {
			continue;
		}
		if (numInterAreaPortals == MAX_INTER_AREA_PORTALS) {
			axLib::common->Error("MAX_INTER_AREA_PORTALS");
		}
		dmapInterAreaPortal_t &iap = interAreaPortals[numInterAreaPortals++];
		// The order of the areas follows the side's own plane, not the leaf being visited. If the
		// side and onNode both have plane 6, area0 comes from nodes[0]; if the side has plane 7,
		// the two are swapped.
		const bool facing = side->planeNum == p->onNode->planeNum;
		iap.area0 = (facing ? p->nodes[0] : p->nodes[1])->area;
		iap.area1 = (facing ? p->nodes[1] : p->nodes[0])->area;
		iap.side = side;
	}
}

} // namespace

bool FloodEntities(bspTree_t *tree) {
	axLib::common->Printf("--- FloodEntities ---\n");
	tree->outsideNode.occupied = 0;
	c_floodedLeafs = 0;
	// Entity 0 is the world, so at least two are needed for anything to flood from.
	if (dmapState.numEntities < 2) {
		axLib::common->Printf("%5i flooded leafs\n", 0);
		axLib::common->Printf("no entities in open -- no filling\n");
		return false;
	}

	bool inside = false;
	bool errorShown = false;
	for (int i = 1; i < dmapState.numEntities; i++) {
		dmapEntity_t *e = &dmapState.entities[i];
		const axDict &keys = e->mapEntity->epairs;
		if (keys.FindKey("origin") == nullptr || SkipsFlood(keys)) {
			continue;
		}
		axVec3 origin;
		keys.GetVector("origin", "", origin);
		if (PlaceEntityInTree(tree->headNode, origin, e)) {
			inside = true;
		}
		// The leak is reported for the first entity whose flood gets outside; later entities are
		// still placed, so the leaf count covers them too.
		if (tree->outsideNode.occupied != 0 && !errorShown) {
			errorShown = true;
			axLib::common->Printf("Leak on entity # %d\n", i);
			axLib::common->Printf("Entity classname was: %s\n", keys.GetString("classname"));
			axLib::common->Printf("Entity name was: %s\n", keys.GetString("name"));
			axLib::common->Printf("Entity origin is: %f %f %f\n\n\n", origin.x, origin.y, origin.z);
		}
	}
	axLib::common->Printf("%5i flooded leafs\n", c_floodedLeafs);
	if (!inside) {
		axLib::common->Printf("no entities in open -- no filling\n");
		return false;
	}
	if (tree->outsideNode.occupied != 0) {
		axLib::common->Printf("entity reached from outside -- no filling\n");
		return false;
	}
	return true;
}

void FillOutside(dmapEntity_t *e) {
	c_outside = c_inside = c_solid = 0;
	axLib::common->Printf("--- FillOutside ---\n");
	FillOutside_r(e->tree->headNode);
	axLib::common->Printf("%5i solid leafs\n", c_solid);
	axLib::common->Printf("%5i leafs filled\n", c_outside);
	axLib::common->Printf("%5i inside leafs\n", c_inside);
}

bool Portal_EntityFlood(const bspPortal_t *p) {
	if (p->onNode == nullptr) {
		return false;
	}
	if (p->nodes[0]->planeNum != -1 || p->nodes[1]->planeNum != -1) {
		axLib::common->Error("Portal_EntityFlood: not a leaf");
	}
	return !p->nodes[0]->opaque && !p->nodes[1]->opaque;
}

void FloodAreas(dmapEntity_t *e) {
	axLib::common->Printf("--- FloodAreas ---\n");
	ClearAreas_r(e->tree->headNode);
	c_areas = 0;
	FindAreas_r(e->tree->headNode);
	axLib::common->Printf("%5i areas\n", c_areas);
	e->numAreas = c_areas;
	CheckAreas_r(e->tree->headNode);
	// The table holds the world's portals only, so running this for another entity leaves it
	// untouched.
	if (e == &dmapState.entities[0]) {
		numInterAreaPortals = 0;
		FindInterAreaPortals_r(e->tree->headNode);
	}
}
