// The portals of the tree: the outside ones, the base winding of each node
// and the portals cut and split down the tree.
#include "framework/Common.h"
#include "lib/core/Heap.h"
#include "lib/core/Lib.h"
#include "tools/dmap/Dmap.h"

namespace {

// Turns a tree of splitting planes into convex cells joined by portal windings. Six inward-facing
// portals first close off the head node. Then, from the top down, each node's own plane is clipped
// into a new portal between its children, and the portals the node already had are divided between
// them, until only leaves and the outside node hold any. A portal sits in the lists of both its
// nodes through paired nodes and next entries, and its plane faces nodes[0]; the clipping relies
// on that.
constexpr float SIDESPACE = 8.0f;
constexpr float BASE_WINDING_EPSILON = 0.001f;
constexpr float CLIP_EPSILON = 0.1f;
constexpr float SPLIT_WINDING_EPSILON = 0.001f;

// The side on which the portal names the node, or -1.
int PortalSide(const bspPortal_t *p, const bspNode_t *node) {
	return p->nodes[0] == node ? 0 : p->nodes[1] == node ? 1 : -1;
}

void ComputeNodeBounds(bspNode_t *node) {
	node->bounds.Clear();
	// Each portal has two next pointers. The one for this node's side must be followed, as the
	// other leads into the neighbour's list.
	for (bspPortal_t *p = node->portals; p != nullptr; p = p->next[p->nodes[1] == node ? 1 : 0]) {
		for (int i = 0; i < p->winding->GetNumPoints(); i++) {
			node->bounds.AddPoint((*p->winding)[i].ToVec3());
		}
	}
}

void BuildOutsidePortals(bspTree_t *tree) {
	bspNode_t *node = tree->headNode;
	bspPortal_t *portals[6];
	for (int i = 0; i < 3; i++) {
		// Tree bounds from -64 to 64 put the planes at -72 and 72, both with d 72 and both facing
		// inward.
		const float low = tree->bounds[0][i] - SIDESPACE;
		const float high = tree->bounds[1][i] + SIDESPACE;
		if (high <= low) {
			axLib::common->Error("Backwards tree volume");
		}
		for (int j = 0; j < 2; j++) {
			bspPortal_t *p = NewTreePortal();
			p->plane = axPlane(0.0f, 0.0f, 0.0f, 0.0f);
			if (j == 0) {
				p->plane[i] = 1.0f;
				p->plane.d = -low;
			} else {
				p->plane[i] = -1.0f;
				p->plane.d = high;
			}
			p->winding = new axWinding;
			p->winding->BaseForPlane(p->plane);
			AddPortalToNode(p, node, &tree->outsideNode);
			portals[j * 3 + i] = p;
		}
	}
	// All six planes must exist before this loop, since each winding starts out spanning its plane
	// and is cut down to a box face by the others.
	for (int i = 0; i < 6; i++) {
		for (int j = 0; j < 6 && portals[i]->winding != nullptr; j++) {
			if (j != i) {
				portals[i]->winding = portals[i]->winding->Clip(portals[j]->plane, CLIP_EPSILON, false);
			}
		}
	}
}

// Starts from the node's whole plane and climbs to the head, keeping at each parent the side the
// path came from. Null means that nothing of the plane is left inside the node; otherwise the
// caller owns the winding.
axWinding *NodeBaseWinding(const bspNode_t *node) {
	axWinding *w = new axWinding;
	w->BaseForPlane(dmapState.planes[node->planeNum]);
	for (const bspNode_t *n = node, *parent = node->parent; parent != nullptr && w != nullptr;
		 n = parent, parent = parent->parent) {
		const axPlane &plane = dmapState.planes[parent->planeNum];
		w = w->Clip(parent->children[0] == n ? plane : -plane, BASE_WINDING_EPSILON, false);
	}
	return w;
}

// Handles this one node and does not descend. It must run before SplitNodePortals, which takes
// away the portals that bound the new winding.
void CutNodePortals_r(bspNode_t *node) {
	axWinding *w = NodeBaseWinding(node);
	for (bspPortal_t *p = node->portals, *next; p != nullptr && w != nullptr; p = next) {
		const int side = PortalSide(p, node);
		if (side == -1) {
			axLib::common->Error("CutNodePortals_r: mislinked portal");
		}
		next = p->next[side == 1 ? 1 : 0];
		// The plane faces nodes[0], so it is negated when this node is nodes[1]; either way the
		// part inside the node is kept.
		w = w->Clip(side == 0 ? p->plane : -p->plane, CLIP_EPSILON, false);
	}
	if (w == nullptr) {
		return;
	}
	if (w->IsTiny()) {
		delete w;
		return;
	}
	bspPortal_t *portal = NewTreePortal();
	portal->plane = dmapState.planes[node->planeNum];
	portal->onNode = node;
	portal->winding = w;
	AddPortalToNode(portal, node->children[0], node->children[1]);
}

// Links the portal to the child on the side it had and the other node.
void LinkToChild(bspPortal_t *p, int side, bspNode_t *child, bspNode_t *other) {
	if (side == 0) {
		AddPortalToNode(p, child, other);
	} else {
		AddPortalToNode(p, other, child);
	}
}

void SplitNodePortals(bspNode_t *node) {
	const axPlane &plane = dmapState.planes[node->planeNum];
	bspNode_t *front = node->children[0];
	bspNode_t *back = node->children[1];
	for (bspPortal_t *p = node->portals, *next; p != nullptr; p = next) {
		const int side = PortalSide(p, node);
		if (side == -1) {
			axLib::common->Error("SplitNodePortals: mislinked portal");
		}
		// Both this and next are read before the portal is unlinked and relinked, which overwrites
		// nodes and next.
		bspNode_t *other = p->nodes[!side];
		next = p->next[side == 1 ? 1 : 0];
		RemovePortalFromNode(p, p->nodes[0]);
		RemovePortalFromNode(p, p->nodes[1]);

		axWinding *frontWinding = nullptr;
		axWinding *backWinding = nullptr;
		p->winding->Split(plane, SPLIT_WINDING_EPSILON, &frontWinding, &backWinding);
		// A tiny piece counts as none, so the portal then goes over whole to the other child.
		if (frontWinding != nullptr && frontWinding->IsTiny()) {
			delete frontWinding;
			frontWinding = nullptr;
		}
		if (backWinding != nullptr && backWinding->IsTiny()) {
			delete backWinding;
			backWinding = nullptr;
		}
		if (frontWinding == nullptr && backWinding == nullptr) {
			// Both pieces vanished: the portal bounds nothing any more.
			DeleteTreePortal(p);
			continue;
		}
		if (backWinding == nullptr) {
			// The portal keeps its original winding and only the split's piece is dropped, so a
			// portal that stays whole is not altered by the split.
			delete frontWinding;
			LinkToChild(p, side, front, other);
			continue;
		}
		if (frontWinding == nullptr) {
			delete backWinding;
			LinkToChild(p, side, back, other);
			continue;
		}
		// The back piece's copy is linked first, so that the front piece
		// comes before it in the other node's list.
		bspPortal_t *backPortal = NewTreePortal();
		*backPortal = *p;
		// Until this line the copy shares p's winding. Its nodes are null because p has just been
		// unlinked, as AddPortalToNode demands.
		backPortal->winding = backWinding;
		LinkToChild(backPortal, side, back, other);
		delete p->winding;
		p->winding = frontWinding;
		LinkToChild(p, side, front, other);
	}
	node->portals = nullptr;
}

void BuildNodePortals_r(bspNode_t *node) {
	// Taken while the node still has its portals, since SplitNodePortals empties the list.
	ComputeNodeBounds(node);
	if (node->bounds[0][0] >= node->bounds[1][0]) {
		axLib::common->Warning("node without a volume");
	}
	for (int i = 0; i < 3; i++) {
		if (node->bounds[0][i] < -DMAP_WORLD_LIMIT || node->bounds[1][i] > DMAP_WORLD_LIMIT) {
			axLib::common->Warning("node with unbounded volume");
			break;
		}
	}
	if (node->planeNum == -1) {
		return;
	}
	CutNodePortals_r(node);
	SplitNodePortals(node);
	BuildNodePortals_r(node->children[0]);
	BuildNodePortals_r(node->children[1]);
}

} // namespace

