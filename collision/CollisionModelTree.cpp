// The node tree of a model: choosing each split and dividing the nodes.
#include "collision/CollisionModelManagerLocal.h"

// Nodes smaller than this on their largest axis are split only when crowded.
const float CM_MIN_NODE_SIZE = 64.0f;
// A node under that size is still split when its own list holds more polygons than this: 128 leave
// it whole, 129 force a split. Brushes and the lists of ancestors do not count.
const int CM_MAX_NODE_POLYGONS = 128;
const float CM_MIN_SPLIT_DISTANCE = 32.0f;

// Takes p if it lies strictly inside the bounds and nearer their middle than the best so far. The
// measure is the difference between the two parts: in bounds from 0 to 100, p = 40 gives |60 - 40|
// = 20. On a tie the earlier face stays.
static bool CM_ConsiderSplit(float p, const axBounds &bounds, int axis, float &best, int &splitAxis,
							 float &splitDist) {
	if (p >= bounds[1][axis] || p <= bounds[0][axis]) {
		return false;
	}
	const float t = axMath::Fabs((bounds[1][axis] - p) - (p - bounds[0][axis]));
	if (t < best) {
		best = t;
		splitAxis = axis;
		splitDist = p;
		return true;
	}
	return false;
}

// The most central item face of the node and its ancestors, on the largest
// axis that has one far enough from the faces of the bounds.
static bool CM_ChooseSplit(const cmNode_t *node, const axBounds &bounds, int &splitAxis, float &splitDist) {
	float size[3];
	for (int i = 0; i < 3; i++) {
		size[i] = bounds[1][i] - bounds[0][i];
	}
	// Largest first; equal sizes keep the order x, y, z (a stable sort).
	int order[3] = { 0, 1, 2 };
	for (int i = 1; i < 3; i++) {
		for (int j = i; j > 0 && size[order[j]] > size[order[j - 1]]; j--) {
			const int t = order[j];
			order[j] = order[j - 1];
			order[j - 1] = t;
		}
	}
	bool forced = false;
	if (size[order[0]] < CM_MIN_NODE_SIZE) {
		int count = 0;
		for (const cmPolygonRef_t *ref = node->polygons; ref; ref = ref->next) {
			count++;
		}
		forced = count > CM_MAX_NODE_POLYGONS;
	}
	bool found = false;
	for (int a = 0; a < 3; a++) {
		const int axis = order[a];
		// No face strictly inside can score as much as the full size, so a smaller best shows that
		// this axis offered one; found alone may be left over from an earlier axis.
		float best = size[axis];
		if (!forced && best < CM_MIN_NODE_SIZE) {
			// The remaining axes are no larger, so they would fail too.
			break;
		}
		for (const cmNode_t *n = node; n; n = n->parent) {
			for (const cmBrushRef_t *ref = n->brushes; ref; ref = ref->next) {
				for (int j = 0; j < 2; j++) {
					if (CM_ConsiderSplit(ref->brush->bounds[j][axis], bounds, axis, best, splitAxis, splitDist)) {
						found = true;
					}
				}
			}
		}
		for (const cmNode_t *n = node; n; n = n->parent) {
			for (const cmPolygonRef_t *ref = n->polygons; ref; ref = ref->next) {
				for (int j = 0; j < 2; j++) {
					if (CM_ConsiderSplit(ref->polygon->bounds[j][axis], bounds, axis, best, splitAxis,
										 splitDist)) {
						found = true;
					}
				}
			}
		}
		if (found && best < size[axis]) {
			if (forced) {
				return true;
			}
			// A forced split skips this test. Otherwise, on an axis of 100 units, a face at 40
			// passes with parts of 60 and 40, while one at 20 fails and the next axis is tried.
			if (bounds[1][splitAxis] - splitDist > CM_MIN_SPLIT_DISTANCE &&
				splitDist - bounds[0][splitAxis] > CM_MIN_SPLIT_DISTANCE) {
				return true;
			}
		}
	}
	return false;
}

static cmNode_t *CM_SplitNode(cmModel_t *model, cmNode_t *node, const axBounds &bounds) {
	int axis = 0;
	float dist = 0.0f;
	if (!CM_ChooseSplit(node, bounds, axis, dist)) {
		node->planeType = -1;
		return node;
	}
	cmNode_t *front = axCollisionModelManagerLocal::NewNode(model, 256);
	cmNode_t *back = axCollisionModelManagerLocal::NewNode(model, 256);
	for (cmNode_t *child : { front, back }) {
		child->planeType = -1;
		child->parent = node;
		child->polygons = nullptr;
		child->brushes = nullptr;
		child->children[0] = child->children[1] = nullptr;
	}
	model->numNodes += 2;
	axBounds frontBounds = bounds;
	axBounds backBounds = bounds;
	frontBounds[0][axis] = dist;
	backBounds[1][axis] = dist;
	node->planeType = axis;
	node->planeDist = dist;
	node->children[0] = front;
	node->children[1] = back;
	// The new split can change the answer for items kept higher up, so the ancestors' lists are
	// gone through again. The node's plane and children must be set by now.
	for (cmNode_t *n = node; n; n = n->parent) {
		// After a removal link stays where it is, since it already leads to the next reference.
		for (cmPolygonRef_t **link = &n->polygons; *link;) {
			cmPolygonRef_t *ref = *link;
			if (!axCollisionModelManagerLocal::StraddlesAllSplits(n, ref->polygon->bounds)) {
				*link = ref->next;
				axCollisionModelManagerLocal::FilterPolygonDown(model, n, ref, ref->polygon);
			} else {
				link = &ref->next;
			}
		}
		for (cmBrushRef_t **link = &n->brushes; *link;) {
			cmBrushRef_t *ref = *link;
			if (!axCollisionModelManagerLocal::StraddlesAllSplits(n, ref->brush->bounds)) {
				*link = ref->next;
				axCollisionModelManagerLocal::FilterBrushDown(model, n, ref, ref->brush);
			} else {
				link = &ref->next;
			}
		}
	}
	// The children's lists must be filled first, as choosing their splits reads them.
	CM_SplitNode(model, front, frontBounds);
	CM_SplitNode(model, back, backBounds);
	return node;
}

// The climbs through parent end at null, so the root's parent must be null beforehand. A root
// without items becomes a leaf, with planeType -1.
cmNode_t *axCollisionModelManagerLocal::BuildNodeTree(cmModel_t *model, cmNode_t *root) {
	axBounds bounds;
	bounds.Clear();
	for (const cmPolygonRef_t *ref = root->polygons; ref; ref = ref->next) {
		bounds.AddBounds(ref->polygon->bounds);
	}
	for (const cmBrushRef_t *ref = root->brushes; ref; ref = ref->next) {
		bounds.AddBounds(ref->brush->bounds);
	}
	return CM_SplitNode(model, root, bounds);
}
