// Splitting windings by a plane and handing their pieces down a plane tree.
#ifndef VORN3_TOOLS_AAS_WINDINGDESCENT_H
#define VORN3_TOOLS_AAS_WINDINGDESCENT_H

#include <utility>
#include <vector>

#include "lib/geometry/Winding.h"

// Splits in place: the winding keeps the part in front, back receives the
// part behind when it crosses; a winding on the plane gives SIDE_ON.
inline axPlaneSide SplitKeepingFront(axFixedWinding &winding, axFixedWinding &back, const axPlane &plane,
	float epsilon) {
	return winding.Split(&back, plane, epsilon);
}

inline axPlaneSide SplitKeepingFront(axWinding &winding, axWinding &back, const axPlane &plane, float epsilon) {
	const axPlaneSide side = winding.PlaneSide(plane, epsilon);
	if (side != axPlane::SIDE_CROSS) {
		return side;
	}
	axWinding *front = nullptr;
	axWinding *behind = nullptr;
	winding.Split(plane, epsilon, &front, &behind);
	winding = *front;
	back = *behind;
	delete front;
	delete behind;
	return axPlane::SIDE_CROSS;
}

// Hands the pieces of a winding down a plane tree from the node and answers
// whether reaches(leaf, piece) holds for a piece that ends in a leaf. A node
// whose plane the bounding sphere (centre, radius) of the whole winding
// misses passes it on whole; otherwise the winding is split at 0.1, and a
// winding on the plane follows the normal's side. The pieces behind wait on
// a stack of their own, so no tree is too deep for it.
//
// Tree gives node_t, IsLeaf (node), Plane (node) and Child (node, side); W is
// axFixedWinding or, for more points, axWinding.
template <class W, class Tree, class Reaches>
bool AnyPieceReaches(const Tree &tree, typename Tree::node_t node, const W &winding, const axVec3 &normal,
	const axVec3 &center, float radius, Reaches reaches) {
	std::vector<std::pair<typename Tree::node_t, W>> behind;
	W piece = winding;
	for (;;) {
		while (!tree.IsLeaf(node)) {
			const axPlane &plane = tree.Plane(node);
			const float dist = plane.Distance(center);
			axPlaneSide side;
			W back;
			if (dist > radius) {
				side = axPlane::SIDE_FRONT;
			} else if (dist < -radius) {
				side = axPlane::SIDE_BACK;
			} else {
				side = SplitKeepingFront(piece, back, plane, 0.1f);
			}
			if (side == axPlane::SIDE_ON) {
				side = plane.Normal() * normal > 0.0f ? axPlane::SIDE_FRONT : axPlane::SIDE_BACK;
			}
			if (side == axPlane::SIDE_CROSS) {
				behind.emplace_back(tree.Child(node, 1), back);
				node = tree.Child(node, 0);
			} else {
				node = tree.Child(node, side == axPlane::SIDE_FRONT ? 0 : 1);
			}
		}
		if (reaches(node, piece)) {
			return true;
		}
		if (behind.empty()) {
			return false;
		}
		node = behind.back().first;
		piece = behind.back().second;
		behind.pop_back();
	}
}

#endif
