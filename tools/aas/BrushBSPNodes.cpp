// Portals and nodes of the brush BSP: linking, splitting leaves, flag marks,
// merging leaves and the tree's upkeep.

#include "framework/Common.h"
#include "tools/aas/Brush.h"
#include "tools/aas/BrushBSP.h"
#include "tools/aas/BrushMap.h"

// Links portals to nodes and rewrites those links as leaves split, merge and are freed. A portal
// lies in the lists of two nodes at once: index 0 of nodes, next and prev belongs to the node its
// plane faces into, index 1 to the node behind. Code that moves a portal takes it off both lists
// first and adds it again in the same order, so the plane keeps facing nodes[0]. A merge can hang
// one leaf under several parents while its parent field names a single one, and both collapsing
// and freeing the tree rely on that.
axBrushBSPPortal::axBrushBSPPortal()
	: plane(axPlane::zero), planeNum(-1), winding(nullptr), nodes{nullptr, nullptr}, next{nullptr, nullptr},
	  prev{nullptr, nullptr}, flags(0), faceNum(0) {}

void axBrushBSPPortal::AddToNode(axBrushBSPNode *front, axBrushBSPNode *back) {
	if (nodes[0] || nodes[1]) {
		axLib::common->Error("AddToNode: already included");
	}
	axBrushBSPNode *const ends[2] = {front, back};
	for (int side = 0; side < 2; side++) {
		axBrushBSPNode *node = ends[side];
		nodes[side] = node;
		prev[side] = nullptr;
		next[side] = node->portals;
		if (next[side]) {
			// The old head may hold this node as its front or as its back, so its own side is
			// looked up before its prev is set.
			next[side]->prev[next[side]->SideOf(node)] = this;
		}
		node->portals = this;
	}
}

void axBrushBSPPortal::RemoveFromNode(axBrushBSPNode *node) {
	// Both lists are doubly linked: a solid leaf that borders a whole
	// level's floor loses its portals one by one without a walk each.
	const int side = nodes[0] == node ? 0 : (nodes[1] == node ? 1 : -1);
	// A portal without a predecessor must be the list's head, or it is not linked here. The
	// removal clears nodes and prev but leaves next[side] as it was.
	if (side < 0 || (!prev[side] && node->portals != this)) {
		axLib::common->Error("axBrushBSPPortal::RemoveFromNode: portal not in node");
	}
	axBrushBSPPortal *before = prev[side];
	axBrushBSPPortal *after = next[side];
	if (before) {
		before->next[before->SideOf(node)] = after;
	} else {
		node->portals = after;
	}
	if (after) {
		after->prev[after->SideOf(node)] = before;
	}
	nodes[side] = nullptr;
	prev[side] = nullptr;
}

int axBrushBSPPortal::Split(const axPlane &splitPlane, axBrushBSPPortal **front, axBrushBSPPortal **back) const {
	*front = *back = nullptr;
	axWinding *frontWinding = nullptr;
	axWinding *backWinding = nullptr;
	winding->Split(splitPlane, 0.1f, &frontWinding, &backWinding);
	auto piece = [this](axWinding *w) {
		axBrushBSPPortal *p = new axBrushBSPPortal();
		p->plane = plane;
		p->planeNum = planeNum;
		p->flags = flags;
		p->winding = w;
		return p;
	};
	if (frontWinding) {
		*front = piece(frontWinding);
	}
	if (backWinding) {
		*back = piece(backWinding);
	}
	if (frontWinding && backWinding) {
		return axPlane::SIDE_CROSS;
	}
	// SIDE_BACK is also the answer when the winding gave no piece at all, so callers have to test
	// the two pointers.
	return frontWinding ? axPlane::SIDE_FRONT : axPlane::SIDE_BACK;
}

axBrushBSPNode::axBrushBSPNode()
	: plane(axPlane::zero), volume(nullptr), contents(0), parent(nullptr), children{nullptr, nullptr}, portals(nullptr),
	  flags(0), areaNum(0), occupied(0) {}

