// The rotation query: the arc each point sweeps and the walk of the tree
// for the first contact of a turn.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "collision/CollisionModelSweep.h"
#include "framework/Common.h"

// A point turned by the rotation about its origin.
inline axVec3 CM_Rotate(const axVec3 &p, const axRotation &rotation) {
	return (p - rotation.origin) * rotation.ToMat3() + rotation.origin;
}

// The same with the rotation's matrix at hand.
inline axVec3 CM_Rotate(const axVec3 &p, const axVec3 &origin, const axMat3 &turn) {
	return (p - origin) * turn + origin;
}

// Bounds of the arc a point sweeps from start to end about the axis.
static inline axBounds CM_RotationBoundsOfPoint(const axVec3 &origin, const axVec3 &axis, const axVec3 &start,
										 const axVec3 &end) {
	const axVec3 radius = start - origin;
	const axVec3 c1 = radius.Cross(axis);
	const axVec3 c2 = (end - origin).Cross(axis);
	axBounds bounds;
	for (int i = 0; i < 3; i++) {
		const float lo = start[i] < end[i] ? start[i] : end[i];
		const float hi = start[i] > end[i] ? start[i] : end[i];
		if ((c1[i] > 0.0f && c2[i] < 0.0f) || (c1[i] < 0.0f && c2[i] > 0.0f)) {
			const float radiusSqr = radius.LengthSqr();
			const float reach = axMath::Sqrt(radiusSqr * (1.0f - axis[i] * axis[i]));
			if ((start[i] + end[i]) * 0.5f - origin[i] > 0.0f) {
				bounds[0][i] = lo;
				bounds[1][i] = origin[i] + reach;
			} else {
				bounds[0][i] = origin[i] - reach;
				bounds[1][i] = hi;
			}
		} else {
			bounds[0][i] = lo;
			bounds[1][i] = hi;
		}
		bounds[0][i] -= CM_BOUNDS_MARGIN;
		bounds[1][i] += CM_BOUNDS_MARGIN;
	}
	return bounds;
}

