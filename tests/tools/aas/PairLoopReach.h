// axPairLoopReach: the reachability rule over every pair of walking areas, for the grid to match.
#ifndef VORN3_TESTS_TOOLS_AAS_PAIRLOOPREACH_H
#define VORN3_TESTS_TOOLS_AAS_PAIRLOOPREACH_H

#include "framework/aas/AASFileLocal.h"
#include "tools/aas/AASReach.h"

// The rules of a build with the pair rule over every pair of walking areas,
// as written before the bounds grid found the candidates: what the grid
// must match.
class axPairLoopReach : public axAASReach {
public:
	void Build(axAASFileLocal &aasFile) {
		file = &aasFile;
		file->DeleteReachabilities();
		FlagReachableAreas(file);
		auto walks = [this](int i) { return (file->areas[i].flags & AREA_REACHABLE_WALK) != 0; };
		for (int i = 1; i < file->areas.Num(); i++) {
			if (walks(i)) {
				Reachability_SharedFloorEdge(i);
			}
		}
		for (int i = 1; i < file->areas.Num(); i++) {
			for (int j = 0; walks(i) && j < file->areas.Num(); j++) {
				if (j != i && walks(j) && !HasReachability(i, j)) {
					Reachability_AreaToArea(i, j);
				}
			}
		}
		file->LinkReversedReachabilities();
	}
};

#endif