axBrushBSPNode::~axBrushBSPNode() {
	brushList.Free();
	delete volume;
	while (portals) {
		axBrushBSPPortal *p = portals;
		p->RemoveFromNode(this);
		// While the node across still lists the portal it must live on; whichever of its two nodes
		// is destroyed last frees it.
		if (!p->nodes[0] && !p->nodes[1]) {
			delete p;
		}
	}
}

// Cuts a leaf in two along the plane and turns it into their parent. When no part of the plane
// lies within the portals it returns false and the node is unchanged. The halves inherit flags and
// contents, but neither brushes nor volume.
bool axBrushBSPNode::Split(const axPlane &splitPlane, int splitPlaneNum) {
	axWinding *mid = new axWinding();
	// Planes hold the negated distance: x = 64 has normal (1, 0, 0) and d = -64, so BaseForPlane
	// is given 64. The winding is then cut down by each portal's plane, turned to face into this
	// node.
	mid->BaseForPlane(splitPlane.Normal(), -splitPlane.d);
	for (axBrushBSPPortal *p = portals; p && mid; p = p->NextOf(this)) {
		mid = mid->Clip(p->nodes[0] == this ? p->plane : -p->plane, 0.1f, false);
	}
	if (!mid) {
		return false;
	}

	axBrushBSPNode *halves[2] = {new axBrushBSPNode(), new axBrushBSPNode()};
	for (axBrushBSPNode *half : halves) {
		half->parent = this;
		half->flags = flags;
		half->contents = contents;
	}
	while (portals) {
		axBrushBSPPortal *p = portals;
		const int side = p->SideOf(this);
		axBrushBSPPortal *pieces[2];
		p->Split(splitPlane, &pieces[0], &pieces[1]);
		// Piece 0 lies in front of the plane and goes to halves[0], piece 1 to halves[1]. The node
		// across gets the pieces in place of the old portal, on the side it held before.
		for (int i = 0; i < 2; i++) {
			if (!pieces[i]) {
				continue;
			}
			if (side == 0) {
				pieces[i]->AddToNode(halves[i], p->nodes[1]);
			} else {
				pieces[i]->AddToNode(p->nodes[0], halves[i]);
			}
		}
		p->RemoveFromNodes();
		delete p;
	}

	axBrushBSPPortal *joining = new axBrushBSPPortal();
	joining->plane = splitPlane;
	joining->planeNum = splitPlaneNum;
	joining->winding = mid;
	joining->AddToNode(halves[0], halves[1]);

	plane = splitPlane;
	children[0] = halves[0];
	children[1] = halves[1];
	return true;
}

// Judges the node by its portals alone. A portal on or across the plane settles the answer at
// once, as do two portals on opposite sides; whichever comes first in the list wins. A node
// without portals counts as behind.
int axBrushBSPNode::PlaneSide(const axPlane &splitPlane, float epsilon) const {
	if (!portals) {
		return axPlane::SIDE_BACK;
	}
	bool front = false;
	bool back = false;
	for (const axBrushBSPPortal *p = portals; p; p = p->NextOf(this)) {
		const int side = p->winding->PlaneSide(splitPlane, epsilon);
		if (side == axPlane::SIDE_ON || side == axPlane::SIDE_CROSS) {
			return side;
		}
		if (side == axPlane::SIDE_FRONT) {
			if (back) {
				return axPlane::SIDE_CROSS;
			}
			front = true;
		} else {
			if (front) {
				return axPlane::SIDE_CROSS;
			}
			back = true;
		}
	}
	return front ? axPlane::SIDE_FRONT : axPlane::SIDE_BACK;
}

axBounds axBrushBSPNode::PortalBounds() const {
	axBounds bounds;
	bounds.Clear();
	for (const axBrushBSPPortal *p = portals; p; p = p->NextOf(this)) {
		for (int i = 0; i < p->winding->GetNumPoints(); i++) {
			bounds.AddPoint((*p->winding)[i].ToVec3());
		}
	}
	return bounds;
}

void axBrushBSPNode::CollectBrushContents() {
	contents = 0;
	for (const axBrush *b = brushList.Head(); b; b = b->next) {
		contents |= b->contents;
	}
}

