// Building the brush BSP: 512-unit grid cells, then in every cell split
// planes chosen among the brush faces by score, down to leaves that carry
// the contents of their brushes.

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "framework/Common.h"
#include "tools/aas/Brush.h"
#include "tools/aas/BrushBSP.h"
#include "tools/aas/BrushMap.h"

namespace {

// Build wraps the brushes in one root volume, cuts it into grid cells and grows a tree inside each
// cell on its own. There ChooseSplitPlane scores the planes of the brush faces, MarkSplitterSides
// retires the winner, and BuildNode_r divides volume and brushes between two children until no
// candidate is left. Volumes and brush lists last only while a node is being worked on; afterwards
// leaves are known by their contents. Plane numbers hold within a single cell, because each cell
// fills its own plane set. Prune can later fold splits of the finished tree, handing the
// children's portals to the parent.
constexpr float GRID_CELL_SIZE = 512.0f;

// What one candidate plane does to a node's brushes.
struct axSplitStats {
	int numFront;
	int numBack;
	// Counts brush sides cut by the plane, so one brush can add several.
	int numSplits;
	// Counts brushes with a side on the plane, at most one per brush.
	int numFacing;
	int numTinySplits;
};

// Plane-test results of a brush: front, back, and a side on the plane.
constexpr int SPLIT_FRONT = 1;
constexpr int SPLIT_BACK = 2;
constexpr int SPLIT_FACING = 4;

bool UsableSplitter(const axBrushSide *side) {
	return !(side->flags & (SIDE_FROM_SPLIT | SIDE_SPLITTER_USED));
}

// Sorts one brush against a candidate plane and adds the outcome to the stats. The box test comes
// first, as it settles brushes well clear of the plane without looking at their sides.
int TestBrushAgainstPlane(const axBrush *brush, int planeNum, const axBrushBSPPlaneSet &planeSet,
	const unsigned char *testedPlanes, axSplitStats &stats) {
	const axPlane &plane = planeSet[planeNum];
	const int side = brush->bounds.PlaneSide(plane, 0.1f);
	if (side == axPlane::SIDE_FRONT) {
		stats.numFront++;
		return SPLIT_FRONT;
	}
	if (side == axPlane::SIDE_BACK) {
		stats.numBack++;
		return SPLIT_BACK;
	}
	for (int i = 0; i < brush->GetNumSides(); i++) {
		const int n = brush->GetSide(i)->planeNum;
		// Normals point out, so a brush with a side on this very plane lies behind it, and one
		// with the opposite plane lies in front. For planeNum 6, a side numbered 7 means front.
		if (n == planeNum) {
			stats.numBack++;
			stats.numFacing++;
			return SPLIT_BACK | SPLIT_FACING;
		}
		if (n == (planeNum ^ 1)) {
			stats.numFront++;
			stats.numFacing++;
			return SPLIT_FRONT | SPLIT_FACING;
		}
	}
	float maxFront = 0.0f;
	float maxBack = 0.0f;
	bool split = false;
	for (int i = 0; i < brush->GetNumSides(); i++) {
		const axBrushSide *s = brush->GetSide(i);
		// The flag test has to come first, so that the number of a flagged side is never used as
		// an index.
		if (!UsableSplitter(s) || !s->winding || testedPlanes[s->planeNum] || testedPlanes[s->planeNum ^ 1]) {
			continue;
		}
		float dmax = 0.0f;
		float dmin = 0.0f;
		for (int k = 0; k < s->winding->GetNumPoints(); k++) {
			const float d = plane.Distance((*s->winding)[k].ToVec3());
			if (d > dmax) {
				dmax = d;
			}
			if (d < dmin) {
				dmin = d;
			}
		}
		if (dmax > 0.1f && dmin < -0.1f) {
			stats.numSplits++;
			split = true;
		}
		if (dmax > maxFront) {
			maxFront = dmax;
		} else if (dmin < maxBack) {
			maxBack = dmin;
		}
	}
	if (split && (maxFront < 1.0f || maxBack > -1.0f)) {
		stats.numTinySplits++;
	}
	// A brush that gets here raises neither numFront nor numBack, which leaves the balance term of
	// the score alone.
	return SPLIT_FRONT | SPLIT_BACK;
}

} // namespace

