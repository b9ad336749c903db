// Whether a translation or rotation of a trace model can reach any feature
// of a model at all. Every polygon and brush test of a query first throws
// out a feature whose bounds miss the query's bounds; where the walk would
// throw out every feature it meets, the query's answer is the untouched one,
// and its whole setup can be skipped. The bounds here hold the query's own
// with room to spare for rounding, so a query that could touch anything is
// always run in full.
#include <algorithm>
#include <cmath>

#include "collision/CollisionModelSweep.h"

namespace {

// Room for the rounding between these bounds and the query's own.
const float REACH_SLACK = 0.25f;

bool CM_PolygonWithin(const cmPolygon_t *polygon, const axBounds &reach, int contents) {
	return (polygon->contents & contents) && !CM_BoundsDisjoint(polygon->bounds, reach);
}

bool CM_BrushWithin(const cmBrush_t *brush, const axBounds &reach, int contents) {
	return (brush->contents & contents) && !CM_BoundsDisjoint(brush->bounds, reach);
}

// True when some feature of the subtree with the contents has bounds meeting
// reach; the model keeps the one found. The walk goes wherever the query's
// walk could go: centres holds its start and end points, extents at least
// its extents.
bool CM_FeaturesWithin(const cmModel_t *model, const cmNode_t *node, const axBounds &reach, const axBounds &centres,
	const axVec3 &extents, int contents, bool brushes) {
	while (node) {
		for (const cmPolygonRef_t *ref = node->polygons; ref; ref = ref->next) {
			if (CM_PolygonWithin(ref->polygon, reach, contents)) {
				model->reachedPolygon = ref->polygon;
				return true;
			}
		}
		if (brushes) {
			for (const cmBrushRef_t *ref = node->brushes; ref; ref = ref->next) {
				if (CM_BrushWithin(ref->brush, reach, contents)) {
					model->reachedBrush = ref->brush;
					return true;
				}
			}
		}
		if (node->planeType == -1) {
			return false;
		}
		const int axis = node->planeType;
		const bool front = centres[1][axis] + extents[axis] >= node->planeDist;
		const bool back = centres[0][axis] - extents[axis] <= node->planeDist;
		if (front && back) {
			if (CM_FeaturesWithin(model, node->children[0], reach, centres, extents, contents, brushes)) {
				return true;
			}
			node = node->children[1];
		} else {
			node = node->children[front ? 0 : 1];
		}
	}
	return false;
}

// Whether the model has a feature within reach. A walk that finds nothing
// lets the query's answer go untouched; one that finds something lets the
// query run, and a query that then meets nothing gives that same answer. So
// the feature the last walk found may be asked first: the stepping bodies
// meet the same floor again and again.
bool CM_ModelFeaturesWithin(const cmModel_t *model, const axBounds &reach, const axBounds &centres,
	const axVec3 &extents, int contents, bool brushes) {
	if (model->reachedPolygon && CM_PolygonWithin(model->reachedPolygon, reach, contents)) {
		return true;
	}
	if (brushes && model->reachedBrush && CM_BrushWithin(model->reachedBrush, reach, contents)) {
		return true;
	}
	return CM_FeaturesWithin(model, model->node, reach, centres, extents, contents, brushes);
}

// The bounds of the shape's vertices in its own frame.
axBounds CM_VertexBounds(const axTraceModel *trm) {
	axBounds b;
	b.Clear();
	for (int i = 0; i < trm->numVerts; i++) {
		b.AddPoint(trm->verts[i]);
	}
	return b;
}

}

bool axCollisionModelManagerLocal::TranslationReachesNothing(const axVec3 &start, const axVec3 &end,
	const axTraceModel *trm, const axMat3 &trmAxis, int contentMask, const cmModel_t *model,
	const axVec3 &modelOrigin, const axMat3 &modelAxis, bool positionTest) const {
	// The start test takes the shape shrunk, which stays inside a convex
	// shape's bounds only.
	if (positionTest && !trm->isConvex) {
		return false;
	}
	axVec3 offset = trm->offset * trmAxis;
	axVec3 at = start - modelOrigin;
	axVec3 dir = end - start;
	axMat3 axis = trmAxis;
	if (CM_IsRotated(modelAxis)) {
		const axMat3 invModelAxis = modelAxis.Transpose();
		offset *= invModelAxis;
		at *= invModelAxis;
		dir *= invModelAxis;
		axis = trmAxis * invModelAxis;
	}
	axBounds shape;
	shape.FromTransformedBounds(CM_VertexBounds(trm), at, axis);
	const axVec3 centre = at + offset;
	const float margin = CM_BOUNDS_MARGIN + REACH_SLACK;
	axBounds reach, centres;
	axVec3 extents;
	for (int i = 0; i < 3; i++) {
		const float lo = shape[0][i] + (dir[i] < 0.0f ? dir[i] : 0.0f);
		const float hi = shape[1][i] + (dir[i] > 0.0f ? dir[i] : 0.0f);
		reach[0][i] = lo - margin;
		reach[1][i] = hi + margin;
		centres[0][i] = centre[i] + (dir[i] < 0.0f ? dir[i] : 0.0f);
		centres[1][i] = centre[i] + (dir[i] > 0.0f ? dir[i] : 0.0f);
		extents[i] = std::max(std::fabs(shape[0][i] - centre[i]), std::fabs(shape[1][i] - centre[i])) + margin;
	}
	return !CM_ModelFeaturesWithin(model, reach, centres, extents, contentMask, positionTest);
}

bool axCollisionModelManagerLocal::RotationReachesNothing(const axVec3 &rotationOrigin, const axVec3 &rotationAxis,
	const axVec3 &start, const axTraceModel *trm, const axMat3 &trmAxis, int contentMask, const cmModel_t *model,
	const axVec3 &modelOrigin, const axMat3 &modelAxis) const {
	// Every point turning about the axis keeps its distance to any point of
	// the axis: the shape stays in the ball round the axis point in the
	// plane of its start.
	const axVec3 s = start - modelOrigin;
	const axVec3 o = rotationOrigin - modelOrigin;
	axVec3 origin = o - ((rotationAxis * o) - (rotationAxis * s)) * rotationAxis;
	axBounds shape;
	shape.FromTransformedBounds(CM_VertexBounds(trm), s, trmAxis);
	const axVec3 centre = s + trm->offset * trmAxis;
	axVec3 far;
	for (int i = 0; i < 3; i++) {
		far[i] = std::max(std::max(std::fabs(shape[0][i] - origin[i]), std::fabs(shape[1][i] - origin[i])),
			std::fabs(centre[i] - origin[i]));
	}
	const float axisDistance = (s - origin).Length();
	if (CM_IsRotated(modelAxis)) {
		origin *= modelAxis.Transpose();
	}
	const float r = far.Length() + CM_BOUNDS_MARGIN + REACH_SLACK;
	const axBounds reach(origin - axVec3(r, r, r), origin + axVec3(r, r, r));
	// The walk's extents reach from the centre across the shape's arcs, with
	// the chord's error (at most the distance to the axis) and one more unit.
	const float e = 2.0f * r + axisDistance + 1.0f + REACH_SLACK;
	return !CM_ModelFeaturesWithin(model, reach, reach, axVec3(e, e, e), contentMask, false);
}
