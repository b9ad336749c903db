// The BSP tree of the structural faces: the grid of forced splits, the
// choice of each split plane and the tree's release.
#include <cmath>

#include "framework/Common.h"
#include "lib/core/Heap.h"
#include "lib/core/Lib.h"
#include "platform/Sys.h"
#include "tools/dmap/Dmap.h"

namespace {

// Grid of forced splits, so that no leaf stretches far across the map.
constexpr float BLOCK_SIZE = 1024.0f;
// Faces are classed as crossing with the smaller tolerance but cut with the larger, so a face
// crossing by 0.15 may not yield two pieces.
constexpr float FACE_PLANESIDE_EPSILON = 0.1f;
constexpr float FACE_SPLIT_EPSILON = 0.2f;
// Lower than any score while a candidate cuts at most 200000 faces: 5 - 1000000 = -999995 still
// beats it.
constexpr int NO_CANDIDATE = -999999;

// Shared by the whole recursion and reset by FaceBSP, so only one tree can be counted at a time.
int c_faceLeafs;

bspFace_t *NewFace() {
	return static_cast<bspFace_t *>(Mem_AllocZeroed(sizeof(bspFace_t)));
}

void DeleteFace(bspFace_t *face) {
	delete face->winding;
	Mem_Free(face);
}

// Takes ownership of the winding, which DeleteFace later frees, and prepends, so lists come out in
// reverse order.
bspFace_t *PushFace(bspFace_t *list, int planeNum, bool portal, axWinding *winding) {
	bspFace_t *face = NewFace();
	face->planeNum = planeNum;
	face->portal = portal;
	face->winding = winding;
	face->next = list;
	return face;
}


} // namespace

bspFace_t *CollectStructuralFaces(const dmapPrimitive_t *primitives) {
	bspFace_t *list = nullptr;
	for (const dmapPrimitive_t *prim = primitives; prim != nullptr; prim = prim->next) {
		const bspBrush_t *b = prim->brush;
		if (b == nullptr) {
			continue;
		}
		const bool areaPortalBrush = (b->contents & CONTENTS_AREAPORTAL_FLAG) != 0;
		// Area-portal brushes count even when they are not opaque.
		if (!b->opaque && !areaPortalBrush) {
			continue;
		}
		for (int i = 0; i < b->numSides; i++) {
			const bspSide_t &s = b->sides[i];
			if (s.winding == nullptr) {
				continue;
			}
			const bool portal = IsAreaPortalMaterial(s.material);
			// Of an area-portal brush only the area-portal faces count.
			if (areaPortalBrush && !portal) {
				continue;
			}
			// Clearing the low bit puts both facings of a plane under one number, 7 becoming 6, so
			// opposite faces are scored and removed together. The winding is copied because the
			// brush keeps its own.
			list = PushFace(list, s.planeNum & ~1, portal, s.winding->Copy());
		}
	}
	return list;
}

// Returns the plane to split by, or -1 for a leaf. Grid splits come first and need no faces, so
// empty space is divided too.
int ChooseSplitPlane(const bspNode_t *node, bspFace_t *faces) {
	for (int axis = 0; axis < 3; axis++) {
		const float mins = node->bounds[0][axis];
		const float maxs = node->bounds[1][axis];
		const float size = maxs - mins;
		// Wide nodes are cut near the middle. From -3000 to 3000, v is 0 and dist 1024; from 100
		// to 1500, v is 100 and dist again 1024. A node from 0 to 1024 is not cut, as dist must
		// lie over 1 unit inside.
		const float v = size > 2.0f * BLOCK_SIZE ? mins + size * 0.5f : mins;
		const float dist = BLOCK_SIZE * (std::floor(v / BLOCK_SIZE) + 1.0f);
		if (dist > mins + 1.0f && dist < maxs - 1.0f) {
			axPlane plane(0.0f, 0.0f, 0.0f, -dist);
			plane[axis] = 1.0f;
			return FindFloatPlane(plane);
		}
	}
	if (faces == nullptr) {
		return -1;
	}

	// While area-portal faces remain only they are candidates.
	bool havePortals = false;
	for (bspFace_t *f = faces; f != nullptr; f = f->next) {
		f->tested = false;
		havePortals |= f->portal;
	}
	int bestValue = NO_CANDIDATE;
	int bestPlane = -1;
	for (bspFace_t *candidate = faces; candidate != nullptr; candidate = candidate->next) {
		// Faces on a plane already scored are marked tested, so each plane is scored once.
		if (candidate->tested || candidate->portal != havePortals) {
			continue;
		}
		const axPlane &plane = dmapState.planes[candidate->planeNum];
		int facing = 0;
		int splits = 0;
		for (bspFace_t *f = faces; f != nullptr; f = f->next) {
			if (f->planeNum == candidate->planeNum) {
				facing++;
				f->tested = true;
			} else if (f->winding->PlaneSide(plane, FACE_PLANESIDE_EPSILON) == axPlane::SIDE_CROSS) {
				splits++;
			}
		}
		// Three faces on an axial plane with one cut score 15 - 5 + 5 = 15 and beat four on a
		// slanted plane with two cuts, 20 - 10 = 10. On a tie the earlier candidate stays.
		int value = 5 * facing - 5 * splits;
		if (plane.Type() < axPlane::TYPE_TRUEAXIAL) {
			value += 5;
		}
		if (value > bestValue) {
			bestValue = value;
			bestPlane = candidate->planeNum;
		}
	}
	return bestValue == NO_CANDIDATE ? -1 : bestPlane;
}

