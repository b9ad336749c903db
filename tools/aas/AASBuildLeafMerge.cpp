// Leaf merge: neighbouring open leaves of the same contents and compatible
// floor, gap and ledge marks become one where their union stays convex.

#include "framework/Common.h"
#include "framework/aas/AASFile.h"
#include "tools/aas/AASBuild.h"
#include "tools/aas/BrushBSP.h"
#include "tools/aas/BrushMap.h"

void axAASBuild::MergeLeaves(axBrushBSP &bsp) {
	numMergedLeafNodes = 0;
	axLib::common->Printf("[Merge Leaf Nodes]\n");
	MergeLeavesInTree(bsp, bsp.root);
	bsp.root->ClearFlagSubtree(NODE_DONE);
	bsp.CollapseMergedNodes_r(bsp.root);
	axLib::common->Printf("\r%6d leaf nodes merged\n", numMergedLeafNodes);
}

void axAASBuild::MergeLeavesInTree(axBrushBSP &bsp, axBrushBSPNode *node) {
	// Merged leaves hang below several parents: the mark keeps one from
	// being merged twice.
	while (node && !(node->contents & AREACONTENTS_SOLID) && !(node->flags & NODE_DONE)) {
		if (node->IsLeaf()) {
			MergeLeafWithNeighbours(bsp, node);
			node->flags |= NODE_DONE;
			return;
		}
		MergeLeavesInTree(bsp, node->children[0]);
		node = node->children[1];
	}
}

bool axAASBuild::GapsLeadOnlyTo(const axBrushBSPNode *leaf, const axBrushBSPNode *other) const {
	for (const axBrushBSPPortal *p = leaf->portals; p; p = p->NextOf(leaf)) {
		const int side = p->SideOf(leaf);
		if (IsGapPortal(p, side) && p->nodes[side ^ 1] != other) {
			return false;
		}
	}
	return true;
}

bool axAASBuild::MergeLeafWithNeighbours(axBrushBSP &bsp, axBrushBSPNode *leaf) {
	int numMerges = 0;
	for (axBrushBSPPortal *p = leaf->portals; p;) {
		const int side = p->SideOf(leaf);
		const axBrushBSPNode *neighbour = p->nodes[side ^ 1];
		// A floor and a gap leaf join only when every gap of the gap leaf
		// opens into the floor leaf.
		const bool apart = neighbour->contents != leaf->contents ||
						   (neighbour->flags & AREA_LEDGE) != (leaf->flags & AREA_LEDGE) ||
						   ((leaf->flags & AREA_FLOOR) && (neighbour->flags & AREA_GAP) &&
							   !GapsLeadOnlyTo(neighbour, leaf)) ||
						   ((leaf->flags & AREA_GAP) && !(leaf->flags & AREA_FLOOR) &&
							   (neighbour->flags & AREA_FLOOR) && !GapsLeadOnlyTo(leaf, neighbour));
		if (apart) {
			p = p->NextOf(leaf);
			continue;
		}
		const int neighbourFlags = neighbour->flags;
		if (!bsp.TryMergeLeaves(p, side)) {
			p = p->NextOf(leaf);
			continue;
		}
		leaf->flags |= neighbourFlags;
		if (leaf->flags & AREA_FLOOR) {
			leaf->flags &= ~AREA_GAP;
		}
		numMergedLeafNodes++;
		PrintProgress("\r%6d", numMergedLeafNodes);
		numMerges++;
		p = leaf->portals;
	}
	return numMerges > 0;
}