void axBrushBSPNode::ClearFlagFlood(int mask) {
	// Its own stack: a flood may cross every leaf of a level.
	axList<axBrushBSPNode *> stack(1024);
	flags &= ~mask;
	stack.Append(this);
	while (stack.Num() > 0) {
		axBrushBSPNode *node = stack[stack.Num() - 1];
		stack.RemoveIndex(stack.Num() - 1);
		for (axBrushBSPPortal *p = node->portals; p; p = p->NextOf(node)) {
			axBrushBSPNode *other = p->Across(node);
			if (other->flags & mask) {
				// The cleared bits double as the visited mark. Clearing them before the push keeps
				// a leaf met through two portals from being pushed twice, and leaves with no bit
				// of the mask stop the flood.
				other->flags &= ~mask;
				stack.Append(other);
			}
		}
	}
}

void axBrushBSPNode::ClearFlagSubtree(int mask) {
	flags &= ~mask;
	if (!IsLeaf()) {
		children[0]->ClearFlagSubtree(mask);
		children[1]->ClearFlagSubtree(mask);
	}
}

void axBrushBSPNode::ClearFlagSubtreeFlood(int mask) {
	flags &= ~mask;
	if (!IsLeaf()) {
		children[0]->ClearFlagSubtreeFlood(mask);
		children[1]->ClearFlagSubtreeFlood(mask);
		return;
	}
	for (axBrushBSPPortal *p = portals; p; p = p->NextOf(this)) {
		axBrushBSPNode *other = p->Across(this);
		// Tested afresh for each portal, since the flood through an earlier one may already have
		// cleared this neighbour.
		if (other->flags & mask) {
			other->ClearFlagFlood(mask);
		}
	}
}

bool axBrushBSPNode::IsCenterInside() const {
	if (!portals) {
		return true;
	}
	axVec3 center(0.0f, 0.0f, 0.0f);
	int numPortals = 0;
	for (const axBrushBSPPortal *p = portals; p; p = p->NextOf(this)) {
		center += p->winding->GetCenter();
		numPortals++;
	}
	// The plain mean of the portal centers, not weighted by area: centers at x = 0 and x = 10 give
	// 5. It must then lie on or in front of every inward plane, with no tolerance.
	center *= 1.0f / numPortals;
	for (const axBrushBSPPortal *p = portals; p; p = p->NextOf(this)) {
		const axPlane facing = p->nodes[0] == this ? p->plane : -p->plane;
		if (facing.Distance(center) < 0.0f) {
			return false;
		}
	}
	return true;
}

axBrushBSP::axBrushBSP()
	: root(nullptr), outside(nullptr), portalPlanes(1024, 1024), numSplits(0), numPrunedSplits(0),
	  numPortalizedNodes(0), numSolidLeafNodes(0), numOutsideLeafNodes(0), numInsideLeafNodes(0), numMergedPortals(0),
	  numInsertedPoints(0), leakOrigin(0.0f, 0.0f, 0.0f), brushMapContents(0), brushMap(nullptr), chopAllowed(nullptr),
	  mergeAllowed(nullptr) {
	treeBounds.Clear();
}

axBrushBSP::~axBrushBSP() {
	if (root) {
		// FreeTree_r follows every child link, so a leaf shared by several parents would be
		// deleted more than once without this pass.
		DetachSharedChildren_r(root);
		FreeTree_r(root);
	}
	delete outside;
	delete brushMap;
	portalPlanes.ClearPlanes();
}

void axBrushBSP::DetachSharedChildren_r(axBrushBSPNode *node) {
	// A node whose split the leaf merge undid names its leaf twice.
	if (node->children[1] == node->children[0]) {
		node->children[1] = nullptr;
	}
	for (axBrushBSPNode *&child : node->children) {
		if (!child) {
			continue;
		}
		if (child->parent == node) {
			DetachSharedChildren_r(child);
		} else {
			// The link survives only in the node that the leaf's parent field names.
			child = nullptr;
		}
	}
}

void axBrushBSP::FreeTree_r(axBrushBSPNode *node) {
	for (axBrushBSPNode *child : node->children) {
		if (child) {
			FreeTree_r(child);
		}
	}
	delete node;
}