void axBrushBSP::OpenBrushMap(const axStr &fileName, const axStr &suffix, int contents) {
	delete brushMap;
	brushMap = new axBrushMap(fileName, suffix);
	brushMapContents = contents;
}

void axBrushBSP::Build(axBrushList brushList, int skipContents, brushChopAllowed_t chop, brushMergeAllowed_t merge) {
	axCommon *common = axLib::common;
	common->Printf("[Brush BSP]\n");
	common->Printf("%6d brushes\n", brushList.Num());
	chopAllowed = chop;
	mergeAllowed = merge;
	treeBounds = brushList.Bounds();

	root = new axBrushBSPNode();
	root->brushList = brushList;
	root->volume = new axBrush();
	root->volume->FromBounds(treeBounds);

	axList<axBrushBSPNode *> cells(16);
	SplitIntoGridCells_r(cells, root);
	common->Printf("\r%6d grid cells\n", cells.Num());
	common->Printf("\r%6d %%", 0);
	for (int i = 0; i < cells.Num(); i++) {
		// Without cells the loop is not entered, so the divisor is never zero.
		PrintProgress("\r%6d", 100 * i / cells.Num());
		BuildGridCell(cells[i], skipContents);
	}
	common->Printf("\r%6d %%\n", 100);
	common->Printf("\r%6d splits\n", numSplits);

	delete brushMap;
	brushMap = nullptr;
}

// Recurses into the front child and loops on the back one. A region without brushes loses its
// volume and stays a leaf; one that no grid line cuts any more joins the cells and keeps its
// volume and brushes for BuildGridCell.
void axBrushBSP::SplitIntoGridCells_r(axList<axBrushBSPNode *> &cells, axBrushBSPNode *node) {
	while (node->brushList.Num() > 0) {
		const axBounds &bounds = node->volume->bounds;
		int axis = 0;
		float position = 0.0f;
		for (; axis < 3; axis++) {
			const float size = bounds[1][axis] - bounds[0][axis];
			// A span above 1024 is cut at the first grid line past its middle, a shorter one at
			// the first line past its lower bound. For 0 to 2000, v is 1000 / 512 = 1.95 and the
			// cut falls on 1024; for 0 to 1024 it falls on 512.
			const float v = size > 1024.0f ? (bounds[0][axis] + size * 0.5f) * (1.0f / GRID_CELL_SIZE)
										   : bounds[0][axis] * (1.0f / GRID_CELL_SIZE);
			position = (std::floor(v) + 1.0f) * GRID_CELL_SIZE;
			// The line must lie more than one unit inside the region, which avoids slivers. For
			// 512 to 1024 the line found is 1024, not below 1023, so the next axis is tried.
			if (bounds[0][axis] + 1.0f < position && position < bounds[1][axis] - 1.0f) {
				break;
			}
		}
		if (axis == 3) {
			cells.Append(node);
			return;
		}
		axVec3 normal(0.0f, 0.0f, 0.0f);
		normal[axis] = 1.0f;
		node->plane = axPlane(normal.x, normal.y, normal.z, -static_cast<float>(static_cast<int>(position)));
		numSplits++;

		for (axBrushBSPNode *&child : node->children) {
			child = new axBrushBSPNode();
			child->parent = node;
		}
		node->volume->Split(node->plane, -1, &node->children[0]->volume, &node->children[1]->volume);
		node->brushList.Split(node->plane, -1, node->children[0]->brushList, node->children[1]->brushList, false);
		for (axBrushBSPNode *child : node->children) {
			// Faces on the grid plane now bound the child, so they must not be offered as
			// splitters again.
			child->brushList.FlagSidesOnPlane(node->plane, SIDE_SPLITTER_USED);
		}
		node->brushList.Free();
		delete node->volume;
		node->volume = nullptr;

		SplitIntoGridCells_r(cells, node->children[0]);
		node = node->children[1];
	}
	delete node->volume;
	node->volume = nullptr;
}

