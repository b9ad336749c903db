// Whether a translation or rotation of a trace model can reach any feature
// of a model at all. Every polygon and brush test of a query first throws
// out a feature whose bounds miss the query's bounds; where the walk would
// throw out every feature it meets, the query's answer is the untouched one,
// and its whole setup can be skipped. The bounds here hold the query's own
// with room to spare for rounding, so a query that could touch anything is
// always run in full.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "collision/CollisionModelSweep.h"

void CM_MakeShapeBounds(const axTraceModel &trm, axBounds &bounds, float &inner) {
	const int numVerts = std::clamp(trm.numVerts, 0, MAX_TRM_VERTS);
	axBounds b;
	b.Clear();
	for (int i = 0; i < numVerts; i++) {
		b.AddPoint(trm.verts[i]);
	}
	const axVec3 &centreOfMass = trm.offset;
	float in = centreOfMass.x - b[0].x;
	for (int i = 0; i < 3; i++) {
		in = std::min(in, std::min(centreOfMass[i] - b[0][i], b[1][i] - centreOfMass[i]));
	}
	bounds = b;
	inner = in;
}

namespace {

// Room for the rounding between these bounds and the query's own.
const float REACH_SLACK = 0.25f;

// The most reach may grow along an axis to meet nothing a walk has passed.
const float CLEAR_ROOM_MAX = 1024.0f;
// A clear box grows by the room found along each axis less this, and only
// by at least CLEAR_GROWTH_MIN: with coordinates within CLEAR_BOUND the
// rounding of its faces stays far inside what is left.
const float CLEAR_ROOM_KEPT = 0.5f;
const float CLEAR_GROWTH_MIN = 1.0f;
const float CLEAR_BOUND = 262144.0f;

// Narrows the room along the axis that parts the feature's bounds from reach
// most: reach grown by less than that gap along it misses the feature
// however far it grows along the others.
void CM_NarrowRoom(axVec3 &room, const axBounds &feature, const axBounds &reach) {
	int axis = 0;
	float gap = -CLEAR_ROOM_MAX;
	for (int i = 0; i < 3; i++) {
		const float g = std::max(feature[0][i] - reach[1][i], reach[0][i] - feature[1][i]);
		if (g > gap) {
			gap = g;
			axis = i;
		}
	}
	room[axis] = std::min(room[axis], gap);
}

// True when some feature of the subtree with the contents has bounds meeting
// reach; the model keeps the one found. The walk goes wherever the query's
// walk could go: centres holds its start and end points, extents at least
// its extents. When it finds nothing, reach grown by less than room along
// each axis meets no feature of the contents it passed and crosses no plane
// it did not cross, so it meets no feature of the model.
bool CM_FeaturesWithin(const cmModel_t *model, const cmNode_t *node, const axBounds &reach, const axBounds &centres,
	const axVec3 &extents, int contents, bool brushes, axVec3 &room) {
	while (node) {
		for (const cmPolygonRef_t *ref = node->polygons; ref; ref = ref->next) {
			const cmPolygon_t *polygon = ref->polygon;
			if (!(polygon->contents & contents)) {
				continue;
			}
			if (!CM_BoundsDisjoint(polygon->bounds, reach)) {
				model->reachedPolygon = polygon;
				return true;
			}
			CM_NarrowRoom(room, polygon->bounds, reach);
		}
		if (brushes) {
			for (const cmBrushRef_t *ref = node->brushes; ref; ref = ref->next) {
				const cmBrush_t *brush = ref->brush;
				if (!(brush->contents & contents)) {
					continue;
				}
				if (!CM_BoundsDisjoint(brush->bounds, reach)) {
					model->reachedBrush = brush;
					return true;
				}
				CM_NarrowRoom(room, brush->bounds, reach);
			}
		}
		if (node->planeType == -1) {
			return false;
		}
		// A feature lies in the front subtree only wholly at or above the
		// plane, in the back one only wholly at or below it.
		const int axis = node->planeType;
		const bool front = centres[1][axis] + extents[axis] >= node->planeDist;
		const bool back = centres[0][axis] - extents[axis] <= node->planeDist;
		if (front && back) {
			if (CM_FeaturesWithin(model, node->children[0], reach, centres, extents, contents, brushes, room)) {
				return true;
			}
			node = node->children[1];
		} else if (front) {
			room[axis] = std::min(room[axis], reach[0][axis] - node->planeDist);
			node = node->children[0];
		} else {
			room[axis] = std::min(room[axis], node->planeDist - reach[1][axis]);
			node = node->children[1];
		}
	}
	return false;
}

// The length of a reach, which has slack round it for rounding: any square
// root serves, so the processor's, quicker than the engine's.
float ReachLength(const axVec3 &v) {
	return std::sqrt(v.LengthSqr());
}

bool CM_BoundsHold(const axBounds &outer, const axBounds &inner) {
	return inner[0][0] >= outer[0][0] && inner[0][1] >= outer[0][1] && inner[0][2] >= outer[0][2] &&
		   inner[1][0] <= outer[1][0] && inner[1][1] <= outer[1][1] && inner[1][2] <= outer[1][2];
}

bool CM_WithinBound(const axBounds &b) {
	for (int i = 0; i < 3; i++) {
		if (!(std::fabs(b[0][i]) < CLEAR_BOUND && std::fabs(b[1][i]) < CLEAR_BOUND)) {
			return false;
		}
	}
	return true;
}

// Whether the model has a feature within reach. A walk that finds nothing
// lets the query's answer go untouched; one that finds something lets the
// query run, and a query that then meets nothing gives that same answer. So
// the feature the last walk found may be asked first: the stepping bodies
// meet the same floor again and again. A walk that finds nothing keeps the
// box round reach it found clear, which answers the next tests inside it:
// the bodies far from everything ask about the same space step after step.
// Whether the feature the last walk found, of the contents, meets the box.
bool CM_ReachedFeatureMeets(const cmModel_t *model, const axBounds &box, int contents, bool brushes) {
	if (model->reachedPolygon && (model->reachedPolygon->contents & contents) &&
		!CM_BoundsDisjoint(model->reachedPolygon->bounds, box)) {
		return true;
	}
	return brushes && model->reachedBrush && (model->reachedBrush->contents & contents) &&
		   !CM_BoundsDisjoint(model->reachedBrush->bounds, box);
}

bool CM_ModelFeaturesWithin(const cmModel_t *model, const axBounds &reach, const axBounds &centres,
	const axVec3 &extents, int contents, bool brushes) {
	if (CM_ReachedFeatureMeets(model, reach, contents, brushes)) {
		return true;
	}
	// The latest first; a box that answers becomes the latest.
	const int latest = (model->nextClearBox + cmModel_t::MAX_CLEAR_BOXES - 1) % cmModel_t::MAX_CLEAR_BOXES;
	for (int k = 0; k < model->numClearBoxes; k++) {
		const int at = (latest + cmModel_t::MAX_CLEAR_BOXES - k) % cmModel_t::MAX_CLEAR_BOXES;
		const cmModel_t::clearBox_t &box = model->clearBoxes[at];
		if (!(contents & ~box.contents) && (box.brushes || !brushes) && CM_BoundsHold(box.bounds, reach)) {
			if (k) {
				std::swap(model->clearBoxes[at], model->clearBoxes[latest]);
			}
			return false;
		}
	}
	axVec3 room(CLEAR_ROOM_MAX, CLEAR_ROOM_MAX, CLEAR_ROOM_MAX);
	if (CM_FeaturesWithin(model, model->node, reach, centres, extents, contents, brushes, room)) {
		return true;
	}
	const axVec3 growth = room - axVec3(CLEAR_ROOM_KEPT, CLEAR_ROOM_KEPT, CLEAR_ROOM_KEPT);
	if (growth.x >= CLEAR_GROWTH_MIN && growth.y >= CLEAR_GROWTH_MIN && growth.z >= CLEAR_GROWTH_MIN) {
		cmModel_t::clearBox_t box;
		box.bounds[0] = reach[0] - growth;
		box.bounds[1] = reach[1] + growth;
		box.contents = contents;
		box.brushes = brushes;
		if (CM_WithinBound(box.bounds)) {
			model->clearBoxes[model->nextClearBox] = box;
			model->nextClearBox = (model->nextClearBox + 1) % cmModel_t::MAX_CLEAR_BOXES;
			model->numClearBoxes = std::min(model->numClearBoxes + 1, static_cast<int>(cmModel_t::MAX_CLEAR_BOXES));
		}
	}
	return false;
}

// The bodies of a figure trace their own few shapes step after step, so
// both are kept by shape, with the vertices and centre they came from: a
// shape whose vertices and centre are byte for byte those kept has the kept
// figures, as has a sealed shape of the serial kept.
struct vertexBoundsEntry_t {
	const axTraceModel *trm = nullptr;
	uint64_t serial = 0;
	int numVerts = 0;
	axVec3 verts[MAX_TRM_VERTS];
	axVec3 offset;
	axBounds bounds;
	float inner = 0.0f;
};

const int VERTEX_BOUNDS_ENTRIES = 64;

const vertexBoundsEntry_t &CM_VertexBounds(const axTraceModel *trm) {
	static vertexBoundsEntry_t *entries = new vertexBoundsEntry_t[VERTEX_BOUNDS_ENTRIES];
	const int numVerts = std::clamp(trm->numVerts, 0, MAX_TRM_VERTS);
	vertexBoundsEntry_t &entry =
		entries[(reinterpret_cast<std::uintptr_t>(trm) / sizeof(void *)) % VERTEX_BOUNDS_ENTRIES];
	const uint64_t serial = trm->Serial();
	if (entry.trm == trm &&
		((serial && entry.serial == serial) ||
			(entry.numVerts == numVerts && !std::memcmp(&entry.offset, &trm->offset, sizeof(axVec3)) &&
				!std::memcmp(entry.verts, trm->verts, static_cast<std::size_t>(numVerts) * sizeof(axVec3))))) {
		return entry;
	}
	CM_MakeShapeBounds(*trm, entry.bounds, entry.inner);
	entry.trm = trm;
	entry.serial = serial;
	entry.numVerts = numVerts;
	std::memcpy(entry.verts, trm->verts, static_cast<std::size_t>(numVerts) * sizeof(axVec3));
	entry.offset = trm->offset;
	return entry;
}

// Whether the feature the last walk found meets the shape's move, known
// without working its reach out: the shape's bounds hold the ball of radius
// inner round its centre of mass (CM_VertexBounds), and so the box round the centre
// as far along each axis as that ball, turned by the axis, reaches at
// least. A walk would find the feature again and the query would run. Only
// a cost rides on this: the query a reach test lets through gives its own
// answer.
bool CM_NearReachedFeature(const cmModel_t *model, float inner, const axVec3 &centre, const axMat3 &axis,
	const axVec3 &dir, int contents, bool brushes) {
	if (!(inner >= 0.0f)) {
		return false;
	}
	cmLanes4_t r, c, d;
	CM_TurnedReach(r, axis, inner);
	CM_ToLanes(c, centre);
	CM_ToLanes(d, dir);
	const cmLanes4_t zero = { 0.0f, 0.0f, 0.0f, 0.0f };
	axBounds box;
	CM_FromLanes(box[0], c - r + (d < zero ? d : zero) - CM_BOUNDS_MARGIN);
	CM_FromLanes(box[1], c + r + (d > zero ? d : zero) + CM_BOUNDS_MARGIN);
	return CM_ReachedFeatureMeets(model, box, contents, brushes);
}

}

