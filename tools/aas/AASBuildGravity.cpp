// Gravitational subdivision: portals against solid become floors or walls,
// and leaves that hold both floor and gaps (openings in their underside into
// more open space) are split by vertical planes along the gaps' edges until
// floor and gaps lie in different leaves.

#include "framework/Common.h"
#include "framework/aas/AASFile.h"
#include "tools/aas/AASBuild.h"
#include "tools/aas/BrushBSP.h"
#include "tools/aas/BrushMap.h"

namespace {

// The portal's normal turned into the leaf on that side.
axVec3 NormalIntoLeaf(const axBrushBSPPortal *portal, int side) {
	// The plane's normal points into the leaf at nodes[0], so it is reversed for the one at
	// nodes[1].
	return side == 0 ? portal->plane.Normal() : -portal->plane.Normal();
}

} // namespace

void axAASBuild::SubdivideByGravity(axBrushBSP &bsp) {
	numGravitationalSubdivisions = 0;
	axLib::common->Printf("[Gravitational Subdivision]\n");
	// The flags must be set before the second walk, which finds a leaf's floors by FACE_FLAG_FLOOR
	// alone.
	FlagFloorPortals(bsp.root);
	SubdivideTreeByGravity(bsp.root);
	axLib::common->Printf("\r%6d subdivisions\n", numGravitationalSubdivisions);
}

void axAASBuild::FlagFloorPortals(axBrushBSPNode *node) {
	if (!node || (node->contents & AREACONTENTS_SOLID)) {
		return;
	}
	if (!node->IsLeaf()) {
		FlagFloorPortals(node->children[0]);
		FlagFloorPortals(node->children[1]);
		return;
	}
	for (axBrushBSPPortal *p = node->portals; p; p = p->NextOf(node)) {
		const int side = p->SideOf(node);
		if (!(p->nodes[side ^ 1]->contents & AREACONTENTS_SOLID)) {
			continue;
		}
		// With a minFloorCos of 0.7, level ground gives 1 and is a floor; a wall gives 0 and a
		// ceiling -1, so both are flagged solid, as is a slope too steep to pass.
		if (NormalIntoLeaf(p, side) * aasSettings->invGravityDir > aasSettings->minFloorCos) {
			p->flags |= FACE_FLAG_FLOOR;
		} else {
			p->flags |= FACE_FLAG_SOLID;
		}
	}
}

bool axAASBuild::IsGapPortal(const axBrushBSPPortal *portal, int side) const {
	if (portal->nodes[side ^ 1]->contents & AREACONTENTS_SOLID) {
		return false;
	}
	// The same slope test as for floors, here on a portal into open space: the opening lies on the
	// leaf's underside. The leaf merge relies on this test too.
	return NormalIntoLeaf(portal, side) * aasSettings->invGravityDir > aasSettings->minFloorCos;
}

void axAASBuild::SubdivideTreeByGravity(axBrushBSPNode *node) {
	while (node && !(node->contents & AREACONTENTS_SOLID)) {
		if (node->IsLeaf()) {
			SubdivideLeafByGravity(node);
			return;
		}
		SubdivideTreeByGravity(node->children[0]);
		node = node->children[1];
	}
}