namespace {

// (p - origin) * m + origin in the lanes of p, each lane's sum in the
// order a single coordinate's is taken.
[[gnu::always_inline]] inline void CM_LanesTurn(cmLanes4_t &p, const cmLanes4_t &origin, const cmLanesMat_t &m) {
	p = p - origin;
	CM_LanesTimes(p, m);
	p = p + origin;
}

// The three lanes' sum, first to last.
[[gnu::always_inline]] inline float CM_LanesSum(const cmLanes4_t &v) {
	return v[0] + v[1] + v[2];
}

// v x axis, each lane's products as the cross product of two vectors takes
// them; yzx and zxy are the axis' lanes so turned. Given back through out, as
// a vector returned by value has no set calling convention on every target.
[[gnu::always_inline]] inline void CM_LanesCross(
	cmLanes4_t &out, const cmLanes4_t &v, const cmLanes4_t &yzx, const cmLanes4_t &zxy) {
	out = __builtin_shufflevector(v, v, 1, 2, 0, 3) * zxy - __builtin_shufflevector(v, v, 2, 0, 1, 3) * yzx;
}

// The arc's bounds stretched to its extreme along each axis it passes one,
// as CM_RotationBoundsOfPoint stretches them; out of line, as few arcs do.
[[gnu::noinline]] void CM_ArcExtremes(const cmLanes4i_t &passes, const cmLanes4_t &p, const cmLanes4_t &e,
	const cmLanes4_t &o, float radiusSqr, const float *axisSqr, cmLanes4_t &lo, cmLanes4_t &hi) {
	for (int k = 0; k < 3; k++) {
		if (passes[k]) {
			const float reach = axMath::Sqrt(radiusSqr * axisSqr[k]);
			if ((p[k] + e[k]) * 0.5f - o[k] > 0.0f) {
				hi[k] = o[k] + reach;
			} else {
				lo[k] = o[k] - reach;
			}
		}
	}
}

// The end the turn reached and the shape's axis there (the identity for a
// point), in lanes summed as the vector and matrix products sum them.
void CM_TurnResult(axTraceResult *results, const axVec3 &start, const axVec3 &origin, const axMat3 &turn,
	const axMat3 *trmAxis) {
	cmLanesMat_t m;
	CM_ToLanes(m, turn);
	cmLanes4_t p, o;
	CM_ToLanes(p, start);
	CM_ToLanes(o, origin);
	CM_LanesTurn(p, o, m);
	CM_FromLanes(results->endpos, p);
	if (!trmAxis) {
		results->endAxis = axMat3::identity;
		return;
	}
	for (int i = 0; i < 3; i++) {
		cmLanes4_t row;
		CM_ToLanes(row, (*trmAxis)[i]);
		CM_LanesTimes(row, m);
		CM_FromLanes(results->endAxis[i], row);
	}
}

// Each vertex placed at the start and the end of the turn, the point of the
// axis nearest it, the bounds of its arc and whether it moves, as
// CM_RotationBoundsOfPoint gives a single point's, and the union of the arcs
// of the polygons' vertices as the sweep's bounds. A vertex's three
// coordinates share the lanes of one vector, so the vertex is stored as it
// is worked out, with no pass to gather it from lanes by axis.
void CM_TurnVertices(cmSweep_t *sweep, const axVec3 *verts, const axMat3 *trmAxis, const axMat3 *invModelAxis,
	const axRotation *startRotation, const axRotation &endRotation, uint32_t polygonVertices) {
	cmLanesMat_t place, model, endTurn, startTurn;
	if (trmAxis) {
		CM_ToLanes(place, *trmAxis);
	}
	if (invModelAxis) {
		CM_ToLanes(model, *invModelAxis);
	}
	// The end from the shape as placed, before a turn to the start.
	CM_ToLanes(endTurn, endRotation.ToMat3());
	cmLanes4_t start, endOrigin, startOrigin, origin, axis;
	CM_ToLanes(start, sweep->start);
	CM_ToLanes(endOrigin, endRotation.origin);
	if (startRotation) {
		CM_ToLanes(startTurn, startRotation->ToMat3());
		CM_ToLanes(startOrigin, startRotation->origin);
	}
	CM_ToLanes(origin, sweep->origin);
	CM_ToLanes(axis, sweep->axis);
	const cmLanes4_t axisYzx = __builtin_shufflevector(axis, axis, 1, 2, 0, 3);
	const cmLanes4_t axisZxy = __builtin_shufflevector(axis, axis, 2, 0, 1, 3);
	const cmLanes4_t zero = { 0.0f, 0.0f, 0.0f, 0.0f };
	const float ax = sweep->axis.x, ay = sweep->axis.y, az = sweep->axis.z;
	const float axisSqr[3] = { 1.0f - ax * ax, 1.0f - ay * ay, 1.0f - az * az };
	// Joined in lanes as axBounds::AddBounds joins, vertex by vertex.
	axBounds cleared;
	cleared.Clear();
	cmLanes4_t unionLo, unionHi;
	CM_ToLanes(unionLo, cleared[0]);
	CM_ToLanes(unionHi, cleared[1]);
	for (int i = 0; i < sweep->numVerts; i++) {
		cmLanes4_t p;
		CM_ToLanes(p, verts[i]);
		if (trmAxis) {
			CM_LanesTimes(p, place);
		}
		p = p + start;
		if (invModelAxis) {
			CM_LanesTimes(p, model);
		}
		cmLanes4_t e = p;
		CM_LanesTurn(e, endOrigin, endTurn);
		if (startRotation) {
			CM_LanesTurn(p, startOrigin, startTurn);
		}
		const float dot = CM_LanesSum(axis * (p - origin));
		const cmLanes4_t o = origin + axis * dot;
		const cmLanes4_t r = p - o;
		const float radiusSqr = CM_LanesSum(r * r);
		cmLanes4_t c1, c2;
		CM_LanesCross(c1, r, axisYzx, axisZxy);
		CM_LanesCross(c2, e - o, axisYzx, axisZxy);
		cmLanes4_t lo = p < e ? p : e;
		cmLanes4_t hi = p > e ? p : e;
		// Most arcs pass no extreme along any axis: the cross products with
		// the axis keep their signs. The fourth lanes never pass, their
		// products being of the axis' zero.
		// Of opposite signs: the lesser below zero and the greater above,
		// a lane holding NaN passing neither.
		const cmLanes4_t least = c1 < c2 ? c1 : c2;
		const cmLanes4_t most = c1 > c2 ? c1 : c2;
		const cmLanes4i_t passes = (least < zero) & (most > zero);
		uint64_t halves[2];
		std::memcpy(halves, &passes, sizeof(halves));
		if (halves[0] | halves[1]) {
			CM_ArcExtremes(passes, p, e, o, radiusSqr, axisSqr, lo, hi);
		}
		cmSweepVertex_t &v = sweep->vertices[i];
		CM_FromLanes(v.p, p);
		CM_FromLanes(v.endp, e);
		CM_FromLanes(v.rotationOrigin, o);
		const cmLanes4_t boundsLo = lo - CM_BOUNDS_MARGIN;
		const cmLanes4_t boundsHi = hi + CM_BOUNDS_MARGIN;
		CM_FromLanes(v.rotationBounds[0], boundsLo);
		CM_FromLanes(v.rotationBounds[1], boundsHi);
		if (polygonVertices & (1u << i)) {
			unionLo = boundsLo < unionLo ? boundsLo : unionLo;
			unionHi = boundsHi > unionHi ? boundsHi : unionHi;
		}
		v.used = radiusSqr > CM_AXIS_DISTANCE_SQUARED;
	}
	CM_FromLanes(sweep->bounds[0], unionLo);
	CM_FromLanes(sweep->bounds[1], unionHi);
}

}