// Zeroed memory gives the null nodes that AddPortalToNode checks for, and a null onNode for
// portals that come from no node's plane.
bspPortal_t *NewTreePortal() {
	return static_cast<bspPortal_t *>(Mem_AllocZeroed(sizeof(bspPortal_t)));
}

// The portal must already be unlinked from both nodes, as their lists are not touched here.
void DeleteTreePortal(bspPortal_t *portal) {
	delete portal->winding;
	Mem_Free(portal);
}

// The portal becomes the head of both lists. Its plane must face the front node, as later clipping
// takes its direction from that.
void AddPortalToNode(bspPortal_t *portal, bspNode_t *front, bspNode_t *back) {
	if (portal->nodes[0] != nullptr || portal->nodes[1] != nullptr) {
		axLib::common->Error("AddPortalToNode: allready included");
	}
	portal->nodes[0] = front;
	portal->next[0] = front->portals;
	front->portals = portal;
	portal->nodes[1] = back;
	portal->next[1] = back->portals;
	back->portals = portal;
}

// Walks by the address of each link, so the head and later entries are unhooked in the same way.
// Only this node's side is cleared; a full unlink takes one call for each node.
void RemovePortalFromNode(bspPortal_t *portal, bspNode_t *node) {
	bspPortal_t **link = &node->portals;
	for (;;) {
		bspPortal_t *t = *link;
		if (t == nullptr) {
			axLib::common->Error("RemovePortalFromNode: portal not in leaf");
		}
		if (t == portal) {
			break;
		}
		const int side = PortalSide(t, node);
		if (side == -1) {
			axLib::common->Error("RemovePortalFromNode: portal not bounding leaf");
		}
		link = &t->next[side];
	}
	const int side = PortalSide(portal, node);
	if (side == -1) {
		axLib::common->Error("RemovePortalFromNode: mislinked");
	}
	*link = portal->next[side];
	portal->nodes[side] = nullptr;
}

