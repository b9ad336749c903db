// Chopping polygons by the brushes of their model, and the test of a point
// inside the compiled level's solid nodes.
#include "collision/CollisionModelManagerLocal.h"
#include "framework/Common.h"

// Cuts a polygon's winding by the brushes around it, so that parts buried in other brushes of the
// same contents drop out. ClipWindingByBrushes loads the winding into build's list, raises
// checkCount and walks the tree, where each overlapping brush may replace the list with what is
// left outside it. If several pieces remain while numModels is zero, those inside solid nodes are
// dropped too. The lists are shared scratch, so a returned piece must be used before the next
// clip.
const int CM_MAX_CHOP_BRUSH_PLANES = 64;
const float CM_CHOP_EPSILON = 0.1f;

enum { CHOP_FRONT = 0, CHOP_BACK = 1, CHOP_ON = 2, CHOP_CROSS = 3 };

static void CM_ChopOverflow(const cmWindingList_t &list) {
	axLib::common->Warning("axCollisionModelManagerLocal::ChopWindingWithBrush: primitive %d more than %d windings",
					list.primitiveNum, CM_MAX_WINDING_LIST);
}

// Chops every winding of the list by the brush, keeping what lies outside
// it; for each winding the cut order that leaves the fewest pieces wins.
static void CM_ChopWindingWithBrush(cmWindingList_t &list, cmWindingList_t &outList, cmWindingList_t &tempList,
									const cmBrush_t *brush) {
	const int n = brush->numPlanes;
	if (n > CM_MAX_CHOP_BRUSH_PLANES) {
		// A brush with too many planes for the sides array is skipped, which leaves the list uncut
		// by it.
		return;
	}
	int sides[CM_MAX_CHOP_BRUSH_PLANES];
	for (int i = 0; i < n; i++) {
		// Brush planes face outward, so the flipped plane has the brush's inside in front, and
		// CHOP_BACK means wholly outside the brush. The sides are worked out once from the uncut
		// winding's sphere and bounds, and hold for later pieces because cutting never takes a
		// piece beyond them.
		const axPlane plane = -brush->planes[i];
		const float dist = plane.Distance(list.origin);
		if (dist > list.radius) {
			sides[i] = CHOP_FRONT;
		} else if (dist < -list.radius) {
			sides[i] = CHOP_BACK;
		} else {
			const int side = list.bounds.PlaneSide(plane, CM_CHOP_EPSILON);
			sides[i] = side == axPlane::SIDE_FRONT ? CHOP_FRONT : side == axPlane::SIDE_BACK ? CHOP_BACK : CHOP_CROSS;
		}
	}
	outList.numWindings = 0;
	for (int k = 0; k < list.numWindings; k++) {
		int best = n + 1;
		bool chopped = false;
		for (int s = 0; s < n;) {
			axFixedWinding front = list.w[k];
			tempList.numWindings = 0;
			chopped = false;
			for (int j = 0; j < n; j++) {
				const int planeNum = (s + j) % n;
				const axPlane plane = -brush->planes[planeNum];
				int side = sides[planeNum];
				axFixedWinding back;
				if (side == CHOP_CROSS) {
					side = front.Split(&back, plane, CM_CHOP_EPSILON);
				}
				if (side == CHOP_ON) {
					// The winding lies on a brush face that looks the same way, so this brush cuts
					// nothing: returning here leaves the whole list as it was.
					if (list.primitiveNum >= 0 && list.normal * brush->planes[planeNum].Normal() > 0.0f) {
						return;
					}
				} else if (side == CHOP_BACK) {
					if (outList.numWindings >= CM_MAX_WINDING_LIST) {
						CM_ChopOverflow(list);
						return;
					}
					// The winding is kept whole and the pieces cut so far are dropped; chopped is
					// cleared so that they are not counted below.
					outList.w[outList.numWindings++] = list.w[k];
					chopped = false;
					break;
				} else if (side == CHOP_CROSS) {
					if (tempList.numWindings >= CM_MAX_WINDING_LIST) {
						CM_ChopOverflow(list);
						return;
					}
					tempList.w[tempList.numWindings++] = back;
					chopped = true;
				}
				if (tempList.numWindings >= best) {
					break;
				}
			}
			if (tempList.numWindings < best) {
				best = tempList.numWindings;
				if (outList.numWindings + best > CM_MAX_WINDING_LIST) {
					CM_ChopOverflow(list);
					return;
				}
				// The pieces are stored past the count, so that a better order can overwrite them;
				// the count moves only when the orders are done.
				for (int j = 0; j < best; j++) {
					outList.w[outList.numWindings + j] = tempList.w[j];
				}
				if (best == 1) {
					break;
				}
			}
			s++;
			// No cut in this order means the winding was either kept whole or lies inside the
			// brush and vanishes, so other orders are pointless.
			if (!chopped) {
				break;
			}
		}
		if (chopped) {
			outList.numWindings += best;
		}
	}
	for (int k = 0; k < outList.numWindings; k++) {
		list.w[k] = outList.w[k];
	}
	list.numWindings = outList.numWindings;
}