void CM_MakeTurnEdges(cmSweep_t *sweep) {
	for (int i = 1; i <= sweep->numEdges; i++) {
		cmSweepEdge_t &edge = sweep->edges[i];
		edge.vertexNum[0] = sweep->turnEdges[i].v[0];
		edge.vertexNum[1] = sweep->turnEdges[i].v[1];
		edge.bitNum = static_cast<uint16_t>(i);
		const cmSweepVertex_t &v0 = sweep->vertices[edge.vertexNum[0]];
		const cmSweepVertex_t &v1 = sweep->vertices[edge.vertexNum[1]];
		edge.used = v0.used | v1.used;
		// Its ends are taken with its line.
		edge.lineSet = false;
		edge.axisFrameSet = false;
		// Joined in a local: built in place, its halves would be read back
		// from the store that has just written them.
		axBounds bounds = v0.rotationBounds;
		bounds.AddBounds(v1.rotationBounds);
		edge.rotationBounds = bounds;
	}
	sweep->turnEdgesMade = true;
}

void CM_TurnShapePlanes(cmSweep_t *sweep) {
	CM_TurnEdges(sweep);
	for (int i = 0; i < sweep->numPolys; i++) {
		cmSweepPolygon_t &poly = sweep->polys[i];
		axVec3 normal = poly.plane.Normal();
		for (int k = 0; k < sweep->numPlaneAxes; k++) {
			normal *= *sweep->planeAxes[k];
		}
		poly.plane.SetNormal(normal);
		if (poly.numEdges > 0) {
			poly.plane.FitThroughPoint(sweep->vertices[sweep->edges[CM_Abs(poly.edges[0])].vertexNum[0]].p);
		}
	}
	sweep->shapePlanesFit = true;
}