void axBrushBSP::BuildGridCell(axBrushBSPNode *node, int skipContents) {
	node->brushList.Chop(chopAllowed);
	axBrushBSPPlaneSet planeSet(1024, 1024);
	// Numbering follows the chop, since chopping can change which sides exist, and precedes the
	// allocation, which needs the plane count.
	node->brushList.NumberSidePlanes(planeSet);
	unsigned char *testedPlanes = new unsigned char[planeSet.Num() > 0 ? planeSet.Num() : 1];
	BuildNode_r(node, planeSet, testedPlanes, skipContents);
	delete[] testedPlanes;
}

// Returns the number of the best scoring plane, or -1 when no usable side has a plane that cuts
// the node's volume. The winner's verdict on each brush is left in savedSplitSide.
int axBrushBSP::ChooseSplitPlane(axBrushBSPNode *node, axBrushBSPPlaneSet &planeSet, unsigned char *testedPlanes) {
	std::memset(testedPlanes, 0, static_cast<size_t>(planeSet.Num()));
	int bestValue = -99999999;
	int bestPlane = -1;
	for (const axBrush *b = node->brushList.Head(); b; b = b->next) {
		if (b->flags & BRUSH_NO_SPLITTERS) {
			continue;
		}
		for (int i = 0; i < b->GetNumSides(); i++) {
			const axBrushSide *side = b->GetSide(i);
			const int n = side->planeNum;
			if (!UsableSplitter(side) || testedPlanes[n] || testedPlanes[n ^ 1]) {
				continue;
			}
			// Both numbers of the pair are marked, as the opposite plane would make the same cut.
			testedPlanes[n] = testedPlanes[n ^ 1] = 1;
			const axPlane &plane = planeSet[n];
			// A plane that does not cross the volume would leave one child without space.
			if (node->volume->Split(plane, n, nullptr, nullptr) != axPlane::SIDE_CROSS) {
				continue;
			}
			const int factor = plane.Type() >= axPlane::TYPE_TRUEAXIAL ? 15 : 20;
			axSplitStats stats = {};
			int remaining = node->brushList.NumSides();
			bool abandoned = false;
			for (axBrush *t = node->brushList.Head(); t; t = t->next) {
				t->splitSide = (t->flags & BRUSH_NO_SPLITTERS) ? (SPLIT_FRONT | SPLIT_BACK)
															   : TestBrushAgainstPlane(t, n, planeSet, testedPlanes, stats);
				remaining -= t->GetNumSides();
				// Each brush still to come adds at most one facing count and has its sides counted
				// in remaining, so this is an upper bound on the final score. A candidate below
				// the best value here can be dropped early.
				if ((stats.numFacing + remaining) * factor - 10 * stats.numSplits - 1000 * stats.numTinySplits <
					bestValue) {
					abandoned = true;
					break;
				}
			}
			if (abandoned) {
				continue;
			}
			// With factor 20, 3 facing brushes, 2 split sides, 4 brushes in front and 1 behind,
			// the value is 60 - 20 - 3 = 37; factor 15 would give 22.
			const int value = factor * stats.numFacing - 10 * stats.numSplits -
							  std::abs(stats.numFront - stats.numBack) - 1000 * stats.numTinySplits;
			if (value > bestValue) {
				for (axBrush *t = node->brushList.Head(); t; t = t->next) {
					// The next candidate overwrites splitSide, so the winner's results are saved.
					// On equal scores the earlier plane stays.
					t->savedSplitSide = t->splitSide;
				}
				bestValue = value;
				bestPlane = n;
			}
		}
	}
	return bestPlane;
}

