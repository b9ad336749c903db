// The brush merge walked from the head after every merge, for the indexed merge to match.
#ifndef VORN3_TESTS_TOOLS_AAS_MERGEFROMTHEHEAD_H
#define VORN3_TESTS_TOOLS_AAS_MERGEFROMTHEHEAD_H

#include "lib/math/PlaneSet.h"
#include "tools/aas/AASBuild.h"
#include "tools/aas/Brush.h"
#include "tools/aas/BrushList.h"

// The brush merge as a walk from the head again after every merge, without
// the bounds index: what the indexed merge must match. The number of merges.
inline int MergeFromTheHead(axBrushList &list) {
	axPlaneSet planeSet;
	list.NumberSidePlanes(planeSet);
	int merges = 0;
	for (axBrush *b1 = list.Head(); b1; b1 = b1->next) {
		for (axBrush *b2 = list.Head(); b2;) {
			bool apart = false;
			for (int i = 0; i < 3; i++) {
				apart |= b1->bounds[0][i] > b2->bounds[1][i] + 0.1f || b1->bounds[1][i] < b2->bounds[0][i] - 0.1f;
			}
			if (b2 != b1 && BrushMergeAllowed(b1, b2) && !apart && b1->MergeWith(b2)) {
				list.Delete(b2);
				merges++;
				b2 = list.Head();
				continue;
			}
			b2 = b2->next;
		}
	}
	return merges;
}

#endif