bool CM_BeyondTurnGuide(cmSweep_t *sweep, const axBounds &bounds) {
	const axVec3 &axis = sweep->axis;
	if (!sweep->guidesMade) {
		sweep->guidePlane1.SetNormal(axis);
		sweep->guidePlane1.FitThroughPoint(sweep->start);
		sweep->guideReach = 0.0f;
		sweep->guideVertices = 0;
		sweep->guideDistance1 = 1.0f;
		sweep->guidesMade = true;
	}
	const float dist = axMath::Fabs(CM_BoundsPlaneDistance(bounds, sweep->guidePlane1));
	// The distance grows with each vertex taken, and so does its sum with
	// one as rounded: bounds within the distance so far are within the
	// whole shape's.
	while (dist > sweep->guideDistance1 && sweep->guideVertices < sweep->numVerts) {
		const float d = axMath::Fabs(axis * (sweep->vertices[sweep->guideVertices++].p - sweep->start));
		if (d > sweep->guideReach) {
			sweep->guideReach = d;
			sweep->guideDistance1 = 1.0f + d;
		}
	}
	return dist > sweep->guideDistance1;
}

void CM_FindAxisIntersectsTrm(cmSweep_t *sweep) {
	sweep->axisIntersectsTrmSet = true;
	CM_TurnEdges(sweep);
	if (!sweep->shapePlanesFit) {
		CM_TurnShapePlanes(sweep);
	}
	const axVec3 &axis = sweep->axis;
	if (sweep->start == sweep->origin) {
		sweep->axisIntersectsTrm = true;
		return;
	}
	for (int i = 1; i <= sweep->numEdges; i++) {
		sweep->edges[i].axisSide = 0;
	}
	axPluecker axisRay;
	CM_RayPluecker(axisRay, sweep->origin, axis);
	for (int i = 0; i < sweep->numPolys && !sweep->axisIntersectsTrm; i++) {
		const cmSweepPolygon_t &poly = sweep->polys[i];
		if (poly.plane.Normal() * axis > 0.0f) {
			continue;
		}
		int j;
		for (j = 0; j < poly.numEdges; j++) {
			const int edgeNum = poly.edges[j];
			cmSweepEdge_t &edge = sweep->edges[CM_Abs(edgeNum)];
			if (!(edge.axisSide & 2)) {
				edge.axisSide = static_cast<uint16_t>(2 | CM_SideBit(CM_ShapeEdgeLine(sweep, edge), axisRay));
			}
			if (((edgeNum < 0) ? 1 : 0) ^ (edge.axisSide & 1)) {
				break;
			}
		}
		if (j == poly.numEdges) {
			sweep->axisIntersectsTrm = true;
		}
	}
}

// Whether the feature the model's last reach test found meets the box round
// the shape's origin that a ball its bounds hold reaches, turned by the
// shape's axis, as the reach test itself asks first: a turn from there
// would be tested against that feature, so its reach is not worth working
// out. Only a cost rides on this: the full query gives its own answer.
static bool CM_TurnNearReached(
	const cmModel_t *model, const axVec3 &start, const axTraceModel *trm, const axMat3 &trmAxis, int contents) {
	const cmPolygon_t *polygon = model->reachedPolygon;
	if (!polygon || !(polygon->contents & contents)) {
		return false;
	}
	const axBounds &b = trm->bounds;
	float inner = b[1][0];
	for (int i = 0; i < 3; i++) {
		inner = std::min(inner, std::min(-b[0][i], b[1][i]));
	}
	if (!(inner >= 0.0f)) {
		return false;
	}
	cmLanes4_t r;
	CM_TurnedReach(r, trmAxis, inner);
	r += CM_BOUNDS_MARGIN;
	cmLanes4_t c;
	CM_ToLanes(c, start);
	axBounds box;
	CM_FromLanes(box[0], c - r);
	CM_FromLanes(box[1], c + r);
	return !CM_BoundsDisjoint(polygon->bounds, box);
}

static cmSweep_t &CM_RotationSweep() {
	static cmSweep_t *sweep = new cmSweep_t();
	return *sweep;
}