bool axCollisionModelManagerLocal::TranslationReachesNothing(const axVec3 &start, const axVec3 &end,
	const axTraceModel *trm, const axMat3 &trmAxis, int contentMask, const cmModel_t *model,
	const axVec3 &modelOrigin, const axMat3 &modelAxis, bool positionTest, bool shrunkVertices) const {
	// The start test takes the shape shrunk, which stays inside a convex
	// shape's bounds only.
	if (positionTest && !trm->isConvex) {
		return false;
	}
	// Worked out in lanes.
	cmLanesMat_t rows;
	CM_ToLanes(rows, trmAxis);
	cmLanes4_t offset, at, dir, s, e, o;
	CM_ToLanes(offset, trm->offset);
	CM_LanesTimes(offset, rows);
	CM_ToLanes(s, start);
	CM_ToLanes(e, end);
	CM_ToLanes(o, modelOrigin);
	at = s - o;
	dir = e - s;
	// The shape's axis in the model's frame.
	axMat3 turnedAxis;
	const axMat3 *modelFrameAxis = &trmAxis;
	if (CM_IsRotated(modelAxis)) {
		const axMat3 invModelAxis = modelAxis.Transpose();
		CM_ToLanes(rows, invModelAxis);
		CM_LanesTimes(offset, rows);
		CM_LanesTimes(at, rows);
		CM_LanesTimes(dir, rows);
		turnedAxis = trmAxis * invModelAxis;
		modelFrameAxis = &turnedAxis;
	}
	const axMat3 &axis = *modelFrameAxis;
	const vertexBoundsEntry_t *shapeBounds = shrunkVertices ? nullptr : &CM_VertexBounds(trm);
	const axBounds &vertexBounds = shrunkVertices ? shrunkFromBounds : shapeBounds->bounds;
	const float inner = shrunkVertices ? shrunkFromInner : shapeBounds->inner;
	const cmLanes4_t centre = at + offset;
	axVec3 centreVec, dirVec, atVec;
	CM_FromLanes(centreVec, centre);
	CM_FromLanes(dirVec, dir);
	if (CM_NearReachedFeature(model, inner, centreVec, axis, dirVec, contentMask, positionTest)) {
		return false;
	}
	CM_FromLanes(atVec, at);
	axBounds shape;
	shape.FromTransformedBounds(vertexBounds, atVec, axis);
	const float margin = CM_BOUNDS_MARGIN + REACH_SLACK;
	const cmLanes4_t zero = { 0.0f, 0.0f, 0.0f, 0.0f };
	const cmLanes4_t back = dir < zero ? dir : zero;
	const cmLanes4_t ahead = dir > zero ? dir : zero;
	cmLanes4_t shapeLo, shapeHi;
	CM_ToLanes(shapeLo, shape[0]);
	CM_ToLanes(shapeHi, shape[1]);
	axBounds reach, centres;
	CM_FromLanes(reach[0], shapeLo + back - margin);
	CM_FromLanes(reach[1], shapeHi + ahead + margin);
	CM_FromLanes(centres[0], centre + back);
	CM_FromLanes(centres[1], centre + ahead);
	cmLanes4_t fromLo = shapeLo - centre, fromHi = shapeHi - centre;
	CM_LanesFabs(fromLo);
	CM_LanesFabs(fromHi);
	axVec3 extents;
	CM_FromLanes(extents, (fromLo < fromHi ? fromHi : fromLo) + margin);
	return !CM_ModelFeaturesWithin(model, reach, centres, extents, contentMask, positionTest);
}