// Chops the list by every brush of the subtree that may cover it; false
// when nothing is left.
static bool CM_ChopWindingsWithTreeBrushes(axCollisionModelManagerLocal &manager, cmWindingList_t &list,
										   cmNode_t *node) {
	auto *build = manager.build;
	while (node) {
		for (cmBrushRef_t *ref = node->brushes; ref; ref = ref->next) {
			cmBrush_t *brush = ref->brush;
			// A brush can be filed at several nodes; the stamp lets it cut the list only once per
			// walk.
			if (brush->checkCount == manager.checkCount) {
				continue;
			}
			brush->checkCount = manager.checkCount;
			if (brush->primitiveNum == list.primitiveNum || brush->contents != list.contents) {
				continue;
			}
			bool overlaps = true;
			for (int i = 0; i < 3; i++) {
				if (list.bounds[0][i] > brush->bounds[1][i] || list.bounds[1][i] < brush->bounds[0][i]) {
					overlaps = false;
					break;
				}
			}
			if (!overlaps) {
				continue;
			}
			CM_ChopWindingWithBrush(list, build->chopOutList, build->chopTempList, brush);
			if (!list.numWindings) {
				return false;
			}
		}
		if (node->planeType == -1) {
			break;
		}
		if (list.bounds[0][node->planeType] > node->planeDist) {
			node = node->children[0];
		} else if (list.bounds[1][node->planeType] < node->planeDist) {
			node = node->children[1];
		} else {
			if (!CM_ChopWindingsWithTreeBrushes(manager, list, node->children[1])) {
				return false;
			}
			node = node->children[0];
		}
	}
	return true;
}

axFixedWinding *axCollisionModelManagerLocal::ClipWindingByBrushes(cmModel_t *model, axFixedWinding *w,
																   const axPlane &plane, int contents,
																   int primitiveNum, cmNode_t *root) {
	(void)model;
	cmWindingList_t &list = build->chopList;
	w->GetBounds(list.bounds);
	list.origin = list.bounds.GetCenter();
	// Half sizes of 3, 4 and 0 give a radius of 5.1: a plane at distance 6 is settled by the
	// sphere alone, one at 5 needs the bounds.
	list.radius = ((list.bounds[1] - list.bounds[0]) * 0.5f).Length() + CM_CHOP_EPSILON;
	for (int i = 0; i < 3; i++) {
		list.bounds[0][i] -= CM_CHOP_EPSILON;
		list.bounds[1][i] += CM_CHOP_EPSILON;
	}
	list.numWindings = 1;
	list.w[0] = *w;
	list.normal = plane.Normal();
	list.contents = contents;
	list.primitiveNum = primitiveNum;
	checkCount++;
	CM_ChopWindingsWithTreeBrushes(*this, list, root);
	if (!list.numWindings) {
		return nullptr;
	}
	if (list.numWindings == 1) {
		return &list.w[0];
	}
	if (numModels) {
		return w;
	}
	// Several pieces are of use only if all but one lie in solid space; with two outside it, the
	// caller gets the winding uncut.
	int kept = -1;
	for (int i = 0; i < list.numWindings; i++) {
		if (!InsideProcSolid(list.w[i], plane, contents)) {
			if (kept >= 0) {
				return w;
			}
			kept = i;
		}
	}
	return kept >= 0 ? &list.w[kept] : nullptr;
}

// Whether the winding lies in solid space below the node; the winding is
// cut into what each child receives. The reader made every positive child
// a later node below the count, so the walk ends.
static bool CM_InsideProcSolidNode(const cmProcNode_t *nodes, int nodeNum, axFixedWinding &w, const axVec3 &origin,
								   float radius, const axVec3 &polygonNormal) {
	// Child numbers carry the answer: positive is another node, 0 is solid and negative is not
	// solid. Node 0 is also the root, so the loop must test the number after its first step, not
	// before.
	do {
		const cmProcNode_t &node = nodes[nodeNum];
		const float dist = node.plane.Distance(origin);
		int side;
		axFixedWinding back;
		if (dist > radius) {
			side = CHOP_FRONT;
		} else if (dist < -radius) {
			side = CHOP_BACK;
		} else {
			side = w.Split(&back, node.plane, CM_CHOP_EPSILON);
		}
		if (side == CHOP_FRONT) {
			nodeNum = node.children[0];
		} else if (side == CHOP_BACK) {
			nodeNum = node.children[1];
		} else if (side == CHOP_ON) {
			nodeNum = node.plane.Normal() * polygonNormal > 0.0f ? node.children[0] : node.children[1];
		} else {
			if (node.children[0] < 0 || node.children[1] < 0) {
				return false;
			}
			if (node.children[1] > 0 &&
				!CM_InsideProcSolidNode(nodes, node.children[1], back, origin, radius, polygonNormal)) {
				return false;
			}
			nodeNum = node.children[0];
		}
	} while (nodeNum > 0);
	return nodeNum == 0;
}

bool axCollisionModelManagerLocal::InsideProcSolid(const axFixedWinding &w, const axPlane &plane,
												   int contents) const {
	if (!procNodes || numProcNodes <= 0 || !(contents & 1)) {
		return false;
	}
	// Split cuts down the winding it is called on, so the walk works on a copy.
	axFixedWinding copy = w;
	axBounds bounds;
	copy.GetBounds(bounds);
	const axVec3 origin = bounds.GetCenter();
	const float radius = ((bounds[1] - bounds[0]) * 0.5f).Length() + CM_CHOP_EPSILON;
	return CM_InsideProcSolidNode(procNodes, 0, copy, origin, radius, plane.Normal());
}
