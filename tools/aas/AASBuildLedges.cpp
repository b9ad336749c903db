// Ledge subdivision: floor edges with a drop of more than a step beyond
// them become ledges, collinear pieces joined, and the leaves inside the
// volume beside each ledge (the floor within the box's reach of the edge,
// up to a step above it) are split off and marked AREA_LEDGE.

#include <cmath>
#include <vector>

#include "framework/Common.h"
#include "framework/aas/AASFile.h"
#include "tools/aas/AASBuild.h"
#include "tools/aas/Brush.h"
#include "tools/aas/BrushBSP.h"
#include "tools/aas/BrushMap.h"
#include "tools/aas/WindingDescent.h"

namespace {

constexpr const char *LEDGE_MATERIAL = "textures/base_trim/bluetex4q_ed";

// The brush BSP below its inner nodes, which have both children.
struct brushTree_t {
	typedef axBrushBSPNode *node_t;
	bool IsLeaf(const axBrushBSPNode *node) const { return !node->children[0] || !node->children[1]; }
	const axPlane &Plane(const axBrushBSPNode *node) const { return node->plane; }
	axBrushBSPNode *Child(const axBrushBSPNode *node, int side) const { return node->children[side]; }
};

// Whether any part of the winding lies inside the ledge's volume.
bool ReachesIntoVolume(const axLedge &ledge, const axWinding *winding) {
	axWinding *inside = ledge.ChopWinding(winding);
	const bool reaches = inside != nullptr;
	delete inside;
	return reaches;
}

} // namespace

void axAASBuild::OpenLedgeMap(const axStr &fileName, const axStr &suffix) {
	delete ledgeMap;
	ledgeMap = new axBrushMap(fileName, suffix);
	ledgeMap->SetTexture(LEDGE_MATERIAL);
}

void axAASBuild::SubdivideLedges(axBrushBSP &bsp) {
	numLedgeSubdivisions = 0;
	ledgeList.Clear();
	ledgeLookup.reset();
	axLib::common->Printf("[Ledge Subdivision]\n");
	bsp.root->ClearFlagSubtree(NODE_VISITED);
	CollectLedges_r(bsp.root, bsp.root);
	ledgeLookup.reset();
	bsp.root->ClearFlagSubtree(NODE_VISITED);
	axLib::common->Printf("\r%6d ledges\n", ledgeList.Num());
	SplitByLedges();
	axLib::common->Printf("\r%6d subdivisions\n", numLedgeSubdivisions);
}

void axAASBuild::CollectLedges_r(axBrushBSPNode *root, axBrushBSPNode *node) {
	while (!(node->contents & AREACONTENTS_SOLID)) {
		if (node->IsLeaf()) {
			if (!(node->flags & NODE_VISITED)) {
				CollectLeafLedges(root, node);
				node->flags |= NODE_VISITED;
			}
			return;
		}
		CollectLedges_r(root, node->children[0]);
		node = node->children[1];
	}
}

void axAASBuild::CollectLeafLedges(axBrushBSPNode *root, axBrushBSPNode *leaf) {
	const axVec3 &g = aasSettings->gravityDir;
	const float stepHeight = aasSettings->maxStepHeight;
	for (axBrushBSPPortal *p = leaf->portals; p; p = p->NextOf(leaf)) {
		if (!(p->flags & FACE_FLAG_FLOOR)) {
			continue;
		}
		// The edges run clockwise seen from inside the leaf, and the test
		// normal points out of it through the floor.
		const bool back = p->SideOf(leaf) == 1;
		axWinding *reversed = back ? p->winding->Reverse() : nullptr;
		const axWinding &w = back ? *reversed : *p->winding;
		const axVec3 testNormal = back ? p->plane.Normal() : -p->plane.Normal();
		for (int i = 0; i < w.GetNumPoints(); i++) {
			const axVec3 a1 = w[i].ToVec3();
			const axVec3 a2 = w[(i + 1) % w.GetNumPoints()].ToVec3();
			axVec3 n = (a2 - a1).Cross(g);
			const float length = n.Length();
			if (length < 0.5f) {
				continue;
			}
			n *= 1.0f / length;
			// The strip hanging from the edge, just beyond it, down a step
			// and one unit.
			axFixedWinding strip;
			strip.AddPoint(a1 + n * 0.05f);
			strip.AddPoint(a2 + n * 0.05f);
			strip.AddPoint(strip[1].ToVec3() + g * (stepHeight + 1.0f));
			strip.AddPoint(strip[0].ToVec3() + g * (stepHeight + 1.0f));
			axBounds bounds;
			strip.GetBounds(bounds);
			const axVec3 center = (bounds[0] + bounds[1]) * 0.5f;
			const float radius = (bounds[1] - bounds[0]).Length() * 0.5f + 0.1f;
			const axVec3 below = a1 + g * stepHeight;
			const axPlane testPlane(testNormal.x, testNormal.y, testNormal.z, -(testNormal * below));
			if (EdgeHasDrop_r(root, strip, testPlane, n, center, radius)) {
				MergeOrAppendLedge(a1, a2, leaf);
			}
		}
		delete reversed;
	}
}