void axCollisionModelManagerLocal::Rotation180(axTraceResult *results, const axVec3 &rotationOrigin,
											   const axVec3 &rotationAxis, float startAngle, float endAngle,
											   const axVec3 &start, const axTraceModel *trm, const axMat3 &trmAxis,
											   int contentMask, cmHandle_t model, const axVec3 &modelOrigin,
											   const axMat3 &modelAxis) {
	// Every answer below writes the whole result; a refusal leaves it cleared.
	if (static_cast<unsigned>(model) > CM_TRM_SLOT || model > maxModels || !models) {
		CM_ClearTrace(results);
		axLib::common->Printf("axCollisionModelManagerLocal::Rotation180: invalid model handle\n");
		return;
	}
	if (!models[model]) {
		CM_ClearTrace(results);
		axLib::common->Printf("axCollisionModelManagerLocal::Rotation180: invalid model\n");
		return;
	}
	// Out of reach of every feature: the whole turn, as the full query
	// would answer.
	if (!CM_TrmIsPoint(trm) &&
		!(!CM_IsRotated(modelAxis) && CM_TurnNearReached(models[model], start - modelOrigin, trm, trmAxis, contentMask)) &&
		RotationReachesNothing(rotationOrigin, rotationAxis, start, trm, trmAxis, contentMask,
								   models[model], modelOrigin, modelAxis)) {
		CM_ClearTrace(results);
		results->fraction = 1.0f;
		const axRotation endRot(rotationOrigin, rotationAxis, endAngle);
		results->endpos = CM_Rotate(start, endRot);
		results->endAxis = trmAxis * endRot.ToMat3();
		return;
	}
	checkCount++;
	cmSweep_t *sweep = &CM_RotationSweep();
	CM_InitSweep(sweep);
	sweep->contents = contentMask;
	sweep->rotation = true;
	float angle = endAngle - startAngle;
	angle = angle > 180.0f ? 180.0f : angle < -180.0f ? -180.0f : angle;
	sweep->angle = angle;
	const float initialTan = axMath::Fabs(axMath::Tan(angle * (axMath::PI / 360.0f)));
	sweep->maxTan = initialTan;
	sweep->model = models[model];
	sweep->start = start - modelOrigin;
	sweep->axis = rotationAxis;
	const axVec3 o = rotationOrigin - modelOrigin;
	sweep->origin = o - ((sweep->axis * o) - (sweep->axis * sweep->start)) * sweep->axis;
	sweep->radius = (sweep->start - sweep->origin).Length();
	const float radiusSqr = sweep->radius * sweep->radius;
	const float chordError =
		radiusSqr > CM_ARC_STEP_SQUARED ? sweep->radius - axMath::Sqrt(radiusSqr - CM_ARC_STEP_SQUARED) : sweep->radius;
	const bool modelRotated = CM_IsRotated(modelAxis);
	// Made only for a turned model: most turns are in the world's frame.
	axMat3 invModelAxis;
	if (modelRotated) {
		invModelAxis = modelAxis.Transpose();
		sweep->axis *= invModelAxis;
		sweep->origin *= invModelAxis;
	}
	const axVec3 &axis = sweep->axis;
	// The frame's vectors are its columns, written in place.
	if (axis.x == 0.0f && axis.y == 0.0f) {
		sweep->axisFrame = axMat3(1.0f, 0.0f, axis.x, 0.0f, axis.z, axis.y, 0.0f, 0.0f, axis.z);
	} else {
		const float r = axMath::Sqrt(axis.x * axis.x + axis.y * axis.y);
		sweep->axisFrame = axMat3(-axis.y / r, -axis.x * axis.z / r, axis.x, axis.x / r, -axis.y * axis.z / r, axis.y,
			0.0f, r, axis.z);
	}
	const axRotation startRotation(sweep->origin, axis, startAngle);
	const axRotation endRotation(sweep->origin, axis, endAngle);
	const bool trmRotated = CM_IsRotated(trmAxis);

	if (CM_TrmIsPoint(trm)) {
		if (modelRotated) {
			sweep->start *= invModelAxis;
		}
		sweep->end = sweep->start;
		if (startAngle != 0.0f) {
			sweep->start = CM_Rotate(sweep->start, startRotation);
		}
		sweep->end = CM_Rotate(sweep->end, endRotation);
		cmSweepVertex_t &v = sweep->vertices[0];
		sweep->numVerts = 1;
		v.used = 1;
		v.p = sweep->start;
		v.endp = sweep->end;
		v.rotationOrigin = sweep->origin + axis * (axis * (v.p - sweep->origin));
		v.rotationBounds = CM_RotationBoundsOfPoint(v.rotationOrigin, axis, sweep->start, sweep->end);
		sweep->numEdges = sweep->numPolys = 0;
		sweep->turnEdgesMade = true;
		sweep->pointTrace = true;
		sweep->bounds = v.rotationBounds;
		// The walk follows the chord from start to end: its extents must
		// reach the whole arc, not only the chord's error.
		for (int i = 0; i < 3; i++) {
			const float lo = axMath::Fabs(sweep->bounds[0][i] - sweep->start[i]);
			const float hi = axMath::Fabs(sweep->bounds[1][i] - sweep->start[i]);
			sweep->extents[i] = (lo > hi ? lo : hi) + chordError + 1.0f;
		}
		sweep->guidePlane1.SetNormal(axis);
		sweep->guidePlane1.FitThroughPoint(sweep->start);
		sweep->guideDistance1 = 1.0f;
		sweep->guideVertices = sweep->numVerts;
		sweep->guidesMade = true;
	} else {
		sweep->pointTrace = false;
		CM_SetupSweepCounts(sweep, trm);
		// The faces first, for the vertices they hold: the union of the
		// polygons' arcs is that of their vertices' arcs, the same smallest
		// and largest values whatever the order. A closed shape's first faces
		// hold every vertex.
		const uint32_t allVertices = sweep->numVerts >= 32 ? ~0u : (1u << sweep->numVerts) - 1u;
		uint32_t polygonVertices = 0;
		for (int i = 0; i < sweep->numPolys; i++) {
			cmSweepPolygon_t &poly = sweep->polys[i];
			poly.numEdges = trm->polys[i].numEdges;
			poly.edges = trm->polys[i].edges;
			// Turned and fitted when a test first needs it.
			poly.plane.SetNormal(trm->polys[i].normal);
			poly.used = 1;
			poly.rotationBoundsSet = false;
		}
		for (int i = 0; i < sweep->numPolys && polygonVertices != allVertices; i++) {
			const axTraceModelPoly &poly = trm->polys[i];
			for (int j = 0; j < poly.numEdges; j++) {
				const axTraceModelEdge &edge = trm->edges[CM_Abs(poly.edges[j])];
				polygonVertices |= (1u << edge.v[0]) | (1u << edge.v[1]);
			}
		}
		CM_TurnVertices(sweep, trm->verts, trmRotated ? &trmAxis : nullptr, modelRotated ? &invModelAxis : nullptr,
			startAngle != 0.0f ? &startRotation : nullptr, endRotation, polygonVertices);
		axVec3 offset = trm->offset;
		if (trmRotated) {
			offset *= trmAxis;
		}
		sweep->start += offset;
		if (modelRotated) {
			sweep->start *= invModelAxis;
		}
		sweep->end = sweep->start;
		if (startAngle != 0.0f) {
			sweep->start = CM_Rotate(sweep->start, startRotation);
		}
		sweep->end = CM_Rotate(sweep->end, endRotation);
		sweep->turnEdges = trm->edges;
		sweep->turnEdgesMade = false;
		// The faces' planes are turned and fitted when a test first needs
		// them: a body turning on the floor mostly never does.
		// The frames are this call's and its caller's, which outlive the walk.
		sweep->numPlaneAxes = 0;
		if (trmRotated) {
			sweep->planeAxes[sweep->numPlaneAxes++] = &trmAxis;
		}
		if (modelRotated) {
			sweep->planeAxes[sweep->numPlaneAxes++] = &invModelAxis;
		}
		if (startAngle != 0.0f) {
			sweep->planeAxes[sweep->numPlaneAxes++] = &startRotation.ToMat3();
		}
		for (int i = 0; i < 3; i++) {
			const float lo = axMath::Fabs(sweep->bounds[0][i] - sweep->start[i]);
			const float hi = axMath::Fabs(sweep->bounds[1][i] - sweep->start[i]);
			sweep->extents[i] = (lo > hi ? lo : hi) + chordError + 1.0f;
		}
		sweep->axisIntersectsTrm = false;
		sweep->axisIntersectsTrmSet = !sweep->isConvex;
		// The guide plane and the turn back are made when a test first needs
		// them.
		sweep->guidesMade = false;
		sweep->inverseRotationMade = false;
	}
	TraceSweepThroughModel(sweep);

	*results = sweep->trace;
	results->endpos = start;
	float fraction;
	if (sweep->maxTan == initialTan) {
		fraction = 1.0f;
	} else {
		fraction = axMath::Fabs(2.0f * axMath::ATan(sweep->maxTan) * axMath::RAD2DEG / angle);
	}
	results->fraction = fraction;
	const float reached = fraction == 1.0f ? endAngle : startAngle + (endAngle - startAngle) * fraction;
	const axRotation endRot(rotationOrigin, rotationAxis, reached);
	// The whole turn about an axis the model left as it was is the sweep's
	// own end turn: its matrix is made once.
	const axMat3 &reachedTurn = fraction == 1.0f && !modelRotated ? endRotation.ToMat3() : endRot.ToMat3();
	CM_TurnResult(results, start, rotationOrigin, reachedTurn, sweep->pointTrace ? nullptr : &trmAxis);
	if (fraction < 1.0f) {
		CM_ContactToWorld(results->c, modelOrigin, modelAxis, modelRotated);
	}
}

