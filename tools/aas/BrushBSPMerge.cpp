// Merging and melting the portals of the open leaves: pieces between the
// same two leaves and coplanar pieces against solid become one portal, and
// corners of neighbouring portals that lie on a portal's edges are put into
// its winding, so the stored faces share their vertices.

#include "framework/Common.h"
#include "tools/aas/BrushBSP.h"
#include "tools/aas/BrushBSPPointSet.h"
#include "tools/aas/BrushMap.h"
#include "tools/aas/PortalFlood.h"

namespace {

// Portal plane numbers are pairs: n and n ^ 1 lie on one plane.
bool OnOnePlane(const axBrushBSPPortal *a, const axBrushBSPPortal *b) {
	return (a->planeNum >> 1) == (b->planeNum >> 1);
}

bool LeadsInto(const axBrushBSPPortal *p, const axBrushBSPNode *node, int contents) {
	return (p->Across(node)->contents & contents) != 0;
}

} // namespace

void axBrushBSP::MergePortals(int skipContents) {
	numMergedPortals = 0;
	axLib::common->Printf("[Merge Portals]\n");
	// The merging below compares planes by number, so the portals need their numbers first.
	NumberPortalPlanes_r(root);
	MergePortals_r(root, skipContents);
	axLib::common->Printf("%6d portals merged\n", numMergedPortals);
}

void axBrushBSP::NumberPortalPlanes_r(axBrushBSPNode *node) {
	for (axBrushBSPPortal *p = node->portals; p; p = p->NextOf(node)) {
		// A portal hangs in the lists of two nodes, so it may already have been numbered from the
		// other one.
		if (p->planeNum == -1) {
			p->planeNum = portalPlanes.FindOrAddPlane(p->plane, 0.00001f, 0.01f);
		}
	}
	if (!node->IsLeaf()) {
		NumberPortalPlanes_r(node->children[0]);
		NumberPortalPlanes_r(node->children[1]);
	}
}

// Recurses into the front child and loops on the back one, stopping at nodes that share a bit with
// skipContents, so only the remaining leaves are merged.
void axBrushBSP::MergePortals_r(axBrushBSPNode *node, int skipContents) {
	while (!(node->contents & skipContents)) {
		if (node->IsLeaf()) {
			MergeLeafPortals(node, skipContents);
			return;
		}
		MergePortals_r(node->children[0], skipContents);
		node = node->children[1];
	}
}

void axBrushBSP::MergeLeafPortals(axBrushBSPNode *node, int skipContents) {
	// The caller must have taken what it needs from the winding, and must not step on from p
	// afterwards, as p is deleted here.
	auto absorb = [this](axBrushBSPPortal *p) {
		p->RemoveFromNodes();
		delete p;
		numMergedPortals++;
	};

	// Pieces towards the same neighbour become their convex hull.
	for (bool merged = true; merged;) {
		merged = false;
		for (axBrushBSPPortal *p1 = node->portals; p1 && !merged; p1 = p1->NextOf(node)) {
			for (axBrushBSPPortal *p2 = p1->NextOf(node); p2; p2 = p2->NextOf(node)) {
				if (p1->Across(node) == p2->Across(node)) {
					p1->winding->ExtendConvexHull(p2->winding, p1->plane.Normal(), 0.1f);
					// The list has changed, so the search starts over. Each round removes a
					// portal, which brings the loop to an end.
					absorb(p2);
					merged = true;
					break;
				}
			}
		}
	}

	// Coplanar pieces against solid fold into one when nothing on their
	// plane leads into open space.
	axList<axBrushBSPPortal *> coplanar(16);
	for (bool merged = true; merged;) {
		merged = false;
		for (axBrushBSPPortal *p = node->portals; p && !merged; p = p->NextOf(node)) {
			if (!LeadsInto(p, node, skipContents)) {
				continue;
			}
			coplanar.Clear();
			bool allSolid = true;
			for (axBrushBSPPortal *q = node->portals; q; q = q->NextOf(node)) {
				if (q != p && OnOnePlane(p, q)) {
					// Candidates are gathered first, because absorbing them here would break the
					// chain that q is walking.
					coplanar.Append(q);
					allSolid &= LeadsInto(q, node, skipContents);
				}
			}
			// One coplanar portal into open space is enough to stop this, since the hull could
			// spread over that opening.
			if (coplanar.Num() == 0 || !allSolid) {
				continue;
			}
			for (int i = 0; i < coplanar.Num(); i++) {
				p->winding->ExtendConvexHull(coplanar[i]->winding, p->plane.Normal(), 0.1f);
				absorb(coplanar[i]);
			}
			merged = true;
		}
	}

	// Pieces against solid on one plane that share an edge, the ones on the
	// opposite plane turned around first.
	auto nextAgainstSolid = [&](axBrushBSPPortal *p) {
		while (p && !LeadsInto(p, node, skipContents)) {
			p = p->NextOf(node);
		}
		return p;
	};
	for (axBrushBSPPortal *p1 = nextAgainstSolid(node->portals); p1;) {
		bool merged = false;
		for (axBrushBSPPortal *q = p1->NextOf(node); q; q = q->NextOf(node)) {
			if (!LeadsInto(q, node, skipContents) || !OnOnePlane(p1, q)) {
				continue;
			}
			// Different numbers within a pair mean opposite normals, so the corners run the other
			// way round and must be reversed before the edges can match.
			axWinding *reversed = q->planeNum != p1->planeNum ? q->winding->Reverse() : nullptr;
			axWinding *joined = p1->winding->MergeAcrossEdge(reversed ? reversed : q->winding, p1->plane.Normal(), false);
			delete reversed;
			if (joined) {
				// joined is a separate winding, so the old one is freed before it is replaced.
				delete p1->winding;
				p1->winding = joined;
				absorb(q);
				merged = true;
				break;
			}
		}
		// After a merge the search goes back to the head, since the larger polygon may now share
		// an edge with a portal that was passed before.
		p1 = nextAgainstSolid(merged ? node->portals : p1->NextOf(node));
	}
}