bool axCollisionModelManagerLocal::RotationReachesNothing(const axVec3 &rotationOrigin, const axVec3 &rotationAxis,
	const axVec3 &start, const axTraceModel *trm, const axMat3 &trmAxis, int contentMask, const cmModel_t *model,
	const axVec3 &modelOrigin, const axMat3 &modelAxis) const {
	// Every point turning about the axis keeps its distance to any point of
	// the axis: the shape stays in the ball round the axis point in the
	// plane of its start.
	const axVec3 s = start - modelOrigin;
	const vertexBoundsEntry_t &shapeBounds = CM_VertexBounds(trm);
	const axBounds &vertexBounds = shapeBounds.bounds;
	const axVec3 centre = s + trm->offset * trmAxis;
	// The reach is the model's own where the model is turned.
	if (!CM_IsRotated(modelAxis) && CM_NearReachedFeature(model, shapeBounds.inner, centre, trmAxis,
										 axVec3(0.0f, 0.0f, 0.0f), contentMask, false)) {
		return false;
	}
	const axVec3 o = rotationOrigin - modelOrigin;
	axVec3 origin = o - ((rotationAxis * o) - (rotationAxis * s)) * rotationAxis;
	axBounds shape;
	shape.FromTransformedBounds(vertexBounds, s, trmAxis);
	axVec3 far;
	for (int i = 0; i < 3; i++) {
		far[i] = std::max(std::max(std::fabs(shape[0][i] - origin[i]), std::fabs(shape[1][i] - origin[i])),
			std::fabs(centre[i] - origin[i]));
	}
	const float axisDistance = ReachLength(s - origin);
	if (CM_IsRotated(modelAxis)) {
		origin *= modelAxis.Transpose();
	}
	const float r = ReachLength(far) + CM_BOUNDS_MARGIN + REACH_SLACK;
	const axBounds reach(origin - axVec3(r, r, r), origin + axVec3(r, r, r));
	// The walk's extents reach from the centre across the shape's arcs, with
	// the chord's error (at most the distance to the axis) and one more unit.
	const float e = 2.0f * r + axisDistance + 1.0f + REACH_SLACK;
	return !CM_ModelFeaturesWithin(model, reach, reach, axVec3(e, e, e), contentMask, false);
}

bool axCollisionModelManagerLocal::BoundsMeetNothing(const axBounds &bounds, int contentMask, cmHandle_t model,
	bool brushes) const {
	if (static_cast<unsigned>(model) > CM_TRM_SLOT || model > maxModels || !models || !models[model]) {
		return false;
	}
	return !CM_ModelFeaturesWithin(models[model], bounds, bounds, axVec3(0.0f, 0.0f, 0.0f), contentMask, brushes);
}