// Uses up the face list: each face is freed, cut up or moved to a child. Faces on the split plane
// go, so it is not picked again below.
void SplitFaceNode_r(bspNode_t *node, bspFace_t *faces) {
	const int planeNum = ChooseSplitPlane(node, faces);
	if (planeNum == -1) {
		node->planeNum = -1;
		c_faceLeafs++;
		return;
	}
	node->planeNum = planeNum;
	const axPlane &plane = dmapState.planes[planeNum];

	bspFace_t *childLists[2] = {nullptr, nullptr};
	for (bspFace_t *f = faces, *next; f != nullptr; f = next) {
		// Read first, because the face may be freed or relinked below.
		next = f->next;
		if (f->planeNum == planeNum) {
			DeleteFace(f);
			continue;
		}
		const axPlaneSide side = f->winding->PlaneSide(plane, FACE_PLANESIDE_EPSILON);
		if (side == axPlane::SIDE_CROSS) {
			axWinding *pieces[2] = {nullptr, nullptr};
			f->winding->Split(plane, FACE_SPLIT_EPSILON, &pieces[0], &pieces[1]);
			for (int k = 0; k < 2; k++) {
				if (pieces[k] != nullptr) {
					childLists[k] = PushFace(childLists[k], f->planeNum, false, pieces[k]);
				}
			}
			DeleteFace(f);
		} else if (side == axPlane::SIDE_FRONT || side == axPlane::SIDE_BACK) {
			const int k = side == axPlane::SIDE_FRONT ? 0 : 1;
			f->next = childLists[k];
			childLists[k] = f;
		} else {
			// On a nearby plane that is not the split: it adds nothing.
			DeleteFace(f);
		}
	}

	for (int k = 0; k < 2; k++) {
		bspNode_t *child = NewBspNode();
		child->parent = node;
		child->bounds = node->bounds;
		node->children[k] = child;
	}
	for (int axis = 0; axis < 3; axis++) {
		// Only an axial split can shrink the boxes: at 1024 a range of -3000 to 3000 becomes 1024
		// to 3000 in front and -3000 to 1024 behind. Without this the grid would choose the same
		// plane forever. Slanted splits leave both children the parent's box.
		if (std::fabs(plane[axis] - 1.0f) < 0.001f) {
			node->children[0]->bounds[0][axis] = plane.Dist();
			node->children[1]->bounds[1][axis] = plane.Dist();
			break;
		}
	}
	SplitFaceNode_r(node->children[0], childLists[0]);
	SplitFaceNode_r(node->children[1], childLists[1]);
}

// Takes over the faces, which are gone when it returns. The root's box is grown from their points
// alone.
bspTree_t *FaceBSP(bspFace_t *faces) {
	const uint32_t start = axLib::sys->GetMilliseconds();
	axLib::common->Printf("--- FaceBSP ---\n");

	bspTree_t *tree = NewBspTree();
	int count = 0;
	for (const bspFace_t *f = faces; f != nullptr; f = f->next) {
		count++;
		for (int i = 0; i < f->winding->GetNumPoints(); i++) {
			tree->bounds.AddPoint((*f->winding)[i].ToVec3());
		}
	}
	axLib::common->Printf("%5i faces\n", count);

	tree->headNode = NewBspNode();
	tree->headNode->bounds = tree->bounds;
	c_faceLeafs = 0;
	SplitFaceNode_r(tree->headNode, faces);
	axLib::common->Printf("%5i leafs\n", c_faceLeafs);
	const uint32_t elapsed = axLib::sys->GetMilliseconds() - start;
	axLib::common->Printf("%5.1f seconds faceBsp\n", elapsed * 0.001);
	return tree;
}

void DeleteNodePortals_r(bspNode_t *node) {
	if (node->planeNum != -1) {
		DeleteNodePortals_r(node->children[0]);
		DeleteNodePortals_r(node->children[1]);
	}
	for (bspPortal_t *p = node->portals, *next; p != nullptr; p = next) {
		// A portal hangs in the lists of both its nodes, with a separate link for each, so s picks
		// this node's. It must leave the other node's list before it is freed, or that node would
		// later walk into freed memory.
		const int s = p->nodes[1] == node ? 1 : 0;
		next = p->next[s];
		RemovePortalFromNode(p, p->nodes[!s]);
		DeleteTreePortal(p);
	}
	node->portals = nullptr;
}

void DeleteNodes_r(bspNode_t *node) {
	if (node->planeNum != -1) {
		DeleteNodes_r(node->children[0]);
		DeleteNodes_r(node->children[1]);
	}
	// Children are freed first, since the node holds the only pointers used to reach them.
	DeleteBspBrushList(node->brushList);
	Mem_Free(node);
}

void DeleteBspTree(bspTree_t *tree) {
	if (tree == nullptr) {
		return;
	}
	// Portals go in a pass of their own because removing one touches the node on its other side,
	// which must still exist.
	DeleteNodePortals_r(tree->headNode);
	DeleteNodes_r(tree->headNode);
	Mem_Free(tree);
}