void axBrushBSP::MarkSplitterSides(axBrushBSPNode *node, int planeNum) {
	for (axBrush *b = node->brushList.Head(); b; b = b->next) {
		if (!(b->savedSplitSide & SPLIT_FACING)) {
			continue;
		}
		bool usable = false;
		for (int i = 0; i < b->GetNumSides(); i++) {
			axBrushSide *side = b->GetSide(i);
			// Halving the number makes both planes of a pair compare equal.
			if ((side->planeNum >> 1) == (planeNum >> 1)) {
				side->flags |= SIDE_SPLITTER_USED;
			} else if (UsableSplitter(side)) {
				usable = true;
			}
		}
		// With its last candidate gone, the brush is passed over as a source of planes and no
		// longer counts in the scores.
		if (!usable) {
			b->flags |= BRUSH_NO_SPLITTERS;
		}
	}
}

void axBrushBSP::BuildNode_r(axBrushBSPNode *node, axBrushBSPPlaneSet &planeSet, unsigned char *testedPlanes,
	int skipContents) {
	const int planeNum = ChooseSplitPlane(node, planeSet, testedPlanes);
	if (planeNum < 0) {
		// Contents come from the brushes and the map needs the volume, so both are used before
		// they are freed.
		node->CollectBrushContents();
		if (brushMap && (node->contents & brushMapContents)) {
			brushMap->WriteBrush(node->volume);
		}
		node->brushList.Free();
		delete node->volume;
		node->volume = nullptr;
		return;
	}
	numSplits++;
	MarkSplitterSides(node, planeNum);
	// The node takes its own copy, because the plane set goes away when the cell is finished.
	node->plane = planeSet[planeNum];

	for (axBrushBSPNode *&child : node->children) {
		child = new axBrushBSPNode();
		child->parent = node;
	}
	node->volume->Split(node->plane, -1, &node->children[0]->volume, &node->children[1]->volume);
	node->brushList.Split(node->plane, -1, node->children[0]->brushList, node->children[1]->brushList, true);
	node->brushList.Free();
	delete node->volume;
	node->volume = nullptr;

	BuildNode_r(node->children[0], planeSet, testedPlanes, skipContents);
	BuildNode_r(node->children[1], planeSet, testedPlanes, skipContents);

	// Both halves share a skipped bit, so the split tells nothing useful and the node becomes a
	// leaf again. With skipContents 1 and children holding 1 and 5, the node gets 5.
	if (node->children[0]->contents & node->children[1]->contents & skipContents) {
		node->contents = node->children[0]->contents | node->children[1]->contents;
		delete node->children[0];
		delete node->children[1];
		node->children[0] = node->children[1] = nullptr;
		numSplits--;
	}
}

void axBrushBSP::Prune(int contents) {
	numPrunedSplits = 0;
	axLib::common->Printf("[Prune BSP]\n");
	Prune_r(root, contents);
	axLib::common->Printf("%6d splits pruned\n", numPrunedSplits);
}

// Works from the bottom up, so a node just folded into a leaf can let its parent fold as well.
void axBrushBSP::Prune_r(axBrushBSPNode *node, int contents) {
	if (!node->children[0] || !node->children[1]) {
		return;
	}
	Prune_r(node->children[0], contents);
	Prune_r(node->children[1], contents);
	if (!(node->children[0]->contents & node->children[1]->contents & contents)) {
		return;
	}
	node->contents = node->children[0]->contents | node->children[1]->contents;
	for (int s = 0; s < 2; s++) {
		axBrushBSPNode *child = node->children[s];
		for (axBrushBSPPortal *p = child->portals, *next; p; p = next) {
			// The link is read first, because RemoveFromNodes takes the portal out of this chain.
			next = p->NextOf(child);
			const int childSide = p->SideOf(child);
			axBrushBSPNode *other = p->nodes[childSide ^ 1];
			p->RemoveFromNodes();
			// A portal between the two halves would lie inside the merged leaf. Other portals move
			// to the parent in the same slot, so that the front node stays on the front side of
			// the plane.
			if (other == node->children[s ^ 1]) {
				delete p;
			} else if (childSide == 0) {
				p->AddToNode(node, other);
			} else {
				p->AddToNode(other, node);
			}
		}
	}
	delete node->children[0];
	delete node->children[1];
	node->children[0] = node->children[1] = nullptr;
	numPrunedSplits++;
}