void axBrushBSP::MeltPortals(int skipContents) {
	axBrushBSPPointSet pointSet;
	numInsertedPoints = 0;
	axLib::common->Printf("[Melt Portals]\n");
	// Must come before the melting: inserted points lie on edges, and this step would take them
	// out again.
	RemoveColinearPoints_r(root, skipContents);
	MeltPortals_r(root, skipContents, pointSet);
	ClearMeltMarks_r(root);
	axLib::common->Printf("\r%6d points inserted\n", numInsertedPoints);
}

void axBrushBSP::RemoveColinearPoints_r(axBrushBSPNode *node, int skipContents) {
	while (!(node->contents & skipContents)) {
		if (node->IsLeaf()) {
			for (axBrushBSPPortal *p = node->portals; p; p = p->NextOf(node)) {
				p->winding->RemoveColinearPoints(p->plane.Normal(), 0.1f);
			}
			return;
		}
		RemoveColinearPoints_r(node->children[0], skipContents);
		node = node->children[1];
	}
}

void axBrushBSP::MeltPortals_r(axBrushBSPNode *node, int skipContents, axBrushBSPPointSet &pointSet) {
	while (!(node->contents & skipContents)) {
		if (node->IsLeaf()) {
			MeltLeafPortals(node, skipContents, pointSet);
			return;
		}
		MeltPortals_r(node->children[0], skipContents, pointSet);
		node = node->children[1];
	}
}

// Handles each portal from the leaf that is reached first. It collects the corners near the
// portal, clears the flood's marks and then puts the corners that lie on an edge into the winding.
void axBrushBSP::MeltLeafPortals(axBrushBSPNode *node, int skipContents, axBrushBSPPointSet &pointSet) {
	if (node->flags & NODE_DONE) {
		return;
	}
	node->flags |= NODE_DONE;
	for (axBrushBSPPortal *p = node->portals; p; p = p->NextOf(node)) {
		// The neighbour was handled earlier and has already melted this shared portal. Leaves with
		// skipped contents never get the mark, so portals against them are still treated here.
		if (p->Across(node)->flags & NODE_DONE) {
			continue;
		}
		axBounds bounds;
		p->winding->GetBounds(bounds);
		const axVec3 grow(6.4f, 6.4f, 6.4f);
		// The margin also lets in corners slightly outside the portal's own box, which matters
		// because the edge test below has a tolerance and a flat polygon's box can have no
		// thickness.
		bounds = axBounds(bounds[0] - grow, bounds[1] + grow);
		pointSet.Reset(bounds);
		MeltFlood_r(node, skipContents, bounds, pointSet);
		// This mark goes first, so that a clearing flood cannot run back through the node; each
		// neighbour still marked then starts its own flood. A mark left behind would hide that
		// leaf from the next portal's search.
		node->flags &= ~NODE_VISITED;
		for (axBrushBSPPortal *q = node->portals; q; q = q->NextOf(node)) {
			axBrushBSPNode *other = q->Across(node);
			if (other->flags & NODE_VISITED) {
				other->ClearFlagFlood(NODE_VISITED);
			}
		}
		for (int i = 0; i < pointSet.Num(); i++) {
			if (p->winding->SplitEdgeAtPoint(pointSet[i], p->plane, 0.1f)) {
				numInsertedPoints++;
			}
		}
	}
	PrintProgress("\r%6d", numInsertedPoints);
}

// Spreads from the node through portals that touch the box and adds the portal corners inside it
// to the point set. The leaves entered stay marked NODE_VISITED for the caller to clear.
void axBrushBSP::MeltFlood_r(axBrushBSPNode *node, int skipContents, const axBounds &bounds,
	axBrushBSPPointSet &pointSet) {
	auto enter = [&](axBrushBSPNode *n) {
		n->flags |= NODE_VISITED;
		for (const axBrushBSPPortal *p = n->portals; p; p = p->NextOf(n)) {
			// The corners of this portal were offered to the set when the neighbour was entered.
			if (p->Across(n)->flags & NODE_VISITED) {
				continue;
			}
			for (int i = 0; i < p->winding->GetNumPoints(); i++) {
				const axVec3 point = (*p->winding)[i].ToVec3();
				if (bounds.ContainsPoint(point)) {
					pointSet.AddUnique(point);
				}
			}
		}
	};
	enter(node);
	FloodPortalsDepthFirst(node, 64, [&](axBrushBSPNode *, const axBrushBSPPortal *p, axBrushBSPNode *other) {
		// Refusing visited leaves keeps the flood from going in circles, and refusing skipped
		// contents keeps it within the open leaves.
		if ((other->flags & NODE_VISITED) || (other->contents & skipContents)) {
			return false;
		}
		axBounds portalBounds;
		p->winding->GetBounds(portalBounds);
		// A portal that misses the box is not crossed, which keeps the search close to the portal
		// being melted.
		if (!portalBounds.IntersectsBounds(bounds)) {
			return false;
		}
		enter(other);
		return true;
	});
}
