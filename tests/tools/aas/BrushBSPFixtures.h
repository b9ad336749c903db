// Small brush trees for the navigation compiler's tests: a leaf in portals and a box leaf.
#ifndef VORN3_TESTS_TOOLS_AAS_BRUSHBSPFIXTURES_H
#define VORN3_TESTS_TOOLS_AAS_BRUSHBSPFIXTURES_H

#include <functional>

#include "framework/aas/AASFile.h"
#include "tools/aas/BrushBSP.h"

// A leaf inside six portals to the outside node around the bounds.
inline axBrushBSPNode *BoxLeaf(const axBounds &bounds, axBrushBSPNode *outside) {
	axBrushBSPNode *leaf = new axBrushBSPNode();
	for (int axis = 0; axis < 3; axis++) {
		for (int side = 0; side < 2; side++) {
			axVec3 normal(0, 0, 0);
			normal[axis] = side ? -1.0f : 1.0f;
			axBrushBSPPortal *p = new axBrushBSPPortal();
			p->plane = axPlane(normal.x, normal.y, normal.z, side ? bounds[1][axis] : -bounds[0][axis]);
			p->winding = new axWinding();
			p->winding->BaseForPlane(p->plane.Normal(), -p->plane.d);
			for (int other = 0; other < 6; other++) {
				axVec3 n(0, 0, 0);
				n[other / 2] = other % 2 ? -1.0f : 1.0f;
				const axPlane clip(n.x, n.y, n.z, other % 2 ? bounds[1][other / 2] : -bounds[0][other / 2]);
				if (other != axis * 2 + side) {
					p->winding = p->winding->Clip(clip, 0.1f, false);
				}
			}
			p->AddToNode(leaf, outside);
		}
	}
	return leaf;
}

// A tree of one box leaf of the bounds inside the solid node.
inline void BoxLeafTree(axBrushBSP &tree, const axBounds &bounds, axBrushBSPNode *solid) {
	solid->contents = AREACONTENTS_SOLID;
	tree.outside = solid;
	tree.treeBounds = bounds;
	tree.root = BoxLeaf(bounds, solid);
}

inline int NumPortals(const axBrushBSPNode *node) {
	int n = 0;
	for (const axBrushBSPPortal *p = node->portals; p; p = p->NextOf(node)) {
		n++;
	}
	return n;
}

inline void ForEachLeaf(axBrushBSPNode *node, const std::function<void(axBrushBSPNode *)> &visit) {
	if (node->IsLeaf()) {
		visit(node);
		return;
	}
	ForEachLeaf(node->children[0], visit);
	ForEachLeaf(node->children[1], visit);
}

#endif