void axAASBuild::SubdivideLeafByGravity(axBrushBSPNode *leaf) {
	if ((leaf->flags & (AREA_FLOOR | AREA_GAP)) || !leaf->portals) {
		return;
	}
	const axVec3 &up = aasSettings->invGravityDir;
	int numFloors = 0;
	for (const axBrushBSPPortal *p = leaf->portals; p; p = p->NextOf(leaf)) {
		if (p->flags & FACE_FLAG_FLOOR) {
			numFloors++;
		}
	}

	axBrushBSPPlaneSet candidates(1024, 1024);
	candidates.SetGranularity(16);
	int numGaps = 0;
	for (const axBrushBSPPortal *gap = leaf->portals; gap; gap = gap->NextOf(leaf)) {
		if (!IsGapPortal(gap, gap->SideOf(leaf))) {
			continue;
		}
		numGaps++;
		// Without a floor there is nothing to separate, so the first gap settles the leaf's mark.
		if (numFloors == 0) {
			leaf->flags |= AREA_GAP;
			return;
		}
		// Vertical planes along the gap's edges that have a floor wholly on
		// their far side, reaching the plane and away from it.
		const axWinding &w = *gap->winding;
		int numChecked = 0;
		for (int i = 0; i < w.GetNumPoints(); i++) {
			const axVec3 point = w[i].ToVec3();
			// Edge cross up is level and at right angles to the edge: an edge of (64,0,0) with up
			// (0,0,1) gives (0,-64,0). A length below 0.2 means the edge is tiny or runs almost
			// along gravity and fixes no usable plane.
			axVec3 normal = (w[(i + 1) % w.GetNumPoints()].ToVec3() - point).Cross(up);
			if (normal.Length() < 0.2f) {
				continue;
			}
			normal.Normalize();
			const axPlane plane(normal.x, normal.y, normal.z, -(normal * point));
			const axPlaneSide gapSide = w.PlaneSide(plane, 0.1f);
			// The whole gap lies within 0.1 of the plane, so it is a sliver without a side to
			// compare floors with, and its other edges are not tried.
			if (gapSide == axPlane::SIDE_ON) {
				break;
			}
			for (axBrushBSPPortal *floor = leaf->portals; floor; floor = floor->NextOf(leaf)) {
				if (!(floor->flags & FACE_FLAG_FLOOR) || (floor->flags & FACE_CHECKED)) {
					continue;
				}
				// The start values make a floor prove both conditions. Distances of 0, 0, 32 and
				// 32 bring min to 0 and max to 32, so the plane is kept; a floor beginning 8 units
				// away leaves min at 0.2 and adds no plane.
				float min = 0.2f;
				float max = 0.1f;
				bool rejected = false;
				for (int k = 0; k < floor->winding->GetNumPoints() && !rejected; k++) {
					const float s = plane.Distance((*floor->winding)[k].ToVec3());
					rejected = gapSide == axPlane::SIDE_FRONT ? s >= 0.1f : s <= -0.1f;
					const float distance = s < 0.0f ? -s : s;
					if (!rejected && distance < min) {
						min = distance;
					}
					if (!rejected && distance > max) {
						max = distance;
					}
				}
				if (rejected) {
					continue;
				}
				if (min < 0.1f && max > 0.1f) {
					candidates.FindOrAddPlane(plane, 0.00001f, 0.1f);
				}
				// A floor counts as dealt with at the first edge that has it on the far side, even
				// if it added no plane. The marks hold for one gap and are cleared before the
				// next.
				floor->flags |= FACE_CHECKED;
				numChecked++;
			}
			if (numChecked == numFloors) {
				break;
			}
		}
		for (axBrushBSPPortal *p = leaf->portals; p; p = p->NextOf(leaf)) {
			p->flags &= ~FACE_CHECKED;
		}
	}

	if (numGaps == 0) {
		if (numFloors > 0) {
			leaf->flags |= AREA_FLOOR;
		}
		return;
	}
	// Fewest portals cut first; equal counts in the order found.
	axList<int> counts(16);
	axList<int> order(16);
	// The step of 2 takes one plane from each pair in the set.
	for (int c = 0; c < candidates.Num(); c += 2) {
		int numCut = 0;
		for (const axBrushBSPPortal *p = leaf->portals; p; p = p->NextOf(leaf)) {
			if (p->winding->PlaneSide(candidates[c], 0.1f) == axPlane::SIDE_CROSS) {
				numCut++;
			}
		}
		int at = 0;
		// Cut counts of 3, 1 and 3 for planes 0, 2 and 4 give the order 2, 0, 4.
		while (at < counts.Num() && counts[at] <= numCut) {
			at++;
		}
		counts.Insert(numCut, at);
		order.Insert(c, at);
	}
	for (int i = 0; i < order.Num(); i++) {
		// A plane that fails to split the leaf gives way to the next. After a split the remaining
		// candidates are dropped, because each half gathers its own from its own portals.
		if (leaf->Split(candidates[order[i]], -1)) {
			numGravitationalSubdivisions++;
			PrintProgress("\r%6d", numGravitationalSubdivisions);
			SubdivideLeafByGravity(leaf->children[0]);
			SubdivideLeafByGravity(leaf->children[1]);
			return;
		}
	}
}
