// FloodPortalsDepthFirst, the flood through a tree's portals without
// recursion.
#ifndef VORN3_TOOLS_AAS_PORTALFLOOD_H
#define VORN3_TOOLS_AAS_PORTALFLOOD_H

#include "lib/core/List.h"
#include "tools/aas/BrushBSP.h"

// Depth first through the portals from the start node, as a recursion would
// go, with the portal each node is at kept on a stack of its own: a level
// may hold more leaves in a row than the call stack has room for. enter is
// asked, for every portal of a node in list order, whether to go on into
// the node across it, and does the work of that node when it answers true.
template <typename enter_t>
void FloodPortalsDepthFirst(axBrushBSPNode *start, int stackGranularity, enter_t enter) {
	struct floodFrame_t {
		axBrushBSPNode *node;
		axBrushBSPPortal *portal;
	};
	axList<floodFrame_t> stack(stackGranularity);
	stack.Append({start, start->portals});
	while (stack.Num() > 0) {
		floodFrame_t &frame = stack[stack.Num() - 1];
		axBrushBSPPortal *p = frame.portal;
		if (!p) {
			stack.RemoveIndex(stack.Num() - 1);
			continue;
		}
		axBrushBSPNode *from = frame.node;
		frame.portal = p->NextOf(from);
		axBrushBSPNode *other = p->Across(from);
		if (enter(from, p, other)) {
			stack.Append({other, other->portals});
		}
	}
}

#endif