void axCollisionModelManagerLocal::Rotation(axTraceResult *results, const axVec3 &start, const axRotation &rotation,
											const axTraceModel *trm, const axMat3 &trmAxis, int contentMask,
											cmHandle_t model, const axVec3 &modelOrigin, const axMat3 &modelAxis) {
	const float angle = rotation.angle;
	if (angle == 0.0f) {
		CM_ClearTrace(results);
		if (static_cast<unsigned>(model) > CM_TRM_SLOT || model > maxModels || !models || !models[model]) {
			axLib::common->Printf("axCollisionModelManagerLocal::Rotation: invalid model handle\n");
			return;
		}
		ShapeContents(results, start, trm, trmAxis, contentMask, model, modelOrigin, modelAxis);
		return;
	}
	if (angle > -180.0f && angle < 180.0f) {
		Rotation180(results, rotation.origin, rotation.vec, 0.0f, angle, start, trm, trmAxis, contentMask, model,
					modelOrigin, modelAxis);
		return;
	}
	float step, limit;
	if (angle >= 360.0f) {
		step = 120.0f;
		limit = 361.0f;
	} else if (angle <= -360.0f) {
		step = -120.0f;
		limit = 361.0f;
	} else {
		step = angle * 0.5f;
		limit = axMath::Fabs(angle) + 1.0f;
	}
	float s = 0.0f;
	for (float a = step; axMath::Fabs(a) < limit; a += step) {
		Rotation180(results, rotation.origin, rotation.vec, s, a, start, trm, trmAxis, contentMask, model,
					modelOrigin, modelAxis);
		if (results->fraction < 1.0f) {
			results->fraction = (s + step * results->fraction) / angle;
			return;
		}
		s = a;
	}
	results->fraction = 1.0f;
}