bool axAASBuild::EdgeHasDrop_r(axBrushBSPNode *node, const axWinding &strip, const axPlane &testPlane,
	const axVec3 &normal, const axVec3 &center, float radius) const {
	if (!node) {
		return false;
	}
	axFixedWinding fixed;
	static_cast<axWinding &>(fixed) = strip;
	return AnyPieceReaches(brushTree_t(), node, fixed, normal, center, radius,
		[&testPlane](const axBrushBSPNode *leaf, const axWinding &piece) {
			if (leaf->contents & AREACONTENTS_SOLID) {
				return false;
			}
			for (int i = 0; i < piece.GetNumPoints(); i++) {
				if (testPlane.Distance(piece[i].ToVec3()) > 0.0f) {
					return true;
				}
			}
			return false;
		});
}

void axAASBuild::MergeOrAppendLedge(const axVec3 &start, const axVec3 &end, axBrushBSPNode *leaf) {
	// Only ledges near the edge can take it; they are tried in list order,
	// as a walk of the whole list would.
	if (!ledgeLookup) {
		ledgeLookup.reset(new axLedgeLookup());
		for (int i = 0; i < ledgeList.Num(); i++) {
			ledgeLookup->Append(ledgeList[i]);
		}
	}
	std::vector<int> candidates;
	ledgeLookup->Candidates(start, end, candidates);
	int taker = -1;
	for (int i : candidates) {
		axLedge &ledge = ledgeList[i];
		const axPlane &across = ledge.planes[0];
		const axPlane &along = ledge.planes[1];
		if (std::fabs(across.Distance(start)) > 0.1f || std::fabs(across.Distance(end)) > 0.1f ||
			std::fabs(along.Distance(start)) > 0.1f || std::fabs(along.Distance(end)) > 0.1f ||
			(!ledge.PointBetweenEnds(start) && !ledge.PointBetweenEnds(end))) {
			continue;
		}
		if (taker < 0) {
			ledge.AddPoint(start);
			ledge.AddPoint(end);
			ledgeLookup->Grew(i, ledge);
			taker = i;
			continue;
		}
		// A second ledge that takes the edge joins the first.
		ledgeList[taker].AddPoint(ledge.start);
		ledgeList[taker].AddPoint(ledge.end);
		ledgeLookup->Grew(taker, ledgeList[taker]);
		ledgeList.RemoveIndex(i);
		ledgeLookup->Remove(i);
		return;
	}
	if (taker < 0) {
		ledgeList.Append(axLedge(start, end, aasSettings->gravityDir, leaf));
		ledgeLookup->Append(ledgeList[ledgeList.Num() - 1]);
	}
}

void axAASBuild::SplitByLedges() {
	axList<axBrushSide *> sides(16);
	for (int i = 0; i < ledgeList.Num(); i++) {
		axLedge &ledge = ledgeList[i];
		ledge.BuildVolumePlanes(aasSettings->gravityDir);
		ledge.ExpandForBox(aasSettings->boundingBoxes[0], aasSettings->maxStepHeight);
		if (ledgeMap) {
			sides.Clear();
			for (int j = 0; j < ledge.numPlanes; j++) {
				sides.Append(new axBrushSide(ledge.planes[j], -1));
			}
			axBrush brush;
			brush.FromSides(sides);
			ledgeMap->WriteBrush(&brush);
		}
		SplitLeavesByLedge_r(ledge.node, ledge);
		ledge.node->ClearFlagSubtreeFlood(NODE_VISITED);
	}
}

void axAASBuild::SplitLeavesByLedge_r(axBrushBSPNode *node, const axLedge &ledge) {
	while (!node->IsLeaf()) {
		SplitLeavesByLedge_r(node->children[0], ledge);
		node = node->children[1];
	}
	SplitLeafByLedge_r(node, ledge);
}

void axAASBuild::SplitLeafByLedge_r(axBrushBSPNode *leaf, const axLedge &ledge) {
	if (leaf->flags & NODE_VISITED) {
		return;
	}
	if (!(leaf->flags & AREA_LEDGE)) {
		if (!leaf->portals) {
			leaf->flags |= NODE_VISITED;
			return;
		}
		// The first floor portal that reaches into the volume decides: a
		// split plane crossing the leaf cuts it, the part in front lies
		// outside and the part behind is cut further; else the leaf lies
		// inside.
		for (const axBrushBSPPortal *p = leaf->portals; p; p = p->NextOf(leaf)) {
			if (!(p->flags & FACE_FLAG_FLOOR) || !ReachesIntoVolume(ledge, p->winding)) {
				continue;
			}
			for (int i = 0; i < ledge.numSplitPlanes; i++) {
				if (leaf->PlaneSide(ledge.planes[i], 0.1f) == axPlane::SIDE_CROSS && leaf->Split(ledge.planes[i], -1)) {
					numLedgeSubdivisions++;
					PrintProgress("\r%6d", numLedgeSubdivisions);
					leaf->children[0]->flags |= NODE_VISITED;
					SplitLeafByLedge_r(leaf->children[1], ledge);
					return;
				}
			}
			leaf->flags |= AREA_LEDGE;
			break;
		}
	}
	// On into the open neighbours the volume reaches.
	leaf->flags |= NODE_VISITED;
	if (!leaf->portals) {
		return;
	}
	axList<axBrushBSPNode *> next(16);
	for (const axBrushBSPPortal *p = leaf->portals; p; p = p->NextOf(leaf)) {
		axBrushBSPNode *other = p->Across(leaf);
		if (!(other->contents & AREACONTENTS_SOLID) && ReachesIntoVolume(ledge, p->winding)) {
			next.Append(other);
		}
	}
	for (int i = 0; i < next.Num(); i++) {
		SplitLeavesByLedge_r(next[i], ledge);
	}
}