void MakeTreePortals(bspTree_t *tree) {
	axLib::common->Printf("----- MakeTreePortals -----\n");
	bspNode_t &outside = tree->outsideNode;
	// Marked as a leaf and emptied first, because the outside portals are linked into its list
	// next.
	outside.planeNum = -1;
	outside.brushList = nullptr;
	outside.portals = nullptr;
	outside.opaque = false;
	if (tree->headNode->planeNum != -1) {
		BuildOutsidePortals(tree);
	}
	BuildNodePortals_r(tree->headNode);
}

// Needs a portal made from a node's plane, since onNode is followed; the outside portals have
// none. The first matching side wins, with nodes[0] searched before nodes[1].
bspSide_t *FindSideForPortal(const bspPortal_t *portal) {
	// Dropping the lowest bit treats an even plane number and the odd one after it as one plane: 6
	// and 7 both become 6.
	const int portalPair = portal->onNode->planeNum & ~1;
	for (int i = 0; i < 2; i++) {
		const bspNode_t *node = portal->nodes[i];
		for (const bspBrush_t *b = node->brushList; b != nullptr; b = b->next) {
			if ((b->contents & CONTENTS_AREAPORTAL_FLAG) == 0) {
				continue;
			}
			bspBrush_t *orig = b->sourceBrush;
			for (int j = 0; j < orig->numSides; j++) {
				bspSide_t &s = orig->sides[j];
				if (s.visibleHull == nullptr || !IsAreaPortalMaterial(s.material) ||
					(s.planeNum & ~1) != portalPair) {
					continue;
				}
				// Only one side of a brush may be the portal.
				for (int k = 0; k < orig->numSides; k++) {
					bspSide_t &s2 = orig->sides[k];
					if (&s2 == &s || s2.visibleHull == nullptr || !IsAreaPortalMaterial(s2.material)) {
						continue;
					}
					axLib::common->Warning("brush has multiple area portal sides at %s",
										   s2.visibleHull->GetCenter().ToString(2));
					// Losing its hull also keeps the side from matching in a later call, as sides
					// without one are skipped.
					delete s2.visibleHull;
					s2.visibleHull = nullptr;
				}
				return &s;
			}
		}
	}
	return nullptr;
}