// Merges the leaves on both sides of the portal if the result stays convex: no winding point of
// one may lie more than 0.1 behind an outer portal plane of the other. A refusal changes nothing.
// On success the portal itself and the leaf opposite side are deleted, so the caller must not
// touch them again.
bool axBrushBSP::TryMergeLeaves(axBrushBSPPortal *portal, int side) {
	axBrushBSPNode *kept = portal->nodes[side];
	axBrushBSPNode *merged = portal->nodes[side ^ 1];
	const axBrushBSPNode *pairs[2][2] = {{kept, merged}, {merged, kept}};
	for (const auto &pair : pairs) {
		const axBrushBSPNode *f = pair[0];
		const axBrushBSPNode *g = pair[1];
		for (const axBrushBSPPortal *h = f->portals; h; h = h->NextOf(f)) {
			if (h->Across(f) == g) {
				continue;
			}
			const axPlane facing = h->nodes[0] == f ? h->plane : -h->plane;
			for (const axBrushBSPPortal *q = g->portals; q; q = q->NextOf(g)) {
				if (q->Across(g) == f) {
					continue;
				}
				for (int i = 0; i < q->winding->GetNumPoints(); i++) {
					if (facing.Distance((*q->winding)[i].ToVec3()) < -0.1f) {
						return false;
					}
				}
			}
		}
	}

	for (axBrushBSPPortal *p = kept->portals, *next; p; p = next) {
		next = p->NextOf(kept);
		if (p->Across(kept) == merged) {
			p->RemoveFromNodes();
			delete p;
		}
	}
	while (merged->portals) {
		axBrushBSPPortal *p = merged->portals;
		const int mergedSide = p->SideOf(merged);
		axBrushBSPNode *other = p->nodes[mergedSide ^ 1];
		p->RemoveFromNodes();
		if (mergedSide == 0) {
			p->AddToNode(kept, other);
		} else {
			p->AddToNode(other, kept);
		}
	}

	axBounds bounds;
	bounds.Clear();
	for (const axBrushBSPPortal *p = kept->portals; p; p = p->NextOf(kept)) {
		axBounds b;
		p->winding->GetBounds(b);
		bounds.AddBounds(b);
	}
	// The tree has to stop naming the merged leaf before it is deleted. The bounds are those of
	// the joined leaf and steer the search to the places where it can hang.
	ReplaceNodeInTree_r(root, bounds, merged, kept);
	delete merged;
	return true;
}

void axBrushBSP::ReplaceNodeInTree_r(axBrushBSPNode *node, const axBounds &bounds, axBrushBSPNode *oldNode,
	axBrushBSPNode *newNode) {
	while (!node->IsLeaf()) {
		for (axBrushBSPNode *&child : node->children) {
			if (child == oldNode) {
				child = newNode;
			}
		}
		// Only the halves the bounds reach are searched. Within 2 units of the plane both are, the
		// front by recursion and the back by the loop.
		const int side = bounds.PlaneSide(node->plane, 2.0f);
		if (side == axPlane::SIDE_FRONT) {
			node = node->children[0];
		} else if (side == axPlane::SIDE_BACK) {
			node = node->children[1];
		} else {
			ReplaceNodeInTree_r(node->children[0], bounds, oldNode, newNode);
			node = node->children[1];
		}
	}
}

void axBrushBSP::CollapseMergedNodes_r(axBrushBSPNode *node) {
	if (node->IsLeaf()) {
		return;
	}
	CollapseMergedNodes_r(node->children[0]);
	CollapseMergedNodes_r(node->children[1]);
	// Children were collapsed first, so a chain of undone splits folds up from the bottom. The
	// root is no one's child and stays even if both its links name one leaf.
	for (axBrushBSPNode *&child : node->children) {
		if (child->children[0] && child->children[0] == child->children[1]) {
			axBrushBSPNode *leaf = child->children[0];
			if (leaf->parent == child) {
				leaf->parent = node;
			}
			// A node's destructor leaves its children alone, so the leaf outlives the node removed
			// above it.
			delete child;
			child = leaf;
		}
	}
}

void axBrushBSP::ClearMeltMarks_r(axBrushBSPNode *node) {
	node->flags &= ~NODE_DONE;
	if (!node->IsLeaf()) {
		ClearMeltMarks_r(node->children[0]);
		ClearMeltMarks_r(node->children[1]);
	}
}
