// Filtering brushes down the tree into the leaves they fill.
#include "framework/Common.h"
#include "lib/core/Lib.h"
#include "tools/dmap/Dmap.h"

// Pushes a brush down the tree, splitting it at each node's plane, until its pieces hang on the
// brushList of the leaves they fill; an opaque piece makes its leaf opaque. The brush passed in is
// consumed, so FilterBrushesIntoTree hands over a duplicate and the primitive keeps its own.
int FilterBspBrushIntoNode(bspBrush_t *brush, bspNode_t *node) {
	if (brush == nullptr) {
		return 0;
	}
	if (node->planeNum == -1) {
		brush->next = node->brushList;
		node->brushList = brush;
		if (brush->opaque) {
			node->opaque = true;
		}
		return 1;
	}
	bspBrush_t *front = nullptr;
	bspBrush_t *back = nullptr;
	SplitBspBrushByPlane(brush, node->planeNum, &front, &back);
	// The two halves replace the brush from here on; a half left null adds 0 to the count.
	DeleteBspBrush(brush);
	const int count = FilterBspBrushIntoNode(front, node->children[0]);
	return count + FilterBspBrushIntoNode(back, node->children[1]);
}

void FilterBrushesIntoTree(dmapEntity_t *e) {
	axLib::common->Printf("----- FilterBrushesIntoTree -----\n");
	int numBrushes = 0;
	int references = 0;
	for (const dmapPrimitive_t *prim = e->primitives; prim != nullptr; prim = prim->next) {
		if (prim->brush == nullptr) {
			continue;
		}
		numBrushes++;
		references += FilterBspBrushIntoNode(DuplicateBspBrush(prim->brush), e->tree->headNode);
	}
	axLib::common->Printf("%5i total brushes\n", numBrushes);
	axLib::common->Printf("%5i cluster references\n", references);
}
